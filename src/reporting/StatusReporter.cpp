#include "StatusReporter.h"

#include "../common/Lock.h"
#include "../common/ProgressSegment.h"
#include "StatusServer.h"

StatusReporter::StatusReporter(int status_, const std::string& message_, const std::string& errorClass_)
    : Reporter(status_, message_, errorClass_) {}

StatusReporter::~StatusReporter() = default;

std::ostream& StatusReporter::put(std::ostream& out) {
    ProgressSegment segment;
    const ProgressRecord& record = *segment.record();
    // A run that holds the run lock owns the record: a finished mark is then the previous
    // run's end, which the new run is about to clear, and the service is the new run's.
    if (record.finished && Lock::test(Lock::slotRun) == 0) stopStatusServer();

    if (xmlOutput) {
        const TiXmlElement progress = makeProgressElement(record);
        return putXml(out, &progress);
    }

    Reporter::put(out);
    out << "\n";
    if (record.finished) {
        if (record.failed)
            out << "Vantrell failed: " << record.getErrorText() << "\n";
        else
            out << "Vantrell finished. \n";
        out << "\n";
    }
    if (record.stage != 0) {
        out << "Overall progress: " << record.stage << "/" << record.stageCount << ": - " << record.getStageTitle()
            << "\n";
        out << "Current step: " << record.step << "/" << record.stepCount << ": - " << record.getStepTitle() << "\n";
    }
    out.flush();
    return out;
}
