// A PAM module for the tests of the web login. It records every call (a line "call" in the
// file of its argument calls=FILE) and then keeps its caller waiting, as pam_unix does after a
// wrong password, until the file of its argument release=FILE exists (30 s at most). It
// answers PAM_IGNORE, so the modules after it decide.
#include <fcntl.h>
#include <security/pam_modules.h>
#include <unistd.h>

#include <cstring>

namespace {

const char* argument(const char* name, int argc, const char** argv) {
    const size_t n = std::strlen(name);
    for (int i = 0; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return argv[i] + n + 1;
    return nullptr;
}

}  // namespace

extern "C" int pam_sm_authenticate(pam_handle_t*, int, int argc, const char** argv) {
    if (const char* calls = argument("calls", argc, argv)) {
        const int fd = ::open(calls, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (::write(fd, "call\n", 5) != 5) {
            }
            ::close(fd);
        }
    }
    if (const char* release = argument("release", argc, argv))
        for (int i = 0; i < 3000 && ::access(release, F_OK) != 0; ++i) ::usleep(10000);
    return PAM_IGNORE;
}

extern "C" int pam_sm_setcred(pam_handle_t*, int, int, const char**) { return PAM_IGNORE; }
