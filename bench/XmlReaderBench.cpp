// Every description the program reads goes through XmlReader: its checks before TinyXML (the
// UTF-8 check, the nesting bound) should cost little beside TinyXML's own parse. The largest
// XML fixtures, the example update source's build description, and a build description of up
// to 543 KiB made from the fullest fixture one (its components repeated), each read from a file
// and parsed from memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/XmlReader.h"

namespace {

struct Fixture {
    std::string name;
    std::string path;
    std::string text;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture build description with its components repeated up to `size` bytes.
std::string largeBuildDescription(const std::string& fixture, size_t size) {
    const size_t first = fixture.find("\n  <component ");
    const size_t last = fixture.rfind("</build>");
    if (first == std::string::npos || last == std::string::npos) throw std::runtime_error("no components");
    const std::string components = fixture.substr(first, last - first);
    std::string text = fixture.substr(0, first);
    while (text.size() + components.size() + fixture.size() - last <= size) text += components;
    return text + fixture.substr(last);
}

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = [] {
        const std::string dir = VN_FIXTURES_DIR;
        std::vector<Fixture> list;
        for (const char* name : {"wizard/components/alpha/debian12/build.inf3", "reporting/components/tarnix/components.inf3",
                                 "bootstrap/actions.xml", "catalogue/build/debian-full.inf3"})
            list.push_back({name, dir + "/" + name, slurp(dir + "/" + name)});
        const std::string example = VN_BENCH_DIR "/../examples/update-source/vexample/debian12/build.inf3.in";
        list.push_back({"example build.inf3", example, slurp(example)});

        const char* tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vn-bench-xml-XXXXXX";
        const int fd = ::mkstemp(&path[0]);
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        ::close(fd);
        const std::string large = largeBuildDescription(list[3].text, 543 * 1024);
        std::ofstream(path, std::ios::binary) << large;
        list.push_back({"generated build description, " + std::to_string(large.size()) + " bytes", path, large});
        static const std::string removed = path;
        std::atexit([] { std::remove(removed.c_str()); });
        return list;
    }();
    return all;
}

void BM_ReadFile(benchmark::State& state) {
    const Fixture& fixture = fixtures()[static_cast<size_t>(state.range(0))];
    for (auto _ : state) {
        TiXmlDocument document;
        XmlReader reader;
        if (!reader.loadFile(document, fixture.path)) state.SkipWithError(reader.errorText().c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetLabel(fixture.name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.text.size()));
}
BENCHMARK(BM_ReadFile)->DenseRange(0, 5);

void BM_ParseMemory(benchmark::State& state) {
    const Fixture& fixture = fixtures()[static_cast<size_t>(state.range(0))];
    for (auto _ : state) {
        TiXmlDocument document;
        XmlReader reader;
        if (!reader.parse(document, fixture.text)) state.SkipWithError(reader.errorText().c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetLabel(fixture.name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.text.size()));
}
BENCHMARK(BM_ParseMemory)->DenseRange(0, 5);

}  // namespace
