#ifndef VN_TESTS_SUPPORT_FIXTUREAPT_H
#define VN_TESTS_SUPPORT_FIXTUREAPT_H

#include <string>

namespace testutil {

// Where tests/fixtures/apt/build-repo built the apt repository of the run (fixture
// "apt_repository"): repo/ (Codename "vnfix") and installed/ (old 1.0, lib 1:1.0-1).
std::string aptRepository();

// What checks the signatures of the indexes apt fetches.
enum class SignatureCheck {
    // gpgv with the keyrings Debian's apt-key wrapper would merge, called as the wrapper calls
    // it (tests/support/AptKeyStandIn.cpp): the same words to apt at a third of the cost.
    standIn,
    // The wrapper itself, for the tests of apt's words about signatures as such.
    aptKey,
};

// The apt.conf text of a test's throw-away apt settings: downloads as root (the namespace has no
// _apt user), the machine's architecture named, so that apt-get, apt-cache and apt-config do not
// each start dpkg to learn it, no planner log, and what checks the signatures.
std::string aptTestSettings(SignatureCheck check = SignatureCheck::standIn);

// The fixture host's apt settings (prepareFixtureHost, useFixtureApt) with apt-key's own
// signature check. Sandbox tests only.
void useAptKeyWrapper();

// The real apt of this machine, reading only the fixture repository, with /etc/apt and dpkg's
// database on tmpfs of their own and the packages of installed/ installed with dpkg -i into
// the empty database. Sandbox tests only: the mounts are the namespace's. A step that fails is
// a fatal test failure.
void useFixtureApt();

}  // namespace testutil

#endif
