/*
 * Resolves the librpm and librpmio functions the program calls into one table of typed pointers.
 * The constructor opens both libraries and then fills every pointer, so a caller that holds the
 * object finds the table complete. Callers get that object from get() as a constant reference and
 * call through its members.
 */
#include "RpmLibrary.h"

// librpm first: a host without it gets its name in the error, and librpmio (which librpm
// depends on) is then already loaded.
RpmLibrary::RpmLibrary() : library(VN_RPM_SONAME), io(VN_RPMIO_SONAME) {
    // The pointer's type comes from the rpm headers but its address from the quoted name, and the
    // compiler cannot compare the two: both must mean the same function.
    library.bind(readConfigFiles, "rpmReadConfigFiles");
    library.bind(readPackageFile, "rpmReadPackageFile");
    library.bind(headerGet, "headerGet");
    library.bind(headerFree, "headerFree");
    library.bind(tdNew, "rpmtdNew");
    library.bind(tdFree, "rpmtdFree");
    library.bind(tdFreeData, "rpmtdFreeData");
    library.bind(tdType, "rpmtdType");
    library.bind(tdInit, "rpmtdInit");
    library.bind(tdNext, "rpmtdNext");
    library.bind(tdGetUint16, "rpmtdGetUint16");
    library.bind(tdGetUint32, "rpmtdGetUint32");
    library.bind(tdGetString, "rpmtdGetString");
    library.bind(tdNextString, "rpmtdNextString");
    library.bind(fiWhatis, "rpmfiWhatis");
    library.bind(tsCreate, "rpmtsCreate");
    library.bind(tsFree, "rpmtsFree");
    library.bind(tsSetRootDir, "rpmtsSetRootDir");
    library.bind(tsOpenDB, "rpmtsOpenDB");
    library.bind(tsAddInstallElement, "rpmtsAddInstallElement");
    library.bind(tsAddEraseElement, "rpmtsAddEraseElement");
    library.bind(tsInitIterator, "rpmtsInitIterator");
    library.bind(tsCheck, "rpmtsCheck");
    library.bind(tsOrder, "rpmtsOrder");
    library.bind(tsProblems, "rpmtsProblems");
    library.bind(tsFilterFlags, "rpmtsFilterFlags");
    library.bind(tsFlags, "rpmtsFlags");
    library.bind(tsSetFlags, "rpmtsSetFlags");
    library.bind(tsClean, "rpmtsClean");
    library.bind(tsSetNotifyCallback, "rpmtsSetNotifyCallback");
    library.bind(tsRun, "rpmtsRun");
    library.bind(showProgress, "rpmShowProgress");
    library.bind(dbNextIterator, "rpmdbNextIterator");
    library.bind(dbGetIteratorOffset, "rpmdbGetIteratorOffset");
    library.bind(dbFreeIterator, "rpmdbFreeIterator");
    library.bind(psNumProblems, "rpmpsNumProblems");
    library.bind(psPrint, "rpmpsPrint");
    library.bind(psFree, "rpmpsFree");

    io.bind(fileOpen, "Fopen");
    io.bind(fileError, "Ferror");
    io.bind(fileClose, "Fclose");
    io.bind(log, "rpmlog");
    io.bind(logMessage, "rpmlogMessage");
    io.bind(versionCompare, "rpmvercmp");
    io.bind(expand, "rpmExpand");
}

const RpmLibrary& RpmLibrary::get() {
    // Concurrent first callers wait here for one construction, and a constructor that throws
    // leaves the static unbuilt. It is destroyed at normal exit, so destructors of statics
    // completed before it must not use it.
    static const RpmLibrary opened;
    return opened;
}
