/*
 * Holds the ports settings and runs a short console dialogue about the cvsup host. A no to the
 * first question clears the host, and a completed prompt replaces it; leaving at any other point
 * keeps the earlier value.
 */
#include "DlgFreeBSDPorts.h"

#include <memory>

#include "../common/Messages.h"
#include "../common/fileops.h"
#include "DlgPrompt.h"
#include "DlgYesNo.h"
#include "TextDlgMaker.h"

const char* const DlgFreeBSDPorts::supfile = "/usr/local/etc/supfile";

DlgFreeBSDPorts::DlgFreeBSDPorts(const std::string& portsTarball, const std::string& portsDir,
                                 const std::string& distfiles, const std::string& cvsupHost)
    : portsTarball(portsTarball), portsDir(portsDir), distfiles(distfiles), cvsupHost(cvsupHost) {}

DlgFreeBSDPorts::~DlgFreeBSDPorts() = default;

bool DlgFreeBSDPorts::cvsupFileExists() { return fileops::exists(supfile) && fileops::is_file(supfile); }

void DlgFreeBSDPorts::askPortsUpdate() {
    TextDlgMaker pages;
    if (pages.createYesNo(Messages::getMessage("ports_do_csvup"))->run() == PageResult::no) {
        cvsupHost.clear();
        return;
    }
    // The default is empty, so a bare Enter yields an empty host instead of keeping the old one.
    std::unique_ptr<DlgPrompt> prompt = pages.createPrompt(Messages::getMessage("ports_enter_cvs_host"), "");
    if (prompt->run() != PageResult::done) return;
    if (cvsupFileExists() &&
        pages.createYesNo(Messages::getMessage("ports_cvsup_file_exist"))->run() == PageResult::no)
        return;
    cvsupHost = prompt->answer;
}
