#ifndef VN_TESTS_SUPPORT_FIXTUREHOST_H
#define VN_TESTS_SUPPORT_FIXTUREHOST_H

#include <string>

namespace testutil {

// The sandbox's host made ready for whole runs over the update source at `root`: apt reads
// only what the run configures, trusts the source's key (`aptKey`, relative to `root`) and downloads as root (its own
// download user cannot read the overlay); the host name resolves to this host; the control
// panel's service stand-in /etc/init.d/nvo appends its argument to `serviceRecord`; the
// answers file, the installer cache and the fixture's install directory are gone. Sandbox
// tests only; a step that fails is a fatal test failure.
void prepareFixtureHost(const std::string& root, const std::string& serviceRecord,
                        const std::string& aptKey = "tarnix/debian12/apt/key.gpg");

// A source of the host's own release in /etc/apt/sources.list, as a real host has one: a flat
// repository at `dir` (made here, one placeholder package) that apt takes without a signature. With it the
// run's check for the host's release passes whatever happens to the product's sources. Sandbox
// tests only; a failure is a fatal test failure.
void addHostReleaseSource(const std::string& dir);

// The host-name check passes in the sandbox: names resolve from /etc/hosts alone, where this
// host's name stands for 127.0.0.1. Sandbox tests only; a failure is a fatal test failure.
void resolveThisHost();

}  // namespace testutil

#endif
