// Downloads of the packages to install, with the shared progress record (System V key 321456
// and the lock file in /tmp): run inside the namespace helper, fresh for every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ProductsProgress.h"
#include "common/ProgressSegment.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "packages/CountingSource.h"
#include "packages/Repository.h"
#include "packages/Source.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

namespace {

using testutil::codesOf;
using testutil::LogCapture;
using testutil::PackageKeeper;
using testutil::raisedError;

// A source kind of the tests that records the packages it is asked to fetch; it can refuse
// one of them as a failed transfer would.
class RecordingSource : public Source {
public:
    RecordingSource(Repository* repository, bool remote, std::vector<std::string>* fetched)
        : Source(repository), remote(remote), fetched(fetched) {}

    bool isRemote() const override { return remote; }
    // The name is recorded before the refusal is checked, so a refused package still shows up in
    // fetched as an attempt: with "e" refused, the list a, e, d leaves a, e.
    void downloadPackage(Package* pkg) override {
        fetched->push_back(pkg->getName());
        if (pkg->getName() == refused) throw error(4, 1, 1, 2) << "transfer of " << refused << " failed";
    }

    // The one package name whose fetch throws; a test sets it before the downloads start.
    std::string refused;

protected:
    // Both reads do nothing: the tests put their packages into the pool through pooled().
    void doGetBrief() override {}
    void doGetFull() override {}

private:
    bool remote;
    // Not owned. The fixture's two sources share one list, so it shows the order of fetches across
    // both.
    std::vector<std::string>* fetched;
};

struct Seen {
    unsigned stage, stepCount, step;
    std::string stepId, stepTitle;
};

// Copies the fields out while the segment is open, so the result stays usable after access is
// gone.
Seen record() {
    ProgressSegment access;
    const ProgressRecord& r = *access.record();
    return {r.stage, r.stepCount, r.step, r.getStepId(), r.getStepTitle()};
}

class RepositoryDownload : public testutil::EnglishTest {
protected:
    // Declared first: the packages outlive the repository and the sources that drop them.
    PackageKeeper keep;
    Repository repo;
    std::vector<std::string> fetched;
    // Both sources take the addresses of repo and fetched, so they are declared after them and
    // destroyed before them.
    RecordingSource remote{&repo, true, &fetched};
    RecordingSource local{&repo, false, &fetched};

    // A null source gives a pooled package that belongs to no source; the download has to skip it
    // just like one of a local source.
    const Package* pooled(const std::string& name, Source* source) {
        Package* p = keep.make(name, "1.0-1", 'u');
        repo.addPackage(p, source);
        return p;
    }
};

TEST_F(RepositoryDownload, OnlyPackagesOfRemoteSourcesAreFetchedEachWithAStep) {
    const std::vector<const Package*> list = {pooled("a", &remote), pooled("b", &local), pooled("c", nullptr),
                                              pooled("d", &remote)};
    // Not handed to the repository: being alive during the downloads is enough for the
    // set_progress lines expected below.
    ProductsProgress perRelease;
    LogCapture log(3);

    repo.downloadPackages(list);

    EXPECT_EQ(fetched, (std::vector<std::string>{"a", "d"}));
    Seen seen = record();
    EXPECT_EQ(seen.stage, 3u);
    // Of the four packages only a and d count. The number is already fixed when the stage is
    // announced, before the first fetch.
    EXPECT_EQ(seen.stepCount, 2u);
    EXPECT_EQ(seen.step, 2u);
    EXPECT_EQ(seen.stepId, "download");
    EXPECT_EQ(seen.stepTitle, "File downloading d");
    EXPECT_EQ(log.text(), "Progress::stage: --- 3/4 (2 steps) Downloading packages\n"
                          "Progress::step: 1/2 File downloading a\n"
                          "ProductsProgress::set_progress: a stage 1\n"
                          "Progress::step: 2/2 File downloading d\n"
                          "ProductsProgress::set_progress: d stage 1\n");
}

TEST_F(RepositoryDownload, WithoutRemotePackagesTheStageHasNoStep) {
    const std::vector<const Package*> list = {pooled("b", &local), pooled("c", nullptr)};
    LogCapture log(3);

    repo.downloadPackages(list);

    EXPECT_TRUE(fetched.empty());
    Seen seen = record();
    EXPECT_EQ(seen.stage, 3u);
    // The stage is still entered with nothing to fetch, so the record moves to stage 3 with zero
    // steps.
    EXPECT_EQ(seen.stepCount, 0u);
    EXPECT_EQ(seen.step, 0u);
    EXPECT_EQ(seen.stepId, "");
    // No per-release progress lives: nothing is set there.
    EXPECT_EQ(log.text(), "Progress::stage: --- 3/4 (0 steps) Downloading packages\n");
}

TEST_F(RepositoryDownload, AFailedFetchEndsTheDownloadsWithItsError) {
    const std::vector<const Package*> list = {pooled("a", &remote), pooled("e", &remote), pooled("d", &remote)};
    // The refused package is the middle one of three, so the test sees a finished fetch before it
    // and an untried one after it.
    remote.refused = "e";
    ProductsProgress perRelease;
    LogCapture log(3);

    error e = raisedError([&] { repo.downloadPackages(list); });

    EXPECT_EQ(e.text(), "transfer of e failed\n");
    EXPECT_EQ(fetched, (std::vector<std::string>{"a", "e"}));
    EXPECT_NE(log.text().find("ProductsProgress::set_progress: a stage 1\n"), std::string::npos) << log.text();
    // A package's progress is set only after its fetch returns, so the failed one gets no such
    // line.
    EXPECT_EQ(log.text().find("set_progress: e"), std::string::npos) << log.text();
    // The step is opened before the fetch, so the failed package is counted: a is step 1, e is
    // step 2.
    EXPECT_EQ(record().step, 2u);
}

TEST_F(RepositoryDownload, ATerminationRequestStopsBeforeTheNextPackage) {
    const std::vector<const Package*> list = {pooled("a", &remote)};
    requestTermination(0);
    error e = raisedError([&] { repo.downloadPackages(list); });
    // The request stays set until it is reset, so this comes before the checks and does not depend
    // on their outcome.
    resetTermination();

    EXPECT_EQ(codesOf(e), "(2,2,2,1)");
    EXPECT_TRUE(fetched.empty());
    // The stage was opened with its one step before the request was noticed, but that step never
    // began.
    EXPECT_EQ(record().stepCount, 1u);
    EXPECT_EQ(record().step, 0u);
}

}  // namespace
