/*
 * Fills the message table with Japanese text by plain assignment, one key after another, with no
 * condition and no result. An assignment overwrites what its key held, so when two groups store
 * the same key the later one decides. The values have three shapes: finished text, patterns with
 * %s slots, and pieces with a gap or an open end where a value is joined on. The keys, the number
 * and order of the slots and the position of the gaps are what the printing code depends on; the
 * wording around them is free. Adjacent literals are joined by the compiler, so a line breaks on
 * screen only where \n is written.
 */
#include "../common/Messages.h"

// Japanese console group: the program's name, wizard pages and prompts, run and report lines
// and the command-line help (usage10, usage20 and usage30 printed one after another). Keys it
// lacks keep their English text. Where a sentence puts the caller's value somewhere else than
// at its end, PlacesJa.cpp says where.
void Messages::messages_rep::loadConsoleJa() {
    // The key is an identifier and is matched by its spelling, so it stays as it is even though
    // the value names the product differently. The texts below write the product name out in full
    // instead of taking it from this entry, so a new name has to be changed in them as well.
    map["Vantrell"] = "Corvane 製品インストーラ";

    // Command-line help
    map["usage10"] =
        "使用状況: corvane_installer [OPTIONS]\n"
        "\n"
        "製品と OS のアップデートソース:\n"
        "--source <.inf ファイルへの URL または絶対パス>\n"
        "URL (http://mirror.example.com/corvane/) またはハードディスク上の\n"
        ".inf ファイルへの絶対パスを指定します。\n"
        "例:\n"
        "'http://updates.corvane.example/'\n"
        "'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "--disable-tarnix-sys-updates\n"
        "Corvane Panel およびその他の製品に付属する OS アップデートを使用しません\n"
        "\n"
        "--add-source <タイプ,優先度,URL[,ユーザ名,パスワード付きの環境変数]>\n"
        "パッケージの追加ソースを指定します。\n"
        "以下のいずれかのソースタイプを指定できます:\n"
        "repodata, directory\n"
        "例:\n"
        "'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "'directory,500,/mnt/updates'\n"
        "\n"
        "--show-additional-source-types\n"
        "使用できるソースタイプを表示します（--add-source 用）\n"
        "\n"
        "--show-additional-sources\n"
        "設定した追加ソースを表示します\n"
        "\n"
        "Proxy サーバオプション:\n"
        "--proxy-host <host> プロキシサーバまたはファイアウォールを使用する場合は、\n"
        "このオプションでプロキシサーバのドメイン名または IP アドレスを指定します。\n"
        "\n"
        "--proxy-port <ポート> プロキシサーバへの接続のデフォルトポートは 3128 です。\n"
        "プロキシサーバが別のポート番号を使用する場合は、このオプションで指定して下さい。\n"
        "\n"
        "--proxy-user <ユーザ> プロキシサーバでの認証に使用するユーザ名を設定します\n"
        "\n"
        "--proxy-password <password>\n"
        "プロキシサーバでの認証に使用するパスワードを設定します\n"
        "\n"
        "製品バージョンを選択します:\n"
        "--select-product-id <product id>\n"
        "製品をその ID で選択します。サポートされている全ての製品 ID の一覧を\n"
        "表示するには、--show-all-releases オプションを使用します。\n"
        "\n"
        "--select-release-id <release id>\n"
        "インストールする製品バージョン、またはプロパティを表示する製品バージョンを\n"
        "このオプションで指定します。\n"
        "\n"
        "--select-release-latest\n"
        "ご使用の OS で入手できる最新の製品バージョンを選択します\n"
        "\n"
        "--select-release-current\n"
        "サーバにインストールされているものと同じ製品バージョンを選択します\n"
        "\n"
        "コンポーネント選択のオプション:\n"
        "--install-component <コンポーネント ID>\n"
        "指定した ID の製品コンポーネントをインストールします\n"
        "\n"
        "--install-everything\n"
        "選択した製品バージョンの全てのコンポーネントをインストールします\n"
        "\n"
        "--upgrade-installed-components\n"
        "Upgrade all installed components of the selected\n"
        "product version\n"
        "\n"
        "製品、リリース、コンポーネントを選択するオプションは順序に依存します。\n"
        "これらのオプションは以下の順序で使用する必要があります:\n"
        "[ --select-product-id <PROD_ID> ] \\\n"
        "--select-release-(id|latest|current) \\\n"
        "--install-component または --install-everything または --upgrade-installed-components\n"
        "\n"
        "--disable-major-updates\n"
        "バッチモードでのメジャーアップデートのインストールを禁止します。\n"
        "このオプションはデフォルトではオフになっています。\n"
        "\n"
        "インストーラオプション:\n"
        "--allow-kernel-install\n"
        "カーネルのアップグレードを許可します。デフォルトでは、Corvane 製品インストーラは\n"
        "カーネルをアップグレードしません。\n"
        "\n"
        "Corvane 製品インストーラは新しいカーネルを古いカーネルと並べてインストールします。\n"
        "古いカーネルはそのまま残るため、いつでも元に戻すことができます。\n"
        "\n";
    // The blank line at the end is needed because the help parts are printed back to back: without
    // it the first option of usage30 would run on from the last sentence here.
    map["usage20"] =
        " --install-system-only\n"
        "製品のインストールに必要なシステムパッケージだけをインストールします。\n"
        "製品パッケージはインストールしません。\n"
        "\n";
    // Option names and literal answers such as dedicated, bx and vserver stay in Latin letters
    // because the reader types them. The text also makes promises that scripts rely on:
    // --query-status gives 0 for idle and 1 for busy, and with --enable-xml-output the exit code
    // is 0 even after an error. A change to those codes has to be made here too.
    map["usage30"] =
        " --use-existing-ports\n"
        "FreeBSD 特有のオプション\n"
        "（製品のインストールに向けてマシンを準備する場合に使用します。）\n"
        "\n"
        "--no-space-check ディスク容量が少なくてもパッケージをインストールします\n"
        "\n"
        "パッケージの選択とインストール、およびミラーのセットアップには、\n"
        "以下のオプションを使用します:\n"
        "--show-releases Corvane 製品インストーラを実行している OS で入手できる\n"
        "製品バージョンの一覧を取得します。リリース ID とリリースの説明の一覧が\n"
        "表示されます。実際に使用するのはリリース ID です。\n"
        "\n"
        "--show-all-releases オフィシャル製品アップデートサーバで入手できる全ての製品バージョンを\n"
        "表示します。1 列目に製品 ID、2 列目に製品バージョン ID、\n"
        "3 列目に製品名が表示されます。\n"
        "\n"
        "--show-os-list 選択した製品バージョンを実行できる OS を調べます。\n"
        "\n"
        "--show-components 選択した製品バージョンで入手できるコンポーネントの情報を\n"
        "取得します。コンポーネントの説明と名前が表示されます。\n"
        "追加のコンポーネントを選択してインストールするときには、このコンポーネント名を指定します。\n"
        "\n"
        "--show-packages 選択したコンポーネントのインストールに必要な追加パッケージを\n"
        "表示します。\n"
        "\n"
        "--mirror-os <ID> Corvane 製品インストーラのミラーリング機能を有効にします。\n"
        "複数の OS 用の製品バージョンをミラーリングする場合は、\n"
        "OS ごとにこのオプションを指定して下さい。\n"
        "\n"
        "--install-package <名前>\n"
        "指定した名前のパッケージをインストールします\n"
        "--reinstall-patch 選択した全ての製品のパッチを再インストールします。\n"
        "\n"
        "他のソフトウェアと相互作用する場合のオプション:\n"
        "--enable-xml-output Corvane 製品インストーラの全てのアウトプットを XML 形式にします。\n"
        "このオプションを使用すると、Corvane 製品インストーラは終了コードでエラーを\n"
        "報告できなくなります。終了コードは常に 0 で、全てのエラーは XML アウトプットの中で報告されます。\n"
        "\n"
        "--query-status Corvane 製品インストーラが動作中かどうかを調べます。\n"
        "終了コード（0 - Corvane 製品インストーラはアイドル状態、\n"
        "1 - Corvane 製品インストーラは実行中でビジー状態）、\n"
        "または XML 形式のアウトプットを返します。\n"
        "\n"
        "--check-updates ご使用の製品バージョンに適用できるアップデートを\n"
        "アップデートサーバで確認します。アップデートまたはアップグレードできる\n"
        "リリースの一覧が表示されます。\n"
        "例:\n"
        "--select-product-id kelbor --check-updates\n"
        "（最初に製品を選択してから、その製品で行う操作を指定する必要があります。）\n"
        "\n"
        "--no-daemon インストール処理をフォアグラウンドで実行します\n"
        "\n"
        "--web-interface ウェブベースのインストールウィザードをウェブブラウザで開きます。\n"
        "\n"
        "--ssl-cert <file.pem>\n"
        "接続を保護するために使用する SSL 証明書ファイルへのパスを指定します。\n"
        "\n"
        "--without-ssl ウェブベースのインストールウィザードへの接続を保護しません。\n"
        "\n"
        "FreeBSD 特有のオプション:\n"
        "--cvsup-host <ホスト名>\n"
        "FreeBSD ポートのアップデートを取得する CVS サーバのホスト名\n"
        "\n"
        "OS 検出結果に優先:\n"
        "--override-os-name <引数>\n"
        "検出された OS の名前に優先します\n"
        "\n"
        "--override-os-vendor <引数>\n"
        "検出された OS のベンダーに優先します\n"
        "\n"
        "--override-os-version <引数>\n"
        "検出された OS のバージョンに優先します\n"
        "\n"
        "--override-os-arch <引数>\n"
        "検出された OS のアーキテクチャに優先します\n"
        "\n"
        "--override-environment <引数>\n"
        "検出された環境に優先します\n"
        "（「dedicated」「bx」「vserver」のいずれかになります）\n"
        "\n"
        "対話型ユーザインターフェースのオプション:\n"
        "--no-clear ウィザードのページを移動するときに画面をクリアしません\n"
        "\n"
        "一般オプション:\n"
        "--target <dir> ダウンロードしたファイルを保存するディレクトリです。\n"
        "\n"
        "--notify-email <メール>\n"
        "Corvane 製品インストーラからステータスレポートをメールで受け取ります。\n"
        "正常終了のレポートには、インストールまたはアップグレードされたパッケージの\n"
        "一覧と詳細なログが含まれます。\n"
        "\n"
        "--truncate-log Corvane 製品インストーラの起動時にログファイルをクリアします\n"
        "\n"
        "--separate-log Corvane 製品インストーラを起動するたびに新しいログファイルを使用します\n"
        "\n"
        "--debug ログファイルへの詳細なアウトプットを有効にします\n"
        "\n"
        "--version Corvane 製品インストーラのバージョンを表示します\n"
        "\n"
        "--usage,\n"
        "--help このヘルプページを表示します\n"
        "\n";

    // Status answers
    map["status_not_locked"] = "Corvane 製品インストーラは実行されていません。";
    map["status_locked_by_another"] = "アップデート操作は別のアップデートプロセスによってロックされています。";
    map["status_daemon_launched"] = "Corvane 製品インストーラのデーモンが起動しました。";
    // Says who is in the way: another instance of this installer. status_locked_by_another speaks
    // only of some other update process, so the two are not interchangeable.
    map["status_busy"] = "Corvane 製品インストーラの別のインスタンスが既に実行されています。";

    // Error report
    map["error_sys_stable"] = "一部のパッケージがインストールされませんでした。";
    // Middle of three grades. error_sys_stable reports only that packages were not installed, this
    // one also asks the reader to check that services still work, and error_sys_broken warns that
    // software may have stopped working. Keep the wording graded, since it is all the reader has
    // to judge the state of the system by.
    map["error_sys_unsure"] =
        "警告！ 一部のパッケージがインストールされませんでした。\n"
        "システムのサービスが動作するかどうかを確認して下さい。";
    map["error_sys_broken"] = "注意！ ソフトウェアが動作しなくなっている可能性があります。";
    map["error_rep_again"] = "後でもう一度パッケージのインストールを実行して下さい。";
    map["error_supp_none"] = "問題を解決してから、もう一度パッケージのインストールを実行して下さい。";
    // Opens with the sentence of error_supp_none, word for word, and adds technical support for a
    // reader who cannot solve the problem alone; error_supp_need goes straight to support. A
    // change to the shared sentence belongs in both entries.
    map["error_supp_maybe"] =
        "問題を解決してから、もう一度パッケージのインストールを実行して下さい。\n"
        "ご自分で問題を解決できない場合は、製品のテクニカルサポートにお問い合わせ下さい。";
    map["error_supp_need"] = "製品のテクニカルサポートにお問い合わせ下さい。";

    // Run messages of the drivers
    map["progress_stage_init"] = "Corvane 製品インストーラが起動しました";
    map["progress_stage_prep"] = "システムを準備しています";
    map["progress_stage_resolv"] = "パッケージを解決しています";
    map["progress_stage_download"] = "パッケージをダウンロードしています";
    map["install_start"] = "パッケージのインストールを開始しています";
    map["checking_comps_status"] = "製品コンポーネントのステータスを確認しています...";
    // Keys are matched letter by letter, including the double l in this one. Respelling a key only
    // here would create a second entry, and a lookup under the old spelling would find the text
    // stored before this group.
    map["components_allready_installed"] =
        "最新バージョンの製品と選択した全てのコンポーネントが既にインストールされています。\n"
        "インストールは続行されません。";
    map["added_comps_by_deps"] = "選択したコンポーネントが必要とするため、以下のコンポーネントもインストールされます:";
    map["releases_no_selected"] = "インストールする製品バージョンが選択されていません。";
    map["install_ok"] = "パッケージは正常にインストールされました。";
    map["user_canceled"] = "ユーザにより中断されました";
    // The slot has a line to itself, so a detail of any length fits between the warning and the
    // explanation. The text announces that the run goes on without the check, whereas
    // hostname_check_failed leaves that choice to the reader.
    map["ignored_hostname_chk"] =
        "警告: ホスト名のチェックに失敗しました。\n"
        "%s\n"
        "ホスト名は、ネットワークアドレス変換 (NAT) を使用する場合を除き、\n"
        "サーバの正しい IP アドレスに解決される必要があります。\n"
        "インストーラはホスト名のチェックを省略してインストールを続行しますが、\n"
        "製品が正しくインストールされない可能性があります。\n";
    // Quotes the option exactly as usage10 lists it, so that the reader can find it on the command
    // line and drop it. Renaming the option means changing both texts.
    map["major_updates_skipped"] =
        "使用可能なアップデートがインストールされませんでした。\n"
        "現在適用されているオプション --disable-major-updates では、メジャーアップデートや\n"
        "そのようなアップデートのバッチモードのインストールが禁止されているためです。\n";
    // The spaces around the slot keep the address apart from the Japanese words. Without them the
    // particle after it would touch the address, and a reader or a terminal could take it for part
    // of the link.
    map["goto_webinterface_url"] =
        "\n"
        "ウェブインターフェースが開始しました。\n"
        "ブラウザで %s に進んで下さい。\n"
        "\n";
    map["not_canceled_yet"] = "バックグラウンドのプロセスを停止できません。タスクは処理中です。";
    map["webinterface_exit_by_timeout"] = " 長時間操作がなかったため、Corvane 製品インストーラは終了しました。";
    // Replaced by the errors group, which is stored after this one.
    map["err_rc_param"] = "警告！ Corvane 製品インストーラのコンフィグレーションファイルに不明なパラメータがあります:\n";
    map["err_send_mail"] = "警告： インストールレポートをメールで送信できませんでした。";
    // The colon and the space at the end leave the text open for a value to be appended. Trimming
    // that space would glue the two together.
    map["err_get_free_space"] = "警告！ ディスクの空き容量を確認できません: ";

    // Listing reports
    map["releases_reporter_no_updates"] = "アップデートはありません。インストール済みコンポーネントは最新バージョンです";
    map["releases_reporter_list_empty"] = "適切な製品バージョンがありません";
    map["packages_no_reqpackages"] = "選択したコンポーネントのインストールに必要な追加パッケージはありません。";

    // Package sources, product list and downloads
    map["download_file"] = "ファイルのダウンロード ";
    // This is the tail of a sentence: it begins with the particle that marks a subject, so
    // something like download_file and a file name has to stand before it. Shown alone it would
    // not be a sentence.
    map["download_done"] = "が終了しました。";
    map["download_skipped"] = "md5 checksum が一致したため省略されました";
    map["check_system_packages"] = "インストール済みパッケージを確認しています... ";
    map["read_system_packages"] = "インストール済みパッケージの情報を読み取っています... ";
    // The two spaces in the middle are the gap for the directory, one space for each side of it:
    // with /mnt/updates put in, the name stands between the words for "directory" and "from".
    // Nothing in the string marks the place, so collapsing the spaces or rewording what comes
    // before them has to be checked against PlacesJa.cpp.
    map["read_dir_pkglist"] = "ディレクトリ  からパッケージの一覧を読み取っています...";
    // Carries its own slot, unlike read_dir_pkglist, so the words around it can be moved without
    // keeping a position anywhere else.
    map["read_dir_pkginfo"] = "%s ディレクトリからパッケージの情報を読み取っています...";
    map["new_build_avail"] = "警告： インストール中に新しい製品ビルドがサーバで公開されました。";
    map["err_chk_md5"] = "ファイル  のチェックサムの計算に失敗しました";
    map["err_read_prodsinfo"] = "ファイル  から製品情報を読み取れませんでした";
    map["err_apt_reference"] =
        "警告: Corvane 製品インストーラのコンフィグレーションファイルに APT パッケージリポジトリへの\n"
        "誤った参照があります。そのため、このリポジトリはミラーリングされません。";
    // Begins with a space and the word for "from", so the value goes in front of the text and not
    // behind it.
    map["err_port_mtime"] = " からポート作成時間の取得に失敗しました";
    map["updating_mirror"] = "製品リリース %s、ビルド %s のミラーをアップデートしています";

    // Dependency report
    map["deps_report_head"] = "以下の原因によりインストールに失敗した可能性があります:";
    map["err_dep_from_pkg_unresolved"] =
        "%s: 従属性「%s」の\n"
        "適切な解決策が見つかりませんでした。\n";
    // Slots in order: the package, the version it would go down to, the version installed now.
    // With app, 1.2 and 1.4 the text says that app cannot be downgraded to 1.2 because 1.4 is
    // installed; swapping the last two would state the reverse, and nothing would report it.
    map["err_pkg_downgrade"] =
        "パッケージ「%s」をバージョン %s にダウングレードできません:\n"
        "現在バージョン %s がインストールされています。";
    map["err_pkg_clash"] = "パッケージ「%s」と「%s」を同時にインストールできません";
    // Worded as a cause, like err_pkg_depconfl below, so it needs a statement before it that says
    // what went wrong, such as err_pkg_clash.
    map["err_pkg_fileconfl"] = "ファイル「%s」との競合が原因です";
    map["err_pkg_depconfl"] = "「%s」が「%s」と競合するためです。";
    map["pkg_select_reason"] = "パッケージ「%s」は以下の従属性のために選択されました:";
    // The four spaces indent the entry under the heading pkg_select_reason, which ends in a colon.
    // The first slot is the dependency and the second is where it comes from.
    map["pkg_select_depend"] = "    「%s」（「%s」から）";
    map["deps_long_report"] =
        "他にも問題が発生しました。詳細は\n"
        "ログファイル %s を参照して下さい。\n";

    // Installation
    map["searching_need_pkgs"] = "インストールする必要があるパッケージを判断しています。";
    map["checking_deps"] = "パッケージの従属性が解決されているかどうかを確認しています。";
    // Easily confused with the next key: this one, spelled with three l, is a plain progress line,
    // while installing_pkglist ends in a colon and heads a list of packages.
    map["installling_pkgs"] = "パッケージをインストールしています";
    map["installing_pkglist"] = "以下のパッケージをインストールしています:";
    map["err_no_packages"] = "インストールするパッケージが指定されていません。";
    // Japanese puts the verb last, so the name goes into the gap of two spaces after the first
    // noun and not at the end. The next three texts have the same shape, for a package and for
    // ports.
    map["install_remove"] = "パッケージ  を削除しています";
    map["install_install_package"] = "パッケージ  をインストールしています";
    map["install_install_port"] = "ポート  をインストールしています";
    map["install_upgrade_port"] = "ポート  をアップグレードしています";
    map["install_error"] = "インストールエラー: ";
    map["process_done"] = "完了";
    map["process_collecting_error_details"] = "エラーの詳細をログファイルに収集しています...";
    // APT asks for the disc when it needs a package from such a source, and a run that nobody
    // answers can stop at that question.
    map["warn_apt_cdrom_in_source"] =
        "警告: APT ソースリストに CD/DVD ソースが検出されました。\n"
        "APT が CD/DVD から何かをインストールしようとすると、Corvane 製品インストーラが停止する可能性があります。";

    // Container agent
    map["bxagent_using"] = "Corvane Containers が検出されました。 BXAgent に接続しようとしています...";
    // Open-ended twin of err_bxagent_connect: this one ends in a colon and a space for the reason
    // to follow, the other is a closed sentence for use without one.
    map["err_bxagent_connect_rsn"] = "警告！ BXAgent への接続に失敗しました: ";
    map["err_bxagent_connect"] = "警告： BXAgent への接続に失敗しました。";
    map["bxagent_ready"] = "BXAgent に正常に接続しました。";
    map["no_base_kv"] = "警告： ベースコンポーネントの KV テンプレートがノードに見つかりませんでした。";
    // Gives the ground for not using KV templates when standard ones are found in the container.
    // no_base_kv covers a different case, a base component whose template is not on the node.
    map["std_tmpl_detected"] =
        "警告： コンテナ内に標準テンプレートが見つかったため、KV テンプレートを使用して製品をインストールできません。";
    map["installing_using_kv"] = "選択したコンポーネントを KV テンプレートを使用してインストールしています。";
    map["bxagent_succeed"] = "BXAgent はパッケージを正常にインストールしました。";
    map["err_bxagent_resp"] = "警告： BXAgent から不正な形式の応答を受信しました。";
    map["reading_node_kvlist"] = "ノードで使用できる KV テンプレートの一覧を読み取っています...";
    map["err_read_node_kvlist"] = "警告： ノードからテンプレートの一覧を読み取れません。";
    map["reading_vps_kvlist"] = "コンテナにインストールされているテンプレートの一覧を読み取っています。";
    // This and the next two texts are headings: they end in a colon and have no slot, so the names
    // belong below them. They differ in what is listed: templates to upgrade, templates to
    // install, and packages new to the container.
    map["kvlist_to_upgrade"] = "コンテナ内の以下のテンプレートがアップグレードされます:";
    map["kvlist_to_install"] = "以下のテンプレートがコンテナにインストールされます:";
    map["bxagent_new_packages"] = "以下の新しいパッケージがコンテナにインストールされます:";

    // Host package tools and patches
    map["process_update_yum"] = "Yum ユーティリティをアップデートしようとしています...";
    map["process_clean_space"] = "製品ポートをクリーンアップしています... ";
    map["process_apt_get_update"] = "APT ソースから使用可能なパッケージの一覧をアップデートしています...";
    map["err_set_proxyvar"] = "警告： http_proxy 環境変数の設定に失敗しました";
    map["process_install_patches"] = "パッチをインストールしています...";

    // FreeBSD ports
    map["freebsd_configurator_remove_packages"] = "製品と競合するパッケージを削除しています...";
    // Mind the sense of the answer. The text recommends the snapshot and then asks whether to use
    // the installed ports all the same, so Yes goes against the recommendation and No follows it.
    // Rewording the last line to ask about the snapshot would turn the answers round while the
    // code that reads them stays the same.
    map["ports_dont_touch"] =
        "以下の理由から、この製品バージョンに付属するポートのスナップショットの使用をお勧めします:\n"
        "このスナップショット用にはコンパイル済みのシステムバイナリパッケージが用意されているため、\n"
        "製品のインストール時間が短縮されます。\n"
        "製品はこのスナップショットでテストされており、他のポートのスナップショットで\n"
        "製品が正しく動作することは保証されません。\n"
        "\n"
        "それでもインストール済みのポートを使用しますか?";
    map["err_rm_tmpdir"] = "警告！ 一時ディレクトリ  の削除に失敗しました";
    map["prep_ports"] = "製品のインストールに向けてポートを準備しています:";
    map["install_portupgrade"] = "portupgrade ユーティリティをインストールしています...";
    map["deploying_sysports"] = "システムのポートコレクションを展開しています...";
    map["deploying_prodports"] = "製品ポートを展開しています...";
    map["install_cvsup"] = "cvsup ユーティリティをインストールしています...";
    map["updating_ports"] = "cvsup ユーティリティを使用してポートコレクションをアップデートしています...";
    map["downloading_ports_index"] = "ポートのインデックスファイルをダウンロードしています...";
    map["err_downl_ports_index"] = "警告： ポートのインデックスファイルのダウンロードに失敗しました。";
    map["no_ports_index"] = "このポートコレクション用の作成済みのインデックスファイルはありません。";
    // The stated time of up to an hour keeps a long silence from being taken for a hang and the
    // run from being broken off.
    map["gen_ports_index"] = "ポートのインデックスファイルを作成しています。この操作には最大 1 時間かかることがあります。";
    // The port name goes into the gap after the first noun; err_read_port_options below has its
    // gap in the same place.
    map["err_set_port_options"] = "警告： ポート  のオプションの設定に失敗しました";
    map["err_read_port_options"] = "警告： ポート  のデフォルトオプションの読み取りに失敗しました";
    map["indexing_prod_ports"] = "製品ポートをポートのインデックスに追加しています...";
    map["updating_ports_binindex"] = "ポートコレクションのバイナリインデックスをアップデートしています...";
    map["err_update_ports_binindex"] = "警告： ポートコレクションのバイナリインデックスのアップデートに失敗しました。";
    map["updating_pkg_dbase"] = "インストール済みパッケージのデータベースをアップデートしています...";
    map["err_update_pkg_dbase"] = "警告： インストール済みパッケージのデータベースのアップデートに失敗しました。";
    map["err_update_binindex"] = "警告： ポートコレクションのインデックスのアップデートに失敗しました。";

    // Text wizard: prompts and questions
    map["wizard_current_settings"] = "現在の設定:";
    map["wizard_listed_only"] = "一覧にある文字のいずれかを入力して下さい。";
    map["wizard_no_item_num"] = "入力した番号のアイテムはありません。";
    map["wizard_no_such_file"] = "指定したファイルまたはディレクトリは存在しません。";
    // Explanation and prompt in one: the last line ends in a colon and a space with no line break,
    // so the answer is typed right behind it. wizard_listed_only and wizard_no_item_num are closed
    // sentences that only say what was wrong.
    map["wizard_invalid_input"] =
        "アイテムを選択または選択解除するには、その番号を入力します。\n"
        "アクションを実行するには、その文字を入力します。\n"
        "番号または文字を入力して下さい: ";
    map["select_item_number"] = "アイテムを選択するには、その番号を入力します";
    // Translate the words beside the letters, not the letters: Y and N have to be what the code
    // that reads the answer accepts.
    map["yesno_bottom"] =
        "Y) はい; N) いいえ\n"
        "「はい」なら Y、「いいえ」なら N を入力して下さい: ";
    // Asks for a whole word, Yes or No, where yesno_bottom is content with a letter. It ends in a
    // line break, so the answer goes on the line below.
    map["strong_yesno_bottom"] = "Yes または No のいずれかを入力して下さい:\n";
    map["message_press_enter"] = "（ENTER キーを押して続行）";
    map["retype_password"] = "パスワードを再入力して下さい: ";
    map["question_continue"] = "続行しますか?";
    // Yes means going on although the check failed, and the text says that success is then not
    // guaranteed. The rule about the address is also in ignored_hostname_chk, so keep the two in
    // step.
    map["hostname_check_failed"] =
        "ホスト名は、ネットワークアドレス変換 (NAT) を使用する場合を除き、サーバの正しい IP アドレスに解決される必要があります。\n"
        "\n"
        "Corvane 製品インストーラを終了し、ホスト名の解決の問題を修正してから、\n"
        "もう一度インストールを実行して下さい。\n"
        "ホスト名のチェックを省略してインストールを続行することもできますが、\n"
        "その場合、インストーラはインストールの成功を保証できません。\n"
        "続行しますか?";
    map["kernel_in_install_list"] = "新しいカーネルのインストールが必要です。\n";
    map["kernel_update_question"] =
        "新しいシステムカーネルをインストールしますか?\n"
        "新しいカーネルのインストール後にはシステムを再起動する必要があります。";
    map["install_again"] =
        "注記: Corvane Products Installer がパッケージをインストールしている間に、新しい製品ビルドがリリースされました。\n"
        "インストールしますか?";
    map["err_no_pagers"] = "警告： システムに less ユーティリティも more ユーティリティも見つかりませんでした。";
    map["releases_upgrade_request1"] = "ご使用の製品バージョン  です";
    map["releases_upgrade_request2"] =
        " がインストールされました。\n"
        "アップグレードしますか?";
    map["components_need_also"] = "選択したコンポーネントは以下のコンポーネントと一緒の場合にのみ動作します:";
    // States the dependency from the other side than components_need_also. If A works only with B,
    // selecting A lists B under that text, and deselecting B lists A under this one. The questions
    // pair up the same way: components_select_them belongs to the former and
    // components_deselect_them to this; crossing them would ask for the opposite change.
    map["components_uncheck_also"] = "以下のコンポーネントは選択解除したコンポーネントと一緒の場合にのみ動作します:";
    map["components_select_them"] = "これらも選択しますか?";
    map["components_deselect_them"] = "これらも選択解除しますか?";
    map["components_atleast_one"] = "少なくとも 1 つのコンポーネントを選択して下さい。";
    map["need_also_message"] = "選択したコンポーネントには、以下のコンポーネントのパッケージのインストールが必要です:\n";

    // Text wizard: welcome page
    map["hello_page_hdr"] = "Corvane インストールおよびアップグレードウィザードへようこそ！";
    map["hello_page_body1"] =
        "このウィザードでは、インストールまたはアップグレードの手順を順に案内します。\n"
        "Corvane 製品をインストールまたはアップグレードする前に、必ずデータをバックアップして下さい。";
    // Names the letters N and Q that hello_page_bottom offers, so the two texts have to change
    // together.
    map["hello_page_body2"] =
        "インストールまたはアップグレードを開始するには、N を押してから Enter キーを押します。\n"
        "インストーラを終了するには、Q を押してから Enter キーを押します。";
    // The last paragraph declares that using the wizard means accepting the published terms and
    // the licence agreement, so it should not be shortened or softened like ordinary help text.
    map["hello_page_body3"] =
        "------ 重要 ------\n"
        "\n"
        "* Corvane 製品をインストールまたはアップグレードする前に、必ずデータをバックアップして下さい。\n"
        "\n"
        "* 製品の新規インストールは、クリーンなサーバでのみ実行して下さい。\n"
        "新規インストールの場合は、ネットワークオプション付きの OS だけがインストールされている必要があります。\n"
        "新規インストールされた OS 以外のものがあるサーバに製品をインストールしたことによる損害については、\n"
        "Corvane は責任を負いません。\n"
        "\n"
        "このウィザードを使用することにより、http://www.corvane.example/ja/legal/terms-of-use/ で\n"
        "公開されている諸条件、および Corvane Panel のエンドユーザ使用許諾契約の条件に同意したものとみなされます。";
    // The letter in square brackets is the default shown to the reader, here and in the other page
    // prompts, so it has to agree with what an empty answer does.
    map["hello_page_bottom"] =
        "N) 次のページ; Q) インストールのキャンセル\n"
        "アクションを選択して下さい [N]: ";

    // Text wizard: source page
    map["source_page_hdr"] = "インストールファイルのソース";
    map["source_page_body"] =
        "以下のいずれかを使用して製品をインストールできます:\n"
        "\n"
        "* ローカルメディア\n"
        "* オフィシャル Corvane サーバ\n"
        "* その他のネットワークサイト\n";
    // Starts with the word for "from", so the source goes in front; the source_from_ texts below
    // are bare nouns without a full stop and fit there. source_system_source has the same form for
    // system packages.
    map["source_product_source"] = " から製品をインストールします";
    map["source_system_source"] = " から必要なシステムパッケージをインストールします";
    map["source_target_dir"] = "ダウンロードしたファイルの保存先: ";
    map["source_from_tarnix"] = "Corvane サーバ";
    map["source_from_network"] = "その他のネットワークサイト";
    map["source_from_local"] = "ローカルメディア";
    map["source_page_bottom"] =
        "N) 次のページ; P) 戻る; Q) インストールのキャンセル\n"
        "S) ソースの変更; T) 宛先ディレクトリの変更;\n"
        "アクションを選択して ENTER キーを押して下さい [N]: ";
    // The numbers are answers and their order is fixed: 1 local media, 2 the official server, 3
    // another server. The three source_from_ entries above are stored in a different order, which
    // must not be copied here.
    map["source_select_source"] =
        "製品の配布パッケージの場所を指定して下さい:\n"
        "(1) ローカルメディア、(2) 公式 Corvane アップデートサーバ、(3) 他のサーバ: ";
    // Stops without a colon, a space or a line break, as do the next two prompts and the
    // proxy_enter_ ones, so whatever separates the question from the answer has to be added by the
    // caller.
    map["source_enter_path"] = ".inf3 ファイルまたはそのディレクトリへの絶対パスを入力して下さい";
    map["source_enter_url"] = "アップデートサーバの URL を入力して下さい";
    map["source_enter_target"] = "ダウンロードしたパッケージを保存するディレクトリを入力して下さい";

    // Text wizard: proxy page
    map["proxy_page_hdr"] = "プロキシサーバの設定";
    // The words in brackets quote the A entry of proxy_page_bottom exactly. If that entry is
    // renamed, this sentence would point to a choice the reader cannot find.
    map["proxy_page_body"] =
        "ファイアウォールの内側で HTTP プロキシを使用している場合は、以下でプロキシサーバを指定して下さい。\n"
        "プロキシで認証が必要な場合は、［認証の使用］を選択して\n"
        "ユーザ名とパスワードを指定して下さい";
    map["proxy_no_proxy"] = " プロキシを使用しない。";
    // Speaks of a host and a port but has no slots. The open end takes the port, so it is the host
    // that needs a place further forward in the sentence.
    map["proxy_proxy_host"] = " ホストでプロキシを使用する: ポート ";
    map["proxy_no_auth"] = " 認証を使用しない。";
    // The gap here is a single space, because the bracket closes right behind the name: with admin
    // put in, the name is followed directly by the bracket.
    map["proxy_auth"] = " プロキシで認証する（ユーザ ）";
    map["proxy_page_bottom"] =
        "N) 次のページ; P) 戻る; Q) インストールのキャンセル; \n"
        "S) プロキシサーバの選択; A) 認証の使用; \n"
        "必要なアクションを選択して下さい [N]: ";
    // Promises that an empty answer is valid and means no proxy, so an empty line here must not be
    // refused or asked for again.
    map["proxy_enter_host"] = "プロキシのホスト名を入力して下さい（空の文字列はプロキシがないことを意味します）";
    map["proxy_enter_port"] = "プロキシサーバのポートを入力して下さい";
    // The range is that of a 16-bit port number without 0: 1 and 65535 are accepted, 0 and 65536
    // are not. The slot shows the refused input in quotation marks, so that an empty or blank
    // entry can still be seen.
    map["proxy_bad_port"] = "「%s」はポート番号ではありません。1 から 65535 までのポート番号を指定して下さい";
    map["proxy_enter_username"] = "プロキシサーバのユーザ名を入力して下さい";
    map["proxy_enter_password"] = "プロキシサーバのパスワードを入力して下さい";

    // Text wizard: release page
    map["releases_page_hdr"] = "製品バージョン";
    map["releases_page_body"] = "以下の製品バージョンが使用可能です:";
    map["releases_page_bottom"] =
        "N) 次のページへ; P) 前のページへ; Q) インストールのキャンセル\n"
        "バージョンを選択するには、その番号を入力して下さい;\n"
        "アクションを選択して下さい [N]: ";
    map["releases_no_avail"] =
        "ご使用の OS「%s」はサポートされていないため、\n"
        "インストールは続行されません。\n"
        "\n"
        "サポートされている OS の全一覧については、\n"
        "http://www.corvane.example/ja/products/requirements/ を参照して下さい。\n";

    // Text wizard: installation type page
    map["insttypes_page_hdr"] = "インストールタイプ";
    map["insttypes_page_hdr1"] = "%s のインストールタイプを選択して下さい";
    map["insttypes_page_body"] = "製品のインストールタイプ:";
    // A number does two jobs on this page, choosing an installation type or another product, so
    // both kinds of entry have to share one numbering.
    map["insttypes_page_bottom"] =
        "N) 選択したタイプでインストールを続行; P) 前のページへ; Q) インストールのキャンセル;\n"
        "L) インストール対象のコンポーネントの表示または変更;\n"
        "インストールタイプを選択するか別の製品を選ぶには、その番号を入力して下さい;\n"
        "アクションを選択して下さい [N]: ";

    // Text wizard: FreeBSD ports page
    map["ports_page_hdr"] = "FreeBSD ポートコレクション";
    map["ports_page_body1"] = "FreeBSD ポートコレクションの TAR 書庫への URL またはローカルパス:";
    map["ports_page_body15"] = "FreeBSD ポートコレクションを以下のディレクトリに展開します:";
    map["ports_page_body2"] = "配布ファイルのデフォルトの場所を以下で置き換えます（URL またはローカルパス）:";
    map["ports_page_body3"] = "ポートのアップデート:";
    map["ports_donot_update"] = "ポートをアップデートしない";
    map["ports_update_by"] = " によるアップデートポート";
    map["ports_default_sites"] = "デフォルトのサイト";
    // The prompt of this page is cut into three parts. The first two end in a line break and only
    // the third ends in the open prompt, so it has to come last; the line about the source can be
    // left out without breaking the rest.
    map["ports_page_bottom1"] = "N) 次のページ; P) 戻る; Q) インストールのキャンセル\n";
    map["ports_page_bottom2"] = "S) ポートコレクションのソースの変更;\n";
    map["ports_page_bottom3"] =
        "M) マスターサイトの設定;\n"
        "U) ポートのアップデートの設定;\n"
        "\n"
        "アクションを選択して下さい [N]: ";
    map["ports_do_csvup"] = "cvsup ユーティリティを使用してポートコレクションをアップデートしますか?";
    // The path is written into the question and not passed in, so it has to follow the file that
    // is really written. Yes gives up the existing file.
    map["ports_cvsup_file_exist"] = "既存の「/usr/local/etc/supfile」を上書きしますか?";
    map["ports_enter_cvs_host"] = "CVS サーバのホスト名を入力して下さい";
    map["ports_enter_fileurl"] = "ポートコレクションの TAR 書庫の URL またはローカルパスを入力して下さい";
    map["ports_enter_urls_sep_by_spaces"] = "URL またはローカルパスをスペースで区切って入力して下さい";

    // Text wizard: component page
    map["components_page_hdr"] = "プライマリコンポーネント一覧";
    map["components_page_hdr1"] = " のメインコンポーネント一覧";
    map["components_page_body1"] = "製品のコンポーネントを表示します:";
    map["components_page_body2"] = "インストールする %s のコンポーネントを選択して下さい:";
    map["components_page_body3"] = "インストールするコンポーネントを選択して下さい:";
    // Selected first, total second: 3 and 10 read as three components chosen out of ten. The slots
    // look alike, so the order is the only thing that tells them apart.
    map["components_page_num_selected"] = "%s 個のコンポーネントを %s 個の中から選択しました";
    // The prompt is put together from a head, a toggle line and a bottom; heads and toggle lines
    // end in a line break so that the open bottom comes last. Take head and bottom from the same
    // set: the main bottom offers N as default, which only the main head lists, and the group
    // bottom offers L, which only the group head lists.
    map["components_page_bottom_head_main"] =
        "N) 次のページ; P) 戻る; Q) インストールのキャンセル;\n"
        "A) 全て選択; D) 全て選択解除;\n";
    map["components_page_bottom_head_group"] =
        "A) 全て選択; D) 全て選択解除;\n"
        "(L) プライマリコンポーネント一覧に戻る, (Q) インストールのキャンセル\n";
    map["components_page_bottom_toggle_components"] = "コンポーネントを選択または選択解除するには、その番号を入力して下さい;\n";
    map["components_page_bottom_toggle_groups"] =
        "コンポーネントを切り替えるかグループを表示するには、番号を入力して下さい;\n";
    map["components_page_bottom_bottom_main"] = "実行するアクション [N] の数字または文字を入力して下さい: ";
    map["components_page_bottom_bottom_group"] = "実行するアクション [L] の数字または文字を入力して下さい: ";

    // Text wizard: component settings page
    map["options_page_hdr"] = "コンポーネントの設定";
    map["options_page_body1"] = "インストール対象に選択された  個のコンポーネントでは、特定の設定を指定する必要があります。\n";
    // Stands for a count of one, with the number written into the text. Japanese needs no singular
    // form, but the key is looked up by itself, so dropping it would bring the English sentence
    // back for that one count.
    map["options_page_one_component"] = "インストール対象に選択された 1 個のコンポーネントでは、特定の設定を指定する必要があります。\n";
    map["options_page_body2"] = "%s コンポーネントのパラメータを指定する必要があります。\n";
    map["options_page_body3"] = "これから尋ねられる各パラメータを定義する必要があります。\n";
    map["options_page_body4"] = "全てのコンポーネントのパラメータは既に定義されています。\n";
    map["options_page_body5"] =
        "\n"
        "コンポーネント「%s」: 必要な全てのパラメータが定義されました。\n"
        "\n"
        "R) 入力したばかりの値の変更; N) 次に進む\n"
        "アクションを選択して下さい [N]: ";
    // The default stands in brackets as on the other pages, but through a slot, because the item
    // number is not fixed as a letter is.
    map["options_page_body7"] = "番号を入力してアイテム [%s] を選択します: ";
    map["options_value_refused"] = "この値は受け付けられませんでした。";
    // One of four refusals, chosen by which limits exist: both, only a lower one, only an upper
    // one, or none. Limits 1 and 10 give this text, a lower limit of 1 alone gives
    // options_refused_integer_from. The limits are inclusive as worded, so a check that shuts out
    // the limit itself would contradict the message.
    map["options_refused_integer_between"] = "この値は受け付けられませんでした。%s から %s までの整数を指定して下さい。";
    map["options_refused_integer_from"] = "この値は受け付けられませんでした。%s 以上の整数を指定して下さい。";
    map["options_refused_integer_up_to"] = "この値は受け付けられませんでした。%s 以下の整数を指定して下さい。";
    map["options_refused_integer"] = "この値は受け付けられませんでした。整数を指定して下さい。";
    // Same scheme for the length of a text, counted in characters and not in bytes. The difference
    // matters for Japanese input, where three characters can take nine bytes in UTF-8, so the
    // figures passed in have to be character counts.
    map["options_refused_length_between"] = "この値は受け付けられませんでした。%s 文字から %s 文字までの長さで指定して下さい。";
    map["options_refused_length_from"] = "この値は受け付けられませんでした。%s 文字以上の長さで指定して下さい。";
    map["options_refused_length_up_to"] = "この値は受け付けられませんでした。%s 文字以下の長さで指定して下さい。";
    map["options_page_bottom"] =
        "N) 全てのコンポーネントのパラメータの指定を開始,\n"
        "L) プライマリコンポーネント一覧に戻る, Q) インストールのキャンセル\n"
        "アクションを選択して下さい [N]: ";
    // Adds U, which asks only for the undefined parameters. That makes sense when some values are
    // set and others are not.
    map["options_page_bottom2"] =
        "N) 全てのコンポーネントのパラメータの指定を開始;\n"
        "U) 未定義のパラメータのみを指定;\n"
        "L) プライマリコンポーネント一覧に戻る; Q) インストールのキャンセル\n"
        "アクションを選択して下さい [N]: ";
    // N changes its meaning here. In the two prompts above it starts the questions for all
    // components; here, where values can be redefined with R, it skips them. As N is also the
    // default, a plain ENTER keeps the values.
    map["options_page_bottom3"] =
        "R) 全てのコンポーネントのパラメータを再定義;\n"
        "N) パラメータの指定を省略;\n"
        "L) プライマリコンポーネント一覧に戻る; Q) インストールのキャンセル\n"
        "アクションを選択して下さい [N]: ";

    // Text wizard: packages page
    map["packages_page_hdr"] = "インストールするパッケージ";
    map["packages_page_body1"] = " があります";
    map["packages_page_body2"] =
        "製品を正しく動作させるには、システムに見つからなかった  個の\n"
        "パッケージが必要です。\n";
    map["packages_page_body3"] = " があります";
    // The gap is one space and not two: the count follows the Japanese comma directly and the
    // space stands behind it. In packages_page_body2 there is a space on both sides.
    map["packages_page_body4"] =
        "製品をインストールするには、 個のパッケージを\n"
        "アップグレードする必要があります。\n";
    map["packages_page_body5"] = " があります";
    map["packages_page_body6"] = " パッケージはインストールされていますが削除されます。\n";
    // Unlike packages_page_body2, which serves other counts, this text ends without a line break,
    // and so do the next two. Whatever is printed next continues on the same line unless the
    // caller adds one.
    map["packages_page_one_new"] = "製品を正しく動作させるには、システムに見つからなかった 1 個の\nパッケージが必要です。";
    map["packages_page_one_upgraded"] = "製品をインストールするには、1 個のパッケージを\nアップグレードする必要があります。";
    map["packages_page_one_removed"] = "1 個のパッケージはインストールされていますが削除されます。";
    map["packages_install_kernel"] = "新しいシステムカーネルがインストールされます。";
    map["packages_page_bottom"] =
        "N) パッケージのインストール;\n"
        "S) パッケージ一覧の表示; L) プライマリコンポーネント一覧に戻る;\n"
        "Q) インストールのキャンセル; \n"
        "アクションを選択して下さい [N]: ";

    // Text wizard: disk space page
    map["diskspace_page_hdr"] = "ディスク容量";
    map["diskspace_page_body1"] = "製品と OS パッケージがダウンロードされてディレクトリに保存されます";
    map["diskspace_page_body2"] = "必要なディスク容量: ";
    map["diskspace_page_body3"] = "使用可能なディスク容量: ";
    map["diskspace_page_bottom"] =
        "N) 次のページ; P) 戻る; Q) インストールのキャンセル\n"
        "アクションを選択して下さい [N]: ";

    // Keys that nothing shows
    map["error_rep_none"] = "";
    // Heading for the three contact entries below. Those are complete blocks with their own slot
    // and closing blank line, so one can be left out without leaving a hole.
    map["error_supp_contacts"] =
        "以下の方法でテクニカルサポートに連絡できます:\n"
        "\n";
    map["error_supp_contacts_form"] =
        "- 以下のオンラインフォームからリクエストを送信します\n"
        "%s\n"
        "\n";
    map["error_supp_contacts_email"] =
        "- 以下にメールメッセージを送信します\n"
        "%s\n"
        "\n";
    map["error_supp_contacts_phone"] =
        "- 以下に電話します\n"
        "%s\n"
        "\n";
    map["wizard_next"] = "次のページ";
    map["wizard_cancel"] = "インストールのキャンセル";
    map["message_enter_url"] = "URL を入力して下さい: ";
    map["options_page_body6"] =
        "\n"
        "\n"
        "%s) コンポーネント: %s\n"
        "\n";
    map["options_select_all_IPs"] = "全ての IP アドレスを選択";
    map["packages_page_body7"] = "Corvane 製品インストーラがダウンロードするシステムパッケージの合計サイズ: ";
    map["packages_page_body8"] = "Corvane 製品インストーラがダウンロードする製品パッケージの合計サイズ: ";
    map["packages_page_body9"] = "ダウンロードしたパッケージはディレクトリ  に保存されます";
    map["packages_reqpackages"] = "製品のインストールに必要な標準パッケージの一覧\n";
    map["err_stat_file"] = "ファイル %s の情報を取得できませんでした: %s";
    map["err_no_librpm"] = "システムに librpm ライブラリが見つかりませんでした。";
    map["err_comp_version"] = "エラー: インストール済みコンポーネント  のバージョンを確認できません";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "中断されたパッケージのインストールを完了しています";
    map["completing_interrupted_packages"] = "中断されたパッケージのインストールを完了しています: %s";
    // General notice, telling what later installations will do about packages that dpkg left half
    // done. err_completion_left_undone is the verdict for a run that does not install such a
    // package and therefore ends. The commands in brackets are meant to be typed; the space before
    // the end of the first literal keeps dpkg and its option apart when the literals are joined.
    map["completion_left_undone"] =
        "dpkg は %s で途中のまま残された処理を完了できませんでした。このようなパッケージを含むインストールは、パッケージソースからパッケージを戻します。それ以外のインストールは、パッケージが完了される (dpkg "
        "--configure -a) か削除される (dpkg --remove) まで、何も変更せずに終了します。";
    map["err_completion_left_undone"] =
        "dpkg は %s で途中のまま残された処理を完了できませんでした。このインストールはこのパッケージをインストールしません。これ以上は何も変更されず、パッケージはインストールされていません。パッケージを完了する "
        "(dpkg --configure -a) か削除 (dpkg --remove) してから、もう一度インストールを実行して下さい。";
    // The two minutes are written into this and the other waiting texts, not passed in, so a
    // different limit in the code means changing the texts too.
    map["package_database_locked"] = "パッケージデータベースは %s によってロックされています。解放されるまで最大 2 分間待機します";
    map["package_lists_locked"] = "パッケージ一覧は %s によってロックされています。解放されるまで最大 2 分間待機します";
    map["wait_ended"] = "%s の待機が終了しました。処理を続行します";
    // Here the wait ends although the process still runs, because it no longer counts as work on
    // the package database. wait_ended makes no such reservation, so it would mislead in this
    // case.
    map["wait_ended_still_running"] = "%s はまだ実行中ですが、パッケージデータベースに対する処理とはみなされなくなりました（スクリプトが開始したジョブであるか、そのパッケージの設定が完了しています）。待機を終了し、処理を続行します。";
    map["command_wait_past_bound"] = "%s は、終了したコマンド %s の下で 2 分後もまだ動作しています。これ以上待機せずに処理を続行します";
    // A noun phrase without verb or full stop, so it can stand in for a process name in a slot
    // such as the first one of command_wait_past_bound.
    map["command_left_processes"] = "コマンド %s が開始したプロセス";
    map["command_waits_below"] = "%s を待機しています。終了したコマンド %s の下でまだ動作しています（最大 2 分）";
    // Three slots: what is still running, the shell that has ended, and what that shell ran.
    // shell_waits_below uses the same order.
    map["shell_wait_past_bound"] = "%s は、終了したシェル %s（「%s」を実行）の下で 2 分後もまだ動作しています。これ以上待機せずに処理を続行します";
    map["shell_left_processes"] = "シェル %s（「%s」を実行）が開始したプロセス";
    map["shell_waits_below"] = "%s を待機しています。終了したシェル %s（「%s」を実行）の下でまだ動作しています（最大 2 分）";
    map["stop_waits_for_package_tool"] = "処理を停止する前に、%s が現在のステップを終えるのを待機しています";
    map["stop_waits_for_setup"] = "処理を停止する前に、%s（%s のセットアップのコマンド）の終了を待機しています。もう一度停止を要求すると中断されます。その場合、セットアップは未完了のまま残ります";
    // Browser counterpart of stop_waits_for_setup. There a second stop request interrupts the
    // command; here the reader has to open the /cancel.html address again, so that path must match
    // the one the web interface serves.
    map["stop_waits_for_setup_web"] =
        "インストールを停止する前に、%s（%s のセットアップのコマンド）の終了を待機しています。中断するには、アドレス /cancel.html "
        "をもう一度開いて下さい。その場合、セットアップは未完了のまま残り、次回のインストールが最初にセットアップを行います";
    map["restoring_sources_after_stop"] = "ホストのパッケージソースを元に戻しています。もう一度停止を要求すると、パッケージ一覧のアップデートを省略します";
    // The second stop request drops the refresh of the package lists, not the restoring of the
    // sources. package_lists_left_to_next_update then tells when the lists catch up.
    map["restoring_sources_refresh_skipped"] = "ホストのパッケージソースを元に戻しています。もう一度停止が要求されたため、パッケージ一覧のアップデートを省略します";
    map["package_lists_left_to_next_update"] = "パッケージ一覧はアップデートされませんでした: 次回のパッケージ一覧のアップデートでアップデートされます";
    map["setup_left_to_next_run"] = "パッケージはインストールされました。セットアップ（POST アクション）は次回の実行で行われます";
    map["running_owed_setup"] = "%s をセットアップしています。以前の実行でパッケージはインストールされましたが、セットアップされていません";
    map["owed_setup_release_gone"] = "以前の実行で未完了のまま残された %s のセットアップは実行できません: リリースがカタログにありません";
    map["owed_setup_pending"] = "%s のセットアップは以前の実行で未完了のまま残されました: 次回のインストールまたはアップグレードで行われます";
    map["setup_left_to_next_install"] =
        "%s のパッケージはインストールされていますが、セットアップはまだ完了していません: 同じインストールをもう一度実行するか、他のインストールまたはアップグレードを実行すると、その実行が最初にセットアップを行います";
    map["owed_setup_done"] = "%s のセットアップが完了しました";
    // Narrower than setup_owed_to_next_install: here the setup waits for an update source that
    // offers the release, while that text promises it with the next installation from whatever
    // source, as long as the packages stay installed.
    map["owed_setup_kept_for_source"] = "セットアップは未完了のまま残ります: そのリリースを提供するアップデートソースからの次回のインストールまたはアップグレードで行われます";
    map["owed_setup_packages_missing"] =
        "以前の実行で未完了のまま残された %s のセットアップはまだ実行できません: パッケージの一部がインストールされていません。セットアップは未完了のまま残ります: "
        "リリースをもう一度インストールして下さい。その実行でパッケージがインストールされ、セットアップが行われます";
    // Has a second slot that owed_setup_packages_missing lacks: the entry to select on the page,
    // given in quotation marks. The console text only asks for the release to be installed again.
    map["owed_setup_packages_missing_web"] =
        "以前の実行で未完了のまま残された %s のセットアップはまだ実行できません: パッケージの一部がインストールされていません。セットアップは未完了のまま残ります: "
        "「%s」を選択し、リリースのインストールされていないコンポーネントをインストールして下さい。そのインストールでパッケージがインストールされ、セットアップが行われます";
    map["setup_owed_to_next_install"] =
        "%s のパッケージはインストールされていますが、セットアップはまだ完了していません: "
        "これらのパッケージがインストールされている限り、何をどのアップデートソースからインストールする場合でも、次回のインストールまたはアップグレードが最初にセットアップを行います";
    map["owed_setup_stopped"] = "%s のセットアップは完了前に停止されました。セットアップは未完了のまま残ります: 次回のインストールまたはアップグレードが最初に行います";
    // For a setup stopped in the middle: parts that ran to their end count as done and are not
    // repeated, and the next run takes up the rest. owed_setup_stopped makes no such distinction.
    map["owed_setup_stopped_partway"] =
        "%s のセットアップは途中で停止されました: 最後まで実行された部分は完了しており、再実行されません。残りは未完了のまま残ります: 次回のインストールまたはアップグレードが最初に行います";
    map["owed_setup_waits_for_installation"] =
        "%s のセットアップはまだ完了していません: インストールが完了前に停止されました。セットアップは未完了のまま残ります: 次に開始するインストールが最初に行います";
    // The second slot is a signal that this run did not send, which sets the case apart from a
    // stop the user asked for. What remains is handled as in owed_setup_stopped_partway.
    map["setup_cut_from_outside"] =
        "%s のセットアップが中断されました: そのコマンドの 1 つが、この実行が送信していないシグナル %s によって終了しました。最後まで実行された部分は完了しており、再実行されません。残りは未完了のまま残ります: "
        "次回のインストールまたはアップグレードが最初に行います";
    // Tells the reader to delete only the element of that release from the named file. It also
    // points out that the file lists the commands, so they can be read before they are given up.
    map["owed_setup_give_up"] = "代わりにセットアップを取り止めるには、%s からそのリリースの要素を削除して下さい。このファイルには、実行されるコマンドも記載されています";
    map["waiting_for_earlier_run"] =
        "%s の終了を待機しています: 以前の実行が開始したもので、まだ動作中です。終了するまで、インストール済みのものの読み取りやセットアップは行いません（最大 2 分）";
    // The middle slot has no punctuation after it, so it expects a whole sentence with its own
    // full stop, as setup_command_exit and setup_command_signal give. Unlike a stopped setup, a
    // failed one is not tried again, which is why the log with the commands is named.
    // prep_action_failed is built the same way.
    map["owed_setup_failed"] = "%s のセットアップに失敗しました: %s 再試行はしません: ログ %s にコマンドが記載されています。原因を解決してから手動で実行して下さい";
    map["setup_command_exit"] = "コマンド「%s」が終了ステータス %s で終了しました。";
    // Separate from setup_command_exit because a process ended by a signal has no exit status of
    // its own to report.
    map["setup_command_signal"] = "コマンド「%s」がシグナル %s によって終了しました。";
    map["prep_action_failed"] = "%s の PREP アクションに失敗しました: %s ログ %s にコマンド全体が記載されています。";
    // The reason stands in brackets inside the sentence, so the database_query_ texts for exit,
    // signal and missing end without a full stop. The setup is neither run nor dropped, because an
    // incomplete answer does not show whether its packages are there.
    map["owed_setup_cannot_tell"] =
        "以前の実行で未完了のまま残された %s のセットアップを今実行できるかどうか判断できません: パッケージデータベースが完全な応答を返しませんでした（%s）。セットアップは実行も取り止めもされず、未完了のまま残ります: "
        "次回のインストールまたはアップグレードで再確認します";
    map["earlier_run_unnamed_process"] = "名前を特定できなかったプロセス";
    map["database_query_exit"] = "%s が終了ステータス %s で終了しました";
    map["database_query_signal"] = "%s がシグナル %s によって終了しました";
    map["database_query_missing"] = "%s を実行できません";
    map["database_query_slow"] = "%s がインストール済みのパッケージを応答するのを待機しています";
    // No installed package would normally suggest that the setup is no longer needed. Without
    // notes about commands, though, one left by a killed run may still be putting the packages in
    // place, so the setup is kept and checked again each time.
    map["owed_setup_cannot_tell_unnoted"] =
        "以前の実行で未完了のまま残された %s のセットアップがまだ必要かどうか判断できません: "
        "そのパッケージはどれもインストールされていませんが、実行のコマンドがここに記録を残せないため（%s）、強制終了された実行が残したコマンドがまだパッケージを配置している可能性があります。セットアップは実行も取り止めもされず、未完了のまま残ります: インストールまたはアップグレードのたびに再確認し、パッケージがインストールされた時点でセットアップを行います";
    map["owed_setup_cannot_tell_working"] =
        "以前の実行で未完了のまま残された %s のセットアップを今実行できるかどうか判断できません: %s が 2 分後もパッケージデータベースで動作しています。セットアップは実行も取り止めもされず、未完了のまま残ります: "
        "次回のインストールまたはアップグレードで再確認します";
    // The full stop stands here, behind the slot, so the reasons stored below end without one;
    // adding it there would double it.
    map["commands_notes_unkept"] = "この実行では、以降の実行のためにコマンドの記録を残せません: %s。";
    map["commands_notes_writable"] = "他のユーザが %s に書き込めます。chmod go-w %s を実行して下さい";
    map["commands_notes_owner"] = "%s は別のユーザの所有です。chown %s %s を実行して下さい";
    // Four slots but two values: the path, then the owner and the path for chown, then the path
    // for chmod. With /var/x and root the reader gets chown root /var/x and chmod go-w /var/x,
    // ready to type.
    map["commands_notes_owner_writable"] = "%s は別のユーザの所有で、他のユーザも書き込めます。chown %s %s と chmod go-w %s を実行して下さい";
    map["commands_notes_link"] = "%s はリンクです。削除して下さい（次回の実行で作成し直されます）";
    map["commands_notes_not_directory"] = "%s はディレクトリではありません。削除して下さい（次回の実行で作成し直されます）";
    map["commands_notes_not_own_file"] = "%s は %s が所有する通常のファイルではありません。削除して下さい（次回の実行で作成し直されます）";
    map["commands_notes_read_only"] = "%s のファイルシステムは読み取り専用です。読み書き可能な状態で再マウントして下さい";
    map["commands_notes_full"] = "%s のファイルシステムがいっぱいです。空き容量を確保して下さい";
    map["commands_notes_unusable"] = "%s を使用できません (%s)";
    map["earlier_run_setup"] = "%s のセットアップ (PID %s)";
    map["package_tool_not_ours"] = "%s（PID %s、ユーザ %s、このインストーラが開始したものではありません）";
    // Name for a process in another text, such as waiting_for_left_work, hence a phrase and not a
    // sentence. Slots are script, package and PID; the unnamed variant is for a package that is
    // not known and has one slot fewer, so the arguments have to match the key chosen.
    map["left_maintainer_script"] = "%s（パッケージ %s、PID %s、強制終了されたパッケージツールが残したもの）";
    map["left_maintainer_script_unnamed"] = "%s（PID %s、強制終了されたパッケージツールが残したもの）";
    map["left_rpm_scriptlet"] = "rpm のスクリプトレット（PID %s、強制終了されたパッケージツールが残したもの）";
    map["left_script_tool_ended"] = "%s（パッケージ %s、PID %s、パッケージツールが終了したメンテナスクリプト）";
    map["left_script_tool_ended_unnamed"] = "%s（PID %s、パッケージツールが終了したメンテナスクリプト）";
    map["left_rpm_scriptlet_tool_ended"] = "rpm のスクリプトレット（PID %s、パッケージツールが終了したもの）";
    // Used when it cannot be told whether the process is the maintainer script or a job started by
    // it. The text admits the doubt instead of naming the wrong one; left_script_tool_ended is for
    // the clear case.
    map["left_script_or_job"] =
        "%s（パッケージ %s、PID %s、パッケージツールが終了したメンテナスクリプト、またはそれが起動したジョブ。カーネルはどちらかを示しませんでした）";
    map["left_script_or_job_unnamed"] =
        "%s（PID %s、パッケージツールが終了したメンテナスクリプト、またはそれが起動したジョブ。カーネルはどちらかを示しませんでした）";
    map["left_rpm_scriptlet_or_job"] =
        "rpm のスクリプトレット（PID %s、パッケージツールが終了したもの）、またはそれが起動したジョブ（カーネルはどちらかを示しませんでした）";
    map["waiting_for_left_work"] = "%s の終了を待機しています。終了するまで、インストール済みのものの読み取りやセットアップは行いません（最大 2 分）";
    // Says that unfinished work of earlier runs also has to wait for the tool.
    // package_tool_waited_at_installation leaves that part out and so fits when nothing is owed.
    map["package_tool_left_to_installation"] =
        "%s がパッケージデータベースで動作しています。以前の実行が未完了のまま残した処理（中断されたパッケージ処理、セットアップ）はその終了を待ちます: インストールを開始すると、その終了を待機します（最大 2 分）";
    map["package_tool_waited_at_installation"] = "%s がパッケージデータベースで動作しています: インストールを開始すると、その終了を待機します（最大 2 分）";
    map["earlier_runs_page_hdr"] = "以前の実行の処理";
    map["commands_notes_page_hdr"] = "この実行のコマンドの記録";
    map["release_not_offered"] = "リリース %s の説明を読み取れないため、このリリースは提供できません: %s";
    map["warn_deprecated_option"] = "警告： オプション %s は廃止されており、効果はありません";
    // First of four warnings, split by two questions: has the certificate expired or will it, and
    // was it named with --ssl-cert. The slots are the file and the date. The literals break in
    // mid-sentence without a space because Japanese needs none; one added there would show on
    // screen.
    map["warn_ssl_cert_ends"] =
        "警告： 証明書 %s は %s 以降は有効ではなく、それ以降ブラウザはこの証明書について警告するか、拒否します。"
        "このインストーラが作成した証明書ではないため、そのまま使用します。同じ場所で更新するか、--ssl-cert で別の"
        "証明書を指定するか、次回の起動時に新しい自己署名証明書が作成されるように移動して下さい。";
    map["warn_ssl_cert_ended"] =
        "警告： 証明書 %s の有効期限は %s に切れており、ブラウザはこの証明書について警告するか、拒否します。"
        "このインストーラが作成した証明書ではないため、そのまま使用します。同じ場所で更新するか、--ssl-cert で別の"
        "証明書を指定するか、次回の起動時に新しい自己署名証明書が作成されるように移動して下さい。";
    // For a certificate named with --ssl-cert the advice to move the file away and get a new
    // self-signed one is left out; renewing it or naming another remains.
    map["warn_ssl_given_cert_ends"] =
        "警告： --ssl-cert で指定された証明書 %s は %s 以降は有効ではなく、それ以降ブラウザはこの"
        "証明書について警告するか、拒否します。この証明書はそのまま使用します。同じ場所で更新するか、--ssl-cert で"
        "別の証明書を指定して下さい。";
    map["warn_ssl_given_cert_ended"] =
        "警告： --ssl-cert で指定された証明書 %s の有効期限は %s に切れており、ブラウザはこの"
        "証明書について警告するか、拒否します。この証明書はそのまま使用します。同じ場所で更新するか、--ssl-cert で"
        "別の証明書を指定して下さい。";
    // Asked when there is nothing left to install: Yes starts an installation only for the sake of
    // the unfinished setup. The closing remark about the wait prepares the reader for a delay of
    // up to two minutes before anything happens.
    map["owed_setup_offered"] =
        "選択したものはすべてインストールされていますが、以前の実行で完了しなかった %s のセットアップがインストールを待っています。今すぐインストールを実行してセットアップを行いますか? インストールは、まずパッケージのデータベースで動作しているものが終了するのを待ちます（最大 2 分）。";
}
