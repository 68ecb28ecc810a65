#ifndef VN_WIZARD_DLGSOURCE_H
#define VN_WIZARD_DLGSOURCE_H

#include <string>

#include "../settings/SourceUrl.h"
#include "Dialog.h"

// Where the products come from and where downloaded files are stored. The driver reads both
// values back after a result PageResult::next; a later visit finds the values of the last one.
class DlgSource : public Dialog {
public:
    // The source is normalised anew from its text.
    DlgSource(const SourceUrl& source, const std::string& targetDir);
    ~DlgSource() override;

    SourceUrl source;
    std::string targetDir;
};

#endif
