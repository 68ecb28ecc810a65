/*
 * Drives librpm through the function table that RpmLibrary::get() returns, around one transaction
 * set that the constructor opens and the destructor frees. Callers queue work with add() and
 * remove(), then call check(), which also orders the elements, and then run(). Both check() and
 * run() replace the stored problem set with that of their own step. Errors are raised with texts
 * passed in at construction.
 */
#include "RpmTransaction.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include "common/Messages.h"
#include "common/error.h"
#include "packages/Package.h"
#include "packages/RpmLibrary.h"

namespace {

// The text with its first "%s" replaced by `value`; the child cannot ask the catalogue.
std::string fillText(const std::string& text, const std::string& value) {
    // With "open %s now" and "a.rpm", the marker is at 5 and the rest resumes at 7, giving "open
    // a.rpm now". A "%s" inside the value is left as it is.
    const std::string::size_type at = text.find("%s");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}

}  // namespace

RpmTransaction::Texts RpmTransaction::Texts::fromCatalogue() {
    Texts t;
    t.readConfig = Messages::getMessage("err_rpm_read_config");
    t.dbOpen = Messages::getMessage("err_rpmdb_open");
    t.pkgOpen = Messages::getMessage("err_pkgopen");
    t.pkgRead = Messages::getMessage("err_pkgread_rpmts");
    t.pkgAdd = Messages::getMessage("err_pkg_instadd");
    t.check = Messages::getMessage("err_rpmtrans_check");
    t.runFailed = Messages::getMessage("err_rpmtrans_err");
    return t;
}

RpmTransaction::RpmTransaction(const Texts& given) : ts(nullptr), problems(nullptr), texts(given) {
    const RpmLibrary& rpm = RpmLibrary::get();
    if (rpm.readConfigFiles(nullptr, nullptr) != 0) throw error(4, 1, 1, 2) << texts.readConfig;
    ts = rpm.tsCreate();
    // librpm takes "" as no root at all and refuses it; the host's root is "/".
    if (rpm.tsSetRootDir(ts, "/") != 0 || rpm.tsOpenDB(ts, O_RDWR) != 0) {
        // The destructor does not run when a constructor throws, so the set has to be freed here.
        rpm.tsFree(ts);
        throw error(4, 1, 1, 2) << texts.dbOpen;
    }
}

RpmTransaction::~RpmTransaction() {
    const RpmLibrary& rpm = RpmLibrary::get();
    rpm.psFree(problems);
    rpm.tsFree(ts);
}

void RpmTransaction::add(Package& package) {
    if (package.getType() == 'd')
        throw error(3, 1, 2, 3) << "RpmTransaction::add(): pkg is dummyRemover, use 'remove()' method instead.";
    const std::string path = package.getFileName();
    const RpmLibrary& rpm = RpmLibrary::get();
    FD_t fd = rpm.fileOpen(path.c_str(), "r.ufdio");
    // A failed open can also yield a handle that carries the error; that handle still has to be
    // closed.
    if (!fd || rpm.fileError(fd)) {
        if (fd) rpm.fileClose(fd);
        throw error(4, 1, 2, 2) << fillText(texts.pkgOpen, path);
    }
    Header header = nullptr;
    const rpmRC rc = rpm.readPackageFile(ts, fd, path.c_str(), &header);
    // The last two codes mean that the header was read but its signing key is untrusted or absent;
    // such a package is still added.
    if (rc != RPMRC_OK && rc != RPMRC_NOTTRUSTED && rc != RPMRC_NOKEY) {
        rpm.headerFree(header);
        rpm.fileClose(fd);
        throw error(4, 1, 1, 2) << fillText(texts.pkgRead, path);
    }
    // librpm keeps the key pointer until the transaction ends: give it a copy that lives as
    // long as the process (the child ends right after its one transaction).
    const char* key = strdup(path.c_str());
    // The 1 asks for an upgrade, so older installed versions are replaced. Header and file are
    // released before the result is tested, which covers both outcomes.
    const int added = rpm.tsAddInstallElement(ts, header, key, 1, nullptr);
    rpm.headerFree(header);
    rpm.fileClose(fd);
    if (added != 0) throw error(4, 1, 1, 2) << fillText(texts.pkgAdd, path);
}

void RpmTransaction::remove(const std::string& name) {
    const RpmLibrary& rpm = RpmLibrary::get();
    // A label may match several installed versions, and each gets its own erase element. Without a
    // match the loop body never runs and no error is raised. The headers belong to the iterator,
    // so they are not freed here.
    rpmdbMatchIterator it = rpm.tsInitIterator(ts, RPMDBI_LABEL, name.c_str(), 0);
    while (Header header = rpm.dbNextIterator(it)) {
        const unsigned int offset = rpm.dbGetIteratorOffset(it);
        if (offset == 0) continue;
        if (rpm.tsAddEraseElement(ts, header, offset) != 0)
            std::fprintf(stderr, "Failed adding %s to transaction (erase)\n", name.c_str());
    }
    rpm.dbFreeIterator(it);
}

void RpmTransaction::check() {
    const RpmLibrary& rpm = RpmLibrary::get();
    const int rc = rpm.tsCheck(ts);
    rpm.psFree(problems);
    problems = rpm.tsProblems(ts);
    // The return code tells only whether the check itself could be done; unmet dependencies show
    // up in the problem set, so both are tested.
    if (rc != 0 || rpm.psNumProblems(problems) > 0) {
        rpm.psPrint(stderr, problems);
        // Stores the null that psFree returns, so the destructor does not free the set a second
        // time.
        problems = rpm.psFree(problems);
        throw error(5, 1, 1, 3) << texts.check;
    }
    const int unordered = rpm.tsOrder(ts);
    if (unordered != 0)
        std::fprintf(stderr, "Warning: %d of (added) packages could not be ordered\n\n", unordered);
}

void RpmTransaction::run() {
    const RpmLibrary& rpm = RpmLibrary::get();
    const rpmprobFilterFlags filter = rpm.tsFilterFlags(ts);
    rpm.tsSetFlags(ts, rpm.tsFlags(ts));
    rpm.tsClean(ts);
    // The callback reads its flags from the data pointer itself, hence the cast of an integer to a
    // pointer.
    rpm.tsSetNotifyCallback(ts, rpm.showProgress,
                            reinterpret_cast<rpmCallbackData>(static_cast<intptr_t>(INSTALL_LABEL)));
    const int rc = rpm.tsRun(ts, nullptr, filter);
    rpm.psFree(problems);
    problems = rpm.tsProblems(ts);
    if (rc == 0) return;
    // A negative code skips this output and goes straight to the throw.
    if (rc > 0) {
        std::fputs("Error while running transaction\n", stderr);
        if (rpm.psNumProblems(problems) > 0) rpm.psPrint(stderr, problems);
    }
    throw error(6, 1, 3, 3) << texts.runFailed;
}
