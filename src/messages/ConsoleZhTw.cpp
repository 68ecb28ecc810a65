/*
 * Fills the message table with wording for one language: straight-line assignments that read no
 * state and take no branch. Each map[...] = adds its key or replaces the text already there, so
 * what runs before this function is overridden and what runs after it wins. The keys are the link
 * to whoever shows a text, so they stay untranslated and letter-exact. Some values are whole
 * messages; others are halves of a sentence that go around a value, menu pieces that are shown in
 * sequence, or short phrases that fit the %s of another text. Changing one of those means reading
 * its partners as well.
 */
#include "../common/Messages.h"

// Traditional Chinese console group (Taiwan usage): the program's name, wizard pages and prompts,
// run and report lines and the command-line help (usage10, usage20 and usage30 printed one after
// another). Layout, Latin words, placeholders and edge blanks follow the simplified Chinese group
// text by text; only the words differ. A value that a caller writes after a text follows the
// last character directly. Keys it lacks keep their English text.
void Messages::messages_rep::loadConsoleZhTw() {
    // The display name is stored under this key, yet the texts below spell the name out themselves
    // instead of drawing it from here. Changing this value alone leaves the help, status and
    // wizard texts with the old wording.
    map["Vantrell"] = "Corvane產品安裝程式";

    // Command-line help
    map["usage10"] =
        "使用: corvane_installer [OPTIONS]\n"
        "\n"
        "產品和作業系統更新來源:\n"
        "--source <.inf3檔案的URL或絕對路徑>\n"
        "URL (http://mirror.example.com/corvane/) 或硬碟上\n"
        ".inf3 檔案的絕對路徑。\n"
        "如:\n"
        "'http://updates.corvane.example/'\n"
        "'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "--disable-tarnix-sys-updates\n"
        "不使用隨 Corvane Panel 和其他產品\n"
        "提供的作業系統更新\n"
        "\n"
        "--add-source <type,priority,url[,username,environment variable with password]>\n"
        "指定套裝程式的其他來源。\n"
        "您可以指定下列來源類型之一:\n"
        "repodata, directory.\n"
        "如:\n"
        "'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "'directory,500,/mnt/updates'\n"
        "\n"
        "--show-additional-source-types\n"
        "顯示 --add-source 可用的來源類型\n"
        "\n"
        "--show-additional-sources\n"
        "顯示您設定的其他來源\n"
        "\n"
        "Proxy伺服器選項:\n"
        "--proxy-host <host> 使用Proxy伺服器或防火牆時，\n"
        "使用此選項指定Proxy伺服器的網域名稱\n"
        "或 IP 位址。\n"
        "\n"
        "--proxy-port <port> 連線Proxy伺服器的預設連接埠為 3128。\n"
        "如果您的Proxy伺服器使用其他連接埠號碼，\n"
        "請使用此選項指定。\n"
        "\n"
        "--proxy-user <user> 設定在Proxy伺服器上進行驗證的使用者名稱\n"
        "\n"
        "--proxy-password <password>\n"
        "設定在Proxy伺服器上進行驗證的密碼\n"
        "\n"
        "選擇產品版本:\n"
        "--select-product-id <product id>\n"
        "透過指定 ID 選擇產品。若要檢視所有受支援的產品 ID\n"
        "清單，請使用 --show-all-releases 選項。\n"
        "\n"
        "--select-release-id <release id>\n"
        "使用此選項指定您要安裝或\n"
        "要檢視其內容的產品版本。\n"
        "\n"
        "--select-release-latest\n"
        "Select the latest product version available for\n"
        "your operating system\n"
        "\n"
        "--select-release-current\n"
        "選擇與伺服器上所安裝版本\n"
        "相同的產品版本\n"
        "\n"
        "用於選擇組件的選項:\n"
        "--install-component <component id>\n"
        "安裝指定識別碼的\n"
        "產品組件\n"
        "\n"
        "--install-everything\n"
        "安裝所選產品版本的\n"
        "所有組件\n"
        "\n"
        "--upgrade-installed-components\n"
        "升級所選產品版本中\n"
        "所有已安裝的組件\n"
        "\n"
        "選擇產品、發行版和組件的選項與順序有關。\n"
        "必須按以下順序使用這些選項:\n"
        "[ --select-product-id <PROD_ID> ] \\ \n"
        "--select-release-(id|latest|current) \\ \n"
        "--install-component or --install-everything 或 --upgrade-installed-components\n"
        " \n"
        "--disable-major-updates\n"
        "在批次模式中阻止安裝主要更新。\n"
        "預設情況下此選項處於關閉狀態。\n"
        "\n"
        "安裝程式選項:\n"
        "--allow-kernel-install\n"
        "允許升級核心。預設情況下，Corvane產品安裝程式\n"
        "不會升級任何核心。\n"
        "\n"
        "注意，Corvane產品安裝程式會將新核心安裝到系統中，\n"
        "同時保留舊核心，以便您隨時還原到舊核心。\n"
        "\n";
    // The option indented by four blanks, its description from the 34th column.
    map["usage20"] =
        "    --install-system-only        僅安裝產品安裝所需的系統程式包，不安裝產品程式包。\n"
        "                                 （您可能需要使用此選項為安裝產品準備電腦。）\n";
    // The adjacent literals join into one string at compile time, with nothing put between them,
    // so each printed line needs its own \n; leaving one out glues two lines together without a
    // compiler error. Option names, words in angle brackets and quoted sample values are what a
    // user types and must stay as they are. The text also makes promises about behaviour: with
    // --enable-xml-output the exit code is zero and errors appear in the XML, while --query-status
    // gives 0 for idle and 1 for busy. A change in that behaviour has to be repeated here.
    map["usage30"] =
        " --use-existing-ports\n"
        "FreeBSD-specific 選項\n"
        "(您可能需要使用此選項為\n"
        "安裝產品準備電腦。)\n"
        "\n"
        "--no-space-check 即使磁碟空間不足也安裝套裝程式。\n"
        "\n"
        "使用下列選項來選擇和安裝套裝程式，\n"
        "以及設定鏡像:\n"
        "--show-releases 指定此選項可擷取執行\n"
        "Corvane產品安裝程式的作業系統\n"
        "可用的產品版本清單。\n"
        "您將取得發行版識別碼和發行版描述的清單。\n"
        "您需要使用的是發行版識別碼。\n"
        "\n"
        "--show-all-releases 此選項顯示官方產品更新伺服器上\n"
        "提供的所有產品版本。第一欄列出產品 ID，\n"
        "第二欄列出產品版本 ID，\n"
        "第三欄列出產品名稱。\n"
        "\n"
        "--show-os-list 使用此選項找出所選產品版本\n"
        "可在哪些作業系統上執行。\n"
        "\n"
        "--show-components 使用此選項取得所選產品版本\n"
        "可用組件的資訊。將顯示組件描述和名稱。\n"
        "選擇要安裝的其他組件時，\n"
        "需要指定的是組件名稱。\n"
        "\n"
        "--show-packages 顯示安裝所選組件\n"
        "所需的其他套裝程式。\n"
        "\n"
        "--mirror-os <id> 此選項啟用Corvane產品安裝程式的\n"
        "鏡像功能。如果要為不同的作業系統\n"
        "鏡像產品版本，\n"
        "您應為每個作業系統指定此選項。\n"
        "\n"
        "--install-package <name>\n"
        "安裝指定名稱的套裝程式\n"
        "--reinstall-patch 為所有所選產品重新安裝補綴。\n"
        "\n"
        "與其他軟體進行互動操作的選項:\n"
        "--enable-xml-output 指定此選項可使Corvane產品安裝程式\n"
        "以 XML 格式輸出所有內容。請注意，此選項會禁止\n"
        "Corvane產品安裝程式透過結束代碼回報錯誤。\n"
        "結束代碼一律為零，\n"
        "所有錯誤均在 XML 輸出中回報。\n"
        "\n"
        "--query-status 使用此選項可確定Corvane產品安裝程式\n"
        "是否處於使用中狀態。將傳回結束代碼\n"
        "(0 - Corvane產品安裝程式閒置，\n"
        "1 - Corvane產品安裝程式正在執行且忙碌中)，\n"
        "或 XML 格式的輸出。\n"
        "\n"
        "--check-updates 指定此選項可在更新伺服器上檢查\n"
        "適用於您產品版本的更新。\n"
        "將顯示您可以更新或升級到的發行版清單。\n"
        "如:\n"
        "--select-product-id kelbor --check-updates\n"
        "(您需要先選擇產品，然後\n"
        "指定要對其執行的操作。)\n"
        "\n"
        "--no-daemon 在前景執行安裝處理序\n"
        "\n"
        "--web-interface 在 Web 瀏覽器中開啟\n"
        "基於 Web 的安裝精靈。\n"
        "\n"
        "--ssl-cert <file.pem>\n"
        "指定用於確保連線安全的\n"
        "SSL 憑證檔案的路徑。\n"
        "\n"
        "--without-ssl 指定不確保與基於 Web 的\n"
        "安裝精靈的連線安全。\n"
        "\n"
        "FreeBSD 特定選項:\n"
        "--cvsup-host <hostname>\n"
        "用於擷取 FreeBSD 連接埠更新的\n"
        "CVS 伺服器的主機名稱\n"
        "\n"
        "覆寫作業系統偵測結果:\n"
        "--override-os-name <arg>\n"
        "覆寫偵測到的作業系統名稱\n"
        "\n"
        "--override-os-vendor <arg>\n"
        "覆寫偵測到的作業系統廠商\n"
        "\n"
        "--override-os-version <arg>\n"
        "覆寫偵測到的作業系統版本\n"
        "\n"
        "--override-os-arch <arg>\n"
        "覆寫偵測到的作業系統架構\n"
        "\n"
        "--override-environment <arg>\n"
        "覆寫偵測到的環境\n"
        "(可能的值為 'dedicated', 'bx', 'vserver')\n"
        "\n"
        "互動式使用者介面選項:\n"
        "--no-clear 在精靈頁面之間切換時不清除畫面\n"
        "\n"
        "常規選項:\n"
        "--target <dir> 必須儲存下載檔案的目錄。\n"
        "\n"
        "--notify-email <email>\n"
        "使用此選項可讓Corvane產品安裝程式\n"
        "透過電子郵件向您傳送狀態報告。\n"
        "成功完成的報告中列有已安裝或已升級\n"
        "套裝程式的清單以及詳細日誌。\n"
        "\n"
        "--truncate-log 在Corvane產品安裝程式啟動時清除日誌檔案\n"
        "\n"
        "--separate-log 每次啟動Corvane產品安裝程式時\n"
        "使用新的日誌檔案\n"
        "\n"
        "--debug 在日誌檔案中啟用詳細輸出\n"
        "\n"
        "--version 顯示Corvane產品安裝程式的版本\n"
        "\n"
        "--usage,\n"
        "--help 顯示此說明頁面\n"
        "\n";

    // Status answers
    map["status_not_locked"] = "vantrell 未在執行。";
    // This blames another update process for the lock, whereas status_busy names a second running
    // instance of this same installer. Keep the two distinguishable, because the user has to look
    // for a different program in each case.
    map["status_locked_by_another"] = "更新操作已被另一更新進程鎖定。";
    map["status_daemon_launched"] = "Corvane產品安裝程式背景服務已啟動。";
    map["status_busy"] = "另一個Corvane產品安裝程式執行個體已在執行。";

    // Error report
    map["error_sys_stable"] = "並非所有程式包都已安裝。";
    // The error_sys texts rise in severity: packages are missing, then services should be checked,
    // then software may not work. The error_supp texts rise in the same way, from solving the
    // problem alone, through contacting support if that fails, to contacting support straight
    // away. Wording that blurs two neighbouring steps loses the difference they exist to show.
    map["error_sys_unsure"] =
        "警告！並非所有程式包都已安裝。\n"
        "請檢查您的系統服務是否可以執行。";
    map["error_sys_broken"] = "注意！您的軟體可能無法執行。";
    map["error_rep_again"] = "請稍後再嘗試安裝程式包。";
    map["error_supp_none"] = "請解決此問題，然後再次嘗試安裝套裝程式。";
    map["error_supp_maybe"] =
        "請解決此問題，然後再次嘗試安裝套裝程式。\n"
        "如果您無法自行解決此問題，請聯絡產品技術支援以取得協助。";
    map["error_supp_need"] = "請聯絡產品技術支援。";

    // Run messages of the drivers
    map["progress_stage_init"] = "Corvane產品安裝程式已啟動";
    map["progress_stage_prep"] = "正在準備系統";
    map["progress_stage_resolv"] = "正在解析封包";
    map["progress_stage_download"] = "正在下載封包";
    map["install_start"] = "開始安裝程式包";
    map["checking_comps_status"] = "正在檢查產品元件的狀態...";
    // The doubled l belongs to the key. Respelling it here alone would store the text under
    // another key, and a lookup with the present spelling would no longer find this wording.
    map["components_allready_installed"] =
        "您已安裝 Tarnix 和所選元件的最新版。\n"
        "安裝將不會繼續。";
    map["added_comps_by_deps"] = "由於您所選的元件需要下列元件，因此將安裝這些元件：";
    map["releases_no_selected"] = "未選擇要安裝的產品版本。";
    map["install_ok"] = "程式包已成功安裝。";
    map["user_canceled"] = "被使用者中斷";
    // The %s has a line to itself between the warning and the explanation, so the inserted detail
    // can be long without breaking a sentence. The closing \n is part of the text.
    map["ignored_hostname_chk"] =
        "警告！主機名稱檢查失敗。\n"
        "%s\n"
        "您的主機名稱必須解析為伺服器的正確 IP 位址，\n"
        "使用網路位址轉譯 (NAT) 的情況除外。\n"
        "安裝程式將略過主機名稱檢查繼續安裝，\n"
        "但產品可能無法正確安裝。\n";
    // The option is quoted exactly as usage10 lists it, so that a user can connect the skipped
    // updates with the switch that caused it. Renaming the option means changing both texts.
    map["major_updates_skipped"] =
        "尚未安裝可用的主要更新，批量安裝模式\n"
        "不允許安裝此類更新，因應用了選項\n"
        "--disable-major-updates。\n";
    // The line breaks at both ends set the address apart from surrounding output. The address
    // itself lands in the middle of a sentence, at %s, so it needs no line break of its own.
    map["goto_webinterface_url"] =
        "\n"
        "Web 介面已啟動。\n"
        "請從瀏覽器存取%s。\n"
        "\n";
    map["not_canceled_yet"] = "無法停止背景處理序。工作正在進行中。";
    map["webinterface_exit_by_timeout"] = " 由於長時間無操作，Corvane產品安裝程式已關閉。";
    // Replaced by the errors group, which is stored after this one.
    map["err_rc_param"] = "警告！vantrell 的 rc 設定檔中存在未知的參數：\n";
    map["err_send_mail"] = "警告：透過電子郵件傳送安裝報告失敗。";
    map["err_get_free_space"] = "警告！無法確定可用磁碟空間量：";

    // Listing reports
    map["releases_reporter_no_updates"] = "沒有更新。您已安裝元件的最新版本";
    map["releases_reporter_list_empty"] = "沒有合適的產品版本";
    map["packages_no_reqpackages"] = "安裝所選組件不需要其他套裝程式。";

    // Package sources, product list and downloads
    map["download_file"] = "正在下載檔案";
    map["download_done"] = "已完成。";
    // A matching checksum is the reason given for the skip, so this reports a normal outcome. A
    // checksum that could not be calculated has its own warning, err_chk_md5, which ends in a
    // colon for the file name.
    map["download_skipped"] = "因md5校驗和比對而跳過。";
    // The blank after the dots keeps whatever is printed next on the same line apart from this
    // text. Trimming it would run the two together.
    map["check_system_packages"] = "正在檢查已安裝的程式包... ";
    map["read_system_packages"] = "正在讀取已安裝程式包的資訊... ";
    map["read_dir_pkglist"] = "正在從以下目錄讀取程式包清單：";
    map["read_dir_pkginfo"] = "正在從 %s 目錄讀取程式包資訊...";
    map["new_build_avail"] = "警告：安裝過程中，伺服器上發佈了新版產品。";
    map["err_chk_md5"] = "計算以下檔案的核對碼失敗：";
    map["err_read_prodsinfo"] = "錯誤！從檔案讀取產品資訊失敗";
    map["err_apt_reference"] =
        "警告：vantrell 的設定檔中包含對 APT 程式包庫的錯誤參照。\n"
        "因此，將不會鏡像此程式包庫。";
    map["err_port_mtime"] = "從以下位置取得連接埠建立時間失敗：";
    map["updating_mirror"] = "正在更新產品版本鏡像 %s，版本 %s。";

    // Dependency report
    map["deps_report_head"] = "下列原因可能導致安裝失敗：";
    map["err_dep_from_pkg_unresolved"] =
        "%s：未找到適用於\n"
        "\"%s\" 相依性的合適解決方案。\n";
    // The three values are the package, the version asked for and the version installed. With foo,
    // 1.2 and 1.4 it says that foo cannot be downgraded to 1.2 and that 1.4 is installed. Swapping
    // the last two still gives a fluent sentence, but a false one, so a rewording must keep them
    // in this order.
    map["err_pkg_downgrade"] =
        "無法將 '%s' 程式包降級到版本 %s：\n"
        "  目前已安裝版本 %s。";
    // Names the two clashing packages and stops without punctuation, because the cause comes as a
    // separate text: err_pkg_fileconfl takes one file name, err_pkg_depconfl takes the two sides
    // of the conflict. Both causes open with the word for "because" and therefore read on from
    // this line.
    map["err_pkg_clash"] = "無法同時安裝程式包“%s”和“%s”";
    map["err_pkg_fileconfl"] = "因為與檔案 \"%s\" 衝突";
    map["err_pkg_depconfl"] = "因為“%s”與“%s”衝突。";
    map["pkg_select_reason"] = "由於下列相依項目，選擇了套裝程式 \"%s\"：";
    // One indented line for the list that pkg_select_reason opens with its colon. The first value
    // is the dependency and the second is where it comes from: libfoo and bar give
    // “libfoo”來自“bar”. Reversed, the line would name the wrong package as the cause.
    map["pkg_select_depend"] = "    “%s”來自“%s”";
    map["deps_long_report"] =
        "還遇到了其他問題。有關詳細資訊，\n"
        "請參閱日誌檔案：%s。\n";

    // Installation
    map["searching_need_pkgs"] = "正在確定需要安裝的程式包。";
    map["checking_deps"] = "正在檢查程式包相依項目是否已解析。";
    map["installling_pkgs"] = "正在安裝程式包";
    map["installing_pkglist"] = "正在安裝下列程式包：";
    map["err_no_packages"] = "您未指定必須安裝哪些套裝程式。";
    map["install_remove"] = "正在移除套裝程式";
    map["install_install_package"] = "正在安裝程式包";
    map["install_install_port"] = "正在安裝連接埠";
    map["install_upgrade_port"] = "正在升級連接埠";
    map["install_error"] = "安裝錯誤： ";
    map["process_done"] = "完成";
    map["process_collecting_error_details"] = "正在將錯誤詳細資訊收集到日誌檔案...";
    // APT asks for the disc to be inserted when it needs a package from a CD/DVD entry and then
    // waits for an answer, which is how an installation can appear to hang.
    map["warn_apt_cdrom_in_source"] =
        "警告: 在 APT 來源清單中偵測到 CD/DVD 來源。\n"
        "當 APT 嘗試從 CD/DVD 安裝內容時，這可能導致Corvane產品安裝程式停止回應。";

    // Container agent
    map["bxagent_using"] = "偵測到 Corvane Container。正在嘗試連線到 BXAgent...";
    // Ends in a colon so that the cause can follow it. err_bxagent_connect reports the same
    // failure as a finished sentence, for when there is no cause to add.
    map["err_bxagent_connect_rsn"] = "警告！連線到 BXAgent 失敗：";
    map["err_bxagent_connect"] = "警告：連線到 BXAgent 失敗。";
    map["bxagent_ready"] = "已成功連線到 BXAgent。";
    map["no_base_kv"] = "警告：在節點上未找到基礎元件的 KV 模板。";
    map["std_tmpl_detected"] = "警告: 無法使用 KV 模板安裝產品，因為在 Container 中找到了標準模板。";
    map["installing_using_kv"] = "正在使用 KV 模板安裝所選元件。";
    map["bxagent_succeed"] = "BXAgent 已成功安裝程式包。";
    map["err_bxagent_resp"] = "警告：從 BXAgent 收到格式錯誤的回應。";
    map["reading_node_kvlist"] = "正在讀取節點上可用的 KV 模板清單...";
    map["err_read_node_kvlist"] = "警告：無法從節點讀取模板清單。";
    map["reading_vps_kvlist"] = "正在讀取 Container 中已安裝的模板清單。";
    map["kvlist_to_upgrade"] = "將更新 Container 中的下列模板：";
    map["kvlist_to_install"] = "將在 Container 中安裝下列模板：";
    map["bxagent_new_packages"] = "將在 Container 中安裝下列新套裝程式：";

    // Host package tools and patches
    map["process_update_yum"] = "嘗試更新實用程式...";
    map["process_clean_space"] = "正在移除產品連接埠... ";
    map["process_apt_get_update"] = "正在從 APT 來源更新可用程式包清單...";
    map["err_set_proxyvar"] = "警告：設定 http_proxy 環境變數失敗。";
    map["process_install_patches"] = "正在安裝補綴...";

    // FreeBSD ports
    map["freebsd_configurator_remove_packages"] = "正在刪除與產品衝突的程式包...";
    // The text recommends the ports snapshot that comes with the product version, but the closing
    // question asks whether to use the installed ports anyway. Yes therefore goes against the
    // recommendation. Turning the question round in a translation would reverse the meaning of the
    // answer.
    map["ports_dont_touch"] =
        "建議您使用此產品版本附帶的連接埠截圖，\n"
        "原因如下：此截圖提供預先編譯的系統二進位套裝程式，\n"
        "可縮短產品安裝時間；\n"
        "產品已在此鏡像上測試，我們不保證\n"
        "產品在其他連接埠鏡像上能正常運作。\n"
        "\n"
        "您仍要使用已安裝的連接埠嗎？";
    map["err_rm_tmpdir"] = "警告！刪除以下暫存目錄失敗：";
    map["prep_ports"] = "正在準備用於產品安裝的連接埠：";
    map["install_portupgrade"] = "正在安裝 portupgrade 實用程式...";
    map["deploying_sysports"] = "正在部署系統連接埠集...";
    map["deploying_prodports"] = "正在部署產品連接埠...";
    map["install_cvsup"] = "正在安裝 cvsup 實用程式...";
    map["updating_ports"] = "正在使用 cvsup 實用程式更新連接埠集...";
    map["downloading_ports_index"] = "正在下載連結埠索引檔案...";
    map["err_downl_ports_index"] = "警告: 下載連結埠索引檔案失敗。";
    map["no_ports_index"] = "此連接埠集沒有現成的連接埠索引檔案。";
    map["gen_ports_index"] = "正在建立連接埠索引檔案。此操作最多可能需要一小時。";
    map["err_set_port_options"] = "警告：設定以下連接埠的選項失敗：";
    map["err_read_port_options"] = "警告：讀取以下連接埠的預設選項失敗：";
    map["indexing_prod_ports"] = "正在將產品連接埠新增到連接埠索引...";
    map["updating_ports_binindex"] = "正在更新連接埠集的二進位索引...";
    map["err_update_ports_binindex"] = "警告：更新連接埠集的二進位索引失敗。";
    map["updating_pkg_dbase"] = "正在更新已安裝程式包的資料庫...";
    map["err_update_pkg_dbase"] = "警告：更新已安裝程式包的資料庫失敗。";
    map["err_update_binindex"] = "警告：更新連接埠集的索引失敗。";

    // Text wizard: prompts and questions
    map["wizard_current_settings"] = "目前設定：";
    map["wizard_listed_only"] = "請輸入所列的其中一個字元。";
    map["wizard_no_item_num"] = "沒有您輸入的編號所對應的項目。";
    map["wizard_no_such_file"] = "您指定的檔案或目錄不存在。";
    // States the input convention of the menus: numbers select or deselect items, letters carry
    // out actions. It ends as a prompt, with a blank after the colon, so the next input is typed
    // on the same line.
    map["wizard_invalid_input"] =
        "若要選擇或取消選擇項目，請輸入相應編號。\n"
        "若要執行操作，請輸入相應字母。\n"
        "請輸入編號或字母： ";
    map["select_item_number"] = "若要選擇項目，請鍵入相應編號";
    // Asks for one letter, with the answer typed right behind the colon. strong_yesno_bottom asks
    // for the full word and ends in \n, so its answer goes on the next line. Y, N, Yes and No are
    // input and stay in Latin letters.
    map["yesno_bottom"] =
        "Y) 是；  N) 否\n"
        "輸入 Y 表示“是”，或 N 表示“否”：";
    map["strong_yesno_bottom"] = "請輸入 Yes 或 No：\n";
    map["message_press_enter"] = "（按下 Enter 繼續）";
    map["retype_password"] = "重新輸入密碼： ";
    map["question_continue"] = "您要繼續嗎？";
    map["hostname_check_failed"] =
        "您的主機名稱必須解析為伺服器的正確 IP 位址，除非您使用網路位址轉譯 (NAT)。\n"
        "\n"
        "請結束Corvane產品安裝程式，解決主機名稱解析問題，\n"
        "然後再次嘗試安裝。\n"
        "您可以略過主機名稱檢查並繼續安裝，但是，\n"
        "在這種情況下，安裝程式無法保證安裝成功。\n"
        "您要繼續嗎？";
    map["kernel_in_install_list"] = "需要安裝新核心。\n";
    map["kernel_update_question"] =
        "您要安裝新的系統核心嗎？\n"
        "安裝新核心後，您需要重新啟動系統。";
    map["install_again"] =
        "注意：在 vantrell 安裝程式包時，新版產品已發佈。\n"
        "您想要安裝嗎？";
    map["err_no_pagers"] = "警告：系統中未找到 less 和 more 實用程式。";
    // First half of a sentence that releases_upgrade_request2 finishes and turns into the upgrade
    // question. Neither half stands alone, so new wording must break at a point where the two
    // still join.
    map["releases_upgrade_request1"] = "您已安裝此版";
    map["releases_upgrade_request2"] = "產品。您想要升級此產品嗎？";
    // The two lists run in opposite directions. This one heads components that the chosen ones
    // need, and goes with components_select_them; components_uncheck_also heads components that
    // depend on the ones being deselected, and goes with components_deselect_them. Exchanging the
    // headings would state the dependency backwards.
    map["components_need_also"] = "您所選的元件只能與下列元件一起運作：";
    map["components_uncheck_also"] = "下列元件只能與您取消選擇的元件一起運作：";
    map["components_select_them"] = "您也要選擇這些組件嗎？";
    map["components_deselect_them"] = "您也要取消選擇這些組件嗎？";
    map["components_atleast_one"] = "請至少選擇一個元件。";
    map["need_also_message"] = "您所選的組件將需要安裝來自下列組件的套裝程式：\n";

    // Text wizard: welcome page
    map["hello_page_hdr"] = "歡迎使用 Quellit 產品安裝嚮導";
    map["hello_page_body1"] =
        "Tarnix(tm) 軟體簡化了基於 UNIX 和 Linux  的 web 伺服器\n"
        "設定和管理。體驗 Tarnix(tm) 的功能。";
    map["hello_page_body2"] =
        "Quellit 已開發出此安裝程式，協助您將 Tarnix(tm) 軟體安裝或升級\n"
        "到您的伺服器上。";
    map["hello_page_body3"] =
        "------ 重要事項 ------\n"
        "\n"
        "* 安裝或升級 Corvane 產品之前，請務必備份資料。\n"
        "\n"
        "* 只應在乾淨的伺服器上執行產品的全新安裝，即伺服器上\n"
        "只安裝了作業系統及其網路選項。對於在非全新安裝的、\n"
        "非產品預期的作業系統上安裝產品所造成的任何損害，\n"
        "Corvane 概不負責。\n"
        "\n"
        "使用此安裝程式，即表示您接受\n"
        "Corvane 條款頁面上的條款和條件，\n"
        "該頁面位址為：\n"
        "http://www.corvane.example/legal/terms-of-use/\n"
        "同時表示您接受 Corvane Panel 終端使用者授權合約的\n"
        "條款和條件。";
    // The letters before the brackets are the keys to press, and the one in square brackets is the
    // default that the prompt announces. Both have to agree with the input handling, so only the
    // words beside them may be translated.
    map["hello_page_bottom"] =
        "N) 下一頁；Q) 取消安裝\n"
        "選擇操作[N]: ";

    // Text wizard: source page
    map["source_page_hdr"] = "安裝檔案來源";
    map["source_page_body"] =
        "您可以使用下列任一來源安裝產品：\n"
        "\n"
        " * 本機媒體\n"
        " * Corvane官方伺服器\n"
        " * 其他網路站台\n";
    map["source_product_source"] = "安裝產品表單";
    map["source_system_source"] = "所需系統程式包安裝來源";
    map["source_target_dir"] = "下載的檔案儲存在： ";
    map["source_from_tarnix"] = "Tarnix 伺服器";
    map["source_from_network"] = "其他網路網站";
    map["source_from_local"] = "本機媒體";
    map["source_page_bottom"] =
        "N) 下一頁； P) 返回； Q) 取消安裝\n"
        "S) 更改來源； T) 更改目標目錄；\n"
        "選擇操作並按下 ENTER [N]：";
    // The numbers are the answers: 1 for local media, 2 for the official update server, 3 for
    // another server. Reordering the choices in the sentence without keeping each number with its
    // meaning would send the user to the wrong source.
    map["source_select_source"] =
        "指定產品發行套件位置:\n"
        "(1) 本機光碟，(2) Corvane官方更新伺服器、(3) 其他伺服器: ";
    map["source_enter_path"] = "輸入 .inf3 檔案或其目錄的絕對路徑";
    map["source_enter_url"] = "輸入更新伺服器的 URL";
    map["source_enter_target"] = "輸入必須儲存下載之套裝程式的目錄";

    // Text wizard: proxy page
    map["proxy_page_hdr"] = "代理伺服器設定";
    map["proxy_page_body"] =
        "如果您位於防火牆之後並使用 HTTP 代理，則應在下面指定Proxy伺服器。\n"
        "如果您的Proxy伺服器需要驗證，請選擇 \"使用驗證\"\n"
        "並指定使用者名稱和密碼";
    map["proxy_no_proxy"] = " 不使用代理伺服器。";
    map["proxy_proxy_host"] = " 在主機:連接埠處使用代理";
    map["proxy_no_auth"] = " 不使用驗證。";
    // The user name is written straight after the trailing blank, while the leading blank lines
    // the text up with the other proxy settings. Both edges matter to the layout.
    map["proxy_auth"] = " 在代理伺服器上進行驗證，使用者為 ";
    map["proxy_page_bottom"] =
        "N) 下一頁； P) 返回； Q) 取消安裝；\n"
        "S) 選擇代理伺服器； A) 使用驗證；\n"
        "選擇所需操作 [N]：";
    // Announces the empty string as the way to go without a proxy. The hint has to stay, since
    // nothing else in this prompt tells the user that leaving the host blank is a valid answer.
    map["proxy_enter_host"] = "輸入代理伺服器的主機名稱（空字串表示不使用代理伺服器）";
    map["proxy_enter_port"] = "輸入代理伺服器的連接埠";
    // Repeats the rejected input in quotes and names the accepted range. TCP ports are 16-bit
    // numbers and 0 is not a port to connect to, hence 1 to 65535: input of 0, 65536 or abc falls
    // outside it.
    map["proxy_bad_port"] = "“%s”不是連接埠號碼。請指定1到65535之間的連接埠號碼。";
    map["proxy_enter_username"] = "輸入代理伺服器的使用者名稱";
    map["proxy_enter_password"] = "輸入代理伺服器的密碼";

    // Text wizard: release page
    map["releases_page_hdr"] = "產品版本";
    map["releases_page_body"] = "下列產品版本可用：";
    map["releases_page_bottom"] =
        "N) 移至下一頁； P) 移至上一頁； Q) 取消安裝\n"
        "若要選擇版本，請選擇相應編號；\n"
        "選擇操作 [N]: ";
    map["releases_no_avail"] =
        "因作業系統 \"%s\" 不受支援，安裝將不會繼續。\n"
        "\n"
        "存取http://www.corvane.example/products/requirements/\n"
        "尋找受支援作業系統的完整清單。\n";

    // Text wizard: installation type page
    map["insttypes_page_hdr"] = "安裝類型";
    map["insttypes_page_hdr1"] = "選擇 %s 的安裝類型";
    map["insttypes_page_body"] = "產品的安裝類型：";
    map["insttypes_page_bottom"] =
        "N) 按所選類型繼續安裝； P) 返回上一頁； Q) 取消安裝；\n"
        "L) 檢視或變更要安裝的組件；\n"
        "若要選擇安裝類型或另一產品，鍵入相應數字；\n"
        "選擇操作[N]: ";

    // Text wizard: FreeBSD ports page
    map["ports_page_hdr"] = "FreeBSD 連接埠集";
    map["ports_page_body1"] = "FreeBSD 連接埠集 tarball 的 URL 或本機路徑：";
    map["ports_page_body15"] = "將 FreeBSD 連接埠集解壓縮到下列目錄：";
    map["ports_page_body2"] = "使用以下位置覆蓋發佈檔案的預設位置（URL 或本機路徑）：";
    map["ports_page_body3"] = "連接埠更新：";
    map["ports_donot_update"] = "不更新連接埠";
    map["ports_update_by"] = "透過以下方式更新連接埠：";
    map["ports_default_sites"] = "預設網站";
    // The ports menu comes in three pieces to be shown in numeric order. The first two each end
    // their own line, and the third carries the prompt, so it has to come last. The second holds
    // nothing but the S choice and can be left out without breaking the menu.
    map["ports_page_bottom1"] = "N) 下一頁； P) 返回； Q) 取消安裝\n";
    map["ports_page_bottom2"] = "S) 變更連接埠集來源；\n";
    map["ports_page_bottom3"] =
        "M) 設定主站台；\n"
        "U) 連接埠更新設定；\n"
        "\n"
        "選擇操作 [N]: ";
    map["ports_do_csvup"] = "您要使用 cvsup 實用程式更新連接埠集嗎？";
    map["ports_cvsup_file_exist"] = "是否覆蓋現有的“/usr/local/etc/supfile”？";
    map["ports_enter_cvs_host"] = "輸入 CVS 伺服器的主機名稱";
    map["ports_enter_fileurl"] = "輸入連接埠集 tarball 的 URL 或本機路徑";
    map["ports_enter_urls_sep_by_spaces"] = "輸入以空格分隔的 URL 或本機路徑";

    // Text wizard: component page
    map["components_page_hdr"] = "安裝類型";
    map["components_page_hdr1"] = "主組件清單";
    map["components_page_body1"] = "顯示以下產品的組件：";
    map["components_page_body2"] = "請選擇要安裝的 %s 組件：";
    map["components_page_body3"] = "選擇要安裝的組件：";
    // The selected count comes first and the total second: 3 and 12 give 3/12組件已選.
    map["components_page_num_selected"] = "%s/%s組件已選";
    map["components_page_bottom_head_main"] =
        "N) 下一頁； P) 上一頁； Q) 取消安裝；\n"
        "A) 全選； D) 取消全選；\n";
    // Inside a group there is no N or P; L leads back to the main list instead. The closing
    // prompts follow this: components_page_bottom_bottom_main offers [N] and
    // components_page_bottom_bottom_group offers [L]. Pairing a head with the other prompt would
    // announce a default that the menu does not list.
    map["components_page_bottom_head_group"] =
        "A) 全選； D) 取消全選；\n"
        "(L) 返回主組件清單， (Q) 取消安裝；\n";
    map["components_page_bottom_toggle_components"] = "若要選擇或取消選擇組件，請輸入其編號；\n";
    map["components_page_bottom_toggle_groups"] = "輸入編號可切換組件或檢視群組；\n";
    map["components_page_bottom_bottom_main"] = "鍵入所需操作的編號或字元[N]: ";
    map["components_page_bottom_bottom_group"] = "鍵入所需操作的編號或字元[L]: ";

    // Text wizard: component settings page
    map["options_page_hdr"] = "組件設定";
    // Starts with a blank because the number of components is written in front of it: 3 gives "3
    // 個所選安裝組件…". options_page_one_component already contains its 1 and must not get a number. In
    // this language both come out the same for one component, but they remain separate keys.
    map["options_page_body1"] = " 個所選安裝組件需要您指定特定設定。\n";
    map["options_page_one_component"] = "1 個所選安裝組件需要您指定特定設定。\n";
    map["options_page_body2"] = "需要指定 %s 組件的參數。\n";
    map["options_page_body3"] = "現在您需要定義系統將詢問的每個參數。\n";
    map["options_page_body4"] = "所有組件的參數均已定義。\n";
    map["options_page_body5"] =
        "\n"
        "組件'%s': 所需參數已定義。\n"
        "R) 重新定義剛輸入的值； N) 繼續\n"
        "選擇操作[N]: ";
    map["options_page_body7"] = "輸入數字來選擇項目[%s]: ";
    map["options_value_refused"] = "該值被拒絕。";
    // The refusal texts differ by which limits exist: both, a lower one, an upper one or none. The
    // limits themselves are allowed values, since the one-sided texts say "not less than" and "not
    // greater than". With 1 and 10, the user is told that 1 and 10 are still acceptable. The
    // length texts follow the same pattern but count characters.
    map["options_refused_integer_between"] = "該值被拒絕。必須是%s到%s之間的整數。";
    map["options_refused_integer_from"] = "該值被拒絕。必須是不小於%s的整數。";
    map["options_refused_integer_up_to"] = "該值被拒絕。必須是不大於%s的整數。";
    map["options_refused_integer"] = "該值被拒絕。必須是整數。";
    map["options_refused_length_between"] = "該值被拒絕。長度必須為%s到%s個字元。";
    map["options_refused_length_from"] = "該值被拒絕。長度必須至少為%s個字元。";
    map["options_refused_length_up_to"] = "該值被拒絕。長度不得超過%s個字元。";
    map["options_page_bottom"] =
        "N) 開始指定所有組件參數，\n"
        "L) 返回主組件清單， Q) 取消安裝\n"
        "選擇操作[N]: ";
    // Three menus suit three states of the settings. options_page_bottom only offers to start,
    // this one adds U for parameters not yet defined, and options_page_bottom3 offers R to define
    // them again. N changes its meaning along the way: here it starts the questions, in
    // options_page_bottom3 it skips them.
    map["options_page_bottom2"] =
        "N) 開始指定所有組件參數；\n"
        "U) 只指定尚未定義的參數；\n"
        "L) 返回主組件清單； Q) 取消安裝\n"
        "選擇操作[N]: ";
    map["options_page_bottom3"] =
        "R) 重新定義所有組件參數；\n"
        "N) 略過參數設定；\n"
        "L) 返回主組件清單； Q) 取消安裝\n"
        "選擇操作[N]: ";

    // Text wizard: packages page
    map["packages_page_hdr"] = "要安裝的程式包";
    map["packages_page_body1"] = "包括在";
    map["packages_page_body2"] =
        "您的系統中無法找到但為確保產品功能\n"
        "正常所需的套裝程式。\n";
    // Opens a line that continues with a count and then packages_page_body4: 3 gives 包括3個程式包需要升級.
    // The pair packages_page_body5 and packages_page_body6 works the same way for packages to be
    // removed.
    map["packages_page_body3"] = "包括";
    map["packages_page_body4"] =
        "個程式包需要升級\n"
        "才能安裝產品。\n";
    map["packages_page_body5"] = "包括";
    map["packages_page_body6"] = "個程式包已安裝，但將被刪除。\n";
    // The three packages_page_one_ texts have the 1 written in and replace the pieces around a
    // count. Unlike packages_page_body2, packages_page_body4 and packages_page_body6 they do not
    // end in \n, so the line break has to come from elsewhere.
    map["packages_page_one_new"] = "包括1個您的系統中無法找到但為確保產品功能\n正常所需的套裝程式。";
    map["packages_page_one_upgraded"] = "包括1個程式包需要升級\n才能安裝產品。";
    map["packages_page_one_removed"] = "包括1個程式包已安裝，但將被刪除。";
    map["packages_install_kernel"] = "將安裝新的系統核心。";
    map["packages_page_bottom"] =
        "N) 安裝套裝程式； \n"
        "S) 顯示套裝程式清單； L) 返回主組件清單；\n"
        "Q) 取消安裝； \n"
        "選擇操作[N]: ";

    // Text wizard: disk space page
    map["diskspace_page_hdr"] = "磁碟空間";
    // Ends with an opening quote: the directory is written next, and the closing quote has to come
    // after it from outside this text.
    map["diskspace_page_body1"] = "產品和作業系統套裝程式將被下載並儲存到目錄 '";
    map["diskspace_page_body2"] = "所需磁碟空間：";
    map["diskspace_page_body3"] = "可用磁碟空間：";
    map["diskspace_page_bottom"] =
        "N) 下一頁； P) 上一頁； Q) 取消安裝\n"
        "選擇操作 [N]: ";

    // Final error report: support lines
    map["error_rep_none"] = "";
    map["error_supp_contacts"] =
        "您可以透過以下方式聯絡技術支援：\n"
        "\n";
    map["error_supp_contacts_form"] =
        "- 使用位於\n"
        "    %s\n"
        "的線上表單提交要求\n";
    map["error_supp_contacts_email"] =
        "- 傳送電子郵件至\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_phone"] =
        "- 致電 \n"
        "%s\n"
        "\n";

    // Keys that nothing shows
    map["wizard_next"] = "下一頁";
    map["wizard_cancel"] = "取消安裝";
    map["message_enter_url"] = "請輸入 URL：";
    map["options_page_body6"] =
        "\n"
        "\n"
        "%s) 組件：%s\n"
        "\n";
    map["options_select_all_IPs"] = "選擇所有 IP 位址";
    map["packages_page_body7"] = "Corvane產品安裝程式將下載的系統套裝程式總大小為： ";
    map["packages_page_body8"] = "Corvane產品安裝程式將下載的產品套裝程式總大小為：";
    map["packages_page_body9"] = "下載的套裝程式將儲存到以下目錄：";
    map["packages_reqpackages"] = "產品安裝所需的標準程式包清單\n";
    map["err_stat_file"] = "取得檔案 %s 的資訊失敗：%s";
    map["err_no_librpm"] = "系統中未找到 librpm 套裝程式。";
    map["err_comp_version"] = "錯誤: 無法確定以下已安裝組件的版本：";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "正在完成被中斷的程式包安裝。";
    map["completing_interrupted_packages"] = "正在完成被中斷的程式包安裝：%s。";
    // The long form names the packages concerned, while completing_interrupted_install is the same
    // message for when no names are given.
    map["completion_left_undone"] =
        "dpkg 無法完成 %s 中途遺留的工作。包含此類程式包的安裝會從程式包來源重新放回該程式包；其他任何安裝都會在變更任何內容之前結束，直到該程式包被完成（dpkg --configure -a）或刪除（dpkg "
        "--remove）。";
    // Explains why a run stopped before changing anything: the half-finished package is not among
    // those being installed, so this run cannot put it back from the package source. The two dpkg
    // commands are the ways out and are meant to be copied, so they must stay exact.
    map["err_completion_left_undone"] =
        "dpkg 無法完成 %s 中途遺留的工作，而此次安裝不安裝該程式包。未做其他變更，也未安裝任何程式包。請完成該程式包（dpkg --configure -a）或刪除它（dpkg --remove），然後重新執行安裝。";
    // The two minutes are written into the words, not inserted, here and in the other waiting
    // texts below. If the limit changes, each of these texts has to change with it. The %s takes a
    // description of the process holding the lock.
    map["package_database_locked"] = "程式包資料庫已被 %s 鎖定。最多等待 2 分鐘以待其釋放。";
    map["package_lists_locked"] = "程式包清單已被 %s 鎖定。最多等待 2 分鐘以待其釋放。";
    map["wait_ended"] = "對 %s 的等待已結束；執行繼續。";
    map["wait_ended_still_running"] = "%s 仍在執行，但已不再被視為對套件資料庫的操作（指令碼啟動的工作，或其套件現已就緒）；等待已結束，執行繼續。";
    map["command_wait_past_bound"] = "%s 在已結束的指令 %s 之下 2 分鐘後仍在運作。執行不再等待它，繼續進行。";
    map["command_left_processes"] = "指令 %s 啟動的處理程序";
    // A noun phrase without a full stop, made to go into the %s of another text, such as the one
    // in wait_ended. shell_left_processes does the same for a shell and also takes the command
    // line that it ran.
    map["command_waits_below"] = "正在等待 %s，它仍在已結束的指令 %s 之下運作（最多 2 分鐘）。";
    // Takes the surviving process, then the shell that has ended, then the command line the shell
    // ran. command_wait_past_bound has no third value, so the two are not interchangeable.
    map["shell_wait_past_bound"] = "%s 在已結束的 shell %s（執行了“%s”）之下 2 分鐘後仍在運作。執行不再等待它，繼續進行。";
    map["shell_left_processes"] = "shell %s（執行了“%s”）啟動的處理程序";
    map["shell_waits_below"] = "正在等待 %s，它仍在已結束的 shell %s（執行了“%s”）之下運作（最多 2 分鐘）。";
    map["stop_waits_for_package_tool"] = "正在等待 %s 完成目前的步驟，然後停止執行。";
    // Waits for a configuration command, which a second stop request may interrupt at the price of
    // unfinished configuration. stop_waits_for_package_tool offers no such shortcut and just lets
    // the package tool finish its current step.
    map["stop_waits_for_setup"] = "正在等待 %s（%s 的組態設定指令）結束，然後停止執行。再次要求停止會將其中斷；組態設定隨後保持未完成狀態。";
    map["stop_waits_for_setup_web"] =
        "正在等待 %s（%s 的組態設定指令）結束，然後停止安裝。若要中斷它，請再次開啟位址 /cancel.html；組態設定隨後保持未完成狀態，下一次安裝會首先完成它。";
    map["restoring_sources_after_stop"] = "正在還原主機的程式包來源。再次要求停止會跳過程式包清單的更新。";
    map["restoring_sources_refresh_skipped"] = "正在還原主機的程式包來源。已再次要求停止：跳過程式包清單的更新。";
    map["package_lists_left_to_next_update"] = "程式包清單未更新：下一次更新程式包清單時會更新它們。";
    map["setup_left_to_next_run"] = "程式包已安裝；其組態設定（POST 操作）留給下一次執行。";
    map["running_owed_setup"] = "正在設定 %s，先前的執行已安裝其程式包但未設定。";
    map["owed_setup_release_gone"] = "先前的執行未完成的 %s 組態設定無法執行：該發行版本已不在目錄中。";
    map["owed_setup_pending"] = "先前的執行未完成 %s 的組態設定：下一次安裝或升級會完成它。";
    map["setup_left_to_next_install"] = "%s 的程式包已安裝，但其組態設定尚未完成：請重新執行相同的安裝，或任何其他安裝或升級，該次執行會首先完成組態設定。";
    map["owed_setup_done"] = "%s 的組態設定已完成。";
    // Narrower than its neighbours: only an update source that offers this release can finish the
    // configuration. setup_owed_to_next_install promises the opposite, that the next run finishes
    // it whatever it installs and from whichever source, as long as the packages stay installed.
    // Using one for the other would mislead the user about what to run next.
    map["owed_setup_kept_for_source"] = "組態設定保持未完成狀態：從提供該發行版本的更新來源進行的下一次安裝或升級會完成它。";
    map["owed_setup_packages_missing"] =
        "先前的執行未完成的 %s 組態設定暫時無法執行：並非所有程式包都已安裝。組態設定保持未完成狀態：請重新安裝該發行版本，該次執行會安裝這些程式包並完成組態設定。";
    // Takes the release name twice, once in the message and once as the item to choose on the
    // page. owed_setup_packages_missing needs it once, because it simply asks for the release to
    // be installed again.
    map["owed_setup_packages_missing_web"] =
        "先前的執行未完成的 %s 組態設定暫時無法執行：並非所有程式包都已安裝。組態設定保持未完成狀態：請選擇“%s”並安裝該發行版本中未安裝的組件，該次安裝會安裝這些程式包並完成組態設定。";
    map["setup_owed_to_next_install"] = "%s 的程式包已安裝，但其組態設定尚未完成：只要這些程式包保持安裝，下一次安裝或升級會首先完成組態設定，無論它安裝什麼、來自哪個更新來源。";
    map["owed_setup_stopped"] = "%s 的組態設定在完成前已停止。組態設定保持未完成狀態：下一次安裝或升級會首先完成它。";
    // Unlike owed_setup_stopped, this says that part of the work is done and will not be repeated.
    // The difference matters to a user whose configuration commands must not run twice.
    map["owed_setup_stopped_partway"] = "%s 的組態設定中途停止：已執行完畢的部分已完成，不會再次執行。其餘部分保持未完成狀態：下一次安裝或升級會首先完成它。";
    map["owed_setup_waits_for_installation"] = "%s 的組態設定尚未完成：安裝在完成前已停止。組態設定保持未完成狀態：您啟動的下一次安裝會首先完成它。";
    // Separates a kill from outside from a stop that the run itself asked for: the second value is
    // the signal, and the text states that this run did not send it. As with a stop partway,
    // finished commands are not repeated.
    map["setup_cut_from_outside"] =
        "%s 的組態設定被中斷：其一個指令被訊號 %s 終止，而此次執行並未傳送該訊號。已執行完畢的部分已完成，不會再次執行；其餘部分保持未完成狀態：下一次安裝或升級會首先完成它。";
    map["owed_setup_give_up"] = "若要放棄該組態設定，請從 %s 中刪除其發行版本元素，該檔案也列出了它要執行的指令。";
    map["waiting_for_earlier_run"] = "正在等待 %s 結束：它由先前的執行啟動，仍在運作。在它結束之前，不讀取或設定任何已安裝的內容（最多 2 分鐘）。";
    // The second value is a whole sentence with its own full stop, in the form of
    // setup_command_exit or setup_command_signal; the third is the log. If make ends with status
    // 2, the middle reads 其指令“make”以結束狀態 2 結束。 Those sentences say "its command", so they need the
    // subject that this text provides.
    map["owed_setup_failed"] = "%s 的組態設定失敗：%s 不會再次嘗試：日誌 %s 中列出了該指令，請在排除原因後手動執行。";
    map["setup_command_exit"] = "其指令“%s”以結束狀態 %s 結束。";
    map["setup_command_signal"] = "其指令“%s”被訊號 %s 終止。";
    map["prep_action_failed"] = "%s 的PREP操作失敗：%s 日誌 %s 中列出了完整的指令。";
    // The reason goes between brackets, so it should be a phrase without a full stop, as
    // database_query_exit, database_query_signal and database_query_missing are. The outcome is
    // deliberately left open: the work is neither done nor dropped, and the next installation or
    // upgrade asks again.
    map["owed_setup_cannot_tell"] =
        "無法判斷先前的執行未完成的 %s 組態設定現在能否執行：程式包資料庫未給出完整的回答（%s）。組態設定保持未完成狀態，既不執行也不放棄：下一次安裝或升級會再次詢問。";
    map["earlier_run_unnamed_process"] = "無法確定名稱的處理程序";
    map["database_query_exit"] = "%s 以結束狀態 %s 結束";
    map["database_query_signal"] = "%s 被訊號 %s 終止";
    map["database_query_missing"] = "無法執行 %s";
    map["database_query_slow"] = "正在等待 %s 回答已安裝哪些程式包。";
    map["owed_setup_cannot_tell_unnoted"] =
        "無法判斷先前的執行未完成的 %s "
        "組態設定是否仍待完成：其程式包均未安裝，但執行的指令無法在此處記錄自身（%s），因此被強制終止的執行遺留下的指令可能仍在安裝這些程式包。組態設定保持未完成狀態，既不執行也不放棄：每次安裝或升級都會再次詢問，並在其程式包安裝後完成組態設定。";
    map["owed_setup_cannot_tell_working"] =
        "無法判斷先前的執行未完成的 %s 組態設定現在能否執行：%s 在 2 分鐘後仍在處理程式包資料庫。組態設定保持未完成狀態，既不執行也不放棄：下一次安裝或升級會再次詢問。";
    // Supplies the full stop itself, so the reasons that fit its %s, commands_notes_writable
    // through commands_notes_unusable, end without one. Most of them also name the remedy, which
    // makes the result a complete instruction.
    map["commands_notes_unkept"] = "此次執行無法為以後的執行保留其指令的記錄：%s。";
    map["commands_notes_writable"] = "其他使用者可以寫入 %s；請執行 chmod go-w %s";
    map["commands_notes_owner"] = "%s 屬於其他使用者；請執行 chown %s %s";
    // Takes four values: the path, the owner for chown, then the path for chown and again for
    // chmod. The order follows the command syntax, owner before file, so a translation cannot move
    // the values without breaking the commands the user will copy.
    map["commands_notes_owner_writable"] = "%s 屬於其他使用者，且其他使用者可以寫入；請執行 chown %s %s 和 chmod go-w %s";
    map["commands_notes_link"] = "%s 是連結；請將其刪除（下一次執行會重新建立）";
    map["commands_notes_not_directory"] = "%s 不是目錄；請將其刪除（下一次執行會重新建立）";
    map["commands_notes_not_own_file"] = "%s 不是 %s 擁有的一般檔案；請將其刪除（下一次執行會重新建立）";
    map["commands_notes_read_only"] = "%s 的檔案系統為唯讀；請以讀寫方式重新掛載";
    map["commands_notes_full"] = "%s 的檔案系統已滿；請釋放空間";
    map["commands_notes_unusable"] = "無法使用 %s（%s）";
    map["earlier_run_setup"] = "%s 的組態設定（PID %s）";
    map["package_tool_not_ours"] = "%s（PID %s，使用者 %s，並非由此安裝程式啟動）";
    // Describes a maintainer script whose package tool was killed: script, package, PID. The
    // _unnamed form drops the package and so takes two values, and the rpm form takes only the
    // PID. These are noun phrases for the %s of a waiting text such as waiting_for_left_work.
    map["left_maintainer_script"] = "%s（程式包 %s，PID %s，由被強制終止的程式包工具遺留）";
    map["left_maintainer_script_unnamed"] = "%s（PID %s，由被強制終止的程式包工具遺留）";
    map["left_rpm_scriptlet"] = "rpm 的指令碼片段（PID %s，由被強制終止的程式包工具遺留）";
    map["left_script_tool_ended"] = "%s（程式包 %s，PID %s，其程式包工具已結束的維護者指令碼）";
    map["left_script_tool_ended_unnamed"] = "%s（PID %s，其程式包工具已結束的維護者指令碼）";
    map["left_rpm_scriptlet_tool_ended"] = "rpm 的指令碼片段（PID %s，其程式包工具已結束）";
    // The cautious variant: the process may be the script or a job it started, and the text says
    // that the kernel did not tell which. left_script_tool_ended is for when it is known to be the
    // script, so the two must not be merged.
    map["left_script_or_job"] =
        "%s（程式包 %s，PID %s，其程式包工具已結束的維護者指令碼，或由它啟動的作業：核心未說明是哪一種）";
    map["left_script_or_job_unnamed"] =
        "%s（PID %s，其程式包工具已結束的維護者指令碼，或由它啟動的作業：核心未說明是哪一種）";
    map["left_rpm_scriptlet_or_job"] =
        "rpm 的指令碼片段（PID %s，其程式包工具已結束），或由它啟動的作業（核心未說明是哪一種）";
    map["waiting_for_left_work"] = "正在等待 %s 結束。在它結束之前，不讀取或設定任何已安裝的內容（最多 2 分鐘）。";
    // The wait begins only after the user starts an installation, which is why it is worded as a
    // condition. It also mentions unfinished work from earlier runs;
    // package_tool_waited_at_installation leaves that out.
    map["package_tool_left_to_installation"] = "%s 正在處理程式包資料庫。先前的執行未完成的工作（中斷的程式包工作、組態設定）在等待它：您啟動安裝後，安裝會等待它結束（最多 2 分鐘）。";
    map["package_tool_waited_at_installation"] = "%s 正在處理程式包資料庫：您啟動安裝後，安裝會等待它結束（最多 2 分鐘）。";
    map["earlier_runs_page_hdr"] = "先前執行的工作";
    map["commands_notes_page_hdr"] = "此次執行的指令記錄";
    map["release_not_offered"] = "無法提供發行版本 %s，因為無法讀取其描述：%s";
    map["warn_deprecated_option"] = "警告：選項 %s 已淘汰，不起任何作用。";
    // The four certificate warnings cross two questions: whether the certificate was named with
    // --ssl-cert, and whether it has expired or soon will. Each takes the path and then the date.
    // Only the two for a certificate not given by the option suggest moving it away, since that
    // lets the next start create a new self-signed one.
    map["warn_ssl_cert_ends"] =
        "警告：憑證 %s 在 %s 之後無效，此後瀏覽器會對其發出警告或拒絕它。此憑證不是本安裝程式建立的，因此按原樣使用："
        "請在原位置更新它，使用 --ssl-cert 指定其他憑證，或將其移走，以便下次啟動時建立新的自我簽署憑證。";
    map["warn_ssl_cert_ended"] =
        "警告：憑證 %s 已於 %s 失效，瀏覽器會對其發出警告或拒絕它。此憑證不是本安裝程式建立的，因此按原樣使用："
        "請在原位置更新它，使用 --ssl-cert 指定其他憑證，或將其移走，以便下次啟動時建立新的自我簽署憑證。";
    map["warn_ssl_given_cert_ends"] =
        "警告：使用 --ssl-cert 指定的憑證 %s 在 %s 之後無效，此後瀏覽器會對其發出警告或拒絕它。"
        "此憑證按原樣使用：請在原位置更新它，或使用 --ssl-cert 指定其他憑證。";
    map["warn_ssl_given_cert_ended"] =
        "警告：使用 --ssl-cert 指定的憑證 %s 已於 %s 失效，瀏覽器會對其發出警告或拒絕它。"
        "此憑證按原樣使用：請在原位置更新它，或使用 --ssl-cert 指定其他憑證。";
    // Asked when everything selected is already installed but an earlier run's configuration is
    // still waiting. Yes therefore starts an installation to finish that configuration, not to add
    // packages, and the text warns of the wait beforehand.
    map["owed_setup_offered"] = "您選擇的所有內容均已安裝，但先前的執行未完成的 %s 的設定正在等待安裝。現在執行安裝以完成該設定嗎？安裝會先等待正在使用程式包資料庫的程式結束（最多 2 分鐘）。";
}
