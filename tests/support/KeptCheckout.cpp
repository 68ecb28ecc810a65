/*
 * Lays a tmpfs over a directory while the source and build trees below it stay usable. Each such
 * tree is opened before the mount and afterwards bound back at its old path through that
 * descriptor. Both public functions compare the same resolved tree paths as text.
 */
#include "KeptCheckout.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace testutil {

namespace {

// With root "/root", "/root/vn" passes, while "/root/" and "/rootfs/vn" do not. The root comes
// without a trailing slash.
bool strictlyBelow(const std::string& path, const std::string& root) {
    return path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

std::vector<std::string> checkoutTrees() {
    std::vector<std::string> trees;
    for (const char* tree : {VN_SOURCE_DIR, VN_BINARY_DIR}) {
        char real[PATH_MAX];
        trees.push_back(::realpath(tree, real) ? real : tree);
    }
    return trees;
}

}  // namespace

void mountTmpfsKeepingCheckout(const char* name, const std::string& dir, const std::string& data) {
    std::vector<std::pair<std::string, int>> held;
    std::string failure;
    for (const std::string& tree : checkoutTrees()) {
        if (!strictlyBelow(tree, dir)) continue;
        // Held before the tmpfs hides the name.
        const int fd = ::open(tree.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            held.emplace_back(tree, fd);
        else if (failure.empty())
            failure = "open " + tree + ": " + std::strerror(errno);
    }
    // A tree that could not be held stops the mount, so none gets hidden without a way back.
    if (failure.empty() && ::mount(name, dir.c_str(), "tmpfs", 0, data.c_str()) != 0)
        failure = "mount " + dir + ": " + std::strerror(errno);
    for (const auto& h : held) {
        if (failure.empty()) {
            boost::system::error_code made;
            boost::filesystem::create_directories(h.first, made);
            // The descriptor still leads to the covered directory, which its own path no longer
            // reaches.
            const std::string from = "/proc/self/fd/" + std::to_string(h.second);
            if (made || ::mount(from.c_str(), h.first.c_str(), nullptr, MS_BIND, nullptr) != 0)
                failure = "bind " + h.first + " back: " + (made ? made.message() : std::strerror(errno));
        }
        ::close(h.second);
    }
    // This returns from this function only, so the caller has to check for the fatal failure
    // itself.
    ASSERT_EQ(failure, "");
}

bool holdsCheckout(const std::string& path) {
    for (const std::string& tree : checkoutTrees())
        if (tree == path || strictlyBelow(tree, path)) return true;
    return false;
}

}  // namespace testutil
