#include "ProcStat.h"

#include <fcntl.h>
#include <unistd.h>

bool ProcStat::read(const char* pid) {
    char path[64] = "/proc/";
    size_t at = 6;
    for (const char* p = pid; *p; ++p) {
        if (at + 6 >= sizeof path) return false;
        path[at++] = *p;
    }
    for (const char* p = "/stat"; *p; ++p) path[at++] = *p;
    path[at] = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    // "<pid> (<name>) <state> <parent> ...": the name may hold blanks and parentheses, so it
    // ends at the last ')'.
    ssize_t open = -1, close = -1;
    for (ssize_t i = 0; i < n; ++i) {
        if (text[i] == '(' && open < 0) open = i;
        if (text[i] == ')') close = i;
    }
    if (open < 0 || close < open || close + 4 >= n) return false;
    size_t length = 0;
    for (ssize_t i = open + 1; i < close && length + 1 < sizeof name; ++i) name[length++] = text[i];
    name[length] = '\0';
    // After ") " come the one-letter state and a blank.
    state = text[close + 2];
    pid_t value = 0;
    const char* p = text + close + 4;
    if (*p < '0' || *p > '9') return false;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
    parent = value;
    return true;
}
