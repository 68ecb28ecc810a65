#ifndef VN_WIZARD_RUN_TEXT_WIZARD_H
#define VN_WIZARD_RUN_TEXT_WIZARD_H

class DlgMaker;

// The console work mode: the wizard's pages, then the installation. Returns when the user
// quits, refuses to go on after a failed host-name check, or the run has ended; any other
// failure leaves as `error` after everything the wizard made is released.
void run_text_wizard();
// The same with the pages of `pageMaker`, which the caller owns.
void run_text_wizard(DlgMaker& pageMaker);

#endif
