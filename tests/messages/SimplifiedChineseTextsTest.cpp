// The simplified Chinese catalogue as callers see it: the texts callers rely on, the keys left in
// English, the exact names that select it, and the lines callers build from a text and a value
// (the help is TranslatedHelpTest's, the rules on every text the conformance test's).
#include <gtest/gtest.h>

#include <functional>

#include "common/Messages.h"
#include "support/CatalogueCheck.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

namespace {

// Key to text, as a messages_rep keeps it in its map member, so a whole catalogue can be held by
// value and compared after the rep it came from is gone.
typedef std::map<std::string, std::string> TextMap;
using Side = Messages::Side;

class SimplifiedChineseTexts : public testutil::EnglishTest {};

TEST_F(SimplifiedChineseTexts, TextsThatCallersRelyOn) {
    Messages::setLocale("zh_CN");
    // One text serves the five err_bxag_ keys below, so a change to the wording of any single one
    // of them fails its row.
    const std::string badAnswer = "来自 BXAgent 的错误响应。";
    const std::string rpmOutput = "无法检索系统中所安装程序包的详细信息：\n从 rpm 实用程序读取输出失败。";
    const struct {
        const char* key;
        // In the order the text shows them: {"3", "5"} gives 3/5, and {"/var", "120"} names the
        // path first and the megabytes second. The list is empty for a text that is compared as
        // stored.
        std::vector<std::string> values;
        std::string text;
    } rows[] = {
        {"Vantrell", {}, "Corvane产品安装程序"},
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
        {"err_self_upgrade_failed", {}, "无法获取最新版Corvane产品安装程序: "},
        {"err_yum_version_unsupported", {}, "请在系统中安装最新更新，并重试。"},
        {"err_bxag_badans", {}, badAnswer},
        {"err_bxag_emptydta", {}, badAnswer},
        {"err_bxag_emptysys", {}, badAnswer},
        {"err_bxag_parseans", {}, badAnswer},
        {"err_bxag_unknans", {}, badAnswer},
        {"err_rpm_info_brief", {}, rpmOutput},
        {"err_rpm_info_full_read_done", {}, rpmOutput},
        {"error_rep_none", {}, ""},
        {"download_skipped", {}, "因md5校验和匹配而跳过。"},
        {"updating_mirror", {"10.4.1", "110503.12"}, "正在更新产品版本镜像 10.4.1，版本 110503.12。"},
        {"web_releases_no_avail", {"CentOS 5 i386"},
         "所选来源中没有<br>( CentOS 5 i386 )适用于<br>您操作系统的产品。<br><br>"
         "请使用<a href=\"preferences.html\">其他来源</a>。<br>"},
        {"web_ac_cancel_confirm", {}, "添加组件未完成。\\n仍要取消？"},
    };
    // EXPECT rather than ASSERT, so one run reports all the rows that differ, each by its key.
    for (const auto& row : rows) EXPECT_EQ(testutil::filledMessage(row.key, row.values), row.text) << row.key;
}

// The two long texts whose lines the user copies from: the rc-file line and the commands.
TEST_F(SimplifiedChineseTexts, DowngradeAndCertificateLines) {
    Messages::setLocale("zh_CN");
    const std::vector<std::string> downgrade = testutil::splitLines(testutil::filledMessage("err_downgrade", {"vim"}));
    // Must stop the test when the count is wrong, because the lines below are read by index up to
    // 12.
    ASSERT_EQ(downgrade.size(), 16u);
    EXPECT_EQ(downgrade[0], "您的系统中已安装较新版的vim程序包。");
    for (size_t blank : {2, 8, 10}) EXPECT_EQ(downgrade[blank], " ") << "line " << blank + 1;
    EXPECT_EQ(downgrade[9], "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"");
    // Together with the next check this demands exactly one blank at the end of the line: the last
    // character is a blank, the one before it is not.
    EXPECT_EQ(downgrade[12].back(), ' ');
    EXPECT_NE(downgrade[12][downgrade[12].size() - 2], ' ');

    const std::string ssl = Messages::getMessage("err_ssl_strong_recomended");
    ASSERT_EQ(ssl.back(), '\n');
    // The final newline has just been checked and is cut off here, so the 8 lines counted next are
    // lines of text.
    const std::vector<std::string> lines = testutil::splitLines(ssl.substr(0, ssl.size() - 1));
    ASSERT_EQ(lines.size(), 8u);
    // Lengths in these checks are bytes of UTF-8, not characters: the two Chinese characters take
    // 3 bytes each, and the colon and the blank make 8.
    EXPECT_EQ(lines[0].compare(0, 8, "警告: "), 0);
    EXPECT_EQ(lines[2], "installer_file_name --web-interface --ssl-cert");
    EXPECT_EQ(lines[3].compare(0, 24, "/root/my_server_cert.pem"), 0);
    // Four bytes: the full-width stop takes 3 and the blank after it 1.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 4), "。 ");
    EXPECT_EQ(lines[7], "installer_file_name --web-interface --without-ssl。");
}

TEST_F(SimplifiedChineseTexts, KeysTheGroupsLackShowEnglishAndTheAddedOnesOnlyChinese) {
    // The reps are temporaries that end with their statement, so the maps are kept by value. The
    // constructor gets the full name, because unlike setLocale it does not take "zh_CN" for
    // Chinese.
    const TextMap english = Messages::messages_rep("C").map;
    const TextMap chinese = Messages::messages_rep("zh_CN.UTF-8").map;
    // Here at() throws when a key is missing from either map, which fails the test as a difference
    // would.
    for (const char* key :
         {"download_completed", "install_ok_new", "mirroring_mode_is_deprecated", "process_configure_zypper_sources",
          "process_failed", "process_patches_installed", "process_restore_zypper_sources",
          "system_native_pkg_managers_disabled", "err_addrepo_zypper", "err_incompatible_products"})
        EXPECT_EQ(chinese.at(key), english.at(key)) << key;
    // Equality alone would still hold if the text changed in both maps, so one of the texts is
    // also pinned literally.
    EXPECT_EQ(chinese.at("install_ok_new"), "The installation was finished successfully.");
    for (const char* key : {"download_skipped", "updating_mirror", "err_apt_chkdeps"}) {
        EXPECT_EQ(english.count(key), 0u) << key;
        EXPECT_EQ(chinese.count(key), 1u) << key;
    }
    // Of what the three groups store, only these texts read as in English.
    Messages::messages_rep stored("C");
    // The rep starts with the English texts. Without this they would be counted in the size below,
    // and each one that the Chinese groups lack would look like a text that reads as in English.
    stored.map.clear();
    stored.loadConsoleZhCn();
    stored.loadWebZhCn();
    stored.loadErrorsZhCn();
    // The groups store 243, 124 and 289 texts, 656 in all, but a key that stands in two groups
    // takes one place in the map, which leaves 655. Adding a text to a group means changing its
    // number here.
    EXPECT_EQ(stored.map.size(), 243u + 124u + 289u - 1u) << "err_rc_param stands in two groups";
    std::set<std::string> same;
    // The count comes first because some stored keys, such as updating_mirror, have no English
    // text and at() would throw on them.
    for (const auto& t : stored.map)
        if (english.count(t.first) && english.at(t.first) == t.second) same.insert(t.first);
    // Exact in both directions: a newly stored text that equals the English one fails here, and so
    // does translating one of these five.
    EXPECT_EQ(same, (std::set<std::string>{"error_rep_none", "web_compcount1", "web_components_deps_intro2",
                                            "web_selfupgrade_autorefresh3", "web_warn_server_end"}));
}

TEST_F(SimplifiedChineseTexts, OnlyTheExactNameSelectsChinese) {
    const std::string chinese = "Corvane产品安装程序";
    for (const char* name : {"zh_CN.UTF-8"}) EXPECT_EQ(Messages::messages_rep(name).map.at("Vantrell"), chinese) << name;
    for (const char* name : {"zh_CN", "zh_CN.utf8", "zh_CN.GB2312", "zh_CN.UTF-8@x", "zh_TW.UTF-8", "zh-CN.UTF-8"}) {
        const Messages::messages_rep rep(name);
        // Only a difference from the simplified text is asked for, not English, because
        // zh_TW.UTF-8 in this list has a catalogue of its own.
        EXPECT_NE(rep.map.at("Vantrell"), chinese) << name;
    }
    // The web's choices "zh_CN" and "zh-CN" are completed to the exact name.
    for (const char* choice : {"zh_CN", "zh-CN"}) {
        // The same "zh_CN" that the constructor refuses above is accepted here, since setLocale
        // completes the name before a catalogue is chosen.
        Messages::setLocale(choice);
        EXPECT_EQ(Messages::getLocale(), "zh_CN.UTF-8") << choice;
        EXPECT_EQ(Messages::getMessage("web_compcount3"), "已选") << choice;
    }
}

// --- Lines as callers build them from a text and a value. The console runs the value straight
// into the text; only the product selection notice places it inside its sentence.

struct Line {
    const char* label;
    // A function and not a finished string: the lookups run when the loop calls it, under the
    // locale set at the start of the test.
    std::function<std::string()> line;
    std::string chinese;
};

// Returns its own copy, so the rows can join further pieces to it with + and leave the catalogue's
// text alone.
std::string text(const char* key) { return Messages::getMessage(key); }

TEST_F(SimplifiedChineseTexts, LinesAsTheUserSeesThem) {
    Messages::setLocale("zh_CN");
    // Each row uses the helper that fits its text: placeValue for one text and one value,
    // lineAround for a value between two texts, aroundValue when the caller joins the parts
    // itself. Side::Before puts the value in front, so "3" comes before the settings text where
    // the other placeValue rows have it after.
    const Line rows[] = {
        {"two packages installed", [] { return Messages::placeValue("install_install_package", "a, b"); },
         "正在安装程序包a, b"},
        {"new packages", [] { return Messages::lineAround("packages_page_body1", "3", "packages_page_body2"); },
         "有3个程序包为产品正常运行所必需\n但未在您的系统中找到。\n"},
        {"removed packages", [] { return Messages::lineAround("packages_page_body5", "2", "packages_page_body6"); },
         "有2个程序包已安装，但将被删除。\n"},
        {"upgrade question",
         [] { return Messages::lineAround("releases_upgrade_request1", "Alpha Server 1.0", "releases_upgrade_request2"); },
         "您已安装此版Alpha Server 1.0产品。您想要升级此产品吗？"},
        {"component list header", [] { return Messages::placeValue("components_page_hdr1", "Beta Mail"); },
         "主组件列表Beta Mail"},
        {"settings count", [] { return Messages::placeValue("options_page_body1", "3", Side::Before); },
         "3 个所选安装组件需要您指定特定设置。\n"},
        {"proxy user", [] { return Messages::placeValue("proxy_auth", "bob"); }, " 在代理服务器上进行验证，用户为 bob"},
        {"group header", [] { return text("components_page_hdr") + " / " + "Mail"; }, "安装类型 / Mail"},
        {"counter", [] {
             // The pair holds what goes before and after the value. For the count 10 the first
             // part gives the slash, so 3 and 10 become 3/10, and web_compcount3 adds the closing
             // word.
             const auto around = Messages::aroundValue("web_compcount2");
             return "(" + text("web_compcount1") + "3" + around.first + "10" + around.second + text("web_compcount3") + ")";
         },
         "(3/10已选)"},
        {"recommended version", [] {
             // Both halves matter here: 与 comes before the recommended version and 搭配工作良好 after
             // it. A caller that wrote only the first would lose the end of the sentence.
             const auto around = Messages::aroundValue("web_works_better");
             return "Alpha v.1.0" + around.first + "Beta v.2.0" + around.second + ".<br />";
         },
         "Alpha v.1.0与Beta v.2.0搭配工作良好.<br />"},
        {"dependency item", [] { return Messages::placeValue("web_compdep_for", "Webmail") + ": IMAP"; }, "适用于Webmail: IMAP"},
    };
    for (const Line& row : rows) EXPECT_EQ(row.line(), row.chinese) << row.label;
}

}  // namespace
