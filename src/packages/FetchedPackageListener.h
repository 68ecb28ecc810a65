#ifndef VN_PACKAGES_FETCHEDPACKAGELISTENER_H
#define VN_PACKAGES_FETCHEDPACKAGELISTENER_H

#include <string>

// Hears of each package file that the pool has fetched for an installation. The pool knows no
// listener of its own: the per-release progress table (catalogue, ProductsProgress) installs
// the lookup of its live instance when one is made, and the pool asks that lookup at every
// package, so a table made or gone between two packages is seen as such.
class FetchedPackageListener {
public:
    // The package `packageName` lies fetched in the pool.
    virtual void packageFetched(const std::string& packageName) = 0;

    // What the installed lookup answers now: null without a lookup or when it finds none. An
    // error of the lookup passes on.
    static FetchedPackageListener* current();
    // Replaces the lookup; any thread may install it while another asks.
    static void setLookup(FetchedPackageListener* (*lookup)());

protected:
    ~FetchedPackageListener() = default;
};

#endif
