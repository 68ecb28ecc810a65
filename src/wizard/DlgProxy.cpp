/*
 * Copies the proxy values, so edits on the page leave the caller's object unchanged.
 */
#include "DlgProxy.h"

DlgProxy::DlgProxy(const Downloader::Proxy& proxy)
    : host(proxy.host), port(proxy.port), user(proxy.user), password(proxy.password) {}

DlgProxy::~DlgProxy() = default;
