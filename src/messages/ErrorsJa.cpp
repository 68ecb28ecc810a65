/*
 * Fills the message table with the Japanese wording of the installer's error texts, one assignment
 * per key. The single method runs straight through with no branch, return value or check, so a
 * mistyped key or a lost %s goes unnoticed here. Keys link the texts to the rest of the program
 * and must stay as they are when the wording changes. The %s marks carry no position numbers, so
 * only their order ties them to the values put in later. Some entries are whole messages; others
 * end in a colon or are fragments that fit into another text. The Japanese characters stand
 * directly in the literals, so the encoding the file is saved in matters.
 */
#include "../common/Messages.h"

// Japanese errors group ("err_" and "param_" keys), stored after the console and web groups.
// Texts with two or more values take them in the English order: where Japanese would name
// them the other way round, the second goes into a second sentence or full-width parentheses.
void Messages::messages_rep::loadErrorsJa() {
    // Command line, rc file and console input
    map["err_unkn_option"] = "不明なオプションを指定しています";
    // Adjacent literals join into one string, and a break appears only where \n is written. The
    // closing colon and \n leave the cursor on a fresh line, so the stray arguments can be printed
    // straight after this text.
    map["err_unkn_arg"] =
        "コマンドラインの解析エラーです。オプションの後に引数を指定できません。\n"
        "最後のオプションの後ろに以下の引数がありました:\n";
    // Takes the two clashing options as values, so one text serves different pairs. err_comp_sel
    // and err_src_xmlblist name their pairs in the wording itself and take no values.
    map["err_cmd_override"] =
        "オプションの組み合わせが間違っています。\n"
        "オプション %s と %s は同時に使用できません。\n"
        "詳細はインストーラのヘルプページを参照して下さい（Corvane 製品インストーラを --help オプションで実行して下さい）。";
    map["err_comp_sel"] =
        "同時に使用できないオプション（--install-everything と --install-component）を指定しています。\n"
        "全てをインストールするか選択したコンポーネントにするかを決定して各々のオプションを使用して下さい。";
    map["err_relid_relready"] = "リリースバージョンは既に指定されています";
    map["err_no_command"] =
        "コマンドオプションを指定していません。\n"
        "コマンドオプション一覧を表示するには Corvane 製品インストーラユーティリティを --help オプションで実行して下さい。";
    // The rejected value comes first and the parameter second: "maybe" and "FOO" give 「maybe」 as
    // the value and 「FOO」 as the parameter. Swapped arguments would still print, but would blame
    // the wrong one.
    map["err_bool_val"] =
        "間違った値「%s」をパラメータ「%s」に指定しています。\n"
        "このパラメータで使用できる値は「yes」または「no」だけです。";
    map["err_bad_value"] = "間違った値「%s」をオプション「%s」に指定しています。";
    map["err_setting_value"] = "間違った値「%s」を設定「%s」に指定しています。";
    map["err_rcfile_open"] = "インストーラのコンフィグレーションファイル %s を読み取れません";
    map["err_rc_syntax"] = "Corvane 製品インストーラのコンフィグレーションファイルに構文エラーがあります:";
    // The space after the colon is part of the text, so a parameter name can be added directly
    // behind it. There is no %s to put it in.
    map["err_rc_param"] = "rc ファイルに不明なパラメータがあります: ";
    // Begins with the quoted faulty line, so it reads on from the colon that ends err_rc_syntax.
    // This is the general wording for a line that is not name=value; the next two texts name the
    // exact cause.
    map["err_rc_line"] =
        "「%s」\n"
        "全ての行が「parameter_name=parameter_value」という形式であることが必要です。";
    // Covers a line with no equals sign at all, such as "FOO". A line such as "FOO=", which has
    // the sign but nothing after it, is the case worded in err_rc_value.
    map["err_rc_eqsign"] =
        "「%s」。\n"
        "等記号 (=) が不足しています。\n"
        "全ての行が「parameter_name=parameter_value」という形式であることが必要です。";
    map["err_rc_value"] =
        "「%s」 - パラメータの値が不足しています。\n"
        "全ての行が「parameter_name=parameter_value」という形式であることが必要です。";
    map["err_noquote_closed"] = "閉じ引用符が見つかりません";
    // Concerns comma-separated lists, where a value holding a space needs double quotes around it.
    // err_spsepval is the counterpart for lists whose values are separated by spaces.
    map["err_csv_no_quote"] =
        "カンマ区切りの一覧の形式が正しくありません。\n"
        "空白を含む値を指定する場合は、\n"
        "各値を二重引用符で囲んで下さい。";
    map["err_spsepval"] =
        "行「%s」に構文エラーがあります:\n"
        "値は空白で区切って下さい。";
    map["err_malfrm_src"] = "拡張ソースの指定が間違っています";
    // Three values are the type, priority and URL of a source; five add the user name and
    // password, in the order shown in err_downgrade. Four is wrong because a user name and
    // password are given together or not at all.
    map["err_bad_src_nargs"] = "3 または 5 つのパラメータを指定してください";
    map["err_src_args"] = "追加ソースの指定が間違っています: '%s'";
    // The range 1 to 999 is written into the text and appears again in the ADDITIONAL_SOURCE help
    // of err_downgrade. A change to the accepted range has to reach both texts.
    map["err_src_priority"] =
        "--add-source オプションを使用した拡張ソースの指定が間違っています:\n"
        "優先度は 1 から 999 の範囲で指定して下さい。";
    map["err_src_xmlblist"] = "オプション --enable-xml-output と --show-os-list は同時に使用できません";
    map["err_holdpkgs_list"] = "インストーラのコンフィグレーションファイルの HOLD_PACKAGES パラメータに正しくない値が指定されています";
    map["err_instpkg_list"] = "--install-package オプションに正しくない引数を指定しています";
    map["err_no_package"] = "選択したパッケージ %s が見つかりませんでした";
    map["err_mirr_src"] = "ミラーはローカルパスからではなく、ネットワークソースからのみ作成できます";
    // The release has to be chosen before the build to mirror, so --select-release-id must stand
    // to the left of --mirror-os on the command line. Both option names are literal and must match
    // what the parser accepts.
    map["err_mirror_order"] =
        "オプションの順序が間違っています。\n"
        "最初に --select-release-id オプションでリリースバージョンを指定し、次に --mirror-os オプションでダウンロードするビルドを指定して下さい。";
    map["err_build_notfound"] =
        "指定した製品ビルドは有効ではありません。\n"
        "--mirror-os オプションで別のビルドを指定して下さい。";
    map["err_kern_inst"] =
        "この製品バージョンのインストールには、インストーラユーティリティでカーネルパッケージのインストールを有効にする必要があります。\n"
        "そのためには、--allow-kernel-install オプションを付けてインストーラユーティリティを実行し、インストールを再開して下さい。";
    map["err_no_pkg_local_src"] = "この OS ではローカルソースからのインストールはサポートされていません";
    // Holds no %s: installer_file_name and the certificate path are sample words the reader
    // replaces, and stay as typed here. The text ends in \n, unlike most of its neighbours, so an
    // added line break would leave a blank line after it.
    map["err_ssl_strong_recomended"] =
        "警告： 管理者パスワードが第三者に傍受されないように、ウェブベースのインストールウィザードには\n"
        "安全な接続で接続することをお勧めします。\n"
        "そのためには、以下のコマンドを実行して下さい:\n"
        "installer_file_name --web-interface --ssl-cert /root/my_server_cert.pem\n"
        "/root/my_server_cert.pem は、Panel への接続を保護するために使用する SSL 証明書ファイルのパスです。\n"
        "この証明書は、認証局から購入した有効な SSL 証明書か、自己署名 SSL 証明書のいずれかである必要があります。\n"
        "セキュリティ上のリスクを理解した上で安全な接続を使用しない場合は、ウィザードを\n"
        "暗号化なしで起動できます。その場合は\n"
        "installer_file_name --web-interface --without-ssl というコマンドを実行して下さい。\n";
    map["err_user_lost"] = "Ctrl + D キーを押して、セッションを終了しました";
    map["err_not_float_number"] = "1.5 などの 10 進数を指定して下さい";
    map["err_not_email"] = "user@example.com というフォーマットでメールアドレスを指定して下さい";
    map["err_not_domain"] = "host.example.com というフォーマットでドメイン名を指定して下さい";
    map["err_not_hostname"] = "ドメイン名（example.com など）または IP アドレスを指定して下さい";
    map["err_not_url"] = "protocol://path というフォーマットで URL を指定して下さい";
    map["err_passwds_missmatch"] = "指定したパスワードが一致しません";

    // Internal errors
    map["err_undef_wmode"] = "main の 348 行で内部エラーが発生しました: 不明な操作モードです";
    // Class and function names in the internal errors stay in Latin script, since they point a
    // maintainer to program parts rather than explain anything to the user.
    map["err_unkn_pkgsys"] = "main の 144 行で内部エラーが発生しました: 不明なパッケージシステムです";
    map["err_no_debpartver"] = "DebVersion の &lt;line number&gt; 行で内部エラーが発生しました";
    map["err_bad_semnum"] = "ファイルをロックしようとしてエラーが発生しました。Lock の行 .. でエラーが発生しました";
    map["err_basepkg_noread"] = "内部エラー: readInfo() メソッドは Package クラスでサポートされていません";
    map["err_unkn_pkgtype"] = "Installer の 412 行で内部エラーが発生しました: インストールグループの最初のパッケージのタイプが不明です";
    map["err_no_cm"] = "SourceSysStd の 57 行で内部エラーが発生しました: ComponentManager オブジェクトがありません";
    map["err_deb_initobj"] = "内部エラー: システムコンフィギュレータのタイプに互換性がありません";
    map["err_sysconf_init"] = "内部エラー: 関数の呼び出し順序が正しくありません";
    map["err_component_not_resolved"] = "ComponentManager の 233 行で内部エラーが発生しました: コンポーネントが解決されませんでした";
    map["err_bad_match_arg"] =
        "Regexp の 118 行で内部エラーが発生しました: 関数 match() がテキスト文字列の代わりに NULL 引数を受け取りました";
    map["err_bad_subexpr"] =
        "関数 getNumSubexpr の呼び出しに失敗しました: この関数はサブ式を含む正規表現だけを受け付けます";
    map["err_bad_subexpr2"] =
        "関数 matchSub の呼び出しに失敗しました: この関数はサブ式を含む正規表現だけを受け付けます";
    // Reports a getMatch call on an expression without submatch support. err_badmatch is for a
    // subexpression asked for through getMatch, and sends the caller to matchSub instead.
    map["err_bad_submatch"] =
        "関数 getMatch の呼び出しに失敗しました: この関数はサブマッチをサポートする正規表現だけを受け付けます";
    map["err_badmatch"] =
        "関数 getMatch の呼び出しに失敗しました: この関数はサブ式をサポートしていません。サブ式には関数 matchSub を使用する必要があります。";
    map["err_empty_version"] = "バージョンが指定されていません。Version の 91 行でエラーが発生しました。";
    map["err_unkn_comp_status"] = "製品コンポーネントに不明なコードが割り当てられました";

    // External commands, lock file, date, operating system, regular expressions
    map["err_exec_pipefail"] = "プロセス間の内部通信用のパイプを作成できませんでした";
    // The texts for external commands follow the stages of running one: create the pipe, fork,
    // make the pipe non-blocking, read the output, and end by a signal. Keeping a separate key for
    // each stage lets the message show how far the command got.
    map["err_exec_forkfail"] = "外部コマンドの実行に失敗しました: fork 操作に失敗しました";
    map["err_exec_systemfail"] = "外部コマンドの実行に失敗しました: system() 操作に失敗しました";
    map["err_exec_pipenoblock"] =
        "実行したプロセスからのアウトプットの読み取りに失敗しました: パイプを非ブロッキングモードに設定できません";
    map["err_exec_pipenoread"] = "実行したプロセスからのアウトプットを読み取れませんでした:";
    map["err_exec_signal"] = "システムから処理されないシグナルを受信したため、実行したプロセスが終了しました";
    // Separate from the fork and system() failures because the user can act on it: the named
    // command is missing from the host.
    map["err_exec_cmd_not_found"] = "外部コマンド %s の実行に失敗しました: コマンドが見つかりません";
    map["err_empty_output"] = "%s ユーティリティからデータを受信しませんでした";
    map["err_util_exec"] = "%s ユーティリティの実行中にエラーが発生しました";
    map["err_lock_get"] = "システムエラーのためファイル &lt;file name&gt; のロックに失敗しました";
    map["err_lock_locked"] = "Corvane 製品インストーラは既に実行されています";
    // The second value is the reason for the failure and follows the colon, as in err_lock_failed,
    // err_unlock_failed and err_lock_test. err_lock_shutdown takes the file name alone, so a
    // reason passed to it would have no place.
    map["err_lock_file"] = "システムエラーのためファイル %s のロックに失敗しました: %s";
    map["err_lock_shutdown"] = "ファイル %s のロックを解除できません";
    map["err_lock_failed"] = "ファイル %s をロックできません: %s";
    map["err_unlock_failed"] = "ファイル %s のロックを解除できません: %s";
    map["err_lock_test"] = "ファイル %s がロックされているかどうかを確認できません: %s";
    map["err_chk_exclusive"] = "Corvane 製品インストーラが既に実行されているかどうかの確認に失敗しました";
    map["err_date_get"] = "現在の日付と時刻の取得に失敗しました";
    // The path and the tzsetup command are fixed in the text, so it fits only systems that have
    // that tool, such as FreeBSD.
    map["err_timezone_not_configured"] =
        "システムに /etc/localtime ファイルがありません。\n"
        "root として tzsetup を実行してタイムゾーンを設定して下さい。";
    map["err_non_digit"] = "数値の形式が無効です";
    map["err_vendor_define"] = "ご使用の OS のベンダーの検出に失敗しました";
    map["err_opsys_define"] = "ご使用の OS はこのバージョンの Corvane 製品インストーラではサポートされていません";
    map["err_define_osversion"] = "ファイル %s から OS のバージョンを取得できませんでした";
    map["err_define_os_unameversion"] = "ご使用の OS のバージョンの検出に失敗しました";
    map["err_define_osarch"] = "システムのアーキテクチャタイプの検出に失敗しました。";
    map["err_bad_regexp"] = "正規表現「%s」をコンパイルできません: %s";
    map["err_regexp_nomem"] = "正規表現を使用した検索中に、システムのメモリが不足しました";
    // Has the same wording as err_regexp_nomem but its own key. Both entries must stay, because a
    // lookup goes by key and not by text.
    map["err_regexp_nomem2"] = "正規表現を使用した検索中に、システムのメモリが不足しました";

    // Files and directories
    map["err_mkdir"] = "ディレクトリ %s の作成に失敗しました: %s";
    // Needs two values even when both are the same path: the first names the file that was to be
    // deleted, the second what turned out to be a directory.
    map["err_rmfile1"] = "ファイル %s を削除できません。%s はディレクトリです";
    map["err_rmfile2"] = "ファイル %s を削除できません: %s";
    map["err_rmdir"] = "ディレクトリ %s を削除できません: %s";
    // Takes three values in this order: old name, new name, reason. With a, b and "Permission
    // denied" it says that a cannot be renamed to b, and gives the reason after the colon.
    map["err_rename"] = "ファイル %s の名前を %s に変更できません: %s";
    map["err_copy1"] = "ファイル %s が存在しないため、コピーできません";
    // The second value is the directory found where a file was expected. It has a sentence of its
    // own, which keeps the file name first.
    map["err_copy2"] = "ファイル %s をコピーできません。ファイルではなくディレクトリ %s があります";
    map["err_copy3"] = "ファイル %s を %s にコピーできません。同じ名前のファイルが既に存在します";
    map["err_opendir"] = "ディレクトリ %s を開けませんでした: %s";
    map["err_fileread1"] = "ファイル %s を開けませんでした: %s";
    map["err_filewrite1"] = "ファイル %s を書き込み用に開けませんでした: %s";
    map["err_fileread2"] = "ファイル %s の読み取りに失敗しました: %s";
    map["err_filewrite2"] = "ファイル %s への書き込みに失敗しました: %s";
    map["err_file_create"] = "ファイル %s を作成できません";
    map["err_open_missingdir"] = "ディレクトリ %s が見つかりませんでした";
    map["err_misfile"] = "ファイル %s が見つかりませんでした";
    map["err_download_mkdir"] = "ディレクトリ %s を作成できません";

    // Package descriptions and package files
    map["err_bad_component"] = "コンポーネントの説明にコンポーネント名を指定していません";
    map["err_bad_pkgtag"] = "Corvane 製品インストーラのコンフィグレーションファイルにエラーがあります";
    map["err_cache_pkgvers"] = "パッケージの説明にバージョン番号がありません";
    // The rule behind this text is that an entry starts with a one-character tag and a colon.
    // "P:name" passes, while "Pname" fails because its second character is "n".
    map["err_cache_semicolon"] = "パッケージの説明のエントリの形式が正しくありません: 2 番目の文字がコロンではありません";
    map["err_cache_shortline"] =
        "パッケージの説明の形式が正しくありません:\n"
        "行の 1 つが説明としては短すぎます。";
    map["err_cache_multitag"] = "パッケージの説明のエントリが重複しています";
    map["err_cache_descend"] = "パッケージの説明の形式が正しくありません";
    map["err_cache_unexpend"] = "ファイルが不完全です";
    map["err_std_fn_not_match_re"] = "パッケージファイル名 %s が正しくありません";
    map["err_empty_comp"] = "%s コンポーネントにパッケージがありません";
    map["err_pkgread"] = "%s パッケージファイルの読み取りに失敗しました";
    map["err_rpm_read_config"] = "RPM ライブラリの初期化に失敗しました";
    map["err_rpmdb_open"] = "RPM データベースを開けませんでした";

    // Installed packages of the host
    map["err_deb_info_brief"] =
        "システムにインストールされているパッケージの情報を取得できません:\n"
        "dpkg-query ユーティリティからのアウトプットの読み取りに失敗しました。";
    map["err_deb_info_apt_cache"] = "apt リポジトリから %s パッケージの情報を取得できませんでした";
    map["err_pkg_info_brief"] =
        "システムにインストールされているパッケージの情報を取得できません:\n"
        "pkg_info ユーティリティの実行に失敗しました。";
    map["err_rpm_info_brief"] =
        "システムにインストールされているパッケージの情報を取得できません:\n"
        "rpm ユーティリティからのアウトプットの読み取りに失敗しました。";
    // Ends in a colon and has no %s, so the cause has to be printed after it. The two texts that
    // follow are complete sentences that already state their cause.
    map["err_rpm_info_full"] = "システムにインストールされているパッケージの詳細情報を取得できません:";
    map["err_rpm_info_full_read"] =
        "システムにインストールされているパッケージの詳細情報を取得できません:\n"
        "rpm ユーティリティのアウトプットを開けませんでした。";
    map["err_rpm_info_full_read_done"] =
        "システムにインストールされているパッケージの詳細情報を取得できません:\n"
        "rpm ユーティリティからのアウトプットの読み取りに失敗しました。";
    map["err_msi_info_brief"] =
        "システムにインストールされているパッケージの情報を取得できません:\n"
        "インストール済み製品の一覧の取得に失敗しました。";
    map["err_syscache_open"] = "ファイル %s を開けませんでした";
    map["err_syscache_read"] = "ファイル %s からパッケージの説明を読み取れませんでした";
    map["err_prodpkg_read"] = "製品パッケージの一覧の読み取りに失敗しました";
    map["err_bad_prodverfile"] = "製品説明ファイル %s にエラーがあります";

    // Repository metadata, downloads and checksums
    map["err_ungzip_repodata_primary"] = "ファイル %s を展開できません";
    // The file comes first and the malformed number second, after the colon. The number is passed
    // as text, which lets the faulty characters be shown as they were read.
    map["err_repodata_badnumber"] = "ファイル %s の数値の形式が無効です: %s";
    map["err_ungzip_repodata_filelist"] = "ファイル %s を展開できません";
    map["err_repodata_sync"] = "repodata コンフィグレーションファイル %s と %s のパッケージ一覧が一致しません";
    map["err_repodata_sync2"] = "repodata コンフィグレーションファイル %s と %s のパッケージ一覧が一致しません";
    map["err_repodata_depname"] =
        "repodata リポジトリ「%s」にエラーがあります。\n"
        "従属性の名前がありません。";
    // The first value is the repository and the second the unknown condition, which gets its own
    // sentence. err_repodata_depname, where the name is missing altogether, has nothing more to
    // show and takes only the repository.
    map["err_repodata_badcond"] = "repodata リポジトリ「%s」にエラーがあります。従属性の説明に不明な条件「%s」があります";
    map["err_curl_init"] = "ダウンロードライブラリの初期化に失敗しました";
    map["err_srcs_empty"] = "パッケージのダウンロード元が指定されていないため、パッケージを取得できません";
    map["err_curl_setup"] = "ダウンロードライブラリの設定に失敗しました";
    // The reason stands alone on the second line. For package foo and the reason "timeout", the
    // first line names foo and the second is just "timeout".
    map["err_pkg_dwnld"] =
        "パッケージ %s のダウンロードに失敗しました:\n"
        "%s";
    map["err_mk5check"] = "%s ファイルの MD5 checksum がコンフィグレーションファイルに指定された値と一致しません";
    map["err_md5_pre"] = "ファイル %s の MD5 checksum の計算に失敗しました";
    map["err_no_space"] =
        "サーバからファイルをダウンロードするには、%s ディレクトリの空きディスク容量が不足しています。\n"
        "ディスクの空き容量を増やす必要があります。";
    // Only suspects a full disk, whereas err_no_space states it and names the directory. This one
    // ends in \n and takes no value.
    map["err_no_space2"] = "ファイルをダウンロードできませんでした。ディスクの空き容量が不足している可能性があります。\n";
    map["err_mirror_distfiles"] = "distfiles インデックスのダウンロードに失敗しました";

    // Product list, releases and build descriptions
    map["err_inf3_parse"] =
        "ファイル %s に構文エラーがあります:\n"
        "%s";
    map["err_inf3_root"] = "ファイル %s に XML ルートエレメントが見つかりませんでした";
    map["err_inf3_nonprod"] =
        "ファイル %s に構文エラーがあります:\n"
        "ルートエレメントの名前が正しくありません。";
    map["err_inf3_noid"] = "ファイル %s にルートエレメントの「id」属性が見つかりませんでした";
    map["err_prod_keypkg"] = "ファイル %s に製品のキーパッケージの一覧が見つかりませんでした";
    map["err_inf3_norel"] = "ファイル %s に製品のリリースバージョンの一覧がありません";
    // Values A and B give "ファイル A に見つかりませんでした（B 中）", that is, not found in file A, within B.
    // Japanese would name B before A; the parentheses let A stay first. The release and build
    // attribute texts down to the "config" one share this pattern, so their values go in the same
    // order.
    map["err_inf3_relid"] = "「id」リリースバージョン属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_relname"] = "「name」リリースバージョン属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_relver"] = "「version」リリースバージョン属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_upgalw"] =
        "「upgrade_allowed_from」リリースバージョン属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_vndr"] = "「os_vendor」ビルド属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_osname"] = "「os_name」ビルド属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_osver"] = "「os_version」ビルド属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_osarch"] = "「os_arch」ビルド属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_inf3_bcfg"] = "「config」ビルド属性がファイル %s に見つかりませんでした（%s 中）";
    map["err_missing_attr"] = "属性 %s が見つかりませんでした";
    // The attribute is present but empty here, while err_inf3_bcfg reports that it is absent.
    map["err_inf_fname"] = "「config」ビルド属性が空です";
    map["err_config_parse"] =
        "ファイル %s に構文エラーがあります:\n"
        "%s";
    map["err_binf3_build"] = "ファイル %s のルートエレメントの名前が正しくありません";
    map["err_ports_file"] = "ファイル %s にポートアーカイブの一覧が見つかりませんでした";
    map["err_binf3_comps"] = "ファイル %s に製品コンポーネントの一覧が見つかりませんでした";
    map["err_binf3_compkey"] = "コンポーネント %s のキーパッケージの一覧が空です";
    // The list of components itself is empty. err_binf3_compkey is about one named component whose
    // list of key packages is empty, and so takes a value.
    map["err_binf3_nocomps2"] = "製品コンポーネントの一覧が空です";
    map["err_bad_keypackages"] = "製品コンポーネント「%s」のキーパッケージの一覧を作成できませんでした";
    map["err_misheaders"] = "Corvane 製品インストーラの環境設定ファイル %s と %s のパッケージ一覧が一致しません";
    map["err_mispkg"] = "パッケージ %s がどのパッケージリポジトリにも見つからないため、インストールできません";
    map["err_build_incomp"] = "インストールしようとしたビルドバージョンはご使用の OS に適合しません";
    // This text and the next two separate three reasons for refusing a release: the server does
    // not have it, a newer product version is installed already, or it is not offered for this
    // operating system. Only the first can be helped by --show-releases, so only it names that
    // option.
    map["err_rel_notfound"] =
        "指定したリリースバージョンはサーバにありません。\n"
        "有効なリリースバージョンを確認するには、Corvane 製品インストーラユーティリティを --show-releases オプションで実行して下さい。";
    map["err_rel_notsuit"] =
        "指定したリリースバージョンをインストールできません。\n"
        "より新しい製品バージョンが既にシステムにインストールされています。";
    map["err_rel_notsupp"] = "選択したリリースバージョンはご使用の OS では有効ではありません";
    map["err_rel_nocurrent"] = "ID が %s の製品はサーバにインストールされていません";
    map["err_no_product_id"] = "ID が %s の製品はありません";
    // The release ID comes first, then the place it was looked for. err_no_release_id_any is the
    // form for a search not tied to one place, and takes the ID alone.
    map["err_no_release_id"] = "ID が %s のリリースは %s にありません";
    map["err_no_release_id_any"] = "ID が %s のリリースはありません";

    // Components and component settings
    map["err_comp_instalr"] = "コンポーネント %s は既にインストールされています";
    map["err_comps_notfound"] =
        "指定したコンポーネントはどれも見つかりませんでした: %s\n"
        "有効なコンポーネントを確認するには、Corvane 製品インストーラユーティリティを --show-components オプションで実行して下さい。";
    // The second value is the whole list of valid types, already joined into one string, because
    // the text has a single %s for it.
    map["err_unkn_insttype"] =
        "不明なインストールタイプ「%s」を指定しています。\n"
        "有効なインストールタイプ: %s";
    map["err_comp_notavail"] = "コンポーネント %s は無効です";
    map["err_comp_required"] =
        "コンポーネント %s を除外できません:\n"
        "必須コンポーネントです。";
    map["err_no_comps_selected"] = "インストールするコンポーネントが選択されていません";
    // The amount of space is a %s like the directory, so the number must reach the text as a
    // string. "/var" and "120" ask for 120 megabytes to be freed for /var.
    map["err_no_diskspace"] = "%s ディレクトリのディスク空き容量が不足しています。 %s メガバイト空ける必要があります。";
    map["param_path_not_valid"] = "指定したパスは無効です";
    // The path checks have separate texts because the remedies differ: a path may be relative,
    // name something other than a directory, hold characters outside the Latin set, or not exist.
    map["param_path_not_full"] = "指定したパスは完全なパスではありません。完全なパスを指定して下さい";
    map["param_path_not_directory"] = "指定したパスはディレクトリではありません";
    map["param_path_contains_invalid_characters"] =
        "指定したパスにはサポートされていない文字が含まれています。ラテン文字だけがサポートされています";
    map["param_path_not_exists"] = "指定したパスは存在しません";
    // The limit is a value here and in the too-long text, so a changed limit needs no new wording:
    // "8" gives 8 文字以上, at least 8 characters. The policy texts below state no limit and take no
    // value.
    map["param_password_too_short"] = "入力したパスワードが短すぎます。 パスワードは %s 文字以上でなければいけません";
    map["param_password_too_long"] = "入力したパスワードが長すぎます。パスワードは半角 %s 文字以下でなければいけません";
    map["param_password_contains_invalid_characters"] = "入力したパスワードにはサポートされていない記号が含まれています";
    map["param_password_policy_not_valid"] = "入力したパスワードは無効です";
    map["param_password_policy_too_short"] = "入力したパスワードは短すぎるため、パスワードの要件を満たしていません";
    map["param_password_policy_too_long"] = "入力したパスワードは長すぎるため、パスワードの要件を満たしていません";
    map["param_password_policy_too_simple"] = "入力したパスワードは単純すぎるため、パスワードの要件を満たしていません";
    // Says that the check itself could not be carried out, which is different from a password that
    // was checked and refused.
    map["param_password_validation_failed"] = "不明な理由により、入力したパスワードを検証できませんでした";

    // Dependency resolution
    map["err_deps_nochance"] = "パッケージの従属性に問題があるため、選択したコンポーネントをインストールできません";
    map["err_bad_deps"] = "パッケージの従属性に問題があるため、選択したコンポーネントをインストールできません";
    map["err_deps_badpkg"] = "パッケージ %s がシステムから削除されるまでインストールを続行できません";
    map["err_deps_resolve_build"] = "パッケージ「%s」をインストールできません";
    // The first value is the dependency that could not be met, the second the package that needs
    // it. For libfoo needed by bar, libfoo goes first; the second sentence then names bar.
    map["err_deps_install_build"] =
        "\"%s\" の従属性が解決されませんでした。\n"
        "\"%s\" パッケージで必要としています。";
    map["err_prep_group"] =
        "空き容量ディスクが不足しているかパッケージの従属性に問題があるため、\n"
        "必要なパッケージをインストールできません";
    map["err_apt_chkdeps"] =
        "ディスクの空き領域が不足しているかパッケージの従属性に問題があり、\n"
        "パッケージをインストールできません";
    map["err_rpmtrans_check"] =
        "パッケージのインストールに失敗しました:\n"
        "Corvane 製品インストーラはパッケージの従属性を解決できませんでした。";

    // Installation through the package tools
    map["err_no_apt"] = "システムに「apt」ユーティリティが見つかりませんでした";
    map["err_debinstall"] = "パッケージをインストールしようとしてエラーが発生しました";
    // The command could not be run at all, while err_debinstall covers an error during the
    // installation. The rpm, up2date, Yum, Zypper and port texts keep the same split, with the
    // "_exec" key for the command that did not run.
    map["err_deb_inst_exec"] = "パッケージのインストールコマンドの実行に失敗しました";
    map["err_deb_options"] = "デフォルトのインストールオプションをパッケージに渡せません";
    map["err_debconf_exec"] = "デフォルトのインストールオプションをパッケージに渡すための debconf を実行できません";
    map["err_rmhold"] = "システムで削除しないように指定されているため、パッケージ %s を削除できません";
    // Only the package name is filled in; the words in angle brackets are for the reader to
    // replace. The lines holding a single space show as blank lines. The quotation marks in the
    // sample are escaped because they belong to the line the user must type. The larger priority
    // number wins, with 999 the highest.
    map["err_downgrade"] =
        "システムには %s パッケージのより新しいバージョンがインストールされています。\n"
        "インストールは続行されません。\n"
        " \n"
        "OS ベンダーのサイトから最新のパッケージをインストールしたと考えられます。\n"
        "製品パッケージを正しくインストールするには、Corvane 製品インストーラに\n"
        "ベンダーのパッケージリポジトリを指定する必要があります。そのためには、サーバの\n"
        "/root/ ディレクトリに .vantrellrc という名前のテキストファイルを作成し、\n"
        "以下の行をファイルに追加して下さい:\n"
        " \n"
        "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"\n"
        " \n"
        "<type> を \"repomd\" の値に、<priority> を 1 から 999 の数値に\n"
        "(999 が最高の優先度)、<url> をベンダーのアップデートソースの URL に置き換えて下さい。\n"
        "<username> と <password> の値は、ベンダーのサイトで認証が必要な場合にのみ\n"
        "必要です。ファイルを保存してテキストエディタを終了し、\n"
        "もう一度 Corvane 製品インストーラを実行して下さい。";
    // Concerns replacing a held package, while err_rmhold concerns removing one.
    map["err_hold_replace"] = "システムで置き換えないように指定されているため、パッケージ %s を置き換えできません";
    map["err_kernel_depsproblem"] = "カーネルパッケージをインストールできません";
    map["err_inst_rpms_cmd"] = "パッケージのインストール中にエラーが発生しました";
    map["err_inst_rpms_cmd_exec"] = "パッケージのインストールコマンドの実行に失敗しました";
    map["err_inst_msh"] = "従属性が循環しているため、シェルベースのパッケージをインストールできません";
    map["err_inst_shpkg"] = "%s パッケージのインストール中にエラーが発生しました";
    map["err_exec_shpkg"] = "パッケージのインストールコマンドの実行に失敗しました";
    // This text and the next two end with the reason as their last value. The read and signal
    // failures after them take no value, so a reason passed there would not appear.
    map["err_rpmtrans_pipe"] =
        "RPM トランザクションを実行できません。\n"
        "パイプの作成に失敗しました: %s";
    map["err_rpmtrans_fork"] =
        "RPM トランザクションを実行できません。\n"
        "fork 操作の実行に失敗しました: %s";
    map["err_rpmtrans_noblock"] =
        "RPM トランザクションを実行できません。\n"
        "パイプを非ブロッキングモードに切り替えられませんでした:\n"
        "%s";
    map["err_rpmtrans_read"] =
        "RPM トランザクションの実行中にエラーが発生しました:\n"
        "パイプからの読み取りに失敗しました。";
    map["err_rpmtrans_sig"] =
        "RPM トランザクションの実行中にエラーが発生しました:\n"
        "システムから処理されないシグナルを受信しました。";
    map["err_rpmtrans_failed"] = "パッケージのインストール中にエラーが発生しました";
    // This and the next two texts mark successive steps for one package: open its file, read its
    // header, add it to the RPM transaction. The value is the package in all three.
    map["err_pkgopen"] = "パッケージファイルを開けなかったため、パッケージ %s をインストールできません";
    map["err_pkgread_rpmts"] = "パッケージヘッダの読み取りに失敗したため、パッケージ %s をインストールできません";
    map["err_pkg_instadd"] = "RPM トランザクションへの追加に失敗したため、パッケージ %s をインストールできません";
    map["err_rpmtrans_err"] = "パッケージのインストール中にエラーが発生しました";
    map["err_pkginst_up2date"] = "up2date ユーティリティで必要なパッケージをインストールできませんでした";
    map["err_pkginst_up2date_exec"] = "up2date ユーティリティの実行に失敗しました";
    map["err_pkginst_yum"] = "Yum ユーティリティで必要なパッケージをインストールできませんでした";
    map["err_pkginst_yum_exec"] = "Yum ユーティリティの実行に失敗しました";
    map["err_pkginst_zypper"] = "Zypper ユーティリティで必要なパッケージをインストールできませんでした";
    map["err_pkginst_zypper_exec"] = "Zypper ユーティリティの実行に失敗しました";
    map["err_installation_stopped"] = "インストールは続行されません";
    map["err_port_inst"] = "ポート %s からのパッケージのインストール中にエラーが発生しました";
    map["err_port_inst_exec"] = "ポート %s からパッケージをインストールするコマンドの実行に失敗しました";
    // Says that the installation is being stopped. The POST text leaves that out, since those
    // actions come after the packages.
    map["err_prep_actions_failed"] =
        "PREPアクションのインストール中にエラーが発生しました（詳細はログを確認して下さい）。インストールを中止します";
    map["err_post_actions_failed"] = "POST アクションのインストール中にエラーが発生しました（詳細はログを確認して下さい）";
    map["err_show_pkglist"] = "パッケージの一覧の表示に失敗しました";

    // Preparing the host package tools
    map["err_srclist_restore"] = "ファイル %s をバックアップから復元できません:";
    map["err_srclist_backup"] = "ファイル %s のバックアップに失敗しました:";
    map["err_aptget_update_exec"] = "apt キャッシュのアップデートに失敗しました";
    map["err_up2date_configure_failed"] = "up2date ユーティリティの設定に失敗しました";
    map["err_yum_not_found"] = "Yum ユーティリティがシステムにインストールされていません";
    map["err_yum_version_unsupported"] = "システムに最新のアップデートをインストールしてから、再度実行して下さい";
    map["err_zypper_not_found"] = "Zypper ユーティリティがシステムにインストールされていません";
    // The minimum version 0.11.6 is part of the wording, not a value, so raising the requirement
    // means editing this text as well.
    map["err_zypper_version_unsupported"] =
        "サポートしていないバージョンの Zypper が検出されました（0.11.6 以上が必要です）。\n"
        "インストールを中止します";

    // Container agent
    map["err_bxag_emptydta"] = "BXAgent からの応答が正しくありません";
    map["err_bxag_error"] = "BXAgent のリクエスト処理が失敗しました";
    // Several agent failures share this one wording, so the user sees no difference between them.
    // The separate keys still let the calling code tell an empty, unparsable or unknown answer
    // apart.
    map["err_bxag_emptysys"] = "BXAgent からの応答が正しくありません";
    map["err_bxag_sendrq"] = "BXAgent へのリクエストの送信に失敗しました: %s";
    map["err_bxag_recvans"] = "BXAgent からの応答の受信に失敗しました: %s";
    map["err_bxag_parseans"] = "BXAgent からの応答が正しくありません";
    map["err_bxag_badans"] = "BXAgent からの応答が正しくありません";
    map["err_bxag_unknans"] = "BXAgent からの応答が正しくありません";

    // FreeBSD ports
    map["err_get_port_version"] =
        "ディレクトリ %s からポートのバージョンを取得できません。\n"
        "ディレクトリが見つかりませんでした。";
    map["err_port_makefile"] = "ポート %s に Makefile が見つかりませんでした";
    map["err_pkg_readinfo"] = "ポート %s の説明を読み取れません: データのアウトプットが予期せず終了しました";
    map["err_open_port_makefile"] = "%s を開けません";
    map["err_port_mk_options"] = "ポート %s のオプションファイルを書き込めません:";
    map["err_port_mk_options_file"] = "オプションファイル %s を作成できません";
    map["err_port_bad_option"] = "予期しないオプション値です: %s";
    map["err_options_write"] = "オプションファイル %s への書き込み中にエラーが発生しました";
    map["err_pupgr_no_port"] = "ポートアップグレードユーティリティのポートが見つかりませんでした";
    map["err_no_portbal"] = "ファイル %s が見つかりませんでした";
    map["err_empty_portbal"] = "ファイル %s は空です";
    map["err_bad_ports_url"] =
        "指定したポートアーカイブの URL が正しくないか不完全です。\n"
        "URL は「ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz」のように指定してください。";
    map["err_tmp_portsdir"] = "ポートアーカイブを展開するための一時ディレクトリの作成に失敗しました";
    map["err_unpack_ports"] = "ポートアーカイブファイル %s の展開に失敗しました:";
    map["err_unpack_noports"] = "ポートアーカイブファイル %s に「ports」ディレクトリが含まれていません";
    // The value is the directory without a closing slash, because the text adds "/Makefile"
    // itself: "/tmp/ports" shows as "/tmp/ports/Makefile".
    map["err_ports_makefile"] = "展開したポートアーカイブにファイル %s/Makefile が見つかりません";
    // The file to be created comes first and its template second, in parentheses, although
    // Japanese would name the template before the result.
    map["err_cvsup_create"] = "cvsup 環境設定ファイル %s の作成（テンプレート %s から）に失敗しました";
    map["err_backup_mkconf"] = "ファイル /etc/make.conf のバックアップに失敗しました。";
    map["err_mkconf_tune"] = "ファイル /etc/make.conf を変更できません。";
    map["err_mkconf_tmpl_inst"] = "テンプレート make.conf を %s にインストールできません";
    map["err_sysrelease"] = "ご使用の OS のリリースの検出に失敗しました";
    map["err_sysrelease2"] = "ご使用の OS のリリースの検出に失敗しました";
    map["err_sysarch"] = "システムのアーキテクチャの検出に失敗しました";
    map["err_pktools_tmpl"] =
        "pkgtools コンフィグレーションファイルの作成に失敗しました:\n"
        "テンプレート %s を開けません。";
    map["err_pkgtools_wrt"] =
        "pkgtools コンフィグレーションファイルの作成に失敗しました:\n"
        "ファイル %s に書き込めません。";
    // A template must hold exactly one substitution. More than one is reported here and none at
    // all by err_pktools_nosubst.
    map["err_pkg_tools_mlt"] =
        "pkgtools コンフィグレーションファイルの作成に失敗しました:\n"
        "テンプレート %s に複数の置換があります。";
    map["err_pktools_nosubst"] =
        "pkgtools コンフィグレーションファイルの作成に失敗しました:\n"
        "テンプレート %s に置換がありません。";
    map["err_pim_install"] = "ファイル tarnix.install.mk をインストール先ディレクトリ %s にコピーできません";
    map["err_cvsuping"] = "cvsup ユーティリティを使用してシステムポートをアップデートできません";
    map["err_make_idx"] = "ポートのインデックスファイルの作成に失敗しました";
    map["err_portopt_get"] = "ポート %s のデフォルトのポートオプション値の取得に失敗しました";
    map["err_port_idx"] = "製品ポートの説明をポートのインデックスに追加できませんでした:";
    // The version found comes first and the minimum needed second. With "2.1" and "2.4" the text
    // says that the collection has 2.1 and the product needs 2.4 or later; swapped, it would
    // contradict itself.
    map["err_pupgr_port_old"] =
        "システムにあるポートコレクションは無効です。\n"
        "このコレクションにあるポートアップグレードユーティリティのバージョンは %s ですが、製品のインストールにはバージョン %s 以降が必要です。";
    map["err_sysports_install"] = "システムのポートコレクションのインストールに失敗しました:";
    map["err_prodports_install"] = "製品ポートのインストールに失敗しました:";
    map["err_ports_no_template"] = "コンフィグレーションファイルのテンプレート %s が見つかりません";

    // Self-upgrade of the installer
    map["err_self_upgrade_no_md5sum"] = "新しい Corvane 製品インストーラのバイナリの MD5 sum をダウンロードできません";
    map["err_selfupg_avail_ver_too_low"] =
        "ダウンロードしたバージョン %s は、選択した製品のインストールには適していません";
    map["err_unable_to_satisfy_version"] =
        "必要なバージョン「%s」がサーバに見つかりませんでした。\n"
        "ダウンロードサイトの設定エラーが原因の可能性があります。";
    map["err_self_upgrade_failed"] = "最新バージョンの Corvane 製品インストーラを取得できません: ";

    // The run's own files and waits, the record of owed set-ups and the package step's check
    map["err_ssl_cert_not_usable"] =
        "Web サーバは証明書 %s を使用できません（%s）。このインストーラが作成したものではないため、そのまま残します: --ssl-cert "
        "で証明書を指定するか、この証明書をその場所で更新するか、別の場所に移動して次回の起動時に新しい自己署名証明書を作成させて下さい";
    // No address or reason is taken, so any detail has to be reported separately.
    map["err_start_remote_monitor_server"] = "状態を報告するサーバを起動できません";
    // Tells the user the price of removing the file: the patches recorded in it are applied again
    // at the next installation, because nothing remembers them any more.
    map["err_patches_db_unreadable"] =
        "インストール済みパッチのデータベース %s を読み取れません。続行するには、ファイルを削除するか別の場所に移動して下さい。その場合、次回のインストールでそのファイルに記録されていたパッチが再び適用されます";
    // Asks for the file to be moved, not deleted, since it is the place where the unfinished
    // releases and their commands are listed. Once it is moved, those commands have to be run by
    // hand.
    map["err_owed_setup_unreadable"] =
        "未完了のセットアップの記録 %s "
        "を読み取れません。続行するには、ファイルを別の場所に移動して下さい。このファイルには、以前の実行でセットアップが未完了のまま残されたリリースと、それを行うコマンドが記載されています。これらのコマンドはその後、手動で実行する必要があります";
    // Differs from the unreadable case in that only part of the record can be read. The user is
    // therefore told to check the commands before running them by hand.
    map["err_owed_setup_damaged"] =
        "未完了のセットアップの記録 %s "
        "を読み取れません。続行するには、ファイルを別の場所に移動して下さい。読み取れる部分には、以前の実行でセットアップが未完了のまま残されたリリースと、それを行うコマンドが記載されています。これらのコマンドはその後、確認して手動で実行する必要があります";
    // The condition is ownership by the effective user and no write permission for group or
    // others. Mode 0775 fails through its group write bit; chmod go-w turns it into 0755, which
    // meets the mode part. It matters because the record holds commands that a later run executes.
    map["err_owed_setup_directory_untrusted"] =
        "ディレクトリ %s にある未完了のセットアップの記録は信頼できません: "
        "ディレクトリが実効ユーザの所有ではないか、グループまたは他のユーザが書き込めるため、記録内のコマンドは以前の実行が書いたものではない可能性があります。記録を確認してから、ディレクトリをユーザの所有にし、そのユーザだけが書き込めるようにして (chown, chmod go-w) 続行して下さい";
    // The two minutes are written into this text and the other waiting texts, so a change of the
    // waiting time has to be made in each. This one tells the user to end the process left by an
    // earlier run; the package tool text says to wait for it instead.
    map["err_earlier_run_still_working"] = "以前の実行が開始した %s が 2 分後もまだ動作しています。何も変更されていません: 終了してからもう一度インストールを実行して下さい";
    map["err_package_tool_still_working"] = "%s が 2 分後もパッケージデータベースで動作しています。何も変更されていません: 終了するのを待ってから、もう一度インストールを実行して下さい";
    // Cannot claim that nothing changed, because the package lists were updated before the step
    // was held back. It says instead that no package was installed or altered.
    map["err_package_step_not_started"] =
        "%s が 2 分後もパッケージデータベースで動作しています。パッケージのステップは開始されませんでした: "
        "パッケージのインストールや変更は行われず、パッケージ一覧はアップデートされています。終了するのを待ってから、もう一度インストールを実行して下さい";
    map["err_left_work_still_working"] = "%s が 2 分後もまだ動作しています。何も変更されていません: 終了するのを待ってから、もう一度インストールを実行して下さい";
    // The web forms tell the user to reload the page and check again, where the console forms say
    // to run the installation again. The facts reported are the same.
    map["err_left_work_still_working_web"] = "%s が 2 分後もまだ動作しています。何も変更されていません: 終了してからページを再読み込みして、もう一度確認して下さい";
    map["err_earlier_run_still_working_web"] =
        "以前の実行が開始した %s が 2 分後もまだ動作しています。何も変更されていません: 終了してからページを再読み込みして、もう一度確認して下さい";
    // Here the record file itself fails the ownership or write check, not its directory. After the
    // correction the next installation or upgrade performs the recorded set-ups, so the commands
    // must be checked first.
    map["err_owed_setup_record_untrusted"] =
        "未完了のセットアップの記録 %s は信頼できません: "
        "実効ユーザの所有ではないか、グループまたは他のユーザが書き込めるため、そのコマンドは以前の実行が書いたものではない可能性があります。コマンドを確認してから、ファイルをユーザの所有にし、そのユーザだけが書き込めるようにして (chown, chmod go-w) 続行して下さい: その後、次回のインストールまたはアップグレードで記録されているセットアップが行われます";
    // Used when no record exists yet: there are no commands to check, and only the directory has
    // to be put right before one is written.
    map["err_owed_setup_directory_unsafe"] =
        "未完了のセットアップの記録を保存するディレクトリ %s は信頼できません: "
        "実効ユーザの所有ではないか、グループまたは他のユーザが書き込めるため、そこに書かれた記録はコマンドの実行前に変更される可能性があります。まだ記録はありません。ディレクトリをユーザの所有にし、そのユーザだけが書き込めるようにして (chown, chmod go-w) 続行して下さい";
    map["err_package_step_not_done"] =
        "パッケージツールは成功を報告しましたが、インストールすべきパッケージがすべてインストールされてはいません: %s";
    // Leaves the result open, unlike err_package_step_not_done: the database gave no complete
    // answer, so the packages may or may not be there. The value in parentheses is what went wrong
    // with the query.
    map["err_package_step_cannot_tell"] =
        "パッケージツールは成功を報告しましたが、パッケージデータベースが完全な応答を返さなかったため（%s）、インストールすべき"
        "パッケージをインストールしたかどうか判断できません";
    // The planned package comes first, then what the database holds. There is no closing full
    // stop, so the text fits after the colon of err_package_step_not_done.
    map["package_step_package_held"] = "%s をインストールする予定でしたが、パッケージデータベースにあるのは %s です";
    map["package_step_package_unknown"] = "%s をインストールする予定でしたが、パッケージデータベースはこのパッケージを認識していません";
    // A fragment joining a package and its status, in a form that fits the second value of
    // package_step_package_held. "foo-1.2" and "half-installed" give
    // foo-1.2、ステータス「half-installed」.
    map["package_step_held_status"] = "%s、ステータス「%s」";
    // The setting's name comes first and the value second, the reverse of err_bool_val and
    // err_bad_value.
    map["err_value_control_char"] = "%s の値が無効です: 「%s」に制御文字が含まれています";
    map["err_self_upgrade_unsafe_cache"] = "キャッシュディレクトリ %s は安全ではありません: インストーラを実行するユーザの所有で、他の誰も書き込めないディレクトリである必要があります";
    // The ends past the bound where the run had changed the host before, and what it changed.
    map["err_earlier_run_still_working_changed"] =
        "以前の実行が開始した %s が 2 分後もまだ動作しています。%s その他は何も変更されていません: 終了してからもう一度インストールを実行して下さい";
    // The second %s takes whole sentences such as the run_changed_ texts below, which end in their
    // own full stop. With run_changed_package_lists, the message says that the lists were updated
    // and then that nothing else was changed.
    map["err_package_tool_still_working_changed"] =
        "%s が 2 分後もパッケージデータベースで動作しています。%s その他は何も変更されていません: 終了するのを待ってから、もう一度インストールを実行して下さい";
    map["err_package_step_not_started_changed"] =
        "%s が 2 分後もパッケージデータベースで動作しています。パッケージのステップは開始されませんでした。パッケージ一覧はアップデートされています。%s その他は何も変更されていません: 終了するのを待ってから、もう一度インストールを実行して下さい";
    // For a step that had already done part of its work: the rest was not started.
    // err_package_step_not_started_changed is for a step that never began.
    map["err_package_step_rest_not_started_changed"] =
        "%s が 2 分後もパッケージデータベースで動作しています。パッケージのステップの残りは開始されませんでした。パッケージ一覧はアップデートされています。%s その他は何も変更されていません: 終了するのを待ってから、もう一度インストールを実行して下さい";
    map["err_left_work_still_working_changed"] =
        "%s が 2 分後もまだ動作しています。%s その他は何も変更されていません: 終了するのを待ってから、もう一度インストールを実行して下さい";
    map["err_left_work_still_working_web_changed"] =
        "%s が 2 分後もまだ動作しています。%s その他は何も変更されていません: 終了してからページを再読み込みして、もう一度確認して下さい";
    map["err_earlier_run_still_working_web_changed"] =
        "以前の実行が開始した %s が 2 分後もまだ動作しています。%s その他は何も変更されていません: 終了してからページを再読み込みして、もう一度確認して下さい";
    map["run_changed_package_lists"] = "この実行では、パッケージ一覧をアップデートしました。";
    // Worded as "completed or tried to complete", so it stays true if the attempt to finish the
    // half-done packages failed.
    map["run_changed_completed"] =
        "この実行では、パッケージ %s の中途半端に残された作業を完了したか、完了しようとしました。";
    map["run_changed_packages"] =
        "この実行では、パッケージ %s をインストールまたは変更しました。";
    map["run_changed_prep_actions"] =
        "この実行では、%s のインストールの PREP アクションを実行しました。";
    map["run_changed_owed_setup"] =
        "この実行では、以前の実行が完了していなかった %s のセットアップを実行しました。";
    // The two literals join with no break between them. The remedy is a file whose key has no pass
    // phrase, because the web server has no way to ask for one.
    map["err_ssl_key_pass_phrase"] =
        "%s の秘密鍵はパスフレーズで保護されていますが、Web サーバはパスフレーズを尋ねることができません。"
        "--ssl-cert でパスフレーズのない鍵を含むファイルを指定して下さい。";
    // The set-up stays recorded as owed when the wizard ends without installing, and the next
    // installation or upgrade does it first. Nothing is lost, so no manual step is asked for.
    map["err_owed_setup_left_owed"] =
        "以前の実行で完了しなかった %s のセットアップは行われませんでした。セットアップはインストールを待っていますが、ウィザードはインストールを行わずに終了しました。セットアップは未完了のままです。次回のインストールまたはアップグレードの実行で最初に行われます。";
    // A heading only: the words of apt-get itself are meant to follow the colon.
    map["err_apt_get_reported"] = "apt-get の報告:";
}
