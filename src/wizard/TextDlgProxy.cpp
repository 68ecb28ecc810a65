#include "TextDlgProxy.h"

#include "../common/Messages.h"
#include "../common/error.h"
#include "../settings/Downloader.h"

namespace {
const int defaultProxyPort = 3128;
}

TextDlgProxy::~TextDlgProxy() = default;

void TextDlgProxy::show() {
    showHeader(Messages::getMessage("proxy_page_hdr"));
    print(Messages::getMessage("proxy_page_body") + "\n\n" + Messages::getMessage("wizard_current_settings") + "\n");
    // The settings' lines stand alone: a host too long for a row does not take the next in.
    std::string settings;
    if (!host.empty()) {
        settings += Messages::getMessage("proxy_proxy_host") + host + ":" + std::to_string(port) + "\n";
        settings +=
            (user.empty() ? Messages::getMessage("proxy_no_auth") : Messages::placeValue("proxy_auth", user)) + "\n";
    } else {
        settings += Messages::getMessage("proxy_no_proxy") + "\n";
    }
    printLines(settings);
    print("\n" + Messages::getMessage("proxy_page_bottom"));
}

void TextDlgProxy::changeServer() {
    host = askHost(Messages::getMessage("proxy_enter_host"), "");
    if (host.empty()) return;
    // The rule of the option reader: a port from 1 to 65535, else the question again. The
    // refusal is the page's own: the option reader's names an option the user never typed.
    for (;;) {
        const std::string answer = askString(Messages::getMessage("proxy_enter_port"), std::to_string(defaultProxyPort));
        try {
            port = Downloader::Proxy::parsePort(answer, "--proxy-port");
            return;
        } catch (const error&) {
            print(Messages::fill("proxy_bad_port", answer) + "\n");
        }
    }
}

void TextDlgProxy::changeAuth() {
    user = askString(Messages::getMessage("proxy_enter_username"), user);
    if (!user.empty()) password = askPassword(Messages::getMessage("proxy_enter_password"), "");
}

int TextDlgProxy::run() {
    return runPageChoices([this] { show(); },
                          {{'A', [this] { changeAuth(); }}, {'S', [this] { changeServer(); }}});
}
