// The French, Spanish, German and Japanese help, written by hand as tests/fixtures/messages/help-<lang>.txt:
// every line of each golden is classified (heading, entry, description, example, note) and its
// columns checked against the layout of its language; the entries are the English ones in the
// English order, less the options a language does not document; and the three catalogue pieces
// of each language, joined as the printer joins them, are the golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "common/Messages.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace translatedhelptest {

std::string fixture(const std::string& name) {
    return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/messages/" + name);
}

std::vector<std::string> goldenLines(const std::string& lang) {
    const std::string text = fixture("help-" + lang + ".txt");
    EXPECT_FALSE(text.empty()) << lang;
    EXPECT_EQ(text.back(), '\n') << lang;
    EXPECT_EQ(text.find('%'), std::string::npos) << lang << ": the help holds no \"%\"";
    EXPECT_EQ(text.find('\t'), std::string::npos) << lang;
    return testutil::splitLines(text);
}

struct Entry {
    std::string option;    // "--proxy-host", "--usage,"
    std::string argument;  // "<host>", or empty
    bool descriptionOnItsLine = false;
    size_t line = 0;
};

// The English entries, from the English golden (options after two or four blanks, the
// description from column 26 when it stands on the option's line).
std::vector<Entry> englishEntries() {
    static const std::regex option("(?:  |    )(--[a-z0-9-]+,?)(?: (<[^>]*>))?(?: {2,}(\\S.*))?");
    std::vector<Entry> out;
    bool inExamples = false;
    const std::vector<std::string> lines = testutil::splitLines(fixture("help-en.txt"));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) inExamples = false;
        if (lines[i] == "  Examples:" || lines[i] == "  Example:") inExamples = true;
        std::smatch m;
        if (!inExamples && std::regex_match(lines[i], m, option)) out.push_back({m[1], m[2], m[3].matched, i});
    }
    return out;
}

// The entries of a translated golden: an option with its argument and perhaps its description,
// after `indent` blanks; lines of example blocks (from a line in `exampleHeads` to the next empty
// line) and the order lines (holding `orWord` between two options) are no entries.
const std::regex translatedOption("( *)(--[a-z0-9-]+,?)(?: (<[^>]*>))?( +(\\S.*))?");

bool isOrderLine(const std::string& line, const std::string& orWord) {
    return line.find("[ --select-product-id <PROD_ID> ]") == 0 || line.find("--select-release-(id|latest|current)") == 0 ||
           line.find(" " + orWord + " --") != std::string::npos;
}

// The English entries less the options the language leaves out, with the names it writes.
std::vector<std::string> expectedOptions(const std::set<std::string>& omitted,
                                         const std::map<std::string, std::string>& renamed) {
    std::vector<std::string> out;
    for (const Entry& e : englishEntries()) {
        if (omitted.count(e.option)) continue;
        const auto r = renamed.find(e.option);
        out.push_back(r == renamed.end() ? e.option : r->second);
    }
    return out;
}

std::vector<std::string> optionsOf(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.option);
    return out;
}

class TranslatedHelp : public testutil::EnglishTest {};

// The English list the translations are measured against: its first, last and left-out entries.
TEST_F(TranslatedHelp, EnglishEntriesAreReadWhole) {
    const std::vector<Entry> english = englishEntries();
    ASSERT_GE(english.size(), 50u);
    EXPECT_EQ(english.front().option, "--source");
    EXPECT_EQ(english.back().option, "--help");
    const std::vector<std::string> options = optionsOf(english);
    for (const char* o : {"--installation-type", "--show-installation-types", "--show-options", "--reinstall-patch",
                          "--separate-log", "--usage,"})
        EXPECT_NE(std::find(options.begin(), options.end(), o), options.end()) << o;
}

// --- French: two columns, descriptions unwrapped from column 34, a few entries elsewhere.

TEST_F(TranslatedHelp, FrenchGoldenLayout) {
    const std::vector<std::string> lines = goldenLines("fr");
    ASSERT_GT(lines.size(), 60u);
    const std::vector<std::string> headings = {
        "Source des mises \xc3\xa0 jour des produits et des syst\xc3\xa8mes d'exploitation :",
        " Options pour le serveur proxy :",
        " S\xc3\xa9lectionnez une version du produit :",
        " [sp] Options pour la s\xc3\xa9lection des composants :",
        " Options du programme d'installation :",
        " Servez-vous des options ci-apr\xc3\xa8s pour s\xc3\xa9lectionner et installer les packs et pour mettre des "
        "miroirs en place :",
        " Options pour l'interaction avec d'autres logiciels :",
        " Options sp\xc3\xa9""ciales FreeBSD :",
        " Ecraser les r\xc3\xa9sultats de la d\xc3\xa9tection du syst\xc3\xa8me d'exploitation :",
        " Options pour l'interface utilisateur interactive :",
        " Options g\xc3\xa9n\xc3\xa9rales :",
    };
    EXPECT_EQ(lines[0], headings[0]) << "no usage line: the text begins with the first heading";
    EXPECT_EQ(lines.back(), "");

    // Where a description starts on its option's line, counted from 0 (column 34 by default).
    const std::map<std::string, size_t> descriptionAt = {
        {"--show-additional-source-types", 37}, {"--proxy-password", 37}, {"--select-product-id", 40},
        {"--install-component", 42},            {"--select-release-id", 38}, {"--no-space-check", 30},
    };
    const std::set<std::string> oneBlank = {"--select-release-id", "--no-space-check", "--use-existing-ports"};
    const std::set<std::string> marginBelow = {"--upgrade-installed-components", "--disable-major-updates",
                                               "--use-existing-ports", "--ssl-cert", "--cvsup-host"};
    const std::set<std::string> marginBeside = {"--web-interface", "--without-ssl"};
    const std::set<std::string> nextLine = {"--source", "--add-source"};
    const std::regex descriptionLine(" {33}\\S.*");
    const std::regex example(" {5}exemple : --(add-)?source '[^']+'");

    std::vector<Entry> entries;
    std::vector<std::string> headingsSeen;
    size_t longLines = 0, examples = 0, notes = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": " + line;
        longLines += line.size() > 200;
        std::smatch m;
        if (line.empty()) continue;
        if (std::find(headings.begin(), headings.end(), line) != headings.end()) {
            headingsSeen.push_back(line);
            continue;
        }
        if (std::regex_match(line, example)) {
            ++examples;
            continue;
        }
        if (std::regex_match(line, descriptionLine)) {
            // A description on a line of its own follows an entry or another description line.
            ASSERT_GT(i, 0u);
            EXPECT_TRUE(std::regex_match(lines[i - 1], translatedOption) || std::regex_match(lines[i - 1], descriptionLine))
                << where;
            continue;
        }
        if (!isOrderLine(line, "ou") && std::regex_match(line, m, translatedOption)) {
            Entry e{m[2], m[3], m[5].matched, i};
            entries.push_back(e);
            const size_t indent = m[1].length();
            if (marginBelow.count(e.option) || marginBeside.count(e.option)) {
                EXPECT_EQ(indent, e.option == "--use-existing-ports" ? 1u : 0u) << where;
                EXPECT_EQ(e.descriptionOnItsLine, marginBeside.count(e.option) == 1) << where;
                if (e.descriptionOnItsLine) {
                    EXPECT_EQ(m[4].str(), " " + m[5].str()) << "one blank; " << where;
                } else {
                    ASSERT_LT(i + 1, lines.size());
                    EXPECT_TRUE(!lines[i + 1].empty() && lines[i + 1][0] != ' ' &&
                                !std::regex_match(lines[i + 1], translatedOption))
                        << "the description below at the margin; " << where;
                }
                continue;
            }
            EXPECT_EQ(indent, oneBlank.count(e.option) ? 1u : 4u) << where;
            if (nextLine.count(e.option)) {
                EXPECT_FALSE(e.descriptionOnItsLine) << where;
                ASSERT_LT(i + 1, lines.size());
                EXPECT_TRUE(std::regex_match(lines[i + 1], descriptionLine)) << where;
            } else if (e.option == "--usage") {
                EXPECT_FALSE(e.descriptionOnItsLine) << where;
            } else {
                ASSERT_TRUE(e.descriptionOnItsLine) << where;
                const auto at = descriptionAt.find(e.option);
                EXPECT_EQ(size_t(m.position(5)), at == descriptionAt.end() ? 33u : at->second) << where;
            }
            continue;
        }
        // Anything else is a note, a description or the order note at the margin, or the
        // example of --check-updates there.
        EXPECT_NE(line[0], ' ') << where;
        ++notes;
    }
    EXPECT_EQ(headingsSeen, headings);
    EXPECT_EQ(examples, 4u);
    EXPECT_GE(longLines, 5u) << "descriptions stand unwrapped on their lines";
    EXPECT_GE(notes, 10u);

    EXPECT_EQ(optionsOf(entries), expectedOptions({"--installation-type", "--show-installation-types", "--show-options",
                                                   "--reinstall-patch"},
                                                  {{"--separate-log", "--separate-logs"}, {"--usage,", "--usage"}}));
    for (const Entry& e : entries) EXPECT_NE(e.option, "--separate-log");
    EXPECT_EQ(lines[lines.size() - 3], "    --usage");
    EXPECT_EQ(lines[lines.size() - 2].compare(0, 10, "    --help"), 0);

    // The order note and the example of --check-updates at the margin.
    const std::vector<std::string> order = {"[ --select-product-id <PROD_ID> ] \\ ", "--select-release-(id|latest|current) \\ ",
                                            "--install-component ou --install-everything ou --upgrade-installed-components"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), order.begin(), order.end()), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "exemple : --select-product-id kelbor --check-updates"), lines.end());
}

// --- Spanish and German: every line at the margin, with the English paragraphs.

struct MarginLayout {
    const char* lang;
    std::string usageLine;
    std::vector<std::string> headings;
    std::set<std::string> exampleHeads;  // lines that open an example block
    std::string orWord;
    std::string sourceArgument;  // the argument of --source
    // The lines that do not start at the margin, exactly.
    std::vector<std::string> indented;
    // Arguments the language writes in its own words, by option (--source's aside).
    std::map<std::string, std::string> arguments;
    // Whether an empty line ends the --install-system-only paragraph, as in English.
    bool emptyLineBeforeFreeBsdEntry;
};

bool chinese(const std::string& lang) { return lang.compare(0, 3, "zh_") == 0; }

void checkMarginLayout(const MarginLayout& l) {
    SCOPED_TRACE(l.lang);
    const std::vector<std::string> lines = goldenLines(l.lang);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0], l.usageLine);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 3], "--usage,");

    std::vector<std::string> indented;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] == ' ') indented.push_back(line);
    EXPECT_EQ(indented, l.indented);

    // Classify: headings, example blocks, order lines, entries; the rest are descriptions and
    // notes, which never start with an option.
    std::vector<Entry> entries;
    std::vector<std::string> headingsSeen;
    bool inExamples = false;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": " + line;
        if (line.empty()) {
            inExamples = false;
            continue;
        }
        if (l.exampleHeads.count(line)) {
            inExamples = true;
            continue;
        }
        if (inExamples) continue;
        if (std::find(l.headings.begin(), l.headings.end(), line) != l.headings.end()) {
            headingsSeen.push_back(line);
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1].compare(0, 2, "--"), 0) << "a heading is followed by its first option; " << where;
            EXPECT_TRUE(lines[i - 1].empty()) << where;
            continue;
        }
        std::smatch m;
        if (isOrderLine(line, l.orWord) || !std::regex_match(line, m, translatedOption)) continue;
        Entry e{m[2], m[3], m[5].matched, i};
        if (e.descriptionOnItsLine && m[1].length() != 4) {
            EXPECT_EQ(m[4].str(), " " + m[5].str()) << "one blank; " << where;
        }
        entries.push_back(e);
    }
    EXPECT_EQ(headingsSeen, l.headings);

    const std::set<std::string> omitted = {"--installation-type", "--show-installation-types", "--show-options"};
    std::vector<Entry> english = englishEntries();
    english.erase(std::remove_if(english.begin(), english.end(), [&](const Entry& e) { return omitted.count(e.option) > 0; }),
                  english.end());
    ASSERT_EQ(optionsOf(entries), optionsOf(english));
    const std::vector<std::string> englishLines = testutil::splitLines(fixture("help-en.txt"));
    for (size_t k = 0; k < entries.size(); ++k) {
        const Entry &e = entries[k], &en = english[k];
        const std::string where = "line " + std::to_string(e.line + 1) + ": " + lines[e.line];
        const auto own = l.arguments.find(e.option);
        EXPECT_EQ(e.argument, e.option == "--source" ? l.sourceArgument
                              : own != l.arguments.end() ? own->second
                                                         : en.argument)
            << where;
        // usage20 of German and Chinese carries its description beside the option although
        // English does not.
        if (e.option != "--install-system-only" || (l.lang != std::string("de") && !chinese(l.lang))) {
            EXPECT_EQ(e.descriptionOnItsLine, en.descriptionOnItsLine) << where;
        }
        if (!e.descriptionOnItsLine && e.option != "--usage,") {
            ASSERT_LT(e.line + 1, lines.size());
            EXPECT_FALSE(lines[e.line + 1].empty()) << "the description follows on the next line; " << where;
            EXPECT_NE(lines[e.line + 1].compare(0, 2, "--"), 0) << where;
        }
        // An empty line before the entry where English has one, but the FreeBSD entry follows
        // the --install-system-only paragraph directly.
        const bool englishEmptyBefore = englishLines[en.line - 1].empty();
        // A line of one blank stands for an empty one (Chinese after the order note).
        const bool emptyBefore = lines[e.line - 1].find_first_not_of(' ') == std::string::npos;
        if (e.option == "--use-existing-ports") {
            EXPECT_EQ(emptyBefore, l.emptyLineBeforeFreeBsdEntry) << where;
        } else if (std::find(l.headings.begin(), l.headings.end(), lines[e.line - 1]) == l.headings.end()) {
            EXPECT_EQ(emptyBefore, englishEmptyBefore) << where;
        }
    }
    // The Chinese note keeps the English "or" before its own.
    const std::string firstOr = chinese(l.lang) ? "or" : l.orWord;
    const std::vector<std::string> order = {"[ --select-product-id <PROD_ID> ] \\",
                                            "--select-release-(id|latest|current) \\",
                                            "--install-component " + firstOr + " --install-everything " + l.orWord +
                                                " --upgrade-installed-components"};
    auto at = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& s) { return s.compare(0, order[0].size(), order[0]) == 0; });
    ASSERT_NE(at, lines.end()) << "the order lines";
    ASSERT_LT(at + 2, lines.end());
    EXPECT_EQ((at + 1)->compare(0, order[1].size(), order[1]), 0);
    EXPECT_EQ(*(at + 2), order[2]);
}

TEST_F(TranslatedHelp, SpanishGoldenLayout) {
    checkMarginLayout({"es",
                       "Uso: corvane_installer [OPCIONES]",
                       {"Fuente de actualizaciones de sistema operativo y de producto:", "Opciones de servidor proxy:",
                        "Seleccionar una versi\xc3\xb3n del producto:", "Opciones para la selecci\xc3\xb3n de componentes:",
                        "Opciones del instalador:",
                        "Use las siguientes opciones para seleccionar e instalar paquetes y para configurar mirrors:",
                        "Opciones para la interacci\xc3\xb3n con otro software:", "Opciones espec\xc3\xad""ficas para FreeBSD:",
                        "Ignorar resultados de detecci\xc3\xb3n de sistema operativo:",
                        "Opciones de interfaz de usuario interactivo:", "Opciones generales:"},
                       {"Ejemplos:", "Ejemplo:"},
                       "o",
                       "<URL o ruta absoluta al archivo .inf3>",
                       {" --install-system-only", " --use-existing-ports"},
                       {},
                       false});
    // The English example values, each in single quotes on a line of its own.
    const std::string help = fixture("help-es.txt");
    for (const char* value : {"'http://updates.corvane.example/'", "'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'",
                              "'repomd,500,http://mirror.example.com/centos/5/updates/i386/'", "'directory,500,/mnt/updates'"})
        EXPECT_NE(help.find(std::string("\n") + value + "\n"), std::string::npos) << value;
    EXPECT_NE(help.find("\n--separate-log Usa "), std::string::npos);
}

TEST_F(TranslatedHelp, GermanGoldenLayout) {
    const std::vector<std::string> lines = goldenLines("de");
    // The --install-system-only paragraph: four blanks, the description from column 34, the
    // remark in parentheses on a line of 33 blanks; " --use-existing-ports" right after it.
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& s) { return s.compare(0, 26, "    --install-system-only ") == 0; });
    ASSERT_NE(at, lines.end());
    ASSERT_LT(at + 2, lines.end());
    EXPECT_EQ(at->find_first_not_of(' ', 25), 33u);
    EXPECT_TRUE(std::regex_match(*(at + 1), std::regex(" {33}\\(.*\\)"))) << *(at + 1);
    EXPECT_EQ(*(at + 2), " --use-existing-ports");

    checkMarginLayout({"de",
                       "Verwendung: corvane_installer [OPTIONEN]",
                       {"Quelle der Updates f\xc3\xbcr Produkte und Betriebssystem:", "Optionen f\xc3\xbcr den Proxy-Server:",
                        "Produktversion ausw\xc3\xa4hlen:", "Optionen zum Ausw\xc3\xa4hlen von Komponenten:",
                        "Optionen f\xc3\xbcr das Installationsprogramm:",
                        "Benutzen Sie die folgenden Optionen f\xc3\xbcr die Auswahl und Installation von Paketen und f\xc3\xbcr "
                        "die Einrichtung von Mirrors:",
                        "Optionen f\xc3\xbcr die Interaktion mit anderer Software:", "FreeBSD-spezifische Optionen",
                        "Ergebnisse der Betriebssystemerkennung nicht ber\xc3\xbc""cksichtigen:",
                        "Interaktive Benutzeroberfl\xc3\xa4""chenoptionen:", "Allgemeine Optionen:"},
                       {"Beispiele:", "Beispiel:"},
                       "oder",
                       "<URL or absolute path to .inf3 file>",
                       {*at, *(at + 1), " --use-existing-ports"},
                       {},
                       false});
    // --select-product-id before --select-release-id; --reinstall-patch right below the
    // --install-package paragraph.
    const auto product = std::find(lines.begin(), lines.end(), "--select-product-id <product id>");
    const auto release = std::find(lines.begin(), lines.end(), "--select-release-id <release id>");
    ASSERT_NE(product, lines.end());
    ASSERT_NE(release, lines.end());
    EXPECT_LT(product, release);
    const auto package = std::find(lines.begin(), lines.end(), "--install-package <name>");
    ASSERT_LT(package + 2, lines.end());
    EXPECT_EQ((package + 2)->compare(0, 18, "--reinstall-patch "), 0);
}

// --- Japanese: every line at the margin, arguments in Japanese but the Latin ones, the heading
// over the mirror options on two lines, and the English description of one option.

TEST_F(TranslatedHelp, JapaneseGoldenLayout) {
    checkMarginLayout({"ja",
                       "使用状況: corvane_installer [OPTIONS]",
                       {"製品と OS のアップデートソース:", "Proxy サーバオプション:", "製品バージョンを選択します:",
                        "コンポーネント選択のオプション:", "インストーラオプション:",
                        "他のソフトウェアと相互作用する場合のオプション:", "FreeBSD 特有のオプション:",
                        "OS 検出結果に優先:", "対話型ユーザインターフェースのオプション:", "一般オプション:"},
                       {"例:"},
                       "または",
                       "<.inf ファイルへの URL または絶対パス>",
                       {" --install-system-only", " --use-existing-ports"},
                       {{"--add-source", "<タイプ,優先度,URL[,ユーザ名,パスワード付きの環境変数]>"},
                        {"--proxy-port", "<ポート>"},
                        {"--proxy-user", "<ユーザ>"},
                        {"--install-component", "<コンポーネント ID>"},
                        {"--mirror-os", "<ID>"},
                        {"--install-package", "<名前>"},
                        {"--cvsup-host", "<ホスト名>"},
                        {"--override-os-name", "<引数>"},
                        {"--override-os-vendor", "<引数>"},
                        {"--override-os-version", "<引数>"},
                        {"--override-os-arch", "<引数>"},
                        {"--override-environment", "<引数>"},
                        {"--notify-email", "<メール>"}},
                       true});
    const std::string help = fixture("help-ja.txt");
    EXPECT_NE(help.find("\n--upgrade-installed-components\nUpgrade all installed components of the selected\n"
                        "product version\n\n"),
              std::string::npos);
    EXPECT_NE(help.find("\nパッケージの選択とインストール、およびミラーのセットアップには、\n以下のオプションを使用します:\n"
                        "--show-releases "),
              std::string::npos);
    EXPECT_NE(help.find("\n--no-space-check ディスク容量が少なくてもパッケージをインストールします\n"), std::string::npos);
    for (const char* absent : {"--installation-type", "--show-installation-types", "--show-options"})
        EXPECT_EQ(help.find(absent), std::string::npos) << absent;
}

// --- Chinese, simplified and traditional alike: every line at the margin but the one blank after
// the order note, the FreeBSD entry's first line and usage20, whose option is indented by four
// blanks with its description from the 34th column and a second line of 33 blanks and a
// full-width remark.

TEST_F(TranslatedHelp, ChineseGoldenLayout) {
    const struct {
        const char* lang;
        std::vector<std::string> headings;
        std::string sourceArgument, freeBsdRemark, noSpaceCheck;
    } rows[] = {
        {"zh_CN",
         {"产品和操作系统更新来源:", "代理服务器选项:", "选择产品版本:", "组件选择选项:", "安装程序选项:",
          "与其他软件交互的选项:", "FreeBSD 特定选项:", "覆盖操作系统检测结果:", "交互式用户界面选项:", "常规选项:"},
         "<.inf3文件的URL或绝对路径>",
         "FreeBSD-specific 选项",
         "--no-space-check 即使磁盘空间不足也安装程序包。"},
        {"zh_TW",
         {"產品和作業系統更新來源:", "Proxy伺服器選項:", "選擇產品版本:", "用於選擇組件的選項:", "安裝程式選項:",
          "與其他軟體進行互動操作的選項:", "FreeBSD 特定選項:", "覆寫作業系統偵測結果:", "互動式使用者介面選項:",
          "常規選項:"},
         "<.inf3檔案的URL或絕對路徑>",
         "FreeBSD-specific 選項",
         "--no-space-check 即使磁碟空間不足也安裝套裝程式。"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lang);
        const std::vector<std::string> lines = goldenLines(r.lang);
        ASSERT_EQ(lines.size(), 211u);
        const std::string system = lines[90], remark = lines[91];
        checkMarginLayout({r.lang,
                           "使用: corvane_installer [OPTIONS]",
                           r.headings,
                           {"如:"},
                           "或",
                           r.sourceArgument,
                           {" ", system, remark, " --use-existing-ports"},
                           {},
                           false});
        EXPECT_EQ(lines[89], "") << "usage10 has 90 lines, the last one empty";
        EXPECT_EQ(system.compare(0, 33, "    --install-system-only        "), 0) << system;
        EXPECT_NE(system[33], ' ');
        EXPECT_EQ(remark.find_first_not_of(' '), 33u);
        EXPECT_EQ(remark.compare(33, 3, "（"), 0) << remark;
        EXPECT_EQ(remark.compare(remark.size() - 3, 3, "）"), 0) << remark;
        EXPECT_EQ(lines[92], " --use-existing-ports");
        EXPECT_EQ(lines[93], r.freeBsdRemark);
        // The order note: the English "or" first, then the Chinese one, and a line of one blank.
        const auto order = std::find(lines.begin(), lines.end(),
                                     "--install-component or --install-everything 或 --upgrade-installed-components");
        ASSERT_LT(order + 2, lines.end());
        EXPECT_EQ(*(order + 1), " ");
        EXPECT_EQ(*(order + 2), "--disable-major-updates");
        const std::string help = fixture(std::string("help-") + r.lang + ".txt");
        EXPECT_NE(help.find("\n--select-release-latest\nSelect the latest product version available for\n"
                            "your operating system\n\n"),
                  std::string::npos);
        EXPECT_NE(help.find("\n" + r.noSpaceCheck + "\n"), std::string::npos);
        for (const char* absent : {"--installation-type", "--show-installation-types", "--show-options"})
            EXPECT_EQ(help.find(absent), std::string::npos) << absent;
    }
}

// The traditional Chinese help names the proxy in Latin letters, splits the heading over the
// mirror options in two and keeps the maker's examples.
TEST_F(TranslatedHelp, TraditionalChineseProxyAndExamples) {
    const std::string help = fixture("help-zh_TW.txt");
    EXPECT_NE(help.find("\n\nProxy伺服器選項:\n--proxy-host <host> 使用Proxy伺服器或防火牆時，\n"), std::string::npos);
    EXPECT_NE(help.find("\n\n使用下列選項來選擇和安裝套裝程式，\n以及設定鏡像:\n--show-releases "), std::string::npos);
    EXPECT_NE(help.find("\n如:\n'http://updates.corvane.example/'\n'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"),
              std::string::npos);
    EXPECT_NE(help.find("\n'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n'directory,500,/mnt/updates'\n"),
              std::string::npos);
    EXPECT_NE(help.find("\n如:\n--select-product-id kelbor --check-updates\n"), std::string::npos);
    EXPECT_EQ(help.find("代理"), std::string::npos) << "the help names the proxy server in Latin letters only";
}

// Each language's three pieces are its golden, cut where the printer joins them: usage20 holds
// the --install-system-only entry alone.
TEST_F(TranslatedHelp, PiecesMakeTheGolden) {
    const struct {
        const char* locale;
        const char* lang;
        std::string usage20Starts, usage30Starts;
        long usage20Lines;  // not counting an empty line
    } rows[] = {
        {"fr_FR", "fr", "    --install-system-only", " --use-existing-ports\n", 1},
        {"es_ES", "es", " --install-system-only\n", " --use-existing-ports\n", 2},
        {"de_DE", "de", "    --install-system-only", " --use-existing-ports\n", 2},
        {"ja_JP", "ja", " --install-system-only\n", " --use-existing-ports\n", 3},
        {"ru_RU", "ru", "    --install-system-only\n", "    --use-existing-ports\n", 3},
        {"zh_CN", "zh_CN", "    --install-system-only ", " --use-existing-ports\n", 2},
        {"zh_TW", "zh_TW", "    --install-system-only ", " --use-existing-ports\n", 2},
    };
    for (const auto& r : rows) {
        Messages::setLocale(r.locale);
        const std::string& usage10 = Messages::getMessage("usage10");
        const std::string& usage20 = Messages::getMessage("usage20");
        const std::string& usage30 = Messages::getMessage("usage30");
        EXPECT_EQ(usage10 + usage20 + usage30, fixture(std::string("help-") + r.lang + ".txt")) << r.lang;
        EXPECT_EQ(usage20.find(r.usage20Starts), 0u) << r.lang;
        EXPECT_EQ(usage20.find("--", usage20.find("--") + 2), std::string::npos) << r.lang << ": one entry";
        const std::vector<std::string> lines20 = testutil::splitLines(usage20);
        EXPECT_EQ(std::count_if(lines20.begin(), lines20.end(), [](const std::string& s) { return !s.empty(); }),
                  r.usage20Lines)
            << r.lang;
        EXPECT_EQ(usage30.find(r.usage30Starts), 0u) << r.lang;
        // usage10 ends with the note on kernels and its empty line.
        EXPECT_EQ(usage10.substr(usage10.size() - 2), "\n\n") << r.lang;
        EXPECT_EQ(usage10.find("--install-system-only"), std::string::npos) << r.lang;
        EXPECT_EQ(usage30.substr(usage30.size() - 2), "\n\n") << r.lang;
    }
}

// The web's language choice reaches the Spanish help with a hyphen as with the underscore;
// other spellings of the name stay English.
TEST_F(TranslatedHelp, LocaleNamesOfTheHelp) {
    const std::string spanish = fixture("help-es.txt");
    const std::string spanishUsage10 = spanish.substr(0, spanish.find(" --install-system-only\n"));
    for (const char* name : {"es-ES", "es_ES", "es_ES.UTF-8"}) {
        Messages::setLocale(name);
        EXPECT_EQ(Messages::getMessage("usage10"), spanishUsage10) << name;
    }
    const std::string english = Messages::messages_rep("C").map.at("usage10");
    for (const char* name : {"es", "es_ES.utf8", "fr_FR.utf8", "de_AT.UTF-8"}) {
        Messages::setLocale(name);
        EXPECT_EQ(Messages::getMessage("usage10"), english) << name;
    }
}

}  // namespace translatedhelptest
