// The product's templates and their installation: files below the root of an extracted product ports archive (the
// directory that holds both "ports" and "local"), or the copies that the re-installed ports
// common package put under /usr.
#include <boost/format.hpp>
#include <exception>
#include <ostream>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ShellQuote.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "BSDPortsConfigurator.h"

namespace {

const char* const productMakeConf = "/usr/local/etc/make.conf";
const char* const tarnixInstallMk = "/usr/share/mk/tarnix.install.mk";

// Found once per process. The directory it names goes with the configurator that extracted
// it, and the console wizard makes a new one when the ports page changes.
std::string& templatesRoot() {
    static std::string root;
    return root;
}

// `target` replaced by a copy of `source`; a failure names the target with the catalogue text
// of `key`.
void installCopy(const std::string& source, const std::string& target, const char* key) {
    try {
        try {
            fileops::remove(target);
            fileops::copy_file(source, target);
        } catch (const std::exception& e) {
            // The file system library's own failures (a directory in the way).
            throw error() << e.what();
        }
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << boost::format(Messages::getMessage(key)) % target;
        throw;
    }
}

}  // namespace

std::string BSDPortsConfigurator::getTemplatePath(const std::string& path) {
    Log(3) << "Get full path for template " << path << std::endl;
    if (path.empty()) throw internalError("BSDPortsConfiguratorTemplates", 31);

    if (ports_common_reinstalled) {
        const std::string installed = "/usr" + path;
        if (fileops::exists(installed)) {
            Log(3) << "return " << installed << " as existing file" << std::endl;
            return installed;
        }
        Log(1) << "Warning: nvo-ports-common present in system, but file " << installed << " is not exists"
               << std::endl;
    }

    std::string& root = templatesRoot();
    if (!root.empty() && !fileops::is_directory(root)) {
        Log(3) << "templates root " << root << " is gone, search again" << std::endl;
        root.clear();
    }
    if (root.empty()) {
        try {
            for (const std::string& dir : extracted_product) {
                // No "ports" directory in this archive: try the next one.
                const std::vector<std::string> found =
                    getCommandOutput("find " + shellQuote(dir) + " -maxdepth 2 -name ports -type d", "");
                if (found.empty() || found.front().empty()) continue;
                const std::string parent = fileops::dirname(found.front());
                if (fileops::exists(parent + "/local")) {
                    root = parent;
                    break;
                }
            }
        } catch (error& e) {
            e.qualify(1, 1, 1, 3) << boost::format(Messages::getMessage("err_ports_no_template")) % path;
            throw;
        }
        if (root.empty())
            throw error(1, 1, 1, 3)
                << "Can't find any ports archive in build with 'local' directory (where I can get templates?)";
    }

    const std::string full = root + path;
    if (!fileops::is_file(full))
        throw error(1, 1, 1, 3) << "Can't find template for '" << path << "' in product's ports archive";
    return full;
}

void BSDPortsConfigurator::installMakeConfTemplate() {
    const std::string source = getTemplatePath("/local/etc/make.conf");
    if (source == productMakeConf) return;
    fileops::create_directory(fileops::dirname(productMakeConf));
    installCopy(source, productMakeConf, "err_mkconf_tmpl_inst");
}

void BSDPortsConfigurator::installTarnixInstallMk() {
    // Without an extracted archive (the deployment was skipped as recent) the look-up finds
    // the ports common package's copy when there is one, else it fails.
    const std::string source = getTemplatePath("/share/mk/tarnix.install.mk");
    if (source == tarnixInstallMk) return;
    installCopy(source, tarnixInstallMk, "err_pim_install");
}
