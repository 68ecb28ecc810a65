/*
 * Checks the librpm function pointers that RpmLibrary::get() hands out. One test calls get() from
 * eight threads and compares the addresses they received. The other walks a table that pairs a
 * pointer of that object with the function linked into this program. The comparison is by address
 * and calls none of the functions, so it holds only while both sides resolve to the same loaded
 * copy of the library.
 */
#include "packages/RpmLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// Threads that reach for the library at once all get the one object: the libraries are opened
// and bound once per process.
TEST(RpmLibraryTest, OpenedOnceForAllThreads) {
    // The eight slots exist before the first thread starts and the vector never grows, so thread i
    // can write slot i without a lock.
    std::vector<const RpmLibrary*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &RpmLibrary::get(); });
    for (std::thread& t : threads) t.join();
    // The set drops duplicates: eight equal pointers leave one element, while a second object, or
    // a slot still null, would add another and fail the comparison.
    EXPECT_EQ(std::set<const RpmLibrary*>(seen.begin(), seen.end()), std::set<const RpmLibrary*>{&RpmLibrary::get()});
}

// This test program links librpm itself: each pointer must be the very function its name says
// (a pointer bound to the wrong name of the same type would compile and misbehave).
TEST(RpmLibraryTest, EachPointerIsTheLibraryFunctionOfItsName) {
    const RpmLibrary& rpm = RpmLibrary::get();
    struct Row {
        const char* name;
        const void* bound;
        const void* linked;
    };
// The stringized function name labels a failing row. The leading :: takes the global function, so
// a row whose two names are equal, such as headerGet, still compares the member with the library's
// function.
#define VN_ROW(member, function) \
    { #function, reinterpret_cast<const void*>(rpm.member), reinterpret_cast<const void*>(&::function) }
    // A pointer is checked only if it has a row here, so a member added to RpmLibrary needs one
    // too.
    const Row rows[] = {
        VN_ROW(readConfigFiles, rpmReadConfigFiles),
        VN_ROW(readPackageFile, rpmReadPackageFile),
        VN_ROW(headerGet, headerGet),
        VN_ROW(headerFree, headerFree),
        VN_ROW(tdNew, rpmtdNew),
        VN_ROW(tdFree, rpmtdFree),
        VN_ROW(tdFreeData, rpmtdFreeData),
        VN_ROW(tdType, rpmtdType),
        VN_ROW(tdInit, rpmtdInit),
        VN_ROW(tdNext, rpmtdNext),
        VN_ROW(tdGetUint16, rpmtdGetUint16),
        VN_ROW(tdGetUint32, rpmtdGetUint32),
        VN_ROW(tdGetString, rpmtdGetString),
        VN_ROW(tdNextString, rpmtdNextString),
        VN_ROW(fiWhatis, rpmfiWhatis),
        VN_ROW(tsCreate, rpmtsCreate),
        VN_ROW(tsFree, rpmtsFree),
        VN_ROW(tsSetRootDir, rpmtsSetRootDir),
        VN_ROW(tsOpenDB, rpmtsOpenDB),
        VN_ROW(tsAddInstallElement, rpmtsAddInstallElement),
        VN_ROW(tsAddEraseElement, rpmtsAddEraseElement),
        VN_ROW(tsInitIterator, rpmtsInitIterator),
        VN_ROW(tsCheck, rpmtsCheck),
        VN_ROW(tsOrder, rpmtsOrder),
        VN_ROW(tsProblems, rpmtsProblems),
        VN_ROW(tsFilterFlags, rpmtsFilterFlags),
        VN_ROW(tsFlags, rpmtsFlags),
        VN_ROW(tsSetFlags, rpmtsSetFlags),
        VN_ROW(tsClean, rpmtsClean),
        VN_ROW(tsSetNotifyCallback, rpmtsSetNotifyCallback),
        VN_ROW(tsRun, rpmtsRun),
        VN_ROW(showProgress, rpmShowProgress),
        VN_ROW(dbNextIterator, rpmdbNextIterator),
        VN_ROW(dbGetIteratorOffset, rpmdbGetIteratorOffset),
        VN_ROW(dbFreeIterator, rpmdbFreeIterator),
        VN_ROW(psNumProblems, rpmpsNumProblems),
        VN_ROW(psPrint, rpmpsPrint),
        VN_ROW(psFree, rpmpsFree),
        VN_ROW(fileOpen, Fopen),
        VN_ROW(fileError, Ferror),
        VN_ROW(fileClose, Fclose),
        VN_ROW(log, rpmlog),
        VN_ROW(logMessage, rpmlogMessage),
    };
#undef VN_ROW
    for (const Row& row : rows) {
        // Tells a pointer that was never bound apart from one bound to another function.
        EXPECT_NE(row.bound, nullptr) << row.name;
        EXPECT_EQ(row.bound, row.linked) << row.name;
    }
}

}  // namespace
