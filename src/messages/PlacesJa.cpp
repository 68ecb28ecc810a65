#include "../common/Messages.h"

// Where the Japanese sentences put the value that a caller writes next to a text. Each entry
// is the end of the stored text that follows the value; the whole text when the value goes in
// front of it. Stored after the three Japanese groups, so every tail ends its text.
void Messages::messages_rep::loadPlacesJa() {
    // Console
    places["err_chk_md5"] = " のチェックサムの計算に失敗しました";
    places["err_comp_version"] = " のバージョンを確認できません";
    places["err_read_port_options"] = " のデフォルトオプションの読み取りに失敗しました";
    places["err_read_prodsinfo"] = " から製品情報を読み取れませんでした";
    places["err_rm_tmpdir"] = " の削除に失敗しました";
    places["err_set_port_options"] = " のオプションの設定に失敗しました";
    places["install_install_package"] = " をインストールしています";
    places["install_install_port"] = " をインストールしています";
    places["install_remove"] = " を削除しています";
    places["install_upgrade_port"] = " をアップグレードしています";
    places["options_page_body1"] = " 個のコンポーネントでは、特定の設定を指定する必要があります。\n";
    places["packages_page_body2"] = " 個の\nパッケージが必要です。\n";
    places["packages_page_body4"] = " 個のパッケージを\nアップグレードする必要があります。\n";
    places["packages_page_body9"] = " に保存されます";
    places["proxy_auth"] = "）";
    places["read_dir_pkglist"] = " からパッケージの一覧を読み取っています...";
    places["releases_upgrade_request1"] = " です";
    places["source_product_source"] = "から製品をインストールします";
    places["source_system_source"] = "から必要なシステムパッケージをインストールします";
    places["components_page_hdr1"] = " のメインコンポーネント一覧";
    places["err_port_mtime"] = " からポート作成時間の取得に失敗しました";
    places["ports_update_by"] = " によるアップデートポート";

    // Web
    places["web_compcount2"] = " 個中）";
    places["web_selfupgrade_autorefresh1"] = "をクリックして下さい";
    places["web_works_better"] = " があるとより良く動作します";
    places["web_compdep_for"] = " 用";

    // Lines of two texts around one value, as one sentence that names the value once. The
    // packages page's count lines are the second text's sentence alone; the upgrade question
    // ends the first text's sentence with the second text; the disk-space sentence has no
    // place for the directory, which follows it in corner brackets.
    lineForms["packages_page_body1"] = "{second-placed}";
    lineForms["packages_page_body3"] = "{second-placed}";
    lineForms["packages_page_body5"] = "{second-placed}";
    lineForms["releases_upgrade_request1"] = "{first-before}{value}{second}";
    lineForms["diskspace_page_body1"] = "{first}: 「{value}」";
}
