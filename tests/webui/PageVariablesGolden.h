/*
 * Compares the variables a renderer filled with a stored golden, and puts together a page's script
 * so that node can check its syntax. expectGolden either writes the golden through serialize or
 * reads it back through parse, so those two have to agree on the format. pageScript joins a
 * template's inline script with the event handlers of some markup into one text, which nodeCheck
 * can then take. The helpers share no state; they meet only in the golden files and the texts they
 * pass on.
 */
#ifndef VN_TESTS_WEBUI_PAGEVARIABLESGOLDEN_H
#define VN_TESTS_WEBUI_PAGEVARIABLESGOLDEN_H

// Goldens of the page variables a renderer fills: "@@ name" lines, each followed by the
// variable's text and one line feed. VN_UPDATE_GOLDENS=1 in the environment rewrites them
// from the run instead of comparing (then read them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <utility>
#include <fstream>
#include <string>

#include "support/TestUtil.h"
#include "webui/EmbeddedResources.h"
#include "webui/PageBase.h"

namespace goldens {

inline std::string fixture(const std::string& path) { return std::string(VN_FIXTURES_DIR) + "/webui/" + path; }

// Values go in unescaped, so none may contain a line starting with "@@ ": parse would take it for
// the next name.
inline std::string serialize(const PageVariables& variables) {
    std::string text;
    for (const auto& v : variables) text += "@@ " + v.first + "\n" + v.second + "\n";
    return text;
}

inline PageVariables parse(const std::string& text) {
    PageVariables variables;
    size_t at = 0;
    while (at < text.size()) {
        EXPECT_EQ(text.compare(at, 3, "@@ "), 0) << "golden line at " << at;
        const size_t nameEnd = text.find('\n', at);
        const std::string name = text.substr(at + 3, nameEnd - at - 3);
        // The search starts at the line feed that ends the name, so a name line directly followed
        // by another gives next equal to nameEnd and an empty value. In "@@ a\nx\n@@ b\n\n" the
        // first value runs from 5 to 6, "x", and the next name starts at 7.
        size_t next = text.find("\n@@ ", nameEnd);
        // The last value ends before the file's final line feed, which serialize added; a golden
        // edited by hand has to keep it.
        next = next == std::string::npos ? text.size() - 1 : next;
        variables[name] = next > nameEnd ? text.substr(nameEnd + 1, next - nameEnd - 1) : std::string();
        at = next + 1;
    }
    return variables;
}

// Every variable equal to the golden's, and no other variable.
inline void expectGolden(const PageVariables& variables, const std::string& path) {
    const std::string file = fixture(path);
    const char* update = std::getenv("VN_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        std::ofstream(file, std::ios::binary) << serialize(variables);
        return;
    }
    const PageVariables expected = parse(testutil::readFile(file));
    for (const auto& v : expected) {
        const auto found = variables.find(v.first);
        // A missing variable is reported without ending the loop, so one run shows all
        // differences.
        if (found == variables.end()) {
            ADD_FAILURE() << path << ": " << v.first << " not filled";
            continue;
        }
        EXPECT_EQ(found->second, v.second) << path << ": " << v.first;
    }
    for (const auto& v : variables)
        EXPECT_TRUE(expected.count(v.first)) << path << ": " << v.first << " is not in the golden";
}

// Whether node accepts the script text (the output of node on failure).
inline std::string nodeCheck(const std::string& script) {
    testutil::TempDir dir;
    const std::string file = (dir / "page.js");
    std::ofstream(file, std::ios::binary) << script;
    // With --check node only parses the script and runs nothing, so unknown names or wrong calls
    // are not noticed.
    const testutil::RunResult r = testutil::run({"/usr/bin/node", "--check", file});
    return r.status == 0 ? std::string() : r.out + r.err;
}

inline std::string htmlDecoded(const std::string& text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    std::string out;
    // One pass from left to right, never reading its own output again: "&amp;lt;" becomes "&lt;"
    // and not "<".
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& e : entities) {
            const size_t n = std::strlen(e.first);
            if (text.compare(i, n, e.first) == 0) {
                out += e.second;
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// The inline script of a compiled-in template with its "{@name}" placeholders filled, then
// every event handler of `markup` as a function of its own (its attribute decoded).
inline std::string pageScript(const char* templateName, const PageVariables& variables, const std::string& markup) {
    const EmbeddedResource* resource = findEmbeddedResource(templateName);
    // This text and the one below are no valid script, so node refuses them too.
    if (!resource) return "template missing";
    const std::string page(reinterpret_cast<const char*>(resource->bytes), resource->length);
    const size_t start = page.find("//<![CDATA[");
    const size_t end = page.find("//]]>", start);
    if (start == std::string::npos || end == std::string::npos) return "no inline script";
    const std::string script = page.substr(start, end - start);
    std::string out;
    for (size_t i = 0; i < script.size();) {
        const size_t close = script.find('}', i);
        // Only "{@name}" is filled, an unset name with nothing; the script's own braces and
        // catalogue keys are copied as they stand.
        if (script.compare(i, 2, "{@") == 0 && close != std::string::npos) {
            const auto found = variables.find(script.substr(i + 2, close - i - 2));
            if (found != variables.end()) out += found->second;
            i = close + 1;
        } else {
            out += script[i++];
        }
    }
    // Finds handlers in double quotes only. Each becomes a function, handler1 onwards, because a
    // "return" would be a syntax error outside one.
    const std::regex handler(" on(click|load|change)=\"([^\"]*)\"");
    int n = 0;
    for (std::sregex_iterator m(markup.begin(), markup.end(), handler), last; m != last; ++m)
        out += "function handler" + std::to_string(++n) + "() {\n" + htmlDecoded((*m)[2].str()) + "\n}\n";
    return out;
}

}  // namespace goldens

#endif
