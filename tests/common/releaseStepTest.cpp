#include "common/releaseStep.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/CommandProbe.h"
#include "common/TerminationState.h"
#include "common/exec_cmd.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

class releaseStepTest : public commandprobe::CommandTest {};

// The step that puts the host back runs its command to the end although stop requests come
// meanwhile, and the request stays for the end of the run.
TEST_F(releaseStepTest, StopRequestsWaitForTheStepAndStay) {
    testutil::LogCapture log(2);
    testutil::TempDir tmp;
    const std::string started = tmp / "started";
    std::thread stopper([&] {
        for (int i = 0; i < 1200 && ::access(started.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        requestTermination(15);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        requestTermination(2);
    });
    releaseStep(0, "Can't restore the package tool configuration", [&] {
        executeCommand(("touch " + started + "; sleep 1.5; echo restored").c_str(), false, true);
        // A checkpoint on the way raises nothing either.
        checkTermination();
        executeCommand("echo again", false, true);
    });
    stopper.join();

    const std::string text = commandprobe::flushedText(log);
    EXPECT_NE(text.find("\nrestored\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nagain\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Can't restore"), std::string::npos) << text;
    EXPECT_FALSE(isTerminated());
    EXPECT_EQ(terminationSignal(), 15);
    // Outside the step the request is the run's again.
    EXPECT_EQ(commandprobe::outcome([] {
                  checkTermination();
                  return 0;
              }),
              "error (2,2,2,1) Interrupted by user\n");
}

}  // namespace
