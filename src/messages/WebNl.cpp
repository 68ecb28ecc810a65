/*
 * Fills the table that messages_rep keeps in map with the Dutch wording for the installer's web
 * pages, one assignment for each key. The assignments do not depend on each other, so their order
 * is free; if a key were assigned twice, the later text would replace the earlier one. Many
 * sentences are cut into pieces under related keys, so that a number, a name or a link can stand
 * between them, and such pieces have to be translated together with their edge spaces. Some texts
 * carry %s or HTML tags, which a translation must keep.
 */
#include "../common/Messages.h"

// Dutch web group. The pages insert these texts unescaped; the cancel confirmations stand in
// the form of a single-quoted script string (backslash-n breaks the dialog's line) and hold
// no apostrophe. The program's name and a few words stay the English ones.
void Messages::messages_rep::loadWebNl() {
    // Two backslashes in the source store one backslash and the letter n. The script reads that
    // pair as its own escape and only then makes a line break. With a single backslash the text
    // would hold a real line feed, which a quoted script string cannot contain, and the script
    // would fail to parse.
    map["web_ac_cancel_confirm"] = "Het toevoegen van componenten is niet voltooid. \\nWilt u toch annuleren?";
    map["web_add_components"] = "Componenten toevoegen";
    map["web_add_components_intro"] = "Productcomponenten toevoegen";
    map["web_add_components_rem"] = "Componenten toevoegen aan een geïnstalleerd product";
    // The sentence stops at the article "de" and needs web_terms_conditions to finish it, so a
    // change of wording here must still lead into "Algemene voorwaarden".
    map["web_vantrell_using"] =
        "Door het gebruik van Corvane Product Installer geeft u aan akkoord te gaan met de";
    map["web_bad_fields_values"] = "Sommige velden bevatten onjuiste waarden. Geef juiste waarden op.";
    // A port is a 16-bit number, so 65535 (65536 - 1) is the highest, and 0 is reserved. The
    // bounds are plain text and do not follow a change in any check.
    map["web_bad_proxy_port"] = "Geef een poortnummer van 1 tot en met 65535 op.";
    map["web_bad_login"] =
        "Kan u niet aanmelden. Controleer of u de juiste aanmeldingsnaam en het juiste wachtwoord hebt opgegeven en of de gebruikersaccount in het systeem bestaat.";
    map["web_bad_param_values"] = "Sommige velden zijn leeg of bevatten onjuiste waarden. Geef de vereiste gegevens op.";
    map["web_bestwith_intro"] =
        "De geselecteerde productversies werken niet goed samen. We raden u aan de productversies als volgt te selecteren:";
    map["web_bestwith_outtro"] =
        "Selecteer andere productversies, of klik op Doorgaan om verder te gaan met de geselecteerde productversies.";
    map["web_cancel_installation"] = "Installatie annuleren";
    map["web_cancel_modifying"] = "Wijzigen annuleren";
    map["web_cancel_updating"] = "Bijwerken annuleren";
    map["web_caption"] = "Corvane Products Installer";
    // Starts in lower case because it continues a sentence: web_try_reconnect, web_warn_server_or,
    // this text and web_warn_server_end read "Probeer opnieuw verbinding te maken, of controleer
    // de instellingen van de updateserver."
    map["web_check_settings"] = "controleer de instellingen van de updateserver";
    map["web_compcount1"] = "";
    // The spaces at both ends keep the numbers apart. With 3 and 12 around this piece and
    // web_compcount3 after them, the result is "3 van 12 geselecteerd"; without the spaces it
    // would be "3van12geselecteerd".
    map["web_compcount2"] = " van ";
    map["web_compcount3"] = " geselecteerd";
    // The trailing space separates the word from the name that follows.
    map["web_compdep_for"] = "Voor ";
    map["web_components_add"] =
        "Selecteer de componenten die u wilt toevoegen. Reeds geïnstalleerde componenten worden automatisch geselecteerd. Als er alternatieve componenten zijn, zijn de momenteel geselecteerde componenten gemarkeerd met een sterretje (*).";
    map["web_components_all_deselect"] = "Geen";
    map["web_components_all_select"] = "Alles selecteren";
    map["web_components_deps_intro1"] =
        "Voor de installatie van de geselecteerde componenten moeten ook de volgende componenten worden geïnstalleerd:";
    map["web_components_deps_intro2"] = "";
    // "Verder" quotes the button label in web_continue. If that label changes, this sentence must
    // change with it, or it sends the user to a button that is not there.
    map["web_components_deps_outtro"] =
        "Klik op Verder om alle vereiste componenten te installeren. Schakel de bijbehorende selectievakjes uit om de installatie van componenten te annuleren.";
    map["web_components_intro"] =
        "Selecteer de componenten die u wilt installeren of bijwerken. Schakel de selectievakjes uit van de componenten die u niet wilt installeren of bijwerken. Als een nieuwe productversie alternatieve componenten bevat, is het momenteel gebruikte component gemarkeerd met een sterretje (*).";
    map["web_components_params"] =
        "Voor sommige componenten die voor installatie of upgrade zijn geselecteerd, moet u bepaalde parameters opgeven. Alle velden zijn verplicht.";
    map["web_components_update"] =
        "Hieronder staat een lijst met componenten waarvoor updates beschikbaar zijn. Selecteer de componenten die u wilt bijwerken.";
    map["web_continue"] = "Verder";
    map["web_copyright"] = "1999-2010 Corvane";
    map["web_copyright_notice"] = "Alle rechten voorbehouden.";
    map["web_discard_changes"] = "Wijzigingen negeren";
    map["web_download_from"] = "Installatiebestanden downloaden van";
    // This key and the next three tell apart what an answer lacks: product name, root element,
    // status attribute, or the right root element. Keep the spelling "responce": the key is
    // matched letter by letter, and a corrected one would be a new entry that leaves the old key
    // without its Dutch text.
    map["web_err_pl_responce_no_prodname"] = "Onjuist antwoord van de backend: de productnaam ontbreekt.";
    map["web_err_pl_responce_no_root"] = "Onjuist antwoord van de backend: geen hoofdelement.";
    map["web_err_pl_responce_no_status"] = "Onjuist antwoord van de backend: het statusattribuut ontbreekt.";
    map["web_err_pl_responce_wrong_root"] = "Onjuist antwoord van de backend: verkeerd hoofdelement.";
    map["web_freebsd_ports"] = "FreeBSD-poorten";
    map["web_inprogress"] = "Bezig...";
    map["web_installation_type"] = "Installatietype:";
    map["web_installed_version"] = "Geïnstalleerde versie:";
    map["web_installer_settings"] = "Instellingen van de installer";
    // Same wording as web_iup_cancel_confirm, stored separately, so a correction has to be made
    // under both keys.
    map["web_install_cancel_confirm"] = "Installatie van product is niet afgerond.\\nWilt u toch annuleren?";
    map["web_install_product_legend1"] = "Status van componenten: ";
    // This state and the next two are in lower case because they are read after the heading
    // "Status van componenten: ".
    map["web_install_product_legend2"] = "up-to-date";
    map["web_install_product_legend3"] = "updates beschikbaar";
    map["web_install_product_legend4"] = "niet geïnstalleerd";
    map["web_instead_of"] = "U hebt geselecteerd: ";
    map["web_ins_upg_product"] = "Product installeren of upgraden";
    map["web_ins_upg_product_rem"] = "Een nieuw product installeren of een bestaand product upgraden";
    map["web_interface_language"] = "Taal van de interface";
    map["web_intro1"] = "Producten van Corvane installeren en bijwerken met";
    // Completes web_intro1, which ends in "met". Neither piece holds a space at the join, so the
    // page has to separate them.
    map["web_intro2"] = "Corvane Products Installer";
    map["web_iup_cancel_confirm"] = "Installatie van product is niet afgerond.\\nWilt u toch annuleren?";
    map["web_language"] = "Taal";
    map["web_local_media"] = "Lokaal medium";
    map["web_local_path"] = "Absoluut pad naar het .inf3-bestand ";
    map["web_login"] = "Aanmeldingsnaam";
    map["web_mastersite_hint"] = "Per regel één URL of lokaal pad";
    map["web_mastersite_override"] = "Vervang de standaardlocatie voor distributiebestanden door het volgende";
    map["web_mirror_server"] = "Mirrorserver";
    map["web_mirror_url"] = "URL naar de map met het .inf3-bestand ";
    map["web_official_server"] = "Officiële updateserver van Corvane";
    map["web_operations_log"] = "Logboek van bewerkingen:";
    map["web_params_note"] = "Alle velden zijn verplicht";
    map["web_password"] = "Wachtwoord";
    map["web_ports_cvsup"] = "Poorten bijwerken met het hulpprogramma cvsup";
    map["web_ports_cvsup_url"] = "vanaf URL";
    map["web_ports_snapshot"] = "Poortsnapshot gebruiken";
    map["web_ports_tarball"] = "URL naar het archief met de FreeBSD-poortcollectie";
    map["web_ports_unpack_dir"] = "Poortcollectie uitpakken in de map";
    map["web_preferences_page"] = "Updatebron en installatie-instellingen";
    map["web_preview_components"] = "Selectie van componenten bekijken";
    // One backslash gives a real line feed here, unlike in the cancel confirmations. HTML shows it
    // as a space, which keeps the two sentences apart, but the text could not stand in a quoted
    // script string.
    map["web_products_allready_installed"] =
        "U hebt al de nieuwste productversies geïnstalleerd.\n"
        "De installatie wordt niet voortgezet.";
    // %s takes the name of what is still to be configured. The second half says "die configuratie"
    // instead of naming it again, so one argument is enough; another %s would ask for a value that
    // the other languages do not need.
    map["web_release_setup_owed"] = "De configuratie van %s is nog niet uitgevoerd: bij de installatie van deze versie wordt die configuratie uitgevoerd.";
    map["web_products_summary"] = "Overzicht van producten:";
    map["web_product_details"] = "Productbeschrijving";
    map["web_product_not_installed"] = "Niet geïnstalleerd";
    map["web_product_source"] = "Bron van Corvane-producten en updates";
    map["web_product_update_avail"] = "Er zijn updates van componenten beschikbaar";
    map["web_product_upgrade_avail"] = "Nieuwste beschikbare versie:";
    map["web_prodversion_details"] = "Details";
    map["web_progress_caption"] = "Verwerkte producten:";
    map["web_progress_page"] = "Voortgang van de installatie";
    // The 30 minutes are written out in the text, so a different idle limit means editing this
    // sentence in each language.
    map["web_progress_inactivity"] =
        "Opmerking: de installer wordt na 30 minuten inactiviteit automatisch afgesloten. Om daarna verder te werken, moet u de installer opnieuw starten.";
    // Opens the question asked before an address is allowed to change something. The colon leads
    // to the action concerned, worded by web_ask_once_stop, web_ask_once_clear,
    // web_ask_once_language or web_ask_once_go_to; web_ask_once_go_on and web_ask_once_back are
    // the two answers.
    map["web_ask_once_address"] = "Het geopende adres verandert wat het installatieprogramma doet:";
    map["web_ask_once_only_yours"] = "Ga alleen verder als u dit adres zelf hebt getypt of gekozen. Ook een pagina van een andere site kan het bevatten.";
    map["web_ask_once_go_on"] = "Doorgaan";
    map["web_ask_once_back"] = "Terug naar het installatieprogramma";
    // Says only that the origin cannot be told, not that the address is bad: a user who typed it
    // also arrives without the mark. The apostrophe in "pagina's" is harmless in page text but
    // would end a single-quoted script string.
    map["web_ask_once_why"] = "Het installatieprogramma vraagt dit omdat het adres kwam zonder het kenmerk dat zijn eigen pagina's aan elke koppeling en elk formulier meegeven: het kan niet zien of u het hebt geopend of een pagina van een andere site.";
    map["web_ask_once_stop"] = "Installatie stoppen";
    map["web_ask_once_clear"] = "Keuze van producten en componenten verwerpen";
    // Ends in a space because the name of the language follows directly, as the page name does in
    // web_ask_once_go_to.
    map["web_ask_once_language"] = "Taal wijzigen in ";
    map["web_ask_once_go_to"] = "Verder naar: ";
    map["web_progress_install"] = "Installeren";
    map["web_progress_installed"] = "Geïnstalleerd";
    map["web_progress_upgrade"] = "Upgraden naar";
    map["web_progress_upgraded"] = "Bijgewerkt";
    map["web_progress_waiting"] = "Bezig met wachten...";
    map["web_proxy_address"] = "Adres en poort van de proxy";
    map["web_proxy_auth"] = "Verificatie vereisen";
    map["web_proxy_using"] = "Verbinding maken via een proxy";
    // Holds live markup, which works because the text is inserted unescaped. %s takes the
    // operating system, so FreeBSD gives "( FreeBSD )". A literal percent sign added here would
    // have to be doubled for printf-style filling, and the link target must stay as it is in the
    // other languages.
    map["web_releases_no_avail"] =
        "Er zijn geen producten voor uw besturingssysteem<br>( %s ) beschikbaar<br> vanaf de geselecteerde bron.<br><br>U kunt proberen om een <a href=\"preferences.html\">andere bron</a> te gebruiken.<br>";
    // The leading space and hyphen set the explanation off from the mark that it explains.
    map["web_required_preferences"] = " - vereiste velden";
    map["web_save_preferences"] = "Opslaan";
    map["web_select_products"] = "Selecteer de producten die u wilt installeren of upgraden:";
    // First of three pieces of one sentence: the second, "link", is the text to click and the
    // third closes with a full stop. The space after "deze" keeps the link from touching the word
    // before it.
    map["web_selfupgrade_autorefresh1"] =
        "Deze pagina zal over enige tijd automatisch worden vernieuwd.<br>Als u tegen problemen aanloopt, volg dan deze ";
    map["web_selfupgrade_autorefresh2"] = "link";
    map["web_selfupgrade_autorefresh3"] = ".";
    map["web_selfupgrade_prepare"] = "Nieuwe versie van Corvane Products Installer wordt gedownload...";
    map["web_selfupgrade_ready"] = "Corvane Products Installer is bijgewerkt.";
    map["web_short_intro"] = "Producten van Corvane installeren en bijwerken";
    map["web_short_or_intro"] = "Producten van Corvane installeren of upgraden";
    // The label speaks of components that are not installed, in all four languages here, so
    // translate from the texts and not from the key.
    map["web_show_only_installed"] = "Alleen niet-geïnstalleerde componenten tonen";
    map["web_storage_directory"] = "Installatiebestanden opslaan in de map";
    map["web_submit_user"] = "Aanmelden";
    map["web_summary_page"] = "Overzicht";
    map["web_terms_conditions"] = "Algemene voorwaarden";
    map["web_try_reconnect"] = "Probeer opnieuw verbinding te maken";
    map["web_uc_cancel_confirm"] = "Het bijwerken van de componenten is niet voltooid.\\nWilt u toch annuleren?";
    map["web_update_components"] = "Componenten bijwerken";
    map["web_update_components_intro"] = "Productcomponenten bijwerken";
    map["web_update_components_rem"] = "De componenten bijwerken waarvoor updates beschikbaar zijn";
    map["web_upgrade_to"] = "Upgraden naar:";
    map["web_user_notice"] =
        "U moet zich aanmelden bij de gebruikersaccount in het besturingssysteem. De account moet het recht hebben om software te installeren.";
    map["web_wait_note"] = "De configuratie van uw systeem wordt geladen... Dit kan enkele minuten duren";
    map["web_warn_server"] =
        "De updateserver is momenteel niet bereikbaar. Daarom kan er geen informatie over beschikbare en reeds geïnstalleerde producten en updates worden getoond en kunnen er geen bewerkingen worden uitgevoerd.";
    map["web_warn_server_end"] = ".";
    // Carries its comma but no space after "of"; the space before web_check_settings has to come
    // from the page.
    map["web_warn_server_or"] = ", of";
    // Stands between two product names, hence a space at each end: "A 2 werkt beter met B 3".
    map["web_works_better"] = " werkt beter met ";

    // The progress page after a stop
    map["web_installation_stopped"] = "De installatie is gestopt voordat deze voltooid was.";
}
