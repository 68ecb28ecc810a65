#ifndef VN_DRIVERS_MARKDEFAULTSERVER404_H
#define VN_DRIVERS_MARKDEFAULTSERVER404_H

class error;

// An http_error 404 for a URL of the default update server: its support code becomes
// error::supp_need (the maker must mend the server). Other errors stay as they are.
void markDefaultServer404(error& e);

#endif
