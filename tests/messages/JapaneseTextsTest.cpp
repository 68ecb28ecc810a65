// The Japanese catalogue as callers see it: the texts the design fixes, the keys left in
// English, the exact names that select it, and the values placed inside sentences (the help is
// TranslatedHelpTest's).
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/format.hpp>
#include <functional>
#include <set>
#include <vector>

#include "common/Messages.h"
#include "support/CatalogueCheck.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace japanesetextstest {

typedef std::map<std::string, std::string> TextMap;
using Side = Messages::Side;

class JapaneseTexts : public testutil::EnglishTest {};

TEST_F(JapaneseTexts, TextsThatCallersRelyOn) {
    Messages::setLocale("ja_JP");
    const std::string badAnswer = "BXAgent からの応答が正しくありません";
    const struct {
        const char* key;
        std::string text;
    } rows[] = {
        {"Vantrell", "Corvane 製品インストーラ"},
        {"hello_page_bottom", "N) 次のページ; Q) インストールのキャンセル\nアクションを選択して下さい [N]: "},
        // The errors group is stored last: its text wins over the console group's.
        {"err_rc_param", "rc ファイルに不明なパラメータがあります: "},
        {"err_bxag_badans", badAnswer},
        {"err_bxag_emptydta", badAnswer},
        {"err_bxag_emptysys", badAnswer},
        {"err_bxag_parseans", badAnswer},
        {"err_bxag_unknans", badAnswer},
        {"err_inf3_bcfg", "「config」ビルド属性がファイル %s に見つかりませんでした（%s 中）"},
        {"err_apt_chkdeps", "ディスクの空き領域が不足しているかパッケージの従属性に問題があり、\nパッケージをインストールできません"},
        {"web_compcount3", " 選択済み"},
        {"error_rep_none", ""},
        {"download_skipped", "md5 checksum が一致したため省略されました"},
    };
    for (const auto& row : rows) EXPECT_EQ(Messages::getMessage(row.key), row.text) << row.key;
    EXPECT_EQ(testutil::filledMessage("updating_mirror", {"10.4.1", "110503.12"}),
              "製品リリース 10.4.1、ビルド 110503.12 のミラーをアップデートしています");
    // The settings page's question names the component in its first line and keeps the prompt.
    const std::string body5 = testutil::filledMessage("options_page_body5", {"Mail"});
    EXPECT_EQ(body5.substr(0, body5.find('\n', 1)), "\nコンポーネント「Mail」: 必要な全てのパラメータが定義されました。");
    EXPECT_EQ(body5.substr(body5.size() - 5), "[N]: ");
}

// An end past the wait's bound where the run had changed the host before is its base text with
// what the run changed named before "nothing else was changed", as in English: the same
// sentences, the remark on the process in the base text's words, no ASCII brackets.
TEST_F(JapaneseTexts, AnEndThatNamesWhatTheRunChangedIsItsBaseTextWithTheChanges) {
    Messages::setLocale("ja_JP");
    const std::string nothing = "何も変更されていません", nothingElse = "%s その他は何も変更されていません";
    const std::pair<const char*, const char*> rows[] = {
        {"err_earlier_run_still_working_changed", "err_earlier_run_still_working"},
        {"err_earlier_run_still_working_web_changed", "err_earlier_run_still_working_web"},
        {"err_package_tool_still_working_changed", "err_package_tool_still_working"},
        {"err_left_work_still_working_changed", "err_left_work_still_working"},
        {"err_left_work_still_working_web_changed", "err_left_work_still_working_web"},
    };
    for (const auto& row : rows) {
        std::string expected = Messages::getMessage(row.second);
        const size_t at = expected.find(nothing);
        ASSERT_NE(at, std::string::npos) << row.second;
        expected.replace(at, nothing.size(), nothingElse);
        EXPECT_EQ(Messages::getMessage(row.first), expected) << row.first;
    }
}

// The keys the Japanese groups leave to the English catalogue: those its lists leave out, and
// one made of its values and brackets only.
const std::vector<std::string> englishFallbacks = {
    "download_completed", "install_ok_new", "mirroring_mode_is_deprecated", "process_configure_zypper_sources",
    "process_failed", "process_patches_installed", "process_restore_zypper_sources",
    "system_native_pkg_managers_disabled", "err_addrepo_zypper", "err_incompatible_products",
    "completion_undone_package"};

TEST_F(JapaneseTexts, KeysTheGroupsLackShowEnglishAndTheAddedOnesOnlyJapanese) {
    const TextMap english = Messages::messages_rep("C").map;
    const TextMap japanese = Messages::messages_rep("ja_JP.UTF-8").map;
    for (const std::string& key : englishFallbacks)
        EXPECT_EQ(japanese.at(key), english.at(key)) << key;
    for (const char* key : {"download_skipped", "updating_mirror", "err_apt_chkdeps"}) {
        EXPECT_TRUE(japanese.count(key)) << key;
        EXPECT_FALSE(english.count(key)) << key;
    }
    // Every other key of the English catalogue has a Japanese text (the copyright lines and
    // the empty or one-dot web texts are English on purpose).
    std::set<std::string> sameOnPurpose(englishFallbacks.begin(), englishFallbacks.end());
    sameOnPurpose.insert({"error_rep_none", "web_compcount1", "web_components_deps_intro2",
                          "web_selfupgrade_autorefresh3", "web_warn_server_end", "web_copyright",
                          "web_copyright_notice"});
    for (const auto& e : english)
        if (!sameOnPurpose.count(e.first)) {
            EXPECT_NE(japanese.at(e.first), e.second) << e.first;
        }
}

// Only the exact name loads the Japanese groups, from the environment as from the web's choice.
TEST_F(JapaneseTexts, OnlyTheExactNameSelectsJapanese) {
    const TextMap english = Messages::messages_rep("C").map;
    const TextMap japanese = Messages::messages_rep("ja_JP.UTF-8").map;
    for (const char* name : {"ja_JP", "ja_JP.utf8", "ja_JP.UTF8", "ja_JP.eucJP", "ja", "JA_JP.UTF-8"})
        EXPECT_EQ(Messages::messages_rep(name).map, english) << name;
    Messages::setLocale("ja-JP");
    EXPECT_EQ(Messages::getLocale(), "ja_JP.UTF-8");
    EXPECT_EQ(Messages::getMessage("Vantrell"), japanese.at("Vantrell"));
    for (const auto& row : {std::make_pair("ja_JP.utf8", english.at("hello_page_bottom")),
                            std::make_pair("ja_JP.UTF-8", japanese.at("hello_page_bottom"))}) {
        const std::string text = testutil::inChild([&] {
            ::setenv("LC_ALL", row.first, 1);
            Messages::resetForTest();
            return Messages::getMessage("hello_page_bottom");
        });
        EXPECT_EQ(text, row.second) << "LC_ALL=" << row.first << " (is the ja_JP.UTF-8 locale generated?)";
    }
}

// The only web text with a placeholder: the page fills it with the escaped description.
TEST_F(JapaneseTexts, NoProductsNoticeTakesOneDescription) {
    Messages::setLocale("ja_JP");
    const std::string filled = testutil::filledMessage("web_releases_no_avail", {"Debian &lt;5&gt; i386"});
    EXPECT_NE(filled.find("<br>( Debian &lt;5&gt; i386 ) 入手可能です。<br>"), std::string::npos) << filled;
    EXPECT_NE(filled.find("<a href=\"preferences.html\">他のソースの使用</a>"), std::string::npos) << filled;
}

// --- Values placed inside sentences. Each row is one line as the user sees it, built by the
// same call as its caller, under Japanese and under English (where it must stay the plain join
// of the English texts).

struct PlacedLine {
    const char* label;
    std::function<std::string()> line;
    std::string japanese;
    std::function<std::string()> englishJoin;
};

std::string text(const char* key) { return Messages::getMessage(key); }

std::vector<PlacedLine> placedLines() {
    return {
        {"two packages installed", [] { return Messages::placeValue("install_install_package", "vim-9.0, mc-4.8"); },
         "パッケージ vim-9.0, mc-4.8 をインストールしています",
         [] { return text("install_install_package") + "vim-9.0, mc-4.8"; }},
        {"packages removed", [] { return Messages::placeValue("install_remove", "oldpkg"); },
         "パッケージ oldpkg を削除しています", [] { return text("install_remove") + "oldpkg"; }},
        {"settings count", [] { return Messages::placeValue("options_page_body1", "3", Side::Before); },
         "インストール対象に選択された 3 個のコンポーネントでは、特定の設定を指定する必要があります。\n",
         [] { return "3" + text("options_page_body1"); }},
        {"component list header", [] { return Messages::placeValue("components_page_hdr1", "Beta Mail"); },
         "Beta Mail のメインコンポーネント一覧", [] { return text("components_page_hdr1") + "Beta Mail"; }},
        {"proxy user", [] { return Messages::placeValue("proxy_auth", "bob"); }, " プロキシで認証する（ユーザ bob）",
         [] { return text("proxy_auth") + "bob"; }},
        {"new packages",
         [] { return Messages::lineAround("packages_page_body1", "2", "packages_page_body2"); },
         "製品を正しく動作させるには、システムに見つからなかった 2 個の\nパッケージが必要です。\n",
         [] { return text("packages_page_body1") + "2" + text("packages_page_body2"); }},
        {"upgraded packages",
         [] { return Messages::lineAround("packages_page_body3", "1", "packages_page_body4"); },
         "製品をインストールするには、1 個のパッケージを\nアップグレードする必要があります。\n",
         [] { return text("packages_page_body3") + "1" + text("packages_page_body4"); }},
        {"removed packages",
         [] { return Messages::lineAround("packages_page_body5", "4", "packages_page_body6"); },
         "4 パッケージはインストールされていますが削除されます。\n",
         [] { return text("packages_page_body5") + "4" + text("packages_page_body6"); }},
        {"upgrade question",
         [] { return Messages::lineAround("releases_upgrade_request1", "Alpha Server 1.0", "releases_upgrade_request2"); },
         "ご使用の製品バージョン Alpha Server 1.0 がインストールされました。\nアップグレードしますか?",
         [] { return text("releases_upgrade_request1") + "Alpha Server 1.0" + text("releases_upgrade_request2"); }},
        {"disk-space directory",
         [] { return Messages::lineAround("diskspace_page_body1", "/var/cache/vantrell", nullptr, "'."); },
         "製品と OS パッケージがダウンロードされてディレクトリに保存されます: 「/var/cache/vantrell」",
         [] { return text("diskspace_page_body1") + "/var/cache/vantrell'."; }},
        {"directory scan", [] { return Messages::placeValue("read_dir_pkglist", "/mnt/updates"); },
         "ディレクトリ /mnt/updates からパッケージの一覧を読み取っています...",
         [] { return text("read_dir_pkglist") + "/mnt/updates"; }},
        {"source of products", [] { return Messages::placeValue("source_product_source", "ローカルメディア"); },
         " ローカルメディアから製品をインストールします", [] { return text("source_product_source") + "ローカルメディア"; }},
        {"port update host", [] { return Messages::placeValue("ports_update_by", "cvsup.example.org"); },
         "cvsup.example.org によるアップデートポート", [] { return text("ports_update_by") + "cvsup.example.org"; }},
        {"counter halves", [] {
             const auto around = Messages::aroundValue("web_compcount2");
             return "(" + text("web_compcount1") + "3" + around.first + "10" + around.second + text("web_compcount3") + ")";
         },
         "(3 個（全 10 個中） 選択済み)",
         [] { return "(" + text("web_compcount1") + "3" + text("web_compcount2") + "10" + text("web_compcount3") + ")"; }},
        {"dependency item", [] { return Messages::placeValue("web_compdep_for", "Webmail") + ": IMAP"; },
         "Webmail 用: IMAP", [] { return text("web_compdep_for") + "Webmail: IMAP"; }},
    };
}

TEST_F(JapaneseTexts, ValuesStandAtTheirPlaceOnce) {
    Messages::setLocale("ja_JP");
    for (const PlacedLine& row : placedLines()) EXPECT_EQ(row.line(), row.japanese) << row.label;
}

TEST_F(JapaneseTexts, EnglishLinesStayThePlainJoin) {
    for (const char* locale : {"en_US", "it_IT"}) {
        Messages::setLocale(locale);
        for (const PlacedLine& row : placedLines()) EXPECT_EQ(row.line(), row.englishJoin()) << locale << " " << row.label;
    }
    Messages::setLocale("en_US");
    EXPECT_EQ(Messages::aroundValue("proxy_auth"), std::make_pair(std::string(" Authenticate at proxy as user "), std::string()));
    EXPECT_EQ(Messages::aroundValue("options_page_body1", Side::Before),
              std::make_pair(std::string(), Messages::getMessage("options_page_body1")));
}

// Values are written as they are: braces in a value are no pieces of the line's form.
TEST_F(JapaneseTexts, LineFormsTakeValuesLiterally) {
    Messages::setLocale("ja_JP");
    EXPECT_EQ(Messages::lineAround("releases_upgrade_request1", "{second} {value}", "releases_upgrade_request2"),
              "ご使用の製品バージョン {second} {value} がインストールされました。\nアップグレードしますか?");
    EXPECT_EQ(Messages::lineAround("diskspace_page_body1", "/tmp/{first}", nullptr, "'."),
              "製品と OS パッケージがダウンロードされてディレクトリに保存されます: 「/tmp/{first}」");
}

}  // namespace japanesetextstest
