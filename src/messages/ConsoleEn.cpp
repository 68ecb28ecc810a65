/*
 * Fills the table map with English texts, one assignment per key, and does nothing else: no text
 * is printed or formatted here. Since each assignment replaces what the key held, the order of
 * storing matters, both inside the method and between it and other groups that write the same
 * keys. Three kinds of text are stored: whole messages, patterns with %s places for values, and
 * fragments that open or close a sentence around a value. A plain %s carries no number, so the
 * order of the places in a text is a contract with the code that fills them, and the spaces and
 * line ends at the edges of a fragment belong to its meaning.
 */
#include "../common/Messages.h"

// English console group: the program's name, console, wizard and report texts and the
// command-line help. Every other language is stored over these texts.
void Messages::messages_rep::loadConsoleEn() {
    // The key is a lookup name and does not resemble its text. The other texts spell the program's
    // name out in full, so changing this value alone does not rename the program in the help, the
    // status answers or the wizard pages.
    map["Vantrell"] = "Corvane Products Installer";

    // Command-line help, printed as usage10, usage20 and usage30 one after another
    map["usage10"] =
        "Usage: corvane_installer [OPTIONS]\n"
        "\n"
        " Product and operating system updates source:\n"
        "  --source <URL or absolute path to .inf3 file>\n"
        "                         URL (http://mirror.example.com/corvane/) or absolute path\n"
        "                         to an .inf3 file on your hard disk.\n"
        "  Examples:\n"
        "    'http://updates.corvane.example/'\n"
        "    '/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "  --disable-tarnix-sys-updates\n"
        "                         Do not use operating system updates shipped\n"
        "                         with Corvane Panel and other products\n"
        "\n"
        "  --add-source <type,priority,url[,username,environment variable with password]>\n"
        "                         Specify an additional source of packages.\n"
        "                         You can specify either of the following source\n"
        "                         types: repodata, directory.\n"
        "  Examples:\n"
        "    'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "    'directory,500,/mnt/updates'\n"
        "\n"
        "    --show-additional-source-types\n"
        "                         Show possible source types for --add-source\n"
        "\n"
        "    --show-additional-sources\n"
        "                         Show the additional sources you configured\n"
        "\n"
        " Proxy server options:\n"
        "    --proxy-host <host>  When using a proxy server or a firewall, use this\n"
        "                         option to specify the proxy server's domain name\n"
        "                         or IP address.\n"
        "\n"
        "    --proxy-port <port>  Default port for connecting to proxy server is 3128.\n"
        "                         If your proxy server uses a different port number,\n"
        "                         you should specify it using this option.\n"
        "\n"
        "    --proxy-user <user>  Set username for authorization at the proxy server\n"
        "\n"
        "    --proxy-password <password>\n"
        "                         Set password for authorization at the proxy server\n"
        "\n"
        " Select a product version:\n"
        "    --select-product-id <product id>\n"
        "                         Select the product by specifying its ID. To see the\n"
        "                         list of all supported product IDs, use\n"
        "                         --show-all-releases option.\n"
        "\n"
        "    --select-release-id <release id>\n"
        "                         Use this option to specify the product version that you\n"
        "                         want to install or whose properties you want to view.\n"
        "\n"
        "    --select-release-latest\n"
        "                         Select the latest product version available for\n"
        "                         your operating system\n"
        "\n"
        "    --select-release-current\n"
        "                         Select the same product version as the one installed\n"
        "                         on your server\n"
        "\n"
        " Options for selecting components:\n"
        "    --installation-type <type name>\n"
        "                         Install a predefined set of components.\n"
        "                         This option can be used only for installing\n"
        "                         the product. It is not available if a product version\n"
        "                         is already installed on the server.\n"
        "\n"
        "    --install-component <component id>\n"
        "                         Install the product component with specified\n"
        "                         identifier\n"
        "\n"
        "    --install-everything\n"
        "                         Install all components of the selected product version\n"
        "\n"
        "    --upgrade-installed-components\n"
        "                         Upgrade all installed components of the selected\n"
        "                         product version\n"
        "\n"
        " The options for selecting the product, release and components are order-sensitive.\n"
        " They have to be used in the following order:\n"
        "   [ --select-product-id <PROD_ID> ] \\ \n"
        "   --select-release-(id|latest|current) \\ \n"
        "   --install-component or --install-everything or --upgrade-installed-components\n"
        "\n"
        "    --disable-major-updates\n"
        "                         Block installation of major updates in the batch mode.\n"
        "                         This option is switched off by default.\n"
        "\n"
        " Installer options:\n"
        "    --allow-kernel-install\n"
        "                         Allow kernel upgrade. By default, the Corvane\n"
        "                         Products Installer does not make any kernel upgrades.\n"
        "\n"
        "Note that Corvane Products Installer installs new kernels to the system,\n"
        "leaving the older kernel aside so that you can revert to it at any time.\n"
        "\n";
    // Continues usage10 without a heading of its own: the option still belongs to the "Installer
    // options" list opened there. usage10 ends with an empty line and so does this part, so the
    // parts join cleanly with nothing printed between them.
    map["usage20"] =
        "    --install-system-only\n"
        "                         Install only system packages required for product\n"
        "                         installation. Do not install product packages.\n"
        "\n";
    // The last and longest part of the help, again with no heading at its start. Adjacent literals
    // are joined by the compiler without a separator, so a line that loses its \n runs into the
    // next one. Descriptions start in column 26, and an option too long for that column puts its
    // description on the next line.
    map["usage30"] =
        "    --use-existing-ports\n"
        "                         FreeBSD-specific option\n"
        "                         (You may want to use this to prepare the machine for\n"
        "                         installation of the product.)\n"
        "\n"
        "    --no-space-check     Install packages even if you are low on disk space.\n"
        "\n"
        " Use the following options for selecting and installing packages,\n"
        " and setting up mirrors:\n"
        "    --show-releases      Specify this option to retrieve a list of available\n"
        "                         product versions for the operating system where the\n"
        "                         Corvane Products Installer is executed. You will\n"
        "                         be given a list of release identifiers and release\n"
        "                         descriptions. The release identifiers are what you\n"
        "                         will need to deal with.\n"
        "\n"
        "    --show-all-releases  This option shows all product versions available from\n"
        "                         the official product updates server. Product IDs\n"
        "                         are listed in the first column, product version\n"
        "                         IDs are listed in the second column and product\n"
        "                         names are listed in the third column.\n"
        "\n"
        "    --show-os-list       Use this option to find out on which operating systems\n"
        "                         the product version you selected can run.\n"
        "\n"
        "    --show-installation-types\n"
        "                         Show names of predefined sets of components\n"
        "                         for selected product.\n"
        "\n"
        "    --show-components    Use this option to obtain the information on the\n"
        "                         components available for the selected product version.\n"
        "                         Components descriptions and names will be displayed.\n"
        "                         The component names are what you need to specify when\n"
        "                         selecting additional components to install.\n"
        "\n"
        "    --show-options       This option can be used only with the --show-components\n"
        "                         option. Use it if you want to view available\n"
        "                         installation settings.\n"
        "\n"
        "    --show-packages      Show additional packages required for installation of\n"
        "                         selected components.\n"
        "\n"
        "    --mirror-os <id>     This option activates the mirroring feature in\n"
        "                         Corvane Products Installer. If you want to mirror\n"
        "                         product versions for different operating systems, you\n"
        "                         should specify this option per each operating system.\n"
        "\n"
        "    --install-package <name>\n"
        "                         Install package with specified name\n"
        "    --reinstall-patch    Reinstall patches for all selected products.\n"
        "\n"
        " Options for interaction with other software:\n"
        "    --enable-xml-output  Specify this option to have all output of\n"
        "                         Corvane Products Installer in XML format. Note that\n"
        "                         this option disallows Corvane Products Installer to\n"
        "                         report errors by exit code. Exit code is always zero\n"
        "                         and all errors are reported inside XML output.\n"
        "\n"
        "    --query-status       Use this option to find out if Corvane Products\n"
        "                         Installer is active. This will return either an exit\n"
        "                         code (0 - Corvane Products Installer is idle,\n"
        "                         1 - Corvane Products Installer is running and busy),\n"
        "                         or XML-formatted output.\n"
        "\n"
        "    --check-updates      Specify this option to check the updates server for\n"
        "                         updates applicable to your product version.\n"
        "                         A list of releases that you can update or upgrade to\n"
        "                         will be shown.\n"
        "  Example:\n"
        "    --select-product-id kelbor --check-updates\n"
        " (you first need to select a product, and \n"
        "  then specify what you want to do with it.)\n"
        "\n"
        "    --no-daemon          Perform installation process in the foreground\n"
        "\n"
        "    --web-interface      Opens the Web-based installation wizard in\n"
        "                         a Web browser.\n"
        "\n"
        "    --ssl-cert <file.pem>\n"
        "                         Specifies the path to the SSL certificate file that\n"
        "                         should be used for securing connections.\n"
        "\n"
        "    --without-ssl        Specifies that connections to the Web-based\n"
        "                         installation wizard will not be secured.\n"
        "\n"
        " FreeBSD specific options:\n"
        "    --cvsup-host <hostname>\n"
        "                         Hostname of CVS server for retrieving updates for\n"
        "                         FreeBSD ports\n"
        "\n"
        " Override operating system detection results:\n"
        "    --override-os-name <arg>\n"
        "                         Override detected operating system name\n"
        "\n"
        "    --override-os-vendor <arg>\n"
        "                         Override detected operating system vendor\n"
        "\n"
        "    --override-os-version <arg>\n"
        "                         Override detected operating system version\n"
        "\n"
        "    --override-os-arch <arg>\n"
        "                         Override detected operating system architecture\n"
        "\n"
        "    --override-environment <arg>\n"
        "                         Override detected environment\n"
        "                         (possible values are 'dedicated', 'bx', 'vserver')\n"
        "\n"
        " Interactive user interface options:\n"
        "    --no-clear           Do not clear screen when moving between wizard's pages\n"
        "\n"
        " General options:\n"
        "    --target <dir>       The directory where downloaded files must be stored.\n"
        "\n"
        "    --notify-email <email>\n"
        "                         Use this option to have the Corvane Products\n"
        "                         Installer send you status reports by e-mail.\n"
        "                         A successful completion report includes a list of\n"
        "                         installed or upgraded packages with a detailed log.\n"
        "\n"
        "    --truncate-log       Clear log file on Corvane Products Installer start\n"
        "\n"
        "    --separate-log       Use new log file for each start of Corvane Products\n"
        "                         Installer\n"
        "\n"
        "    --debug              Turn on detailed output into log file\n"
        "\n"
        "    --version            Show Corvane Products Installer's version\n"
        "\n"
        "    --usage,\n"
        "    --help               Show this help page\n"
        "\n";

    // Status answers
    map["status_not_locked"] = "Corvane Products Installer is not running.";
    // Speaks of another update process in general, while status_busy below speaks of a second
    // instance of this installer. The two must stay distinguishable, since they send the user to
    // look for different programs.
    map["status_locked_by_another"] = "Update operation was locked by another update process.";
    map["status_daemon_launched"] = "Corvane Products Installer daemon launched.";
    map["status_busy"] = "Another instance of Corvane Products Installer is already running.";

    // Error report
    map["error_sys_stable"] = "Not all packages were installed.";
    // The three error_sys texts grade the state of the host after a failure: stable reports just
    // missing packages, unsure asks the user to check the services, and broken warns that software
    // may not work. A translation must keep these three degrees apart.
    map["error_sys_unsure"] =
        "Warning! Not all packages were installed.\n"
        "Please check if your system services are operable.";
    map["error_sys_broken"] = "Attention! Your software might be inoperable.";
    // Advice for a failure that may pass by itself: the user is told to try later and has nothing
    // to mend first. The error_supp texts below differ in asking for the cause to be resolved.
    map["error_rep_again"] = "Please try installing packages again later.";
    map["error_supp_none"] = "Please resolve this issue and try installing the packages again.";
    // The middle one of three degrees of support advice. error_supp_none leaves the matter to the
    // user, this one names technical support as the way out if that fails, and error_supp_need
    // sends the user there straight away.
    map["error_supp_maybe"] =
        "Please resolve this issue and try installing the packages again.\n"
        "If you cannot resolve the issue on your own, contact product technical support for assistance.";
    map["error_supp_need"] = "Please, contact product technical support.";

    // Run messages of the drivers
    map["progress_stage_init"] = "Corvane Products Installer was started";
    // The stage texts name steps and carry no place, no line end and no full stop. What is being
    // resolved or downloaded has to be told by other messages.
    map["progress_stage_prep"] = "Preparing the system";
    map["progress_stage_resolv"] = "Resolving package";
    map["progress_stage_download"] = "Downloading packages";
    map["install_start"] = "Starting installation of packages";
    map["checking_comps_status"] = "Checking the status of the product components...";
    // Tells the user that the run ends here because nothing is left to install. It covers both the
    // product and the selected components, so it fits when neither has anything newer.
    map["components_allready_installed"] =
        "You already have the latest version of product(s) and all selected components\n"
        " installed. Installation will not continue.";
    // A heading whose list follows it. The text has no line end of its own, so the line break
    // before the first component has to come from the code that prints the list.
    map["added_comps_by_deps"] = "The following components will be installed because they are required by the components you selected:";
    map["releases_no_selected"] = "No product version was selected for installation.";
    map["install_ok"] = "The packages were installed successfully.";
    map["user_canceled"] = "Interrupted by user";
    // The %s stands on a line of its own and takes the detail of the failed check. This is the
    // variant for a run that goes on regardless; hostname_check_failed further down asks the user
    // instead and ends in a question.
    map["ignored_hostname_chk"] =
        "Warning: Host name check failed.\n"
        "%s\n"
        "Your host name must resolve to the correct IP address of your server, except for\n"
        "the cases when you use network address translation (NAT).\n"
        "The installer will continue the installation skipping the host name check,\n"
        "however, there are chances that the product will not be installed properly.\n";
    // The later text of this key is the one kept.
    map["major_updates_skipped"] =
        "Available updates were not installed because they are major updates, and batch\n"
        "mode installation of such updates is forbidden by the currently applied option\n"
        " --disable-major-updates.\n";
    map["major_updates_skipped"] =
        "Available updates were not installed because they are major updates, and batch\n"
        "mode installation of such updates is forbidden by the current setting\n"
        "of --disable-major-updates option.\n";
    // The tools are named as examples, "such as", so the text stays true for other native package
    // managers and needs no change when the set of them differs between systems.
    map["system_native_pkg_managers_disabled"] =
        "The use of native package managers (such as yum and zypper) is not supported\n"
        "by the product being installed.\n";
    map["mirroring_mode_is_deprecated"] =
        "Mirroring functionality might be removed from\n"
        "the future versions of Corvane Products Installer.\n"
        "Visit http://kb.corvane.example/article/1181 to learn how to\n"
        "set up mirrors using rsync utility.";
    // The place takes the complete address of the web interface, with scheme and port if it has
    // them, because the text adds nothing around it except spaces. Empty lines before and after
    // set it off from the surrounding log output.
    map["goto_webinterface_url"] =
        "\n"
        "Web interface is now started.\n"
        "  Please visit %s in your browser.\n"
        "\n";
    // Says that the stop did not take effect and that the work still runs, so the user must not
    // take the host for idle. A translation that sounds like a finished cancellation would be
    // misleading.
    map["not_canceled_yet"] = "Unable to stop the process in the background. The task is in progress.";
    map["webinterface_exit_by_timeout"] = " Corvane Products Installer was closed because of a long period of inactivity.";
    // Replaced by the error group, which is stored after this one.
    map["err_rc_param"] = "Warning! There is an unknown parameter in Corvane Products Installer's rc configuration file:\n";
    map["err_send_mail"] = "Warning: failed to send the installation report by e-mail.";
    // Ends with a colon and a space: the detail is appended by the code that shows it. Without the
    // trailing space the detail would stick to the colon.
    map["err_get_free_space"] = "Warning! Unable to determine the amount of free disk space: ";

    // Listing reports
    map["releases_reporter_no_updates"] = "There are no updates. You have up-to-date versions of installed components";
    map["releases_reporter_list_empty"] = "There are no suitable product versions";
    // Answers a request for the additional packages when there are none. It is a result and not an
    // error, unlike err_no_packages, which complains that nothing was named for installation.
    map["packages_no_reqpackages"] = "No additional packages are required for installation of selected components.";

    // Package sources, product list and downloads
    map["download_file"] = "File downloading ";
    // Closes the sentence that download_file opens, so with a file named a.rpm the two read "File
    // downloading a.rpm was finished." The space after the file name is in neither fragment.
    // Another language has to split its sentence at the same point.
    map["download_done"] = "was finished.";
    map["check_system_packages"] = "Checking for installed packages... ";
    map["read_system_packages"] = "Reading the information about the installed packages... ";
    map["read_dir_pkglist"] = "Reading the list of packages from the directory ";
    // Unlike read_dir_pkglist just above, where the directory is appended at the end, the
    // directory goes into the middle through %s. Swapping the two styles would lose the directory
    // or leave a bare %s on the screen.
    map["read_dir_pkginfo"] = "Reading the information about the packages from the %s directory...";
    // Reports a change on the server during the run and asks nothing. install_again is the text
    // that offers the newer build to the user.
    map["new_build_avail"] = "Warning: a new build of the product was published on the server while the installation was in progress.";
    map["err_chk_md5"] = "Failed to calculate a checksum for the file ";
    map["err_read_prodsinfo"] = "Failed to read the product information from the file";
    // The consequence is limited to one repository: the one with the wrong reference is left out
    // of the mirror. The text names neither the repository nor the file's path, so the user has to
    // look for the reference in the configuration.
    map["err_apt_reference"] =
        "Warning: Corvane Products Installer's configuration file contains a wrong reference\n"
        "to APT packages repository. Therefore, this repository will not be mirrored.";
    map["err_port_mtime"] = "Failed to get the port creation time from ";

    // Dependency report
    map["deps_report_head"] = "The following could cause the installation failure:";
    // The first place is the package that has the dependency, the second the dependency that could
    // not be met. Filled with foo and libbar, it reads: foo: No suitable solutions were found for
    // the "libbar" dependency.
    map["err_dep_from_pkg_unresolved"] =
        "%s: No suitable solutions were found\n"
        "for the \"%s\" dependency.\n";
    // Three places in a fixed order: the package, the version wanted, the version installed. With
    // foo, 1.2 and 1.4 the text says that foo cannot be downgraded to 1.2 because 1.4 is
    // installed. Exchanging the last two values would still read well and state the opposite.
    map["err_pkg_downgrade"] =
        "Unable to downgrade '%s' package to version %s:\n"
        "  version %s is currently installed.";
    // The missing full stop is deliberate in effect: the sentence can be carried on by
    // err_pkg_fileconfl or err_pkg_depconfl, which both begin with a small "because". This part
    // names the two packages, the continuation gives the reason.
    map["err_pkg_clash"] = "Packages \"%s\" and \"%s\" cannot be installed at the same time";
    map["err_pkg_fileconfl"] = "because of the conflict with the file \"%s\"";
    // Here the places may name something other than the two packages of err_pkg_clash, for
    // instance a capability that one of them provides, so the reason repeats both sides of the
    // conflict instead of relying on the first half.
    map["err_pkg_depconfl"] = "because \"%s\" conflicts with \"%s\".";
    map["pkg_select_reason"] = "The package \"%s\" was chosen because of the following dependencies:";
    // One line of the list under pkg_select_reason, indented by four spaces. The dependency comes
    // first and the package that has it second, the reverse of the order in
    // err_dep_from_pkg_unresolved.
    map["pkg_select_depend"] = "    \"%s\" from \"%s\"";
    // Refers to the log for the problems that the short report leaves out. The full stop follows
    // the place directly, so the path is given without punctuation of its own.
    map["deps_long_report"] =
        "There were also other problems encountered. For details,\n"
        "refer to the log file: %s.\n";

    // Installation
    map["searching_need_pkgs"] = "Determining the packages that need to be installed.";
    map["checking_deps"] = "Checking whether the package dependencies are resolved.";
    // The form without a name; the next key says the same with the packages named. The named form
    // ends in a full stop after its place, so the list put there must not bring one.
    map["completing_interrupted_install"] = "An interrupted package installation is being completed.";
    map["completing_interrupted_packages"] = "An interrupted package installation is being completed: %s.";
    // Holds no words, just a name followed by a detail in brackets. It is in the table so that a
    // language with other brackets or another order of punctuation can change it without touching
    // code.
    map["completion_undone_package"] = "%s (%s)";
    // Tells two cases apart. If the half-done package is part of the installation, it is put back
    // from the package source; if it is not, the installation ends before it changes anything. The
    // two dpkg commands in brackets are the ways out of the second case and must stay
    // untranslated.
    map["completion_left_undone"] =
        "dpkg could not complete what was left half done of %s. An installation that includes such a package puts "
        "it back from the package source; any other installation ends before it changes anything until the package "
        "is completed (dpkg --configure -a) or removed (dpkg --remove).";
    // The error for the second case described in completion_left_undone: the half-done package is
    // not among those being installed. It assures the user that no package was installed, so it
    // fits just where the run has stopped before its own installation work.
    map["err_completion_left_undone"] =
        "dpkg could not complete what was left half done of %s, which this installation does not install. Nothing "
        "more was changed and no package was installed. Complete the package (dpkg --configure -a) or remove it "
        "(dpkg --remove), then run the installation again.";
    // The two minutes are plain words and not a place. If the length of the wait changes, each
    // text that names it must change as well, here and in the other languages.
    map["package_database_locked"] =
        "The package database is locked by %s. Waiting up to 2 minutes for it to be released.";
    // The package lists are a different thing from the package database of the text above: the
    // lists say what the sources offer, the database what is installed. Hence the separate
    // message, with "them" in place of "it".
    map["package_lists_locked"] =
        "The package lists are locked by %s. Waiting up to 2 minutes for them to be released.";
    map["wait_ended"] = "The wait for %s has ended; the run goes on.";
    // For a wait that ends although the process is still alive, because it no longer counts as
    // work on the package database. wait_ended says nothing about the process, so using it here
    // would let the user believe that the process had gone.
    map["wait_ended_still_running"] = "%s still runs, but it is no longer taken for work on the package database (a job that a script started, or its package is in place by now); the wait has ended and the run goes on.";
    // Shown when the bound has passed: first the process still at work, then the command that
    // started it and has itself ended. command_waits_below is the counterpart at the start of the
    // same wait and takes its two places in the same order.
    map["command_wait_past_bound"] =
        "%s still works after 2 minutes below the command %s, which has ended. The run waits for it no longer "
        "and goes on.";
    // A noun phrase and not a sentence, with a small first letter and no full stop, so that it can
    // fill the place of a wait text when there is no single process to name. Example: Waiting for
    // what the command make started, which still works below the command make.
    map["command_left_processes"] = "what the command %s started";
    map["command_waits_below"] =
        "Waiting for %s, which still works below the command %s that has ended (at most 2 minutes).";
    // Three places: the process still at work, the shell, and the command line that the shell ran.
    // The command line stands in quotes because it may hold spaces; the other two do not.
    map["shell_wait_past_bound"] =
        "%s still works after 2 minutes below the shell %s that ran \"%s\" and has ended. The run waits for it no "
        "longer and goes on.";
    // The shell's counterpart of command_left_processes, for the first place of the two shell
    // texts. It already has two places of its own, so it must be filled before it is put into the
    // outer text.
    map["shell_left_processes"] = "what the shell %s that ran \"%s\" started";
    map["shell_waits_below"] =
        "Waiting for %s, which still works below the shell %s that ran \"%s\" and has ended (at most 2 minutes).";
    // Offers no second stop request, unlike the set-up texts below. The wording promises that the
    // tool finishes its current step, so it must not be used where the tool is cut short.
    map["stop_waits_for_package_tool"] = "Waiting for %s to finish its current step before the run stops.";
    // The first place is the command, the second the product whose set-up it belongs to. "Owed" is
    // the word used from here on for a set-up that was begun or due but not completed and that a
    // later run has to do; translations need one fixed word for it.
    map["stop_waits_for_setup"] =
        "Waiting for %s, a command of the set-up of %s, to end before the run stops. A second stop request cuts it "
        "short; the set-up then stays owed.";
    // The web wizard's: its pages have no stop control, the stop address loaded again is the second stop.
    map["stop_waits_for_setup_web"] =
        "Waiting for %s, a command of the set-up of %s, to end before the installation stops. To cut it short, open "
        "the address /cancel.html again; the set-up then stays owed, and the next installation does it first.";
    // Shown while a second stop request can still have an effect. It cuts out just the refresh of
    // the package lists; putting the sources back is not offered for skipping, because the host
    // would be left with changed sources.
    map["restoring_sources_after_stop"] =
        "The host's package sources are being put back. A second stop request skips refreshing the package lists.";
    // Replaces the text above once the second request has come. It repeats that the sources are
    // still being put back, so that the user does not take the request for an immediate exit.
    map["restoring_sources_refresh_skipped"] =
        "The host's package sources are being put back. A second stop request was made: the package lists are not "
        "refreshed.";
    // The closing word on a skipped refresh: the lists are merely out of date until the next
    // update of them, and the user has nothing to repair.
    map["package_lists_left_to_next_update"] =
        "The package lists were not refreshed: the next update of the package lists refreshes them.";
    // Separates two results that are easily confused: the packages are in place, but their POST
    // actions have not run, so the product is not ready. This text names no release;
    // setup_left_to_next_install does.
    map["setup_left_to_next_run"] =
        "The packages are installed; their set-up (the POST actions) is left to the next run.";
    map["running_owed_setup"] = "Setting up %s, whose packages an earlier run installed but did not set up.";
    // A set-up needs its release to be in the catalogue, so one whose release has gone cannot be
    // run with the present source. The text does not say what becomes of it;
    // owed_setup_kept_for_source can follow to say that it is kept.
    map["owed_setup_release_gone"] =
        "The set-up of %s that an earlier run left undone cannot be run: the release is no longer in the catalogue.";
    // Reports an owed set-up without running it, for a run that is itself neither an install nor
    // an upgrade. running_owed_setup is the text for the run that does the work.
    map["owed_setup_pending"] = "The set-up of %s was left undone by an earlier run: the next install or upgrade run does it.";
    // Leaves the user free in the choice of the next run: any installation or upgrade does the
    // owed set-up before its own work, so repeating the same one is a possibility and not a
    // requirement.
    map["setup_left_to_next_install"] =
        "The packages of %s are installed, but its set-up is not done yet: run the same installation again, or any "
        "other installation or upgrade, and that run does it first.";
    map["owed_setup_done"] = "The set-up of %s is done.";
    // Begins with "It", so it makes sense just after a text that has named the set-up. It adds a
    // condition to the promise: the next run must use a source that offers the release.
    map["owed_setup_kept_for_source"] =
        "It stays owed: the next install or upgrade run from an update source that offers the release does it.";
    // The obstacle here is missing packages, not a missing release. The way out is therefore to
    // install the release again, which brings the packages back and then does the set-up in the
    // same run.
    map["owed_setup_packages_missing"] =
        "The set-up of %s that an earlier run left undone cannot be run yet: not all of its packages are installed. "
        "It stays owed: install the release again, and that run installs them and does it.";
    // The same in the web wizard, which offers no install of an installed product again, only
    // its components that are not installed (the second place: the name of that way).
    map["owed_setup_packages_missing_web"] =
        "The set-up of %s that an earlier run left undone cannot be run yet: not all of its packages are installed. "
        "It stays owed: choose \"%s\" and install the release's components that are not installed, and that "
        "installation installs them and does it.";
    // Promises more than setup_left_to_next_install: the update source of the next run does not
    // matter. The promise is tied to the packages staying installed, since a set-up without its
    // packages cannot be run.
    map["setup_owed_to_next_install"] =
        "The packages of %s are installed, but its set-up is not done yet: the next installation or upgrade run "
        "does it first, whatever it installs and from whichever update source, as long as these packages stay "
        "installed.";
    // For a stop that came before the set-up was done, with nothing said about parts already
    // finished. Where some of its commands did run to their end, owed_setup_stopped_partway is the
    // accurate text.
    map["owed_setup_stopped"] =
        "The set-up of %s was stopped before it was done. It stays owed: the next installation or upgrade run does it "
        "first.";
    // Commands that ran to their end count as done and are left out next time. Whoever words this
    // anew must not promise that the whole set-up is run again, since the later run takes up just
    // the rest.
    map["owed_setup_stopped_partway"] =
        "The set-up of %s was stopped partway: what of it ran to its end is done and is not run again. The rest of "
        "it stays owed: the next installation or upgrade run does it first.";
    // Speaks of the next installation "you start" instead of the next run, which suits a place
    // where the user starts installations from a page and the program itself may go on running.
    map["owed_setup_waits_for_installation"] =
        "The set-up of %s is not done yet: the installation was stopped before it was done. It stays owed: the next "
        "installation you start does it first.";
    // Two places, the release and the signal. The remark that this run did not send the signal
    // keeps the case apart from a stop requested by the user, for which the owed_setup_stopped
    // texts are meant.
    map["setup_cut_from_outside"] =
        "The set-up of %s was cut short: a command of it was ended by signal %s, which this run did not send. What of "
        "it ran to its end is done and is not run again; the rest of it stays owed: the next installation or upgrade "
        "run does it first.";
    // Follows a text that says the set-up stays owed, hence "instead". The place takes the path of
    // the file that records it; deleting the release element there is the way to drop the set-up,
    // and the same element shows which commands would then not be run.
    map["owed_setup_give_up"] =
        "To give it up instead, delete its release element from %s, which also names the commands it would run.";
    // Nothing installed is read while the earlier process works, because the answer could change
    // under the run. That is why the wait comes before both the reading and the set-up, and not
    // just before the installation.
    map["waiting_for_earlier_run"] =
        "Waiting for %s to end: an earlier run started it, and it is still at work. Nothing installed is read or "
        "set up until it has ended (at most 2 minutes).";
    // Nested text: the places take the release, a reason and the log's path. The reason is
    // setup_command_exit or setup_command_signal, already filled. With command "x" and status 3 it
    // reads: The set-up of A failed: its command "x" ended with exit status 3. It is not tried
    // again. The full stop after the reason comes from the reason itself.
    map["owed_setup_failed"] =
        "The set-up of %s failed: %s It is not tried again: the log %s names the command, to run by hand once its "
        "cause is mended.";
    map["setup_command_exit"] = "its command \"%s\" ended with exit status %s.";
    // For a command ended by a signal, which has no exit status of its own to report. Like the
    // exit variant it starts small and ends with a full stop, because both owed_setup_failed and
    // prep_action_failed put the reason between a colon and a new sentence.
    map["setup_command_signal"] = "its command \"%s\" was ended by signal %s.";
    // Said before the PREP actions' error: which release's PREP action failed, and how.
    map["prep_action_failed"] = "A PREP action of %s failed: %s The log %s names the whole command.";
    // The bracketed place takes the cause, for which the database_query texts below are shaped:
    // they have no full stop. An unanswered query is not read as "not installed"; the set-up is
    // neither run nor dropped on a guess, and the question is put again by the next installation
    // or upgrade run.
    map["owed_setup_cannot_tell"] =
        "Whether the set-up of %s that an earlier run left undone can be run now cannot be told: the package database gave no complete answer (%s). It stays owed, neither run nor given up: the next installation or upgrade run asks again.";
    // Stands in for the name of a process in texts such as waiting_for_earlier_run, giving
    // "Waiting for a process that could not be named to end". It needs the small first letter for
    // that.
    map["earlier_run_unnamed_process"] = "a process that could not be named";
    // The first place is the query command, the second its status. As the cause inside
    // owed_setup_cannot_tell it gives, for example, "(dpkg-query ended with exit status 2)".
    map["database_query_exit"] = "%s ended with exit status %s";
    map["database_query_signal"] = "%s was ended by signal %s";
    // Covers a query command that could not be started at all, so there is neither a status nor a
    // signal to name and the text has a single place.
    map["database_query_missing"] = "%s cannot be run";
    // Explains a silence while the query command works. No bound is named, in contrast to the
    // waits for other processes, so the text must not be read as a promise that the wait ends
    // after 2 minutes.
    map["database_query_slow"] = "Waiting for %s to answer which packages are installed.";
    // Missing packages alone would suggest that the set-up is no longer owed. Without notes of the
    // commands, though, a command left by a killed run could still be installing those packages
    // and go unnoticed, so the set-up is kept. The second place takes the reason why no notes can
    // be kept.
    map["owed_setup_cannot_tell_unnoted"] =
        "Whether the set-up of %s that an earlier run left undone is still owed cannot be told: none of its packages "
        "is installed, but the commands of runs cannot note themselves here (%s), so a command that a killed run "
        "left working may still be putting them in place. It stays owed, neither run nor given up: every "
        "installation or upgrade run asks again, and does it once its packages are installed.";
    // Here the doubt comes from a process and not from a failed query: it changes the database
    // while the question is open. The places are the release and then the process that still works
    // when the 2 minutes are over.
    map["owed_setup_cannot_tell_working"] =
        "Whether the set-up of %s that an earlier run left undone can be run now cannot be told: %s still works on "
        "the package database after 2 minutes. It stays owed, neither run nor given up: the next installation or "
        "upgrade run asks again.";
    // Why the commands of a run cannot note themselves, each with its way on.
    map["commands_notes_unkept"] = "This run cannot keep notes of its commands for later runs: %s.";
    // Both places take the same path, once in the explanation and once in the command, so the
    // value has to be passed twice. The command takes write permission from group and others and
    // leaves the owner's alone.
    map["commands_notes_writable"] = "other users can write to %s; run chmod go-w %s";
    // Three places: the path, the user who should own it, the path again. The order of the last
    // two is that of the chown command, so it cannot be changed to suit a language.
    map["commands_notes_owner"] = "%s belongs to another user; run chown %s %s";
    // Joins the two faults above and has four places: path, user, path, path. With /var/x and root
    // it reads: /var/x belongs to another user, and other users can write to it; run chown root
    // /var/x and chmod go-w /var/x.
    map["commands_notes_owner_writable"] =
        "%s belongs to another user, and other users can write to it; run chown %s %s and chmod go-w %s";
    // Removing the link is enough, since the next run makes the real thing. The remedy is the same
    // in the next two texts, while the permission and owner cases above are mended in place.
    map["commands_notes_link"] = "%s is a link; remove it (the next run makes it anew)";
    map["commands_notes_not_directory"] = "%s is not a directory; remove it (the next run makes it anew)";
    // The second place is the user who should own the file. Two faults share this text, a wrong
    // kind of file and a wrong owner, because both have the same remedy.
    map["commands_notes_not_own_file"] = "%s is not a plain file owned by %s; remove it (the next run makes it anew)";
    map["commands_notes_read_only"] = "the file system of %s is read-only; remount it read-write";
    // The place is a path on the file system and not its mount point, hence "the file system of".
    // The read-only text above is worded the same way.
    map["commands_notes_full"] = "the file system of %s is full; free space on it";
    // The fallback for causes without a text of their own: the path, and in brackets whatever
    // reason is known. It offers no remedy, as none can be given for an unknown cause.
    map["commands_notes_unusable"] = "%s cannot be used (%s)";
    // From here to left_rpm_scriptlet_or_job the texts are names for processes, not messages. They
    // have no full stop because they are put into the place of another text, for example: Waiting
    // for the set-up of A (pid 812) to end.
    map["earlier_run_setup"] = "the set-up of %s (pid %s)";
    // Three places: the tool, its pid and its user. The user is given because the process comes
    // from outside this installer, and whoever wants to act on it needs to know whom it belongs
    // to.
    map["package_tool_not_ours"] = "%s (pid %s, user %s, not started by this installer)";
    // Script, package and pid, in that order. This group is for work whose package tool was
    // killed, the next for a tool that has ended; each has a form with the package, one without
    // it, and one for rpm scriptlets.
    map["left_maintainer_script"] = "%s of %s (pid %s, left by a package tool that was killed)";
    map["left_maintainer_script_unnamed"] = "%s (pid %s, left by a package tool that was killed)";
    // Names neither script nor package and has the pid as its single place, unlike the maintainer
    // script texts, which can at least name the script.
    map["left_rpm_scriptlet"] = "a scriptlet of rpm (pid %s, left by a package tool that was killed)";
    map["left_script_tool_ended"] = "%s of %s (pid %s, a maintainer script whose package tool has ended)";
    map["left_script_tool_ended_unnamed"] = "%s (pid %s, a maintainer script whose package tool has ended)";
    map["left_rpm_scriptlet_tool_ended"] = "a scriptlet of rpm (pid %s, whose package tool has ended)";
    // For the case in which a script and a background job started by it cannot be told apart. The
    // text states both possibilities, because claiming one could lead the user to end a job that
    // is meant to go on running.
    map["left_script_or_job"] =
        "%s of %s (pid %s, a maintainer script whose package tool has ended, or a job that it started: the kernel did not tell which)";
    map["left_script_or_job_unnamed"] =
        "%s (pid %s, a maintainer script whose package tool has ended, or a job that it started: the kernel did not tell which)";
    // The pid bracket closes before the "or", in contrast to the two texts above, where the
    // alternative stands inside the bracket. The remark after the colon belongs to both
    // alternatives.
    map["left_rpm_scriptlet_or_job"] =
        "a scriptlet of rpm (pid %s, whose package tool has ended), or a job that it started: the kernel did not tell which";
    // Takes one of the process names above. It differs from waiting_for_earlier_run in making no
    // claim about who started the process, so it also fits work that a killed package tool left
    // behind.
    map["waiting_for_left_work"] =
        "Waiting for %s to end. Nothing installed is read or set up until it has ended (at most 2 minutes).";
    // Tells the user that nothing is waited for yet: the wait begins when the installation is
    // started. The sentence opens with the place, so a name with a small first letter, such as "a
    // scriptlet of rpm", also begins the line.
    map["package_tool_left_to_installation"] =
        "%s works on the package database. What earlier runs left undone (interrupted package work, set-ups) "
        "waits for it: once you start the installation, it waits for it to end (at most 2 minutes).";
    // The same announcement for a host on which earlier runs left nothing undone. Using the longer
    // text there would make the user look for interrupted work that does not exist.
    map["package_tool_waited_at_installation"] =
        "%s works on the package database: once you start the installation, it waits for it to end (at most 2 "
        "minutes).";
    // The web release list: a release left out, its name and why.
    // The headings of the console wizard's pages of the start: what earlier runs left, and
    // that the commands of this run cannot note themselves.
    map["earlier_runs_page_hdr"] = "Work of earlier runs";
    map["commands_notes_page_hdr"] = "Notes of this run's commands";
    map["release_not_offered"] = "The release %s cannot be offered, as its description cannot be read: %s";
    // The key is matched letter by letter, so code that asks for this text must spell it exactly
    // as here. The same holds for each language that replaces it, or the English text would stay
    // in place.
    map["installling_pkgs"] = "Installing packages";
    map["installing_pkglist"] = "Installing the following packages:";
    map["err_no_packages"] = "You did not specify which packages must be installed.";
    // This and the next three texts end with a space for the package or port name that follows. A
    // language that puts the name before the verb can not do so with an appended name and has to
    // find a wording that ends with it.
    map["install_remove"] = "Removing the package ";
    map["install_install_package"] = "Installing the package ";
    map["install_install_port"] = "Installing the port ";
    map["install_upgrade_port"] = "Upgrading the port ";
    map["install_error"] = "Installation error: ";
    map["process_done"] = "done";
    // The counterpart of process_done. Both are single words in small letters without a full stop,
    // fit to end a progress line that is already on the screen.
    map["process_failed"] = "failed";
    map["process_collecting_error_details"] = "Collecting error details into log file...";
    // When APT needs a package from a disc it asks for the disc and waits. In a run whose
    // questions nobody sees, that wait looks like a hang of the installer, which is what the text
    // prepares the user for.
    map["warn_apt_cdrom_in_source"] =
        "Warning: The CD/DVD sources were detected in APT sources list.\n"
        "This may cause Corvane Products Installer to hang when APT tries to install something from the CD/DVD.";

    // Container agent
    map["bxagent_using"] = "Corvane Containers were detected. Trying to connect to BXAgent...";
    map["err_bxagent_connect_rsn"] = "Warning! Failed to connect to BXAgent: ";
    // The short form for a failure without a known reason. err_bxagent_connect_rsn above ends with
    // a colon and a space and must have the reason appended, so the two cannot be exchanged.
    map["err_bxagent_connect"] = "Warning: Failed to connect to BXAgent.";
    map["bxagent_ready"] = "Connected to BXAgent successfully.";
    map["no_base_kv"] = "Warning: an KV template for the base component was not found on the node.";
    // Names the cause as well as the result: standard templates already inside the Container rule
    // out the installation from KV templates. It concerns that method and does not say that the
    // product cannot be installed in another way.
    map["std_tmpl_detected"] = "Warning: unable to install the product using KV templates because the standard templates were found inside the Container.";
    map["installing_using_kv"] = "Installing the selected component using KV templates.";
    map["bxagent_succeed"] = "BXAgent has installed the packages successfully.";
    map["err_bxagent_resp"] = "Warning: a malformed response was received from BXAgent.";
    map["reading_node_kvlist"] = "Reading a list of KV templates available on the node...";
    map["err_read_node_kvlist"] = "Warning: unable to read a list of templates from the node.";
    map["reading_vps_kvlist"] = "Reading a list of templates installed in the Container.";
    // This heading and kvlist_to_install split the templates into those the Container already has
    // and those new to it. A template listed under the wrong heading would misstate what happens
    // to the Container.
    map["kvlist_to_upgrade"] = "The following templates in the Container will be upgraded:";
    map["kvlist_to_install"] = "The following templates will be installed in the Container:";
    map["bxagent_new_packages"] = "The following new packages will be installed in the Container:";

    // Host package tools and patches
    map["process_update_yum"] = "Trying to update Yum utility...";
    map["process_clean_space"] = "Cleaning up the product ports... ";
    map["process_apt_get_update"] = "Updating the list of available packages from the APT sources...";
    map["process_configure_zypper_sources"] = "Configuring the Zypper package sources...";
    // Counterpart of process_configure_zypper_sources: the sources are changed for the
    // installation and put back afterwards. "Previous" refers to the state before that change.
    map["process_restore_zypper_sources"] = "Restoring the previous Zypper package sources...";
    map["err_set_proxyvar"] = "Warning: Failed to set the http_proxy environment variable.";
    map["process_install_patches"] = "Installing patches...";
    map["process_patches_installed"] = "Patches were installed successfully.";

    // FreeBSD ports
    map["freebsd_configurator_remove_packages"] = "Removing the packages that conflict with the product...";
    // Ends with a yes or no question in which yes keeps the user's own ports and no takes the
    // shipped snapshot. The reasons argue for no, so turning the question round in a translation
    // would reverse what the answer does.
    map["ports_dont_touch"] =
        "We recommend that you use the ports snapshot shipped with this product\n"
        "version for the following reasons: precompiled system binary packages\n"
        "are available for this snapshot, which reduces product installation time;\n"
        "The product was tested on this snapshot and we do not guarantee that\n"
        "the product will function properly on other ports snapshots.\n"
        "\n"
        "Do you still want to use your installed ports?";
    map["err_rm_tmpdir"] = "Warning! failed to remove the temporary directory ";
    // Heading for the steps whose texts follow, hence the colon. The steps name their tools
    // themselves, portupgrade and cvsup, and each ends in dots because it reports work that is
    // starting.
    map["prep_ports"] = "Preparing ports for product installation:";
    map["install_portupgrade"] = "Installing the portupgrade utility...";
    map["deploying_sysports"] = "Deploying the system ports collection...";
    map["deploying_prodports"] = "Deploying the product ports...";
    map["install_cvsup"] = "Installing the cvsup utility...";
    map["updating_ports"] = "Updating the ports collection using the cvsup utility...";
    map["downloading_ports_index"] = "Downloading the ports index file...";
    map["err_downl_ports_index"] = "Warning: failed to download the ports index file.";
    // States a fact and gives no warning: without a ready index one has to be made on the host,
    // which gen_ports_index announces. err_downl_ports_index is for an index that was to be
    // fetched and could not be.
    map["no_ports_index"] = "There is no ready ports index file for this ports collection.";
    // The hour is named because building the index takes long with nothing to show; a user who
    // took the silence for a hang might break it off.
    map["gen_ports_index"] = "Creating a ports index file. This operation can take up to one hour.";
    // Ends with a space for the port's name. It is about setting options, the next text about
    // reading their defaults, so the pair tells at which of the two steps a port failed.
    map["err_set_port_options"] = "Warning: failed to set the options of the port ";
    map["err_read_port_options"] = "Warning: failed to read the default options of the port ";
    map["indexing_prod_ports"] = "Adding the product ports to the ports index...";
    map["updating_ports_binindex"] = "Updating the binary index of the ports collection...";
    map["err_update_ports_binindex"] = "Warning: failed to update the binary index of the ports collection.";
    map["updating_pkg_dbase"] = "Updating the database of installed packages...";
    map["err_update_pkg_dbase"] = "Warning: failed to update the database of installed packages.";
    map["err_update_binindex"] = "Warning: failed to update the indexes of the ports collection.";

    // Text wizard: prompts and questions
    map["wizard_current_settings"] = "Current settings:";
    map["wizard_listed_only"] = "Please type one of the listed characters.";
    // For input that is a number but matches no item. Input that is neither a listed number nor a
    // known letter is the matter of wizard_invalid_input, which explains both kinds of answer.
    map["wizard_no_item_num"] = "There is no item with the number you typed.";
    map["wizard_no_such_file"] = "The file or directory you specified does not exist.";
    // Ends with a colon and a space and no line end, so the answer is typed on the same line. Most
    // prompts below are built like this, and an added \n would move the cursor away from its
    // prompt.
    map["wizard_invalid_input"] =
        "To select or deselect an item, type the respective number.\n"
        "To perform an action, type the respective letter.\n"
        "Please type a number or letter: ";
    map["select_item_number"] = "To select an item, type the respective number";
    // The letters are just shown here; which letters are accepted is decided by the code that
    // reads the answer. A translation that changes Y and N in the text without that code would ask
    // for answers that are refused.
    map["yesno_bottom"] =
        "Y) Yes;  N) No\n"
        "Type Y for yes, or N for No: ";
    // Asks for the whole word instead of a letter, which makes an accidental yes less likely. It
    // ends with a line end, so unlike yesno_bottom the answer goes on the line below.
    map["strong_yesno_bottom"] = "Type either Yes or No: \n";
    map["message_press_enter"] = "(press Enter to continue)";
    map["retype_password"] = "Retype password: ";
    map["question_continue"] = "Do you want to continue?";
    // The interactive counterpart of ignored_hostname_chk. It has no place for the detail of the
    // check, and its last line is the question, so a yes means going on without a working host
    // name.
    map["hostname_check_failed"] =
        "Your host name must resolve to the correct IP address of your server, unless you are using network address translation (NAT).\n"
        "\n"
        "Please quit Corvane Products Installer, fix the host name resolution problem,\n"
        "and then try installing again.\n"
        "You can skip the hostname check and continue the installation, however,\n"
        "in such a case, the installer cannot guarantee successful installation.\n"
        "Do you want to continue?";
    map["kernel_in_install_list"] = "The installation of new kernel is required.\n";
    // The restart is mentioned before the user agrees, because a newly installed kernel takes
    // effect only when the system is started again.
    map["kernel_update_question"] =
        "Do you want to install the new system kernel?\n"
        "You will need to restart your system after installation of the new kernel.";
    map["install_again"] =
        "Notice: A new product build was released while Corvane Products Installer was installing the packages.\n"
        "Would you like to install it?";
    map["err_no_pagers"] = "Warning: neither the 'less' nor the 'more' utility was found in the system.";
    map["releases_upgrade_request1"] = "You have the product version ";
    // Starts with a space because the version stands before it. With 8.1.0 the two parts read: You
    // have the product version 8.1.0 installed. Do you want to upgrade it?
    map["releases_upgrade_request2"] =
        " installed.\n"
        "Do you want to upgrade it?";
    // Belongs with components_select_them, and the next heading with components_deselect_them:
    // selecting pulls in what the component needs, deselecting drops what needs it. Crossing the
    // pairs would ask the user to do the opposite of what the list calls for.
    map["components_need_also"] = "The component you selected works only together with the following components:";
    map["components_uncheck_also"] = "The following components work only together with the component you deselected:";
    map["components_select_them"] = "Do you want to select them as well?";
    map["components_deselect_them"] = "Do you want to deselect them as well?";
    map["components_atleast_one"] = "Please select at least one component.";
    // Ends with a line end, so its list can start right away; the two headings above do not. Code
    // that prints the headings alike has to allow for this difference.
    map["need_also_message"] = "The components you selected will require installation of packages from the following components: \n";

    // Text wizard: welcome page
    map["hello_page_hdr"] = "Welcome to the Corvane Installation and Upgrade Wizard!";
    map["hello_page_body1"] =
        "This wizard will guide you through the installation or upgrade process. Before\n"
        "installing or upgrading Corvane products, be sure to back up your data.";
    map["hello_page_body2"] =
        "To start the installation or upgrade, press N and then press Enter.\n"
        "To quit the installer, press Q and then press Enter.";
    map["hello_page_body3"] =
        "------ IMPORTANT ------\n"
        "\n"
        "* Before installing or upgrading Corvane products, be sure to back up your data.\n"
        "\n"
        "* New installation of product(s) should be performed on clean servers only.\n"
        "  Only the operating system with the networking option should be\n"
        "  installed for new installations.\n"
        "  Corvane will not be held liable for damages resulting from installation\n"
        "  of products on a server with anything other than a fresh installation of the\n"
        "  operating system for which the product installation was intended.\n"
        "\n"
        "By using this wizard, you agree to the Corvane terms of use, which are\n"
        "published at http://www.corvane.example/legal/terms-of-use/\n"
        "Please read them before you continue.";
    // The letter in brackets is the action offered as the default. The same form closes the other
    // wizard menus, so the letter has to be one of those listed above it.
    map["hello_page_bottom"] =
        "N) Next page;  Q) Cancel installing\n"
        "Select an action [N]: ";

    // Text wizard: source page
    map["source_page_hdr"] = "Source of installation files";
    map["source_page_body"] =
        "You can install products by using any of the following sources:\n"
        "\n"
        " * Local media\n"
        " * Official Corvane server\n"
        " * Other network site\n";
    map["source_product_source"] = " Install products from ";
    // Like source_product_source it takes one of the three source names below, giving for example:
    // Install required system packages from Local media. The leading space indents it under the
    // page's text.
    map["source_system_source"] = " Install required system packages from ";
    map["source_target_dir"] = "Store downloaded files in: ";
    map["source_from_tarnix"] = "Corvane server";
    map["source_from_network"] = "Other network site";
    // The three names are used as the end of a sentence and not as sentences, so they carry no
    // full stop. A language that inflects nouns needs a form that fits after both "from" texts.
    map["source_from_local"] = "Local media";
    // S leads to source_select_source and its follow-up questions, T to source_enter_target. N, P
    // and Q act at once and need no further text.
    map["source_page_bottom"] =
        "N) Next page; P) Go back;  Q) Cancel installing\n"
        "S) Change source; T) Change target directory;\n"
        "Select an action and press ENTER [N]: ";
    // The three choices are numbers, unlike the letters of the page's own menu. Their order must
    // match the order in which the reading code understands 1, 2 and 3; rearranging them here
    // alone would pick the wrong source.
    map["source_select_source"] =
        "Specify the location of product distribution packages:\n"
        "(1) Local medium, (2) Official Corvane update server, (3) Another server: ";
    // Accepts two forms, the .inf3 file itself or the directory holding it. In both cases the path
    // has to be absolute, so it does not depend on the directory the installer was started from.
    map["source_enter_path"] = "Enter the absolute path to the .inf3 file or to its directory";
    map["source_enter_url"] = "Enter the URL of the update server";
    map["source_enter_target"] = "Enter the directory where the downloaded packages must be stored";

    // Text wizard: proxy page
    map["proxy_page_hdr"] = "Proxy server settings";
    map["proxy_page_body"] =
        "If you are behind a firewall and use an HTTP proxy, you should specify the proxy server below.\n"
        "If your proxy requires authentication, select \"Use authentication\"\n"
        "and specify the username and password";
    map["proxy_no_proxy"] = " Do not use proxy.";
    // The address is appended after the trailing space in the form host:port, for example: Use
    // proxy at host:port proxy.example.com:3128. proxy_auth is built the same way for the user
    // name.
    map["proxy_proxy_host"] = " Use proxy at host:port ";
    map["proxy_no_auth"] = " Do not use authentication.";
    map["proxy_auth"] = " Authenticate at proxy as user ";
    map["proxy_page_bottom"] =
        "N) Next page; P) Go back;  Q) Cancel installing;\n"
        "S) Select proxy server; A) Use authentication;\n"
        "Select the required action [N]: ";
    // An empty answer is valid and has a meaning here: it switches the proxy off. It must
    // therefore not be treated as a missing value to be asked for again.
    map["proxy_enter_host"] = "Enter the host name of the proxy server (an empty string means no proxy)";
    map["proxy_enter_port"] = "Enter the port of the proxy server";
    // The place repeats what the user typed, so it may hold anything, letters included. The range
    // is that of a 16-bit port number without zero: 1 and 65535 are accepted, 0 and 65536 are not.
    map["proxy_bad_port"] = "'%s' is not a port number. Please specify a port number from 1 to 65535.";
    map["proxy_enter_username"] = "Enter the user name for the proxy server";
    map["proxy_enter_password"] = "Enter the password for the proxy server";

    // Text wizard: release page
    map["releases_page_hdr"] = "Product versions";
    map["releases_page_body"] = "The following product versions are available:";
    map["releases_page_bottom"] =
        "N) Go to the next page; P) Go to the previous page; Q) Cancel installing\n"
        "To select a version, type the respective number;\n"
        "Select an action [N]: ";
    // The quoted place takes the name of the operating system. This is the end of the road for the
    // wizard, so the text comes with the address of the list of supported systems and no menu.
    map["releases_no_avail"] =
        "Installation will not continue because your operating system\n"
        "\"%s\" is not supported.\n"
        "\n"
        "Refer to http://www.corvane.example/products/requirements/ for\n"
        "the complete list of supported operating systems.\n";

    // Text wizard: installation type page
    map["insttypes_page_hdr"] = "Installation types";
    // The form for a known product name. insttypes_page_hdr above has no place and must not be
    // used where the name is passed.
    map["insttypes_page_hdr1"] = "Select the installation type for %s";
    map["insttypes_page_body"] = "Installation types for the product:";
    map["insttypes_page_bottom"] =
        "N) Continue installation with selected type; P) Go the previous page; Q) Cancel installing;\n"
        "L) View or change components marked for installation;\n"
        "To select an installation type or choose another product, type the respective number;\n"
        "Select an action [N]: ";

    // Text wizard: FreeBSD ports page
    map["ports_page_hdr"] = "FreeBSD ports collection";
    map["ports_page_body1"] = "URL or local path to FreeBSD ports collection tarball:";
    map["ports_page_body15"] = "Unpack FreeBSD ports collection into the following directory:";
    map["ports_page_body2"] = "Override the default location for distribution files with the following (URL or local path):";
    map["ports_page_body3"] = "Ports updating:";
    map["ports_donot_update"] = "Do not update ports";
    // Ends with a space for the way of updating that is appended. ports_donot_update is the
    // complete alternative and takes nothing after it.
    map["ports_update_by"] = "Update ports by ";
    map["ports_default_sites"] = "Default sites";
    map["ports_page_bottom1"] = "N) Next page; P) Go back;  Q) Cancel installing\n";
    // The menu is cut into three parts so that this line can be left out. Each of the first two
    // ends with a line end and the prompt comes last, so the remaining parts still join into a
    // well-formed menu.
    map["ports_page_bottom2"] = "S) Change source of ports collection;\n";
    map["ports_page_bottom3"] =
        "M) Set master site;\n"
        "U) Ports updating settings;\n"
        "\n"
        "Select an action [N]: ";
    map["ports_do_csvup"] = "Do you want to update the ports collection using the cvsup utility?";
    // The path is written out in the text. It must agree with the file that is really overwritten,
    // since the user agrees to the loss of that very file.
    map["ports_cvsup_file_exist"] = "The file /usr/local/etc/supfile already exists. Do you want to overwrite it?";
    map["ports_enter_cvs_host"] = "Enter the host name of the CVS server";
    map["ports_enter_fileurl"] = "Enter the URL or local path of the ports collection tarball";
    map["ports_enter_urls_sep_by_spaces"] = "Enter URLs or local paths separated by spaces";

    // Text wizard: component page
    map["components_page_hdr"] = "Primary components list";
    map["components_page_hdr1"] = "Main components list for ";
    map["components_page_body1"] = "Show components for the product:";
    map["components_page_body2"] = "Please select the components of %s you want to install:";
    map["components_page_body3"] = "Select the components you want to install:";
    // The number selected comes first, the total second: with 3 and 12 it reads "3 of 12
    // components selected". Another word order needs a wording that keeps this sequence.
    map["components_page_num_selected"] = "%s of %s components selected";
    map["components_page_bottom_head_main"] =
        "N) Next page; P) Go back;  Q) Cancel installing;\n"
        "A) Select all; D) Deselect all;\n";
    // The menu of the page for one group, reached from the main list. L takes the place that N and
    // P have on the main page, since a group leads nowhere but back to the list.
    map["components_page_bottom_head_group"] =
        "(A) Select all, (D) Deselect all,\n"
        "(L) Back to primary components list,  (Q) Cancel installing\n";
    map["components_page_bottom_toggle_components"] = "To select or deselect a component, enter its number;\n";
    // For a list that contains groups, where a number may either toggle a component or open a
    // group. The text above it suits a list of plain components; one of the two goes between the
    // head and the bottom of the menu.
    map["components_page_bottom_toggle_groups"] = "Enter number to toggle the component or to view the group;\n";
    map["components_page_bottom_bottom_main"] = "Type a number or a character of desired action [N]: ";
    // The default is L here and N on the main page, following the heads of the two menus. Pairing
    // this line with components_page_bottom_head_main would offer a letter that is not in that
    // menu.
    map["components_page_bottom_bottom_group"] = "Type a number or a character of desired action [L]: ";

    // Text wizard: component settings page
    map["options_page_hdr"] = "Component settings";
    map["options_page_body1"] = " components selected for installation require that you specify certain settings.\n";
    // Complete with its number, while options_page_body1 starts with a space and needs the count
    // before it: "3 components selected for installation require...". One component needs
    // "requires", so it cannot use that form.
    map["options_page_one_component"] =
        "1 component selected for installation requires that you specify certain settings.\n";
    map["options_page_body2"] = "Parameters for %s components require specification.\n";
    map["options_page_body3"] = "Now you need to define each parameter you will be asked for.\n";
    map["options_page_body4"] = "Parameters for all components have already been defined.\n";
    // Closes the questions for a single component and names it. R throws away nothing but the
    // values just entered for it, whereas R in options_page_bottom3 redefines the parameters of
    // all components.
    map["options_page_body5"] =
        "\n"
        "Component '%s': all required parameters were defined.\n"
        "\n"
        "R) Redefine the values I just entered; N) Proceed further\n"
        "Select an action [N]: ";
    // The bracketed place takes the choice offered as the default, so the number in it should be
    // one of the items listed above the prompt.
    map["options_page_body7"] = "Enter a number to select an item [%s]: ";
    // A refused setting whose description gives no words of its own for the refusal.
    map["options_value_refused"] = "The value was refused.";
    // One of four texts chosen by the limits that exist: both, just a lower one, just an upper
    // one, or none. The limits belong to the range: with 1 and 10 the text calls for 1, 10 or
    // anything between, so 0 and 11 are refused.
    map["options_refused_integer_between"] = "The value was refused: it must be a whole number from %s to %s.";
    map["options_refused_integer_from"] = "The value was refused: it must be a whole number of at least %s.";
    map["options_refused_integer_up_to"] = "The value was refused: it must be a whole number of at most %s.";
    map["options_refused_integer"] = "The value was refused: it must be a whole number.";
    // Length has three variants and not four: without any limit no length can be refused, while a
    // number can still be refused for not being whole. The places count characters.
    map["options_refused_length_between"] = "The value was refused: it must be from %s to %s characters long.";
    map["options_refused_length_from"] = "The value was refused: it must be at least %s characters long.";
    map["options_refused_length_up_to"] = "The value was refused: it must be at most %s characters long.";
    map["options_page_bottom"] =
        "N) Start specifying parameters for all components,\n"
        "L) Return to primary components list, Q) Cancel installing\n"
        "Select an action [N]: ";
    // For a state in which some parameters are defined and others are not: U asks just for the
    // missing ones, N goes through all of them. options_page_bottom offers no U.
    map["options_page_bottom2"] =
        "N) Start specifying parameters for all components;\n"
        "U) Specify undefined parameters only;\n"
        "L) Return to primary components list; Q) Cancel installing\n"
        "Select an action [N]: ";
    // N changes its meaning here: it skips the questions, whereas in the two menus above it starts
    // them. Showing this menu while parameters are still undefined would let the user go past them
    // with the default answer.
    map["options_page_bottom3"] =
        "R) Redefine parameters for all components;\n"
        "N) Skip parameters specification;\n"
        "L) Return to primary components list; Q) Cancel installing\n"
        "Select an action [N]: ";

    // Text wizard: packages page
    map["packages_page_hdr"] = "Packages to install";
    map["packages_page_body1"] = "There are ";
    // The count goes between this text and packages_page_body1: with 5 they read "There are 5
    // packages required for the product to function properly...". The leading space keeps the
    // number apart from the word.
    map["packages_page_body2"] =
        " packages required for the product to function properly, which\n"
        "were not found in your system.\n";
    map["packages_page_body3"] = "There are ";
    map["packages_page_body4"] =
        " packages that need to be upgraded\n"
        "in order to install the product.\n";
    map["packages_page_body5"] = "There are ";
    // Announces removals, so it is what the user has to see before agreeing to the installation.
    // Like the two pairs above it is worded for several packages; a single one uses
    // packages_page_one_removed.
    map["packages_page_body6"] = " packages that are installed, but will be removed.\n";
    // A count of one has a sentence of its own; the page wraps it at words.
    map["packages_page_one_new"] =
        "There is 1 package required for the product to function properly, which was not found in your system.";
    map["packages_page_one_upgraded"] = "There is 1 package that needs to be upgraded in order to install the product.";
    map["packages_page_one_removed"] = "There is 1 package that is installed, but will be removed.";
    // A separate sentence, because a new kernel has consequences that the counts above do not
    // show, such as the restart named in kernel_update_question.
    map["packages_install_kernel"] = "A new system kernel will be installed.";
    map["packages_page_bottom"] =
        "N) Install packages;\n"
        "S) Show a list of packages; L) Return to primary components list;\n"
        "Q) Cancel installing; \n"
        "Select an action [N]: ";

    // Text wizard: disk space page
    map["diskspace_page_hdr"] = "Disk space";
    // Ends inside an opened quotation mark: the directory follows at once. The closing mark is not
    // in this text nor in packages of text after it, so the code that appends the directory has to
    // add it.
    map["diskspace_page_body1"] =
        "Product and operating system packages will be downloaded and saved to the \n"
        "directory '";
    map["diskspace_page_body2"] = "Required disk space: ";
    // Ends with a space for the size, as does the line above. Both sizes are read against each
    // other, so they should be given in units that can be compared at a glance.
    map["diskspace_page_body3"] = "Available disk space: ";
    map["diskspace_page_bottom"] =
        "N) Next page; P) Go back; Q) Cancel installing\n"
        "Select an action [N]: ";

    // Keys that nothing shows
    map["download_completed"] = "completed.";
    map["error_rep_none"] = "";
    map["error_supp_contacts"] =
        "You can contact technical support in the following ways:\n"
        "\n";
    map["error_supp_contacts_form"] =
        "- Submit a request through an online form at\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_email"] =
        "- Send an e-mail message to\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_phone"] =
        "- Call \n"
        "    %s\n"
        "\n";
    map["wizard_next"] = "Next page";
    map["wizard_cancel"] = "Cancel installing";
    map["message_enter_url"] = "Enter URL: ";
    map["options_page_body6"] =
        "\n"
        "\n"
        "%s) Component: %s\n"
        "\n";
    map["options_select_all_IPs"] = "Select all IP addresses";
    map["packages_page_body7"] = "The total size of the system packages that Corvane Products Installer will download is: ";
    map["packages_page_body8"] = "The total size of the product packages that Corvane Products Installer will download is: ";
    map["packages_page_body9"] = "The downloaded packages will be stored in the directory ";
    map["packages_reqpackages"] = "List of standard packages that are required for product installation\n";
    map["install_ok_new"] = "The installation was finished successfully.";
    // The file first, then the reason. The reason ends the text without a full stop, so a system
    // error string can be put there unchanged.
    map["err_stat_file"] = "Failed to obtain information about the file %s: %s";
    map["err_no_librpm"] = "The librpm library was not found in the system.";
    map["err_comp_version"] = "Error: cannot determine the version of the installed component ";
    map["warn_deprecated_option"] = "Warning: the option %s is deprecated and has no effect.";
    // The first of four certificate warnings, each with the path first and the end of validity
    // second. This one and the next are for a certificate that the installer found but did not
    // make, so moving it away is offered as a remedy: a self-signed one is then made at the next
    // start.
    map["warn_ssl_cert_ends"] =
        "Warning: the certificate %s is not valid after %s, and browsers warn about it or refuse it from then on. "
        "This installer did not make it, so it is used as it is: renew it in its place, give another with "
        "--ssl-cert, or move it away to have a new self-signed one made at the next start.";
    // For an end that already lies in the past; the text above is for one still to come. Choosing
    // by the wrong side of the date would tell the user that browsers accept a certificate they
    // already refuse.
    map["warn_ssl_cert_ended"] =
        "Warning: the certificate %s is no longer valid: its validity ended on %s, and browsers warn about "
        "it or refuse it. This installer did not make it, so it is used as it is: renew it in its place, "
        "give another with --ssl-cert, or move it away to have a new self-signed one made at the next start.";
    // For a certificate named by the user with --ssl-cert. Moving it away is not suggested here,
    // unlike in the two texts above, because the option would still point to the old place.
    map["warn_ssl_given_cert_ends"] =
        "Warning: the certificate %s given with --ssl-cert is not valid after %s, and browsers warn about it "
        "or refuse it from then on. It is used as it is: renew it in its place, or give another with "
        "--ssl-cert.";
    map["warn_ssl_given_cert_ended"] =
        "Warning: the certificate %s given with --ssl-cert is no longer valid: its validity ended on %s, and "
        "browsers warn about it or refuse it. It is used as it is: renew it in its place, or give another "
        "with --ssl-cert.";
    // Asks for agreement to a run that installs nothing new and just does the owed set-up. The
    // possible wait is told beforehand, so a yes covers it as well.
    map["owed_setup_offered"] =
        "Everything you selected is installed, but the set-up of %s that an earlier run left undone waits for "
        "an installation. Run the installation now to do it? It first waits for what works on the package "
        "database to end (at most 2 minutes).";
}
