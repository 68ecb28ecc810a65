// A newer installer executable as the self-upgrade sees it: it tells its version and, started
// otherwise, records how it was started. A compiled program rather than a script, because the
// self-upgrade runs the descriptor it checked, and a script cannot run from one closed on exec.
// The including program defines FAKE_INSTALLER_MARK, so that two of them differ in their sums.
//
//   --print-version-of-this-binary   prints $FAKE_INSTALLER_VERSION and a line end
//   anything else                    writes each argument (argv[0] first) on a line of its own,
//                                    then "mark <mark>", into $FAKE_INSTALLER_RECORD; with
//                                    $FAKE_INSTALLER_LIST set, then "entry <name>" for each
//                                    entry of that directory as it is at the start; with
//                                    $FAKE_INSTALLER_SHOW naming a variable, then
//                                    "env <name>=<value>" ("env <name> unset" without it)
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--print-version-of-this-binary") == 0) {
        const char* version = std::getenv("FAKE_INSTALLER_VERSION");
        std::printf("%s\n", version ? version : "");
        return 0;
    }
    const char* record = std::getenv("FAKE_INSTALLER_RECORD");
    if (!record) return 3;
    std::FILE* out = std::fopen(record, "w");
    if (!out) return 4;
    for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fprintf(out, "mark %s\n", FAKE_INSTALLER_MARK);
    if (const char* listed = std::getenv("FAKE_INSTALLER_LIST")) {
        if (DIR* dir = opendir(listed)) {
            while (const dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.') std::fprintf(out, "entry %s\n", entry->d_name);
            closedir(dir);
        }
    }
    if (const char* shown = std::getenv("FAKE_INSTALLER_SHOW")) {
        const char* value = std::getenv(shown);
        if (value)
            std::fprintf(out, "env %s=%s\n", shown, value);
        else
            std::fprintf(out, "env %s unset\n", shown);
    }
    return std::fclose(out) == 0 ? 0 : 5;
}
