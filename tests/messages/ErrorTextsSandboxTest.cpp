// The real program under a translated locale: command-line and rc-file errors in the user's
// language, and no secret of the rc file on the console or in the log in any language. Runs in
// the namespace helper, as it writes /root/.vantrellrc and the log under /tmp.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/TestUtil.h"

namespace {

// Runs the built program once for each row of a table, with that row's locale, arguments and rc
// file, and searches what it printed and logged. A row goes from the files on disk, through the
// environment given to testutil::run, to the captured standard output, standard error and the log.
// Both files have fixed paths that the rows share, so they are deleted before each run. Expected
// texts are searched for as substrings: other output around them does not matter, but the bytes
// within them must match exactly.
const char rcFile[] = "/root/.vantrellrc";
const char logFile[] = "/tmp/vantrell3.log";

// The table fills this struct by position, so a new field needs its value at the same place in the
// rows, and two swapped neighbours of the same type, such as label and locale, would still
// compile.
struct Row {
    // Printed with each failed check, since the loop body is shared and a source line alone would
    // not tell which row failed.
    const char* label;
    const char* locale;  // LC_ALL; LANG and LC_MESSAGES are unset
    const char* rc;      // nullptr: no rc file
    std::vector<std::string> args;
    // 1: the error ends the run, its report on standard output; -1: a warning on standard
    // error, and the run goes on (the listing then fails for want of an update source).
    int status;
    // Searched for in the stream that status selects, so a row with the wrong status also looks in
    // the wrong stream.
    std::string shows;

    // The rows that end the run leave this empty; the warning rows repeat the text of shows
    // without its final line feed.
    std::string logHolds;  // empty: not looked at
    const char* secret;    // must show nowhere; nullptr: none
};

// Used in two ways: followed by a line feed when a key such as 1X breaks the naming rule, and
// directly before 'FOO_BAR' when the key is unknown. The second has no blank between the sentence
// and the quoted key, so none may be added here.
const std::string germanNames = "Parameternamen m\xc3\xbcssen mit Buchstaben beginnen.";
// Expected where a locale name such as de_DE or fr_FR.utf8 selects no language. It ends with the
// arguments themselves, so a row that uses it must pass one and two.
const std::string englishStray =
    "Command line parse error: There must be no more arguments after options.\n"
    "The following arguments was found after last option:\n"
    "one\ntwo\n";

TEST(ErrorTextsInTheProgram, CommandLineAndRcFileUnderEachLocale) {
    // This source must stay UTF-8: the Russian and Chinese texts stand here as they are, the
    // accented Latin letters as hex escapes, and both are compared byte by byte with the output.
    // In the rows with a secret the rc key is misspelt, as in PROXY_PASSWD=s3cret, so the key is
    // unknown to the program and '***' is expected in place of the value.
    const Row rows[] = {
        {"stray arguments in Spanish, each on a line of its own", "es_ES.UTF-8", nullptr,
         {"--show-releases", "one", "two"}, 1,
         "Error de an\xc3\xa1lisis de la l\xc3\xadnea de comandos: No deben haber m\xc3\xa1s argumentos despu\xc3\xa9s de "
         "las opciones.\nTras la \xc3\xbaltima opci\xc3\xb3n, se han encontrado los siguientes argumentos:\none\ntwo\n",
         "", nullptr},
        {"a line that begins with a digit ends the run below the German heading", "de_DE.UTF-8", "1X=2\n",
         {"--show-releases"}, 1,
         "Syntaxfehler in der Konfigurationsdatei des Corvane-Produkte-Installationsprogramms:\n" + germanNames + "\n",
         "", nullptr},
        {"an unknown key warns in German, the quoted name right after the full stop", "de_DE.UTF-8", "FOO_BAR=1\n",
         {"--show-releases"}, -1, germanNames + "'FOO_BAR' = '***'\n", germanNames + "'FOO_BAR' = '***'", nullptr},
        {"a misspelt password key in Spanish", "es_ES.UTF-8", "PROXY_PASSWD=s3cret\n", {"--show-releases"}, -1,
         "Par\xc3\xa1metro desconocido en archivo rc: 'PROXY_PASSWD' = '***'\n",
         "Par\xc3\xa1metro desconocido en archivo rc: 'PROXY_PASSWD' = '***'", "s3cret"},
        {"a misspelt password key in French", "fr_FR.UTF-8", "PROXY_PASSWD=s3cret\n", {"--show-releases"}, -1,
         "le nom des param\xc3\xa8tres doit commencer par une lettre.'PROXY_PASSWD' = '***'\n",
         "le nom des param\xc3\xa8tres doit commencer par une lettre.'PROXY_PASSWD' = '***'", "s3cret"},
        {"stray arguments in Italian, each on a line of its own", "it_IT.UTF-8", nullptr,
         {"--show-releases", "one", "two"}, 1,
         "Errore di analisi della riga di comando: dopo le opzioni non possono esserci altri argomenti.\n"
         "Dopo l'ultima opzione sono stati trovati i seguenti argomenti:\none\ntwo\n",
         "", nullptr},
        {"a misspelt password key in Italian", "it_IT.UTF-8", "PROXY_PASWORD = secret\n", {"--show-releases"}, -1,
         "Parametro sconosciuto nel file rc: 'PROXY_PASWORD' = '***'\n",
         "Parametro sconosciuto nel file rc: 'PROXY_PASWORD' = '***'", "secret"},
        {"stray arguments x and y in Dutch, each on a line of its own", "nl_NL.UTF-8", nullptr,
         {"--show-releases", "x", "y"}, 1,
         "Fout bij parsen van opdrachtregel: er kunnen na de opties geen argumenten meer worden opgegeven.\n"
         "Het volgende argument is gevonden na de laatste optie:\nx\ny\n",
         "", nullptr},
        {"a misspelt password key in Dutch", "nl_NL.UTF-8", "PROXY_PASSWORT=geheim\n", {"--show-releases"}, -1,
         "Onbekende parameter in het rc-bestand: 'PROXY_PASSWORT' = '***'\n",
         "Onbekende parameter in het rc-bestand: 'PROXY_PASSWORT' = '***'", "geheim"},
        {"a misspelt password key in Russian", "ru_RU.UTF-8", "PROXY_PASWORD = secret\n", {"--show-releases"}, -1,
         "Неизвестный параметр в файле rc: 'PROXY_PASWORD' = '***'\n",
         "Неизвестный параметр в файле rc: 'PROXY_PASWORD' = '***'", "secret"},
        // The whole rc line, between single quotes, stands below the Russian heading.
        {"a line without an equal sign ends the run in Russian", "ru_RU.UTF-8", "PROXY_HOST proxy.example.com\n",
         {"--show-releases"}, 1,
         "Синтаксическая ошибка в файле конфигурации Corvane Products Installer:\n"
         "'PROXY_HOST proxy.example.com'.\n"
         "Отсутствует знак равенства (=).\n"
         "Все строки должны иметь формат 'имя_параметра=значение_параметра'.\n",
         "", nullptr},
        {"stray arguments in Russian, each on a line of its own", "ru_RU.UTF-8", nullptr,
         {"--show-releases", "one", "two"}, 1,
         "Ошибка разбора командной строки: после параметров не должно быть других аргументов.\n"
         "После последнего параметра найдены следующие аргументы:\none\ntwo\n",
         "", nullptr},
        // The naming rule of the simplified Chinese rc reader, alone or straight before the key.
        {"a line that begins with a digit ends the run below the Chinese heading", "zh_CN.UTF-8", "1X=2\n",
         {"--show-releases"}, 1, "Corvane产品安装程序配置文件中存在语法错误:\n参数名必须以字母开始。\n", "", nullptr},
        {"a misspelt password key in simplified Chinese", "zh_CN.UTF-8", "PROXY_PASWORD = secret\n", {"--show-releases"},
         -1, "参数名必须以字母开始。'PROXY_PASWORD' = '***'\n", "参数名必须以字母开始。'PROXY_PASWORD' = '***'", "secret"},
        {"stray arguments in simplified Chinese, each on a line of its own", "zh_CN.UTF-8", nullptr,
         {"--show-releases", "one", "two"}, 1,
         "命令行解析错误: 选项之后不得再有任何参数。\n在最后一个选项之后找到下列参数:\none\ntwo\n", "", nullptr},
        {"the simplified Chinese locale without the encoding", "zh_CN", nullptr, {"--show-releases", "one", "two"}, 1,
         englishStray, "", nullptr},
        {"another spelling of the simplified Chinese encoding", "zh_CN.utf8", nullptr, {"--show-releases", "one", "two"},
         1, englishStray, "", nullptr},
        // The traditional Chinese rc reader writes the same naming rule, for a digit first and
        // for an unknown key alike.
        {"a line that begins with a digit ends the run below the traditional Chinese heading", "zh_TW.UTF-8",
         "1X=2\n", {"--show-releases"}, 1, "Corvane產品安裝程式設定檔中存在語法錯誤:\n參數名必須以字母開始。\n", "",
         nullptr},
        {"a misspelt password key in traditional Chinese", "zh_TW.UTF-8", "PROXY_PASWORD = secret\n",
         {"--show-releases"}, -1, "參數名必須以字母開始。'PROXY_PASWORD' = '***'\n",
         "參數名必須以字母開始。'PROXY_PASWORD' = '***'", "secret"},
        {"stray arguments in traditional Chinese, each on a line of its own", "zh_TW.UTF-8", nullptr,
         {"--show-releases", "one", "two"}, 1,
         "命令行解析錯誤: 選項之後不得再有任何參數。\n在最後一個選項之後找到下列參數:\none\ntwo\n", "", nullptr},
        {"the traditional Chinese locale without the encoding", "zh_TW", nullptr, {"--show-releases", "one", "two"}, 1,
         englishStray, "", nullptr},
        {"another spelling of the traditional Chinese encoding", "zh_TW.utf8", nullptr,
         {"--show-releases", "one", "two"}, 1, englishStray, "", nullptr},
        // Only the exact locale names select a language.
        {"a locale name without the encoding", "de_DE", nullptr, {"--show-releases", "one", "two"}, 1, englishStray, "",
         nullptr},
        {"another spelling of the encoding", "fr_FR.utf8", nullptr, {"--show-releases", "one", "two"}, 1, englishStray,
         "", nullptr},
        {"another spelling of the Italian encoding", "it_IT.utf8", nullptr, {"--show-releases", "one", "two"}, 1,
         englishStray, "", nullptr},
        {"the Dutch locale without the encoding", "nl_NL", nullptr, {"--show-releases", "one", "two"}, 1, englishStray,
         "", nullptr},
        {"another spelling of the Russian encoding", "ru_RU.utf8", nullptr, {"--show-releases", "one", "two"}, 1,
         englishStray, "", nullptr},
    };
    for (const Row& r : rows) {
        // Without this a row with a null rc would run with its predecessor's file, as the
        // simplified Chinese row for stray arguments would with PROXY_PASWORD = secret.
        std::remove(rcFile);
        // An older log could satisfy logHolds, or hold another row's secret, although this run
        // wrote neither.
        std::remove(logFile);
        if (r.rc) testutil::writeFile(rcFile, r.rc);
        // For the Spanish row this gives the program's path, then --show-releases, one and two.
        std::vector<std::string> argv = {VN_VANTRELL_BIN};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        // LC_ALL outranks LC_MESSAGES and LANG, and unsetting those two keeps the host's language
        // out altogether. HOME has to be the directory of rcFile, or the row's settings would not
        // be the ones read.
        const testutil::RunResult run = testutil::run(argv, {{"LC_ALL", r.locale},
                                                             {"LANG", testutil::unset},
                                                             {"LC_MESSAGES", testutil::unset},
                                                             {"HOME", "/root"},
                                                             {"XDG_CONFIG_HOME", testutil::unset}});
        // -1 marks a kind of row and is no exit status: the listing after the warning may end as
        // it likes, and the checks below still apply.
        if (r.status >= 0) {
            EXPECT_EQ(run.status, r.status) << r.label << "\n" << run.err;
        }
        // The report on 1X=2 is thus expected on standard output, the warning about FOO_BAR=1 on
        // standard error.
        const std::string& output = r.status == 1 ? run.out : run.err;
        EXPECT_NE(output.find(r.shows), std::string::npos) << r.label << ": the output is\n" << output;
        const std::string log = testutil::readFile(logFile);
        if (!r.logHolds.empty()) {
            EXPECT_NE(log.find(r.logHolds), std::string::npos) << r.label << ": the log is\n" << log;
        }
        // Both streams are searched, not just the one that held the expected text, since the value
        // could appear in either.
        if (r.secret) {
            EXPECT_EQ(run.err.find(r.secret), std::string::npos) << r.label;
            EXPECT_EQ(run.out.find(r.secret), std::string::npos) << r.label;
            // An empty log would pass the search below without proving anything, so it counts as a
            // failure of its own.
            EXPECT_FALSE(log.empty()) << r.label << ": no log to look into";
            EXPECT_EQ(log.find(r.secret), std::string::npos) << r.label;
        }
    }
    // Each pass removes the file of the row before, which leaves at most the last row's file to
    // remove here. The checks are all EXPECT, so this line is reached after failed rows too.
    std::remove(rcFile);
}

}  // namespace
