/*
 * Fills the English error and setting texts of the message table: one call stores a fixed text
 * under each string key of a map that belongs to messages_rep. An assignment to a key that is
 * already present replaces its text, so the order of statements matters just where a key repeats.
 * Neighbouring literals join with nothing between them, so a line break is the \n written in the
 * text and a space between two words has to stand inside a quote. Places marked %s are filled by
 * position, so rewording a text must keep their number and order. Some entries are sentences or
 * fragments made to be put into a place of another entry.
 */
#include "../common/Messages.h"

// English error group: error and setting texts ("err_" and "param_" keys).
void Messages::messages_rep::loadErrorsEn() {
    // Command line, rc file and console input
    map["err_unkn_option"] = "You specified an unknown option.";
    // There is no %s here and the text ends in a colon and a line break. The arguments that were
    // found have to be put out after it, and they then start on a line of their own.
    map["err_unkn_arg"] =
        "Command line parse error: There must be no more arguments after options.\n"
        "The following arguments was found after last option:\n";
    // Both places take option names. The sentence reads the same with the two swapped, so their
    // order does not matter here, unlike in err_bool_val.
    map["err_cmd_override"] =
        "You specified wrong combination of options.\n"
        "The options %s and %s cannot be used together.\n"
        "Refer to installer's help page for details (run Corvane Products Installer with --help option).";
    map["err_comp_sel"] =
        "You specified the options that cannot be used together: --install-everything and --install-component.\n"
        "Decide whether you want to install all or selected components, and use the respective option.";
    map["err_relid_relready"] = "You have already specified the release version.";
    map["err_no_command"] =
        "You did not specify a command option.\n"
        "For a list of command options, run the Corvane Products Installer utility with the --help option.";
    // The value comes first and the name second, as in err_bad_value and err_setting_value.
    // Swapped arguments would still format without an error but would blame the name: "wrong value
    // 'HOLD_PACKAGES' for the parameter 'maybe'".
    map["err_bool_val"] =
        "You specified the wrong value '%s' for the parameter '%s'.\n"
        "You can use only 'yes' or 'no' values with this parameter.";
    map["err_bad_value"] = "You specified the wrong value '%s' for the option '%s'.";
    map["err_setting_value"] = "You specified the wrong value '%s' for the setting '%s'.";
    map["err_rcfile_open"] = "Unable to read the installer's configuration file %s.";
    // A lead-in without a place. The texts err_rc_line, err_rc_eqsign and err_rc_value start with
    // the quoted line itself, so they read as its continuation.
    map["err_rc_syntax"] = "Syntax error in Corvane Products Installer's configuration file:";
    map["err_rc_param"] = "Unknown parameter in rc file: ";
    map["err_rc_line"] =
        "'%s'\n"
        "All lines should be in the format 'parameter_name=parameter_value'.";
    // The two texts for a broken setting differ by how far the line got. A line holding just
    // HOLD_PACKAGES has no equal sign and belongs here, while HOLD_PACKAGES= has the sign but
    // nothing after it and belongs to err_rc_value.
    map["err_rc_eqsign"] =
        "'%s'.\n"
        "An equal sign (=) is missing.\n"
        "All lines should be in the format 'parameter_name=parameter_value'.";
    map["err_rc_value"] =
        "'%s' - parameter value is missing.\n"
        "All lines should be in the format 'parameter_name=parameter_value'.";
    map["err_noquote_closed"] = "A closing quotation mark was not found.";
    map["err_csv_no_quote"] =
        "Malformed comma-separated list.\n"
        "When specifying values containing white spaces,\n"
        "enclose each value in double quotation marks.";
    map["err_spsepval"] =
        "There is a syntax error in the line '%s':\n"
        "you should separate the values with white spaces.";
    map["err_malfrm_src"] = "You specified an additional source incorrectly.";
    // Three values are type, priority and URL; five add a user name and a password, as the
    // ADDITIONAL_SOURCE line in err_downgrade shows. Four is ruled out because a user name without
    // its password, or the reverse, is half a login.
    map["err_bad_src_nargs"] = "You must specify either three or five parameters.";
    map["err_src_args"] = "Incorrect specification of an additional source: '%s'";
    // Both ends belong to the range: 1 and 999 are accepted by this wording, 0 and 1000 are not.
    // The same range is written out in err_downgrade, which also says that 999 is the highest
    // priority, so the two texts have to change together.
    map["err_src_priority"] =
        "You specified an additional source using the --add-source option incorrectly:\n"
        "you need to specify priority in the range from 1 to 999.";
    map["err_src_xmlblist"] = "You cannot use the options --enable-xml-output and --show-os-list at once.";
    map["err_holdpkgs_list"] = "Incorrect values were specified for the HOLD_PACKAGES parameter in the installer's configuration file.";
    map["err_instpkg_list"] = "You specified an incorrect argument for the --install-package option.";
    map["err_no_package"] = "The package %s you selected was not found.";
    map["err_mirr_src"] = "A mirror can be made only from a network source, not from a local path.";
    // The order matters to the user: a build is chosen within a release, so --select-release-id
    // has to stand before --mirror-os on the command line.
    map["err_mirror_order"] =
        "You specified options in the wrong order.\n"
        "First, you should specify the release version using the --select-release-id option, and then you should specify which builds to download using the --mirror-os option.";
    map["err_build_notfound"] =
        "You specified a product build, which is not available.\n"
        "Specify another build using the --mirror-os option.";
    // The way out is a new run with --allow-kernel-install. The option name is typed into the
    // text, so renaming the option means changing this text too.
    map["err_kern_inst"] =
        "Installation of this product version requires that you enable the installer utility to install the kernel package.\n"
        "To do this, you need to restart the installation by running the installer utility with the --allow-kernel-install option.";
    map["err_no_pkg_local_src"] = "Installation from a local source is not supported on this operating system.";
    // A warning that names two ways on, with a certificate or with --without-ssl. Its lines are
    // broken by hand, and it ends in its own line break, so whatever is put out next starts on a
    // new line. A lookup has to use the key exactly as it is spelled here.
    map["err_ssl_strong_recomended"] =
        "Warning: We recommend that you connect to the Web-based installation\n"
        "wizard over a secure connection so as to prevent your administrative\n"
        "password from being intercepted by a third party. To do this, issue\n"
        "the command installer_file_name --web-interface --ssl-cert\n"
        "/root/my_server_cert.pem, where /root/my_server_cert.pem is the path\n"
        "to the SSL certificate file that you will use for securing connections\n"
        "to the Panel. This should be either a valid SSL certificate\n"
        "purchased from a certificate authority, or a self-signed SSL certificate.\n"
        "If you understand the security risks and do not want to use a secure\n"
        "connection, issue the command installer_file_name --web-interface --without-ssl.\n";
    // The first place takes the certificate, the second the reason in brackets. The text tells two
    // owners apart: a certificate that the installer did not make is left as it is, so the user
    // has to replace, renew or move it before a self-signed one can be made.
    map["err_ssl_cert_not_usable"] =
        "The certificate %s cannot be used by the web server (%s). This installer did not make it, so it is left "
        "as it is: give a certificate with --ssl-cert, renew this one in its place, or move it away to have a new "
        "self-signed one made at the next start.";
    // One file given with --ssl-cert is expected to carry the key as well, which is why the advice
    // speaks of a file whose key has no pass phrase.
    map["err_ssl_key_pass_phrase"] =
        "The private key in %s is protected by a pass phrase, which the web server cannot ask for. Give with "
        "--ssl-cert a file whose key has no pass phrase.";
    map["err_user_lost"] = "You have just finished your session by pressing Ctrl + D.";
    // From here to err_not_url the texts show the wanted form and have no place for the rejected
    // input, so passing the input as a value would have no effect on the wording.
    map["err_not_float_number"] = "Please specify a decimal number, for example 1.5";
    map["err_not_email"] = "Please specify an e-mail address in the user@example.com format";
    map["err_not_domain"] = "Please specify a domain name in the host.example.com format";
    map["err_not_hostname"] = "Please specify either a domain name (like example.com) or an IP address";
    map["err_not_url"] = "Please specify a URL in the format protocol://path";
    map["err_passwds_missmatch"] = "The specified passwords do not match";

    // Internal errors
    map["err_undef_wmode"] = "Internal error in main, line 348: unknown operation mode.";
    // The line numbers in the internal error texts are plain characters in the literals. They do
    // not follow edits to the sources they name, so they serve as markers to search for, not as
    // current positions.
    map["err_unkn_pkgsys"] = "Internal error in main, line 144: unknown package system.";
    map["err_no_debpartver"] = "An internal error occurred in DebVersion, line &lt;line number&gt;";
    map["err_bad_semnum"] = "An error occurred during attempt to lock a file. Error in Lock, line ..";
    map["err_basepkg_noread"] = "Internal error: the readInfo() method is not supported by the Package class";
    map["err_unkn_pkgtype"] = "Internal error in Installer, line 412: unknown type of the first package in the install group.";
    map["err_no_cm"] = "Internal error in SourceSysStd, line 57: the ComponentManager object is missing.";
    map["err_deb_initobj"] = "Internal error: incompatible system configurator type.";
    map["err_sysconf_init"] = "Internal error: improper sequence of called functions.";
    map["err_component_not_resolved"] = "Internal error in ComponentManager, line 233: the component was not resolved.";
    map["err_bad_match_arg"] = "Internal error in Regexp, line 118: the function match() received a null argument instead of a text string.";
    map["err_bad_subexpr"] = "Failed to call the function getNumSubexpr: This function accepts only regular expressions containing subexpressions.";
    map["err_bad_subexpr2"] = "Failed to call the function matchSub: This function accepts only regular expressions containing subexpressions.";
    map["err_bad_submatch"] = "Failed to call the getMatch function: This function accepts only regular expressions that support submatches.";
    // The reverse of err_bad_subexpr2. There matchSub was called for an expression without
    // subexpressions; here getMatch was called for one that has them. For example, a(b)c belongs
    // to matchSub and abc to getMatch.
    map["err_badmatch"] = "Failed to call the getMatch function: This function does not support subexpressions. Subexpressions require using the matchSub function.";
    // The later text of this key is the one kept.
    map["err_empty_version"] = "Version is not specified. Error in Version, line 51.";
    map["err_empty_version"] = "Version is not specified. Error in Version, line 91.";
    map["err_unkn_comp_status"] = "unknown code was assigned to the product component.";

    // External commands, lock file, date, operating system, regular expressions
    map["err_exec_pipefail"] = "Could not create pipes for internal communication between processes.";
    // The err_exec_ texts follow the steps of running a command with its output captured: make the
    // pipes, fork, switch a pipe to non-blocking mode, read, and see how the process ended.
    // err_exec_systemfail stands apart, as it speaks of a command run through system().
    map["err_exec_forkfail"] = "Failed to execute an external command: fork operation failed.";
    map["err_exec_systemfail"] = "Failed to execute an external command: system() operation failed.";
    map["err_exec_pipenoblock"] = "Failed to read output from the executed process: unable to set the non-blocking mode to pipe.";
    map["err_exec_pipenoread"] = "Could not read output from the executed process:";
    map["err_exec_signal"] = "The executed process was terminated because of unhandled signal received from the system.";
    map["err_exec_cmd_not_found"] = "Failed to execute an external command %s: command not found";
    // Tells of a utility that gave no data, while err_util_exec tells of one that failed while
    // running. Keeping them apart shows whether to look at the utility's result or at the utility
    // itself.
    map["err_empty_output"] = "No data received from the %s utility.";
    map["err_util_exec"] = "An error occurred during execution of the %s utility.";
    map["err_lock_get"] = "Failed to lock the file &lt;file name&gt; due to system error.";
    // The one lock text that is about another run of the installer and not about a failed system
    // call. err_lock_file and err_lock_failed carry the file and the system's reason for the case
    // where locking itself went wrong.
    map["err_lock_locked"] = "Corvane Products Installer is already running.";
    map["err_lock_file"] = "Failed to lock the file %s due to system error: %s";
    map["err_lock_shutdown"] = "Unable to unlock the file %s";
    map["err_lock_failed"] = "Unable to lock the file %s: %s";
    map["err_unlock_failed"] = "Unable to unlock the file %s: %s";
    map["err_lock_test"] = "Unable to check whether the file %s is locked: %s";
    map["err_chk_exclusive"] = "Failed to check whether Corvane Products Installer is already running.";
    map["err_start_remote_monitor_server"] = "Unable to start the server for reporting status.";
    map["err_date_get"] = "Failed to get the current date and time.";
    // tzsetup is the FreeBSD tool for the time zone, so the advice in this text fits that platform
    // and would not help on a Linux host.
    map["err_timezone_not_configured"] =
        "There is no /etc/localtime file in the system.\n"
        "Run tzsetup as root to set up your timezone";
    map["err_non_digit"] = "Invalid number format.";
    map["err_vendor_define"] = "Failed to detect the vendor of your operating system.";
    map["err_opsys_define"] = "Your operating system is not supported by this version of Corvane Products Installer.";
    map["err_define_osversion"] = "Failed to retrieve the version of your operating system from the file %s";
    map["err_define_os_unameversion"] = "Failed to detect the version of your operating system.";
    map["err_define_osarch"] = "Failed to detect the system architecture type:";
    // The expression comes first, inside quotes so that leading or trailing blanks can be seen,
    // and the reason for the refusal second.
    map["err_bad_regexp"] = "Unable to compile the regular expression '%s': %s";
    map["err_regexp_nomem"] = "During the search using a regular expression, the system ran out of memory.";
    map["err_regexp_nomem2"] = "When running a search using a regular expression, the system ran out of memory.";

    // Files and directories
    map["err_mkdir"] = "Failed to create the directory %s: %s";
    // Both places speak of the same path, so the caller has to pass it twice. With a single value
    // the second place would have nothing to take.
    map["err_rmfile1"] = "Unable to delete the file %s because %s is a directory.";
    map["err_rmfile2"] = "Unable to delete the file %s: %s";
    map["err_rmdir"] = "Unable to delete the directory %s: %s";
    // Three values in a fixed order: the old name, the new name, then the system's reason. The old
    // and new names look alike to the formatter, so a swap would go unnoticed and turn the message
    // round.
    map["err_rename"] = "Unable to rename the file %s to %s: %s";
    // The copy texts are split by what stands in the way: the source is missing here, the source
    // is a directory in err_copy2, and the target name is taken in err_copy3. The last one means
    // that an existing target is reported, not overwritten.
    map["err_copy1"] = "Unable to copy the file %s because there is no such a file.";
    // As in err_rmfile1, the two places name one path, first as the file that was asked for and
    // then as the directory found there.
    map["err_copy2"] = "Cannot copy the file %s because there is a directory %s, but not the file.";
    map["err_copy3"] = "Unable to copy the file %s to %s because the file with such name already exists.";
    map["err_opendir"] = "Failed to open the directory %s: %s.";
    map["err_fileread1"] = "Failed to open the file %s: %s.";
    map["err_filewrite1"] = "Failed to open the file %s for writing: %s.";
    // In these four keys the ending 1 marks a failure to open and the ending 2 a failure to
    // transfer data afterwards. A missing file thus belongs to err_fileread1, and a disk that
    // fills up halfway through to err_filewrite2.
    map["err_fileread2"] = "Failed to read the file %s: %s.";
    map["err_filewrite2"] = "Failed to write to the file %s: %s.";
    map["err_file_create"] = "Unable to create the file %s";
    map["err_open_missingdir"] = "The directory %s was not found.";
    map["err_misfile"] = "The file %s was not found.";
    map["err_download_mkdir"] = "Unable to create the directory %s.";

    // Package descriptions and package files
    map["err_bad_component"] = "You did not specify component name in a component's description.";
    map["err_bad_pkgtag"] = "There is an error in Corvane Products Installer's configuration file.";
    map["err_cache_pkgvers"] = "Version number is missing from the package description.";
    // An entry is expected to be a one-character tag followed by a colon. "a:text" fits that form;
    // "ab:text" does not, since its second character is b.
    map["err_cache_semicolon"] = "Malformed entry in the package description: the second character is not a colon.";
    map["err_cache_shortline"] =
        "Malformed package description:\n"
        "one of the lines is too short to be a description.";
    map["err_cache_multitag"] = "Duplicate entries in package description.";
    map["err_cache_descend"] = "Malformed package description.";
    map["err_cache_unexpend"] = "The file is incomplete";
    map["err_std_fn_not_match_re"] = "Incorrect package file name %s.";
    map["err_empty_comp"] = "There are no packages in the %s component.";
    map["err_pkgread"] = "Failed to read the %s package file.";
    map["err_rpm_read_config"] = "Failed to initialize the RPM library.";
    map["err_rpmdb_open"] = "Failed to open RPM database.";

    // Installed packages of the host
    map["err_deb_info_brief"] =
        "Unable to retrieve the information about the packages installed in the system:\n"
        "Failed to read output from the dpkg-query utility.";
    map["err_deb_info_apt_cache"] = "Failed to retrieve the information about the %s package from the apt repository.";
    // The first line is shared by the package systems, and the second says where it failed:
    // dpkg-query, pkg_info, rpm, or the list of installed products in err_msi_info_brief. Keep the
    // first line alike when one of them is reworded.
    map["err_pkg_info_brief"] =
        "Unable to retrieve the information about the packages installed in the system:\n"
        "Failed to execute the pkg_info utility.";
    map["err_rpm_info_brief"] =
        "Unable to retrieve the information about the packages installed in the system:\n"
        "Failed to read output from the rpm utility.";
    map["err_rpm_info_full"] = "Unable to retrieve the detailed information about the packages installed in the system:";
    // Getting hold of the output of rpm failed here, whereas in err_rpm_info_full_read_done
    // reading from it failed. Both extend the sentence that err_rpm_info_full ends with a colon.
    map["err_rpm_info_full_read"] =
        "Unable to retrieve the detailed information about the packages installed in the system:\n"
        "Failed to open output of the rpm utility.";
    map["err_rpm_info_full_read_done"] =
        "Unable to retrieve the detailed information about the packages installed in the system:\n"
        "Failed to read output from the rpm utility.";
    map["err_msi_info_brief"] =
        "Unable to retrieve the information about the packages installed in the system:\n"
        "Failed to retrieve list of installed products.";
    map["err_syscache_open"] = "Failed to open the file %s.";
    map["err_syscache_read"] = "Failed to read a description of packages from the file %s.";
    map["err_prodpkg_read"] = "Failed to read the list of product packages.";
    map["err_bad_prodverfile"] = "Error in product description file %s.";

    // Repository metadata, downloads and checksums
    map["err_ungzip_repodata_primary"] = "Unable to extract the file %s:";
    map["err_repodata_badnumber"] = "Invalid number format in the file %s,  %s.";
    map["err_ungzip_repodata_filelist"] = "Unable to extract the file %s:";
    // The two places take the two metadata files whose package lists should agree.
    // err_repodata_sync2 holds the same words under its own key, so a new wording has to go into
    // both.
    map["err_repodata_sync"] = "The repodata configuration files %s and %s contain lists of packages that do not match.";
    map["err_repodata_sync2"] = "The repodata configuration files %s and %s contain lists of packages that do not match.";
    map["err_repodata_depname"] =
        "Error in repodata repository '%s'.\n"
        "A dependency name is missing.";
    // The repository comes first and the condition that was not recognised second. Both are
    // quoted, so an empty condition still shows up as ''.
    map["err_repodata_badcond"] = "Error in repodata repository '%s': Unknown condition '%s' in dependency description.";
    map["err_curl_init"] = "Failed to initialize the download library.";
    map["err_srcs_empty"] = "Unable to retrieve packages because you did not specify from where to download packages.";
    map["err_curl_setup"] = "Failed to set up the download library.";
    // The reason stands on a line of its own because it may be long or have several lines; the
    // second place must therefore not be moved into the first sentence.
    map["err_pkg_dwnld"] =
        "Failed to download the package %s:\n"
        "%s";
    map["err_mk5check"] = "The MD5 checksum of the %s file does not match the value specified in the configuration file.";
    map["err_md5_pre"] = "Failed to calculate the MD5 checksum for the file %s.";
    // This text states the shortage as a fact and names the directory. err_no_space2 only supposes
    // it after a download has failed, names no directory, and ends in its own line break.
    map["err_no_space"] =
        "Downloading files from the server requires more free disk space than you have in the %s directory.\n"
        "You need to free up some disk space.";
    map["err_no_space2"] = "File could not be downloaded, probably due to insufficient amount of free disk space.\n";
    map["err_mirror_distfiles"] = "Failed to download the distfiles index.";

    // Product list, releases and build descriptions
    map["err_inf3_parse"] =
        "Syntax error in file %s:\n"
        "%s";
    // The texts from here on go down through the product file: root element, its id, key packages,
    // release versions, then the attributes of releases and builds. The quoted names are the
    // attribute names looked for in the XML, so they must stay as they are in a translation.
    map["err_inf3_root"] = "An XML root element was not found in the file %s";
    map["err_inf3_nonprod"] =
        "Syntax error in file %s:\n"
        "the root element is incorrectly named.";
    map["err_inf3_noid"] = "The 'id' attribute of the root element was not found in the file %s";
    map["err_prod_keypkg"] = "The list of product's key packages was not found in the file %s";
    map["err_inf3_norel"] = "There is no list of product release versions in the file %s";
    // The attribute texts take the file first and the position in it second. The position matters
    // because a file can hold many releases and builds that lack the same attribute.
    map["err_inf3_relid"] = "The 'id' release version attribute was not found in file %s, at %s";
    map["err_inf3_relname"] = "The 'name' release version attribute was not found in file %s, at %s";
    map["err_inf3_relver"] = "The 'version' release version attribute was not found in file %s, at %s";
    map["err_inf3_upgalw"] = "The 'upgrade_allowed_from' release version attribute was not found in file %s, at %s";
    map["err_inf3_vndr"] = "The 'os_vendor' build attribute was not found in file %s, at %s";
    map["err_inf3_osname"] = "The 'os_name' build attribute was not found in file %s, at %s";
    map["err_inf3_osver"] = "The 'os_version' build attribute was not found in file %s, at %s";
    map["err_inf3_osarch"] = "The 'os_arch' build attribute was not found in file %s at %s";
    map["err_inf3_bcfg"] = "The 'config' build attribute was not found in file %s, at %s";
    map["err_missing_attr"] = "The attribute %s was not found.";
    // The attribute is there but holds nothing, in contrast to err_inf3_bcfg, where it is absent.
    // Without a value there is no build description to go to.
    map["err_inf_fname"] = "The 'config' build attribute is empty.";
    // The text warns of the price of going on: once the database is gone, nothing shows that its
    // patches were applied, so the next installation applies them a second time.
    map["err_patches_db_unreadable"] =
        "The installed patches database %s cannot be read. Remove the file or move it aside to go on: the next "
        "installation then applies the patches it recorded again.";
    // Once the file is moved aside, the installer no longer has the list of what is owed. The text
    // therefore hands the commands over to the user, who would otherwise lose that set-up
    // unnoticed.
    map["err_owed_setup_unreadable"] =
        "The record of owed set-ups %s cannot be read. Move the file aside to go on: it names the releases whose "
        "set-up an earlier run left undone and the commands that do it, which are then yours to run.";
    // Unlike err_owed_setup_unreadable, this one covers a record of which a part may still be
    // readable. The commands in it may be cut short, so the user is told to check them before
    // running them.
    map["err_owed_setup_damaged"] =
        "The record of owed set-ups %s cannot be read. Move the file aside to go on: what can be read of it names the "
        "releases whose set-up an earlier run left undone and the commands that do it, which are then yours to check "
        "and run.";
    // The directory has to belong to the effective user and must not be writable by group or
    // others. Mode 755 meets the second condition; 775 does not, because the group write bit is
    // set, and chmod go-w turns it into 755. The commands are to be checked first, since
    // correcting the mode does not undo an earlier change.
    map["err_owed_setup_directory_untrusted"] =
        "The record of owed set-ups in the directory %s cannot be trusted: the directory is not the effective user's "
        "own, or group or others can write to it, so the commands in the record may not be those an earlier run "
        "wrote. Check the record, then make the directory the user's own and writable by the user only (chown, "
        "chmod go-w) to go on.";
    // The place opens the sentence, so its value has to read as the subject, such as a command
    // name. The two minutes are written out here and in each of the related texts below, so a new
    // waiting time has to be entered in all of them.
    map["err_earlier_run_still_working"] =
        "%s, which an earlier run started, is still at work after 2 minutes. Nothing was changed: run the "
        "installation again once it has ended.";
    map["err_package_tool_still_working"] =
        "%s still works on the package database after 2 minutes. Nothing was changed: let it end, then run the "
        "installation again.";
    // It does not say that nothing was changed, as err_package_tool_still_working does: at this
    // point the package lists have been refreshed, and only the packages are untouched.
    map["err_package_step_not_started"] =
        "%s still works on the package database after 2 minutes. The package step did not start: no package was "
        "installed or changed, the package lists are refreshed. Let it end, then run the installation again.";
    // Leaves out who started the work, for the case where that is not said. Where an earlier run
    // is known to have started it, err_earlier_run_still_working says so.
    map["err_left_work_still_working"] =
        "%s is still at work after 2 minutes. Nothing was changed: let it end, then run the installation again.";
    // The _web texts are for the browser wizard, where the user looks again by loading the page
    // and does not start the installer again. Apart from that advice they match the texts without
    // the ending.
    map["err_left_work_still_working_web"] =
        "%s is still at work after 2 minutes. Nothing was changed: load the page again to look again once it has "
        "ended.";
    map["err_earlier_run_still_working_web"] =
        "%s, which an earlier run started, is still at work after 2 minutes. Nothing was changed: load the page again to look again once it has ended.";
    // The same ends where the run had changed the host before: the second value says what, in
    // the sentences of the run_changed_ keys.
    map["err_earlier_run_still_working_changed"] =
        "%s, which an earlier run started, is still at work after 2 minutes. %s Nothing else was changed: run the "
        "installation again once it has ended.";
    // The second place takes a whole sentence. With apt-get and the text of
    // run_changed_package_lists it reads: "apt-get still works on the package database after 2
    // minutes. This run refreshed the package lists. Nothing else was changed: let it end, then
    // run the installation again."
    map["err_package_tool_still_working_changed"] =
        "%s still works on the package database after 2 minutes. %s Nothing else was changed: let it end, then run "
        "the installation again.";
    // The refreshed lists are already part of the fixed wording, so passing
    // run_changed_package_lists as the second value would say the same thing twice.
    map["err_package_step_not_started_changed"] =
        "%s still works on the package database after 2 minutes. The package step did not start; the package lists "
        "are refreshed. %s Nothing else was changed: let it end, then run the installation again.";
    // For a package step that had begun: some of its work is done and only the rest was held back.
    // err_package_step_not_started_changed would wrongly deny the part that has been carried out.
    map["err_package_step_rest_not_started_changed"] =
        "%s still works on the package database after 2 minutes. The rest of the package step did not start; the "
        "package lists are refreshed. %s Nothing else was changed: let it end, then run the installation again.";
    map["err_left_work_still_working_changed"] =
        "%s is still at work after 2 minutes. %s Nothing else was changed: let it end, then run the installation "
        "again.";
    map["err_left_work_still_working_web_changed"] =
        "%s is still at work after 2 minutes. %s Nothing else was changed: load the page again to look again once it "
        "has ended.";
    map["err_earlier_run_still_working_web_changed"] =
        "%s, which an earlier run started, is still at work after 2 minutes. %s Nothing else was changed: load the "
        "page again to look again once it has ended.";
    // The run_changed_ entries are complete sentences with a capital letter and a full stop, but
    // with no blank at either end. The texts that take them supply the blanks around the place;
    // two such sentences given together need a blank between them.
    map["run_changed_package_lists"] = "This run refreshed the package lists.";
    // The words "or tried to complete" cover an attempt that failed, so this sentence stays true
    // whatever the attempt led to.
    map["run_changed_completed"] =
        "This run completed, or tried to complete, what was left half done of the packages %s.";
    map["run_changed_packages"] = "This run installed or changed the packages %s.";
    map["run_changed_prep_actions"] = "This run ran the installation PREP actions of %s.";
    map["run_changed_owed_setup"] = "This run ran the set-up of %s, which an earlier run left undone.";
    // Here the record file itself has the wrong owner or mode, while
    // err_owed_setup_directory_untrusted is about the directory around it. Once the file is put
    // right the next installation or upgrade run carries out its commands, which is why checking
    // them has to come first.
    map["err_owed_setup_record_untrusted"] =
        "The record of owed set-ups %s cannot be trusted: it is not the effective user's own, or group or others can "
        "write to it, so its commands may not be those an earlier run wrote. Check its commands, then make it the "
        "user's own and writable by the user only (chown, chmod go-w) to go on: the next installation or upgrade run "
        "then does the set-up it names.";
    // The directory is at fault but holds no record yet, so there are no commands to check and the
    // advice is just to correct the owner and the mode. The refusal comes before writing, because
    // a record put there could be altered before its commands run.
    map["err_owed_setup_directory_unsafe"] =
        "The directory %s, where the record of owed set-ups is kept, cannot be trusted: it is not the effective "
        "user's own, or group or others can write to it, so a record written there could be changed before its "
        "commands run. It holds no record yet. Make the directory the user's own and writable by the user only "
        "(chown, chmod go-w) to go on.";
    map["err_config_parse"] =
        "Syntax error in file %s:\n"
        "%s";
    map["err_binf3_build"] = "The root element is named incorrectly in the file %s";
    map["err_ports_file"] = "The list of ports archives was not found in file %s";
    map["err_binf3_comps"] = "The list of product components was not found in the file %s";
    // Names the component whose list is empty, whereas err_binf3_nocomps2 means that there is no
    // component at all and so has no name to give.
    map["err_binf3_compkey"] = "The list of key packages of the component %s is empty.";
    map["err_binf3_nocomps2"] = "The list of product components is empty.";
    map["err_bad_keypackages"] = "Failed to compile a list of key packages of the product component '%s'.";
    map["err_misheaders"] = "The Corvane Products Installer's configuration files %s and %s contain lists of packages that do not match.";
    map["err_mispkg"] = "The package %s could not be found in any of the package repositories, therefore, it cannot be installed.";
    map["err_incompatible_products"] = "The products '%s' and '%s' cannot be installed on the same server.";
    map["err_build_incomp"] = "The build version you tried to install does not suit your operating system.";
    map["err_rel_notfound"] =
        "The release version you specified is not present on the server.\n"
        "To find out which release versions are available, run the Corvane Products Installer utility with the --show-releases option.";
    // Refuses a step back: with release 5 installed, asking for release 4 ends here. A release
    // that does not exist on the server belongs to err_rel_notfound.
    map["err_rel_notsuit"] =
        "Unable to install the release version you specified.\n"
        "A newer product version is already installed on your system.";
    map["err_rel_notsupp"] = "The release version you selected is not available for your operating system.";
    map["err_rel_nocurrent"] = "The product with ID %s is not installed on the server";
    map["err_no_product_id"] = "There is no product with ID %s";
    // The release ID comes first and the place where it was looked for second.
    // err_no_release_id_any is the form for a search that is not tied to one such place.
    map["err_no_release_id"] = "There is no release with ID %s in %s";
    map["err_no_release_id_any"] = "There is no release with ID %s";

    // Components and component settings
    map["err_comp_instalr"] = "The component %s is already installed.";
    map["err_comps_notfound"] =
        "None of the components you specified was found: %s\n"
        "To see the available components, run the Corvane Products Installer utility with the --show-components option.";
    // The first place takes the rejected type, the second the list of those available. The list is
    // a single value, so it has to be joined into one string beforehand.
    map["err_unkn_insttype"] =
        "You specified an unknown installation type '%s'.\n"
        "The available installation types are: %s";
    map["err_comp_notavail"] = "The component %s is not available.";
    map["err_comp_required"] =
        "Unable to exclude the component %s:\n"
        "it is required component.";
    map["err_no_comps_selected"] = "No components were selected for installation.";
    // The amount is a %s place like the directory, not a numeric one. With /var and 250 the text
    // ends "in the /var directory. You need to free up 250 megabytes."
    map["err_no_diskspace"] = "There is not enough free disk space in the %s directory. You need to free up %s megabytes.";
    map["param_path_not_valid"] = "Specified path is not valid.";
    // Means a path that is not given from the root: data/files is refused with this text,
    // /data/files is not. Whether the path exists is a separate matter, told by
    // param_path_not_exists.
    map["param_path_not_full"] = "Specified path is not full. Please specify a full path.";
    map["param_path_not_directory"] = "Specified path is not a directory.";
    map["param_path_contains_invalid_characters"] = "Specified path contains unsupported characters. Only Latin alphabet characters are supported.";
    map["param_path_not_exists"] = "Specified path does not exist.";
    // The limit itself is allowed. With 8 in the place a password of 7 characters is too short and
    // one of 8 is long enough; likewise in param_password_too_long a limit of 16 still admits 16
    // characters and refuses 17.
    map["param_password_too_short"] = "The specified password is too short. The password should be at least %s characters long.";
    map["param_password_too_long"] = "The specified password is too long. The password should be no longer than %s characters.";
    map["param_password_contains_invalid_characters"] = "The specified password contains unsupported symbols.";
    map["param_password_policy_not_valid"] = "The specified password is not valid.";
    // The policy variants carry no limit, since they have no place. Where the number is known,
    // param_password_too_short tells the user more.
    map["param_password_policy_too_short"] = "The specified password is too short and does not meet the password requirements.";
    map["param_password_policy_too_long"] = "The specified password is too long and does not meet the password requirements.";
    map["param_password_policy_too_simple"] = "The specified password is too simple and does not meet the password requirements.";
    // The check could not be completed, so nothing is said about the password being good or bad.
    // Reporting this case as param_password_policy_not_valid would send the user looking for a
    // better password in vain.
    map["param_password_validation_failed"] = "The specified password could not be validated for an unknown reason.";

    // Dependency resolution
    map["err_deps_nochance"] = "Unable to install the selected components because of package dependency problems.";
    map["err_bad_deps"] = "Unable to install the selected components because of package dependency problems.";
    map["err_deps_badpkg"] = "Unable to proceed with the installation until the package %s is removed from the system.";
    map["err_deps_resolve_build"] = "Unable to install the \"%s\" package.";
    // The first place takes the dependency that is missing, the second the package that needs it.
    // The blank at the start of the second literal comes after the line break, so it indents the
    // second line by one column.
    map["err_deps_install_build"] =
        "The dependency for \"%s\" required\n"
        " by the \"%s\" package could not be resolved.";
    map["err_prep_group"] = "Unable to install the requested packages because there are package dependency problems.";
    map["err_rpmtrans_check"] =
        "Failed to install packages:\n"
        "Corvane Products Installer could not resolve package dependencies.";

    // Installation through the package tools
    map["err_no_apt"] = "The 'apt' utility was not found in the system.";
    map["err_debinstall"] = "An error occurred on attempt to install packages.";
    // The command could not be run at all, while err_debinstall tells of an installation that ran
    // into an error. The same split is made for up2date, Yum, Zypper and ports, with the ending
    // _exec for the command that could not be run.
    map["err_deb_inst_exec"] = "Failed to execute a package installation command.";
    // Success reported by the tool is not taken as proof; the packages are compared with what is
    // installed. The place takes what was found, and package_step_package_held and
    // package_step_package_unknown have no full stop of their own because this text supplies it.
    map["err_package_step_not_done"] =
        "The package tool reported success, but not every package it was to install is installed: %s.";
    // A third outcome between success and failure: without a complete answer from the database
    // neither can be claimed. The brackets hold the reason, so it should come without a closing
    // full stop.
    map["err_package_step_cannot_tell"] =
        "The package tool reported success, but whether it installed the packages it was to install cannot be told: "
        "the package database gave no complete answer (%s).";
    map["package_step_package_held"] = "%s was to be installed, and the package database holds %s";
    map["package_step_package_unknown"] = "%s was to be installed, and the package database does not know it";
    // A piece for the second place of package_step_package_held. For example, "foo 2.0 was to be
    // installed, and the package database holds foo 1.0 with the status "half-installed"". The
    // quotes around the status are escaped because they are part of the text.
    map["package_step_held_status"] = "%s with the status \"%s\"";
    map["err_deb_options"] = "Unable to pass the default installation options to the packages.";
    map["err_debconf_exec"] = "Unable to execute debconf for passing the default installation options to the packages.";
    map["err_rmhold"] = "Unable to remove the package %s because you told the system not to do so.";
    // Only the package name is filled in. The words in angle brackets are for the user to replace
    // and stay in the output as written. The nearly empty lines hold one blank each, and the order
    // of the five values is the one that additional sources expect.
    map["err_downgrade"] =
        "You have a newer version of the %s package installed on your system.\n"
        "The installation will not continue.\n"
        " \n"
        "It seems that you installed latest packages from your operating system vendor's\n"
        "site. To install the product packages successfully, you need to point \n"
        "Corvane Products Installer to the vendor's package repository. To do this, create a text\n"
        "file with name .vantrellrc in the /root/ directory on the server, and add\n"
        "the following line to the file:\n"
        " \n"
        "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"\n"
        " \n"
        "where you should replace <type> with \"repomd\" value, <priority> with a number from\n"
        "1 to 999 (999 is the highest priority), and <url> with a URL of the vendor\n"
        "updates source. The values <username> and <password> are required\n"
        "only if your vendor's site requires authentication. Save the file and\n"
        "exit from the text editor. Then run Corvane Products Installer again.";
    // The replacing counterpart of err_rmhold. Both stop at a wish that the user has set, so the
    // remedy is to lift that wish and not to repair a package.
    map["err_hold_replace"] = "Unable to replace the package %s because you told the system not to do so.";
    map["err_kernel_depsproblem"] = "Unable to install the kernel package.";
    map["err_inst_rpms_cmd"] = "An error occurred during installation of packages.";
    map["err_inst_rpms_cmd_exec"] = "Failed to execute a package installation command.";
    // Packages in a cycle each wait for another, so no order exists in which a shell-based package
    // could have its dependencies installed before it.
    map["err_inst_msh"] = "Unable to install a shell-based package because of dependency cycle.";
    map["err_inst_shpkg"] = "An error occurred during installation of the %s package.";
    map["err_exec_shpkg"] = "Failed to execute a package installation command.";
    // The RPM transaction texts keep the failure to start apart from the failure to finish. Pipe,
    // fork and non-blocking mode come under "Unable to execute" and carry a reason; a failed read
    // or a signal comes under "An error occurred during execution" and carries none.
    map["err_rpmtrans_pipe"] =
        "Unable to execute an RPM transaction.\n"
        "Failed to create a pipe: %s";
    map["err_rpmtrans_fork"] =
        "Unable to execute an RPM transaction.\n"
        "Failed to perform a fork operation: %s";
    map["err_rpmtrans_noblock"] =
        "Unable to execute an RPM transaction.\n"
        "Failed to switch a pipe to the non-blocking mode:\n"
        "%s";
    map["err_rpmtrans_read"] =
        "An error occurred during execution of an RPM transaction:\n"
        "failed to read from a pipe.";
    map["err_rpmtrans_sig"] =
        "An error occurred during execution of an RPM transaction:\n"
        "an unhandled signal was received from the system.";
    map["err_rpmtrans_failed"] = "An error occurred during installation of packages.";
    map["err_pkgopen"] = "Unable to install the package %s because opening package file failed.";
    // The package texts follow the way into a transaction: open the file, read its header, add it.
    // Knowing the step shows whether the file is missing, its header cannot be read, or RPM did
    // not take the package.
    map["err_pkgread_rpmts"] = "Unable to install the package %s because reading the package header failed.";
    map["err_pkg_instadd"] = "Unable to install the package %s because adding the package to RPM transaction failed.";
    map["err_rpmtrans_err"] = "An error occurred during installation of packages.";
    map["err_pkginst_up2date"] = "The up2date utility failed to install the required packages.";
    map["err_pkginst_up2date_exec"] = "Failed to run the up2date utility.";
    map["err_pkginst_yum"] = "The Yum utility failed to install the required packages.";
    map["err_pkginst_yum_exec"] = "Failed to run the Yum utility.";
    map["err_pkginst_zypper"] = "The Zypper utility failed to install the required packages.";
    map["err_pkginst_zypper_exec"] = "Failed to run the Zypper utility.";
    map["err_installation_stopped"] = "Installation will not continue";
    map["err_port_inst"] = "Errors occurred during installation of a package from the port %s.";
    map["err_port_inst_exec"] = "Failed to execute the command for installing a package from the port %s.";
    // Only this text promises that the installation was rolled back; err_post_actions_failed does
    // not. The two must not be swapped or merged, or the user would get a wrong picture of what is
    // left on the host.
    map["err_prep_actions_failed"] = "An error occurred during performing of installation PREP actions (see log for details). Installation was rolled back.";
    map["err_post_actions_failed"] = "An error occurred during performing of installation POST actions (see log for details).";
    map["err_show_pkglist"] = "Failed to show the list of packages.";

    // Preparing the host package tools
    map["err_srclist_restore"] = "Unable to restore the file %s from a backup:";
    // Ends in a colon without a place, so the reason has to be added after the formatted text.
    map["err_srclist_backup"] = "Failed to back up the file %s:";
    map["err_aptget_update_exec"] = "Failed to update the apt cache.";
    map["err_up2date_configure_failed"] = "Failed to configure the up2date utility.";
    map["err_yum_not_found"] = "The Yum utility is not installed in your system.";
    // The least version is written into the text and has to be changed together with the check
    // behind it. Versions compare number by number: 3.2.9 is older than 3.2.22, although as plain
    // text it would sort after it.
    map["err_yum_version_unsupported"] =
        "An unsupported version of Yum detected (at least 3.2.22 is required).\n"
        "Installation will not continue.\n"
        "Please install the latest updates onto your system and try again.";
    map["err_zypper_not_found"] = "The Zypper utility is not installed in your system.";
    map["err_zypper_version_unsupported"] =
        "An unsupported version of Zypper detected (at least 0.11.6 is required).\n"
        "Installation will not continue";
    map["err_addrepo_zypper"] = "Unable to add repository to zypper";
    // The name comes first here and the value second, the reverse of err_bool_val and
    // err_setting_value. Arguments copied from a call for one of those would come out swapped.
    map["err_value_control_char"] = "Invalid value for %s: '%s' holds a control character.";

    // Container agent
    map["err_bxag_emptydta"] = "Incorrect response from BXAgent.";
    map["err_bxag_error"] = "BXAgent failed to process a request.";
    map["err_bxag_emptysys"] = "Incorrect response from BXAgent.";
    // The full stop after the place is part of the text, so the reason should be passed without
    // one. The same holds for err_bxag_recvans.
    map["err_bxag_sendrq"] = "Failed to submit a request to BXAgent: %s.";
    map["err_bxag_recvans"] = "Failed to receive a response from BXAgent: %s.";
    // Several agent keys share this wording. The user sees one message for each kind of bad
    // answer, while the separate keys still let the code tell the cases apart.
    map["err_bxag_parseans"] = "Incorrect response from BXAgent.";
    map["err_bxag_badans"] = "Incorrect response from BXAgent.";
    map["err_bxag_unknans"] = "Incorrect response from BXAgent.";

    // FreeBSD ports
    map["err_get_port_version"] =
        "Unable to retrieve the port version from the directory %s.\n"
        "The directory was not found.";
    map["err_port_makefile"] = "Makefile was not found in the port %s";
    map["err_pkg_readinfo"] = "Unable to read a description for the port %s: Unexpected end of data output.";
    map["err_open_port_makefile"] = "Unable to open %s";
    map["err_port_mk_options"] = "Unable to write options file for the port %s:";
    map["err_port_mk_options_file"] = "Unable to create the options file %s";
    map["err_port_bad_option"] = "Unexpected option value: %s";
    map["err_options_write"] = "An error occurred while writing to the options file %s";
    map["err_pupgr_no_port"] = "Failed to find the port of the portupgrade utility.";
    map["err_no_portbal"] = "Failed to find the file %s.";
    map["err_empty_portbal"] = "The file %s is empty.";
    // The sample shows that the URL has to reach down to the archive file itself; a URL that ends
    // at the directory would be incomplete. The quotes around it are escaped to be part of the
    // text.
    map["err_bad_ports_url"] =
        "The URL of the ports archive that you specified is incorrect or incomplete.\n"
        "The URL must look like \"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\".";
    map["err_tmp_portsdir"] = "Failed to create a temporary directory for extracting the ports archive";
    map["err_unpack_ports"] = "Failed to extract the ports archive file %s:";
    // The archive was unpacked but lacks the expected top directory, so this is about its content.
    // err_unpack_ports covers an archive that could not be extracted at all.
    map["err_unpack_noports"] = "The ports archive file %s does not contain the 'ports' directory.";
    // The file name is fixed after the place, so the value is the directory without a closing
    // slash: /tmp/ports gives /tmp/ports/Makefile.
    map["err_ports_makefile"] = "Unable to find the file %s/Makefile in the extracted ports archive.";
    // The file to be made comes first and its template second. The text ends in a colon, so the
    // reason follows it.
    map["err_cvsup_create"] = "Failed to create the cvsup configuration file %s from the template %s:";
    map["err_backup_mkconf"] = "Failed to back up the file /etc/make.conf.";
    map["err_mkconf_tune"] = "Unable to modify the file /etc/make.conf.";
    map["err_mkconf_tmpl_inst"] = "Unable to install the template make.conf to %s";
    map["err_sysrelease"] = "Failed to detect the release of your operating system.";
    map["err_sysrelease2"] = "Failed to detect the release of your operating system.";
    map["err_sysarch"] = "Failed to detect the architecture of your system.";
    map["err_pktools_tmpl"] =
        "Failed to create the pkgtools configuration file:\n"
        "Unable to open the template %s.";
    map["err_pkgtools_wrt"] =
        "Failed to create the pkgtools configuration file:\n"
        "Unable to write to the file %s.";
    // The template must contain exactly one substitution. None leads to err_pktools_nosubst and
    // two or more lead here, since it would be unclear which of them is meant.
    map["err_pkg_tools_mlt"] =
        "Failed to create pkgtools configuration file:\n"
        "The template %s contains multiple substitutions.";
    map["err_pktools_nosubst"] =
        "Failed to create pkgtools configuration file:\n"
        "The template %s contains no substitutions.";
    map["err_pim_install"] = "Unable to copy the file tarnix.install.mk to the destination directory %s.";
    map["err_cvsuping"] = "Unable to update the system ports using the cvsup utility:";
    map["err_make_idx"] = "Failed to create the ports index file.";
    map["err_portopt_get"] = "Failed to retrieve default port option values for the port %s";
    map["err_port_idx"] = "Failed to append product ports description to the ports index:";
    // The version found comes first and the least version needed second. With 2.1 found and 2.4
    // needed it reads "utility version 2.1; however, a version 2.4 or later is required"; swapped,
    // the message would contradict itself.
    map["err_pupgr_port_old"] =
        "The ports collection found in your system is outdated.\n"
        "It provides the portupgrade utility version %s; however, a version %s or later is required for installation of the product.";
    map["err_sysports_install"] = "Failed to install the system ports collection:";
    map["err_prodports_install"] = "Failed to install product ports:";
    map["err_ports_no_template"] = "Unable to find the configuration file template %s.";

    // Self-upgrade of the installer
    map["err_self_upgrade_no_md5sum"] = "Unable to download the MD5 sum for the new Corvane Installer binary.";
    map["err_selfupg_avail_ver_too_low"] = "The version %s that was downloaded is not suitable for installation of the product you selected.";
    map["err_unable_to_satisfy_version"] =
        "The required version '%s' was not found on the server.\n"
        "This could happen because of configuration error at the download site.";
    // Ends in a colon and a blank, so the reason goes on in the same line. Without that blank the
    // reason would stick to the colon.
    map["err_self_upgrade_failed"] = "Unable to obtain the latest version of Corvane Products Installer: ";
    // The rule is that of the owed set-up directory: the right owner, and no write access for
    // anyone else. A cache directory with mode 775 fails it, one with 755 and the right owner
    // meets it.
    map["err_self_upgrade_unsafe_cache"] =
        "The cache directory %s is not safe: it must belong to the user running the installer, and no one else may "
        "write to it.";
    // Tells the user that nothing is lost when the wizard is left early: the set-up stays recorded
    // as owed and comes first in the next installation or upgrade run.
    map["err_owed_setup_left_owed"] =
        "The set-up of %s that an earlier run left undone was not done: it waits for an installation, and the "
        "wizard ended without one. It stays owed: the next installation or upgrade run does it first.";
    // A heading for what the tool itself said. It has neither a place nor a line break, so the
    // caller has to add both the separator and the quoted output.
    map["err_apt_get_reported"] = "apt-get reported:";
}
