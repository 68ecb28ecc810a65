#include "CurlLibrary.h"

CurlLibrary::CurlLibrary() : library(VN_CURL_SONAME) {
    library.bind(easyInit, "curl_easy_init");
    library.bind(easySetopt, "curl_easy_setopt");
    library.bind(easyPerform, "curl_easy_perform");
    library.bind(easyGetinfo, "curl_easy_getinfo");
    library.bind(easyCleanup, "curl_easy_cleanup");
    library.bind(easyStrerror, "curl_easy_strerror");
    decltype(::curl_global_init)* globalInit = nullptr;
    library.bind(globalInit, "curl_global_init");
    // The set-up runs here, when other threads may exist: libcurl's is thread-safe since
    // 7.84, and the downloads need 7.85 anyway (CURLOPT_PROTOCOLS_STR). Its result is not
    // looked at: a failed set-up shows as a handle that cannot be made (err_curl_init).
    globalInit(CURL_GLOBAL_DEFAULT);
}

const CurlLibrary& CurlLibrary::get() {
    static const CurlLibrary opened;
    return opened;
}
