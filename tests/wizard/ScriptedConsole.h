#ifndef VN_TESTS_WIZARD_SCRIPTEDCONSOLE_H
#define VN_TESTS_WIZARD_SCRIPTEDCONSOLE_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"
#include "settings/noClearScreen.h"
#include "support/EnglishTest.h"
#include "wizard/Dialog.h"

namespace testutil {

// While it lives, std::cin reads `input` and std::cout writes into output(). Descriptor 0 is
// /dev/null meanwhile, so no helper finds a terminal there (a test run from a shell must
// neither change that shell's terminal nor see different output). With `echoLineEnds`,
// output() also gets the line end of each answer once it is read, as a terminal shows what is
// typed: a text after an answer begins on a line of its own there too (what the user types is
// theirs, and left out).
class ScriptedConsole {
public:
    explicit ScriptedConsole(const std::string& input, bool echoLineEnds = false)
        : in(input),
          echo(in.rdbuf(), out.rdbuf()),
          oldIn(std::cin.rdbuf(echoLineEnds ? static_cast<std::streambuf*>(&echo) : in.rdbuf())),
          oldOut(std::cout.rdbuf(out.rdbuf())),
          savedFd0(::dup(0)) {
        std::cin.clear();
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::dup2(null, 0);
        ::close(null);
    }
    ~ScriptedConsole() {
        std::cin.rdbuf(oldIn);
        std::cout.rdbuf(oldOut);
        std::cin.clear();
        ::dup2(savedFd0, 0);
        ::close(savedFd0);
    }
    ScriptedConsole(const ScriptedConsole&) = delete;
    ScriptedConsole& operator=(const ScriptedConsole&) = delete;

    std::string output() const { return out.str(); }
    // The input not read yet.
    std::string rest() {
        std::cin.clear();
        return std::string(std::istreambuf_iterator<char>(in.rdbuf()), std::istreambuf_iterator<char>());
    }

private:
    // The input as it is read, each line end of it written to the output too.
    class LineEndEcho : public std::streambuf {
    public:
        LineEndEcho(std::streambuf* input, std::streambuf* output) : input(input), output(output) {}

    private:
        int_type underflow() override { return input->sgetc(); }
        int_type uflow() override {
            const int_type c = input->sbumpc();
            if (traits_type::eq_int_type(c, traits_type::to_int_type('\n'))) output->sputc('\n');
            return c;
        }
        std::streambuf* input;
        std::streambuf* output;
    };

    std::istringstream in;
    std::ostringstream out;
    LineEndEcho echo;
    std::streambuf* oldIn;
    std::streambuf* oldOut;
    int savedFd0;
};

// What one run of a page did on scripted input.
struct PageOutcome {
    int result = 0;  // 0 when the page raised
    std::string out;
    std::string error;  // the text of what it raised
};

inline PageOutcome runPage(Dialog& page, const std::string& input) {
    PageOutcome o;
    ScriptedConsole console(input);
    try {
        o.result = page.run();
    } catch (const error& e) {
        o.error = e.text();
    }
    o.out = console.output();
    return o;
}

// One scripted answer to a page: what the page returns and prints, all input read.
struct PageRow {
    const char* label;
    std::string input;
    int result;
    std::string output;
};

// Runs each row on a fresh page from `make`.
template <class Make>
void checkPageRows(Make make, const std::vector<PageRow>& rows) {
    for (const PageRow& row : rows) {
        std::unique_ptr<Dialog> page = make();
        ScriptedConsole console(row.input);
        EXPECT_EQ(page->run(), row.result) << row.label;
        EXPECT_EQ(console.output(), row.output) << row.label;
        EXPECT_EQ(console.rest(), "") << row.label;
    }
}

// English texts and no screen clearing (the "clear" tests switch it on themselves).
class ConsoleTest : public EnglishTest {
protected:
    void SetUp() override {
        EnglishTest::SetUp();
        noClearScreen = true;
    }
    void TearDown() override {
        noClearScreen = false;
        EnglishTest::TearDown();
    }
};

}  // namespace testutil

#endif
