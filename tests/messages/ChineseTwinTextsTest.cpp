// The traditional Chinese groups beside the simplified ones, as the fillers store them: the same
// skeleton text by text (Latin words, "%s", punctuation, blanks and line feeds in the same
// places), the Taiwan words where the language uses two for one term, no simplified character,
// and the counts the errors group keeps. A text edited in one language and not in the other
// breaks the skeleton comparison.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Messages.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace chinesetwintextstest {

typedef std::map<std::string, std::string> TextMap;
typedef void (Messages::messages_rep::*Filler)();
typedef Messages::messages_rep Rep;

TextMap storedBy(Filler filler) {
    Rep rep("C");
    rep.map.clear();
    (rep.*filler)();
    return rep.map;
}

struct Group {
    const char* name;
    Filler simplified, traditional;
    size_t keys;
};
const Group groups[] = {
    {"console", &Rep::loadConsoleZhCn, &Rep::loadConsoleZhTw, 337},
    {"web", &Rep::loadWebZhCn, &Rep::loadWebZhTw, 137},
    {"errors", &Rep::loadErrorsZhCn, &Rep::loadErrorsZhTw, 332},
};

// The code points of a UTF-8 text (the texts are valid UTF-8; the conformance test says so).
std::vector<unsigned> codePoints(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = s[i];
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        unsigned cp = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool han(unsigned cp) { return cp >= 0x4E00 && cp <= 0x9FFF; }

// The text with every run of Han characters made one "@": what stays is the text's skeleton.
// The traditional texts write the proxy server "Proxy伺服器" where the simplified ones use only
// Chinese words; that Latin word joins the Han run it stands against.
std::string skeleton(const std::string& text, bool latinProxy) {
    std::string t = text;
    if (latinProxy)
        for (size_t at; (at = t.find("Proxy")) != std::string::npos;) t.replace(at, 5, "\xe4\xb8\x80");  // a Han letter
    std::string out;
    bool inRun = false;
    size_t i = 0;
    for (unsigned cp : codePoints(t)) {
        const size_t len = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        if (han(cp)) {
            if (!inRun) out += "@";
            inRun = true;
        } else {
            out += t.substr(i, len);
            inRun = false;
        }
        i += len;
    }
    return out;
}

TEST(ChineseTwinTexts, SkeletonOfEveryTextIsTheSimplifiedOne) {
    for (const Group& g : groups) {
        const TextMap zhCN = storedBy(g.simplified), zhTW = storedBy(g.traditional);
        EXPECT_EQ(zhTW.size(), g.keys) << g.name;
        std::set<std::string> cnKeys, twKeys;
        for (const auto& t : zhCN) cnKeys.insert(t.first);
        for (const auto& t : zhTW) twKeys.insert(t.first);
        EXPECT_EQ(twKeys, cnKeys) << g.name;
        for (const auto& t : zhTW) {
            if (!zhCN.count(t.first)) continue;
            EXPECT_EQ(skeleton(t.second, true), skeleton(zhCN.at(t.first), false)) << g.name << " " << t.first;
        }
    }
}

TEST(ChineseTwinTexts, SkeletonCatchesAShiftedBlankOrMark) {
    EXPECT_EQ(skeleton("正在下載檔案 %s：", false), "@ %s：");
    EXPECT_EQ(skeleton("使用Proxy伺服器連線", true), "@");
    EXPECT_EQ(skeleton("使用Proxy伺服器連線", false), "@Proxy@");
    EXPECT_NE(skeleton("正在下載 檔案", false), skeleton("正在下载文件", false));
    EXPECT_NE(skeleton("主組件清單：", false), skeleton("主组件列表:", false));
}

TEST(ChineseTwinTexts, UsageLinesMatchTheSimplifiedHelp) {
    const TextMap zhCN = storedBy(&Rep::loadConsoleZhCn), zhTW = storedBy(&Rep::loadConsoleZhTw);
    const struct {
        const char* key;
        size_t lines;
    } usage[] = {{"usage10", 90}, {"usage20", 2}, {"usage30", 119}};
    for (const auto& u : usage) {
        const std::vector<std::string> cn = testutil::splitLines(zhCN.at(u.key)), tw = testutil::splitLines(zhTW.at(u.key));
        EXPECT_EQ(std::count(zhTW.at(u.key).begin(), zhTW.at(u.key).end(), '\n'), static_cast<long>(u.lines)) << u.key;
        ASSERT_EQ(tw.size(), cn.size()) << u.key;
        for (size_t i = 0; i < tw.size(); ++i)
            EXPECT_EQ(skeleton(tw[i], true), skeleton(cn[i], false)) << u.key << " line " << i + 1 << ": " << tw[i];
    }
}

// The one Latin word the traditional texts have and the simplified ones do not.
TEST(ChineseTwinTexts, ProxyInLatinLettersOnlyWhereTheLanguageWritesIt) {
    std::set<std::string> withProxy;
    for (const Group& g : groups)
        for (const auto& t : storedBy(g.traditional))
            if (t.second.find("Proxy") != std::string::npos) withProxy.insert(t.first);
    EXPECT_EQ(withProxy, (std::set<std::string>{"proxy_page_body", "usage10", "web_proxy_address", "web_proxy_using"}));
    const std::string usage = storedBy(&Rep::loadConsoleZhTw).at("usage10");
    EXPECT_EQ(usage.find("代理"), std::string::npos) << "the help calls the proxy server Proxy伺服器 throughout";
}

// --- The words of the Taiwan usage where one English term has two: each row names the word and
// the exact keys of the group that hold it.

struct TermRow {
    const char* english;
    const char* word;
    Filler filler;
    std::set<std::string> keys;
};

TEST(ChineseTwinTexts, TwoWordTermsStandInTheirOwnKeys) {
    const Filler console = &Rep::loadConsoleZhTw, errors = &Rep::loadErrorsZhTw;
    const TermRow rows[] = {
        {"component (status, dependency, template)", "元件", console,
         {"added_comps_by_deps", "checking_comps_status", "components_allready_installed", "components_atleast_one",
          "components_need_also", "components_uncheck_also", "installing_using_kv", "no_base_kv",
          "releases_reporter_no_updates"}},
        {"package", "套裝程式", console,
         {"bxagent_new_packages", "diskspace_page_body1", "err_no_librpm", "err_no_packages", "error_supp_maybe",
          "error_supp_none", "install_remove", "need_also_message", "packages_no_reqpackages", "packages_page_body2",
          "packages_page_body7", "packages_page_body8", "packages_page_body9", "packages_page_bottom",
          "packages_page_one_new", "pkg_select_reason", "ports_dont_touch", "source_enter_target", "usage10", "usage30"}},
        {"package (progress stages)", "封包", console, {"progress_stage_download", "progress_stage_resolv"}},
        {"port (index file)", "連結埠", console, {"downloading_ports_index", "err_downl_ports_index"}},
        {"wizard (welcome)", "嚮導", console, {"hello_page_hdr"}},
        {"wizard (help)", "精靈", console, {"usage30"}},
        {"type", "鍵入", console,
         {"components_page_bottom_bottom_group", "components_page_bottom_bottom_main", "insttypes_page_bottom",
          "select_item_number"}},
        {"site", "網站", console, {"ports_default_sites", "source_from_network"}},
        {"process", "處理序", console, {"not_canceled_yet", "usage30"}},
        {"process (lock)", "進程", console, {"status_locked_by_another"}},
        {"override (help)", "覆寫", console, {"usage30"}},
        {"remove", "移除", console, {"install_remove", "process_clean_space"}},
        {"checksum (md5 failure)", "核對碼", console, {"err_chk_md5"}},
        {"checksum (skipped download)", "校驗和", console, {"download_skipped"}},
        {"component (errors)", "組件", errors, {"err_bad_component", "err_binf3_comps", "err_binf3_nocomps2"}},
        {"package (errors)", "套裝程式", errors,
         {"err_deps_badpkg", "err_downgrade", "err_hold_replace", "err_mispkg", "err_no_package", "err_prodpkg_read",
          "err_rmhold", "err_show_pkglist", "err_srcs_empty"}},
        {"package repository of the vendor", "套裝庫", errors, {"err_downgrade"}},
        {"to match (regular expressions)", "比對", errors, {"err_bad_submatch"}},
    };
    for (const TermRow& row : rows) {
        std::set<std::string> holding;
        for (const auto& t : storedBy(row.filler))
            if (t.second.find(row.word) != std::string::npos) holding.insert(t.first);
        EXPECT_EQ(holding, row.keys) << row.english << ": " << row.word;
    }
}

// Where the simplified texts name a term with one word, the traditional text of the same key
// names it with one of its words; and the other way round.
TEST(ChineseTwinTexts, EveryTermOfTheSimplifiedTextIsInTheTraditionalOne) {
    const struct {
        const char* simplified;
        std::vector<std::string> traditional;
        std::set<std::string> exceptions;  // keys where only the traditional text names the term
    } rows[] = {
        {"组件", {"元件", "組件"}, {}},
        {"端口", {"連接埠", "連結埠"}, {}},
        {"匹配", {"比對", "相符"}, {}},
        // The librpm library is a package in the traditional text.
        {"程序包|数据包", {"程式包", "套裝程式", "封包"}, {"err_no_librpm"}},
    };
    for (const Group& g : groups) {
        const TextMap zhCN = storedBy(g.simplified), zhTW = storedBy(g.traditional);
        for (const auto& row : rows) {
            std::vector<std::string> words;
            for (size_t from = 0;;) {
                const std::string w(row.simplified);
                const size_t bar = w.find('|', from);
                words.push_back(w.substr(from, bar - from));
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            for (const auto& t : zhTW) {
                const std::string& cn = zhCN.at(t.first);
                const bool inCn = std::any_of(words.begin(), words.end(),
                                              [&](const std::string& w) { return cn.find(w) != std::string::npos; });
                const bool inTw = std::any_of(row.traditional.begin(), row.traditional.end(),
                                              [&](const std::string& w) { return t.second.find(w) != std::string::npos; });
                if (row.exceptions.count(t.first)) {
                    EXPECT_TRUE(inTw && !inCn) << g.name << " " << t.first;
                } else {
                    EXPECT_EQ(inTw, inCn) << g.name << " " << t.first << ": " << row.simplified;
                }
            }
        }
    }
}

// Characters that only the simplified script has: none stands in a traditional text.
TEST(ChineseTwinTexts, NoSimplifiedCharacter) {
    const std::vector<unsigned> simplifiedOnly = codePoints(
        "组设务载执侦译这为个们时间发会从对应该无库装选项认证统请输错误络页显档录剧级盘储启动连资讯单关闭开"
        "询删实现状态环变类软进数协议帮访问检测节点镜补");
    for (const Group& g : groups) {
        for (const auto& t : storedBy(g.traditional)) {
            for (unsigned cp : codePoints(t.second))
                EXPECT_EQ(std::count(simplifiedOnly.begin(), simplifiedOnly.end(), cp), 0)
                    << g.name << " " << t.first << ": U+" << std::hex << cp;
        }
    }
}

// --- Counts the errors group keeps, over the real filler.

TEST(ChineseTwinTexts, ErrorsGroupCounts) {
    const TextMap errors = storedBy(&Rep::loadErrorsZhTw);
    const TextMap english = storedBy(&Rep::loadErrorsEn);
    std::map<size_t, size_t> byPlaceholders;
    size_t withLineFeed = 0, withName = 0, names = 0, withCorvane = 0;
    std::set<std::string> fullWidthColon, asciiColon;
    const std::string name = "Corvane產品安裝程式";
    for (const auto& t : errors) {
        const std::string& s = t.second;
        EXPECT_FALSE(s.empty()) << t.first;
        if (english.count(t.first)) {
            EXPECT_NE(s, english.at(t.first)) << t.first;
        }
        size_t n = 0;
        for (size_t at = s.find("%s"); at != std::string::npos; at = s.find("%s", at + 2)) ++n;
        ++byPlaceholders[n];
        if (s.find('\n') != std::string::npos) ++withLineFeed;
        if (s.find(name) != std::string::npos) ++withName;
        if (s.find("Corvane") != std::string::npos) ++withCorvane;
        for (size_t at = s.find(name); at != std::string::npos; at = s.find(name, at + 1)) ++names;
        const std::string end = s.substr(0, s.find_last_not_of(" \n") + 1);
        if (end.size() >= 3 && end.compare(end.size() - 3, 3, "：") == 0) fullWidthColon.insert(t.first);
        if (!end.empty() && end.back() == ':') asciiColon.insert(t.first);
    }
    EXPECT_EQ(byPlaceholders, (std::map<size_t, size_t>{{0, 163}, {1, 114}, {2, 54}, {3, 1}}));
    EXPECT_EQ(withLineFeed, 52u);
    // Fourteen texts name the program: thirteen by its display name (err_comps_notfound among
    // them), err_downgrade twice, and the self-upgrade text its new executable.
    EXPECT_EQ(withCorvane, 14u);
    EXPECT_EQ(withName, 13u);
    EXPECT_EQ(names, 14u) << "err_downgrade names the program twice";
    EXPECT_NE(errors.at("err_self_upgrade_no_md5sum").find("新Corvane安裝程式二進位"), std::string::npos);
    EXPECT_EQ(fullWidthColon.size(), 15u);
    EXPECT_EQ(asciiColon, (std::set<std::string>{"err_rc_syntax", "err_self_upgrade_failed", "err_unkn_arg"}));
    EXPECT_EQ(std::count(errors.at("err_ssl_strong_recomended").begin(), errors.at("err_ssl_strong_recomended").end(), '\n'), 8);
    EXPECT_EQ(errors.at("err_yum_version_unsupported").find('\n'), std::string::npos);
    EXPECT_EQ(errors.at("err_rc_param"), "參數名必須以字母開始。");
}

}  // namespace chinesetwintextstest
