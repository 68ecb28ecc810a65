#include "markDefaultServer404.h"

#include <cstring>
#include <string>

#include "../common/error.h"
#include "../settings/Options.h"
#include "../sources/HttpError.h"

namespace {

bool fromDefaultServer(const std::string& url) {
    return url.compare(0, std::strlen(defaultUpdateServerUrl), defaultUpdateServerUrl) == 0;
}

}  // namespace

void markDefaultServer404(error& e) {
    // A file missing on the maker's own server is the maker's fault, not the user's.
    if (http_error* h = dynamic_cast<http_error*>(&e))
        if (h->code == 404 && fromDefaultServer(h->url)) e.e_supp = error::supp_need;
}
