#ifndef VN_WIZARD_TEXTDLGSOURCE_H
#define VN_WIZARD_TEXTDLGSOURCE_H

#include "DlgSource.h"
#include "TextDialog.h"

// The source page on the console: N, P, Q, S (change source), T (change target directory).
class TextDlgSource : public DlgSource, public TextDialog {
public:
    using DlgSource::DlgSource;
    ~TextDlgSource() override;
    int run() override;

    void show();
    // Offers local medium, the default update server or another server.
    void changeSource();
    // The directory need not exist.
    void changeTarget();
};

#endif
