// The one rule of the source tree: every folder of src/ stands on a floor, and its files
// include only their own folder and the folders on the floors below. The order comes from the
// build's folder list (VN_FOLDERS, bottom first), the same list that makes the libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestUtil.h"

namespace fs = std::filesystem;

namespace {

// Splits on any whitespace. A folder's position in the result is its floor, with index 0 the
// lowest.
std::vector<std::string> floorOrder() {
    std::istringstream words(VN_FLOOR_ORDER);
    std::vector<std::string> floors;
    for (std::string word; words >> word;) floors.push_back(word);
    return floors;
}

bool isSourceFile(const fs::path& path) {
    // The empty entry admits headers without a suffix, such as "mid/ptr". `extension()` is also
    // empty for a name like ".hidden", so such files are read as well.
    static const std::vector<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".c", ".ipp", ".inc", ""};
    return std::find(extensions.begin(), extensions.end(), path.extension().string()) != extensions.end();
}

// The folder an include names, "" for its own folder or a header outside src/. Both spellings
// of another folder count: "../<folder>/…" from the file's directory and "<folder>/…" (or
// <<folder>/…>) through the include path that points at src/.
std::string includedFolder(const fs::path& srcRoot, const fs::path& fileDir, const std::string& target,
                           const std::vector<std::string>& floors) {
    const fs::path named(target);
    if (named.empty() || named.is_absolute()) return "";
    // The first component alone decides how the include is read: dots mean relative to the
    // including file, a floor's name means relative to src/.
    const std::string first = named.begin()->string();
    fs::path resolved;
    if (first == "." || first == "..") {
        // From src/mid/sub, "../../high/H.h" becomes src/high/H.h and then "high/H.h". The work is
        // purely on the text of the paths, so the included file need not exist and symbolic links
        // are not followed.
        resolved = (fileDir / named).lexically_normal().lexically_relative(srcRoot);
    } else if (std::find(floors.begin(), floors.end(), first) != floors.end()) {
        // Normalising matters here too: "low/../high/H.h" starts with a lower floor but ends up in
        // "high".
        resolved = named.lexically_normal();
    } else {
        // Neither dots nor a known floor, as in "sub/B.h", "string" or "boost/format.hpp": taken
        // as the file's own folder or a header from elsewhere.
        return "";
    }
    // A leading ".." after resolving means that the path leaves src/, so no floor applies.
    if (resolved.empty() || resolved.begin()->string() == "..") return "";
    return resolved.begin()->string();
}

// Every include of a folder on a higher floor, and every folder of src/ that has no floor, as
// "<file>:<line>: <text>" lines.
std::vector<std::string> upwardIncludes(const fs::path& srcRoot, const std::vector<std::string>& floors) {
    // Anchored to the start of the line, so an include mentioned after "//" does not match. Group
    // 2 is the path between the delimiters.
    static const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    std::vector<std::string> found;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(srcRoot))
        if (entry.is_directory()) folders.push_back(entry.path());
    // Directory iteration has no specified order; sorting the folders here and the files below
    // keeps the report the same from run to run.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        const std::string name = folder.filename().string();
        // Kept as an iterator into `floors`, so that comparing two such positions compares two
        // floors.
        const auto own = std::find(floors.begin(), floors.end(), name);
        if (own == floors.end()) {
            found.push_back("src/" + name + ": a folder without a floor");
            // Without a floor there is nothing to compare with, so the folder is reported once and
            // its files are not read.
            continue;
        }
        std::vector<fs::path> files;
        // Files in subfolders count too, and stand on the floor of the top-level folder that holds
        // them.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && isSourceFile(entry.path())) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = includedFolder(srcRoot, file.parent_path(), m[2].str(), floors);
                // A file can reach its own folder through dots, as "../mid/B.h" does from mid, and
                // then `target` is the folder's own name rather than empty.
                if (target.empty() || target == name) continue;
                const auto other = std::find(floors.begin(), floors.end(), target);
                // With low, mid, high, an include from mid (1) to high (2) is reported and one to
                // low (0) is not. A target without a floor can only come from a dotted path, since
                // the other spelling is recognised by the floor's name; it counts as climbing.
                if (other == floors.end() || other > own)
                    found.push_back(file.lexically_relative(srcRoot.parent_path()).string() + ":" +
                                    std::to_string(number) + ": " + name + " includes " + target + ": " + line);
            }
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(FloorOrder, NoFolderIncludesAFolderAboveIt) {
    const std::vector<std::string> found = upwardIncludes(fs::path(VN_SOURCE_DIR) / "src", floorOrder());
    EXPECT_TRUE(found.empty()) << found.size() << " includes climb:\n" << joined(found);
}

TEST(FloorOrder, TheOrderNamesEachFolderOnce) {
    std::vector<std::string> floors = floorOrder();
    ASSERT_FALSE(floors.empty());
    EXPECT_EQ("common", floors.front());
    // Sorting brings equal names together, which `adjacent_find` needs because it compares
    // neighbours only. It has to follow the check of the front element, as it destroys the floor
    // order.
    std::sort(floors.begin(), floors.end());
    EXPECT_EQ(floors.end(), std::adjacent_find(floors.begin(), floors.end()));
}

// The check itself, on a small tree of three floors: one row per way of writing an include.
TEST(FloorOrder, FindsEachSpellingOfAnUpwardInclude) {
    // Handed to `upwardIncludes` directly, so these rows do not depend on the build's folder list.
    const std::vector<std::string> floors{"low", "mid", "high"};
    struct Row {
        const char* label;
        const char* file;
        const char* line;
        bool climbs;
    };
    const Row rows[] = {
        {"relative path up", "mid/A.cpp", "#include \"../high/H.h\"", true},
        {"path through src/", "mid/A.cpp", "#include \"high/H.h\"", true},
        {"angle brackets through src/", "mid/A.h", "#include <high/H.h>", true},
        {"spaces after the hash", "mid/A.cpp", "  #  include \"../high/H.h\"", true},
        {"from a subfolder", "mid/sub/A.cpp", "#include \"../../high/H.h\"", true},
        {"header without extension", "mid/ptr", "#include \"high/H.h\"", true},
        {"a folder without a floor", "mid/A.cpp", "#include \"../attic/H.h\"", true},
        {"the floor below", "mid/A.cpp", "#include \"../low/L.h\"", false},
        {"the floor below through src/", "high/A.cpp", "#include \"low/L.h\"", false},
        {"own folder", "mid/A.cpp", "#include \"B.h\"", false},
        {"own folder spelled from above", "mid/A.cpp", "#include \"../mid/B.h\"", false},
        {"own subfolder", "mid/A.cpp", "#include \"sub/B.h\"", false},
        {"system header", "low/A.cpp", "#include <string>", false},
        {"library header", "low/A.cpp", "#include <boost/format.hpp>", false},
        {"not an include", "low/A.cpp", "// #include is how \"high/H.h\" would climb", false},
    };
    for (const Row& row : rows) {
        // A new tree for each row, so that no file of an earlier row can add a finding.
        testutil::TempDir dir;
        const fs::path src = fs::path(dir.path()) / "src";
        // Every floor exists, but "attic" is never created: its row must be caught through the
        // include alone, which keeps the count at exactly one.
        for (const std::string& floor : floors) fs::create_directories(src / floor);
        fs::create_directories((src / row.file).parent_path());
        testutil::writeFile((src / row.file).string(), std::string("#pragma once\n") + row.line + "\n");
        const std::vector<std::string> found = upwardIncludes(src, floors);
        if (row.climbs) {
            ASSERT_EQ(1u, found.size()) << row.label << "\n" << joined(found);
            // Position 0 means that the finding starts with this text, for example
            // "src/mid/A.cpp:2: ".
            EXPECT_EQ(0u, found[0].find(std::string("src/") + row.file + ":2: ")) << row.label << ": " << found[0];
        } else {
            EXPECT_TRUE(found.empty()) << row.label << "\n" << joined(found);
        }
    }
}

TEST(FloorOrder, AFolderMissingFromTheOrderIsFound) {
    testutil::TempDir dir;
    const fs::path src = fs::path(dir.path()) / "src";
    fs::create_directories(src / "low");
    // Left empty on purpose: the folder is reported for lacking a floor, whether or not it holds
    // any source file.
    fs::create_directories(src / "stray");
    EXPECT_EQ(std::vector<std::string>{"src/stray: a folder without a floor"}, upwardIncludes(src, {"low"}));
}

}  // namespace
