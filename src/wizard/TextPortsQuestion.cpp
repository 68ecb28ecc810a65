/*
 * Runs a fresh strong yes/no page per question; only yes gives true.
 */
#include "TextPortsQuestion.h"

#include "DlgStrongYesNo.h"
#include "TextDlgMaker.h"

bool TextPortsQuestion::keepTree(const std::string& question) {
    return createTextDlgMaker()->createStrongYesNo(question)->run() == PageResult::yes;
}
