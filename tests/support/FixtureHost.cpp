#include "FixtureHost.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "TestUtil.h"

namespace testutil {

void prepareFixtureHost(const std::string& root, const std::string& serviceRecord, const std::string& aptKey) {
    // The fixture host trusts the fixture's key alone: the host's own keys sign nothing the
    // tests fetch, and apt's signature check converts every armoured key it finds on each run.
    mustRun("rm -rf /etc/apt/sources.list.d /etc/apt/sources.list /etc/apt/preferences.d/* "
            "/etc/apt/apt.conf.d/* /etc/apt/trusted.gpg /etc/apt/trusted.gpg.d && mkdir -p /etc/apt/sources.list.d /etc/apt/trusted.gpg.d && "
            ": >/etc/apt/sources.list && cp " + root + "/" + aptKey + " "
            "/etc/apt/trusted.gpg.d/vantrell-fixture.gpg && "
            "echo 'APT::Sandbox::User \"root\";' >/etc/apt/apt.conf.d/00vantrell-test");
    mustRun("echo '127.0.0.1 localhost' >/etc/hosts && echo \"127.0.0.1 $(hostname)\" >>/etc/hosts");
    mustRun("mkdir -p /etc/init.d && printf '#!/bin/sh\\necho \"$1\" >>" + serviceRecord +
            "\\n' >/etc/init.d/nvo && chmod 0755 /etc/init.d/nvo");
    mustRun("rm -rf /root/.vantrell /var/cache/corvane_installer /opt/vantrell-fixture");
}

void resolveThisHost() {
    char buf[256] = "";
    ASSERT_EQ(::gethostname(buf, sizeof buf - 1), 0);
    writeFile("/etc/nsswitch.conf", "hosts: files\n");
    writeFile("/etc/hosts", "127.0.0.1 localhost " + std::string(buf) + "\n");
}

}  // namespace testutil
