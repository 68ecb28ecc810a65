/*
 * Compiles and runs POSIX expressions through function pointers bound from a library that is
 * loaded at first use. The constructor compiles into a Pattern, which copies of a Regexp share and
 * the last one releases. match() only answers yes or no, while matchSub() also cuts the matched
 * texts into `groups`, where getMatch() finds them.
 */
#include "Regexp.h"

#include <boost/cregex.hpp>
#include <boost/format.hpp>

#include "Messages.h"
#include "SharedLibrary.h"
#include "error.h"

namespace {

// The expression library's POSIX interface, opened with the first expression: the library
// and the Unicode libraries it depends on are the costliest part of loading the program, and
// most work modes never match a pattern.
struct RegexLibrary {
    RegexLibrary() : library(VN_BOOST_REGEX_SONAME) {
        library.bind(compile, "regcompA");
        library.bind(execute, "regexecA");
        library.bind(release, "regfreeA");
        library.bind(describe, "regerrorA");
    }

    SharedLibrary library;
    decltype(boost::regcompA)* compile = nullptr;
    decltype(boost::regexecA)* execute = nullptr;
    decltype(boost::regfreeA)* release = nullptr;
    decltype(boost::regerrorA)* describe = nullptr;
};

const RegexLibrary& regexLibrary() {
    // Built once, even when several threads arrive together; if loading throws, the next call
    // tries again.
    static const RegexLibrary loaded;
    return loaded;
}

}  // namespace

// Owns what the library allocated for one expression. It cannot be copied, since two owners would
// release the same memory twice.
struct Regexp::Pattern {
    Pattern() = default;
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    ~Pattern() {
        if (compiled) regexLibrary().release(&expression);
    }

    bool subexpressions = false;
    // Set only after a successful compile, so the destructor leaves a failed expression alone.
    bool compiled = false;
    boost::regex_tA expression{};
};

namespace {

error keyError(int eclass, int rep, int sys, int supp, const char* key) {
    error e(eclass, rep, sys, supp);
    e << Messages::getMessage(key);
    return e;
}

}  // namespace

Regexp::Regexp(const std::string& text, bool subexpressions) : pattern(std::make_shared<Pattern>()) {
    pattern->subexpressions = subexpressions;
    int flags = boost::REG_EXTENDED | boost::REG_NEWLINE;
    if (!subexpressions) flags |= boost::REG_NOSUB;
    int rc = regexLibrary().compile(&pattern->expression, text.c_str(), flags);
    if (rc != 0) {
        // The library has already released what it built.
        char reason[4096];
        regexLibrary().describe(rc, &pattern->expression, reason, sizeof reason);
        throw error(0, 1, 1, 2)
            << boost::format(Messages::getMessage("err_bad_regexp")) % text % reason;
    }
    pattern->compiled = true;
}

bool Regexp::match(const char* text) const {
    if (text == nullptr) throw keyError(3, 1, 1, 3, "err_bad_match_arg");
    boost::regmatch_t whole[1];
    // Asks for zero positions, so `whole` is not filled and an expression compiled with REG_NOSUB
    // works too.
    int rc = regexLibrary().execute(&pattern->expression, text, 0, whole, 0);
    if (rc == 0) return true;
    // Running out of memory is an error of its own; every other nonzero code counts as no match.
    if (static_cast<boost::reg_error_t>(rc) == boost::REG_ESPACE)
        throw keyError(0, 1, 1, 2, "err_regexp_nomem");
    return false;
}

bool Regexp::matchSub(const std::string& text) {
    if (!pattern->subexpressions) throw keyError(3, 1, 1, 3, "err_bad_subexpr2");
    // Cleared before matching, so a failure cannot leave the texts of an earlier match behind.
    groups.clear();
    const size_t n = pattern->expression.re_nsub + 1;
    std::vector<boost::regmatch_t> positions(n);
    int rc = regexLibrary().execute(&pattern->expression, text.c_str(), n, positions.data(), 0);
    if (rc != 0) {
        if (static_cast<boost::reg_error_t>(rc) == boost::REG_ESPACE)
            throw keyError(0, 1, 1, 3, "err_regexp_nomem2");
        return false;
    }
    groups.reserve(n);
    for (const boost::regmatch_t& m : positions) {
        // A group that took no part has offset -1 and is kept as "", so later groups keep their
        // numbers: "(a)|(b)" on "xb" gives "b", "", "b".
        if (m.rm_so < 0 || m.rm_eo < m.rm_so)
            groups.emplace_back();
        else
            groups.push_back(text.substr(static_cast<size_t>(m.rm_so),
                                         static_cast<size_t>(m.rm_eo - m.rm_so)));
    }
    return true;
}

std::string Regexp::getMatch(unsigned index) const {
    if (!pattern->subexpressions) throw keyError(3, 1, 1, 3, "err_bad_submatch");
    // A successful matchSub() stores at least the whole match, so an empty list means none has
    // succeeded since the last attempt.
    if (groups.empty()) throw keyError(3, 1, 1, 3, "err_badmatch");
    return groups.at(index);
}

int Regexp::getNumSubexpr() const {
    if (!pattern->subexpressions) throw keyError(3, 1, 1, 3, "err_bad_subexpr");
    // Known from compiling, before any match: "(a)(b)" gives 3.
    return static_cast<int>(pattern->expression.re_nsub) + 1;
}

bool matchAny(const std::vector<Regexp>& list, const std::string& text) {
    for (const Regexp& r : list)
        if (r.match(text)) return true;
    return false;
}
