/*
 * Stores the Japanese wording of the web pages in the member map, keyed by the same web_ names
 * that loadWebIt uses. The entries are grouped by the page that shows them, but the grouping has
 * no effect at run time: the key alone ties a text to its use. Japanese word order often differs
 * from Italian, so some fragments contain an inner gap for a value instead of ending where it
 * goes. Such a gap has to be checked against PlacesJa.cpp whenever the wording changes. The
 * literals are ordinary narrow strings, so source, compiler and served page must agree on the
 * character encoding.
 */
#include "../common/Messages.h"

// Japanese web group. The pages insert these texts unescaped; markup stands only in
// web_releases_no_avail and web_selfupgrade_autorefresh1. Where a sentence puts the page's
// value somewhere else than at its end, PlacesJa.cpp says where.
void Messages::messages_rep::loadWebJa() {
    // Every page
    map["web_caption"] = "Corvane 製品インストーラ";
    map["web_copyright"] = "1999-2010 Corvane";
    map["web_copyright_notice"] = "All rights reserved.";
    map["web_err_pl_responce_no_root"] = "バックエンドからの応答が正しくありません: ルートエレメントがありません";
    map["web_err_pl_responce_wrong_root"] = "バックエンドからの応答が正しくありません: ルートエレメントが間違っています";
    // Translates the word for the attribute, where the Italian text quotes its literal name,
    // "status".
    map["web_err_pl_responce_no_status"] = "バックエンドからの応答が正しくありません: ステータス属性がありません";

    // Login page
    map["web_intro1"] = "Corvane 製品をインストールおよびアップデートします:";
    // Follows the colon that ends web_intro1, so the name stands apart from the sentence. The
    // Italian pair instead runs on as one phrase, which is why the two languages cannot share
    // punctuation added between the pieces.
    map["web_intro2"] = "Corvane 製品インストーラ";
    map["web_language"] = "言語";
    map["web_user_notice"] =
        "OS のユーザアカウントにログインする必要があります。このアカウントにはソフトウェアをインストールする権限が割り当てられている必要があります。";
    map["web_login"] = "ログイン名";
    map["web_password"] = "パスワード";
    map["web_submit_user"] = "ログイン";
    map["web_bad_login"] =
        "ログインできません。ログイン名とパスワードが正しく入力されているか、およびユーザアカウントがシステムに存在するかを確認して下さい。";
    map["web_wait_note"] = "システム設定を読み込んでいます... 数分かかる場合があります";

    // Page headings and tabs
    map["web_short_intro"] = "Corvane 製品のインストールとアップデート";
    map["web_short_or_intro"] = "Corvane 製品のインストールまたはアップグレード";
    map["web_summary_page"] = "概要";
    map["web_preferences_page"] = "ソースとインストール設定のアップデート";

    // Summary page
    map["web_ins_upg_product"] = "製品のインストールまたはアップグレード";
    map["web_ins_upg_product_rem"] = "新しい製品をインストールするか、既存の製品をアップグレードします";
    map["web_update_components"] = "コンポーネントのアップデート";
    map["web_update_components_rem"] = "アップデートが入手可能なコンポーネントをアップデートします";
    map["web_add_components"] = "コンポーネントの追加";
    map["web_add_components_rem"] = "インストール済みの製品にコンポーネントを追加します";
    map["web_products_summary"] = "製品の概要:";
    map["web_product_upgrade_avail"] = "入手可能な最新バージョン:";
    map["web_product_update_avail"] = "コンポーネントのアップデートが入手可能です";
    map["web_product_not_installed"] = "インストールされていない";
    map["web_prodversion_details"] = "詳細";
    map["web_product_details"] = "製品の説明";
    // The literal is split inside the link tag, and the compiler joins the halves without adding
    // anything. The space after "<a" at the end of the first half is therefore essential: without
    // it the tag would become "<ahref" and the link would be lost. The single %s has to be kept
    // too.
    map["web_releases_no_avail"] =
        "ご使用の OS 用の製品がありません<br>選択したソースから、<br>( %s ) 入手可能です。<br><br><a "
        "href=\"preferences.html\">他のソースの使用</a>を試すことができます。<br>";
    map["web_vantrell_using"] = "Corvane 製品インストールを使用するに当たって、次に同意します:";
    map["web_terms_conditions"] = "諸条件";
    map["web_warn_server"] =
        "現在アップデートサーバにアクセスできません。そのため、入手可能な製品とインストール済みの製品およびアップデートに関する情報は表示できず、操作も実行できません。";
    map["web_try_reconnect"] = "再接続を試す";
    // Joins web_try_reconnect to web_check_settings, and web_warn_server_end closes the line. This
    // piece has no spaces or comma of its own, unlike the Italian one.
    map["web_warn_server_or"] = "または";
    map["web_check_settings"] = "アップデートサーバ設定の確認";
    map["web_warn_server_end"] = ".";
    map["web_selfupgrade_prepare"] = "新しいバージョンの Corvane 製品インストーラをダウンロードしています...";
    map["web_selfupgrade_ready"] = "Corvane 製品インストーラを更新しました";

    // Self-upgrade notice
    map["web_selfupgrade_autorefresh1"] =
        "このページはまもなく自動的に再表示されます。<br>再表示されない場合は、このをクリックして下さい";
    // This word belongs inside the preceding text, between "この" and "を", giving "このリンクをクリックして下さい".
    // Appending it at the end, as Italian does, would leave "この" without its noun.
    map["web_selfupgrade_autorefresh2"] = "リンク";
    map["web_selfupgrade_autorefresh3"] = ".";

    // Preferences page
    map["web_product_source"] = "Corvane 製品とアップデートのソース";
    map["web_download_from"] = "インストールファイルのダウンロード元";
    map["web_official_server"] = "オフィシャル Corvane アップデートサーバ";
    map["web_mirror_server"] = "ミラーサーバ";
    map["web_local_media"] = "ローカルメディア";
    map["web_storage_directory"] = "インストールファイルを保存するディレクトリ";
    // Wants the directory that contains the .inf3 file, while web_local_path wants the file
    // itself. Both end in a space that is part of the stored text.
    map["web_mirror_url"] = ".inf3 ファイルのあるディレクトリへのパス ";
    map["web_local_path"] = ".inf3 ファイルへの絶対パス ";
    map["web_proxy_using"] = "プロキシを使用して接続する";
    map["web_proxy_address"] = "プロキシのアドレスとポート";
    map["web_proxy_auth"] = "認証が必要";
    map["web_freebsd_ports"] = "FreeBSD ポート";
    map["web_ports_snapshot"] = "ポートのスナップショットを使用する";
    map["web_ports_tarball"] = "FreeBSD ポートコレクション TAR 書庫への URL";
    map["web_ports_unpack_dir"] = "ポートコレクションを展開するディレクトリ";
    map["web_ports_cvsup"] = "cvsup ユーティリティを使用してポートをアップデートします";
    map["web_ports_cvsup_url"] = "URL から";
    map["web_mastersite_override"] = "配布ファイルのデフォルトの場所を以下で置き換えます";
    map["web_mastersite_hint"] = "1 行に 1 つの URL またはローカルパス";
    map["web_installer_settings"] = "インストーラの設定";
    map["web_interface_language"] = "インターフェースの言語";
    map["web_save_preferences"] = "保存";
    map["web_discard_changes"] = "変更の破棄";
    map["web_required_preferences"] = " - 必須フィールド";
    map["web_bad_fields_values"] = "一部のフィールドに正しくない値が含まれています。正しい値を指定して下さい";
    // States the limits as words, with both ends included: 1 and 65535 are valid, 0 and 65536 are
    // not. The Italian message gives the same range, so a change of limits concerns both.
    map["web_bad_proxy_port"] = "1 から 65535 までのポート番号を指定して下さい";

    // Product selection page
    map["web_select_products"] = "インストールまたはアップグレードする製品を選択して下さい:";
    map["web_preview_components"] = "コンポーネントの選択のプレビュー";
    map["web_installed_version"] = "インストール済みのバージョン:";
    map["web_installation_type"] = "インストールタイプ:";
    map["web_upgrade_to"] = "次にアップグレード:";
    map["web_continue"] = "続行する";
    map["web_cancel_installation"] = "インストールのキャンセル";
    // Without apostrophes, the only escape needed is the doubled backslash: the map holds a
    // backslash and an n, and the script turns them into the dialog's line break.
    map["web_iup_cancel_confirm"] = "製品インストールが終了しませんでした。\\nキャンセルしてよろしいですか?";
    // Uses a real line break between its two sentences, not the backslash and n of the cancel
    // confirmations, so the two kinds of text cannot be exchanged.
    map["web_products_allready_installed"] =
        "最新の製品バージョンがインストール済みです。\n"
        "インストールは中止されます。";
    // The value comes first in this sentence, so nothing may be assumed to precede it: "X 2.0"
    // gives "X 2.0 のセットアップはまだ完了していません". There is one %s, as in Italian.
    map["web_release_setup_owed"] = "%s のセットアップはまだ完了していません。このバージョンをインストールすると、そのセットアップが実行されます。";
    map["web_bestwith_intro"] =
        "選択した製品バージョンはうまく連携しません。以下のように製品バージョンを選択することをお勧めします:";
    map["web_bestwith_outtro"] =
        "他の製品バージョンを選択するか、［続行］をクリックして選択した製品バージョンで続行して下さい";
    // The two adjacent spaces after "は" are the gap for the second name, not a slip: A and B give
    // "A は B があるとより良く動作します". Collapsing them to one would remove the blank on one side of B.
    map["web_works_better"] = " は  があるとより良く動作します";
    map["web_instead_of"] = "選択済み: ";

    // Component selection pages
    map["web_components_intro"] =
        "インストールまたはアップデートするコンポーネントを選択して下さい。インストールまたはアップデートしないコンポーネントは、チェックボックスの選択を外して下さい。新しい製品バージョンに代替コンポーネントが含まれている場合、現在使用中のコンポーネントにはアスタリスク (*) が付いています。";
    map["web_components_update"] =
        "以下はアップデートが入手可能なコンポーネントの一覧です。アップデートするコンポーネントを選択して下さい。";
    map["web_components_add"] =
        "追加するコンポーネントを選択して下さい。インストール済みのコンポーネントは自動的に選択されます。代替コンポーネントがある場合、現在選択中のコンポーネントにはアスタリスク (*) が付いています。";
    map["web_update_components_intro"] = "製品コンポーネントのアップデート";
    map["web_add_components_intro"] = "製品コンポーネントの追加";
    map["web_components_all_select"] = "全て選択";
    map["web_components_all_deselect"] = "選択なし";
    map["web_show_only_installed"] = "インストールされていないコンポーネントのみを表示する";
    map["web_compcount1"] = "";
    // The total goes into the double space after "全", and the selected count stands before the
    // text. With 3 selected out of 10, the line reads "3 個（全 10 個中） 選択済み". In Italian the total
    // comes after the whole middle piece instead.
    map["web_compcount2"] = " 個（全  個中）";
    map["web_compcount3"] = " 選択済み";
    map["web_components_deps_intro1"] =
        "選択したコンポーネントをインストールするには、以下のコンポーネントもインストールする必要があります:";
    map["web_components_deps_intro2"] = "";
    // A suffix: the component's name has to come before it, so the space is at the front. Placing
    // the name after it, as for the Italian "Per ", would reverse the phrase.
    map["web_compdep_for"] = " 用";
    map["web_components_deps_outtro"] =
        "必要な全てのコンポーネントをインストールするには、［続行］をクリックして下さい。コンポーネントのインストールをキャンセルするには、対応するチェックボックスの選択を外して下さい";
    map["web_install_product_legend1"] = "コンポーネントのステータス: ";
    map["web_install_product_legend2"] = "最新";
    map["web_install_product_legend3"] = "アップデート入手可能";
    map["web_install_product_legend4"] = "インストールされていない";
    map["web_cancel_modifying"] = "変更のキャンセル";
    map["web_cancel_updating"] = "アップデートのキャンセル";
    map["web_ac_cancel_confirm"] = "コンポーネントの追加が終了しませんでした。\\nキャンセルしてよろしいですか?";
    map["web_uc_cancel_confirm"] = "コンポーネントのアップデートが終了しませんでした。\\nキャンセルしてよろしいですか?";

    // Component settings page
    map["web_components_params"] =
        "インストールまたはアップグレードに選択した一部のコンポーネントでは、特定のパラメータを指定する必要があります。全てのフィールドが必須です。";
    map["web_bad_param_values"] = "一部のフィールドが空か、正しくない値が含まれています。必要な情報を指定して下さい";
    map["web_params_note"] = "全てのフィールドが必須です";
    // Repeats web_iup_cancel_confirm word for word under its own key, so a change of wording has
    // to be made in both entries.
    map["web_install_cancel_confirm"] = "製品インストールが終了しませんでした。\\nキャンセルしてよろしいですか?";
    map["web_err_pl_responce_no_prodname"] = "バックエンドからの応答が正しくありません: 製品名がありません";

    // Installation progress page
    map["web_progress_caption"] = "処理された製品:";
    map["web_progress_page"] = "インストールの進行状況";
    map["web_progress_install"] = "インストール";
    // Identical to web_upgrade_to, colon included, although the Italian pair differs by that
    // colon. Punctuation added by the page would therefore show up differently in the two
    // languages.
    map["web_progress_upgrade"] = "次にアップグレード:";
    map["web_progress_waiting"] = "待機中...";
    map["web_inprogress"] = "処理中...";
    map["web_progress_installed"] = "インストール済み";
    map["web_progress_upgraded"] = "アップグレード済み";
    map["web_operations_log"] = "操作ログ:";
    // The compiler joins both halves into one text, and the blank that ends the first half
    // separates the sentences. The 30 minutes are fixed wording and have to be kept in step with
    // the real idle limit by hand.
    map["web_progress_inactivity"] =
        "注： インストーラは非アクティブになって 30 分経過すると、自動的にクローズします。 "
        "そのような場合にインストーラの作業を続行するには、もう一度インストーラを起動する必要があります。";
    // The colon leads into a description of what the address would do, such as web_ask_once_stop.
    // web_ask_once_why gives the reason for asking: the address lacks the mark that the
    // installer's own pages add to links and forms.
    map["web_ask_once_address"] = "開いたアドレスはインストーラの動作を変更します:";
    map["web_ask_once_only_yours"] = "このアドレスをご自身で入力または選択した場合のみ続行して下さい。他のサイトのページにも含まれている可能性があります。";
    map["web_ask_once_go_on"] = "続行";
    map["web_ask_once_back"] = "インストーラに戻る";
    map["web_ask_once_why"] = "このアドレスには、インストーラ自身のページがすべてのリンクとフォームに付ける印がありません。お客様が開いたのか、他のサイトのページが開いたのかを判断できないため、確認しています。";
    map["web_ask_once_stop"] = "インストールを停止";
    map["web_ask_once_clear"] = "製品とコンポーネントの選択を破棄";
    // Rephrased as a heading with a colon, so the language name can stay at the end and no inner
    // gap is needed. web_ask_once_go_to takes its value in the same way.
    map["web_ask_once_language"] = "言語の変更: ";
    map["web_ask_once_go_to"] = "次のページに進む: ";

    // Keys that nothing shows
    map["web_ports_product_sn"] = "製品に付属するポートのスナップショットを使用する";
    map["web_global_params"] = "選択した全ての製品に適用されるグローバル設定";
    map["web_err_pl_responce"] = "製品の一覧を取得できません";
    map["web_err_pl_responce_no_products"] = "バックエンドからの応答が正しくありません: 製品一覧がありません";
    map["web_err_pl_responce_no_prodid"] = "バックエンドからの応答が正しくありません: 製品 ID がありません";

    // The progress page after a stop
    map["web_installation_stopped"] = "インストールは完了前に停止されました。";
}
