#ifndef VN_WIZARD_TEXTDLGPROXY_H
#define VN_WIZARD_TEXTDLGPROXY_H

#include "DlgProxy.h"
#include "TextDialog.h"

// The proxy page on the console: A (authentication), N, P, Q, S (proxy server).
class TextDlgProxy : public DlgProxy, public TextDialog {
public:
    using DlgProxy::DlgProxy;
    ~TextDlgProxy() override;
    int run() override;

    void show();
    // An empty host removes the proxy and asks no port; the port's default is always 3128.
    void changeServer();
    // An empty answer keeps the user; a password is asked only for a non-empty user.
    void changeAuth();
};

#endif
