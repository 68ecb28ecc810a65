/*
 * Puts the Simplified Chinese wording of the web pages into the map of messages_rep, grouped by
 * the page that shows it. The grouping is for the reader only: each text is stored by key, and the
 * order has no effect. Where other languages put spaces at the edges of a sentence piece, the
 * Chinese pieces mostly have none, because a space would show as a gap. Word order differs too, so
 * several split sentences break at other points than in Dutch or Russian.
 */
#include "../common/Messages.h"

// Simplified Chinese web group: the texts go into the pages as they are, so none holds a line
// feed, an apostrophe or "&", and Chinese runs straight into the names and numbers that the
// pages put beside it. The recommended product stands inside web_works_better's sentence
// (PlacesZhCn.cpp).
void Messages::messages_rep::loadWebZhCn() {
    // Every page
    map["web_caption"] = "Corvane产品安装程序";
    // The years come first and the claim follows the name directly, so the line reads as one
    // phrase without a comma.
    map["web_copyright"] = "1999-2010 Corvane版权所有";
    map["web_copyright_notice"] = "保留所有权利。";
    map["web_err_pl_responce_no_root"] = "后台负响应: 无root元素。";
    // Names the element as "root" in Latin letters. This case is a root element with the wrong
    // name, while web_err_pl_responce_no_root covers an answer without one.
    map["web_err_pl_responce_wrong_root"] = "后台负响应: root元素错误。";
    map["web_err_pl_responce_no_status"] = "后台负响应: 属性状态遗失。";

    // Login page
    map["web_intro1"] = "安装并更新Corvane产品";
    // Stands by itself as the product name. web_intro1 is already a full phrase in Chinese and
    // does not end in a word for "with", as it does in Dutch and Russian.
    map["web_intro2"] = "Corvane产品安装程序";
    map["web_language"] = "语言";
    map["web_user_notice"] = "您必须登录操作系统中的用户帐户。该帐户必须具有安装软件的权限。";
    map["web_login"] = "登录名";
    map["web_password"] = "密码";
    map["web_submit_user"] = "登录";
    map["web_bad_login"] = "无法登录。请检查您输入的登录名和密码是否正确，以及系统中是否存在该用户帐户。";
    map["web_wait_note"] = "加载系统配置... 请稍候";

    // Page headings and tabs
    map["web_short_intro"] = "安装并更新Corvane产品";
    map["web_short_or_intro"] = "安装或更新Corvane产品";
    map["web_summary_page"] = "摘要";
    map["web_preferences_page"] = "更新源和安装设置";

    // Summary page
    map["web_ins_upg_product"] = "安装或升级产品";
    map["web_ins_upg_product_rem"] = "安装新产品或升级现有产品";
    map["web_update_components"] = "更新组件";
    map["web_update_components_rem"] = "更新有可用更新的组件";
    map["web_add_components"] = "添加组件";
    map["web_add_components_rem"] = "为已安装的产品添加组件";
    map["web_products_summary"] = "产品摘要:";
    map["web_product_upgrade_avail"] = "可用的最新版本:";
    map["web_product_update_avail"] = "有可用的组件更新";
    map["web_product_not_installed"] = "未安装";
    map["web_prodversion_details"] = "详细信息";
    map["web_product_details"] = "产品描述";
    // The bracketed %s stands in the middle of the sentence, between two <br> tags, and takes the
    // operating system, for example "( FreeBSD )". The tags and the link are inserted as markup,
    // so the quotes around preferences.html must remain.
    map["web_releases_no_avail"] =
        "所选来源中没有<br>( %s )适用于<br>您操作系统的产品。<br><br>请使用<a href=\"preferences.html\">其他来源</a>。<br>";
    // Ends in the verb "同意"; web_terms_conditions is its object, and no space is wanted between
    // them.
    map["web_vantrell_using"] = "使用Corvane产品安装程序，即被视为您同意";
    map["web_terms_conditions"] = "协议及条款";
    map["web_warn_server"] =
        "更新服务器目前无法访问。因此，无法显示有关可用及已安装的产品和更新的信息，也无法执行任何操作。";
    map["web_try_reconnect"] = "尝试重新连接";
    // Joins web_try_reconnect and web_check_settings into "尝试重新连接, 或检查更新服务器设置", which
    // web_warn_server_end then closes.
    map["web_warn_server_or"] = ", 或";
    map["web_check_settings"] = "检查更新服务器设置";
    map["web_warn_server_end"] = ".";
    map["web_selfupgrade_prepare"] = "正在下载新版Corvane产品安装程序...";
    map["web_selfupgrade_ready"] = "Corvane产品安装程序已更新。";

    // Self-upgrade notice
    map["web_selfupgrade_autorefresh1"] = "此页稍后会自动更新。<br>若遇到任何问题，请点击";
    // The clickable word, and the object of "请点击" at the end of web_selfupgrade_autorefresh1. The
    // two touch without a space, which is right in Chinese.
    map["web_selfupgrade_autorefresh2"] = "链接";
    map["web_selfupgrade_autorefresh3"] = ".";

    // Preferences page
    map["web_product_source"] = "Corvane产品和更新源";
    map["web_download_from"] = "从以下位置下载安装文件";
    map["web_official_server"] = "Corvane官方更新服务器";
    map["web_mirror_server"] = "镜像服务器";
    map["web_local_media"] = "本地光盘";
    map["web_storage_directory"] = "将安装文件保存到目录";
    map["web_mirror_url"] = ".inf3文件目录URL";
    map["web_local_path"] = ".inf3文件绝对路径";
    map["web_proxy_using"] = "使用代理服务器连接";
    map["web_proxy_address"] = "代理服务器地址和端口";
    map["web_proxy_auth"] = "需要验证";
    // "端口" serves for the FreeBSD ports here and for the network port in web_proxy_address and
    // web_bad_proxy_port, so a search and replace of the word would hit both meanings.
    map["web_freebsd_ports"] = "FreeBSD端口";
    map["web_ports_snapshot"] = "使用端口集截图";
    map["web_ports_tarball"] = "FreeBSD端口集压缩包URL";
    map["web_ports_unpack_dir"] = "将端口集解压缩到目录";
    map["web_ports_cvsup"] = "使用cvsup实用程序更新端口";
    map["web_ports_cvsup_url"] = "来源URL";
    map["web_mastersite_override"] = "使用以下位置替代分发文件的默认位置";
    map["web_mastersite_hint"] = "每行一个URL或本地路径";
    map["web_installer_settings"] = "安装程序设置";
    map["web_interface_language"] = "界面语言";
    map["web_save_preferences"] = "保存";
    map["web_discard_changes"] = "放弃更改";
    map["web_required_preferences"] = " - 必填字段";
    map["web_bad_fields_values"] = "某些字段包含不正确的值。请指定正确的值。";
    map["web_bad_proxy_port"] = "请指定1到65535之间的端口号。";

    // Product selection page
    map["web_select_products"] = "选择要安装或升级的产品:";
    map["web_preview_components"] = "预览所选版本";
    map["web_installed_version"] = "已安装版本:";
    map["web_installation_type"] = "安装类型:";
    map["web_upgrade_to"] = "升级到:";
    map["web_continue"] = "继续";
    map["web_cancel_installation"] = "取消安装";
    // The doubled backslash stores a backslash and an n, so the text itself still has no line
    // feed; the break appears only when the script evaluates the string.
    // web_install_cancel_confirm repeats this wording and has to be kept the same.
    map["web_iup_cancel_confirm"] = "产品安装未完成。\\n仍要取消？";
    // Kept on one line, where the Dutch and Russian texts hold a line feed: a browser may show
    // that as a space, which would leave a gap between Chinese sentences.
    map["web_products_allready_installed"] = "您已安装最新版产品。无需继续安装。";
    // The name opens the sentence and "的" attaches to it directly, so no space belongs after %s.
    map["web_release_setup_owed"] = "%s的设置尚未完成。安装此版本将执行该设置。";
    map["web_bestwith_intro"] = "所选的产品版本不兼容。建议您选择下列产品的版本:";
    // "继续" is the label from web_continue, named without quotation marks, which makes it easy to
    // overlook when the label changes. web_components_deps_outtro names it too.
    map["web_bestwith_outtro"] = "请选择其他产品版本，或单击继续，使用所选的产品版本继续操作。";
    // Incomplete as stored: the recommended product belongs between "与" and "搭配", as in "与B
    // 3搭配工作良好". Rewording the start of the sentence moves that place, so it must be checked
    // against PlacesZhCn.cpp.
    map["web_works_better"] = "与搭配工作良好";
    map["web_instead_of"] = "您已选择: ";

    // Component selection pages
    map["web_components_intro"] =
        "选择要安装或更新的组件。清除不想安装或更新的组件所对应的复选框。如果新产品版本包含可替代组件，"
        "则当前所用组件标有星号(*)。";
    map["web_components_update"] = "以下是有可用更新的组件列表。请选择要更新的组件。";
    map["web_components_add"] =
        "选择要添加的组件。已安装的组件会被自动选中。如果有可替代组件，则当前所选组件标有星号(*)。";
    map["web_update_components_intro"] = "更新产品组件";
    map["web_add_components_intro"] = "添加产品组件";
    map["web_components_all_select"] = "全选";
    map["web_components_all_deselect"] = "无";
    map["web_show_only_installed"] = "仅显示未安装的组件";
    map["web_compcount1"] = "";
    // With 3 and 12 the count reads "3/12已选". The slash needs no spaces, unlike the words used in
    // Dutch and Russian.
    map["web_compcount2"] = "/";
    map["web_compcount3"] = "已选";
    map["web_components_deps_intro1"] = "安装所选组件还需要安装以下组件:";
    map["web_components_deps_intro2"] = "";
    map["web_compdep_for"] = "适用于";
    map["web_components_deps_outtro"] = "若要安装所有必需的组件，请单击继续。若要取消安装组件，请清除相应的复选框。";
    map["web_install_product_legend1"] = "组件状态: ";
    map["web_install_product_legend2"] = "最新";
    map["web_install_product_legend3"] = "可用更新";
    map["web_install_product_legend4"] = "未安装";
    map["web_cancel_modifying"] = "取消修改";
    map["web_cancel_updating"] = "取消更新";
    map["web_ac_cancel_confirm"] = "添加组件未完成。\\n仍要取消？";
    map["web_uc_cancel_confirm"] = "更新组件未完成。\\n仍要取消？";

    // Component settings page
    map["web_components_params"] = "所选安装或升级的某些组件需要您指定特定参数。所有字段均为必填字段。";
    map["web_bad_param_values"] = "某些字段为空或包含不正确的值。请指定所需信息。";
    map["web_params_note"] = "所有字段均为必填字段";
    map["web_install_cancel_confirm"] = "产品安装未完成。\\n仍要取消？";
    map["web_err_pl_responce_no_prodname"] = "后台负响应: 缺少产品名称。";

    // Installation progress page
    map["web_progress_caption"] = "已处理的产品:";
    map["web_progress_page"] = "安装进度";
    map["web_progress_install"] = "安装";
    // The version follows at once, as in "升级到2.0".
    map["web_progress_upgrade"] = "升级到";
    map["web_progress_waiting"] = "请稍候...";
    map["web_inprogress"] = "处理中...";
    map["web_progress_installed"] = "已安装";
    map["web_progress_upgraded"] = "已升级";
    map["web_operations_log"] = "操作日志:";
    // The 30 minutes are part of the sentence and must match the limit that is really applied.
    map["web_progress_inactivity"] =
        "注意: 30分钟后若无任何操作，则会自动关闭安装程序。在此情况下，若要继续安装，则需再次启动安装程序。";
    // The colon leads to the action that the address asks for: stopping, dropping the selection,
    // changing the language or going to a page.
    map["web_ask_once_address"] = "您打开的地址会更改安装程序的操作:";
    map["web_ask_once_only_yours"] = "仅当此地址是您自己输入或选择的时才继续。其他网站的页面也可能包含此地址。";
    map["web_ask_once_go_on"] = "继续";
    map["web_ask_once_back"] = "返回安装程序";
    map["web_ask_once_why"] = "安装程序之所以询问，是因为此地址缺少安装程序自己的页面为每个链接和表单添加的标记，它无法判断是您打开的，还是其他网站的页面打开的。";
    map["web_ask_once_stop"] = "停止安装";
    map["web_ask_once_clear"] = "放弃所选的产品和组件";
    // No space or colon at the end, as the name of the language completes the phrase;
    // web_ask_once_go_to works in the same way with the page.
    map["web_ask_once_language"] = "将语言更改为";
    map["web_ask_once_go_to"] = "继续前往";

    // Keys that nothing shows
    map["web_ports_product_sn"] = "使用产品附带的端口集截图";
    // Like its neighbours in this group, this key is not set by the Dutch and Russian loaders.
    // Before a page starts to use one of them, those languages need a text as well.
    map["web_global_params"] = "适用于所有所选产品的全局配置";
    map["web_err_pl_responce"] = "无法检索产品列表。";
    map["web_err_pl_responce_no_products"] = "后台负响应: 没有产品列表。";
    map["web_err_pl_responce_no_prodid"] = "后台负响应: 缺少产品标识符。";

    // The progress page after a stop
    map["web_installation_stopped"] = "安装在完成前已停止。";
}
