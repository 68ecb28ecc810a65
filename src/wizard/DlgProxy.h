#ifndef VN_WIZARD_DLGPROXY_H
#define VN_WIZARD_DLGPROXY_H

#include <string>

#include "../settings/Downloader.h"
#include "Dialog.h"

// The HTTP proxy and its credentials. An empty host means no proxy, an empty user no
// authentication. The driver reads the four values back after a result PageResult::next.
class DlgProxy : public Dialog {
public:
    explicit DlgProxy(const Downloader::Proxy& proxy);
    ~DlgProxy() override;

    std::string host;
    int port = 0;
    std::string user;
    std::string password;
};

#endif
