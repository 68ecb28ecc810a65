// The translated texts as callers see them: through the process-wide catalogue, filled
// by the formatting library with its checks on, and after a change of language.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Messages.h"
#include "support/CatalogueCheck.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

namespace {

// Compares message texts with expected ones by three routes: single texts filled with values,
// whole maps from Messages::messages_rep, and single texts from Messages::getMessage. The language
// behind getMessage and filledMessage is shared state, chosen by Messages::setLocale or taken from
// the environment after a reset, so it has to be settled before each lookup. Maps from
// messages_rep are asked for by locale name and copied, and then serve as the reference for what
// getMessage returns. The routes differ in strictness: setLocale accepts short and hyphenated
// names for which messages_rep gives plain English.
typedef std::map<std::string, std::string> TextMap;

// Adds nothing to its base. The table test ends with the catalogue in Russian, so any set-up or
// clean-up around a test has to come from testutil::EnglishTest.
class ErrorTexts : public testutil::EnglishTest {};

TEST_F(ErrorTexts, LookupsUnderEachLanguage) {
    // The rows fill these fields by position. Accented Latin letters are written as UTF-8 bytes in
    // hex escapes, while the Russian texts need the source itself to stay UTF-8. A hex escape
    // takes in every hex digit that follows, which is why the literal with "cuter" is split after
    // \xa9: unsplit, the c would be read as part of the escape.
    const struct {
        // Given to setLocale, which takes these names without an encoding, and with a hyphen as in
        // it-IT.
        const char* locale;
        // The same key may stand under several languages, and some rows use a key that the
        // language lacks, to see the English text come through.
        const char* key;
        // In the order in which the text takes them: for err_pkg_downgrade, vim, 1.0 and 2.0 are
        // the package, the version asked for and the version installed. Empty for a text without
        // values; the &lt;file name&gt; in err_lock_get is plain text and expected unchanged.
        std::vector<std::string> values;
        // The complete text, compared for equality. Blanks and line feeds at the ends count: the
        // Spanish and Dutch err_rc_param end in a blank, and web_compcount2 has one on both sides.
        std::string expected;
    } rows[] = {
        // The reason follows the file name; the verb closes the German sentence.
        {"de_DE", "err_lock_failed", {"/tmp/x.lock", "Resource temporarily unavailable"},
         "Datei /tmp/x.lock: Resource temporarily unavailable kann nicht gesperrt werden"},
        // The two keys without a translation show English amid the language's texts.
        {"de_DE", "err_addrepo_zypper", {}, "Unable to add repository to zypper"},
        {"de_DE", "err_lock_get", {}, "Sperrung der Datei &lt;file name&gt; aufgrund eines Systemfehlers fehlgeschlagen."},
        {"de_DE", "err_rc_param", {}, "Parameternamen m\xc3\xbcssen mit Buchstaben beginnen."},
        // A key newer than the first translations has its text in the language too.
        {"de_DE", "err_start_remote_monitor_server", {},
         "Der Server f\xc3\xbcr die Statusmeldungen kann nicht gestartet werden."},
        {"fr_FR", "err_incompatible_products", {"Tarnix", "Lumen"},
         "The products 'Tarnix' and 'Lumen' cannot be installed on the same server."},
        {"fr_FR", "err_exec_cmd_not_found", {"ls -l"}, "Impossible d'ex\xc3\xa9""cuter une commande externe ls -l: commande introuvable"},
        {"es_ES", "err_rename", {"a", "b", "c"}, "No se ha podido cambiar el nombre del archivo a a b: c"},
        {"es_ES", "err_rc_param", {}, "Par\xc3\xa1metro desconocido en archivo rc: "},
        {"es_ES", "err_no_diskspace", {"/var", "12"},
         "No hay suficiente espacio en disco libre en el directorio /var. Libere 12 mega bites."},
        // Italian, its console and web rows too.
        {"it_IT", "components_page_num_selected", {"2", "5"}, "2 di 5 componenti selezionati"},
        {"it_IT", "err_bool_val", {"x", "P"},
         "\xc3\x88 stato specificato il valore errato 'x' per il parametro 'P'.\n"
         "\xc3\x88 possibile usare solo i valori 'yes' o 'no' per questo parametro."},
        {"it_IT", "err_lock_file", {"/var/lock/vantrell.lock", "Resource temporarily unavailable"},
         "Non \xc3\xa8 stato possibile bloccare il file /var/lock/vantrell.lock a causa di un errore di sistema: "
         "Resource temporarily unavailable"},
        {"it_IT", "err_pkg_downgrade", {"vim", "1.0", "2.0"},
         "Impossibile eseguire il downgrade del pacchetto 'vim' alla versione 1.0:\n"
         "la versione 2.0 \xc3\xa8 attualmente installata."},
        {"it_IT", "err_dep_from_pkg_unresolved", {"httpd", "libssl.so.6"},
         "httpd: Nessuna soluzione adatta trovata\nper la dipendenza \"libssl.so.6\".\n"},
        {"it_IT", "pkg_select_depend", {"libc", "glibc"}, " \"libc\" da \"glibc\""},
        {"it_IT", "web_releases_no_avail", {"CentOS 5 i386"},
         "Non ci sono prodotti disponibili per il tuo sistema operativo<br>( CentOS 5 i386 )<br> dalla sorgente "
         "selezionata. <br><br>Puoi provare ad <a href=\"preferences.html\">usare un'altra sorgente</a>.<br>"},
        {"it_IT", "hello_page_bottom", {}, "N) Pagina successiva; Q) Annulla l'installazione\nSeleziona un'azione [N]: "},
        {"it_IT", "Vantrell", {}, "Installer dei Prodotti Corvane."},
        {"it_IT", "err_no_space2", {},
         "Impossibile scaricare il file, probabilmente perch\xc3\xa9 lo spazio libero su disco \xc3\xa8 insufficiente."},
        {"it_IT", "web_password", {}, "Password"},
        // Keys the Italian groups do not hold show English, values and all.
        {"it_IT", "process_failed", {}, "failed"},
        {"it_IT", "err_addrepo_zypper", {}, "Unable to add repository to zypper"},
        {"it_IT", "err_incompatible_products", {"Tarnix", "Lumen"},
         "The products 'Tarnix' and 'Lumen' cannot be installed on the same server."},
        // A hyphen between language and country works like the underscore.
        {"it-IT", "components_page_num_selected", {"3", "10"}, "3 di 10 componenti selezionati"},
        // The French, Spanish and German console rows; the keys these groups lack show English.
        {"fr_FR", "process_done", {}, "fait"},
        {"fr_FR", "process_failed", {}, "failed"},
        {"fr_FR", "components_page_num_selected", {"3", "10"}, "3 sur 10 composants s\xc3\xa9lectionn\xc3\xa9s"},
        {"fr_FR", "download_completed", {}, "completed."},
        {"fr_FR", "err_rc_param", {}, "le nom des param\xc3\xa8tres doit commencer par une lettre."},
        {"es_ES", "process_done", {}, "hecho"},
        {"es_ES", "err_pkg_downgrade", {"foo", "1.0", "2.0"},
         "No se ha podido degradar el paquete 'foo' a la versi\xc3\xb3n 1.0:\n  tiene instalada la versi\xc3\xb3n 2.0."},
        {"es_ES", "install_ok_new", {}, "The installation was finished successfully."},
        {"es-ES", "components_page_num_selected", {"1", "4"}, "1 de 4 componentes seleccionados"},
        {"de_DE", "components_page_num_selected", {"2", "5"}, "2 von 5 Komponenten ausgew\xc3\xa4hlt"},
        {"de_DE", "process_failed", {}, "failed"},
        {"de_DE", "yesno_bottom", {}, "Y) Ja;  N) Nein\nGeben Sie Y f\xc3\xbcr Ja und N f\xc3\xbcr Nein ein: "},
        {"de_DE", "err_pkg_clash", {"a", "b"}, "Pakete \"a\" und \"b\" k\xc3\xb6nnen nicht gleichzeitig installiert werden"},
        {"de_DE", "system_native_pkg_managers_disabled", {},
         "The use of native package managers (such as yum and zypper) is not supported\nby the product being installed.\n"},
        // Dutch, its console and web rows too.
        {"nl_NL", "components_page_num_selected", {"3", "12"}, "3 van 12 componenten geselecteerd"},
        {"nl_NL", "err_pkg_downgrade", {"vim", "1.0", "2.0"},
         "Kan het pakket 'vim' niet downgraden naar versie 1.0:\n  versie 2.0 is momenteel ge\xc3\xafnstalleerd."},
        {"nl_NL", "err_lock_get", {}, "Kan het bestand &lt;file name&gt; niet vergrendelen vanwege een systeemfout."},
        {"nl_NL", "err_rc_param", {}, "Onbekende parameter in het rc-bestand: "},
        {"nl_NL", "err_unkn_arg", {},
         "Fout bij parsen van opdrachtregel: er kunnen na de opties geen argumenten meer worden opgegeven.\n"
         "Het volgende argument is gevonden na de laatste optie:\n"},
        {"nl_NL", "hello_page_bottom", {}, "N) Volgende pagina;  Q) Installatie annuleren\nSelecteer optie [N]: "},
        {"nl_NL", "Vantrell", {}, "Corvane Products Installer"},
        // The diaeresis letters as two-byte UTF-8.
        {"nl_NL", "error_sys_stable", {}, "Niet alle pakketten zijn ge\xc3\xafnstalleerd."},
        {"nl_NL", "hello_page_body2", {},
         "Om te beginnen met de installatie of upgrade, drukt u op N en vervolgens op Enter.\n"
         "Om de Installer te be\xc3\xabindigen, drukt u op Q en vervolgens op Enter."},
        {"nl_NL", "web_releases_no_avail", {"CentOS 5 i386"},
         "Er zijn geen producten voor uw besturingssysteem<br>( CentOS 5 i386 ) beschikbaar<br> vanaf de "
         "geselecteerde bron.<br><br>U kunt proberen om een <a href=\"preferences.html\">andere bron</a> te "
         "gebruiken.<br>"},
        {"nl_NL", "web_install_product_legend2", {}, "up-to-date"},
        // Keys the Dutch groups do not hold show English, values and all.
        {"nl_NL", "process_failed", {}, "failed"},
        {"nl_NL", "err_addrepo_zypper", {}, "Unable to add repository to zypper"},
        {"nl_NL", "err_incompatible_products", {"Tarnix", "Lumen"},
         "The products 'Tarnix' and 'Lumen' cannot be installed on the same server."},
        {"nl-NL", "web_compcount2", {}, " van "},
        // Russian: its console, web and error rows, and the keys it leaves English.
        {"ru_RU", "components_page_num_selected", {"3", "12"}, "Выбрано компонентов: 3 из 12"},
        {"ru_RU", "releases_upgrade_request1", {}, "У вас установлена версия продукта "},
        {"ru_RU", "message_press_enter", {}, "(для продолжения нажмите Enter)"},
        {"ru_RU", "Vantrell", {}, "Corvane Products Installer"},
        {"ru_RU", "process_failed", {}, "failed"},
        {"ru_RU", "err_copy3", {"/tmp/a.conf", "/etc/a.conf"},
         "Невозможно скопировать файл /tmp/a.conf в /etc/a.conf, так как файл с таким именем уже существует."},
        {"ru_RU", "err_inf3_root", {"/tmp/products.inf3"}, "Корневой элемент XML не найден в файле /tmp/products.inf3"},
        {"ru_RU", "err_rc_param", {}, "Неизвестный параметр в файле rc: "},
        {"ru_RU", "err_prep_group", {},
         "Невозможно установить запрошенные пакеты, так как\n"
         "недостаточно свободного места на диске или имеются проблемы зависимости пакетов."},
        {"ru_RU", "err_lock_get", {}, "Не удалось заблокировать файл &lt;file name&gt; из-за системной ошибки."},
        {"ru_RU", "param_password_too_short", {"1"},
         "Указанный пароль слишком короткий. Длина пароля должна быть не менее 1 симв."},
        {"ru_RU", "err_addrepo_zypper", {}, "Unable to add repository to zypper"},
        {"ru_RU", "err_incompatible_products", {"Tarnix", "Lumen"},
         "The products 'Tarnix' and 'Lumen' cannot be installed on the same server."},
        {"ru_RU", "web_compcount2", {}, " из "},
        {"ru_RU", "web_warn_server_or", {}, "или"},
        {"ru_RU", "web_instead_of", {}, "Вы выбрали: "},
        {"ru_RU", "web_install_product_legend1", {}, "Статус компонентов: "},
        {"ru_RU", "web_releases_no_avail", {"CentOS 5 i386"},
         "Выбранный источник не содержит продуктов<br> для вашей операционной системы (CentOS 5 i386).<br><br>"
         "Вы можете проверить <a href=\"preferences.html\">другой источник</a>.<br>"},
        {"ru-RU", "yesno_bottom", {}, "Y) Да;  N) Нет\nВведите Y для ответа \"Да\" или N для ответа \"нет\": "},
        {"ru_RU", "strong_yesno_bottom", {}, "Введите \"Yes\" (Да) или \"No\" (Нет): \n"},
    };
    for (const auto& r : rows) {
        // Set anew for each row, as the language is shared by the whole process and neighbouring
        // rows may differ. The table thereby also passes through many changes of language, and a
        // text left from an earlier one would fail its row.
        Messages::setLocale(r.locale);
        // The locale and the key together identify the row in the report. A failed row does not
        // stop the ones after it.
        EXPECT_EQ(testutil::filledMessage(r.key, r.values), r.expected) << r.locale << " " << r.key;
    }
}

// Only the exact names select a language, from the environment as from the web's choice.
TEST_F(ErrorTexts, LocaleNamesThatSelectALanguage) {
    // The reference for every name that selects no language. It is a copy, so the later calls in
    // this test cannot change it.
    const TextMap english = Messages::messages_rep("C").map;
    // One key per language is enough for the lookups of single texts; the rejected names are
    // checked against the entire English map.
    const struct {
        std::string lang;  // "de_DE"
        std::string key;   // a text the language translates
    } languages[] = {{"de_DE", "err_lock_locked"}, {"nl_NL", "hello_page_bottom"}};
    for (const auto& l : languages) {
        // The full form, such as de_DE.UTF-8, is the one spelling here for which messages_rep is
        // expected to give the translation.
        const std::string exact = l.lang + ".UTF-8";
        const TextMap translated = Messages::messages_rep(exact).map;
        // If the text were the same in both languages, the checks below could not tell a selected
        // language from a rejected one. ASSERT ends the test at once, so the languages after this
        // one are not tried either. A key missing from a map makes at() throw.
        ASSERT_NE(translated.at(l.key), english.at(l.key)) << exact;
        // Turns de_DE.UTF-8 into de-DE.UTF-8. Index 2 is the separator because the language codes
        // in the table have two letters.
        std::string hyphen = exact;
        hyphen[2] = '-';
        // For German these are de_DE, de_DE.utf8, de_DE.UTF8, de_DE.utf-8, de-DE.UTF-8 and de.
        // Comparing whole maps shows that not a single translated text slips in, and the near
        // misses show that letter case and the hyphen in UTF-8 matter.
        for (const std::string& name :
             {l.lang, l.lang + ".utf8", l.lang + ".UTF8", l.lang + ".utf-8", hyphen, l.lang.substr(0, 2)})
            EXPECT_EQ(Messages::messages_rep(name).map, english) << name;

        // The same strictness for a name that comes from LC_ALL: de_DE and de_DE.utf8 both have to
        // leave the text English.
        for (const std::string& environment : {l.lang, l.lang + ".utf8"}) {
            // The variable is changed inside testutil::inChild and the text it gives back is
            // compared out here, so the checks that follow do not depend on LC_ALL having been put
            // back.
            const std::string text = testutil::inChild([&] {
                ::setenv("LC_ALL", environment.c_str(), 1);
                // Has to stand between setenv and the lookup: the catalogue may still hold a
                // language from an earlier call, and the new LC_ALL would then have no effect on
                // the text.
                Messages::resetForTest();
                return Messages::getMessage(l.key.c_str());
            });
            EXPECT_EQ(text, english.at(l.key)) << "LC_ALL=" << environment;
        }
        // The counterpart to the loop above: the same steps with the exact name must give the
        // translation, which shows that the English results there come from the names and not from
        // LC_ALL being ignored.
        const std::string fromEnvironment = testutil::inChild([&] {
            ::setenv("LC_ALL", exact.c_str(), 1);
            Messages::resetForTest();
            return Messages::getMessage(l.key.c_str());
        });
        // The message asks about the host because the name comes through the environment here; the
        // setLocale checks below do not take that way.
        EXPECT_EQ(fromEnvironment, translated.at(l.key)) << "LC_ALL=" << exact << ": is the locale generated?";
        // Cuts de-DE.UTF-8 down to de-DE, five characters. This must come after the loop over
        // rejected names, which needs the longer form.
        hyphen.resize(5);
        // A language set by a call is matched less strictly than one from the environment: de_DE,
        // de-DE and de_DE.UTF-8 all have to give German, although messages_rep and LC_ALL turn the
        // first of them down.
        for (const std::string& choice : {l.lang, hyphen, exact}) {
            Messages::setLocale(choice);
            EXPECT_EQ(Messages::getMessage(l.key.c_str()), translated.at(l.key)) << choice;
        }
    }
}

// A change of language starts again from English: nothing of the language before remains.
TEST_F(ErrorTexts, SwitchingLanguagesLeavesNothingOfThePreviousOne) {
    // Both references are fetched before any switch and kept as copies, so they do not follow the
    // changes of language below.
    const TextMap german = Messages::messages_rep("de_DE.UTF-8").map;
    const TextMap french = Messages::messages_rep("fr_FR.UTF-8").map;
    Messages::setLocale("fr_FR");
    // Proves that French was really in force. Otherwise the switch to German would start from some
    // other language, and finding no French afterwards would mean nothing.
    ASSERT_EQ(Messages::getMessage("err_lock_locked"), french.at("err_lock_locked"));
    Messages::setLocale("de_DE");
    size_t differing = 0;
    // Goes through every key of the German map, so a French text that survived under any of them
    // shows up as a mismatch, with its key in the report.
    for (const auto& t : german) {
        EXPECT_EQ(Messages::getMessage(t.first), t.second) << t.first;
        // Counts the keys at which a leftover French text could be noticed at all. The French map
        // must hold each key of the German one, as at() throws for a missing key.
        if (french.at(t.first) != t.second) ++differing;
    }
    // Where both languages have the same text, a leftover goes unseen, so the loop above is worth
    // only as much as this count. At least 281 differing texts are needed; exactly 280 fails.
    EXPECT_GT(differing, 280u) << "the two languages share too many texts for the check to mean much";
}

}  // namespace
