// A full /tmp inside the namespace helper, for what the program does when its own files there
// cannot be written. Sandbox tests only.
#ifndef VN_TESTS_SUPPORT_FULLTMP_H
#define VN_TESTS_SUPPORT_FULLTMP_H

#include <cstdlib>

#include "support/TestUtil.h"

namespace testutil {

// The test's own temporary directories (TempDir) are made in /var/tmp while the object lives,
// so that only the program's files meet the full /tmp. Make it before them: as a fixture's
// first base class.
struct TestFilesOutsideTmp {
    TestFilesOutsideTmp() { ::setenv("TMPDIR", "/var/tmp", 1); }
    ~TestFilesOutsideTmp() { ::unsetenv("TMPDIR"); }
};

// The sandbox's /tmp shrunk to what it holds and filled to its last block while the object
// lives; afterwards it has its space again, for the next test of the same process.
class FilledTmp {
public:
    FilledTmp() {
        mustRun("used=$(df --output=used -k /tmp | tail -1) && mount -o remount,size=$((used + 64))k /tmp && "
                "{ head -c 100M /dev/zero >/tmp/zz-filler 2>/dev/null; "
                "test \"$(df --output=avail /tmp | tail -1)\" -eq 0; }");
    }
    ~FilledTmp() { shell("rm -f /tmp/zz-filler && mount -o remount,size=50% /tmp"); }
    FilledTmp(const FilledTmp&) = delete;
    FilledTmp& operator=(const FilledTmp&) = delete;
};

}  // namespace testutil

#endif
