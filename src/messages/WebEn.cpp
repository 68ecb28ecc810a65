/*
 * Fills the message table that the language loaders share with the English wording of the web
 * pages, by plain assignments with no branches. The Spanish and French loaders write over the same
 * keys, so this one has to run before them: run later, it would put English back over a
 * translation. A new text belongs here first, because a key without a translation keeps its
 * English text. Many texts are parts of a sentence, or carry an outer space, a %s or a backslash
 * escape, and a translation has to keep that shape. Keys are plain strings, so the compiler does
 * not notice a misspelled one.
 */
#include "../common/Messages.h"

// English web group: the texts of the web interface ("web_" keys). The pages insert them
// into markup and scripts unescaped, so only the texts that need it hold markup.
void Messages::messages_rep::loadWebEn() {
    // Every page
    map["web_caption"] = "Corvane Products Installer";
    map["web_copyright"] = "1999-2010 Corvane";
    map["web_copyright_notice"] = "All rights reserved.";
    // These three texts tell apart how far the reading of a reply got: no root element, a root of
    // another name, or no status attribute. The spelling "responce" is part of the key and has to
    // be the same wherever the key is stored or read.
    map["web_err_pl_responce_no_root"] = "Bad response from backend: no root element.";
    map["web_err_pl_responce_wrong_root"] = "Bad response from backend: wrong root element.";
    map["web_err_pl_responce_no_status"] = "Bad response from backend: the status attribute is missing.";

    // Login page
    map["web_intro1"] = "Install and update Corvane products with";
    map["web_intro2"] = "Corvane Products Installer";
    map["web_language"] = "Language";
    map["web_user_notice"] = "You must log in to the user account in the operating system. The account must be assigned the right to install software.";
    map["web_login"] = "Login name";
    map["web_password"] = "Password";
    map["web_submit_user"] = "Log In";
    map["web_bad_login"] = "Unable to log you in. Check whether you entered the right login name and password, and that the user account exists in the system.";
    map["web_wait_note"] = "Loading your system configuration... It might take several minutes";

    // Page headings and tabs
    map["web_short_intro"] = "Install and Update Corvane Products";
    map["web_short_or_intro"] = "Install or Upgrade Corvane Products";
    map["web_summary_page"] = "Summary";
    map["web_preferences_page"] = "Updates source and installation settings";

    // Summary page "/summary.html"
    map["web_ins_upg_product"] = "Install or Upgrade Product";
    map["web_ins_upg_product_rem"] = "Install a new product or upgrade an existing one";
    map["web_update_components"] = "Update Components";
    map["web_update_components_rem"] = "Update the components for which there are available updates";
    map["web_add_components"] = "Add Components";
    map["web_add_components_rem"] = "Add components for an installed product";
    map["web_products_summary"] = "Products summary:";
    map["web_product_upgrade_avail"] = "Latest version available:";
    map["web_product_update_avail"] = "Component updates are available";
    map["web_product_not_installed"] = "Not installed";
    map["web_prodversion_details"] = "Details";
    map["web_product_details"] = "Product description";
    // The %s between the parentheses stands for the operating system. Each language needs it
    // exactly once, so that the text still matches the one value put into it. The link is relative
    // and resolves against the address of the page that shows the text.
    map["web_releases_no_avail"] = "There are no products for your operating system<br>( %s ) available<br> from the selected source.<br><br>You can try <a href=\"preferences.html\">using another source</a>.<br>";
    // Runs on into web_terms_conditions, which is why it ends in an article and has no full stop.
    map["web_vantrell_using"] = "By using Corvane Products Installer, you agree to the";
    map["web_terms_conditions"] = "Terms and Conditions";
    map["web_warn_server"] = "The Updates server is not accessible at the moment. Therefore, no information about available and already installed products and updates can be shown, and no operations can be performed.";
    // Together with the next three texts this makes one sentence: "Try reconnecting, or check the
    // Updates server settings." That is why web_check_settings begins in lower case and the full
    // stop is a text of its own.
    map["web_try_reconnect"] = "Try reconnecting";
    map["web_warn_server_or"] = ", or";
    map["web_check_settings"] = "check the Updates server settings";
    map["web_warn_server_end"] = ".";
    map["web_selfupgrade_prepare"] = "Downloading new Corvane Products Installer version...";
    map["web_selfupgrade_ready"] = "Corvane Products Installer was updated.";
    // The progress page shows this after a stop, as the Spanish and French loaders group it. The
    // place of a key within a loader has no effect, since each assignment stands alone.
    map["web_installation_stopped"] = "The installation was stopped before it was complete.";

    // Self-upgrade notice
    map["web_selfupgrade_autorefresh1"] = "This page will automatically refresh in a while.<br>If you experience any difficulties, follow this ";
    map["web_selfupgrade_autorefresh2"] = "link";
    map["web_selfupgrade_autorefresh3"] = ".";

    // Preferences page "/preferences.html"
    map["web_product_source"] = "Corvane products and updates source";
    map["web_download_from"] = "Download installation files from";
    map["web_official_server"] = "Official Corvane Updates server";
    map["web_mirror_server"] = "Mirror server";
    map["web_local_media"] = "Local media";
    map["web_storage_directory"] = "Store installation files in directory";
    // The mirror setting asks for the URL of the directory that holds the .inf3 file, while
    // web_local_path asks for the path of the file itself. Users enter the wrong thing if a
    // rewording blurs this.
    map["web_mirror_url"] = "URL to the directory with .inf3 file ";
    map["web_local_path"] = "Absolute path to the .inf3 file ";
    map["web_proxy_using"] = "Connect using a proxy";
    map["web_proxy_address"] = "Proxy address and port";
    map["web_proxy_auth"] = "Require authentication";
    map["web_freebsd_ports"] = "FreeBSD ports";
    map["web_ports_snapshot"] = "Use ports snapshot";
    map["web_ports_tarball"] = "URL to FreeBSD ports collection tarball";
    map["web_ports_unpack_dir"] = "Unpack ports collection to directory";
    map["web_ports_cvsup"] = "Update ports using the cvsup utility";
    // Continues web_ports_cvsup, hence the lower case: "Update ports using the cvsup utility",
    // "from URL".
    map["web_ports_cvsup_url"] = "from URL";
    map["web_mastersite_override"] = "Override the default location for distribution files with the following";
    map["web_mastersite_hint"] = "One URL or local path per line";
    map["web_installer_settings"] = "Installer settings";
    map["web_interface_language"] = "Interface language";
    map["web_save_preferences"] = "Save";
    map["web_discard_changes"] = "Discard changes";
    map["web_required_preferences"] = " - required fields";
    map["web_bad_fields_values"] = "Some fields contain improper values. Please specify proper values.";
    // Port numbers have 16 bits, so 65535 is the highest. Both limits are typed into the text, and
    // a change of the accepted range means editing each language.
    map["web_bad_proxy_port"] = "Please specify a port number from 1 to 65535.";

    // Product selection page "/iup.html"
    map["web_select_products"] = "Select the products you want to install or upgrade:";
    map["web_preview_components"] = "Preview components selection";
    map["web_installed_version"] = "Installed version:";
    map["web_installation_type"] = "Installation type:";
    map["web_upgrade_to"] = "Upgrade to:";
    map["web_continue"] = "Continue";
    map["web_cancel_installation"] = "Cancel installation";
    // The doubled backslash stores two characters, a backslash and an n, not a line break. Inside
    // a quoted script string they become the break, so "Cancel anyway?" starts a second line. With
    // a single backslash a real break would land inside the script string, and the script would
    // not parse.
    map["web_iup_cancel_confirm"] =
        "Product installation was not finished.\\nCancel anyway?";
    // Here the escape is a real line break, and the two literals join into one string. In markup
    // the break and the space that opens the second literal collapse into one space: "product
    // versions installed". Unlike the confirmations, this text cannot stand in a quoted script
    // string as it is.
    map["web_products_allready_installed"] =
        "You already have the latest product versions\n"
        " installed. Installation will not continue.";
    // A translation may move the %s to suit its grammar but has to keep it exactly once.
    map["web_release_setup_owed"] = "The set-up of %s is not done yet: installing this release runs that set-up.";
    map["web_bestwith_intro"] = "The product versions you selected do not work well together. We recommend that you select the product versions as follows:";
    // Quotes the label of a button, so "Continue" has to stay equal to web_continue. The same
    // holds for web_components_deps_outtro.
    map["web_bestwith_outtro"] = "Select other product versions, or click Continue to proceed with the selected product versions.";
    map["web_works_better"] = " works better with ";
    map["web_instead_of"] = "You have selected: ";

    // Component selection pages "/select_components.html", "/update_components.html", "/add_components.html"
    map["web_components_intro"] = "Select the components you want to install or update. Clear the check boxes corresponding to the components that you do not want to install or update. If a new product version contains alternative components, then the currently used component is marked with an asterisk (*).";
    map["web_components_update"] = "Below is a list of components for which updates are available. Select the components that you want to update.";
    map["web_components_add"] = "Select the components that you want to add. Already installed components are selected automatically. If there are alternative components, then the currently selected components are marked with asterisks (*).";
    map["web_update_components_intro"] = "Update Product Components";
    map["web_add_components_intro"] = "Add Product Components";
    map["web_components_all_select"] = "Select all";
    map["web_components_all_deselect"] = "None";
    // The text offers the components that are not installed, although the key reads the other way
    // round. Go by the text when translating or using it.
    map["web_show_only_installed"] = "Show only not installed components";
    map["web_compcount1"] = "";
    // Goes between two counts, with web_compcount3 after the second: 3 and 12 give "3 of 12
    // selected". The spaces are part of the texts, and trimming them would glue the numbers to the
    // words.
    map["web_compcount2"] = " of ";
    map["web_compcount3"] = " selected";
    map["web_components_deps_intro1"] = "Installation of the selected components requires that the following components be also installed:";
    map["web_components_deps_intro2"] = "";
    map["web_compdep_for"] = "For ";
    map["web_components_deps_outtro"] = "To install all the required components, click Continue. To cancel installation of components, clear the corresponding check boxes.";
    map["web_install_product_legend1"] = "Status of components: ";
    map["web_install_product_legend2"] = "up-to-date";
    map["web_install_product_legend3"] = "updates available";
    map["web_install_product_legend4"] = "not installed";
    map["web_cancel_modifying"] = "Cancel modifying";
    map["web_cancel_updating"] = "Cancel updating";
    // Adding and updating components have a question each, which names the operation that would be
    // dropped. Both hold the same two-character break as web_iup_cancel_confirm.
    map["web_ac_cancel_confirm"] =
        "Addition of components was not finished.\\nCancel anyway?";
    map["web_uc_cancel_confirm"] =
        "Updating of components was not finished.\\nCancel anyway?";

    // Component settings page "/cp.html"
    map["web_components_params"] = "Some components selected for installation or upgrade require that you specify certain parameters. All fields are required.";
    map["web_bad_param_values"] = "Some fields are empty or contain improper values. Please specify the required information.";
    map["web_params_note"] = "All fields are required";
    // Word for word the text of web_iup_cancel_confirm, but under its own key, which lets a
    // translation phrase the two pages differently.
    map["web_install_cancel_confirm"] =
        "Product installation was not finished.\\nCancel anyway?";
    map["web_err_pl_responce_no_prodname"] = "Bad response from backend: product name is missing.";

    // Installation progress page "/install_progress.html"
    map["web_progress_caption"] = "Processed products:";
    map["web_progress_page"] = "Installation progress";
    map["web_progress_install"] = "Install";
    map["web_progress_upgrade"] = "Upgrade to";
    map["web_progress_waiting"] = "Waiting...";
    map["web_inprogress"] = "In progress...";
    map["web_progress_installed"] = "Installed";
    map["web_progress_upgraded"] = "Upgraded";
    map["web_operations_log"] = "Operations log:";
    // The 30 minutes are typed into the text and do not follow the real limit, so a new limit
    // means editing this key in each language.
    map["web_progress_inactivity"] = "Note: Installer closes automatically after 30 minutes of inactivity. In such a case, to continue working with Installer, you will need to start the Installer again.";

    // The page that asks before an address that changes something, opened without the session's value
    map["web_ask_once_address"] = "The address you opened changes what the installer does:";
    map["web_ask_once_only_yours"] = "Go on only if you typed or chose this address yourself. A page of another site may hold it too.";
    map["web_ask_once_go_on"] = "Go on";
    map["web_ask_once_back"] = "Back to the installer";
    map["web_ask_once_why"] = "The installer asks because the address came without the mark that its own pages give every link and form: it cannot tell whether you opened it or a page of another site did.";
    map["web_ask_once_stop"] = "Stop the installation";
    map["web_ask_once_clear"] = "Discard your choice of products and components";
    map["web_ask_once_language"] = "Change the language to ";
    map["web_ask_once_go_to"] = "Go on to: ";

    // Keys that nothing shows
    map["web_ports_product_sn"] = "Use ports snapshot shipped with the product";
    map["web_global_params"] = "Global configuration applied to all selected products";
    map["web_err_pl_responce"] = "Unable to retrieve a list of products.";
    map["web_err_pl_responce_no_products"] = "Bad response from backend: there is no products list.";
    map["web_err_pl_responce_no_prodid"] = "Bad response from backend: product identifier is missing.";
}
