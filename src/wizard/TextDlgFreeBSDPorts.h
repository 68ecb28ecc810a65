#ifndef VN_WIZARD_TEXTDLGFREEBSDPORTS_H
#define VN_WIZARD_TEXTDLGFREEBSDPORTS_H

#include "DlgFreeBSDPorts.h"
#include "TextDialog.h"

// The ports page on the console: N, P, Q, M (distfile locations), U (cvsup updating) and,
// only when a tarball is used, S (another tarball).
class TextDlgFreeBSDPorts : public DlgFreeBSDPorts, public TextDialog {
public:
    using DlgFreeBSDPorts::DlgFreeBSDPorts;
    ~TextDlgFreeBSDPorts() override;
    int run() override;

    void show();
    // A non-empty answer replaces the locations; one the page could not read back (a quote
    // not closed, or followed by more than a blank) is refused and asked again.
    void askDistfiles();
    // A non-empty answer replaces the tarball.
    void askTarball();
};

#endif
