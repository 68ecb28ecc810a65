/*
 * Keeps an error's lines and codes and turns them into the text for the user. The lines stand
 * oldest to newest: streaming extends the newest, qualifying adds one at either end, and the text
 * is put together backwards, so context added by qualify() is read before the cause. The two
 * functions at the end only build and return an error; throwing it is left to the caller.
 */
#include "error.h"

#include <typeinfo>

#include "BuildInfo.h"
#include "Messages.h"

// Starts with one empty line, since operator<< appends to lines.back(), which needs an element.
error::error() : lines(1), e_class(0), e_rep(0), e_sys(0), e_supp(0) {}

error::error(int eclass, int rep, int sys, int supp)
    : lines(1), e_class(eclass), e_rep(rep), e_sys(sys), e_supp(supp) {}

error::~error() = default;

void error::fillCodes(int eclass, int rep, int sys, int supp) {
    // Each code is filled on its own: (4,1,0,2) qualified with (2,2,1,1) becomes (4,1,1,2).
    if (e_class == 0) e_class = eclass;
    if (e_rep == 0) e_rep = rep;
    if (e_sys == 0) e_sys = sys;
    if (e_supp == 0) e_supp = supp;
}

error& error::qualify(int eclass, int rep, int sys, int supp) {
    lines.emplace_back();
    fillCodes(eclass, rep, sys, supp);
    return *this;
}

error& error::qualifyFront(int eclass, int rep, int sys, int supp) {
    lines.emplace_front();
    fillCodes(eclass, rep, sys, supp);
    return *this;
}

std::string error::text() const {
    std::string out;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        out += *it;
        out += "\n";
    }
    return out;
}

std::string error::report() const {
    std::string out = text();
    // Errors of class 2 end with their lines, without advice on system state, repeating or
    // support.
    if (e_class == 2) return out;

    switch (e_sys) {
        // No line break is put before this text, unlike the later ones, because text() already
        // ended with one.
        case sys_stable: out += Messages::getMessage("error_sys_stable"); break;
        case sys_unsure: out += Messages::getMessage("error_sys_unsure"); break;
        case sys_broken: out += Messages::getMessage("error_sys_broken"); break;
        default: break;
    }
    if (e_rep == rep_again) {
        out += "\n";
        out += Messages::getMessage("error_rep_again");
    }
    switch (e_supp) {
        case supp_none: out += "\n" + Messages::getMessage("error_supp_none"); break;
        case supp_maybe: out += "\n" + Messages::getMessage("error_supp_maybe"); break;
        case supp_need: out += "\n" + Messages::getMessage("error_supp_need"); break;
        default: break;
    }
    return out;
}

const char* error::className() const {
    switch (e_class) {
        case 1: return "repository";
        case 2: return "user";
        case 3: return "internal";
        case 4: return "system";
        case 5: return "dependencies";
        case 6: return "packages";
        default: return "e_class broken";
    }
}

error internalError(const char* file, int line) {
    error e(3, 1, 1, 3);
    e << "An internal error occured in vantrell, rev." << buildinfo::sourceRevision << " " << file
      << ", line " << line << ".";
    return e;
}

error unexpectedError(const std::exception& e) {
    error converted(3, 1, 1, 3);
    // Taken by reference, the exception keeps its dynamic type, so typeid names the derived class,
    // in the implementation's own spelling.
    converted << "Unexpected '" << typeid(e).name() << "' caught: " << e.what();
    return converted;
}
