/*
 * Gives the web pages their Traditional Chinese wording by storing each text in the map of
 * messages_rep under its key. Keys and grouping run parallel to the Simplified Chinese loader,
 * which makes the two easy to compare line by line. The texts are not a mere change of characters,
 * however: the vocabulary differs as well, so a correction in one has to be reworded for the
 * other. Split sentences, %s and HTML tags follow the same pattern in both and should be changed
 * together.
 */
#include "../common/Messages.h"

// Traditional Chinese web group (Taiwan usage): the texts go into the pages as they are, so none
// holds a line feed, an apostrophe or "&", and Chinese runs straight into the names and numbers
// that the pages put beside it. The proxy keeps its Latin name. The recommended product stands
// inside web_works_better's sentence (PlacesZhTw.cpp).
void Messages::messages_rep::loadWebZhTw() {
    // Every page
    map["web_caption"] = "Corvane產品安裝程式";
    map["web_copyright"] = "1999-2010 Corvane版權所有";
    map["web_copyright_notice"] = "保留所有權利。";
    map["web_err_pl_responce_no_root"] = "後台負回應: 無root元素。";
    map["web_err_pl_responce_wrong_root"] = "後台負回應: root元素錯誤。";
    map["web_err_pl_responce_no_status"] = "後台負回應: 內容狀態遺失。";

    // Login page
    map["web_intro1"] = "安裝並更新Corvane產品";
    map["web_intro2"] = "Corvane產品安裝程式";
    map["web_language"] = "語言";
    // Shows why converting the characters is not enough: software is "軟體" here but "软件" in
    // Simplified, and the user account is "使用者帳戶" instead of "用户帐户".
    map["web_user_notice"] = "您必須登入作業系統中的使用者帳戶。該帳戶必須具有安裝軟體的權限。";
    map["web_login"] = "登入名";
    map["web_password"] = "密碼";
    map["web_submit_user"] = "登入";
    map["web_bad_login"] = "無法登入。請檢查您輸入的登入名和密碼是否正確，以及系統中是否存在該使用者帳戶。";
    map["web_wait_note"] = "載入系統設定... 請稍候";

    // Page headings and tabs
    map["web_short_intro"] = "安裝並更新Corvane產品";
    map["web_short_or_intro"] = "安裝或更新Corvane產品";
    map["web_summary_page"] = "摘要";
    map["web_preferences_page"] = "更新源和安裝設定";

    // Summary page
    map["web_ins_upg_product"] = "安裝或升級產品";
    map["web_ins_upg_product_rem"] = "安裝新產品或升級現有產品";
    map["web_update_components"] = "更新組件";
    map["web_update_components_rem"] = "更新有可用更新的組件";
    map["web_add_components"] = "新增組件";
    map["web_add_components_rem"] = "為已安裝的產品新增組件";
    map["web_products_summary"] = "產品摘要:";
    map["web_product_upgrade_avail"] = "可用的最新版本:";
    map["web_product_update_avail"] = "有可用的組件更新";
    map["web_product_not_installed"] = "未安裝";
    map["web_prodversion_details"] = "詳細資訊";
    map["web_product_details"] = "產品描述";
    // The text is inserted as markup, so the tags break the lines and the link leads to the
    // preferences page. %s takes the operating system and must stay single; any other percent sign
    // would be read as a conversion by printf-style filling.
    map["web_releases_no_avail"] =
        "所選來源中沒有<br>( %s )適用於<br>您作業系統的產品。<br><br>請使用<a href=\"preferences.html\">其他來源</a>。<br>";
    // Leads straight into web_terms_conditions, giving "即被視為您同意協定及條款".
    map["web_vantrell_using"] = "使用Corvane產品安裝程式，即被視為您同意";
    map["web_terms_conditions"] = "協定及條款";
    map["web_warn_server"] =
        "更新伺服器目前無法存取。因此，無法顯示有關可用及已安裝的產品和更新的資訊，也無法執行任何操作。";
    map["web_try_reconnect"] = "嘗試重新連線";
    // The comma, its space and "或" form one piece. The space stands before "或" only, so
    // web_check_settings joins on without a gap.
    map["web_warn_server_or"] = ", 或";
    map["web_check_settings"] = "檢查更新伺服器設定";
    map["web_warn_server_end"] = ".";
    map["web_selfupgrade_prepare"] = "正在下載新版Corvane產品安裝程式...";
    map["web_selfupgrade_ready"] = "Corvane產品安裝程式已更新。";

    // Self-upgrade notice
    map["web_selfupgrade_autorefresh1"] = "此頁稍後會自動更新。<br>若遇到任何問題，請按一下";
    // Completes "請按一下" from the piece before it, and web_selfupgrade_autorefresh3 adds the full
    // stop. Only this word is meant as the link text, so the stop stays outside the link.
    map["web_selfupgrade_autorefresh2"] = "連結";
    map["web_selfupgrade_autorefresh3"] = ".";

    // Preferences page
    map["web_product_source"] = "Corvane產品和更新源";
    map["web_download_from"] = "從以下位置下載安裝檔案";
    map["web_official_server"] = "Corvane官方更新伺服器";
    map["web_mirror_server"] = "鏡像伺服器";
    map["web_local_media"] = "本機光碟";
    map["web_storage_directory"] = "將安裝檔案儲存到目錄";
    map["web_mirror_url"] = ".inf3檔案目錄URL";
    map["web_local_path"] = ".inf3檔案絕對路徑";
    map["web_proxy_using"] = "使用Proxy伺服器連線";
    map["web_proxy_address"] = "Proxy伺服器位址和連接埠";
    map["web_proxy_auth"] = "需要驗證";
    // "連接埠" names both the FreeBSD ports and the network port of the proxy, so any change of term
    // has to be decided separately for each use.
    map["web_freebsd_ports"] = "FreeBSD連接埠";
    map["web_ports_snapshot"] = "使用連接埠集截圖";
    map["web_ports_tarball"] = "FreeBSD連接埠集壓縮包URL";
    map["web_ports_unpack_dir"] = "將連接埠集解壓縮到目錄";
    map["web_ports_cvsup"] = "使用cvsup實用程式更新連接埠";
    map["web_ports_cvsup_url"] = "來源URL";
    map["web_mastersite_override"] = "使用以下位置取代發佈檔案的預設位置";
    map["web_mastersite_hint"] = "每行一個URL或本機路徑";
    map["web_installer_settings"] = "安裝程式設定";
    map["web_interface_language"] = "介面語言";
    map["web_save_preferences"] = "儲存";
    map["web_discard_changes"] = "放棄變更";
    map["web_required_preferences"] = " - 必填欄位";
    map["web_bad_fields_values"] = "某些欄位包含不正確的值。請指定正確的值。";
    // Gives the full usable range: 16 bits end at 65535, and 0 is not a port to connect to.
    map["web_bad_proxy_port"] = "請指定1到65535之間的連接埠號碼。";

    // Product selection page
    map["web_select_products"] = "選擇要安裝或升級的產品:";
    map["web_preview_components"] = "預覽所選版本";
    map["web_installed_version"] = "已安裝版本:";
    map["web_installation_type"] = "安裝類型:";
    map["web_upgrade_to"] = "升級到:";
    map["web_continue"] = "繼續";
    map["web_cancel_installation"] = "取消安裝";
    // In memory this holds a backslash and an n, which the script turns into the line break. The
    // other three confirmations are built the same way, and web_install_cancel_confirm has exactly
    // this wording.
    map["web_iup_cancel_confirm"] = "產品安裝未完成。\\n仍要取消？";
    // One string without a break, because white space between Chinese sentences would be visible
    // on the page.
    map["web_products_allready_installed"] = "您已安裝最新版產品。無需繼續安裝。";
    // The name that replaces %s is the subject's owner, tied on by "的" without a space. The second
    // sentence speaks of "該設定" and so needs no second argument.
    map["web_release_setup_owed"] = "%s的設定尚未完成。安裝此版本將執行該設定。";
    map["web_bestwith_intro"] = "所選的產品版本不相容。建議您選擇下列產品的版本:";
    // "按一下繼續" refers to the button labelled by web_continue; the same words return in
    // web_components_deps_outtro. All three have to agree.
    map["web_bestwith_outtro"] = "請選擇其他產品版本，或按一下繼續，使用所選的產品版本繼續操作。";
    // The product name goes after the first character: "與B 3搭配工作良好". Without it the sentence has
    // no object, and any text added before "與" shifts the place that PlacesZhTw.cpp is concerned
    // with.
    map["web_works_better"] = "與搭配工作良好";
    map["web_instead_of"] = "您已選擇: ";

    // Component selection pages
    map["web_components_intro"] =
        "選擇要安裝或更新的組件。清除不想安裝或更新的組件所對應的核取方塊。如果新產品版本包含可替代組件，"
        "則目前所用組件標有星號(*)。";
    map["web_components_update"] = "以下是有可用更新的組件清單。請選擇要更新的組件。";
    // Tells the user two things that the page shows without further words: installed components
    // come already ticked, and the star marks the current choice among alternatives.
    map["web_components_add"] =
        "選擇要新增的組件。已安裝的組件會被自動選取。如果有可替代組件，則目前所選組件標有星號(*)。";
    map["web_update_components_intro"] = "更新產品組件";
    map["web_add_components_intro"] = "新增產品組件";
    map["web_components_all_select"] = "全選";
    map["web_components_all_deselect"] = "無";
    // Limits the list to components that are not installed ("未安裝"); the key leaves out the "not".
    map["web_show_only_installed"] = "僅顯示未安裝的組件";
    map["web_compcount1"] = "";
    // Sits between the two numbers, with web_compcount3 after them: 3 and 12 become "3/12已選".
    map["web_compcount2"] = "/";
    map["web_compcount3"] = "已選";
    map["web_components_deps_intro1"] = "安裝所選組件還需要安裝以下組件:";
    map["web_components_deps_intro2"] = "";
    // The name follows without a space, where the Dutch and Russian texts need one.
    map["web_compdep_for"] = "適用於";
    map["web_components_deps_outtro"] = "若要安裝所有必要的組件，請按一下繼續。若要取消安裝組件，請清除相應的核取方塊。";
    map["web_install_product_legend1"] = "組件狀態: ";
    map["web_install_product_legend2"] = "最新";
    map["web_install_product_legend3"] = "可用更新";
    map["web_install_product_legend4"] = "未安裝";
    map["web_cancel_modifying"] = "取消修改";
    map["web_cancel_updating"] = "取消更新";
    map["web_ac_cancel_confirm"] = "新增組件未完成。\\n仍要取消？";
    map["web_uc_cancel_confirm"] = "更新組件未完成。\\n仍要取消？";

    // Component settings page
    map["web_components_params"] = "所選安裝或升級的某些組件需要您指定特定參數。所有欄位均為必填欄位。";
    // Covers empty fields as well as wrong values, because each field on this page is required;
    // web_bad_fields_values speaks of wrong values only.
    map["web_bad_param_values"] = "某些欄位為空或包含不正確的值。請指定所需資訊。";
    map["web_params_note"] = "所有欄位均為必填欄位";
    map["web_install_cancel_confirm"] = "產品安裝未完成。\\n仍要取消？";
    map["web_err_pl_responce_no_prodname"] = "後台負回應: 缺少產品名稱。";

    // Installation progress page
    map["web_progress_caption"] = "已處理的產品:";
    map["web_progress_page"] = "安裝進度";
    map["web_progress_install"] = "安裝";
    map["web_progress_upgrade"] = "升級到";
    map["web_progress_waiting"] = "請稍候...";
    map["web_inprogress"] = "處理中...";
    map["web_progress_installed"] = "已安裝";
    map["web_progress_upgraded"] = "已升級";
    map["web_operations_log"] = "操作日誌:";
    // Also tells the user how to go on after the 30 minutes: start the installer again. The number
    // has to be changed here if the limit changes.
    map["web_progress_inactivity"] =
        "注意: 30分鐘後若無任何操作，則會自動關閉安裝程式。在此情況下，若要繼續安裝，則需再次啟動安裝程式。";
    // First line of the confirmation question. The action named after the colon comes from one of
    // the four texts at the end of this group, and the user answers with web_ask_once_go_on or
    // web_ask_once_back.
    map["web_ask_once_address"] = "您開啟的位址會變更安裝程式的動作:";
    map["web_ask_once_only_yours"] = "僅當此位址是您自己輸入或選擇的時才繼續。其他網站的頁面也可能包含此位址。";
    map["web_ask_once_go_on"] = "繼續";
    map["web_ask_once_back"] = "返回安裝程式";
    // Gives the reason as a missing mark and leaves open who opened the address, since the
    // installer cannot tell a typed address from one opened by another site's page.
    map["web_ask_once_why"] = "安裝程式之所以詢問，是因為此位址缺少安裝程式自己的頁面為每個連結和表單加上的標記，它無法判斷是您開啟的，還是其他網站的頁面開啟的。";
    map["web_ask_once_stop"] = "停止安裝";
    map["web_ask_once_clear"] = "放棄所選的產品和組件";
    map["web_ask_once_language"] = "將語言變更為";
    // Ends without a colon or space so that the page name can follow directly; Dutch and Russian
    // use both.
    map["web_ask_once_go_to"] = "繼續前往";

    // Keys that nothing shows
    map["web_ports_product_sn"] = "使用產品附帶的連接埠集截圖";
    // Set in the two Chinese loaders but not in the Dutch and Russian ones, as are the other keys
    // of this group.
    map["web_global_params"] = "適用於所有所選產品的全域設定";
    map["web_err_pl_responce"] = "無法擷取產品清單。";
    map["web_err_pl_responce_no_products"] = "後台負回應: 沒有產品清單。";
    map["web_err_pl_responce_no_prodid"] = "後台負回應: 缺少產品識別碼。";

    // The progress page after a stop
    map["web_installation_stopped"] = "安裝在完成前已停止。";
}
