// The simplified and the traditional Chinese catalogues as callers see them: the texts callers
// rely on, the keys left in English, the exact names that select each, and the lines callers
// build from a text and a value (the help is TranslatedHelpTest's, the rules on every text the
// conformance test's). The two languages share one layout, so one table of checks serves both;
// ChineseTwinTexts holds the checks that compare them.
#include <gtest/gtest.h>

#include <functional>

#include "common/Messages.h"
#include "support/CatalogueCheck.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

namespace {

// Checks the message catalogue from outside, with one table of expected texts per language and one
// set of parameterized tests that runs over both. Each test gets a pointer to a table. Tests of
// finished texts first call Messages::setLocale and then read through getMessage and the helpers
// that join a text and a value, while tests of catalogue contents build messages_rep objects by
// name and look into their map. The tables are filled by position, so their entries must follow
// the field order of Chinese, and their last list must follow the row order of
// LinesAsTheUserSeesThem.
typedef std::map<std::string, std::string> TextMap;
// Pointer to a member function that takes no arguments, so a table can name its loaders and a test
// can run them on a messages_rep of its own with (rep.*f)().
typedef void (Messages::messages_rep::*Filler)();
typedef Messages::messages_rep Rep;
using Side = Messages::Side;

// One expected text: the key, the values to fill in and the finished result. The values stand in
// the order the text takes them, so {"3", "5"} gives "3/5" and not "5/3"; the list stays empty for
// a text read as it is.
struct TextRow {
    const char* key;
    std::vector<std::string> values;
    std::string text;
};

// What one language's lines read, in the order of the rows of LinesAsTheUserSeesThem.
struct Chinese {
    const char* lang;      // the web's choice
    const char* locale;    // the exact name
    const char* legacy;    // the language's older encoding, which selects English
    // The order matters because err_rc_param is stored by two groups and the later filler
    // overwrites the earlier one in the map.
    Filler fillers[3];     // console, web, errors
    std::string name;      // Vantrell
    std::string selected;  // web_compcount3
    std::vector<TextRow> texts;
    std::string downgradeFirstLine;
    std::vector<std::string> lines;
};

// The wording that five err_bxag_ keys share. lang is a plain char pointer, so one side is made a
// std::string to compare characters and not addresses. Any language other than zh_CN gets the
// traditional wording.
std::string badAnswer(const Chinese& c) { return c.lang == std::string("zh_CN") ? "来自 BXAgent 的错误响应。" : "來自 BXAgent 的錯誤回應。"; }

// Tests recognise this object by its address as well as by its contents, so it must be passed on
// by pointer and not copied.
const Chinese simplified = {
    "zh_CN",
    "zh_CN.UTF-8",
    "zh_CN.GB2312",
    {&Rep::loadConsoleZhCn, &Rep::loadWebZhCn, &Rep::loadErrorsZhCn},
    "Corvane产品安装程序",
    "已选",
    {
        {"hello_page_bottom", {}, "N) 下一页；Q) 取消安装\n选择操作[N]: "},
        {"components_page_num_selected", {"3", "5"}, "3/5组件已选"},
        // The errors group is stored last: its naming rule wins over the console's warning.
        {"err_rc_param", {}, "参数名必须以字母开始。"},
        {"err_apt_chkdeps", {}, "因程序包依赖项问题，导致无法安装程序包。"},
        {"param_password_too_short", {"8"}, "指定的密码太短。密码最少应有8个字符。"},
        {"err_no_diskspace", {"/var", "120"}, "/var 中没有足够的空闲磁盘空间，您需要释放 120 MB。"},
        {"err_bool_val", {"maybe", "DEBUG"},
         "您指定了错误的值“maybe”，该值不适用于参数“DEBUG”。\n对于此参数，您仅可以使用“yes”或“no”值。"},
        {"err_inf3_root", {"/tmp/products.inf3"}, "未在文件 /tmp/products.inf3 中找到 XML 根元素"},
        {"err_copy3", {"/tmp/a.conf", "/etc/a.conf"}, "无法将文件 /tmp/a.conf 复制到 /etc/a.conf，因为已存在同名文件。"},
        {"err_rename", {"a", "b", "busy"}, "无法将文件 a 重命名为 b：busy"},
        {"err_self_upgrade_failed", {}, "无法获取最新版Corvane产品安装程序: "},
        {"err_yum_version_unsupported", {}, "请在系统中安装最新更新，并重试。"},
        {"err_rpm_info_brief", {}, "无法检索系统中所安装程序包的详细信息：\n从 rpm 实用程序读取输出失败。"},
        {"err_rpm_info_full_read_done", {}, "无法检索系统中所安装程序包的详细信息：\n从 rpm 实用程序读取输出失败。"},
        {"download_skipped", {}, "因md5校验和匹配而跳过。"},
        {"updating_mirror", {"10.4.1", "110503.12"}, "正在更新产品版本镜像 10.4.1，版本 110503.12。"},
        {"web_releases_no_avail", {"CentOS 5 i386"},
         "所选来源中没有<br>( CentOS 5 i386 )适用于<br>您操作系统的产品。<br><br>"
         "请使用<a href=\"preferences.html\">其他来源</a>。<br>"},
        {"web_ac_cancel_confirm", {}, "添加组件未完成。\\n仍要取消？"},
        {"web_warn_server_or", {}, ", 或"},
    },
    "您的系统中已安装较新版的vim程序包。",
    {
        "正在安装程序包a, b",
        "有3个程序包为产品正常运行所必需\n但未在您的系统中找到。\n",
        "有2个程序包已安装，但将被删除。\n",
        "您已安装此版Alpha Server 1.0产品。您想要升级此产品吗？",
        "主组件列表Beta Mail",
        "3 个所选安装组件需要您指定特定设置。\n",
        " 在代理服务器上进行验证，用户为 bob",
        "安装产品表单本地介质",
        "安装类型 / Mail",
        "(3/10已选)",
        "Alpha v.1.0与Beta v.2.0搭配工作良好.<br />",
        "适用于Webmail: IMAP",
    },
};

// The list of texts may differ in length from the simplified one, and has two more rows at its
// end, because each row carries its own key. The closing list of lines has no keys and must keep
// the same twelve positions in both tables.
const Chinese traditional = {
    "zh_TW",
    "zh_TW.UTF-8",
    "zh_TW.Big5",
    {&Rep::loadConsoleZhTw, &Rep::loadWebZhTw, &Rep::loadErrorsZhTw},
    "Corvane產品安裝程式",
    "已選",
    {
        {"hello_page_bottom", {}, "N) 下一頁；Q) 取消安裝\n選擇操作[N]: "},
        {"components_page_num_selected", {"3", "5"}, "3/5組件已選"},
        {"err_rc_param", {}, "參數名必須以字母開始。"},
        {"err_apt_chkdeps", {}, "因程式包依賴項問題，導致無法安裝程式包。"},
        {"param_password_too_short", {"8"}, "指定的密碼太短。密碼最少應有8個字元。"},
        {"err_no_diskspace", {"/var", "120"}, "/var 中沒有足夠的閒置磁碟空間，您需要釋放 120 MB。"},
        {"err_bool_val", {"maybe", "DEBUG"},
         "您指定了錯誤的值“maybe”，該值不適用於參數“DEBUG”。\n對於此參數，您僅可以使用“yes”或“no”值。"},
        {"err_inf3_root", {"/tmp/products.inf3"}, "未在檔案 /tmp/products.inf3 中找到 XML 根元素"},
        {"err_copy3", {"/tmp/a.conf", "/etc/a.conf"}, "無法將檔案 /tmp/a.conf 複製到 /etc/a.conf，因為已存在同名檔案。"},
        {"err_rename", {"a", "b", "busy"}, "無法將檔案 a 重新命名為 b：busy"},
        {"err_self_upgrade_failed", {}, "無法獲取最新版Corvane產品安裝程式: "},
        {"err_yum_version_unsupported", {}, "請在系統中安裝最新更新，並重試。"},
        {"err_rpm_info_brief", {}, "無法擷取系統中所安裝程式包的詳細資訊：\n從 rpm 實用程式讀取輸出失敗。"},
        {"err_rpm_info_full_read_done", {}, "無法擷取系統中所安裝程式包的詳細資訊：\n從 rpm 實用程式讀取輸出失敗。"},
        {"download_skipped", {}, "因md5校驗和比對而跳過。"},
        {"updating_mirror", {"10.4.1", "110503.12"}, "正在更新產品版本鏡像 10.4.1，版本 110503.12。"},
        {"web_releases_no_avail", {"CentOS 5 i386"},
         "所選來源中沒有<br>( CentOS 5 i386 )適用於<br>您作業系統的產品。<br><br>"
         "請使用<a href=\"preferences.html\">其他來源</a>。<br>"},
        {"web_ac_cancel_confirm", {}, "新增組件未完成。\\n仍要取消？"},
        {"web_warn_server_or", {}, ", 或"},
        {"web_proxy_using", {}, "使用Proxy伺服器連線"},
        {"err_zypper_version_unsupported", {}, "偵測到不受支援的Zypper版本(至少需0.11.6)。\n不會繼續安裝"},
    },
    "您的系統中已安裝較新版的vim套裝程式。",
    {
        "正在安裝程式包a, b",
        "包括在3您的系統中無法找到但為確保產品功能\n正常所需的套裝程式。\n",
        "包括2個程式包已安裝，但將被刪除。\n",
        "您已安裝此版Alpha Server 1.0產品。您想要升級此產品嗎？",
        "主組件清單Beta Mail",
        "3 個所選安裝組件需要您指定特定設定。\n",
        " 在代理伺服器上進行驗證，使用者為 bob",
        "安裝產品表單本機媒體",
        "安裝類型 / Mail",
        "(3/10已選)",
        "Alpha v.1.0與Beta v.2.0搭配工作良好.<br />",
        "適用於Webmail: IMAP",
    },
};

// GoogleTest finds this overload through the namespace of Chinese and prints, for example, zh_TW
// for a parameter where it would otherwise print a pointer value.
void PrintTo(const Chinese* c, std::ostream* os) { *os << c->lang; }

// WithParamInterface is added beside the EnglishTest base so that TEST_P and GetParam work on a
// fixture that does not derive from TestWithParam.
class ChineseTexts : public testutil::EnglishTest, public ::testing::WithParamInterface<const Chinese*> {};

TEST_P(ChineseTexts, TextsThatCallersRelyOn) {
    const Chinese& c = *GetParam();
    // Must come before the lookups: getMessage takes no language and answers in the one chosen
    // here.
    Messages::setLocale(c.lang);
    EXPECT_EQ(Messages::getMessage("Vantrell"), c.name);
    // The key exists with an empty text, in English too, as the list of equal texts further down
    // shows.
    EXPECT_EQ(Messages::getMessage("error_rep_none"), "");
    for (const char* key : {"err_bxag_badans", "err_bxag_emptydta", "err_bxag_emptysys", "err_bxag_parseans", "err_bxag_unknans"})
        EXPECT_EQ(Messages::getMessage(key), badAnswer(c)) << key;
    // A failure names the key, as the rows share this one statement.
    for (const TextRow& row : c.texts) EXPECT_EQ(testutil::filledMessage(row.key, row.values), row.text) << row.key;
}

// The two long texts whose lines the user copies from: the rc-file line and the commands.
TEST_P(ChineseTexts, DowngradeAndCertificateLines) {
    Messages::setLocale(GetParam()->lang);
    const std::vector<std::string> downgrade = testutil::splitLines(testutil::filledMessage("err_downgrade", {"vim"}));
    ASSERT_EQ(downgrade.size(), 16u);
    EXPECT_EQ(downgrade[0], GetParam()->downgradeFirstLine);
    for (size_t blank : {2, 8, 10}) EXPECT_EQ(downgrade[blank], " ") << "line " << blank + 1;
    EXPECT_EQ(downgrade[9], "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"");
    // Together with the next check this demands exactly one blank at the end: the last character
    // is a blank and the one before it is not.
    EXPECT_EQ(downgrade[12].back(), ' ');
    EXPECT_NE(downgrade[12][downgrade[12].size() - 2], ' ');

    const std::string ssl = Messages::getMessage("err_ssl_strong_recomended");
    ASSERT_EQ(ssl.back(), '\n');
    // The closing line feed, checked just above, is cut off first so that the count of eight
    // covers only the lines of text.
    const std::vector<std::string> lines = testutil::splitLines(ssl.substr(0, ssl.size() - 1));
    ASSERT_EQ(lines.size(), 8u);
    // Lengths here are bytes of UTF-8: two Chinese characters of three bytes each, a colon and a
    // blank make 8.
    EXPECT_EQ(lines[0].compare(0, 8, "警告: "), 0);
    EXPECT_EQ(lines[2], "installer_file_name --web-interface --ssl-cert");
    EXPECT_EQ(lines[3].compare(0, 24, "/root/my_server_cert.pem"), 0);
    // The full-width stop takes three bytes and the blank one, hence 4.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 4), "。 ");
    EXPECT_EQ(lines[7], "installer_file_name --web-interface --without-ssl。");
}

TEST_P(ChineseTexts, KeysTheGroupsLackShowEnglishAndTheAddedOnesOnlyChinese) {
    const Chinese& c = *GetParam();
    // Both maps are built directly from a name, so this test does not depend on a language chosen
    // with setLocale.
    const TextMap english = Messages::messages_rep("C").map;
    const TextMap chinese = Messages::messages_rep(c.locale).map;
    for (const char* key :
         {"download_completed", "install_ok_new", "mirroring_mode_is_deprecated", "process_configure_zypper_sources",
          "process_failed", "process_patches_installed", "process_restore_zypper_sources",
          "system_native_pkg_managers_disabled", "err_addrepo_zypper", "err_incompatible_products"})
        EXPECT_EQ(chinese.at(key), english.at(key)) << key;
    // Pins one text literally, as the loop above would also pass if both maps held the same wrong
    // text.
    EXPECT_EQ(chinese.at("install_ok_new"), "The installation was finished successfully.");
    for (const char* key : {"download_skipped", "updating_mirror", "err_apt_chkdeps"}) {
        EXPECT_EQ(english.count(key), 0u) << key;
        EXPECT_EQ(chinese.count(key), 1u) << key;
    }
    // Of what the three groups store, only these texts read as in English.
    Messages::messages_rep stored("C");
    // The constructor has already loaded the English texts; without this they would be counted and
    // compared as if the Chinese fillers had stored them.
    stored.map.clear();
    for (Filler f : c.fillers) (stored.*f)();
    // The sum is 805: a key stored by two groups leaves one entry in the map, so it is taken off
    // once.
    EXPECT_EQ(stored.map.size(), 337u + 137u + 332u - 1u) << "err_rc_param stands in two groups";
    std::set<std::string> same;
    // Keys that English lacks are skipped by the count, which also keeps at() from throwing on
    // them.
    for (const auto& t : stored.map)
        if (english.count(t.first) && english.at(t.first) == t.second) same.insert(t.first);
    // The set is exact in both directions: a text left untranslated adds a key, and one of these
    // five given its own wording removes one.
    EXPECT_EQ(same, (std::set<std::string>{"error_rep_none", "web_compcount1", "web_components_deps_intro2",
                                            "web_selfupgrade_autorefresh3", "web_warn_server_end"}));
}

TEST_P(ChineseTexts, OnlyTheExactNameSelectsTheLanguage) {
    const Chinese& c = *GetParam();
    // Compares addresses, which works because the parameter points at one of the two table objects
    // themselves.
    const Chinese& other = &c == &simplified ? traditional : simplified;
    EXPECT_EQ(Messages::messages_rep(c.locale).map.at("Vantrell"), c.name);
    std::string hyphen = c.lang;
    // Index 2 is the underscore, so zh_CN becomes zh-CN.
    hyphen[2] = '-';
    // These names go straight to messages_rep, which does not complete them: even the bare zh_CN
    // fails here, though setLocale accepts it below. The check is only that this language is not
    // chosen; the other language's exact name is in the list as well.
    for (const std::string& name : {std::string(c.lang), std::string(c.lang) + ".utf8", std::string(c.legacy),
                                    std::string(c.locale) + "@x", std::string(other.locale), hyphen + ".UTF-8"})
        EXPECT_NE(Messages::messages_rep(name).map.at("Vantrell"), c.name) << name;
    // The web's choices with an underscore or a hyphen are completed to the exact name.
    for (const std::string& choice : {std::string(c.lang), hyphen}) {
        Messages::setLocale(choice);
        // The name read back is the completed one, so both zh-TW and zh_TW end as zh_TW.UTF-8.
        EXPECT_EQ(Messages::getLocale(), c.locale) << choice;
        EXPECT_EQ(Messages::getMessage("web_compcount3"), c.selected) << choice;
    }
}

// --- Lines as callers build them from a text and a value. The console runs the value straight
// into the text; only the product selection notice places it inside its sentence.

std::string text(const char* key) { return Messages::getMessage(key); }

TEST_P(ChineseTexts, LinesAsTheUserSeesThem) {
    Messages::setLocale(GetParam()->lang);
    // Each row holds a function and not a finished string, so its text is looked up when the loop
    // calls it. A new row needs a line at the same position in both tables.
    const struct {
        const char* label;
        std::function<std::string()> line;
    } rows[] = {
        {"two packages installed", [] { return Messages::placeValue("install_install_package", "a, b"); }},
        {"new packages", [] { return Messages::lineAround("packages_page_body1", "3", "packages_page_body2"); }},
        {"removed packages", [] { return Messages::lineAround("packages_page_body5", "2", "packages_page_body6"); }},
        {"upgrade question",
         [] { return Messages::lineAround("releases_upgrade_request1", "Alpha Server 1.0", "releases_upgrade_request2"); }},
        {"component list header", [] { return Messages::placeValue("components_page_hdr1", "Beta Mail"); }},
        {"settings count", [] { return Messages::placeValue("options_page_body1", "3", Side::Before); }},
        {"proxy user", [] { return Messages::placeValue("proxy_auth", "bob"); }},
        {"product source", [] { return Messages::placeValue("source_product_source", text("source_from_local")); }},
        {"group header", [] { return text("components_page_hdr") + " / " + "Mail"; }},
        {"counter", [] {
             // The text is split at the place of its value, and the two halves go around the
             // second number.
             const auto around = Messages::aroundValue("web_compcount2");
             // For simplified Chinese the pieces are "(", an empty web_compcount1, "3", "/", "10",
             // an empty second half, "已选" and ")", which give "(3/10已选)".
             return "(" + text("web_compcount1") + "3" + around.first + "10" + around.second + text("web_compcount3") + ")";
         }},
        {"recommended version", [] {
             // Here the split text stands between two products: the first half follows the first
             // name and the second half follows the second.
             const auto around = Messages::aroundValue("web_works_better");
             return "Alpha v.1.0" + around.first + "Beta v.2.0" + around.second + ".<br />";
         }},
        {"dependency item", [] { return Messages::placeValue("web_compdep_for", "Webmail") + ": IMAP"; }},
    };
    // Rows and expected lines are matched by index alone, so unequal counts stop the test before
    // the loop can read past the end of rows.
    ASSERT_EQ(GetParam()->lines.size(), sizeof rows / sizeof rows[0]);
    for (size_t i = 0; i < GetParam()->lines.size(); ++i) EXPECT_EQ(rows[i].line(), GetParam()->lines[i]) << rows[i].label;
}

// Runs each TEST_P of the fixture once per table, so the five tests become ten.
INSTANTIATE_TEST_SUITE_P(Languages, ChineseTexts, ::testing::Values(&simplified, &traditional),
                         [](const ::testing::TestParamInfo<const Chinese*>& info) {
                             // The suffix makes names such as
                             // Languages/ChineseTexts.LinesAsTheUserSeesThem/Traditional.
                             // GoogleTest requires it to be unique for each parameter and free of
                             // blanks and hyphens.
                             return std::string(info.param == &simplified ? "Simplified" : "Traditional");
                         });

}  // namespace
