#ifndef VN_SOURCES_CURLLIBRARY_H
#define VN_SOURCES_CURLLIBRARY_H

#include <curl/curl.h>

#include "../common/SharedLibrary.h"

// libcurl's easy interface, from the library opened by the first transfer of the run (see
// SharedLibrary: the library and the forty it depends on are most of the program's start-up
// otherwise). The functions are libcurl's own, called through pointers.
class CurlLibrary {
public:
    // The library, opened and globally set up by the first call from any thread. Failure:
    // error (4,1,1,2) from SharedLibrary; the next call tries again.
    static const CurlLibrary& get();

    decltype(::curl_easy_init)* easyInit = nullptr;
    decltype(::curl_easy_setopt)* easySetopt = nullptr;
    decltype(::curl_easy_perform)* easyPerform = nullptr;
    decltype(::curl_easy_getinfo)* easyGetinfo = nullptr;
    decltype(::curl_easy_cleanup)* easyCleanup = nullptr;
    decltype(::curl_easy_strerror)* easyStrerror = nullptr;

private:
    CurlLibrary();

    SharedLibrary library;
};

#endif
