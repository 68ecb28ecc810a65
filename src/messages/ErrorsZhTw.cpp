/*
 * Puts the Traditional Chinese wording of errors and refused parameter values into the message
 * table. Control runs straight down one method without a branch or loop, and each statement hands
 * one finished literal to one key, replacing what the key held. The texts carry plain %s marks
 * without positions, so a translator may reword around them but not change their number or order.
 * Whole messages, openings that end in a colon and short fragments are stored alike; how a text
 * ends shows how it joins its neighbours.
 */
#include "../common/Messages.h"

// Traditional Chinese errors group ("err_" and "param_" keys, Taiwan usage), stored after the
// console and web groups, so its err_rc_param is the one that stays. Values are taken in the
// English order; where the sentence names them otherwise it is built around that order. Keys it
// lacks keep their English text.
void Messages::messages_rep::loadErrorsZhTw() {
    // Command line, rc file and console input
    map["err_unkn_option"] = "您指定了未知的選項。";
    // Ends in a colon and \n because the list of stray arguments comes after the text and not
    // through a %s. Keep both when rewording, or the first argument lands on the same line.
    map["err_unkn_arg"] =
        "命令行解析錯誤: 選項之後不得再有任何參數。\n"
        "在最後一個選項之後找到下列參數:\n";
    // Takes the two clashing options. They stand directly against the Chinese characters, so --a
    // and --b give 不可以同時使用選項--a和--b。
    map["err_cmd_override"] =
        "您已指定組合錯誤的選項。\n"
        "不可以同時使用選項%s和%s。\n"
        "請參照安裝程式說明頁面獲取詳細資訊(執行Corvane產品安裝程式和--help選項)。";
    map["err_comp_sel"] =
        "您所指定的選項不可以同時使用：--install-everything 和 --install-component。\n"
        "決定您是否需要安裝所有或所選元件，並使用相應選項。";
    map["err_relid_relready"] = "您已指定發行版。";
    map["err_no_command"] =
        "您未指定指令選項。\n"
        "若要檢視指令選項清單，請執行Corvane產品安裝程式和--help選項。";
    // Value, then parameter. If maybe was given for X, the user reads “maybe”，該值不適用於參數“X”; with
    // the two swapped, the parameter would be shown as the wrong value. yes and no stay in English
    // because they are what the user has to type.
    map["err_bool_val"] =
        "您指定了錯誤的值“%s”，該值不適用於參數“%s”。\n"
        "對於此參數，您僅可以使用“yes”或“no”值。";
    map["err_rcfile_open"] = "無法讀取安裝程式的設定檔 %s。";
    map["err_rc_syntax"] = "Corvane產品安裝程式設定檔中存在語法錯誤:";
    // A naming rule: the rc reader raises it for a name that does not begin with a letter, and
    // the rc keys' handling writes it straight before an unknown 'KEY' = 'value'.
    map["err_rc_param"] = "參數名必須以字母開始。";
    map["err_rc_line"] =
        "'%s'\n"
        "所有行的格式應為“parameter_name=parameter_value”。";
    map["err_rc_eqsign"] =
        "'%s'.\n"
        "一個等號 (=) 丟失。\n"
        "所有行的格式應為“parameter_name=parameter_value”。";
    // The quoted piece comes before the reason on the same line, so for ABC the text starts with
    // 'ABC' - 參數值丟失。 err_rc_line and err_rc_eqsign put a line break after the quoted piece
    // instead.
    map["err_rc_value"] =
        "'%s' - 參數值丟失。\n"
        "所有行的格式應為“parameter_name=parameter_value”。";
    map["err_noquote_closed"] = "未找到右引號。";
    map["err_csv_no_quote"] =
        "逗號分隔的清單格式錯誤。\n"
        "指定包含空格的值時，\n"
        "請用雙引號將每個值括起來。";
    map["err_spsepval"] =
        "行“%s”中存在語法錯誤：\n"
        "您應使用空格分隔各個值。";
    map["err_malfrm_src"] = "您指定的其他來源不正確。";
    // The counts follow the fields of ADDITIONAL_SOURCE in err_downgrade: type, priority, url, and
    // optionally username together with password. That makes 3 or 3 + 2 = 5, so one credential
    // without the other does not fit.
    map["err_bad_src_nargs"] = "請指定三或五個參數。";
    map["err_src_args"] = "指定的其他來源錯誤: '%s'";
    // Both bounds are written out and included, so 1000 is already too high. The same numbers
    // stand in err_downgrade, where 999 is called the highest priority; the two texts must not
    // drift apart.
    map["err_src_priority"] =
        "您使用 --add-source 選項指定了錯誤的其他來源：\n"
        "您需要在從 1 到 999 的範圍內指定優先順序。";
    map["err_src_xmlblist"] = "您不可以同時使用選項 --enable-xml-output 和 --show-os-list。";
    map["err_holdpkgs_list"] = "安裝程式設定檔中為 HOLD_PACKAGES 參數指定的值不正確。";
    map["err_instpkg_list"] = "您為 --install-package 選項指定的參數不正確。";
    // Packages go by two words in this group, 套裝程式 here and 程式包 in texts such as
    // err_cache_pkgvers. A search for one of them does not find all the package messages.
    map["err_no_package"] = "未找到您所選的套裝程式 %s。";
    map["err_mirr_src"] = "只能從網路來源建立鏡像，不能從本機路徑建立鏡像。";
    // Names the options in the order they must be given, release first and build second. The
    // sentence is useful for that order alone, so it has to survive any rewording.
    map["err_mirror_order"] =
        "您指定選項的順序錯誤。\n"
        "您應先使用 --select-release-id 選項指定發行版，然後使用 --mirror-os 選項指定要下載的內部版本。";
    map["err_build_notfound"] =
        "您指定的產品內部版本無法使用。\n"
        "請使用 --mirror-os 選項指定另一內部版本。";
    map["err_kern_inst"] =
        "安裝此產品版本需要允許安裝程式實用程式安裝核心程式包。\n"
        "若要執行此操作，您需要使用 --allow-kernel-install 選項執行安裝程式實用程式，重新開始安裝。";
    map["err_no_pkg_local_src"] = "此作業系統不支援從本機來源安裝。";
    // Line breaks are set by hand, and one falls between --ssl-cert and its path, so the sample
    // command spans two lines. The last \n closes the notice before any further output. There is
    // no %s: the file names are examples.
    map["err_ssl_strong_recomended"] =
        "警告: 建議您連線到基於Web的安全安裝精靈，防止管理密碼\n"
        "被第三方攔截。若要執行此操作，執行指令\n"
        "installer_file_name --web-interface --ssl-cert\n"
        "/root/my_server_cert.pem，其中/root/my_server_cert.pem是\n"
        "SSL憑證檔案路徑，您會用到此憑證確保Panel連線安全。 \n"
        "此有效的SSL憑證應向憑證授權單位購買，或是自我簽署的SSL憑證。\n"
        "如果您瞭解安全風險，並且不想使用安全連線，請執行指令\n"
        "installer_file_name --web-interface --without-ssl。\n";
    // Ctrl + D is how a terminal user signals the end of input, so this text explains why the
    // session ended and does not complain about a wrong answer.
    map["err_user_lost"] = "您剛已按下Ctrl + D結束工作階段。";
    map["err_not_float_number"] = "請指定十進位數，如1.5";
    map["err_not_email"] = "請指定郵件位址，格式user@example.com";
    map["err_not_domain"] = "請指定網域名稱，格式host.example.com";
    // Accepts either form, a domain name or an IP address, whereas err_not_domain asks for a
    // domain name alone. Neither repeats the refused input, so no argument is needed.
    map["err_not_hostname"] = "請指定網域名稱(如example.com)或IP位址";
    map["err_not_url"] = "請指定URL，格式protocol://path";
    map["err_passwds_missmatch"] = "指定的密碼不相符";

    // Internal errors
    map["err_undef_wmode"] = "main 第 348 行出現內部錯誤：未知的操作模式。";
    // Class and function names and the places given with them are plain text in these internal
    // errors. Leave them untranslated and unfilled: there is no %s for them.
    map["err_unkn_pkgsys"] = "main 第 144 行出現內部錯誤：未知的程式包系統。";
    map["err_no_debpartver"] = "DebVersion 第 &lt;line number&gt; 行出現內部錯誤";
    map["err_bad_semnum"] = "嘗試鎖定檔案時出錯。 Lock 第 .. 行出錯";
    map["err_basepkg_noread"] = "內部錯誤：Package 類別不支援 readInfo() 方法";
    map["err_unkn_pkgtype"] = "Installer 第 412 行出現內部錯誤：安裝群組中第一個程式包的類型未知。";
    map["err_no_cm"] = "SourceSysStd 第 57 行出現內部錯誤：缺少 ComponentManager 物件。";
    map["err_deb_initobj"] = "內部錯誤：系統設定程式類型不相容。";
    map["err_sysconf_init"] = "內部錯誤：所呼叫函式的順序不正確。";
    map["err_component_not_resolved"] = "ComponentManager 第 233 行出現內部錯誤：未解析元件。";
    map["err_bad_match_arg"] = "Regexp 第 118 行出現內部錯誤：函式 match() 收到 NULL 參數，而不是文字字串。";
    map["err_bad_subexpr"] = "呼叫函式 getNumSubexpr 失敗：此函式只接受包含子運算式的正則運算式。";
    map["err_bad_subexpr2"] = "呼叫函式 matchSub 失敗：此函式只接受包含子運算式的正則運算式。";
    map["err_bad_submatch"] = "呼叫 getMatch 函式失敗：此函式只接受支援子比對的正則運算式。";
    // Directs a caller whose expression has subexpressions from getMatch to matchSub.
    // err_bad_subexpr2 is the counterpart, for matchSub called with an expression that has none.
    map["err_badmatch"] = "呼叫 getMatch 函式失敗：此函式不支援子運算式。子運算式需要使用 matchSub 函式。";
    map["err_empty_version"] = "未指定版本。Version 第 91 行出錯。";
    map["err_unkn_comp_status"] = "為產品元件指派了未知代碼。";

    // External commands, lock file, date, operating system, regular expressions
    map["err_exec_pipefail"] = "無法建立用於處理序間內部通訊的管道。";
    map["err_exec_forkfail"] = "執行外部指令失敗：fork 操作失敗。";
    map["err_exec_systemfail"] = "執行外部指令失敗：system() 操作失敗。";
    // Setting the pipe to non-blocking mode failed, so the output was not read at all.
    // err_exec_pipenoread is for the reading itself and ends in a colon, since a reason follows
    // there.
    map["err_exec_pipenoblock"] = "從所執行的處理序讀取輸出失敗：無法將管道設定為非封鎖模式。";
    map["err_exec_pipenoread"] = "無法從所執行的處理序讀取輸出：";
    map["err_exec_signal"] = "因收到系統發出的未處理訊號，所執行的處理序已終止。";
    map["err_exec_cmd_not_found"] = "執行外部指令失敗 %s: 未找到指令";
    map["err_empty_output"] = "未從 %s 實用程式收到資料。";
    map["err_util_exec"] = "執行 %s 實用程式時出錯。";
    map["err_lock_get"] = "因系統錯誤導致檔案 &lt;file name&gt; 鎖定失敗。";
    map["err_lock_locked"] = "Corvane產品安裝程式已在執行。";
    map["err_lock_file"] = "因系統錯誤導致檔案 %s 鎖定失敗：%s";
    map["err_lock_shutdown"] = "無法解除鎖定檔案 %s";
    map["err_lock_failed"] = "無法鎖定檔案 %s：%s";
    map["err_unlock_failed"] = "無法解除鎖定檔案 %s：%s";
    // File first, reason second. The check for a lock is worded apart from taking it
    // (err_lock_failed) and releasing it (err_unlock_failed), so the user can see at which of the
    // three steps the system refused.
    map["err_lock_test"] = "無法檢查檔案 %s 是否已鎖定：%s";
    map["err_chk_exclusive"] = "檢查Corvane產品安裝程式是否已在執行失敗。";
    map["err_date_get"] = "取得目前日期和時間失敗。";
    map["err_timezone_not_configured"] =
        "系統中沒有/etc/localtime檔案。\n"
        "使用root身分執行tzsetup設定時區";
    map["err_non_digit"] = "數字格式無效。";
    map["err_vendor_define"] = "偵測作業系統廠商失敗。";
    map["err_opsys_define"] = "此版本的Corvane產品安裝程式不支援您的作業系統。";
    map["err_define_osversion"] = "從檔案 %s 擷取作業系統版本失敗";
    map["err_define_os_unameversion"] = "偵測作業系統版本失敗。";
    map["err_define_osarch"] = "偵測系統架構類型失敗：";
    map["err_bad_regexp"] = "無法編譯正則運算式“%s”：%s";
    map["err_regexp_nomem"] = "使用正則運算式搜尋時，系統記憶體不足。";
    // Differs from err_regexp_nomem by its verb alone. They are separate keys, so both need a
    // text, and a change to one normally belongs in the other.
    map["err_regexp_nomem2"] = "執行正則運算式搜尋時，系統記憶體不足。";

    // Files and directories
    map["err_mkdir"] = "建立目錄 %s 失敗：%s";
    map["err_rmfile1"] = "無法刪除檔案 %s，因為 %s 是目錄。";
    map["err_rmfile2"] = "無法刪除檔案 %s：%s";
    map["err_rmdir"] = "無法刪除目錄 %s：%s";
    map["err_rename"] = "無法將檔案 %s 重新命名為 %s：%s";
    map["err_copy1"] = "無法複製檔案 %s，因為沒有此檔案。";
    // Needs the path twice, once as the file to copy and once as the thing that is a directory.
    // With a single argument the second %s would have no value.
    map["err_copy2"] = "無法複製檔案 %s，因為 %s 是目錄，而不是檔案。";
    // Source first, target second. With a and b the text says that a cannot be copied to b because
    // a file of that name exists already.
    map["err_copy3"] = "無法將檔案 %s 複製到 %s，因為已存在同名檔案。";
    map["err_opendir"] = "開啟目錄 %s 失敗：%s。";
    map["err_fileread1"] = "開啟檔案 %s 失敗：%s。";
    map["err_filewrite1"] = "開啟檔案 %s 進行寫入失敗：%s。";
    map["err_fileread2"] = "讀取檔案 %s 失敗：%s。";
    map["err_filewrite2"] = "寫入檔案 %s 失敗：%s。";
    map["err_file_create"] = "無法建立檔案%s";
    map["err_open_missingdir"] = "未找到目錄 %s。";
    map["err_misfile"] = "未找到檔案 %s。";
    map["err_download_mkdir"] = "無法建立目錄 %s。";

    // Package descriptions and package files
    map["err_bad_component"] = "您未在組件描述中指定組件名稱。";
    map["err_bad_pkgtag"] = "Corvane產品安裝程式設定檔中存在錯誤。";
    map["err_cache_pkgvers"] = "程式包描述中缺少版本號碼。";
    map["err_cache_semicolon"] = "程式包描述中的項目格式錯誤：第二個字元不是冒號。";
    // The first line is the general complaint, also used alone in err_cache_descend; the second
    // gives the particular cause, a line too short to be a description.
    map["err_cache_shortline"] =
        "程式包描述格式錯誤：\n"
        "其中一行太短，不能作為描述。";
    map["err_cache_multitag"] = "程式包描述中存在重複項目。";
    map["err_cache_descend"] = "程式包描述格式錯誤。";
    map["err_cache_unexpend"] = "檔案不完整";
    map["err_std_fn_not_match_re"] = "程式包檔案名稱 %s 不正確。";
    map["err_empty_comp"] = "%s 元件中沒有程式包。";
    map["err_pkgread"] = "讀取 %s 程式包檔案失敗。";
    map["err_rpm_read_config"] = "初始化 RPM 程式庫失敗。";
    map["err_rpmdb_open"] = "開啟 RPM 資料庫失敗。";

    // Installed packages of the host
    map["err_deb_info_brief"] =
        "無法擷取系統中所安裝程式包的資訊：\n"
        "從 dpkg-query 實用程式讀取輸出失敗。";
    map["err_deb_info_apt_cache"] = "從 apt 庫擷取 %s 程式包的資訊失敗。";
    map["err_pkg_info_brief"] =
        "無法擷取系統中所安裝程式包的資訊：\n"
        "執行 pkg_info 實用程式失敗。";
    map["err_rpm_info_brief"] =
        "無法擷取系統中所安裝程式包的詳細資訊：\n"
        "從 rpm 實用程式讀取輸出失敗。";
    map["err_rpm_info_full"] = "無法擷取系統中所安裝程式包的詳細資訊：";
    // The second line separates opening the output of rpm, reported here, from reading it,
    // reported by err_rpm_info_full_read_done. err_rpm_info_full ends in a colon instead and
    // leaves the cause to what follows.
    map["err_rpm_info_full_read"] =
        "無法擷取系統中所安裝程式包的詳細資訊：\n"
        "開啟 rpm 實用程式的輸出失敗。";
    map["err_rpm_info_full_read_done"] =
        "無法擷取系統中所安裝程式包的詳細資訊：\n"
        "從 rpm 實用程式讀取輸出失敗。";
    map["err_msi_info_brief"] =
        "無法擷取系統中所安裝程式包的資訊：\n"
        "擷取已安裝產品的清單失敗。";
    map["err_syscache_open"] = "開啟檔案 %s 失敗。";
    map["err_syscache_read"] = "從檔案 %s 讀取程式包描述失敗。";
    map["err_prodpkg_read"] = "讀取產品套裝程式清單失敗。";
    map["err_bad_prodverfile"] = "產品描述檔案 %s 中存在錯誤。";

    // Repository metadata, downloads and checksums
    map["err_ungzip_repodata_primary"] = "無法解壓縮檔案 %s：";
    map["err_repodata_badnumber"] = "檔案 %s 中的數字格式無效，%s。";
    map["err_ungzip_repodata_filelist"] = "無法解壓縮檔案 %s：";
    map["err_repodata_sync"] = "repodata 設定檔 %s 和 %s 所含的程式包清單不相符。";
    map["err_repodata_sync2"] = "repodata 設定檔 %s 和 %s 所含的程式包清單不相符。";
    map["err_repodata_depname"] =
        "repodata 庫“%s”中存在錯誤。\n"
        "缺少相依項目名稱。";
    map["err_repodata_badcond"] = "repodata 庫“%s”中存在錯誤：相依項目描述中存在未知條件“%s”。";
    map["err_curl_init"] = "初始化“curl”下載程式庫失敗。";
    map["err_srcs_empty"] = "無法擷取套裝程式，因為您未指定從何處下載套裝程式。";
    map["err_curl_setup"] = "設定“curl”下載程式庫失敗。";
    // The package is named on the first line and the cause gets the second to itself, which keeps
    // a long download error readable.
    map["err_pkg_dwnld"] =
        "下載程式包 %s 失敗：\n"
        "%s";
    map["err_mk5check"] = "%s 檔案的 MD5 校驗和與設定檔中指定的值不相符。";
    map["err_md5_pre"] = "計算檔案 %s 的 MD5 校驗和失敗。";
    // The %s is the directory that lacks room. err_no_space2 is for the case without a known
    // directory: it suggests lack of space as a possibility and ends in a line break.
    map["err_no_space"] =
        "從伺服器下載檔案所需的可用磁碟空間多於 %s 目錄中的可用空間。\n"
        "您需要釋放一些磁碟空間。";
    map["err_no_space2"] = "無法下載檔案，可能是可用磁碟空間不足。\n";
    map["err_mirror_distfiles"] = "下載 distfiles 索引失敗。";

    // Product list, releases and build descriptions
    map["err_inf3_parse"] =
        "檔案 %s 中存在語法錯誤：\n"
        "%s";
    map["err_inf3_root"] = "未在檔案 %s 中找到 XML 根元素";
    map["err_inf3_nonprod"] =
        "檔案 %s 中存在語法錯誤：\n"
        "根元素命名不正確。";
    map["err_inf3_noid"] = "未在檔案 %s 中找到根元素的“id”內容";
    map["err_prod_keypkg"] = "未在檔案 %s 中找到產品的關鍵程式包清單";
    map["err_inf3_norel"] = "檔案 %s 中沒有產品發行版本清單";
    // File and location, in that order: F and P give 未在檔案 F（位於 P）中找到“id”發行版本內容. Reversing them
    // would still read as a sentence but send the user to the wrong place. Four release attributes
    // come first, then five build attributes, up to err_inf3_bcfg.
    map["err_inf3_relid"] = "未在檔案 %s（位於 %s）中找到“id”發行版本內容";
    map["err_inf3_relname"] = "未在檔案 %s（位於 %s）中找到“name”發行版本內容";
    map["err_inf3_relver"] = "未在檔案 %s（位於 %s）中找到“version”發行版本內容";
    map["err_inf3_upgalw"] = "未在檔案 %s（位於 %s）中找到“upgrade_allowed_from”發行版本內容";
    map["err_inf3_vndr"] = "未在檔案 %s（位於 %s）中找到“os_vendor”內部版本內容";
    map["err_inf3_osname"] = "未在檔案 %s（位於 %s）中找到“os_name”內部版本內容";
    map["err_inf3_osver"] = "未在檔案 %s（位於 %s）中找到“os_version”內部版本內容";
    map["err_inf3_osarch"] = "未在檔案 %s（位於 %s）中找到“os_arch”內部版本內容";
    map["err_inf3_bcfg"] = "未在檔案 %s（位於 %s）中找到“config”內部版本內容";
    // Here 內容 stands for an XML attribute, as in the err_inf3_ texts above. The %s is the name of
    // the attribute; no file is given, so the message by itself does not say where it was missed.
    map["err_missing_attr"] = "未找到內容 %s。";
    map["err_inf_fname"] = "“config”內部版本內容為空。";
    map["err_config_parse"] =
        "檔案 %s 中存在語法錯誤：\n"
        "%s";
    map["err_binf3_build"] = "檔案 %s 中的根元素命名不正確";
    map["err_ports_file"] = "未在檔案 %s 中找到連接埠封存清單";
    // Components are 組件 here, in err_binf3_nocomps2 and in err_bad_component, but 元件 in the texts
    // about choosing and installing them. Both words have to be searched for when the term
    // changes.
    map["err_binf3_comps"] = "未在檔案 %s 中找到產品組件清單";
    map["err_binf3_compkey"] = "元件 %s 的關鍵程式包清單為空。";
    map["err_binf3_nocomps2"] = "產品組件清單為空。";
    map["err_bad_keypackages"] = "編譯產品元件“%s”的關鍵程式包清單失敗。";
    map["err_misheaders"] = "Corvane產品安裝程式設定檔 %s 和 %s 所含的程式包清單不相符。";
    map["err_mispkg"] = "在任何來源庫中都找不到套裝程式 %s，因此無法安裝。";
    map["err_build_incomp"] = "您嘗試安裝的內部版本不適合您的作業系統。";
    map["err_rel_notfound"] =
        "伺服器上沒有您指定的發行版。\n"
        "若要找出可用的發行版，請執行Corvane產品安裝程式和--show-releases選項。";
    map["err_rel_notsuit"] =
        "無法安裝您指定的發行版。\n"
        "您的系統中已安裝較新的產品版本。";
    map["err_rel_notsupp"] = "您所選的發行版不適用於您的作業系統。";
    map["err_rel_nocurrent"] = "伺服器上未安裝 ID 為 %s 的產品";

    // Components and component settings
    map["err_comp_instalr"] = "元件 %s 已安裝。";
    map["err_comp_notavail"] = "元件 %s 無法使用。";
    map["err_comp_required"] =
        "無法排除元件 %s：\n"
        "它是必要元件。";
    map["err_no_comps_selected"] = "未選擇要安裝的元件。";
    // Directory, then number. The unit MB belongs to the text, so 250 is passed without it and
    // gives 您需要釋放 250 MB。
    map["err_no_diskspace"] = "%s 中沒有足夠的閒置磁碟空間，您需要釋放 %s MB。";
    map["param_path_not_valid"] = "指定的路徑無效。";
    map["param_path_not_full"] = "指定的路徑不完整。請指定完整路徑。";
    map["param_path_not_directory"] = "指定的路徑不是目錄。";
    map["param_path_contains_invalid_characters"] = "指定的路徑包含不受支援的字元。只支援拉丁字元。";
    map["param_path_not_exists"] = "指定的路徑不存在。";
    map["param_password_too_short"] = "指定的密碼太短。密碼最少應有%s個字元。";
    // The upper limit is inserted as text, so the number has to be converted before it gets here:
    // 16 gives 密碼最多有16個字元。 param_password_policy_too_long describes a policy failure and shows no
    // limit.
    map["param_password_too_long"] = "指定的密碼太長。密碼最多有%s個字元。";
    map["param_password_contains_invalid_characters"] = "指定的密碼包含不受支援的符號。";
    map["param_password_policy_not_valid"] = "指定的密碼無效。";
    map["param_password_policy_too_short"] = "指定的密碼太短，不符合密碼要求。";
    map["param_password_policy_too_long"] = "指定的密碼太長，不符合密碼要求。";
    map["param_password_policy_too_simple"] = "指定的密碼安全等級太低，不符合密碼要求。";
    map["param_password_validation_failed"] = "指定的密碼無法通過驗證，原因不明。";

    // Dependency resolution
    map["err_deps_nochance"] = "因程式包相依性問題，無法安裝所選元件。";
    map["err_bad_deps"] = "因程式包相依性問題，無法安裝所選元件。";
    map["err_deps_badpkg"] = "在從系統中移除套裝程式 %s 之前，無法繼續安裝。";
    map["err_deps_resolve_build"] = "無法安裝“%s”程式包。";
    // Reads as dependency, then the package requiring it. For libx and app it says that libx
    // cannot be resolved and that app needs it.
    map["err_deps_install_build"] =
        "無法解析相依項目“%s”，\n"
        "它是“%s”程式包所必需的。";
    map["err_prep_group"] = "因存在程式包相依性問題，無法安裝所要求的程式包。";
    map["err_apt_chkdeps"] = "因程式包依賴項問題，導致無法安裝程式包。";
    map["err_rpmtrans_check"] =
        "安裝程式包失敗：\n"
        "Corvane產品安裝程式無法解析程式包相依性。";

    // Installation through the package tools
    map["err_no_apt"] = "系統中未找到“apt”實用程式。";
    map["err_debinstall"] = "嘗試安裝程式包時出錯。";
    map["err_deb_inst_exec"] = "執行程式包安裝指令失敗。";
    map["err_deb_options"] = "無法將預設安裝選項傳遞給程式包。";
    map["err_debconf_exec"] = "無法執行 debconf 以將預設安裝選項傳遞給程式包。";
    map["err_rmhold"] = "無法刪除套裝程式 %s，因為您已告知系統不要這樣做。";
    // The package name is the one argument. The steps quote a configuration line to be copied, so
    // its straight quotes are escaped and its field names left in English, while the angle
    // brackets mark what to replace. username and password are needed just for a vendor site that
    // asks for them, which is why a source may also have three fields.
    map["err_downgrade"] =
        "您的系統中已安裝較新版的%s套裝程式。\n"
        "此安裝將不會繼續。\n"
        " \n"
        "您已從作業系統廠商的站台上安裝最新版的\n"
        "套裝程式。若要成功安裝產品套裝程式，您需要讓Corvane產品安裝程式指向廠商的\n"
        "套裝庫。若要執行此操作，請在伺服器上的 /root/ 目錄中建立\n"
        "名為 .vantrellrc 的文字檔，並將下列行新增到\n"
        "此檔案中：\n"
        " \n"
        "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"\n"
        " \n"
        "其中您需要使用\"repomd\" 取代<type>、使用從1到999(999 是最高的優先順序)\n"
        "的數字取代<priority>，並使用廠商更新來源的URL \n"
        "取代<url>。僅當您的廠商站台需要驗證時，才需要\n"
        "值<username>和<password>。儲存檔案，並結束\n"
        "文字編輯器。然後再執行Corvane產品安裝程式。";
    map["err_hold_replace"] = "無法取代套裝程式 %s，因為您已告知系統不要這樣做。";
    map["err_kernel_depsproblem"] = "無法安裝核心程式包。";
    map["err_inst_rpms_cmd"] = "安裝程式包時出錯。";
    map["err_inst_rpms_cmd_exec"] = "執行程式包安裝指令失敗。";
    // A dependency loop leaves no package that could go first, so no order of installation exists
    // and the text names no single culprit.
    map["err_inst_msh"] = "因存在相依性迴圈，無法安裝基於 shell 的程式包。";
    map["err_inst_shpkg"] = "安裝 %s 程式包時出錯。";
    map["err_exec_shpkg"] = "執行程式包安裝指令失敗。";
    map["err_rpmtrans_pipe"] =
        "無法執行 RPM 交易。\n"
        "建立管道失敗：%s";
    map["err_rpmtrans_fork"] =
        "無法執行 RPM 交易。\n"
        "執行 fork 操作失敗：%s";
    map["err_rpmtrans_noblock"] =
        "無法執行 RPM 交易。\n"
        "將管道切換到非封鎖模式失敗：\n"
        "%s";
    map["err_rpmtrans_read"] =
        "執行 RPM 交易時出錯：\n"
        "從管道讀取失敗。";
    map["err_rpmtrans_sig"] =
        "執行 RPM 交易時出錯：\n"
        "收到系統發出的未處理訊號。";
    map["err_rpmtrans_failed"] = "安裝程式包時出錯。";
    map["err_pkgopen"] = "無法安裝程式包 %s，因為開啟程式包檔案失敗。";
    map["err_pkgread_rpmts"] = "無法安裝程式包 %s，因為讀取程式包標頭失敗。";
    map["err_pkg_instadd"] = "無法安裝程式包 %s，因為將程式包新增到 RPM 交易失敗。";
    map["err_rpmtrans_err"] = "安裝程式包時出錯。";
    map["err_pkginst_up2date"] = "up2date 實用程式安裝所需程式包失敗。";
    map["err_pkginst_up2date_exec"] = "執行 up2date 實用程式失敗。";
    map["err_pkginst_yum"] = "Yum 實用程式安裝所需程式包失敗。";
    map["err_pkginst_yum_exec"] = "執行Yum實用程式失敗。";
    map["err_pkginst_zypper"] = "Zypper 實用程式安裝所需程式包失敗。";
    map["err_pkginst_zypper_exec"] = "執行 Zypper 實用程式失敗。";
    map["err_installation_stopped"] = "安裝將不會繼續";
    map["err_port_inst"] = "從連接埠 %s 安裝程式包時出錯。";
    map["err_port_inst_exec"] = "執行從連接埠 %s 安裝程式包的指令失敗。";
    // Promises that the installation was undone. err_post_actions_failed below makes no such
    // promise, so the wording of one cannot be reused for the other.
    map["err_prep_actions_failed"] = "執行安裝PREP操作時出錯(檢視日誌瞭解詳情)。安裝已復原。";
    map["err_post_actions_failed"] = "執行安裝POST操作時出錯(檢視日誌瞭解詳情)。";
    map["err_show_pkglist"] = "顯示套裝程式清單失敗。";

    // Preparing the host package tools
    map["err_srclist_restore"] = "無法從備份還原檔案 %s：";
    map["err_srclist_backup"] = "備份檔案 %s 失敗：";
    map["err_aptget_update_exec"] = "更新 apt 快取失敗。";
    map["err_up2date_configure_failed"] = "設定 up2date 實用程式失敗。";
    map["err_yum_not_found"] = "您的系統中未安裝 Yum 實用程式。";
    map["err_yum_version_unsupported"] = "請在系統中安裝最新更新，並重試。";
    map["err_zypper_not_found"] = "您的系統中未安裝 Zypper 實用程式。";
    // The version 0.11.6 is written into the sentence. It has to be kept equal to the lowest
    // version the Zypper check accepts.
    map["err_zypper_version_unsupported"] =
        "偵測到不受支援的Zypper版本(至少需0.11.6)。\n"
        "不會繼續安裝";

    // Container agent
    map["err_bxag_emptydta"] = "來自 BXAgent 的錯誤回應。";
    map["err_bxag_error"] = "BXAgent 處理要求失敗。";
    // One of five BXAgent keys with an identical sentence. They remain separate entries because a
    // key left out here would show its English text among Chinese ones.
    map["err_bxag_emptysys"] = "來自 BXAgent 的錯誤回應。";
    map["err_bxag_sendrq"] = "將要求提交到 BXAgent 失敗：%s。";
    map["err_bxag_recvans"] = "從 BXAgent 接收回應失敗：%s。";
    map["err_bxag_parseans"] = "來自 BXAgent 的錯誤回應。";
    map["err_bxag_badans"] = "來自 BXAgent 的錯誤回應。";
    map["err_bxag_unknans"] = "來自 BXAgent 的錯誤回應。";

    // FreeBSD ports
    map["err_get_port_version"] =
        "無法從目錄 %s 擷取連接埠版本。\n"
        "未找到該目錄。";
    map["err_port_makefile"] = "未在連接埠 %s 中找到 Makefile。";
    map["err_pkg_readinfo"] = "無法讀取連接埠 %s 的描述：資料輸出意外結束。";
    map["err_open_port_makefile"] = "無法開啟 %s";
    map["err_port_mk_options"] = "無法為連接埠 %s 寫入選項檔案：";
    map["err_port_mk_options_file"] = "無法建立選項檔案 %s";
    map["err_port_bad_option"] = "意外的選項值：%s";
    map["err_options_write"] = "寫入選項檔案 %s 時出錯";
    map["err_pupgr_no_port"] = "尋找 portupgrade 實用程式的連接埠失敗。";
    map["err_no_portbal"] = "尋找檔案 %s 失敗。";
    map["err_empty_portbal"] = "檔案 %s 為空。";
    // The sample address stands in straight quotes, which need a backslash inside the literal. The
    // curly quotes used elsewhere in the group do not.
    map["err_bad_ports_url"] =
        "您指定的連接埠封存URL不正確或不完整。\n"
        "URL格式必須為\"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\"。";
    map["err_tmp_portsdir"] = "建立用於解壓縮連接埠封存的暫存目錄失敗";
    map["err_unpack_ports"] = "解壓縮連接埠封存檔案 %s 失敗：";
    map["err_unpack_noports"] = "連接埠封存檔案 %s 不包含“ports”目錄。";
    map["err_ports_makefile"] = "無法在解壓縮的連接埠封存中找到檔案 %s/Makefile。";
    map["err_cvsup_create"] = "建立 cvsup 設定檔 %s 失敗，所用範本為 %s：";
    map["err_backup_mkconf"] = "備份檔案 /etc/make.conf 失敗。";
    map["err_mkconf_tune"] = "無法修改檔案 /etc/make.conf。";
    map["err_mkconf_tmpl_inst"] = "無法將範本 make.conf 安裝到 %s";
    map["err_sysrelease"] = "偵測作業系統發行版失敗。";
    map["err_sysrelease2"] = "偵測作業系統發行版失敗。";
    map["err_sysarch"] = "偵測系統架構失敗。";
    map["err_pktools_tmpl"] =
        "建立 pkgtools 設定檔失敗：\n"
        "無法開啟範本 %s。";
    map["err_pkgtools_wrt"] =
        "建立 pkgtools 設定檔失敗：\n"
        "無法寫入檔案 %s。";
    // More than one place to fill in the template is an error, and so is none, which
    // err_pktools_nosubst reports. The template must have exactly one.
    map["err_pkg_tools_mlt"] =
        "建立 pkgtools 設定檔失敗：\n"
        "範本 %s 包含多個替代資訊。";
    map["err_pktools_nosubst"] =
        "建立 pkgtools 設定檔失敗：\n"
        "範本 %s 不包含替代資訊。";
    map["err_pim_install"] = "無法將檔案 tarnix.install.mk 複製到目標目錄 %s。";
    map["err_cvsuping"] = "無法使用 cvsup 實用程式更新系統連接埠：";
    map["err_make_idx"] = "建立連接埠索引檔案失敗。";
    map["err_portopt_get"] = "擷取連接埠 %s 的預設連接埠選項值失敗";
    map["err_port_idx"] = "將產品連接埠描述附加到連接埠索引失敗：";
    // Offered version first, required version second. With 2.0 and 2.4 the user learns that the
    // ports give 2.0 while the product needs 2.4 or later.
    map["err_pupgr_port_old"] =
        "系統中的連接埠集過期。\n"
        "它提供的 portupgrade 實用程式版本為 %s；但安裝該產品需要 %s 或更高版本。";
    map["err_sysports_install"] = "安裝系統連接埠集失敗：";
    map["err_prodports_install"] = "安裝產品連接埠失敗：";
    map["err_ports_no_template"] = "無法找到設定檔範本 %s。";

    // Self-upgrade of the installer
    map["err_self_upgrade_no_md5sum"] = "無法下載適用於新Corvane安裝程式二進位的MD5摘要。";
    map["err_selfupg_avail_ver_too_low"] = "已下載的版本 %s 不適合安裝您所選的產品。";
    map["err_unable_to_satisfy_version"] =
        "伺服器上未找到所需版本'%s'。\n"
        "這可能是下載站台的設定錯誤導致的。";
    map["err_self_upgrade_failed"] = "無法獲取最新版Corvane產品安裝程式: ";

    // The run's own files and waits, the record of owed set-ups and the package step's check
    map["err_bad_value"] = "您指定了錯誤的值“%s”，該值不適用於選項“%s”。";
    map["err_setting_value"] = "您指定了錯誤的值“%s”，該值不適用於設定“%s”。";
    // The brackets hold the reason, the %s before them the certificate. The sentence also explains
    // why the file was not replaced: the installer did not create it. Moving it away is what leads
    // to a new self-signed certificate at the next start.
    map["err_ssl_cert_not_usable"] =
        "Web伺服器無法使用憑證 %s（%s）。此安裝程式並未建立該憑證，因此保持原樣：請使用--ssl-cert指定憑證，在原位置更新此憑證，或將其移走，以便下次啟動時建立新的自我簽署憑證。";
    map["err_start_remote_monitor_server"] = "無法啟動用於報告狀態的伺服器。";
    // States the price of the way out: without the database, the next installation applies the
    // recorded patches again. Keep that part, since the user decides by it whether to delete the
    // file or put it aside.
    map["err_patches_db_unreadable"] = "無法讀取已安裝補綴資料庫 %s。若要繼續，請刪除該檔案或將其移到一旁：之後下一次安裝會重新套用其中記錄的補綴。";
    map["err_owed_setup_unreadable"] =
        "無法讀取未完成組態設定的記錄 %s。若要繼續，請將該檔案移到一旁：其中列出了先前的執行未完成組態設定的發行版本以及執行組態設定的指令，之後需要由您執行這些指令。";
    // A damaged record can be read in part, so the user is told to check the commands before
    // running them. err_owed_setup_unreadable says that the file lists the set-ups and does not
    // limit this to a readable part.
    map["err_owed_setup_damaged"] =
        "無法讀取未完成組態設定的記錄 %s。若要繼續，請將該檔案移到一旁：其中可讀取的部分列出了先前的執行未完成組態設定的發行版本以及執行組態設定的指令，之後需要由您檢查並執行這些指令。";
    // The literal is cut right after the %s, and the space before the closing quote is part of the
    // message, as is the one after chmod. Adjacent literals are joined as they stand, so dropping
    // either space would glue the words together. A record is present in this case, hence the
    // advice to check it first.
    map["err_owed_setup_directory_untrusted"] =
        "目錄 %s "
        "中的未完成組態設定記錄不可信任：該目錄不歸有效使用者所有，或者群組或其他使用者可以寫入，因此記錄中的指令可能並非先前的執行所寫。請檢查該記錄，然後使該目錄歸該使用者所有且僅該使用者可寫入（chown、chmod "
        "go-w），以便繼續。";
    map["err_earlier_run_still_working"] = "先前的執行啟動的 %s 在 2 分鐘後仍在運作。未做任何變更：請在它結束後重新執行安裝。";
    map["err_package_tool_still_working"] = "%s 在 2 分鐘後仍在處理程式包資料庫。未做任何變更：請等待它結束，然後重新執行安裝。";
    // The lists were refreshed before the wait ran out, so this text says that no package was
    // installed or changed instead of claiming that nothing was. Two minutes is fixed wording here
    // and in the other waiting messages; a new bound has to be entered in each.
    map["err_package_step_not_started"] = "%s 在 2 分鐘後仍在處理程式包資料庫。程式包步驟未開始：沒有安裝或變更任何程式包，程式包清單已更新。請等待它結束，然後重新執行安裝。";
    map["err_left_work_still_working"] = "%s 在 2 分鐘後仍在運作。未做任何變更：請等待它結束，然後重新執行安裝。";
    // Meant for the browser: the user reloads the page to look again, while
    // err_left_work_still_working tells a console user to run the installation again.
    map["err_left_work_still_working_web"] = "%s 在 2 分鐘後仍在運作。未做任何變更：請在它結束後重新載入頁面再次查看。";
    map["err_earlier_run_still_working_web"] = "先前的執行啟動的 %s 在 2 分鐘後仍在運作。未做任何變更：請在它結束後重新載入頁面再次查看。";
    // The record itself is open to others here, not its directory. After the check and the change
    // of owner and mode, the next install or upgrade carries out the listed set-ups, so they need
    // not be run by hand.
    map["err_owed_setup_record_untrusted"] =
        "未完成組態設定的記錄 %s 不可信任：它不歸有效使用者所有，或者群組或其他使用者可以寫入，因此其中的指令可能並非先前的執行所寫。請檢查其中的指令，然後使其歸該使用者所有且僅該使用者可寫入（chown、chmod "
        "go-w），以便繼續：之後下一次安裝或升級會完成其中列出的組態設定。";
    map["err_owed_setup_directory_unsafe"] =
        "儲存未完成組態設定記錄的目錄 %s "
        "不可信任：它不歸有效使用者所有，或者群組或其他使用者可以寫入，因此寫在其中的記錄可能在其指令執行前被變更。其中尚無記錄。請使該目錄歸該使用者所有且僅該使用者可寫入（chown、chmod go-w），以便繼續。";
    map["err_no_product_id"] = "沒有 ID 為 %s 的產品";
    // Release first, then the product it was looked for in. When there is no product to name,
    // err_no_release_id_any says the same with one argument.
    map["err_no_release_id"] = "沒有 ID 為 %s 的發行版本（在 %s 中）";
    map["err_no_release_id_any"] = "沒有 ID 為 %s 的發行版本";
    map["err_comps_notfound"] = "未找到您指定的任何元件：%s\n若要檢視可用元件，請執行Corvane產品安裝程式和--show-components選項。";
    map["err_unkn_insttype"] = "您指定了未知的安裝類型“%s”。\n可用的安裝類型有：%s";
    map["err_package_step_not_done"] = "程式包工具報告成功，但並非它應安裝的每個程式包都已安裝：%s。";
    map["err_package_step_cannot_tell"] = "程式包工具報告成功，但無法判斷它是否安裝了應安裝的程式包：程式包資料庫未給出完整的回答（%s）。";
    // Package first, then what the database holds. It has no full stop, because it stands inside a
    // sentence such as err_package_step_not_done, which closes with its own.
    // package_step_held_status is a fragment of the same kind and adds the status in quotes.
    map["package_step_package_held"] = "%s 應被安裝，而程式包資料庫中為 %s";
    map["package_step_package_unknown"] = "%s 應被安裝，而程式包資料庫中沒有它";
    map["package_step_held_status"] = "%s，狀態為“%s”";
    map["err_value_control_char"] = "%s 的值無效：“%s”包含控制字元。";
    map["err_self_upgrade_unsafe_cache"] = "快取目錄 %s 不安全：它必須屬於執行安裝程式的使用者，並且其他任何人都不能寫入。";
    // The ends past the bound where the run had changed the host before, and what it changed.
    map["err_earlier_run_still_working_changed"] =
        "%s（由先前的執行啟動）在 2 分鐘後仍在運作。%s其他均未變更：請在其結束後再次執行安裝。";
    // The second %s stands between two sentences with no space or stop of its own, since the
    // run_changed_ texts end in 。 With run_changed_package_lists it reads 本次執行已重新整理程式包清單。其他均未變更. A
    // value without that stop would run into the next words.
    map["err_package_tool_still_working_changed"] =
        "%s在 2 分鐘後仍在處理程式包資料庫。%s其他均未變更：請等待其結束，然後再次執行安裝。";
    map["err_package_step_not_started_changed"] =
        "%s在 2 分鐘後仍在處理程式包資料庫。程式包步驟未開始；程式包清單已重新整理。%s其他均未變更：請等待其結束，然後再次執行安裝。";
    // Speaks of the rest of the package step, so it fits a run that had already done part of it.
    // err_package_step_not_started_changed says that the step did not begin.
    map["err_package_step_rest_not_started_changed"] =
        "%s在 2 分鐘後仍在處理程式包資料庫。程式包步驟的其餘部分未開始；程式包清單已重新整理。%s其他均未變更：請等待其結束，然後再次執行安裝。";
    map["err_left_work_still_working_changed"] =
        "%s在 2 分鐘後仍在運作。%s其他均未變更：請等待其結束，然後再次執行安裝。";
    map["err_left_work_still_working_web_changed"] =
        "%s在 2 分鐘後仍在運作。%s其他均未變更：請在其結束後重新載入頁面以再次查看。";
    map["err_earlier_run_still_working_web_changed"] =
        "%s（由先前的執行啟動）在 2 分鐘後仍在運作。%s其他均未變更：請在其結束後重新載入頁面以再次查看。";
    map["run_changed_package_lists"] = "本次執行已重新整理程式包清單。";
    // Leaves open whether the work succeeded: completed, or tried to. Shortening it to completed
    // would claim a result that an attempt does not prove.
    map["run_changed_completed"] =
        "本次執行已完成（或嘗試完成）程式包 %s 中途未完成的工作。";
    map["run_changed_packages"] =
        "本次執行已安裝或變更程式包 %s。";
    map["run_changed_prep_actions"] =
        "本次執行已執行 %s 的安裝 PREP 操作。";
    map["run_changed_owed_setup"] =
        "本次執行已執行 %s 的設定，該設定是先前的執行未完成的。";
    // The web server has no way to ask for a pass phrase, so the remedy is a file whose key has
    // none, given with --ssl-cert. The %s is the file that holds the key.
    map["err_ssl_key_pass_phrase"] =
        "%s 中的私密金鑰受複雜密碼保護，而 Web 伺服器無法詢問複雜密碼。請使用 --ssl-cert 指定其金鑰不帶複雜密碼的檔案。";
    // Tells the user that the work is postponed and not lost: the wizard ended without an
    // installation, and the next install or upgrade does this set-up first.
    map["err_owed_setup_left_owed"] = "先前的執行未完成的 %s 的設定未執行：它在等待安裝，但精靈在未進行安裝的情況下結束了。該設定仍待完成：下一次安裝或升級執行會首先完成它。";
    // An opening for what apt-get itself printed, hence the colon at the end and no %s.
    map["err_apt_get_reported"] = "apt-get 報告：";
}
