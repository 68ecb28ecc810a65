/*
 * Gives fuzz targets a real path to open and raises libFuzzer's input length limit at start-up;
 * what both functions hand back lives in function-local statics, so it outlasts the call.
 */
#include "FuzzInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

std::string privateDirectory() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; mkdtemp replaces the X's in place.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vn-fuzz-XXXXXX";
    if (!::mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

const std::string& inputFile(const uint8_t* data, size_t size) {
    static const std::string path = privateDirectory() + "/input.xml";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    size_t done = 0;
    // A write may take fewer bytes than asked; size 0 just leaves the file empty.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return path;
}

int defaultMaxLen(int* argc, char*** argv, size_t length) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    // libFuzzer reads the arguments after this call; they live as long as the process.
    static std::vector<char*> arguments;
    static std::string flag;
    flag = "-max_len=" + std::to_string(length);
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(&flag[0]);
    // The terminating null stays out of the count: 3 arguments become 4, in a vector of 5.
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}
