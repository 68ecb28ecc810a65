#include "support/UsrBinOverlay.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "common/ShellQuote.h"
#include "support/TestUtil.h"

namespace testutil {

namespace {

// Takes the overlays of the test that just ended off /usr/bin again, so that the next test of
// the same process (a test program run as one process in one sandbox) sees the /usr/bin it
// started with.
class UsrBinOverlayRemover : public ::testing::EmptyTestEventListener {
public:
    std::vector<std::string> dirs;  // the overlays' directories, the last one on top

    void OnTestEnd(const ::testing::TestInfo&) override {
        while (!dirs.empty()) {
            const std::string dir = dirs.back();
            dirs.pop_back();
            // Detached, not unmounted: a program of the overlay (a child left running, the
            // shell of a test) may still be running from it.
            if (::umount2("/usr/bin", MNT_DETACH) != 0) {
                ADD_FAILURE() << "the overlay on /usr/bin stays: " << std::strerror(errno);
                continue;
            }
            const RunResult r = shell("rm -rf " + shellQuote(dir));
            if (r.status != 0) ADD_FAILURE() << dir << " stays: " << r.out << r.err;
        }
    }
};

UsrBinOverlayRemover& remover() {
    // The listener list owns it once appended; it lives until the test program ends.
    static UsrBinOverlayRemover* const instance = [] {
        auto* r = new UsrBinOverlayRemover;
        ::testing::UnitTest::GetInstance()->listeners().Append(r);
        return r;
    }();
    return *instance;
}

}  // namespace

void overlayUsrBin(const std::map<std::string, std::string>& copies, const std::vector<std::string>& whiteouts) {
    const RunResult made = shell("mktemp -d /tmp/vn-usrbin.XXXXXX");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string dir = made.out.substr(0, made.out.find('\n'));
    std::string command = "set -e; cd " + shellQuote(dir) + "; mkdir upper work; ";
    for (const auto& copy : copies)
        command += "cp " + shellQuote(copy.second) + " upper/" + shellQuote(copy.first) + "; ";
    for (const std::string& name : whiteouts) command += "mknod upper/" + shellQuote(name) + " c 0 0; ";
    command += "mount -t overlay vn-usrbin -o lowerdir=/usr/bin,upperdir=" + dir + "/upper,workdir=" + dir + "/work /usr/bin";
    const RunResult r = shell(command);
    ASSERT_EQ(r.status, 0) << command << "\n" << r.out << r.err;
    remover().dirs.push_back(dir);
}

}  // namespace testutil
