/*
 * Fills the message table with Simplified Chinese sentences for errors and for refused parameter
 * values. One method assigns a text to one key after another through map[key], so a key that
 * already holds a text gets this one instead. Nothing is formatted here: the %s marks stay in the
 * stored text and are filled in their order of appearance, so their number and order are a
 * contract with the code that supplies the values. Some texts end in a colon for a detail to
 * follow, and some are fragments meant to stand inside another text.
 */
#include "../common/Messages.h"

// Simplified Chinese errors group ("err_" and "param_" keys), stored after the console and web
// groups, so its err_rc_param is the one that stays. Values are taken in the English order;
// where the sentence names them otherwise it is built around that order. Keys it lacks keep
// their English text.
void Messages::messages_rep::loadErrorsZhCn() {
    // Command line, rc file and console input
    map["err_unkn_option"] = "您指定了未知的选项。";
    // The text takes no argument. It ends in a colon and a line break, so the arguments written
    // after it start on a line of their own; without the last \n they would run on from the colon.
    map["err_unkn_arg"] =
        "命令行解析错误: 选项之后不得再有任何参数。\n"
        "在最后一个选项之后找到下列参数:\n";
    // Both option names come in as arguments. With --enable-xml-output and --show-os-list the
    // second line reads 不可以同时使用选项--enable-xml-output和--show-os-list。 Neither option ranks above
    // the other, so their order does not change the meaning, but both %s must stay.
    map["err_cmd_override"] =
        "您已指定组合错误的选项。\n"
        "不可以同时使用选项%s和%s。\n"
        "请参照安装程序帮助页面获取详细信息(运行Corvane产品安装程序和--help选项)。";
    map["err_comp_sel"] =
        "您所指定的选项不可以同时使用：--install-everything 和 --install-component。\n"
        "决定您是否需要安装所有或所选组件，并使用相应选项。";
    map["err_relid_relready"] = "您已指定发行版。";
    map["err_no_command"] =
        "您未指定命令选项。\n"
        "若要查看命令选项列表，请运行Corvane产品安装程序和--help选项。";
    // The refused value comes first and the parameter second: maybe and X give
    // 错误的值“maybe”，该值不适用于参数“X”。 The curly quotes are ordinary characters and need no backslash,
    // unlike the straight quotes in err_downgrade.
    map["err_bool_val"] =
        "您指定了错误的值“%s”，该值不适用于参数“%s”。\n"
        "对于此参数，您仅可以使用“yes”或“no”值。";
    map["err_rcfile_open"] = "无法读取安装程序的配置文件 %s。";
    map["err_rc_syntax"] = "Corvane产品安装程序配置文件中存在语法错误:";
    // A naming rule: the rc reader raises it for a name that does not begin with a letter, and
    // the rc keys' handling writes it straight before an unknown 'KEY' = 'value'.
    map["err_rc_param"] = "参数名必须以字母开始。";
    map["err_rc_line"] =
        "'%s'\n"
        "所有行的格式应为“parameter_name=parameter_value”。";
    // The rc line is quoted first, on a line of its own, and the reason follows. For a line that
    // holds just ABC the message opens with 'ABC'. and then says that the equals sign is missing.
    map["err_rc_eqsign"] =
        "'%s'.\n"
        "一个等号 (=) 丢失。\n"
        "所有行的格式应为“parameter_name=parameter_value”。";
    map["err_rc_value"] =
        "'%s' - 参数值丢失。\n"
        "所有行的格式应为“parameter_name=parameter_value”。";
    map["err_noquote_closed"] = "未找到右引号。";
    map["err_csv_no_quote"] =
        "逗号分隔的列表格式错误。\n"
        "指定包含空格的值时，\n"
        "请用双引号将每个值括起来。";
    map["err_spsepval"] =
        "行“%s”中存在语法错误：\n"
        "您应使用空格分隔各个值。";
    map["err_malfrm_src"] = "您指定的其他来源不正确。";
    // Three or five matches the ADDITIONAL_SOURCE line shown in err_downgrade: type, priority and
    // url make three, username and password bring it to five. Four would be a user name without
    // its password. The two texts have to agree.
    map["err_bad_src_nargs"] = "请指定三或五个参数。";
    map["err_src_args"] = "指定的其他来源错误: '%s'";
    // The range is fixed text, with both ends included: by this sentence 1 and 999 are accepted, 0
    // and 1000 are not. err_downgrade gives the same range and adds that 999 is the highest
    // priority, so a new range has to be written into both.
    map["err_src_priority"] =
        "您使用 --add-source 选项指定了错误的其他来源：\n"
        "您需要在从 1 到 999 的范围内指定优先级。";
    // Unlike err_cmd_override, this text spells out both options and takes no argument, so
    // renaming either option means editing it here.
    map["err_src_xmlblist"] = "您不可以同时使用选项 --enable-xml-output 和 --show-os-list。";
    map["err_holdpkgs_list"] = "安装程序配置文件中为 HOLD_PACKAGES 参数指定的值不正确。";
    map["err_instpkg_list"] = "您为 --install-package 选项指定的参数不正确。";
    map["err_no_package"] = "未找到您所选的程序包 %s。";
    map["err_mirr_src"] = "只能从网络来源创建镜像，不能从本地路径创建镜像。";
    // The order of the two options is the whole point of the message: --select-release-id picks
    // the release, then --mirror-os the build to download. Swapping them in the sentence would
    // tell the user to repeat the mistake.
    map["err_mirror_order"] =
        "您指定选项的顺序错误。\n"
        "您应先使用 --select-release-id 选项指定发行版，然后使用 --mirror-os 选项指定要下载的内部版本。";
    map["err_build_notfound"] =
        "您指定的产品内部版本不可用。\n"
        "请使用 --mirror-os 选项指定另一内部版本。";
    map["err_kern_inst"] =
        "安装此产品版本需要允许安装程序实用程序安装内核程序包。\n"
        "若要执行此操作，您需要使用 --allow-kernel-install 选项运行安装程序实用程序，重新开始安装。";
    map["err_no_pkg_local_src"] = "此操作系统不支持从本地来源安装。";
    // installer_file_name and the certificate path are samples for the reader, so the text takes
    // no argument. The closing \n ends the notice, and whatever is written next starts on a new
    // line. The key has to stay spelt as it is: with one letter changed, the text would sit under
    // another key and the old one would keep its English text.
    map["err_ssl_strong_recomended"] =
        "警告: 建议您连接到基于Web的安全安装向导，防止管理密码\n"
        "被第三方窃取。若要执行此操作，执行命令\n"
        "installer_file_name --web-interface --ssl-cert\n"
        "/root/my_server_cert.pem，其中/root/my_server_cert.pem是\n"
        "SSL证书文件路径，您会用到此证书确保Panel连线安全。 \n"
        "此有效的SSL证书应从授权机构购买，或是自签章的SSL证书。\n"
        "如果您了解安全风险，并且不想使用安全连接，请执行命令\n"
        "installer_file_name --web-interface --without-ssl。\n";
    map["err_user_lost"] = "您刚已按下Ctrl + D结束会话。";
    // This hint and the ones after it for addresses, domains, hosts and URLs show a model answer
    // instead of repeating what was typed, so they take no argument. example.com is reserved for
    // documentation, which keeps the samples away from real hosts.
    map["err_not_float_number"] = "请指定十进制数，如1.5";
    map["err_not_email"] = "请指定邮件地址，格式user@example.com";
    map["err_not_domain"] = "请指定域名，格式host.example.com";
    map["err_not_hostname"] = "请指定域名(如example.com)或IP地址";
    map["err_not_url"] = "请指定URL，格式protocol://path";
    map["err_passwds_missmatch"] = "指定的密码不匹配";

    // Internal errors
    map["err_undef_wmode"] = "main 第 348 行出现内部错误：未知的操作模式。";
    // The places named in these internal errors are part of the sentence. No argument fills them,
    // so they stay as written when the code they speak of moves.
    map["err_unkn_pkgsys"] = "main 第 144 行出现内部错误：未知的程序包系统。";
    map["err_no_debpartver"] = "DebVersion 第 &lt;line number&gt; 行出现内部错误";
    map["err_bad_semnum"] = "尝试锁定文件时出错。 Lock 第 .. 行出错";
    map["err_basepkg_noread"] = "内部错误：Package 类不支持 readInfo() 方法";
    map["err_unkn_pkgtype"] = "Installer 第 412 行出现内部错误：安装组中第一个程序包的类型未知。";
    map["err_no_cm"] = "SourceSysStd 第 57 行出现内部错误：缺少 ComponentManager 对象。";
    map["err_deb_initobj"] = "内部错误：系统配置程序类型不兼容。";
    map["err_sysconf_init"] = "内部错误：所调用函数的顺序不正确。";
    map["err_component_not_resolved"] = "ComponentManager 第 233 行出现内部错误：未解析组件。";
    map["err_bad_match_arg"] = "Regexp 第 118 行出现内部错误：函数 match() 收到 NULL 参数，而不是文本字符串。";
    // Function names such as getNumSubexpr, matchSub and getMatch stay in Latin letters, so that a
    // reported message can be searched for in the code. The texts also tell a caller which
    // function suits the expression: err_badmatch sends an expression with subexpressions to
    // matchSub.
    map["err_bad_subexpr"] = "调用函数 getNumSubexpr 失败：此函数只接受包含子表达式的正则表达式。";
    map["err_bad_subexpr2"] = "调用函数 matchSub 失败：此函数只接受包含子表达式的正则表达式。";
    map["err_bad_submatch"] = "调用 getMatch 函数失败：此函数只接受支持子匹配的正则表达式。";
    map["err_badmatch"] = "调用 getMatch 函数失败：此函数不支持子表达式。子表达式需要使用 matchSub 函数。";
    map["err_empty_version"] = "未指定版本。Version 第 91 行出错。";
    map["err_unkn_comp_status"] = "为产品组件分配了未知代码。";

    // External commands, lock file, date, operating system, regular expressions
    map["err_exec_pipefail"] = "无法创建用于进程间内部通信的管道。";
    map["err_exec_forkfail"] = "执行外部命令失败：fork 操作失败。";
    map["err_exec_systemfail"] = "执行外部命令失败：system() 操作失败。";
    map["err_exec_pipenoblock"] = "从所执行的进程读取输出失败：无法将管道设置为非阻塞模式。";
    // The colon leaves room for a detail written after the text. err_exec_pipenoblock, just above,
    // is a finished sentence with a full stop, so a detail added there would read as stray text.
    map["err_exec_pipenoread"] = "无法从所执行的进程读取输出：";
    map["err_exec_signal"] = "因收到系统发出的未处理信号，所执行的进程已终止。";
    map["err_exec_cmd_not_found"] = "执行外部命令失败 %s: 未找到命令";
    map["err_empty_output"] = "未从 %s 实用程序收到数据。";
    map["err_util_exec"] = "执行 %s 实用程序时出错。";
    map["err_lock_get"] = "因系统错误导致文件 &lt;file name&gt; 锁定失败。";
    // Another run holding the lock is an ordinary state, so this text has neither a file nor a
    // system reason. err_lock_file and err_lock_failed report real failures and take both, the
    // file first.
    map["err_lock_locked"] = "Corvane产品安装程序已在运行。";
    map["err_lock_file"] = "因系统错误导致文件 %s 锁定失败：%s";
    map["err_lock_shutdown"] = "无法解锁文件 %s";
    map["err_lock_failed"] = "无法锁定文件 %s：%s";
    map["err_unlock_failed"] = "无法解锁文件 %s：%s";
    map["err_lock_test"] = "无法检查文件 %s 是否已锁定：%s";
    map["err_chk_exclusive"] = "检查Corvane产品安装程序是否已在运行失败。";
    map["err_date_get"] = "获取当前日期和时间失败。";
    map["err_timezone_not_configured"] =
        "系统中没有/etc/localtime文件。\n"
        "使用root身份运行tzsetup设置时区";
    map["err_non_digit"] = "数字格式无效。";
    map["err_vendor_define"] = "检测操作系统供应商失败。";
    map["err_opsys_define"] = "此版本的Corvane产品安装程序不支持您的操作系统。";
    map["err_define_osversion"] = "从文件 %s 检索操作系统版本失败";
    map["err_define_os_unameversion"] = "检测操作系统版本失败。";
    map["err_define_osarch"] = "检测系统体系结构类型失败：";
    // Pattern first, reason second: a( and R give 无法编译正则表达式“a(”：R. The quotes around the pattern
    // show where it ends, which matters when it contains spaces or a colon.
    map["err_bad_regexp"] = "无法编译正则表达式“%s”：%s";
    map["err_regexp_nomem"] = "使用正则表达式搜索时，系统内存不足。";
    map["err_regexp_nomem2"] = "运行正则表达式搜索时，系统内存不足。";

    // Files and directories
    map["err_mkdir"] = "创建目录 %s 失败：%s";
    // Two %s although both stand for the same path, so the path has to be supplied twice. For
    // /tmp/x the text reads 无法删除文件 /tmp/x，因为 /tmp/x 是目录。 err_copy2 is built the same way.
    map["err_rmfile1"] = "无法删除文件 %s，因为 %s 是目录。";
    map["err_rmfile2"] = "无法删除文件 %s：%s";
    map["err_rmdir"] = "无法删除目录 %s：%s";
    map["err_rename"] = "无法将文件 %s 重命名为 %s：%s";
    map["err_copy1"] = "无法复制文件 %s，因为没有此文件。";
    map["err_copy2"] = "无法复制文件 %s，因为 %s 是目录，而不是文件。";
    map["err_copy3"] = "无法将文件 %s 复制到 %s，因为已存在同名文件。";
    map["err_opendir"] = "打开目录 %s 失败：%s。";
    map["err_fileread1"] = "打开文件 %s 失败：%s。";
    map["err_filewrite1"] = "打开文件 %s 进行写入失败：%s。";
    map["err_fileread2"] = "读取文件 %s 失败：%s。";
    map["err_filewrite2"] = "写入文件 %s 失败：%s。";
    map["err_file_create"] = "无法创建文件%s";
    map["err_open_missingdir"] = "未找到目录 %s。";
    map["err_misfile"] = "未找到文件 %s。";
    map["err_download_mkdir"] = "无法创建目录 %s。";

    // Package descriptions and package files
    map["err_bad_component"] = "您未在组件描述中指定组件名称。";
    map["err_bad_pkgtag"] = "Corvane产品安装程序配置文件中存在错误。";
    map["err_cache_pkgvers"] = "程序包描述中缺少版本号。";
    // The sentence states the form of an entry: one character, then a colon. V:1.0 fits it, while
    // Ver:1.0 does not, because its second character is e. err_cache_shortline covers a line too
    // short to be a description, and err_cache_multitag an entry that occurs twice.
    map["err_cache_semicolon"] = "程序包描述中的条目格式错误：第二个字符不是冒号。";
    map["err_cache_shortline"] =
        "程序包描述格式错误：\n"
        "其中一行太短，不能作为描述。";
    map["err_cache_multitag"] = "程序包描述中存在重复条目。";
    map["err_cache_descend"] = "程序包描述格式错误。";
    map["err_cache_unexpend"] = "文件不完整";
    map["err_std_fn_not_match_re"] = "程序包文件名 %s 不正确。";
    map["err_empty_comp"] = "%s 组件中没有程序包。";
    map["err_pkgread"] = "读取 %s 程序包文件失败。";
    map["err_rpm_read_config"] = "初始化 RPM 库失败。";
    map["err_rpmdb_open"] = "打开 RPM 数据库失败。";

    // Installed packages of the host
    map["err_deb_info_brief"] =
        "无法检索系统中所安装程序包的信息：\n"
        "从 dpkg-query 实用程序读取输出失败。";
    map["err_deb_info_apt_cache"] = "从 apt 库检索 %s 程序包的信息失败。";
    map["err_pkg_info_brief"] =
        "无法检索系统中所安装程序包的信息：\n"
        "执行 pkg_info 实用程序失败。";
    map["err_rpm_info_brief"] =
        "无法检索系统中所安装程序包的详细信息：\n"
        "从 rpm 实用程序读取输出失败。";
    map["err_rpm_info_full"] = "无法检索系统中所安装程序包的详细信息：";
    // Shares its first line with err_rpm_info_full_read_done; the second line makes the
    // difference. This one says that the output of rpm could not be opened, the other that it was
    // opened but could not be read.
    map["err_rpm_info_full_read"] =
        "无法检索系统中所安装程序包的详细信息：\n"
        "打开 rpm 实用程序的输出失败。";
    map["err_rpm_info_full_read_done"] =
        "无法检索系统中所安装程序包的详细信息：\n"
        "从 rpm 实用程序读取输出失败。";
    map["err_msi_info_brief"] =
        "无法检索系统中所安装程序包的信息：\n"
        "检索已安装产品的列表失败。";
    map["err_syscache_open"] = "打开文件 %s 失败。";
    map["err_syscache_read"] = "从文件 %s 读取程序包描述失败。";
    map["err_prodpkg_read"] = "读取产品程序包列表失败。";
    map["err_bad_prodverfile"] = "产品描述文件 %s 中存在错误。";

    // Repository metadata, downloads and checksums
    map["err_ungzip_repodata_primary"] = "无法解压缩文件 %s：";
    map["err_repodata_badnumber"] = "文件 %s 中的数字格式无效，%s。";
    map["err_ungzip_repodata_filelist"] = "无法解压缩文件 %s：";
    map["err_repodata_sync"] = "repodata 配置文件 %s 和 %s 所含的程序包列表不匹配。";
    // Same sentence as err_repodata_sync. Texts are found by key, so both entries are needed:
    // without this one its key would keep the English text. A change of wording belongs in both.
    map["err_repodata_sync2"] = "repodata 配置文件 %s 和 %s 所含的程序包列表不匹配。";
    map["err_repodata_depname"] =
        "repodata 库“%s”中存在错误。\n"
        "缺少依赖项名称。";
    map["err_repodata_badcond"] = "repodata 库“%s”中存在错误：依赖项描述中存在未知条件“%s”。";
    map["err_curl_init"] = "初始化“curl”下载库失败。";
    map["err_srcs_empty"] = "无法检索程序包，因为您未指定从何处下载程序包。";
    map["err_curl_setup"] = "设置“curl”下载库失败。";
    map["err_pkg_dwnld"] =
        "下载程序包 %s 失败：\n"
        "%s";
    // A mismatch: the MD5 sum was computed and differs from the one in the configuration file.
    // err_md5_pre is for a sum that could not be computed at all, so the two point the user to
    // different causes.
    map["err_mk5check"] = "%s 文件的 MD5 校验和与配置文件中指定的值不匹配。";
    map["err_md5_pre"] = "计算文件 %s 的 MD5 校验和失败。";
    map["err_no_space"] =
        "从服务器下载文件所需的可用磁盘空间多于 %s 目录中的可用空间。\n"
        "您需要释放一些磁盘空间。";
    // Weaker than err_no_space: lack of space is given as a possible cause, and no directory is
    // named. It also carries its own line break at the end, which err_no_space does not.
    map["err_no_space2"] = "无法下载文件，可能是可用磁盘空间不足。\n";
    map["err_mirror_distfiles"] = "下载 distfiles 索引失败。";

    // Product list, releases and build descriptions
    map["err_inf3_parse"] =
        "文件 %s 中存在语法错误：\n"
        "%s";
    map["err_inf3_root"] = "未在文件 %s 中找到 XML 根元素";
    map["err_inf3_nonprod"] =
        "文件 %s 中存在语法错误：\n"
        "根元素命名不正确。";
    map["err_inf3_noid"] = "未在文件 %s 中找到根元素的“id”属性";
    map["err_prod_keypkg"] = "未在文件 %s 中找到产品的关键程序包列表";
    map["err_inf3_norel"] = "文件 %s 中没有产品发行版本列表";
    // The file comes first and its location second: F and P give 未在文件 F（位于 P）中找到“id”发行版本属性. The
    // same pattern runs to err_inf3_bcfg, four texts about a release and then five about a build.
    // The quoted attribute names are the literal XML names to look for, so they are not
    // translated.
    map["err_inf3_relid"] = "未在文件 %s（位于 %s）中找到“id”发行版本属性";
    map["err_inf3_relname"] = "未在文件 %s（位于 %s）中找到“name”发行版本属性";
    map["err_inf3_relver"] = "未在文件 %s（位于 %s）中找到“version”发行版本属性";
    map["err_inf3_upgalw"] = "未在文件 %s（位于 %s）中找到“upgrade_allowed_from”发行版本属性";
    map["err_inf3_vndr"] = "未在文件 %s（位于 %s）中找到“os_vendor”内部版本属性";
    map["err_inf3_osname"] = "未在文件 %s（位于 %s）中找到“os_name”内部版本属性";
    map["err_inf3_osver"] = "未在文件 %s（位于 %s）中找到“os_version”内部版本属性";
    map["err_inf3_osarch"] = "未在文件 %s（位于 %s）中找到“os_arch”内部版本属性";
    map["err_inf3_bcfg"] = "未在文件 %s（位于 %s）中找到“config”内部版本属性";
    map["err_missing_attr"] = "未找到属性 %s。";
    // The attribute is there but empty. An absent “config” has its own text, err_inf3_bcfg, which
    // also names the file; this one takes no argument.
    map["err_inf_fname"] = "“config”内部版本属性为空。";
    map["err_config_parse"] =
        "文件 %s 中存在语法错误：\n"
        "%s";
    map["err_binf3_build"] = "文件 %s 中的根元素命名不正确";
    map["err_ports_file"] = "未在文件 %s 中找到端口存档列表";
    map["err_binf3_comps"] = "未在文件 %s 中找到产品组件列表";
    map["err_binf3_compkey"] = "组件 %s 的关键程序包列表为空。";
    // For a component list that exists and has no entries. When the list itself is not found,
    // err_binf3_comps applies and names the file.
    map["err_binf3_nocomps2"] = "产品组件列表为空。";
    map["err_bad_keypackages"] = "编译产品组件“%s”的关键程序包列表失败。";
    map["err_misheaders"] = "Corvane产品安装程序配置文件 %s 和 %s 所含的程序包列表不匹配。";
    map["err_mispkg"] = "在任何程序包库中都找不到程序包 %s，因此无法安装。";
    map["err_build_incomp"] = "您尝试安装的内部版本不适合您的操作系统。";
    map["err_rel_notfound"] =
        "服务器上没有您指定的发行版。\n"
        "若要找出可用的发行版，请运行Corvane产品安装程序和--show-releases选项。";
    map["err_rel_notsuit"] =
        "无法安装您指定的发行版。\n"
        "您的系统中已安装较新的产品版本。";
    map["err_rel_notsupp"] = "您所选的发行版不适用于您的操作系统。";
    map["err_rel_nocurrent"] = "服务器上未安装 ID 为 %s 的产品";

    // Components and component settings
    map["err_comp_instalr"] = "组件 %s 已安装。";
    map["err_comp_notavail"] = "组件 %s 不可用。";
    map["err_comp_required"] =
        "无法排除组件 %s：\n"
        "它是必需组件。";
    map["err_no_comps_selected"] = "未选择要安装的组件。";
    // First the place, then the amount as a bare number, since the unit is part of the text: /var
    // and 250 give /var 中没有足够的空闲磁盘空间，您需要释放 250 MB。 A value that brought its own unit would show it
    // twice.
    map["err_no_diskspace"] = "%s 中没有足够的空闲磁盘空间，您需要释放 %s MB。";
    map["param_path_not_valid"] = "指定的路径无效。";
    map["param_path_not_full"] = "指定的路径不完整。请指定完整路径。";
    map["param_path_not_directory"] = "指定的路径不是目录。";
    map["param_path_contains_invalid_characters"] = "指定的路径包含不受支持的字符。只支持拉丁字符。";
    map["param_path_not_exists"] = "指定的路径不存在。";
    // The limit goes through %s, so it has to arrive as text and not as an integer: 5 gives
    // 密码最少应有5个字符。 The param_password_policy_ texts below name no limit and take no argument.
    map["param_password_too_short"] = "指定的密码太短。密码最少应有%s个字符。";
    map["param_password_too_long"] = "指定的密码太长。密码最多有%s个字符。";
    map["param_password_contains_invalid_characters"] = "指定的密码包含不受支持的符号。";
    map["param_password_policy_not_valid"] = "指定的密码无效。";
    map["param_password_policy_too_short"] = "指定的密码太短，不满足密码要求。";
    map["param_password_policy_too_long"] = "指定的密码太长，不满足密码要求。";
    map["param_password_policy_too_simple"] = "指定的密码安全级太低，不满足密码要求。";
    map["param_password_validation_failed"] = "指定的密码无法通过验证，原因未知。";

    // Dependency resolution
    map["err_deps_nochance"] = "因程序包依赖项问题，无法安装所选组件。";
    map["err_bad_deps"] = "因程序包依赖项问题，无法安装所选组件。";
    map["err_deps_badpkg"] = "在从系统中删除程序包 %s 之前，无法继续安装。";
    map["err_deps_resolve_build"] = "无法安装“%s”程序包。";
    // The missing dependency comes first, the package that needs it second. With libx and app the
    // text says that libx cannot be resolved and app requires it; the other way round it would
    // blame the wrong package.
    map["err_deps_install_build"] =
        "无法解析依赖项“%s”，\n"
        "它是“%s”程序包所必需的。";
    map["err_prep_group"] = "因存在程序包依赖项问题，无法安装所请求的程序包。";
    map["err_apt_chkdeps"] = "因程序包依赖项问题，导致无法安装程序包。";
    map["err_rpmtrans_check"] =
        "安装程序包失败：\n"
        "Corvane产品安装程序无法解析程序包依赖项。";

    // Installation through the package tools
    map["err_no_apt"] = "系统中未找到“apt”实用程序。";
    map["err_debinstall"] = "尝试安装程序包时出错。";
    map["err_deb_inst_exec"] = "执行程序包安装命令失败。";
    map["err_deb_options"] = "无法将默认安装选项传递给程序包。";
    map["err_debconf_exec"] = "无法执行 debconf 以将默认安装选项传递给程序包。";
    map["err_rmhold"] = "无法删除程序包 %s，因为您已告知系统不要这样做。";
    // The single %s is the package. The ADDITIONAL_SOURCE line is to be copied into a file, so it
    // keeps straight quotes, escaped for C++, and Latin field names; the names in angle brackets
    // are for the user to replace. A line holding one space makes a blank line between paragraphs.
    map["err_downgrade"] =
        "您的系统中已安装较新版的%s程序包。\n"
        "此安装将不会继续。\n"
        " \n"
        "您已从操作系统供应商的站点上安装最新版的\n"
        "程序包。若要成功安装产品程序包，您需要让Corvane产品安装程序指向供应商的\n"
        "程序包库。若要执行此操作，请在服务器上的 /root/ 目录中创建\n"
        "名为 .vantrellrc 的文本文件，并将下列行添加到\n"
        "此文件中：\n"
        " \n"
        "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"\n"
        " \n"
        "其中您需要使用\"repomd\" 替换<type>、使用从1到999(999 是最高的优先级)\n"
        "的数字替换<priority>，并使用供应商更新来源的URL \n"
        "替换<url>。仅当您的供应商站点需要验证时，才需要\n"
        "值<username>和<password>。保存文件，并退出\n"
        "文本编辑器。然后再运行Corvane产品安装程序。";
    map["err_hold_replace"] = "无法替换程序包 %s，因为您已告知系统不要这样做。";
    map["err_kernel_depsproblem"] = "无法安装内核程序包。";
    map["err_inst_rpms_cmd"] = "安装程序包时出错。";
    map["err_inst_rpms_cmd_exec"] = "执行程序包安装命令失败。";
    map["err_inst_msh"] = "因存在依赖循环，无法安装基于 shell 的程序包。";
    map["err_inst_shpkg"] = "安装 %s 程序包时出错。";
    map["err_exec_shpkg"] = "执行程序包安装命令失败。";
    map["err_rpmtrans_pipe"] =
        "无法执行 RPM 事务。\n"
        "创建管道失败：%s";
    map["err_rpmtrans_fork"] =
        "无法执行 RPM 事务。\n"
        "执行 fork 操作失败：%s";
    // The reason stands on a line of its own here, while err_rpmtrans_pipe and err_rpmtrans_fork
    // put it after the colon on the same line. In all three the %s is the last thing in the text.
    map["err_rpmtrans_noblock"] =
        "无法执行 RPM 事务。\n"
        "将管道切换到非阻塞模式失败：\n"
        "%s";
    map["err_rpmtrans_read"] =
        "执行 RPM 事务时出错：\n"
        "从管道读取失败。";
    map["err_rpmtrans_sig"] =
        "执行 RPM 事务时出错：\n"
        "收到系统发出的未处理信号。";
    map["err_rpmtrans_failed"] = "安装程序包时出错。";
    map["err_pkgopen"] = "无法安装程序包 %s，因为打开程序包文件失败。";
    map["err_pkgread_rpmts"] = "无法安装程序包 %s，因为读取程序包头失败。";
    map["err_pkg_instadd"] = "无法安装程序包 %s，因为将程序包添加到 RPM 事务失败。";
    map["err_rpmtrans_err"] = "安装程序包时出错。";
    map["err_pkginst_up2date"] = "up2date 实用程序安装所需程序包失败。";
    map["err_pkginst_up2date_exec"] = "运行 up2date 实用程序失败。";
    map["err_pkginst_yum"] = "Yum 实用程序安装所需程序包失败。";
    map["err_pkginst_yum_exec"] = "运行Yum实用程序失败。";
    map["err_pkginst_zypper"] = "Zypper 实用程序安装所需程序包失败。";
    map["err_pkginst_zypper_exec"] = "运行 Zypper 实用程序失败。";
    map["err_installation_stopped"] = "安装将不会继续";
    map["err_port_inst"] = "从端口 %s 安装程序包时出错。";
    map["err_port_inst_exec"] = "执行从端口 %s 安装程序包的命令失败。";
    // Says that the installation was rolled back, which err_post_actions_failed does not claim.
    // The two must not be merged, or a failed POST step would promise a rollback.
    map["err_prep_actions_failed"] = "执行安装PREP操作时出错(查看日志了解详情)。安装已回退。";
    map["err_post_actions_failed"] = "执行安装POST操作时出错(查看日志了解详情)。";
    map["err_show_pkglist"] = "显示程序包列表失败。";

    // Preparing the host package tools
    map["err_srclist_restore"] = "无法从备份恢复文件 %s：";
    map["err_srclist_backup"] = "备份文件 %s 失败：";
    map["err_aptget_update_exec"] = "更新 apt 缓存失败。";
    map["err_up2date_configure_failed"] = "配置 up2date 实用程序失败。";
    map["err_yum_not_found"] = "您的系统中未安装 Yum 实用程序。";
    map["err_yum_version_unsupported"] = "请在系统中安装最新更新，并重试。";
    map["err_zypper_not_found"] = "您的系统中未安装 Zypper 实用程序。";
    // The lowest accepted Zypper, 0.11.6, is fixed text and not an argument. If the check asks for
    // another version, this sentence has to change with it.
    map["err_zypper_version_unsupported"] =
        "侦测到不受支持的Zypper版本(至少需0.11.6)。\n"
        "不会继续安装";

    // Container agent
    map["err_bxag_emptydta"] = "来自 BXAgent 的错误响应。";
    map["err_bxag_error"] = "BXAgent 处理请求失败。";
    // Five keys share this sentence: err_bxag_emptydta, this one, err_bxag_parseans,
    // err_bxag_badans and err_bxag_unknans. The text alone does not tell which case occurred; the
    // key does.
    map["err_bxag_emptysys"] = "来自 BXAgent 的错误响应。";
    map["err_bxag_sendrq"] = "将请求提交到 BXAgent 失败：%s。";
    map["err_bxag_recvans"] = "从 BXAgent 接收响应失败：%s。";
    map["err_bxag_parseans"] = "来自 BXAgent 的错误响应。";
    map["err_bxag_badans"] = "来自 BXAgent 的错误响应。";
    map["err_bxag_unknans"] = "来自 BXAgent 的错误响应。";

    // FreeBSD ports
    map["err_get_port_version"] =
        "无法从目录 %s 检索端口版本。\n"
        "未找到该目录。";
    map["err_port_makefile"] = "未在端口 %s 中找到 Makefile。";
    map["err_pkg_readinfo"] = "无法读取端口 %s 的描述：数据输出意外结束。";
    map["err_open_port_makefile"] = "无法打开 %s";
    map["err_port_mk_options"] = "无法为端口 %s 写入选项文件：";
    map["err_port_mk_options_file"] = "无法创建选项文件 %s";
    map["err_port_bad_option"] = "意外的选项值：%s";
    map["err_options_write"] = "写入选项文件 %s 时出错";
    map["err_pupgr_no_port"] = "查找 portupgrade 实用程序的端口失败。";
    map["err_no_portbal"] = "查找文件 %s 失败。";
    map["err_empty_portbal"] = "文件 %s 为空。";
    map["err_bad_ports_url"] =
        "您指定的端口存档URL不正确或不完整。\n"
        "URL格式必须为\"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\"。";
    map["err_tmp_portsdir"] = "创建用于解压缩端口存档的临时目录失败";
    map["err_unpack_ports"] = "解压缩端口存档文件 %s 失败：";
    map["err_unpack_noports"] = "端口存档文件 %s 不包含“ports”目录。";
    map["err_ports_makefile"] = "无法在解压缩的端口存档中找到文件 %s/Makefile。";
    // Takes the file to be created first and the template it is made from second, then leaves a
    // colon for the reason.
    map["err_cvsup_create"] = "创建 cvsup 配置文件 %s 失败，所用模板为 %s：";
    map["err_backup_mkconf"] = "备份文件 /etc/make.conf 失败。";
    map["err_mkconf_tune"] = "无法修改文件 /etc/make.conf。";
    map["err_mkconf_tmpl_inst"] = "无法将模板 make.conf 安装到 %s";
    map["err_sysrelease"] = "检测操作系统发行版失败。";
    map["err_sysrelease2"] = "检测操作系统发行版失败。";
    map["err_sysarch"] = "检测系统体系结构失败。";
    map["err_pktools_tmpl"] =
        "创建 pkgtools 配置文件失败：\n"
        "无法打开模板 %s。";
    map["err_pkgtools_wrt"] =
        "创建 pkgtools 配置文件失败：\n"
        "无法写入文件 %s。";
    // A template needs exactly one place for the substitution. This text reports more than one,
    // err_pktools_nosubst reports none.
    map["err_pkg_tools_mlt"] =
        "创建 pkgtools 配置文件失败：\n"
        "模板 %s 包含多个替代信息。";
    map["err_pktools_nosubst"] =
        "创建 pkgtools 配置文件失败：\n"
        "模板 %s 不包含替代信息。";
    map["err_pim_install"] = "无法将文件 tarnix.install.mk 复制到目标目录 %s。";
    map["err_cvsuping"] = "无法使用 cvsup 实用程序更新系统端口：";
    map["err_make_idx"] = "创建端口索引文件失败。";
    map["err_portopt_get"] = "检索端口 %s 的默认端口选项值失败";
    map["err_port_idx"] = "将产品端口描述附加到端口索引失败：";
    // The version the ports offer comes first, the one required second: 2.0 and 2.4 say that 2.0
    // is there and 2.4 or later is needed. Swapped, the message would call the newer one too old.
    map["err_pupgr_port_old"] =
        "系统中的端口集过期。\n"
        "它提供的 portupgrade 实用程序版本为 %s；但安装该产品需要 %s 或更高版本。";
    map["err_sysports_install"] = "安装系统端口集失败：";
    map["err_prodports_install"] = "安装产品端口失败：";
    map["err_ports_no_template"] = "无法找到配置文件模板 %s。";

    // Self-upgrade of the installer
    map["err_self_upgrade_no_md5sum"] = "无法下载适用于新Corvane安装程序二进制的MD5概要。";
    map["err_selfupg_avail_ver_too_low"] = "已下载的版本 %s 不适合安装您所选的产品。";
    map["err_unable_to_satisfy_version"] =
        "服务器上未找到所需版本'%s'。\n"
        "这可能是下载站点的配置错误导致的。";
    map["err_self_upgrade_failed"] = "无法获取最新版Corvane产品安装程序: ";

    // The run's own files and waits, the record of owed set-ups and the package step's check
    map["err_bad_value"] = "您指定了错误的值“%s”，该值不适用于选项“%s”。";
    map["err_setting_value"] = "您指定了错误的值“%s”，该值不适用于设置“%s”。";
    // First the certificate, then the reason in brackets. The installer leaves the file alone
    // because it did not create it, so the text lists what the user can do: name another
    // certificate, renew this one in place, or move it away and get a new self-signed one at the
    // next start.
    map["err_ssl_cert_not_usable"] =
        "Web服务器无法使用证书 %s（%s）。此安装程序并未创建该证书，因此保持原样：请使用--ssl-cert指定证书，在原位置续订此证书，或将其移走，以便下次启动时创建新的自签名证书。";
    map["err_start_remote_monitor_server"] = "无法启动用于报告状态的服务器。";
    map["err_patches_db_unreadable"] = "无法读取已安装补丁数据库 %s。若要继续，请删除该文件或将其移到一旁：之后下一次安装会重新应用其中记录的补丁。";
    map["err_owed_setup_unreadable"] = "无法读取未完成配置的记录 %s。若要继续，请将该文件移到一旁：其中列出了之前的运行未完成配置的产品版本以及执行配置的命令，之后需要由您运行这些命令。";
    // Differs from err_owed_setup_unreadable in what the user can rely on: just the readable part
    // of the record lists the owed set-ups, so the commands are to be checked before they are run.
    map["err_owed_setup_damaged"] =
        "无法读取未完成配置的记录 %s。若要继续，请将该文件移到一旁：其中可读取的部分列出了之前的运行未完成配置的产品版本以及执行配置的命令，之后需要由您检查并运行这些命令。";
    // Here a record exists and the directory around it is open to others, so the text asks for the
    // record to be checked before the directory is closed. err_owed_setup_directory_unsafe is for
    // a directory without a record and asks for the ownership and mode alone. The space after
    // chmod at the end of the literal keeps the command apart from go-w, since adjacent literals
    // are joined with nothing between them.
    map["err_owed_setup_directory_untrusted"] =
        "目录 %s 中的未完成配置记录不可信：该目录不归有效用户所有，或者组或其他用户可以写入，因此记录中的命令可能并非之前的运行所写。请检查该记录，然后使该目录归该用户所有且仅该用户可写（chown、chmod "
        "go-w），以便继续。";
    map["err_earlier_run_still_working"] = "之前的运行启动的 %s 在 2 分钟后仍在工作。未做任何更改：请在它结束后重新运行安装。";
    map["err_package_tool_still_working"] = "%s 在 2 分钟后仍在处理程序包数据库。未做任何更改：请等待它结束，然后重新运行安装。";
    // Does not say that nothing was changed, as err_package_tool_still_working does, because the
    // package lists were already refreshed. The two minutes are fixed text in this and the
    // neighbouring messages, so another bound means editing them all.
    map["err_package_step_not_started"] = "%s 在 2 分钟后仍在处理程序包数据库。程序包步骤未开始：没有安装或更改任何程序包，程序包列表已更新。请等待它结束，然后重新运行安装。";
    map["err_left_work_still_working"] = "%s 在 2 分钟后仍在工作。未做任何更改：请等待它结束，然后重新运行安装。";
    map["err_left_work_still_working_web"] = "%s 在 2 分钟后仍在工作。未做任何更改：请在它结束后重新加载页面再次查看。";
    map["err_earlier_run_still_working_web"] = "之前的运行启动的 %s 在 2 分钟后仍在工作。未做任何更改：请在它结束后重新加载页面再次查看。";
    map["err_owed_setup_record_untrusted"] =
        "未完成配置的记录 %s 不可信：它不归有效用户所有，或者组或其他用户可以写入，因此其中的命令可能并非之前的运行所写。请检查其中的命令，然后使其归该用户所有且仅该用户可写（chown、chmod "
        "go-w），以便继续：之后下一次安装或升级会完成其中列出的配置。";
    map["err_owed_setup_directory_unsafe"] =
        "保存未完成配置记录的目录 %s 不可信：它不归有效用户所有，或者组或其他用户可以写入，因此写在其中的记录可能在其命令运行前被更改。其中尚无记录。请使该目录归该用户所有且仅该用户可写（chown、chmod "
        "go-w），以便继续。";
    map["err_no_product_id"] = "没有 ID 为 %s 的产品";
    map["err_no_release_id"] = "没有 ID 为 %s 的产品版本（在 %s 中）";
    map["err_no_release_id_any"] = "没有 ID 为 %s 的产品版本";
    map["err_comps_notfound"] = "未找到您指定的任何组件：%s\n若要查看可用组件，请运行Corvane产品安装程序和--show-components选项。";
    map["err_unkn_insttype"] = "您指定了未知的安装类型“%s”。\n可用的安装类型有：%s";
    map["err_package_step_not_done"] = "程序包工具报告成功，但并非它应安装的每个程序包都已安装：%s。";
    map["err_package_step_cannot_tell"] = "程序包工具报告成功，但无法判断它是否安装了应安装的程序包：程序包数据库未给出完整的回答（%s）。";
    // A fragment without a full stop: err_package_step_not_done and err_package_step_cannot_tell
    // supply the punctuation after their %s. A stop added here would appear doubled there.
    map["package_step_package_held"] = "%s 应被安装，而程序包数据库中为 %s";
    map["package_step_package_unknown"] = "%s 应被安装，而程序包数据库中没有它";
    map["package_step_held_status"] = "%s，状态为“%s”";
    map["err_value_control_char"] = "%s 的值无效：“%s”包含控制字符。";
    map["err_self_upgrade_unsafe_cache"] = "缓存目录 %s 不安全：它必须属于运行安装程序的用户，并且其他任何人都不能写入。";
    // The ends past the bound where the run had changed the host before, and what it changed.
    map["err_earlier_run_still_working_changed"] =
        "%s（由之前的运行启动）在 2 分钟后仍在运行。%s其他均未更改：请在其结束后再次运行安装。";
    // The second %s takes whole sentences from the run_changed_ texts, which end in their own full
    // stop. With run_changed_package_lists the middle reads 本次运行已刷新程序包列表。其他均未更改, so no separator
    // is written around the mark.
    map["err_package_tool_still_working_changed"] =
        "%s在 2 分钟后仍在处理程序包数据库。%s其他均未更改：请等待其结束，然后再次运行安装。";
    map["err_package_step_not_started_changed"] =
        "%s在 2 分钟后仍在处理程序包数据库。程序包步骤未开始；程序包列表已刷新。%s其他均未更改：请等待其结束，然后再次运行安装。";
    // For a wait in the middle of the package step: part of it was done and the rest was not
    // started. err_package_step_not_started_changed is for a step that had not begun.
    map["err_package_step_rest_not_started_changed"] =
        "%s在 2 分钟后仍在处理程序包数据库。程序包步骤的其余部分未开始；程序包列表已刷新。%s其他均未更改：请等待其结束，然后再次运行安装。";
    map["err_left_work_still_working_changed"] =
        "%s在 2 分钟后仍在运行。%s其他均未更改：请等待其结束，然后再次运行安装。";
    map["err_left_work_still_working_web_changed"] =
        "%s在 2 分钟后仍在运行。%s其他均未更改：请在其结束后重新加载页面以再次查看。";
    map["err_earlier_run_still_working_web_changed"] =
        "%s（由之前的运行启动）在 2 分钟后仍在运行。%s其他均未更改：请在其结束后重新加载页面以再次查看。";
    map["run_changed_package_lists"] = "本次运行已刷新程序包列表。";
    // Claims no more than is known: the unfinished work on the packages was completed, or an
    // attempt was made.
    map["run_changed_completed"] =
        "本次运行已完成（或尝试完成）程序包 %s 中途未完成的工作。";
    map["run_changed_packages"] =
        "本次运行已安装或更改程序包 %s。";
    map["run_changed_prep_actions"] =
        "本次运行已执行 %s 的安装 PREP 操作。";
    map["run_changed_owed_setup"] =
        "本次运行已执行 %s 的设置，该设置是之前的运行未完成的。";
    map["err_ssl_key_pass_phrase"] =
        "%s 中的私钥受密码短语保护，而 Web 服务器无法询问密码短语。请使用 --ssl-cert 指定其密钥不带密码短语的文件。";
    // The set-up stays owed and the next install or upgrade does it first, so the user has nothing
    // to run by hand, unlike after err_owed_setup_unreadable.
    map["err_owed_setup_left_owed"] = "之前的运行未完成的 %s 的设置未执行：它在等待安装，但向导在未进行安装的情况下结束了。该设置仍待完成：下一次安装或升级运行会首先完成它。";
    map["err_apt_get_reported"] = "apt-get 报告：";
}
