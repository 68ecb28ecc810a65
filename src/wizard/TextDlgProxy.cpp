#include "TextDlgProxy.h"

#include <iostream>

#include "../common/Messages.h"

namespace {
const int defaultProxyPort = 3128;
}

TextDlgProxy::~TextDlgProxy() = default;

void TextDlgProxy::show() {
    showHeader(Messages::getMessage("proxy_page_hdr"));
    std::cout << Messages::getMessage("proxy_page_body") << "\n\n"
              << Messages::getMessage("wizard_current_settings") << "\n";
    if (!host.empty()) {
        std::cout << Messages::getMessage("proxy_proxy_host") << host << ":" << port << "\n";
        if (!user.empty())
            std::cout << Messages::placeValue("proxy_auth", user);
        else
            std::cout << Messages::getMessage("proxy_no_auth");
        std::cout << "\n";
    } else {
        std::cout << Messages::getMessage("proxy_no_proxy") << "\n";
    }
    std::cout << "\n" << Messages::getMessage("proxy_page_bottom");
}

void TextDlgProxy::changeServer() {
    host = askHost(Messages::getMessage("proxy_enter_host"), "");
    if (!host.empty()) port = askInt(Messages::getMessage("proxy_enter_port"), defaultProxyPort);
}

void TextDlgProxy::changeAuth() {
    user = askString(Messages::getMessage("proxy_enter_username"), user);
    if (!user.empty()) password = askPassword(Messages::getMessage("proxy_enter_password"), "");
}

int TextDlgProxy::run() {
    return runPageChoices([this] { show(); },
                          {{'A', [this] { changeAuth(); }}, {'S', [this] { changeServer(); }}});
}
