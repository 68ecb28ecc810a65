#ifndef VN_TESTS_SUPPORT_SLOWFIXTURE_H
#define VN_TESTS_SUPPORT_SLOWFIXTURE_H

// The update source's slowfix (tests/fixtures/update-source/make-update-source): the preinst of
// its one package writes its pid into `preinstStarted`, then works until `preinstRelease`
// exists (40 s at most, or for as long as `preinstHold` exists), noting "start PID" and "end
// PID" in `preinstLog`; the POST action of its one component appends "post" to
// `postActionDone`. The package's archive in the source is `slowArchive` below its root.

#include <string>

namespace testutil {
namespace slowfix {

const std::string preinstStarted = "/tmp/vn-slow-preinst.started";
const std::string preinstRelease = "/tmp/vn-slow-preinst.release";
const std::string preinstHold = "/tmp/vn-slow-preinst.hold";
const std::string preinstLog = "/tmp/vn-slow-preinst.log";
const std::string slowArchive = "/tarnix/debian12/apt/pool/main/vantrell-fixture-slow_1.0-1_all.deb";
const std::string postActionDone = "/var/lib/vantrell-fixture/slowfix-post";

}  // namespace slowfix
}  // namespace testutil

#endif
