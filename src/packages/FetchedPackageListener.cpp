/*
 * Holds one process-wide lookup function in an atomic; current() loads it once, so the pointer it
 * tests is the one it calls.
 */
#include "FetchedPackageListener.h"

#include <atomic>

namespace {

std::atomic<FetchedPackageListener* (*)()> installedLookup{nullptr};

}  // namespace

FetchedPackageListener* FetchedPackageListener::current() {
    FetchedPackageListener* (*lookup)() = installedLookup.load();
    return lookup ? lookup() : nullptr;
}

void FetchedPackageListener::setLookup(FetchedPackageListener* (*lookup)()) { installedLookup.store(lookup); }
