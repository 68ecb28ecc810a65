#ifndef VN_PACKAGES_RPMLIBRARY_H
#define VN_PACKAGES_RPMLIBRARY_H

#include <rpm/header.h>
#include <rpm/rpmcli.h>
#include <rpm/rpmdb.h>
#include <rpm/rpmfiles.h>
#include <rpm/rpmio.h>
#include <rpm/rpmlib.h>
#include <rpm/rpmlog.h>
#include <rpm/rpmmacro.h>
#include <rpm/rpmps.h>
#include <rpm/rpmtd.h>
#include <rpm/rpmts.h>
#include <rpm/rpmver.h>

#include "../common/SharedLibrary.h"

// librpm and librpmio, opened by the first package, transaction or file mode that needs them
// (see SharedLibrary: the two bring in eleven more libraries, which "--version", "--help" and
// every mode of a host without rpm packages never use). The functions are the libraries' own,
// called through pointers; the configuration is read by the callers, as before
// (readRpmConfigOnce, RpmTransaction).
class RpmLibrary {
public:
    // The libraries, opened by the first call from any thread. Failure: error (4,1,1,2) from
    // SharedLibrary; the next call tries again. A forked child must find them opened: it may
    // not load a library (the loader's lock may have been held by another thread at the fork).
    static const RpmLibrary& get();

    // librpm
    decltype(::rpmReadConfigFiles)* readConfigFiles = nullptr;
    decltype(::rpmReadPackageFile)* readPackageFile = nullptr;
    decltype(::headerGet)* headerGet = nullptr;
    decltype(::headerFree)* headerFree = nullptr;
    decltype(::rpmtdNew)* tdNew = nullptr;
    decltype(::rpmtdFree)* tdFree = nullptr;
    decltype(::rpmtdFreeData)* tdFreeData = nullptr;
    decltype(::rpmtdType)* tdType = nullptr;
    decltype(::rpmtdInit)* tdInit = nullptr;
    decltype(::rpmtdNext)* tdNext = nullptr;
    decltype(::rpmtdGetUint16)* tdGetUint16 = nullptr;
    decltype(::rpmtdGetUint32)* tdGetUint32 = nullptr;
    decltype(::rpmtdGetString)* tdGetString = nullptr;
    decltype(::rpmtdNextString)* tdNextString = nullptr;
    decltype(::rpmfiWhatis)* fiWhatis = nullptr;
    decltype(::rpmtsCreate)* tsCreate = nullptr;
    decltype(::rpmtsFree)* tsFree = nullptr;
    decltype(::rpmtsSetRootDir)* tsSetRootDir = nullptr;
    decltype(::rpmtsOpenDB)* tsOpenDB = nullptr;
    decltype(::rpmtsAddInstallElement)* tsAddInstallElement = nullptr;
    decltype(::rpmtsAddEraseElement)* tsAddEraseElement = nullptr;
    decltype(::rpmtsInitIterator)* tsInitIterator = nullptr;
    decltype(::rpmtsCheck)* tsCheck = nullptr;
    decltype(::rpmtsOrder)* tsOrder = nullptr;
    decltype(::rpmtsProblems)* tsProblems = nullptr;
    decltype(::rpmtsFilterFlags)* tsFilterFlags = nullptr;
    decltype(::rpmtsFlags)* tsFlags = nullptr;
    decltype(::rpmtsSetFlags)* tsSetFlags = nullptr;
    decltype(::rpmtsClean)* tsClean = nullptr;
    decltype(::rpmtsSetNotifyCallback)* tsSetNotifyCallback = nullptr;
    decltype(::rpmtsRun)* tsRun = nullptr;
    decltype(::rpmShowProgress)* showProgress = nullptr;
    decltype(::rpmdbNextIterator)* dbNextIterator = nullptr;
    decltype(::rpmdbGetIteratorOffset)* dbGetIteratorOffset = nullptr;
    decltype(::rpmdbFreeIterator)* dbFreeIterator = nullptr;
    decltype(::rpmpsNumProblems)* psNumProblems = nullptr;
    decltype(::rpmpsPrint)* psPrint = nullptr;
    decltype(::rpmpsFree)* psFree = nullptr;

    // librpmio
    decltype(::Fopen)* fileOpen = nullptr;
    decltype(::Ferror)* fileError = nullptr;
    decltype(::Fclose)* fileClose = nullptr;
    decltype(::rpmlog)* log = nullptr;
    decltype(::rpmlogMessage)* logMessage = nullptr;
    decltype(::rpmvercmp)* versionCompare = nullptr;
    decltype(::rpmExpand)* expand = nullptr;

private:
    RpmLibrary();

    SharedLibrary library;
    SharedLibrary io;
};

#endif
