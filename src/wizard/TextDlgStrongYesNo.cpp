/*
 * Turns the console's strong yes/no answer into a wizard page result.
 */
#include "TextDlgStrongYesNo.h"

#include "../common/consoleQuestion.h"

TextDlgStrongYesNo::~TextDlgStrongYesNo() = default;

int TextDlgStrongYesNo::run() { return askConsoleStrongYesNo(question) ? PageResult::yes : PageResult::no; }
