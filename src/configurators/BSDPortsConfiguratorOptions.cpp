// Port options: the options file of every product port that has option settings, from the
// port's own defaults and the settings.
#include "BSDPortsConfigurator.h"
#include "BSDPortsSteps.h"

#include <ostream>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ShellQuote.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../packages/PkgPackage.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"

namespace {

// The port whose MySQL option must follow the MySQL server already on the host.
const char* const mysqlConfiguratorPort = "quellit/nvo-mysql-configurator";

// The configurator port builds against MySQL 5 by default; a host that runs an older server
// without the product's configurator must keep that server.
void adjustMysqlOptions(Repository& repository, std::map<std::string, std::string>& options) {
    Package* mysql = repository.getInstalledPackage(internString("mysql-server"));
    if (!repository.getInstalledPackage(internString("nvo-mysql-configurator")) && mysql &&
        *mysql->getVersion() < Version("5.0")) {
        options["MYSQL5"] = "off";
        Log(2) << "Notice: set in nvo-mysql-configurator MYSQL5=off because " << *mysql << " currently installed."
               << std::endl;
        return;
    }
    Log(3) << "debug: options in nvo-mysql-configurator unchanged." << std::endl;
}

}  // namespace

void BSDPortsConfigurator::setPortsOptions(const PortOptions& opts) {
    if (opts.empty()) {
        Log(3) << "BSDPortsConfigurator::setPortsOptions: arg 'opts' is empty" << std::endl;
        return;
    }
    for (const auto& port : opts) {
        const std::string dir = portsdir + "/" + port.first;
        // Build descriptions list options for ports of every product; this tree may lack some.
        if (!fileops::exists(dir)) continue;
        try {
            PkgPackage package("nameless", "0");
            package.setPortDir(portsdir);
            package.setFileName(port.first);
            package.readInfo();

            std::map<std::string, std::string> options;
            readDefaultPortOptions(dir, options);
            for (const auto& setting : port.second) options[setting.first] = setting.second;
            if (port.first == mysqlConfiguratorPort) adjustMysqlOptions(*repository, options);

            package.writeOptionsFile(options);
        } catch (const error& e) {
            bsdports::passOnTermination();
            Log(0) << Messages::placeValue("err_set_port_options", dir) << "\n(" << e.text() << ")\n";
        }
    }
}

void BSDPortsConfigurator::readDefaultPortOptions(const std::string& dir, std::map<std::string, std::string>& options) {
    try {
        // OPTIONS holds triples: name, quoted description, default ("on"/"off" in any case).
        const SpaceSeparatedValues values(getCommandOutputLine("cd " + shellQuote(dir) + " && make -V OPTIONS", ""));
        if (values.size() % 3 != 0) throw error(1, 1, 1, 2) << Messages::fill("err_portopt_get", dir);
        for (size_t i = 0; i < values.size(); i += 3) {
            std::string value = values[i + 2];
            toLower(value);
            Log(3) << "Read default option of " << dir << ": " << values[i] << "=" << value << std::endl;
            options[values[i]] = value;
        }
    } catch (const error&) {
        bsdports::passOnTermination();
        Log(0) << Messages::placeValue("err_read_port_options", dir) << std::endl;
    }
}
