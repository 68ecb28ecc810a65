/*
 * Fills the table `map` with the Simplified Chinese texts of the console program, one plain
 * assignment per key, with no branch, no read and no result. An assignment replaces whatever its
 * key held, so the order of the loading steps decides which text stays: this one has to come after
 * the English texts and before the errors group. A value reaches a text in one of two ways,
 * through a %s slot inside it or by being written next to it. The number and order of slots, the
 * closing punctuation and the line ends are therefore part of the agreement with the code that
 * prints, and not just wording.
 */
#include "../common/Messages.h"

// Simplified Chinese console group: the program's name, wizard pages and prompts, run and report
// lines and the command-line help (usage10, usage20 and usage30 printed one after another). A
// value that a caller writes after a text follows the last character directly: such texts end
// without the English trailing blank (and those written after a value begin without the
// leading one). Keys it lacks keep their English text.
void Messages::messages_rep::loadConsoleZhCn() {
    // The key is the program's name with a capital letter. The texts below don't look this entry
    // up: they spell the Chinese name out, or write vantrell in Latin letters, so a new name has
    // to be changed in them one by one.
    map["Vantrell"] = "Corvane产品安装程序";

    // Command-line help
    map["usage10"] =
        "使用: corvane_installer [OPTIONS]\n"
        "\n"
        "产品和操作系统更新来源:\n"
        "--source <.inf3文件的URL或绝对路径>\n"
        "URL (http://mirror.example.com/corvane/) 或硬盘上\n"
        ".inf3 文件的绝对路径。\n"
        "如:\n"
        "'http://updates.corvane.example/'\n"
        "'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "--disable-tarnix-sys-updates\n"
        "不使用随 Corvane Panel 和其他产品\n"
        "提供的操作系统更新\n"
        "\n"
        "--add-source <type,priority,url[,username,environment variable with password]>\n"
        "指定程序包的其他来源。\n"
        "您可以指定下列来源类型之一:\n"
        "repodata, directory.\n"
        "如:\n"
        "'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "'directory,500,/mnt/updates'\n"
        "\n"
        "--show-additional-source-types\n"
        "显示 --add-source 可用的来源类型\n"
        "\n"
        "--show-additional-sources\n"
        "显示您配置的其他来源\n"
        "\n"
        "代理服务器选项:\n"
        "--proxy-host <host> 使用代理服务器或防火墙时，\n"
        "使用此选项指定代理服务器的域名\n"
        "或 IP 地址。\n"
        "\n"
        "--proxy-port <port> 连接代理服务器的默认端口为 3128。\n"
        "如果您的代理服务器使用其他端口号，\n"
        "请使用此选项指定。\n"
        "\n"
        "--proxy-user <user> 设置在代理服务器上进行验证的用户名\n"
        "\n"
        "--proxy-password <password>\n"
        "设置在代理服务器上进行验证的密码\n"
        "\n"
        "选择产品版本:\n"
        "--select-product-id <product id>\n"
        "通过指定 ID 选择产品。若要查看所有受支持的产品 ID\n"
        "列表，请使用 --show-all-releases 选项。\n"
        "\n"
        "--select-release-id <release id>\n"
        "使用此选项指定您要安装或\n"
        "要查看其属性的产品版本。\n"
        "\n"
        "--select-release-latest\n"
        "Select the latest product version available for\n"
        "your operating system\n"
        "\n"
        "--select-release-current\n"
        "选择与服务器上所安装版本\n"
        "相同的产品版本\n"
        "\n"
        "组件选择选项:\n"
        "--install-component <component id>\n"
        "安装指定标识符的\n"
        "产品组件\n"
        "\n"
        "--install-everything\n"
        "安装所选产品版本的\n"
        "所有组件\n"
        "\n"
        "--upgrade-installed-components\n"
        "升级所选产品版本中\n"
        "所有已安装的组件\n"
        "\n"
        "选择产品、发行版和组件的选项对顺序敏感。\n"
        "必须按以下顺序使用这些选项:\n"
        "[ --select-product-id <PROD_ID> ] \\ \n"
        "--select-release-(id|latest|current) \\ \n"
        "--install-component or --install-everything 或 --upgrade-installed-components\n"
        " \n"
        "--disable-major-updates\n"
        "在批量模式中阻止安装主要更新。\n"
        "默认情况下此选项处于关闭状态。\n"
        "\n"
        "安装程序选项:\n"
        "--allow-kernel-install\n"
        "允许升级内核。默认情况下，Corvane产品安装程序\n"
        "不会升级任何内核。\n"
        "\n"
        "注意，Corvane产品安装程序会将新内核安装到系统中，\n"
        "同时保留旧内核，以便您随时恢复到旧内核。\n"
        "\n";
    // The option indented by four blanks, its description from the 34th column.
    map["usage20"] =
        "    --install-system-only        仅安装产品安装所需的系统程序包，不安装产品程序包。\n"
        "                                 （您可能需要使用此选项为安装产品准备计算机。）\n";
    // Adjacent literals are joined into one string with nothing between them, so a line of help
    // ends only where \n is written; dropping one runs two lines together. Option names, sample
    // values such as 'dedicated', 'bx' and 'vserver', and the exit codes (0 idle, 1 busy) are what
    // the user types or a script reads, so they stay untranslated and must follow the option
    // handling when that changes.
    map["usage30"] =
        " --use-existing-ports\n"
        "FreeBSD-specific 选项\n"
        "(您可能需要使用此选项为\n"
        "安装产品准备计算机。)\n"
        "\n"
        "--no-space-check 即使磁盘空间不足也安装程序包。\n"
        "\n"
        "选择和安装程序包以及设置镜像时，\n"
        "请使用以下选项:\n"
        "--show-releases 指定此选项可检索运行\n"
        "Corvane产品安装程序的操作系统\n"
        "可用的产品版本列表。\n"
        "您将获得发行版标识符和发行版描述的列表。\n"
        "您需要使用的是发行版标识符。\n"
        "\n"
        "--show-all-releases 此选项显示官方产品更新服务器上\n"
        "提供的所有产品版本。第一列列出产品 ID，\n"
        "第二列列出产品版本 ID，\n"
        "第三列列出产品名称。\n"
        "\n"
        "--show-os-list 使用此选项找出所选产品版本\n"
        "可在哪些操作系统上运行。\n"
        "\n"
        "--show-components 使用此选项获取所选产品版本\n"
        "可用组件的信息。将显示组件描述和名称。\n"
        "选择要安装的其他组件时，\n"
        "需要指定的是组件名称。\n"
        "\n"
        "--show-packages 显示安装所选组件\n"
        "所需的其他程序包。\n"
        "\n"
        "--mirror-os <id> 此选项激活Corvane产品安装程序的\n"
        "镜像功能。如果要为不同的操作系统\n"
        "镜像产品版本，\n"
        "您应为每个操作系统指定此选项。\n"
        "\n"
        "--install-package <name>\n"
        "安装指定名称的程序包\n"
        "--reinstall-patch 为所有所选产品重新安装补丁。\n"
        "\n"
        "与其他软件交互的选项:\n"
        "--enable-xml-output 指定此选项可使Corvane产品安装程序\n"
        "以 XML 格式输出所有内容。请注意，此选项会禁止\n"
        "Corvane产品安装程序通过退出代码报告错误。\n"
        "退出代码始终为零，\n"
        "所有错误均在 XML 输出中报告。\n"
        "\n"
        "--query-status 使用此选项可确定Corvane产品安装程序\n"
        "是否处于活动状态。将返回退出代码\n"
        "(0 - Corvane产品安装程序空闲，\n"
        "1 - Corvane产品安装程序正在运行且繁忙)，\n"
        "或 XML 格式的输出。\n"
        "\n"
        "--check-updates 指定此选项可在更新服务器上检查\n"
        "适用于您产品版本的更新。\n"
        "将显示您可以更新或升级到的发行版列表。\n"
        "如:\n"
        "--select-product-id kelbor --check-updates\n"
        "(您需要先选择产品，然后\n"
        "指定要对其执行的操作。)\n"
        "\n"
        "--no-daemon 在前台执行安装过程\n"
        "\n"
        "--web-interface 在 Web 浏览器中打开\n"
        "基于 Web 的安装向导。\n"
        "\n"
        "--ssl-cert <file.pem>\n"
        "指定用于确保连接安全的\n"
        "SSL 证书文件的路径。\n"
        "\n"
        "--without-ssl 指定不确保与基于 Web 的\n"
        "安装向导的连接安全。\n"
        "\n"
        "FreeBSD 特定选项:\n"
        "--cvsup-host <hostname>\n"
        "用于检索 FreeBSD 端口更新的\n"
        "CVS 服务器的主机名\n"
        "\n"
        "覆盖操作系统检测结果:\n"
        "--override-os-name <arg>\n"
        "覆盖检测到的操作系统名称\n"
        "\n"
        "--override-os-vendor <arg>\n"
        "覆盖检测到的操作系统供应商\n"
        "\n"
        "--override-os-version <arg>\n"
        "覆盖检测到的操作系统版本\n"
        "\n"
        "--override-os-arch <arg>\n"
        "覆盖检测到的操作系统体系结构\n"
        "\n"
        "--override-environment <arg>\n"
        "覆盖检测到的环境\n"
        "(可能的值为 'dedicated', 'bx', 'vserver')\n"
        "\n"
        "交互式用户界面选项:\n"
        "--no-clear 在向导页面之间切换时不清屏\n"
        "\n"
        "常规选项:\n"
        "--target <dir> 必须保存下载文件的目录。\n"
        "\n"
        "--notify-email <email>\n"
        "使用此选项可让Corvane产品安装程序\n"
        "通过电子邮件向您发送状态报告。\n"
        "成功完成的报告中包括已安装或已升级\n"
        "程序包的列表以及详细日志。\n"
        "\n"
        "--truncate-log 在Corvane产品安装程序启动时清除日志文件\n"
        "\n"
        "--separate-log 每次启动Corvane产品安装程序时\n"
        "使用新的日志文件\n"
        "\n"
        "--debug 在日志文件中启用详细输出\n"
        "\n"
        "--version 显示Corvane产品安装程序的版本\n"
        "\n"
        "--usage,\n"
        "--help 显示此帮助页面\n"
        "\n";

    // Status answers
    map["status_not_locked"] = "vantrell 未在运行。";
    // Names an update process in general as the holder of the lock, while status_busy below speaks
    // of a second copy of this installer.
    map["status_locked_by_another"] = "更新操作已被另一更新进程锁定。";
    map["status_daemon_launched"] = "Corvane产品安装程序守护进程已启动。";
    map["status_busy"] = "另一个Corvane产品安装程序实例已在运行。";

    // Error report
    map["error_sys_stable"] = "并非所有程序包都已安装。";
    // Three grades of damage, from mild to severe: some packages are missing; some are missing and
    // the services need a check; the software may not run at all.
    map["error_sys_unsure"] =
        "警告！并非所有程序包都已安装。\n"
        "请检查您的系统服务是否可以运行。";
    map["error_sys_broken"] = "注意！您的软件可能无法运行。";
    map["error_rep_again"] = "请稍后再尝试安装程序包。";
    // Three grades of advice, separate from the damage above: the user solves the problem and
    // tries again; does so but may turn to support; or goes to support directly. A change in one
    // should keep the step to the next visible.
    map["error_supp_none"] = "请解决此问题，然后再次尝试安装程序包。";
    map["error_supp_maybe"] =
        "请解决此问题，然后再次尝试安装程序包。\n"
        "如果您无法自行解决此问题，请联系产品技术支持以获取帮助。";
    map["error_supp_need"] = "请联系产品技术支持。";

    // Run messages of the drivers
    map["progress_stage_init"] = "Corvane产品安装程序已启动";
    map["progress_stage_prep"] = "正在准备系统";
    map["progress_stage_resolv"] = "正在解析数据包";
    map["progress_stage_download"] = "正在下载数据包";
    map["install_start"] = "开始安装程序包";
    map["checking_comps_status"] = "正在检查产品组件的状态...";
    map["components_allready_installed"] =
        "您已安装 Tarnix 和所选组件的最新版。\n"
        "安装将不会继续。";
    // Ends in a full-width colon because the list of added components comes after it.
    map["added_comps_by_deps"] = "由于您所选的组件需要下列组件，因此将安装这些组件：";
    map["releases_no_selected"] = "未选择要安装的产品版本。";
    map["install_ok"] = "程序包已成功安装。";
    map["user_canceled"] = "被用户中断";
    // The slot has a line to itself for the detail of the failed check. This is the form for a run
    // that goes on regardless, so it ends with a warning and asks nothing; hostname_check_failed
    // below is the form that puts the question.
    map["ignored_hostname_chk"] =
        "警告！主机名检查失败。\n"
        "%s\n"
        "您的主机名必须解析为服务器的正确 IP 地址，\n"
        "使用网络地址转换 (NAT) 的情况除外。\n"
        "安装程序将跳过主机名检查继续安装，\n"
        "但产品可能无法正确安装。\n";
    // Quotes the option as the user typed it, so it has to stay the same as the entry in usage10.
    map["major_updates_skipped"] =
        "尚未安装可用的主要更新，批量安装模式\n"
        "不允许安装此类更新，因应用了选项\n"
        "--disable-major-updates。\n";
    // The blank lines before and after set the address off from the other run output. The slot
    // takes the complete address to open.
    map["goto_webinterface_url"] =
        "\n"
        "Web 界面已启动。\n"
        "请从浏览器访问%s。\n"
        "\n";
    map["not_canceled_yet"] = "无法停止后台进程。任务正在进行中。";
    map["webinterface_exit_by_timeout"] = " 由于长时间无操作，Corvane产品安装程序已关闭。";
    // Replaced by the errors group, which is stored after this one.
    map["err_rc_param"] = "警告！vantrell 的 rc 配置文件中存在未知的参数：\n";
    map["err_send_mail"] = "警告：通过电子邮件发送安装报告失败。";
    map["err_get_free_space"] = "警告！无法确定可用磁盘空间量：";

    // Listing reports
    map["releases_reporter_no_updates"] = "没有更新。您已安装组件的最新版本";
    map["releases_reporter_list_empty"] = "没有合适的产品版本";
    map["packages_no_reqpackages"] = "安装所选组件不需要其他程序包。";

    // Package sources, product list and downloads
    map["download_file"] = "正在下载文件";
    map["download_done"] = "已完成。";
    map["download_skipped"] = "因md5校验和匹配而跳过。";
    map["check_system_packages"] = "正在检查已安装的程序包... ";
    map["read_system_packages"] = "正在读取已安装程序包的信息... ";
    // The directory is written after this text, which is why it ends in a colon. The next text has
    // the directory in the middle of its sentence, and so needs a slot instead.
    map["read_dir_pkglist"] = "正在从以下目录读取程序包列表：";
    map["read_dir_pkginfo"] = "正在从 %s 目录读取程序包信息...";
    map["new_build_avail"] = "警告：安装过程中，服务器上发布了新版产品。";
    map["err_chk_md5"] = "计算以下文件的校验和失败：";
    map["err_read_prodsinfo"] = "错误！从文件读取产品信息失败";
    map["err_apt_reference"] =
        "警告：vantrell 的配置文件中包含对 APT 程序包库的错误引用。\n"
        "因此，将不会镜像此程序包库。";
    map["err_port_mtime"] = "从以下位置获取端口创建时间失败：";
    // Product version first, then its version number: the slots carry no position of their own, so
    // a new wording must keep the two in this order.
    map["updating_mirror"] = "正在更新产品版本镜像 %s，版本 %s。";

    // Dependency report
    map["deps_report_head"] = "下列原因可能导致安装失败：";
    // The first slot is the package that has the need, the second the dependency that found no
    // solution. ASCII quotes inside a literal need the backslash; the full-width quotes used in
    // other texts don't.
    map["err_dep_from_pkg_unresolved"] =
        "%s：未找到适用于\n"
        "\"%s\" 相依性的合适解决方案。\n";
    // Slots in order: package, version wanted, version installed. With foo, 1.2 and 1.4 it says
    // that 'foo' can't be taken down to 1.2, and on the indented second line that 1.4 is installed
    // now.
    map["err_pkg_downgrade"] =
        "无法将 '%s' 程序包降级到版本 %s：\n"
        "  当前已安装版本 %s。";
    // Has no full stop because it is the first half of a sentence: the two texts below start with
    // "because" and give the cause, a shared file or a conflict between two named sides.
    map["err_pkg_clash"] = "无法同时安装程序包“%s”和“%s”";
    map["err_pkg_fileconfl"] = "因为与文件 \"%s\" 冲突";
    map["err_pkg_depconfl"] = "因为“%s”与“%s”冲突。";
    // Heads a list, and pkg_select_depend is the form of its lines: four blanks of indent, then
    // the dependency and where it comes from.
    map["pkg_select_reason"] = "由于下列依赖项，选择了程序包 \"%s\"：";
    map["pkg_select_depend"] = "    “%s”来自“%s”";
    map["deps_long_report"] =
        "还遇到了其他问题。有关详细信息，\n"
        "请参阅日志文件：%s。\n";

    // Installation
    map["searching_need_pkgs"] = "正在确定需要安装的程序包。";
    map["checking_deps"] = "正在检查程序包依赖项是否已解析。";
    // Keys are matched letter by letter, so the spelling here has to be the one the callers use. A
    // key spelled otherwise would add an entry that nobody asks for and leave the English text in
    // place.
    map["installling_pkgs"] = "正在安装程序包";
    map["installing_pkglist"] = "正在安装下列程序包：";
    map["err_no_packages"] = "您未指定必须安装哪些程序包。";
    map["install_remove"] = "正在删除程序包";
    map["install_install_package"] = "正在安装程序包";
    map["install_install_port"] = "正在安装端口";
    map["install_upgrade_port"] = "正在升级端口";
    map["install_error"] = "安装错误： ";
    map["process_done"] = "完成";
    map["process_collecting_error_details"] = "正在将错误详细信息收集到日志文件...";
    map["warn_apt_cdrom_in_source"] =
        "警告: 在 APT 来源列表中检测到 CD/DVD 来源。\n"
        "当 APT 尝试从 CD/DVD 安装内容时，这可能导致Corvane产品安装程序挂起。";

    // Container agent
    map["bxagent_using"] = "检测到 Corvane Container。正在尝试连接到 BXAgent...";
    // Ends in a colon for the reason to follow; err_bxagent_connect is the same warning as a full
    // sentence, for when there is no reason to give.
    map["err_bxagent_connect_rsn"] = "警告！连接到 BXAgent 失败：";
    map["err_bxagent_connect"] = "警告：连接到 BXAgent 失败。";
    map["bxagent_ready"] = "已成功连接到 BXAgent。";
    map["no_base_kv"] = "警告：在节点上未找到基础组件的 KV 模板。";
    // Explains why the KV way of installing is given up: a standard template is already present in
    // the Container.
    map["std_tmpl_detected"] = "警告: 无法使用 KV 模板安装产品，因为在 Container 中找到了标准模板。";
    map["installing_using_kv"] = "正在使用 KV 模板安装所选组件。";
    map["bxagent_succeed"] = "BXAgent 已成功安装程序包。";
    map["err_bxagent_resp"] = "警告：从 BXAgent 收到格式错误的响应。";
    map["reading_node_kvlist"] = "正在读取节点上可用的 KV 模板列表...";
    map["err_read_node_kvlist"] = "警告：无法从节点读取模板列表。";
    map["reading_vps_kvlist"] = "正在读取 Container 中已安装的模板列表。";
    // This text and the next, like bxagent_new_packages, are headings for lists, told apart by
    // what happens to the entries: templates updated, templates installed, packages installed.
    map["kvlist_to_upgrade"] = "将更新 Container 中的下列模板：";
    map["kvlist_to_install"] = "将在 Container 中安装下列模板：";
    map["bxagent_new_packages"] = "将在 Container 中安装下列新程序包：";

    // Host package tools and patches
    map["process_update_yum"] = "尝试更新实用程序...";
    map["process_clean_space"] = "正在清理产品端口... ";
    map["process_apt_get_update"] = "正在从 APT 来源更新可用程序包列表...";
    map["err_set_proxyvar"] = "警告：设置 http_proxy 环境变量失败。";
    map["process_install_patches"] = "正在安装补丁...";

    // FreeBSD ports
    map["freebsd_configurator_remove_packages"] = "正在删除与产品冲突的程序包...";
    // The closing question runs against the advice above it: a yes keeps the ports that are
    // already installed, a no goes with the recommended ones. Rewording it the other way round
    // would turn the meaning of the answer over.
    map["ports_dont_touch"] =
        "建议您使用此产品版本附带的端口截图，\n"
        "原因如下：此截图提供预编译的系统二进制程序包，\n"
        "可缩短产品安装时间；\n"
        "产品已在此镜像上测试，我们不保证\n"
        "产品在其他端口镜像上能正常工作。\n"
        "\n"
        "您仍要使用已安装的端口吗？";
    // The directory that couldn't be deleted is written after the colon.
    map["err_rm_tmpdir"] = "警告！删除以下临时目录失败：";
    map["prep_ports"] = "正在准备用于产品安装的端口：";
    map["install_portupgrade"] = "正在安装 portupgrade 实用程序...";
    map["deploying_sysports"] = "正在部署系统端口集...";
    map["deploying_prodports"] = "正在部署产品端口...";
    map["install_cvsup"] = "正在安装 cvsup 实用程序...";
    map["updating_ports"] = "正在使用 cvsup 实用程序更新端口集...";
    map["downloading_ports_index"] = "正在下载端口索引文件...";
    map["err_downl_ports_index"] = "警告: 下载端口索引文件失败。";
    map["no_ports_index"] = "此端口集没有现成的端口索引文件。";
    map["gen_ports_index"] = "正在创建端口索引文件。此操作最多可能需要一小时。";
    map["err_set_port_options"] = "警告：设置以下端口的选项失败：";
    map["err_read_port_options"] = "警告：读取以下端口的默认选项失败：";
    map["indexing_prod_ports"] = "正在将产品端口添加到端口索引...";
    map["updating_ports_binindex"] = "正在更新端口集的二进制索引...";
    map["err_update_ports_binindex"] = "警告：更新端口集的二进制索引失败。";
    map["updating_pkg_dbase"] = "正在更新已安装程序包的数据库...";
    map["err_update_pkg_dbase"] = "警告：更新已安装程序包的数据库失败。";
    map["err_update_binindex"] = "警告：更新端口集的索引失败。";

    // Text wizard: prompts and questions
    map["wizard_current_settings"] = "当前设置：";
    map["wizard_listed_only"] = "请键入列出的字符之一。";
    map["wizard_no_item_num"] = "没有您键入的编号所对应的项目。";
    map["wizard_no_such_file"] = "您指定的文件或目录不存在。";
    // Covers menus that take both numbers and letters: a number picks or clears an item, a letter
    // runs an action. It ends as a prompt, with no line break, so that the next answer is typed on
    // the same line.
    map["wizard_invalid_input"] =
        "若要选择或取消选择项目，请键入相应编号。\n"
        "若要执行操作，请键入相应字母。\n"
        "请键入编号或字母： ";
    map["select_item_number"] = "若要选择项目，请键入相应编号";
    // The letters Y and N are what the user types, so they stay Latin while their meaning is
    // translated.
    map["yesno_bottom"] =
        "Y) 是；  N) 否\n"
        "键入 Y 表示“是”，或 N 表示“否”：";
    // Asks for the whole word, not a letter, which makes an accidental yes less likely. Yes and No
    // are the expected input and stay in English.
    map["strong_yesno_bottom"] = "请键入 Yes 或 No：\n";
    map["message_press_enter"] = "（按下 Enter 继续）";
    map["retype_password"] = "重新键入密码： ";
    map["question_continue"] = "您要继续吗？";
    // Says what a yes means before asking: the check is skipped and the installation goes on
    // without a promise that it will succeed.
    map["hostname_check_failed"] =
        "您的主机名必须解析为服务器的正确 IP 地址，除非您使用网络地址转换 (NAT)。\n"
        "\n"
        "请退出Corvane产品安装程序，解决主机名解析问题，\n"
        "然后再次尝试安装。\n"
        "您可以跳过主机名检查并继续安装，但是，\n"
        "在这种情况下，安装程序无法保证安装成功。\n"
        "您要继续吗？";
    map["kernel_in_install_list"] = "需要安装新内核。\n";
    map["kernel_update_question"] =
        "您要安装新的系统内核吗？\n"
        "安装新内核后，您需要重新启动系统。";
    map["install_again"] =
        "注意：在 vantrell 安装程序包时，新版产品已发布。\n"
        "您想要安装吗？";
    map["err_no_pagers"] = "警告：系统中未找到 less 和 more 实用程序。";
    // The product is written between this text and the next, so the two make one sentence around
    // it and neither reads well alone.
    map["releases_upgrade_request1"] = "您已安装此版";
    map["releases_upgrade_request2"] = "产品。您想要升级此产品吗？";
    // These four texts work as two pairs. Selecting a component can need others: this heading,
    // then components_select_them. Clearing one can break others: components_uncheck_also, then
    // components_deselect_them. The question refers to the list under its heading, so mixing the
    // pairs would ask for the opposite.
    map["components_need_also"] = "您所选的组件只能与下列组件一起工作：";
    map["components_uncheck_also"] = "下列组件只能与您取消选择的组件一起工作：";
    map["components_select_them"] = "您也要选择这些组件吗？";
    map["components_deselect_them"] = "您也要取消选择这些组件吗？";
    map["components_atleast_one"] = "请至少选择一个组件。";
    map["need_also_message"] = "您所选的组件将需要安装来自下列组件的程序包：\n";

    // Text wizard: welcome page
    map["hello_page_hdr"] = "欢迎使用 Quellit 产品安装向导";
    map["hello_page_body1"] =
        "Tarnix(tm) 软件简化了基于 UNIX 和 Linux  的 web 服务器\n"
        "配置和管理。体验 Tarnix(tm) 的功能。";
    map["hello_page_body2"] =
        "Quellit 已开发出此安装程序，协助您将 Tarnix(tm) 软件安装或升级\n"
        "到您的服务器上。";
    // One literal with its line breaks set by hand. The address stands on a line of its own so
    // that no Chinese character or punctuation touches it and gets copied along with it.
    map["hello_page_body3"] =
        "------ 重要事项 ------\n"
        "\n"
        "* 安装或升级 Corvane 产品之前，请务必备份数据。\n"
        "\n"
        "* 只应在干净的服务器上执行产品的全新安装，即服务器上\n"
        "只安装了操作系统及其网络选项。对于在非全新安装的、\n"
        "非产品预期的操作系统上安装产品所造成的任何损害，\n"
        "Corvane 概不负责。\n"
        "\n"
        "使用此安装程序，即表示您接受\n"
        "Corvane 条款页面上的条款和条件，\n"
        "该页面地址为：\n"
        "http://www.corvane.example/legal/terms-of-use/\n"
        "同时表示您接受 Corvane Panel 最终用户许可协议的\n"
        "条款和条件。";
    // The letter in square brackets repeats one of the choices in the line above, so a change to
    // the menu letters has to reach both places.
    map["hello_page_bottom"] =
        "N) 下一页；Q) 取消安装\n"
        "选择操作[N]: ";

    // Text wizard: source page
    map["source_page_hdr"] = "安装文件来源";
    map["source_page_body"] =
        "您可以使用下列任一来源安装产品：\n"
        "\n"
        " * 本地介质\n"
        " * Corvane官方服务器\n"
        " * 其他网络站点\n";
    map["source_product_source"] = "安装产品表单";
    map["source_system_source"] = "所需系统程序包安装来源";
    map["source_target_dir"] = "下载的文件保存在： ";
    map["source_from_tarnix"] = "Tarnix 服务器";
    map["source_from_network"] = "其他网络站点";
    map["source_from_local"] = "本地介质";
    map["source_page_bottom"] =
        "N) 下一页； P) 返回； Q) 取消安装\n"
        "S) 更改来源； T) 更改目标目录；\n"
        "选择操作并按下 ENTER [N]：";
    // The digits belong to the answers: 1 local disc, 2 official server, 3 another server. The
    // source_from_ texts above are stored in a different order, so the numbering can't be taken
    // from them.
    map["source_select_source"] =
        "指定产品分法包位置:\n"
        "(1) 本地光盘，(2) Corvane官方更新服务器、(3) 其他服务器: ";
    map["source_enter_path"] = "输入 .inf3 文件或其目录的绝对路径";
    map["source_enter_url"] = "输入更新服务器的 URL";
    map["source_enter_target"] = "输入必须保存下载的程序包的目录";

    // Text wizard: proxy page
    map["proxy_page_hdr"] = "代理服务器设置";
    // The choice quoted here, to use authentication, is the one the page menu offers under the
    // letter A; keep the two wordings alike.
    map["proxy_page_body"] =
        "如果您位于防火墙之后并使用 HTTP 代理，则应在下面指定代理服务器。\n"
        "如果您的代理服务器需要验证，请选择 \"使用验证\"\n"
        "并指定用户名和密码";
    map["proxy_no_proxy"] = " 不使用代理服务器。";
    map["proxy_proxy_host"] = " 在主机:端口处使用代理";
    map["proxy_no_auth"] = " 不使用验证。";
    // The user name is written directly after this text, which ends in a blank to keep them apart.
    map["proxy_auth"] = " 在代理服务器上进行验证，用户为 ";
    map["proxy_page_bottom"] =
        "N) 下一页； P) 返回； Q) 取消安装；\n"
        "S) 选择代理服务器； A) 使用验证；\n"
        "选择所需操作 [N]：";
    // The text itself tells the user that an empty answer means no proxy, so the prompt and the
    // handling of an empty line must change together.
    map["proxy_enter_host"] = "输入代理服务器的主机名（空字符串表示不使用代理服务器）";
    map["proxy_enter_port"] = "输入代理服务器的端口";
    // The slot shows the rejected input as typed: 70000 gives “70000”不是端口号. The limits 1 and
    // 65535, the range of TCP ports that can be used, are part of the wording and not slots.
    map["proxy_bad_port"] = "“%s”不是端口号。请指定1到65535之间的端口号。";
    map["proxy_enter_username"] = "输入代理服务器的用户名";
    map["proxy_enter_password"] = "输入代理服务器的密码";

    // Text wizard: release page
    map["releases_page_hdr"] = "产品版本";
    map["releases_page_body"] = "下列产品版本可用：";
    map["releases_page_bottom"] =
        "N) 转到下一页； P) 转到上一页； Q) 取消安装\n"
        "若要选择版本，请选择相应编号；\n"
        "选择操作 [N]: ";
    // The slot takes the operating system. The line break after the address ends it, so the
    // Chinese text that follows can't be read as part of it.
    map["releases_no_avail"] =
        "因操作系统 \"%s\" 不受支持，安装将不会继续。\n"
        "\n"
        "访问http://www.corvane.example/products/requirements/\n"
        "查找受支持操作系统的完整列表。\n";

    // Text wizard: installation type page
    map["insttypes_page_hdr"] = "安装类型";
    // The form of the page heading that names a product in its slot; insttypes_page_hdr is the
    // plain one.
    map["insttypes_page_hdr1"] = "选择 %s 的安装类型";
    map["insttypes_page_body"] = "产品的安装类型：";
    map["insttypes_page_bottom"] =
        "N) 按所选类型继续安装； P) 返回上一页； Q) 取消安装；\n"
        "L) 查看或更改要安装的组件；\n"
        "若要选择安装类型或另一产品，键入相应数字；\n"
        "选择操作[N]: ";

    // Text wizard: FreeBSD ports page
    map["ports_page_hdr"] = "FreeBSD 端口集";
    map["ports_page_body1"] = "FreeBSD 端口集 tarball 的 URL 或本地路径：";
    map["ports_page_body15"] = "将 FreeBSD 端口集解压缩到下列目录：";
    map["ports_page_body2"] = "使用以下位置覆盖分发文件的默认位置（URL 或本地路径）：";
    map["ports_page_body3"] = "端口更新：";
    map["ports_donot_update"] = "不更新端口";
    map["ports_update_by"] = "通过以下方式更新端口：";
    map["ports_default_sites"] = "默认站点";
    // The menu is stored in three pieces, so that the line with S, for changing the source of the
    // ports, is a text of its own. The first two pieces end in a line break; the last ends with
    // the prompt.
    map["ports_page_bottom1"] = "N) 下一页； P) 返回； Q) 取消安装\n";
    map["ports_page_bottom2"] = "S) 更改端口集来源；\n";
    map["ports_page_bottom3"] =
        "M) 设置主站点；\n"
        "U) 端口更新设置；\n"
        "\n"
        "选择操作 [N]: ";
    map["ports_do_csvup"] = "您要使用 cvsup 实用程序更新端口集吗？";
    // The path is fixed in the wording, with no slot, so it has to follow the file the program
    // really writes.
    map["ports_cvsup_file_exist"] = "是否覆盖现有的“/usr/local/etc/supfile”？";
    map["ports_enter_cvs_host"] = "输入 CVS 服务器的主机名";
    map["ports_enter_fileurl"] = "输入端口集 tarball 的 URL 或本地路径";
    map["ports_enter_urls_sep_by_spaces"] = "输入以空格分隔的 URL 或本地路径";

    // Text wizard: component page
    map["components_page_hdr"] = "安装类型";
    map["components_page_hdr1"] = "主组件列表";
    map["components_page_body1"] = "显示以下产品的组件：";
    map["components_page_body2"] = "请选择要安装的 %s 组件：";
    map["components_page_body3"] = "选择要安装的组件：";
    // Number selected first, then the total: 3 and 10 give 3/10组件已选.
    map["components_page_num_selected"] = "%s/%s组件已选";
    // The component menu is put together from a head, a line on what numbers do, and a prompt,
    // with separate heads and prompts for the main list and for a group. The main head offers N
    // and P, the group head offers L to go back instead, and so the prompts show [N] and [L]. A
    // prompt has to show a letter that its own head offers.
    map["components_page_bottom_head_main"] =
        "N) 下一页； P) 上一页； Q) 取消安装；\n"
        "A) 全选； D) 取消全选；\n";
    map["components_page_bottom_head_group"] =
        "A) 全选； D) 取消全选；\n"
        "(L) 返回主组件列表， (Q) 取消安装；\n";
    // In a list of components a number only selects or clears. In a list with groups, the next
    // text, a number may also open a group.
    map["components_page_bottom_toggle_components"] = "若要选择或取消选择组件，请输入其编号；\n";
    map["components_page_bottom_toggle_groups"] = "输入编号可切换组件或查看组；\n";
    map["components_page_bottom_bottom_main"] = "键入所需操作的编号或字符[N]: ";
    map["components_page_bottom_bottom_group"] = "键入所需操作的编号或字符[L]: ";

    // Text wizard: component settings page
    map["options_page_hdr"] = "组件设置";
    map["options_page_body1"] = " 个所选安装组件需要您指定特定设置。\n";
    // The singular form has the 1 in its wording and takes no value, unlike options_page_body1,
    // which needs a number written before it.
    map["options_page_one_component"] = "1 个所选安装组件需要您指定特定设置。\n";
    map["options_page_body2"] = "需要指定 %s 组件的参数。\n";
    map["options_page_body3"] = "现在您需要定义系统将询问的每个参数。\n";
    map["options_page_body4"] = "所有组件的参数均已定义。\n";
    // Shown with the component in the slot once its values are in: R enters them again, N goes on.
    map["options_page_body5"] =
        "\n"
        "组件'%s': 所需参数已定义。\n"
        "R) 重新定义刚输入的值； N) 继续\n"
        "选择操作[N]: ";
    // The slot sits in the square brackets, the place where the other prompts show a letter.
    map["options_page_body7"] = "输入数字来选择项目[%s]: ";
    // The general refusal, without a rule. The texts below add the rule that was broken, and which
    // one fits depends on the limits that exist: both, a lower one, an upper one or, for integers,
    // none. The limits themselves are allowed values: with 1 and 10 the text reads 必须是1到10之间的整数,
    // and both 1 and 10 pass.
    map["options_value_refused"] = "该值被拒绝。";
    map["options_refused_integer_between"] = "该值被拒绝。必须是%s到%s之间的整数。";
    map["options_refused_integer_from"] = "该值被拒绝。必须是不小于%s的整数。";
    map["options_refused_integer_up_to"] = "该值被拒绝。必须是不大于%s的整数。";
    map["options_refused_integer"] = "该值被拒绝。必须是整数。";
    // The same three cases for the length of a value, counted in characters. With both limits the
    // smaller comes first: 5 and 16 give 长度必须为5到16个字符.
    map["options_refused_length_between"] = "该值被拒绝。长度必须为%s到%s个字符。";
    map["options_refused_length_from"] = "该值被拒绝。长度必须至少为%s个字符。";
    map["options_refused_length_up_to"] = "该值被拒绝。长度不得超过%s个字符。";
    map["options_page_bottom"] =
        "N) 开始指定所有组件参数，\n"
        "L) 返回主组件列表， Q) 取消安装\n"
        "选择操作[N]: ";
    // Adds U, which asks just for the parameters that have no value yet, next to N, which goes
    // through them all.
    map["options_page_bottom2"] =
        "N) 开始指定所有组件参数；\n"
        "U) 只指定尚未定义的参数；\n"
        "L) 返回主组件列表； Q) 取消安装\n"
        "选择操作[N]: ";
    // Here N has another meaning than in the two menus above: it skips the entry of parameters,
    // and R is the letter that starts it over. A reader of the answer must know which of the three
    // menus was shown.
    map["options_page_bottom3"] =
        "R) 重新定义所有组件参数；\n"
        "N) 略过参数规范；\n"
        "L) 返回主组件列表； Q) 取消安装\n"
        "选择操作[N]: ";

    // Text wizard: packages page
    map["packages_page_hdr"] = "要安装的程序包";
    // The counts on this page are written between two texts: 有, then 12, then packages_page_body2
    // reads as one sentence about 12 packages. The same goes for body3 with body4 and body5 with
    // body6.
    map["packages_page_body1"] = "有";
    map["packages_page_body2"] =
        "个程序包为产品正常运行所必需\n"
        "但未在您的系统中找到。\n";
    map["packages_page_body3"] = "有";
    map["packages_page_body4"] =
        "个程序包需要升级\n"
        "才能安装产品。\n";
    map["packages_page_body5"] = "有";
    map["packages_page_body6"] = "个程序包已安装，但将被删除。\n";
    // The forms for exactly one package hold the 1 themselves and take no value. They also end
    // without the line break that body2, body4 and body6 carry.
    map["packages_page_one_new"] = "有1个程序包为产品正常运行所必需\n但未在您的系统中找到。";
    map["packages_page_one_upgraded"] = "有1个程序包需要升级\n才能安装产品。";
    map["packages_page_one_removed"] = "有1个程序包已安装，但将被删除。";
    map["packages_install_kernel"] = "将安装新的系统内核。";
    map["packages_page_bottom"] =
        "N) 安装程序包； \n"
        "S) 显示程序包列表； L) 返回主组件列表；\n"
        "Q) 取消安装； \n"
        "选择操作[N]: ";

    // Text wizard: disk space page
    map["diskspace_page_hdr"] = "磁盘空间";
    // Ends inside an open quote: the directory follows, and whoever prints it has to add the
    // closing quote.
    map["diskspace_page_body1"] = "产品和操作系统程序包将被下载并保存到目录 '";
    map["diskspace_page_body2"] = "所需磁盘空间：";
    map["diskspace_page_body3"] = "可用磁盘空间：";
    map["diskspace_page_bottom"] =
        "N) 下一页； P) 上一页； Q) 取消安装\n"
        "选择操作 [N]: ";

    // Final error report: support lines
    map["error_rep_none"] = "";
    // Heads the list of ways to reach support. The three texts below are its entries, each with a
    // slot on a separate line for the address or number, so an entry can be left out without harm
    // to the others.
    map["error_supp_contacts"] =
        "您可以通过以下方式联系技术支持：\n"
        "\n";
    map["error_supp_contacts_form"] =
        "- 使用位于\n"
        "    %s\n"
        "的在线表单提交请求\n";
    map["error_supp_contacts_email"] =
        "- 发送电子邮件至\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_phone"] =
        "- 致电 \n"
        "%s\n"
        "\n";

    // Keys that nothing shows
    map["wizard_next"] = "下一页";
    map["wizard_cancel"] = "取消安装";
    map["message_enter_url"] = "输入 URL：";
    map["options_page_body6"] =
        "\n"
        "\n"
        "%s) 组件：%s\n"
        "\n";
    map["options_select_all_IPs"] = "选择所有 IP 地址";
    map["packages_page_body7"] = "Corvane产品安装程序将下载的系统程序包总大小为： ";
    map["packages_page_body8"] = "Corvane产品安装程序将下载的产品程序包总大小为：";
    map["packages_page_body9"] = "下载的程序包将保存到以下目录：";
    map["packages_reqpackages"] = "产品安装所需的标准程序包列表\n";
    map["err_stat_file"] = "获取文件 %s 的信息失败：%s";
    map["err_no_librpm"] = "系统中未找到 librpm 库。";
    map["err_comp_version"] = "错误: 无法确定以下已安装组件的版本：";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "正在完成被中断的程序包安装。";
    map["completing_interrupted_packages"] = "正在完成被中断的程序包安装：%s。";
    // The notice for a package that dpkg couldn't finish. An installation that includes the
    // package puts it back from the source; any other one ends before it changes anything. The
    // commands in brackets are meant to be copied, so they stay as dpkg expects them.
    map["completion_left_undone"] =
        "dpkg 无法完成 %s 中途遗留的工作。包含此类程序包的安装会从程序包来源重新放回该程序包；其他任何安装都会在更改任何内容之前结束，直到该程序包被完成（dpkg --configure -a）或删除（dpkg "
        "--remove）。";
    // The outcome announced by the notice above: this installation doesn't include the unfinished
    // package, so it ends with nothing installed.
    map["err_completion_left_undone"] =
        "dpkg 无法完成 %s 中途遗留的工作，而此次安装不安装该程序包。未做其他更改，也未安装任何程序包。请完成该程序包（dpkg --configure -a）或删除它（dpkg --remove），然后重新运行安装。";
    // The limit of 2 minutes is part of the wording here and in the other waiting texts below, not
    // a slot. A change to the limit in the program means changing these texts as well.
    map["package_database_locked"] = "程序包数据库已被 %s 锁定。最多等待 2 分钟以待其释放。";
    map["package_lists_locked"] = "程序包列表已被 %s 锁定。最多等待 2 分钟以待其释放。";
    map["wait_ended"] = "对 %s 的等待已结束；运行继续。";
    // Gives the two reasons why a process that is still alive no longer counts: it is a job that a
    // script started, or its package is ready by now.
    map["wait_ended_still_running"] = "%s 仍在运行，但已不再被视为对软件包数据库的操作（脚本启动的作业，或其软件包现已就绪）；等待已结束，运行继续。";
    map["command_wait_past_bound"] = "%s 在已结束的命令 %s 之下 2 分钟后仍在工作。运行不再等待它，继续进行。";
    // A noun phrase without a full stop, made to stand in the slot of a longer sentence, such as
    // the first one of command_waits_below. shell_left_processes is built the same way.
    map["command_left_processes"] = "命令 %s 启动的进程";
    map["command_waits_below"] = "正在等待 %s，它仍在已结束的命令 %s 之下工作（最多 2 分钟）。";
    // Three slots in order: what still works, the shell that ended, and the command that shell
    // ran. The command texts above have two, because there the ended command already names itself.
    map["shell_wait_past_bound"] = "%s 在已结束的 shell %s（运行了“%s”）之下 2 分钟后仍在工作。运行不再等待它，继续进行。";
    map["shell_left_processes"] = "shell %s（运行了“%s”）启动的进程";
    map["shell_waits_below"] = "正在等待 %s，它仍在已结束的 shell %s（运行了“%s”）之下工作（最多 2 分钟）。";
    map["stop_waits_for_package_tool"] = "正在等待 %s 完成当前步骤，然后停止运行。";
    // A first request to stop waits for the setup command; a second one cuts it off and leaves the
    // setup unfinished. The slots are the running command and then what it sets up.
    map["stop_waits_for_setup"] = "正在等待 %s（%s 的配置命令）结束，然后停止运行。再次请求停止会将其中断；配置随后保持未完成状态。";
    // The web form of the text above: a second stop is made by opening the address again, so
    // /cancel.html has to match the one the web interface answers.
    map["stop_waits_for_setup_web"] = "正在等待 %s（%s 的配置命令）结束，然后停止安装。若要中断它，请再次打开地址 /cancel.html；配置随后保持未完成状态，下一次安装会首先完成它。";
    // A second stop at this point skips just the refresh of the package lists. The sources of the
    // host are still put back, as the next text confirms.
    map["restoring_sources_after_stop"] = "正在恢复主机的程序包来源。再次请求停止会跳过程序包列表的更新。";
    map["restoring_sources_refresh_skipped"] = "正在恢复主机的程序包来源。已再次请求停止：跳过程序包列表的更新。";
    map["package_lists_left_to_next_update"] = "程序包列表未更新：下一次更新程序包列表时会更新它们。";
    map["setup_left_to_next_run"] = "程序包已安装；其配置（POST 操作）留给下一次运行。";
    map["running_owed_setup"] = "正在配置 %s，之前的运行已安装其程序包但未配置。";
    // A setup that can't be run because its product version has left the catalogue, in contrast to
    // the texts around it, where the setup is still owed and a later run takes it up.
    map["owed_setup_release_gone"] = "之前的运行未完成的 %s 配置无法运行：该产品版本已不在目录中。";
    map["owed_setup_pending"] = "之前的运行未完成 %s 的配置：下一次安装或升级会完成它。";
    map["setup_left_to_next_install"] = "%s 的程序包已安装，但其配置尚未完成：请重新运行相同的安装，或任何其他安装或升级，该运行会首先完成配置。";
    map["owed_setup_done"] = "%s 的配置已完成。";
    // Ties the owed setup to one update source. setup_owed_to_next_install below promises more:
    // any installation from any source will do, as long as the packages stay installed.
    map["owed_setup_kept_for_source"] = "配置保持未完成状态：从提供该产品版本的更新来源进行的下一次安装或升级会完成它。";
    map["owed_setup_packages_missing"] = "之前的运行未完成的 %s 配置暂时无法运行：并非所有程序包都已安装。配置保持未完成状态：请重新安装该产品版本，该运行会安装这些程序包并完成配置。";
    // The web form has a second slot for the entry the user should choose on the page, since there
    // is no command to run again.
    map["owed_setup_packages_missing_web"] =
        "之前的运行未完成的 %s 配置暂时无法运行：并非所有程序包都已安装。配置保持未完成状态：请选择“%s”并安装该产品版本中未安装的组件，该安装会安装这些程序包并完成配置。";
    map["setup_owed_to_next_install"] = "%s 的程序包已安装，但其配置尚未完成：只要这些程序包保持安装，下一次安装或升级会首先完成配置，无论它安装什么、来自哪个更新来源。";
    map["owed_setup_stopped"] = "%s 的配置在完成前已停止。配置保持未完成状态：下一次安装或升级会首先完成它。";
    // Work is kept by parts: what ran to its end isn't repeated, and the next installation or
    // upgrade begins with the rest.
    map["owed_setup_stopped_partway"] = "%s 的配置中途停止：已运行完毕的部分已完成，不会再次运行。其余部分保持未完成状态：下一次安装或升级会首先完成它。";
    map["owed_setup_waits_for_installation"] = "%s 的配置尚未完成：安装在完成前已停止。配置保持未完成状态：您启动的下一次安装会首先完成它。";
    // For a command ended by a signal that this run didn't send. The slots are the setup and the
    // signal; as after a partial stop, finished parts stay done and the rest stays owed.
    map["setup_cut_from_outside"] =
        "%s 的配置被中断：其一个命令被信号 %s 终止，而此次运行并未发送该信号。已运行完毕的部分已完成，不会再次运行；其余部分保持未完成状态：下一次安装或升级会首先完成它。";
    // The way out for a setup the user no longer wants: deleting its element from the named file.
    // The file also lists the commands, so they can be read before that.
    map["owed_setup_give_up"] = "若要放弃该配置，请从 %s 中删除其产品版本元素，该文件也列出了它要运行的命令。";
    map["waiting_for_earlier_run"] = "正在等待 %s 结束：它由之前的运行启动，仍在工作。在它结束之前，不读取或配置任何已安装的内容（最多 2 分钟）。";
    // The second slot takes a whole sentence with its own full stop, such as setup_command_exit or
    // setup_command_signal; that is why a blank and no punctuation follows it. Unlike a stopped
    // setup, a failed one isn't tried again, so the third slot, the log, is where the user finds
    // the command to run by hand.
    map["owed_setup_failed"] = "%s 的配置失败：%s 不会再次尝试：日志 %s 中列出了该命令，请在排除原因后手动运行。";
    map["setup_command_exit"] = "其命令“%s”以退出状态 %s 结束。";
    map["setup_command_signal"] = "其命令“%s”被信号 %s 终止。";
    // Built like owed_setup_failed: the action's owner, a full sentence on how the command ended,
    // then the log.
    map["prep_action_failed"] = "%s 的PREP操作失败：%s 日志 %s 中列出了完整的命令。";
    // No clear answer from the package database is treated as neither yes nor no: the setup isn't
    // run and isn't dropped, and the question is put again next time. The slot in brackets takes a
    // phrase such as the database_query_ texts below, which have no full stop for this reason.
    map["owed_setup_cannot_tell"] = "无法判断之前的运行未完成的 %s 配置现在能否运行：程序包数据库未给出完整的回答（%s）。配置保持未完成状态，既不运行也不放弃：下一次安装或升级会再次询问。";
    map["earlier_run_unnamed_process"] = "无法确定名称的进程";
    map["database_query_exit"] = "%s 以退出状态 %s 结束";
    map["database_query_signal"] = "%s 被信号 %s 终止";
    map["database_query_missing"] = "无法运行 %s";
    map["database_query_slow"] = "正在等待 %s 回答已安装哪些程序包。";
    // None of the packages is installed, which would suggest that nothing is owed, but commands
    // can't be recorded here, so one left by a killed run might still be installing them. The
    // setup therefore stays owed. The slots are the setup and the reason why no record can be
    // kept.
    map["owed_setup_cannot_tell_unnoted"] =
        "无法判断之前的运行未完成的 %s "
        "配置是否仍待完成：其程序包均未安装，但运行的命令无法在此处记录自身（%s），因此被强制终止的运行遗留下的命令可能仍在安装这些程序包。配置保持未完成状态，既不运行也不放弃：每次安装或升级都会再次询问，并在其程序包安装后完成配置。";
    map["owed_setup_cannot_tell_working"] =
        "无法判断之前的运行未完成的 %s 配置现在能否运行：%s 在 2 分钟后仍在处理程序包数据库。配置保持未完成状态，既不运行也不放弃：下一次安装或升级会再次询问。";
    // The slot takes one of the commands_notes_ phrases below, and the full stop after it closes
    // the sentence, so those phrases end without one.
    map["commands_notes_unkept"] = "此次运行无法为以后的运行保留其命令的记录：%s。";
    // The path is needed twice, once to name it and once in the command to copy. With /x it ends
    // in chmod go-w /x.
    map["commands_notes_writable"] = "其他用户可以写入 %s；请运行 chmod go-w %s";
    // Slots in order: path, the owner to set, path again. The next text has four, with the path
    // once more at the end for chmod; a value missing or out of place would print a wrong command.
    map["commands_notes_owner"] = "%s 属于其他用户；请运行 chown %s %s";
    map["commands_notes_owner_writable"] = "%s 属于其他用户，且其他用户可以写入；请运行 chown %s %s 和 chmod go-w %s";
    map["commands_notes_link"] = "%s 是链接；请将其删除（下一次运行会重新创建）";
    map["commands_notes_not_directory"] = "%s 不是目录；请将其删除（下一次运行会重新创建）";
    map["commands_notes_not_own_file"] = "%s 不是 %s 拥有的普通文件；请将其删除（下一次运行会重新创建）";
    map["commands_notes_read_only"] = "%s 的文件系统为只读；请以读写方式重新挂载";
    map["commands_notes_full"] = "%s 的文件系统已满；请释放空间";
    map["commands_notes_unusable"] = "无法使用 %s（%s）";
    map["earlier_run_setup"] = "%s 的配置（PID %s）";
    map["package_tool_not_ours"] = "%s（PID %s，用户 %s，并非由此安装程序启动）";
    // These phrases name the process being waited for and fit into a sentence like
    // waiting_for_left_work, so they have no full stop. They differ in two ways: whether the
    // package is known (the _unnamed forms drop that slot) and how the package tool went. An
    // example with postinst, foo and 4321 starts postinst（程序包 foo，PID 4321.
    map["left_maintainer_script"] = "%s（程序包 %s，PID %s，由被强制终止的程序包工具遗留）";
    map["left_maintainer_script_unnamed"] = "%s（PID %s，由被强制终止的程序包工具遗留）";
    map["left_rpm_scriptlet"] = "rpm 的脚本片段（PID %s，由被强制终止的程序包工具遗留）";
    // Here the package tool ended by itself, while in the three texts above it was killed; the
    // script outlived it in both cases.
    map["left_script_tool_ended"] = "%s（程序包 %s，PID %s，其程序包工具已结束的维护者脚本）";
    map["left_script_tool_ended_unnamed"] = "%s（PID %s，其程序包工具已结束的维护者脚本）";
    map["left_rpm_scriptlet_tool_ended"] = "rpm 的脚本片段（PID %s，其程序包工具已结束）";
    // For when the kernel doesn't tell whether the process is the script or a job it started: the
    // text names both possibilities and doesn't choose one.
    map["left_script_or_job"] =
        "%s（程序包 %s，PID %s，其程序包工具已结束的维护者脚本，或由它启动的作业：内核未说明是哪一种）";
    map["left_script_or_job_unnamed"] =
        "%s（PID %s，其程序包工具已结束的维护者脚本，或由它启动的作业：内核未说明是哪一种）";
    map["left_rpm_scriptlet_or_job"] =
        "rpm 的脚本片段（PID %s，其程序包工具已结束），或由它启动的作业（内核未说明是哪一种）";
    map["waiting_for_left_work"] = "正在等待 %s 结束。在它结束之前，不读取或配置任何已安装的内容（最多 2 分钟）。";
    // Nothing waits yet at this point: the wait of up to 2 minutes begins once the user starts the
    // installation. This form adds that work owed by an earlier run waits for the same tool; the
    // next text is for when there is none to mention.
    map["package_tool_left_to_installation"] = "%s 正在处理程序包数据库。之前的运行未完成的工作（中断的程序包工作、配置）在等待它：您启动安装后，安装会等待它结束（最多 2 分钟）。";
    map["package_tool_waited_at_installation"] = "%s 正在处理程序包数据库：您启动安装后，安装会等待它结束（最多 2 分钟）。";
    map["earlier_runs_page_hdr"] = "之前运行的工作";
    map["commands_notes_page_hdr"] = "此次运行的命令记录";
    // The second slot takes the reason why the description couldn't be read.
    map["release_not_offered"] = "无法提供产品版本 %s，因为无法读取其描述：%s";
    map["warn_deprecated_option"] = "警告：选项 %s 已弃用，不起任何作用。";
    // The four certificate warnings differ in two ways: the end date lies ahead (_ends) or has
    // passed (_ended), and the certificate was found in place or given with --ssl-cert. The slots
    // are the certificate and then the date. Only the texts for one found in place suggest moving
    // it away, so that the next start makes a new self-signed one.
    map["warn_ssl_cert_ends"] =
        "警告：证书 %s 在 %s 之后无效，此后浏览器会对其发出警告或拒绝它。此证书不是本安装程序创建的，因此按原样使用："
        "请在原位置更新它，使用 --ssl-cert 指定其他证书，或将其移走，以便下次启动时创建新的自签名证书。";
    map["warn_ssl_cert_ended"] =
        "警告：证书 %s 已于 %s 失效，浏览器会对其发出警告或拒绝它。此证书不是本安装程序创建的，因此按原样使用："
        "请在原位置更新它，使用 --ssl-cert 指定其他证书，或将其移走，以便下次启动时创建新的自签名证书。";
    // With --ssl-cert the file is the user's own choice, so the advice is to renew it or to name
    // another.
    map["warn_ssl_given_cert_ends"] =
        "警告：使用 --ssl-cert 指定的证书 %s 在 %s 之后无效，此后浏览器会对其发出警告或拒绝它。"
        "此证书按原样使用：请在原位置更新它，或使用 --ssl-cert 指定其他证书。";
    map["warn_ssl_given_cert_ended"] =
        "警告：使用 --ssl-cert 指定的证书 %s 已于 %s 失效，浏览器会对其发出警告或拒绝它。"
        "此证书按原样使用：请在原位置更新它，或使用 --ssl-cert 指定其他证书。";
    // Asked when there is nothing new to install but a setup is still owed: a yes starts the
    // installation just to finish that setup, after waiting for programs that use the package
    // database.
    map["owed_setup_offered"] = "您选择的所有内容均已安装，但之前的运行未完成的 %s 的设置正在等待安装。现在运行安装以完成该设置吗？安装会先等待正在使用程序包数据库的程序结束（最多 2 分钟）。";
}
