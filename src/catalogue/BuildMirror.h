#ifndef VN_CATALOGUE_BUILDMIRROR_H
#define VN_CATALOGUE_BUILDMIRROR_H

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../sources/FileFetcher.h"

class BuildInfFile;

// The copy of one build description and of what it points to, made for one build of a mirror
// run (or for a description that another one includes) and dropped once it is copied. Every
// file lands at the same path below the target directory as below the source.
class BuildMirror {
public:
    // A mirror run copies at most this many distinct descriptions: the include records come
    // from the source, and a graph of them can name any number.
    static constexpr size_t maxDescriptions = 10000;

    // The descriptions one mirror run has copied, shared by all its BuildMirrors.
    struct Copied {
        // Their names below the source root, "." and empty components dropped.
        std::set<std::string> names;
        size_t limit = maxDescriptions;
    };

    // Copies `fetcher`, fetches the description `name` (relative to the fetcher's offset),
    // parses it and adds it to `copied`. `baseDir` is the directory of the catalogue
    // description that listed the build: the APT configurator reads the Debian index that an
    // apt_source names below it, so that index is copied there; "" fetches it at the
    // fetcher's offset (included descriptions, builds of a description beside the product
    // list), as is the index of the older apt_repository form always. Raises the errors of
    // the transfer and the parser.
    BuildMirror(const FileFetcher& fetcher, const std::string& name, Copied& copied,
                const std::string& baseDir = std::string());
    // Frees the packages of the description: no package pool takes them in a mirror run.
    ~BuildMirror();
    BuildMirror(const BuildMirror&) = delete;
    BuildMirror& operator=(const BuildMirror&) = delete;

    // Includes nested deeper than this are refused, as group nesting is: each level is a
    // transfer and a stack frame, and the descriptions come from the source.
    static constexpr int maxIncludeDepth = 64;

    // Copies the Debian index, the package files with their lists, included descriptions, and
    // for an RPM build the yum metadata, or for a FreeBSD build its ports archives and indexed
    // directories. A missing yum metadata set or FreeBSD package index is logged and skipped
    // (unless the run was stopped); every other failure passes on. An include of a description
    // that is already being copied through the chain of includes, one past maxIncludeDepth, or
    // one that would make the run's copied descriptions more than their limit, raises
    // "err_config_parse" naming the including description before the included one is
    // fetched. An include of a description the run has copied already is skipped: its files
    // are in the mirror.
    void mirror();

    FileFetcher fetcher;
    std::unique_ptr<BuildInfFile> description;
    // Of the description's name: the text before its last '/', "" without one.
    std::string directory;

private:
    // An included description: `includer` is the description whose include record names it.
    BuildMirror(const FileFetcher& fetcher, const std::string& name, const BuildMirror& includer);
    void load(const std::string& name);
    void mirrorInclude(const std::string& name);

    void mirrorDebianIndex();
    void mirrorPorts();
    void mirrorPackages();
    void mirrorYumMetadata();

    Copied& copied;
    std::string baseDir;
    // The description's name below the source root, as its include record or build named it.
    std::string sourceName;
    // The same names with "." and empty components dropped, from the build's description down
    // to this one: a name met again closes a cycle.
    std::vector<std::string> includePath;
};

// Copies the patch description `name` (relative to the fetcher's offset) and the files the first
// "package" of each patch lists, which are named relative to the description's directory.
// Raises the transfer errors, tinybind::err for a document that is no patch description, and
// the internal error for a patch without a package.
void mirrorPatch(const FileFetcher& fetcher, const std::string& name);

#endif
