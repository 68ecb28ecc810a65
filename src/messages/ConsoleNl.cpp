/*
 * Fills the message table with Dutch text by plain assignments, with no branches and no result.
 * Assignment replaces what a key already holds, so these texts win over any loaded before the call
 * and lose to any assigned after it. Some values are whole messages, others are fragments to be
 * joined with a name, a count or another entry, so leading and trailing spaces, newlines and
 * absent full stops carry meaning. Values to fill in are written as plain %s, even counts and
 * PIDs, so their order in the sentence is what tells them apart.
 */
#include "../common/Messages.h"

// Dutch console group: wizard pages and prompts, run and report lines and the command-line
// help (usage10, usage20 and usage30 printed one after another, laid out like the English
// help). The program's name stays the English one. Keys it lacks keep their English text.
void Messages::messages_rep::loadConsoleNl() {
    map["added_comps_by_deps"] =
        "De volgende componenten worden geïnstalleerd omdat de door u geselecteerde componenten ze vereisen:";
    map["Vantrell"] = "Corvane Products Installer";
    map["checking_comps_status"] = "De status van de productcomponenten wordt gecontroleerd...";
    map["checking_deps"] = "Er wordt gecontroleerd of de afhankelijkheden van de pakketten zijn opgelost.";
    map["check_system_packages"] = "Geïnstalleerde pakketten worden gecontroleerd... ";
    // Adjacent literals are joined at compile time, so the line break on screen comes from the \n
    // and not from the split in the source. There is no \n after the last sentence; whoever prints
    // it has to end the line.
    map["components_allready_installed"] =
        "U hebt al de nieuwste versie van de producten en alle geselecteerde componenten\n"
        "geïnstalleerd. De installatie wordt niet voortgezet.";
    map["components_atleast_one"] = "Selecteer ten minste één component.";
    // This question belongs under the list that components_uncheck_also introduces: deselecting
    // one component leaves others that work only with it. components_need_also and
    // components_select_them form the opposite pair, for components that a selection pulls in.
    map["components_deselect_them"] = "Wilt u ook de selectie van deze componenten opheffen?";
    map["components_need_also"] = "Het geselecteerde component werkt alleen samen met de volgende componenten:";
    map["components_page_body1"] = "Componenten tonen voor het product:";
    // The %s is the product's name, in the middle of the sentence. components_page_body3 is the
    // same request without a product, so it has no place to fill.
    map["components_page_body2"] = "Selecteer de componenten van %s die u wilt installeren:";
    map["components_page_body3"] = "Selecteer de componenten die u wilt installeren:";
    // The letter in brackets has to be one that the matching menu offers. The group page offers L,
    // back to the component list, and shows [L]; the main page offers N, next page, and shows [N].
    // The trailing space keeps the typed answer apart from the colon.
    map["components_page_bottom_bottom_group"] = "Geef het getal of karakter van de gewenste actie op [L]: ";
    map["components_page_bottom_bottom_main"] = "Geef het getal of karakter van de gewenste actie op [N]: ";
    map["components_page_bottom_head_group"] =
        "(A) Alles selecteren, (D) Selectie opheffen, \n"
        "(L) Terug naar de lijst met componenten,  (Q) Installatie annuleren\n";
    // The letters are what the user types, so they keep their English initials beside Dutch words:
    // N stands at "Volgende pagina" and P at "Terugkeren". Changing a letter here alone would
    // change what the user is told to type, not what the program accepts. The closing newline lets
    // another menu line or the prompt follow directly.
    map["components_page_bottom_head_main"] =
        "N) Volgende pagina; P) Terugkeren;  Q) Installatie annuleren;\n"
        "A) Alles selecteren; D) Selectie opheffen;\n";
    map["components_page_bottom_toggle_components"] =
        "Om een component te selecteren of om de selectie ongedaan te maken, voert u het getal van het component in;\n";
    map["components_page_bottom_toggle_groups"] =
        "Geef getal op om tussen componenten te schakelen of voor een groepsoverzicht;\n";
    map["components_page_hdr"] = "Lijst met hoofdcomponenten";
    map["components_page_hdr1"] = "Lijst met hoofdcomponenten voor ";
    // The first value is the number selected and the second the total: with 3 and 12 it reads "3
    // van 12 componenten geselecteerd". Swapping them would still print a well-formed sentence,
    // but a false one.
    map["components_page_num_selected"] = "%s van %s componenten geselecteerd";
    map["components_select_them"] = "Wilt u deze componenten ook selecteren?";
    map["components_uncheck_also"] =
        "De volgende componenten werken alleen samen met het component waarvan u de selectie hebt opgeheven:";
    map["deploying_prodports"] = "De productpoorten worden geïnstalleerd...";
    map["deploying_sysports"] = "De systeempoortcollectie wordt geïnstalleerd...";
    // "ook andere" (also other) makes this an addition to problems already listed, so it reads
    // properly only after them. The %s is the log file's path, and the full stop directly after it
    // is part of the sentence, not of the path.
    map["deps_long_report"] =
        "Er zijn ook andere problemen opgetreden. Raadpleeg voor details\n"
        "het logbestand: %s.\n";
    map["deps_report_head"] = "Het volgende kan de oorzaak zijn van het mislukken van de installatie:";
    // Ends inside an open quotation mark. The directory goes straight after it, and the closing
    // quote has to be added after the path, since no text here supplies it.
    map["diskspace_page_body1"] =
        "Pakketten van het product en het besturingssysteem worden gedownload en opgeslagen in de \n"
        "map '";
    map["diskspace_page_body2"] = "Vereiste schijfruimte: ";
    map["diskspace_page_body3"] = "Beschikbare schijfruimte: ";
    map["diskspace_page_bottom"] =
        "N) Volgende pagina; P) Terugkeren; Q) Installatie annuleren\n"
        "Selecteer optie [N]: ";
    map["diskspace_page_hdr"] = "Schijfruimte";
    map["downloading_ports_index"] = "Het indexbestand van de poorten wordt gedownload...";
    // Second half of a line that download_file begins. That text ends in a space, but this one
    // does not start with one, so the space before "is" has to come with whatever is put between
    // them: "Downloaden van bestand " + "a.deb " + "is voltooid.".
    map["download_done"] = "is voltooid.";
    map["download_file"] = "Downloaden van bestand ";
    map["error_rep_again"] = "Probeer de pakketten later opnieuw te installeren.";
    // The three error_supp texts differ in who is to act: here the user tries first and then turns
    // to support, error_supp_need sends the user straight to support, and error_supp_none leaves
    // support out. They advise; they do not say what went wrong.
    map["error_supp_maybe"] =
        "Los dit probleem op en probeer de pakketten opnieuw te installeren.\n"
        "Als u het probleem niet zelf kunt oplossen, neem dan contact op met de technische ondersteuning van het product.";
    map["error_supp_need"] = "Neem contact op met de technische ondersteuning van het product.";
    map["error_supp_none"] = "Los dit probleem op en probeer de pakketten opnieuw te installeren.";
    // The error_sys texts grade the state of the host after a failure: this one says that software
    // may no longer work, error_sys_unsure asks the user to check the services, and
    // error_sys_stable reports just that not all packages were installed. Keep the three degrees
    // distinct, as the user decides from them how urgently to act.
    map["error_sys_broken"] = "Let op! Uw software werkt mogelijk niet meer.";
    map["error_sys_stable"] = "Niet alle pakketten zijn geïnstalleerd.";
    map["error_sys_unsure"] =
        "Waarschuwing! Niet alle pakketten zijn geïnstalleerd.\n"
        "Controleer of de services van uw systeem werken.";
    map["err_apt_reference"] =
        "Waarschuwing: het configuratiebestand van Corvane Products Installer bevat een onjuiste verwijzing\n"
        "naar de APT-pakketopslagplaats. Deze opslagplaats wordt daarom niet gespiegeld.";
    // Ends in a space because the file's name is appended. The same holds for the other texts of
    // this group that end in a space, such as err_get_free_space and err_port_mtime; trimming it
    // would glue the name or the cause to the last word.
    map["err_chk_md5"] = "Kan geen controlesom berekenen voor het bestand ";
    // Both values name packages: the first is the one whose requirement failed, the second, in
    // quotes, is the dependency for which nothing suitable was found.
    map["err_dep_from_pkg_unresolved"] =
        "%s: Er zijn geen geschikte oplossingen gevonden\n"
        "voor de afhankelijkheid van \"%s\".\n";
    map["err_downl_ports_index"] = "Waarschuwing: kan het indexbestand van de poorten niet downloaden.";
    map["err_get_free_space"] = "Waarschuwing! Kan de hoeveelheid vrije schijfruimte niet bepalen: ";
    map["err_no_packages"] = "U hebt niet opgegeven welke pakketten moeten worden geïnstalleerd.";
    map["err_no_pagers"] = "Waarschuwing: het hulpprogramma 'less' noch 'more' is op het systeem gevonden.";
    // Has no full stop because a reason follows. err_pkg_depconfl goes on with "omdat" and
    // err_pkg_fileconfl with "vanwege", both in lower case: "De pakketten "a" en "b" kunnen niet
    // tegelijkertijd worden geïnstalleerd" and then "omdat "a" conflicteert met "b".". The space
    // or line break between the halves is in neither text.
    map["err_pkg_clash"] = "De pakketten \"%s\" en \"%s\" kunnen niet tegelijkertijd worden geïnstalleerd";
    map["err_pkg_depconfl"] = "omdat \"%s\" conflicteert met \"%s\".";
    // Takes three values in this order: package, version asked for, version now installed. With
    // foo, 1.2 and 1.4 it says that foo cannot go down to 1.2 and, on the indented second line,
    // that 1.4 is installed. Swapping the two versions would turn the refusal into nonsense.
    map["err_pkg_downgrade"] =
        "Kan het pakket '%s' niet downgraden naar versie %s:\n"
        "  versie %s is momenteel geïnstalleerd.";
    map["err_pkg_fileconfl"] = "vanwege het conflict met het bestand \"%s\"";
    map["err_port_mtime"] = "Kan het tijdstip waarop de poort is gemaakt niet bepalen uit ";
    map["err_read_node_kvlist"] = "Waarschuwing: kan de lijst met sjablonen niet lezen van de node.";
    map["err_read_port_options"] = "Waarschuwing: kan de standaardopties niet lezen van de poort ";
    map["err_read_prodsinfo"] = "Kan de productinformatie niet lezen uit het bestand";
    map["err_rm_tmpdir"] = "Waarschuwing! Kan de tijdelijke map niet verwijderen: ";
    map["err_send_mail"] = "Waarschuwing: kan het installatierapport niet per e-mail verzenden.";
    map["err_set_port_options"] = "Waarschuwing: kan de opties niet instellen van de poort ";
    map["err_set_proxyvar"] = "Waarschuwing: kan de omgevingsvariabele http_proxy niet instellen.";
    map["err_update_binindex"] = "Waarschuwing: kan de indexen van de poortcollectie niet bijwerken.";
    map["err_update_pkg_dbase"] = "Waarschuwing: kan de database met geïnstalleerde pakketten niet bijwerken.";
    map["err_update_ports_binindex"] = "Waarschuwing: kan de binaire index van de poortcollectie niet bijwerken.";
    map["err_bxagent_connect"] = "Waarschuwing: kan geen verbinding maken met BXAgent.";
    map["err_bxagent_connect_rsn"] = "Waarschuwing! Kan geen verbinding maken met BXAgent: ";
    map["err_bxagent_resp"] = "Waarschuwing: er is een onjuist antwoord van BXAgent ontvangen.";
    map["kvlist_to_install"] = "De volgende sjablonen worden in de Container geïnstalleerd:";
    map["kvlist_to_upgrade"] = "De volgende sjablonen in de Container worden bijgewerkt:";
    map["freebsd_configurator_remove_packages"] = "De pakketten die conflicteren met het product worden verwijderd...";
    map["gen_ports_index"] = "Er wordt een indexbestand van de poorten gemaakt. Dit kan tot een uur duren.";
    // The newlines at both ends set the address off from the output around it. The %s is the
    // complete URL, and the full stop that follows it belongs to the sentence.
    map["goto_webinterface_url"] =
        "\n"
        "De webinterface is nu gestart.\n"
        "  Ga in uw browser naar %s.\n"
        "\n";
    map["hello_page_body1"] =
        "Deze wizard begeleidt u bij de installatie of upgrade. Maak een back-up van uw\n"
        "gegevens voordat u producten van Corvane installeert of bijwerkt.";
    // Repeats in words the letters that hello_page_bottom offers, N to go on and Q to leave, and
    // adds that Enter must follow. A change to the letters in one text has to be made in the other
    // too.
    map["hello_page_body2"] =
        "Om te beginnen met de installatie of upgrade, drukt u op N en vervolgens op Enter.\n"
        "Om de Installer te beëindigen, drukt u op Q en vervolgens op Enter.";
    map["hello_page_body3"] =
        "------ BELANGRIJK ------\n"
        "\n"
        "* Maak een back-up van uw gegevens voordat u producten van Corvane installeert of bijwerkt.\n"
        "\n"
        "* Nieuwe installaties van producten mogen alleen op schone servers worden uitgevoerd.\n"
        "  Voor een nieuwe installatie mag alleen het besturingssysteem met de\n"
        "  netwerkoptie zijn geïnstalleerd.";
    map["hello_page_bottom"] =
        "N) Volgende pagina;  Q) Installatie annuleren\n"
        "Selecteer optie [N]: ";
    map["hello_page_hdr"] = "Welkom bij de wizard voor installatie en upgrade van Corvane!";
    // Ends in a question, so it suits a run where somebody can answer. ignored_hostname_chk covers
    // the same failed check but asks nothing: it announces that the installation goes on
    // regardless, and its %s, alone on a line, takes a detail of the failure.
    map["hostname_check_failed"] =
        "Uw hostnaam moet worden omgezet in het juiste IP-adres van uw server, tenzij u netwerkadresomzetting (NAT) gebruikt.\n"
        "\n"
        "Sluit Corvane Products Installer af, los het probleem met de omzetting van de hostnaam op\n"
        "en probeer de installatie opnieuw.\n"
        "U kunt de controle van de hostnaam overslaan en de installatie voortzetten, maar\n"
        "in dat geval kan de installer een geslaagde installatie niet garanderen.\n"
        "Wilt u doorgaan?";
    // The values and the warning stand between newlines, so the detail in %s should come without a
    // line break of its own, or an empty line appears after it. The text promises no result: it
    // says the product may end up badly installed.
    map["ignored_hostname_chk"] =
        "Waarschuwing: de controle van de hostnaam is mislukt.\n"
        "%s\n"
        "Uw hostnaam moet worden omgezet in het juiste IP-adres van uw server, behalve\n"
        "wanneer u netwerkadresomzetting (NAT) gebruikt.\n"
        "De installer zet de installatie voort zonder de hostnaam te controleren,\n"
        "maar het is mogelijk dat het product niet goed wordt geïnstalleerd.\n";
    map["indexing_prod_ports"] = "De productpoorten worden aan de poortindex toegevoegd...";
    map["installing_pkglist"] = "De volgende pakketten worden geïnstalleerd:";
    map["installing_using_kv"] = "Het geselecteerde component wordt met KV-sjablonen geïnstalleerd.";
    map["installling_pkgs"] = "Pakketten worden geïnstalleerd";
    map["install_again"] =
        "Opmerking: er is een nieuwe build van het product uitgebracht terwijl Corvane Products Installer de pakketten installeerde.\n"
        "Wilt u deze installeren?";
    map["install_cvsup"] = "Het hulpprogramma cvsup wordt geïnstalleerd...";
    map["install_error"] = "Installatiefout: ";
    map["install_install_package"] = "Installatie van het pakket ";
    map["install_install_port"] = "Installatie van de poort ";
    map["install_ok"] = "De pakketten zijn geïnstalleerd.";
    map["install_portupgrade"] = "Het hulpprogramma portupgrade wordt geïnstalleerd...";
    map["install_remove"] = "Verwijderen van het pakket ";
    map["install_start"] = "Installatie van pakketten wordt gestart";
    map["install_upgrade_port"] = "Upgrade van de poort ";
    map["insttypes_page_body"] = "Installatietypen voor het product:";
    // The number typed selects an installation type or another product, while the letters move
    // between pages. L opens the overview where the components marked by the chosen type can still
    // be changed, so a type is a starting point rather than a final choice.
    map["insttypes_page_bottom"] =
        "N) Vervolg de installatie met het geselecteerde type; P) Ga naar de vorige pagina; Q) Annuleer de installatie;\n"
        "L) Overzicht, en mogelijkheid tot wijziging van voor installatie gemarkeerde componenten\n"
        "Om een installatietype te selecteren of een ander product te kiezen, geeft u het betreffende getal op;\n"
        "Selecteer optie [N]: ";
    map["insttypes_page_hdr"] = "Installatietypen";
    map["insttypes_page_hdr1"] = "Selecteer het installatietype voor %s";
    // A statement that ends its own line, so that kernel_update_question can come right below it.
    // That question also carries the restart warning, which the user needs before answering and
    // not after.
    map["kernel_in_install_list"] = "Er moet een nieuwe kernel worden geïnstalleerd.\n";
    map["kernel_update_question"] =
        "Wilt u de nieuwe systeemkernel installeren?\n"
        "Na de installatie van de nieuwe kernel moet u uw systeem opnieuw starten.";
    // The option is named literally and must match the spelling in usage10, where it is described
    // as blocking major updates in batch mode. Translating or rewrapping the name would leave the
    // user searching for an option that does not exist.
    map["major_updates_skipped"] =
        "Beschikbare updates zijn niet geïnstalleerd omdat het grote updates zijn en de\n"
        "installatie van zulke updates in batchmodus verboden is door de huidige instelling\n"
        "van de optie --disable-major-updates.\n";
    map["message_press_enter"] = "(druk op Enter om verder gaan)";
    map["need_also_message"] =
        "Voor de geselecteerde componenten moeten pakketten van de volgende componenten worden geïnstalleerd: \n";
    map["new_build_avail"] =
        "Waarschuwing: er is een nieuwe build van het product op de server gepubliceerd terwijl de installatie bezig was.";
    map["not_canceled_yet"] = "Kan het proces op de achtergrond niet stoppen. De taak wordt uitgevoerd.";
    map["no_base_kv"] = "Waarschuwing: er is op de node geen KV-sjabloon voor het basiscomponent gevonden.";
    map["no_ports_index"] = "Er is voor deze poortcollectie geen kant-en-klaar indexbestand van de poorten.";
    // Starts with a space because the count goes in front: "3" gives "3 componenten die voor
    // installatie zijn geselecteerd, vereisen...". One component has its own key,
    // options_page_one_component, with the 1 written out, because Dutch changes the noun and both
    // verbs: "component", "is", "vereist".
    map["options_page_body1"] = " componenten die voor installatie zijn geselecteerd, vereisen dat u bepaalde instellingen opgeeft.\n";
    map["options_page_one_component"] =
        "1 component die voor installatie is geselecteerd, vereist dat u bepaalde instellingen opgeeft.\n";
    map["options_page_body2"] = "Parameters voor %s componenten moeten worden opgegeven.\n";
    map["options_page_body3"] = "U moet nu elke parameter definiëren waarnaar wordt gevraagd.\n";
    map["options_page_body4"] = "De parameters voor alle componenten zijn al gedefinieerd.\n";
    // Shown once a component's required parameters are set. R goes back over the values just
    // entered, and N accepts them and goes on; N is also the answer in brackets. The %s is the
    // component's name.
    map["options_page_body5"] =
        "\n"
        "Component '%s': alle vereiste parameters zijn ingesteld.\n"
        "\n"
        "R) Zojuist ingevoerde waarden opnieuw instellen; N) Doorgaan\n"
        "Selecteer optie [N]: ";
    // The %s stands inside the brackets where other prompts have a fixed letter, so it takes the
    // number offered as the suggested answer: with 2 the prompt ends in "[2]: ".
    map["options_page_body7"] = "Geef het nummer op van het onderdeel van uw keuze [%s]: ";
    map["options_value_refused"] = "De waarde is geweigerd.";
    // One text for each combination of limits: both, a lower one, an upper one, or none, as in
    // options_refused_integer. "Tot en met" includes the upper limit, so 1 and 10 give "van 1 tot
    // en met 10" and 10 itself is allowed. Lower limit first, upper second; a bare "tot" would
    // exclude the upper limit.
    map["options_refused_integer_between"] =
        "De waarde is geweigerd: deze moet een geheel getal van %s tot en met %s zijn.";
    map["options_refused_integer_from"] = "De waarde is geweigerd: deze moet een geheel getal van ten minste %s zijn.";
    map["options_refused_integer_up_to"] =
        "De waarde is geweigerd: deze moet een geheel getal van ten hoogste %s zijn.";
    map["options_refused_integer"] = "De waarde is geweigerd: deze moet een geheel getal zijn.";
    // The length texts mirror those for integers but count characters ("tekens") and not the
    // value. Here too both limits are included: 5 and 14 allow a value of exactly 5 or exactly 14
    // characters. "Ten minste" and "ten hoogste" in the two that follow include their limit as
    // well.
    map["options_refused_length_between"] = "De waarde is geweigerd: deze moet %s tot en met %s tekens lang zijn.";
    map["options_refused_length_from"] = "De waarde is geweigerd: deze moet ten minste %s tekens lang zijn.";
    map["options_refused_length_up_to"] = "De waarde is geweigerd: deze moet ten hoogste %s tekens lang zijn.";
    map["options_page_bottom"] =
        "N) Begin met specificatie van parameters voor alle componenten,\n"
        "L) Terug naar hoofdlijst van componenten, Q) Installatie annuleren\n"
        "Selecteer optie [N]: ";
    // Differs from options_page_bottom in the extra U, which asks just for parameters that have no
    // value yet; that choice makes sense only when some are already set. In options_page_bottom3
    // the meaning of N turns round: there it skips the parameters, and R goes through them again.
    map["options_page_bottom2"] =
        "N) Begin met specificatie van parameters voor alle componenten;\n"
        "U) Alleen niet-gedefinieerde parameters instellen;\n"
        "L) Terug naar hoofdlijst van componenten; Q) Installatie annuleren\n"
        "Selecteer optie [N]: ";
    map["options_page_bottom3"] =
        "R) Parameters voor alle componenten opnieuw instellen;\n"
        "N) Instellen van parameters overslaan;\n"
        "L) Terug naar de hoofdlijst van componenten; Q) Installatie annuleren\n"
        "Selecteer optie [N]: ";
    map["options_page_hdr"] = "Instellingen van componenten";
    map["packages_install_kernel"] = "Er wordt een nieuwe systeemkernel geïnstalleerd.";
    map["packages_no_reqpackages"] = "Voor de installatie van de geselecteerde componenten zijn geen extra pakketten nodig.";
    // Front half of a sentence around a count: "Er zijn " + "4" + " pakketten nodig om het
    // product...". The spaces on both sides of the gap are in the texts, so the count is to be
    // added bare. body3 with body4 and body5 with body6 work the same way, for packages to upgrade
    // and to remove.
    map["packages_page_body1"] = "Er zijn ";
    map["packages_page_body2"] =
        " pakketten nodig om het product goed te laten werken, die\n"
        "niet op uw systeem zijn gevonden.\n";
    map["packages_page_body3"] = "Er zijn ";
    map["packages_page_body4"] =
        " pakketten die moeten worden bijgewerkt\n"
        "om het product te installeren.\n";
    map["packages_page_body5"] = "Er zijn ";
    map["packages_page_body6"] = " pakketten die zijn geïnstalleerd, maar worden verwijderd.\n";
    // The singular cannot be made by putting 1 into the split sentence: "Er zijn" becomes "Er is",
    // "pakketten" becomes "pakket", and the relative pronoun "die" becomes "dat". The three
    // packages_page_one texts are therefore whole sentences, and unlike the plural halves they end
    // without a newline.
    map["packages_page_one_new"] =
        "Er is 1 pakket nodig om het product goed te laten werken, dat niet op uw systeem is gevonden.";
    map["packages_page_one_upgraded"] = "Er is 1 pakket dat moet worden bijgewerkt om het product te installeren.";
    map["packages_page_one_removed"] = "Er is 1 pakket dat is geïnstalleerd, maar wordt verwijderd.";
    map["packages_page_bottom"] =
        "N) Pakketten installeren;\n"
        "S) Toon een lijst met pakketten; L) Terug naar de hoofdlijst met componenten;\n"
        "Q) Installatie annuleren;\n"
        "Selecteer optie [N]: ";
    map["packages_page_hdr"] = "Te installeren pakketten";
    // One line of the list that pkg_select_reason introduces, indented by four spaces to stand
    // under it. That heading names the chosen package; the two values here are the dependency and
    // then the package it belongs to, in the sense of "x" of "y".
    map["pkg_select_depend"] = "    \"%s\" van \"%s\"";
    map["pkg_select_reason"] = "Het pakket \"%s\" is gekozen vanwege de volgende afhankelijkheden:";
    map["ports_cvsup_file_exist"] = "Het bestand /usr/local/etc/supfile bestaat al. Wilt u het overschrijven?";
    map["ports_default_sites"] = "Standaardsites";
    map["ports_donot_update"] = "Poorten niet bijwerken";
    // Gives the advice first and then asks whether to go against it. Yes therefore means using the
    // ports already on the machine, and No means taking the recommended snapshot. Rephrasing the
    // last line as "Do you want to use the snapshot?" would reverse what an answer means.
    map["ports_dont_touch"] =
        "We raden u aan de poortsnapshot te gebruiken die met deze productversie wordt\n"
        "meegeleverd, om de volgende redenen: voor deze snapshot zijn vooraf gecompileerde\n"
        "binaire systeempakketten beschikbaar, wat de installatietijd van het product verkort;\n"
        "het product is op deze snapshot getest en we garanderen niet dat het product\n"
        "goed werkt met andere poortsnapshots.\n"
        "\n"
        "Wilt u toch uw geïnstalleerde poorten gebruiken?";
    map["ports_do_csvup"] = "Wilt u de poortcollectie bijwerken met het hulpprogramma cvsup?";
    map["ports_enter_cvs_host"] = "Geef de hostnaam van de CVS-server op";
    map["ports_enter_fileurl"] = "Geef de URL of het lokale pad op van het archief met de poortcollectie";
    map["ports_enter_urls_sep_by_spaces"] = "Geef URL's of lokale paden op, gescheiden door spaties";
    map["ports_page_body1"] = "URL of lokaal pad naar het archief met de FreeBSD-poortcollectie:";
    map["ports_page_body15"] = "Pak de FreeBSD-poortcollectie uit in de volgende map:";
    map["ports_page_body2"] =
        "Vervang de standaardlocatie voor distributiebestanden door de volgende (URL of lokaal pad):";
    map["ports_page_body3"] = "Bijwerken van poorten:";
    // The footer of this page is in three parts. This one and ports_page_bottom2 each end their
    // line, and ports_page_bottom3 ends in the prompt, so the third has to come last. The menu
    // still reads correctly if the line for S is left out between the other two.
    map["ports_page_bottom1"] = "N) Volgende pagina; P) Terugkeren;  Q) Installatie annuleren\n";
    map["ports_page_bottom2"] = "S) Wijzig bron van poortcollectie;\n";
    map["ports_page_bottom3"] =
        "M) Mastersite instellen;\n"
        "U) Instellingen voor poortupdates;\n"
        "\n"
        "Selecteer optie [N]: ";
    map["ports_page_hdr"] = "FreeBSD-poortcollectie";
    map["ports_update_by"] = "Poorten bijwerken met ";
    map["prep_ports"] = "Poorten worden voorbereid op de installatie van het product:";
    map["process_apt_get_update"] = "De lijst met beschikbare pakketten wordt bijgewerkt vanuit de APT-bronnen...";
    map["process_clean_space"] = "De productpoorten worden opgeschoond... ";
    map["process_collecting_error_details"] = "Details van de fout worden in het logbestand verzameld...";
    map["process_done"] = "voltooid";
    map["process_install_patches"] = "Patches worden geïnstalleerd...";
    map["process_update_yum"] = "Er wordt geprobeerd het hulpprogramma Yum bij te werken...";
    map["progress_stage_download"] = "Pakketten worden gedownload";
    map["progress_stage_init"] = "Corvane Products Installer is gestart";
    map["progress_stage_prep"] = "Het systeem wordt voorbereid";
    map["progress_stage_resolv"] = "Pakket wordt opgelost";
    map["proxy_auth"] = " Verificatie bij de proxy als gebruiker ";
    // States the meaning of an empty answer in the prompt itself: no proxy. A user who wants to
    // clear an earlier host has no other hint on this line, so the part in parentheses should
    // stay.
    map["proxy_enter_host"] = "Geef de hostnaam van de proxyserver op (een lege tekenreeks betekent geen proxy)";
    map["proxy_enter_password"] = "Geef het wachtwoord voor de proxyserver op";
    map["proxy_enter_port"] = "Geef de poort van de proxyserver op";
    // The %s repeats what was typed, in quotes, so that an empty or mistyped entry can be seen.
    // Ports are 16-bit numbers, which gives 65535 as the top, and 0 cannot be connected to, so the
    // range starts at 1.
    map["proxy_bad_port"] = "'%s' is geen poortnummer. Geef een poortnummer van 1 tot en met 65535 op.";
    map["proxy_enter_username"] = "Geef de gebruikersnaam voor de proxyserver op";
    map["proxy_no_auth"] = " Geen verificatie gebruiken.";
    map["proxy_no_proxy"] = " Geen proxy gebruiken.";
    // Quotes the label "Verificatie gebruiken" that proxy_page_bottom puts beside A. The two have
    // to be worded alike, or the user is told to pick something that is not on the menu.
    map["proxy_page_body"] =
        "Als u zich achter een firewall bevindt en een HTTP-proxy gebruikt, geeft u hieronder de proxyserver op.\n"
        "Als uw proxy verificatie vereist, selecteert u \"Verificatie gebruiken\"\n"
        "en geeft u de gebruikersnaam en het wachtwoord op";
    map["proxy_page_bottom"] =
        "N) Volgende pagina; P) Terugkeren;  Q) Installatie annuleren;\n"
        "S) Selecteer proxy-server; A) Verificatie gebruiken;\n"
        "Selecteer de juiste optie [N]: ";
    map["proxy_page_hdr"] = "Instellingen van de proxyserver";
    map["proxy_proxy_host"] = " Proxy gebruiken op host:poort ";
    map["question_continue"] = "Wilt u doorgaan?";
    map["reading_node_kvlist"] = "De lijst met KV-sjablonen die op de node beschikbaar zijn, wordt gelezen...";
    map["reading_vps_kvlist"] = "De lijst met sjablonen die in de Container zijn geïnstalleerd, wordt gelezen.";
    map["read_dir_pkginfo"] = "De informatie over de pakketten in de map %s wordt gelezen...";
    map["read_dir_pkglist"] = "De lijst met pakketten wordt gelezen uit de map ";
    map["read_system_packages"] = "De informatie over de geïnstalleerde pakketten wordt gelezen... ";
    map["releases_no_avail"] =
        "De installatie wordt niet voortgezet omdat uw besturingssysteem\n"
        "\"%s\" niet wordt ondersteund.\n"
        "\n"
        "Raadpleeg http://www.corvane.example/products/requirements/ voor\n"
        "de volledige lijst met ondersteunde besturingssystemen.\n";
    map["releases_no_selected"] = "Er is geen productversie voor installatie geselecteerd.";
    map["releases_page_body"] = "De volgende productversies zijn beschikbaar:";
    map["releases_page_bottom"] =
        "N) Ga naar de volgende pagina; P) Ga naar de vorige pagina; Q) Annuleer installatie\n"
        "Om een versie te selecteren, voert u het betreffende getal in;\n"
        "Selecteer optie [N]: ";
    map["releases_page_hdr"] = "Productversies";
    map["releases_reporter_list_empty"] = "Er zijn geen geschikte productversies";
    map["releases_reporter_no_updates"] = "Er zijn geen updates. U hebt de nieuwste versies van de geïnstalleerde componenten";
    // Dutch puts the participle last, so the version falls in the middle: "U hebt de productversie
    // " + "8.1.0" + " geïnstalleerd.". The second half also holds the upgrade question on a new
    // line, so the two are of use only together.
    map["releases_upgrade_request1"] = "U hebt de productversie ";
    map["releases_upgrade_request2"] =
        " geïnstalleerd.\n"
        "Wilt u een upgrade uitvoeren?";
    map["retype_password"] = "Typ het wachtwoord opnieuw: ";
    map["searching_need_pkgs"] = "De pakketten die moeten worden geïnstalleerd, worden bepaald.";
    map["select_item_number"] = "Om een onderdeel te selecteren geeft u het betreffende getal op";
    map["source_enter_path"] = "Geef het absolute pad op naar het .inf3-bestand of naar de map ervan";
    map["source_enter_target"] = "Geef de map op waarin de gedownloade pakketten moeten worden opgeslagen";
    map["source_enter_url"] = "Geef de URL van de updateserver op";
    map["source_from_local"] = "Lokaal medium";
    map["source_from_network"] = "Andere netwerksite";
    map["source_from_tarnix"] = "Server van Corvane";
    map["source_page_body"] =
        "U kunt producten installeren vanuit een van de volgende bronnen:\n"
        "\n"
        " * Lokaal medium\n"
        " * Officiële server van Corvane\n"
        " * Andere netwerksite\n";
    map["source_page_bottom"] =
        "N) Volgende pagina; P) Terugkeren;  Q) Installatie annuleren\n"
        "S) Bron wijzigen; T) Doelmap wijzigen;\n"
        "Selecteer een optie en druk op ENTER [N]: ";
    map["source_page_hdr"] = "Bron van de installatiebestanden";
    map["source_product_source"] = " Producten installeren vanaf ";
    // The numbers 1 to 3 are the answers, in the same order as the bullets of source_page_body:
    // local medium, official server, another server. Reordering one of the texts without the other
    // would leave the page and the prompt disagreeing.
    map["source_select_source"] =
        "Geef de locatie op van de distributiepakketten van het product:\n"
        "(1) Lokaal medium, (2) Officiële update-server van Corvane, (3) Andere server: ";
    map["source_system_source"] = " Vereiste systeempakketten installeren vanaf ";
    map["source_target_dir"] = "Gedownloade bestanden opslaan in: ";
    map["status_busy"] = "Er wordt al een ander exemplaar van Corvane Products Installer uitgevoerd.";
    map["status_daemon_launched"] = "De daemon van Corvane Products Installer is gestart.";
    map["status_locked_by_another"] = "De update is vergrendeld door een ander updateproces.";
    map["status_not_locked"] = "Corvane Products Installer wordt niet uitgevoerd.";
    map["std_tmpl_detected"] =
        "Waarschuwing: kan het product niet met KV-sjablonen installeren omdat in de Container de standaardsjablonen zijn gevonden.";
    // Asks for the whole English words, because those are what the user must type; "Ja" or "Nee"
    // would contradict the instruction. yesno_bottom is the short form with single letters.
    map["strong_yesno_bottom"] = "Typ Yes of No: \n";
    map["updating_pkg_dbase"] = "De database met geïnstalleerde pakketten wordt bijgewerkt...";
    map["updating_ports"] = "De poortcollectie wordt bijgewerkt met het hulpprogramma cvsup...";
    map["updating_ports_binindex"] = "De binaire index van de poortcollectie wordt bijgewerkt...";
    // Options, value names such as <host> and sample arguments stay untranslated, since they are
    // typed as shown. Descriptions start after 25 columns: "    --no-space-check" takes 20 and is
    // followed by five spaces, while a longer option puts its description on the next line. Count
    // characters, not bytes, when aligning words with ï or é. The doubled backslash prints as one,
    // the shell's sign that the command goes on.
    map["usage10"] =
        "Gebruik: corvane_installer [OPTIES]\n"
        "\n"
        " Bron van product- en OS-updates:\n"
        "  --source <URL of absoluut zoekpad naar .inf3-file>\n"
        "                         URL (http://mirror.example.com/corvane/) of absoluut zoekpad \n"
        "                         naar een .inf3-bestand op uw vaste schijf.\n"
        "  Voorbeelden:\n"
        "    'http://updates.corvane.example/'\n"
        "    '/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "  --disable-tarnix-sys-updates\n"
        "                         Geen updates van het besturingssysteem gebruiken die \n"
        "                         met Corvane Panel en andere producten worden \n"
        "                         meegeleverd\n"
        "\n"
        "  --add-source <type,prioriteit,url[,gebruikersnaam,omgevingsvariabele met\n"
        "                         wachtwoord]>\n"
        "                         Geef een extra bron van pakketten op.\n"
        "                         U kunt een van de volgende brontypen opgeven: \n"
        "                         repodata, directory.\n"
        "  Voorbeelden:\n"
        "    'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "    'directory,500,/mnt/updates'\n"
        "\n"
        "    --show-additional-source-types\n"
        "                         Toon de mogelijke brontypen voor --add-source\n"
        "\n"
        "    --show-additional-sources\n"
        "                         Toon de extra bronnen die u hebt ingesteld\n"
        "\n"
        " Opties voor proxyserver:\n"
        "    --proxy-host <host>  Als u een proxyserver of een firewall gebruikt, geeft u \n"
        "          met deze optie de domeinnaam of het IP-adres van de proxyserver op.\n"
        "\n"
        "    --proxy-port <port>  De standaardpoort voor verbinding met de proxyserver \n"
        "                         is 3128. Als uw proxyserver een ander poortnummer \n"
        "                         gebruikt, geeft u dat met deze optie op.\n"
        "\n"
        "    --proxy-user <user>  Gebruikersnaam voor verificatie bij de proxyserver\n"
        "\n"
        "    --proxy-password <password>\n"
        "                         Wachtwoord voor verificatie bij de proxyserver\n"
        "\n"
        " Selecteer een productversie:\n"
        "    --select-product-id <product id>\n"
        "                         Selecteer het product met zijn ID. De lijst met alle \n"
        "                         ondersteunde product-ID's toont u met de optie \n"
        "                         --show-all-releases.\n"
        "\n"
        "    --select-release-id <release id>\n"
        "                         Geef met deze optie de productversie op die u wilt \n"
        "                         installeren of waarvan u de eigenschappen wilt \n"
        "                         bekijken.\n"
        "\n"
        "    --select-release-latest\n"
        "                         Selecteer de nieuwste productversie die beschikbaar is \n"
        "                         voor uw besturingssysteem\n"
        "\n"
        "    --select-release-current\n"
        "                         Selecteer dezelfde productversie als de versie die op \n"
        "                         uw server is geïnstalleerd\n"
        "\n"
        " Opties voor het selecteren van componenten:\n"
        "    --install-component <component id>\n"
        "                         Installeer het productcomponent met de opgegeven ID\n"
        "\n"
        "    --install-everything\n"
        "                         Installeer alle componenten van de geselecteerde \n"
        "                         productversie\n"
        "\n"
        "    --upgrade-installed-components\n"
        "                         Voer een upgrade uit van alle geïnstalleerde \n"
        "                         componenten van de geselecteerde productversie\n"
        "\n"
        " De opties voor het selecteren van product, release en componenten zijn \n"
        " volgordegevoelig. Ze moeten in de volgende volgorde worden gebruikt:\n"
        "   [ --select-product-id <PROD_ID> ] \\ \n"
        "   --select-release-(id|latest|current) \\ \n"
        "   --install-component of --install-everything of --upgrade-installed-components\n"
        "\n"
        "    --disable-major-updates\n"
        "                         Blokkeer de installatie van grote updates in de \n"
        "                         batchmodus. Deze optie is standaard uitgeschakeld.\n"
        "\n"
        " Installer-opties:\n"
        "    --allow-kernel-install\n"
        "                         Sta een upgrade van de kernel toe. Standaard voert \n"
        "                         Corvane Products Installer geen kernelupgrades uit.\n"
        "\n"
        "Opmerking: Corvane Products Installer installeert nieuwe kernels naast de oude \n"
        "kernel, die beschikbaar blijft, zodat u er altijd naar kunt terugkeren.\n"
        "\n";
    // Starts with an option and no heading, because it continues the "Installer-opties" section
    // opened near the end of usage10. Printed on its own, or ahead of it, the option would have no
    // section.
    map["usage20"] =
        "    --install-system-only\n"
        "                         Installeer alleen de systeempakketten die nodig zijn \n"
        "                         voor de installatie van het product. Installeer geen \n"
        "                         productpakketten.\n"
        "\n";
    // Also begins under the heading from usage10, so its first options belong to the same section;
    // the next heading comes after --no-space-check. The exit codes given at --query-status, 0 for
    // not active and 1 for active and busy, and the always-zero code at --enable-xml-output are
    // what calling scripts rely on, so they must follow the program and not the wording.
    map["usage30"] =
        "    --use-existing-ports\n"
        "                         Optie specifiek voor FreeBSD\n"
        "                         (Hiermee kunt u de machine voorbereiden op de \n"
        "       installatie van het product.)\n"
        "\n"
        "    --no-space-check     Installeer pakketten, ook bij weinig schijfruimte.\n"
        "\n"
        " Gebruik de volgende opties voor het selecteren en installeren van pakketten\n"
        " en voor het instellen van mirrors:\n"
        "    --show-releases      Geef deze optie op voor een lijst van de \n"
        "                         productversies die beschikbaar zijn voor het \n"
        "                         besturingssysteem waarop Corvane Products Installer \n"
        "                         draait. U krijgt een lijst met ID's en beschrijvingen \n"
        "                         van releases. Met de ID's van de releases werkt u \n"
        "                         verder.\n"
        "\n"
        "    --show-all-releases  Deze optie toont alle productversies op de officiële \n"
        "                         updateserver voor producten. De eerste kolom bevat de \n"
        "                         product-ID's, de tweede kolom de ID's van de \n"
        "                         productversies en de derde kolom de productnamen.\n"
        "\n"
        "    --show-os-list       Gebruik deze optie om na te gaan op welke \n"
        "                         besturingssystemen de geselecteerde productversie kan \n"
        "                         draaien.\n"
        "\n"
        "    --show-components    Gebruik deze optie om informatie op te vragen over de \n"
        "                         componenten die beschikbaar zijn voor de geselecteerde \n"
        "                         productversie. De beschrijvingen en namen van de \n"
        "                         componenten worden getoond. Die namen geeft u op \n"
        "                         wanneer u extra componenten voor installatie \n"
        "                         selecteert.\n"
        "\n"
        "    --show-packages      Toon de extra pakketten die de installatie van de \n"
        "                         geselecteerde componenten vereist.\n"
        "\n"
        "    --mirror-os <id>     Deze optie schakelt de mirrorfunctie van Corvane \n"
        "                         Products Installer in. Als u productversies voor \n"
        "                         verschillende besturingssystemen wilt spiegelen, geeft \n"
        "                         u deze optie op voor elk besturingssysteem.\n"
        "\n"
        "    --install-package <name>\n"
        "                         Installeer het pakket met de opgegeven naam\n"
        "    --reinstall-patch    Installeer de patches van alle geselecteerde producten \n"
        "                         opnieuw.\n"
        "\n"
        " Opties voor interactie met andere software:\n"
        "    --enable-xml-output  Geef deze optie op om alle uitvoer van Corvane \n"
        "                         Products Installer in XML-indeling te krijgen. Let op: \n"
        "                         met deze optie kan Corvane Products Installer geen \n"
        "                         fouten melden via de afsluitcode. De afsluitcode is \n"
        "                         altijd nul en alle fouten worden in de XML-uitvoer \n"
        "                         gemeld.\n"
        "\n"
        "    --query-status       Gebruik deze optie om na te gaan of Corvane Products \n"
        "                         Installer actief is. U krijgt een afsluitcode \n"
        "                         (0 - Corvane Products Installer is niet actief, \n"
        "                         1 - Corvane Products Installer is actief en bezet) \n"
        "                         of uitvoer in XML-indeling.\n"
        "\n"
        "    --check-updates      Geef deze optie op om op de updateserver te zoeken \n"
        "                         naar updates voor uw productversie. U krijgt een lijst \n"
        "                         met releases waarnaar u kunt bijwerken of upgraden.\n"
        "                         \n"
        "  Bijvoorbeeld:\n"
        "    --select-product-id kelbor --check-updates\n"
        " (u moet eerst een product selecteren en \n"
        "  daarna opgeven wat u ermee wilt doen.)\n"
        "\n"
        "    --no-daemon          Voer de installatie op de voorgrond uit\n"
        "\n"
        "    --web-interface      Opent de webgebaseerde installatiewizard in een \n"
        "                         webbrowser.\n"
        "\n"
        "    --ssl-cert <file.pem>\n"
        "                         Geeft het pad op naar het bestand met het \n"
        "                         SSL-certificaat waarmee de verbindingen worden \n"
        "                         beveiligd.\n"
        "\n"
        "    --without-ssl        Geeft aan dat de verbindingen met de webgebaseerde \n"
        "                         installatiewizard niet worden beveiligd.\n"
        "\n"
        " Opties specifiek voor FreeBSD:\n"
        "    --cvsup-host <hostname>\n"
        "                         Hostnaam van de CVS-server waarvan de updates voor \n"
        "                         FreeBSD-poorten worden opgehaald\n"
        "\n"
        " Opties voor het negeren van de detectie van het besturingssysteem:\n"
        "    --override-os-name <arg>\n"
        "                         Negeer de gedetecteerde naam van het besturingssysteem\n"
        "\n"
        "    --override-os-vendor <arg>\n"
        "                         Negeer de gedetecteerde leverancier van het \n"
        "                         besturingssysteem\n"
        "\n"
        "    --override-os-version <arg>\n"
        "                         Negeer de gedetecteerde versie van het \n"
        "                         besturingssysteem\n"
        "\n"
        "    --override-os-arch <arg>\n"
        "                         Negeer de gedetecteerde architectuur van het \n"
        "                         besturingssysteem\n"
        "\n"
        "    --override-environment <arg>\n"
        "                         Negeer de gedetecteerde omgeving\n"
        "                         (mogelijke waarden zijn 'dedicated', 'bx', 'vserver')\n"
        "\n"
        " Opties voor interactieve interface:\n"
        "    --no-clear           Wis het scherm niet bij het wisselen tussen de pagina's \n"
        "          van de wizard\n"
        "\n"
        " Algemene opties:\n"
        "    --target <dir>       De map waarin de gedownloade bestanden worden \n"
        "                         opgeslagen.\n"
        "\n"
        "    --notify-email <email>\n"
        "                         Gebruik deze optie om per e-mail statusrapporten van \n"
        "                         Corvane Products Installer te ontvangen.\n"
        "                         Een rapport over een geslaagde installatie bevat een \n"
        "                         lijst met geïnstalleerde of bijgewerkte pakketten en \n"
        "                         een gedetailleerd logboek.\n"
        "\n"
        "    --truncate-log       Wis het logbestand bij het starten van Corvane \n"
        "                         Products Installer\n"
        "\n"
        "    --separate-log       Gebruik een nieuw logbestand bij elke start van \n"
        "                         Corvane Products Installer\n"
        "\n"
        "    --debug              Schakel gedetailleerde uitvoer naar het logbestand in\n"
        "\n"
        "    --version            Toon de versie van Corvane Products Installer\n"
        "\n"
        "    --usage,\n"
        "    --help               Toon deze helppagina\n"
        "\n";
    map["user_canceled"] = "Onderbroken door gebruiker";
    map["bxagent_new_packages"] = "De volgende nieuwe pakketten worden in de Container geïnstalleerd:";
    map["bxagent_ready"] = "Verbinding met BXAgent is gemaakt.";
    map["bxagent_succeed"] = "BXAgent heeft de pakketten geïnstalleerd.";
    map["bxagent_using"] = "Er zijn Corvane Containers gevonden. Er wordt verbinding gemaakt met BXAgent...";
    // The warning is about APT asking for a disc in the middle of a run: with nobody there to
    // insert it, the installer can hang. It is phrased as a possibility, since the trouble comes
    // only when APT picks such a source for something it installs.
    map["warn_apt_cdrom_in_source"] =
        "Waarschuwing: in de lijst met APT-bronnen zijn cd/dvd-bronnen gevonden.\n"
        "Hierdoor kan Corvane Products Installer vastlopen wanneer APT iets vanaf de cd/dvd probeert te installeren.";
    map["webinterface_exit_by_timeout"] = " Corvane Products Installer is afgesloten vanwege een lange periode van inactiviteit.";
    map["wizard_current_settings"] = "Huidige instellingen:";
    // Combines the correction and a new prompt, so it ends in a colon and space and not in a
    // newline. Numbers select or deselect items and letters carry out actions, which is the
    // division the page menus use too.
    map["wizard_invalid_input"] =
        "Om een onderdeel te selecteren of om de selectie ongedaan te maken, geeft u het juiste getal op.\n"
        "Om een handeling uit te voeren, geeft u de juiste letter op.\n"
        "Geef een getal of letter op: ";
    map["wizard_listed_only"] = "Typ een van de vermelde tekens.";
    map["wizard_no_item_num"] = "Er is geen onderdeel met het getal dat u hebt getypt.";
    map["wizard_no_such_file"] = "Het opgegeven bestand of de opgegeven map bestaat niet.";
    // "Ja" starts with J, but the key to press is Y, so the prompt adds the English words in
    // parentheses to explain the letter. N fits both languages.
    map["yesno_bottom"] =
        "Y) Ja;  N) Nee\n"
        "Geef Y op voor Ja (Yes), of N voor Nee (No): ";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "Een onderbroken installatie van pakketten wordt voltooid.";
    // Same message as completing_interrupted_install, but with the packages named after the colon.
    // Having two keys avoids a sentence that ends in ": ." when there are no names to give.
    map["completing_interrupted_packages"] = "Een onderbroken installatie van pakketten wordt voltooid: %s.";
    // Tells what follows for later installations: one that contains the half-done package puts it
    // back from the package source, and any other stops before changing anything until dpkg has
    // completed or removed it. Both commands are given because either ends the block. The pieces
    // are joined without \n, so the space before each closing quote is what keeps the words apart.
    map["completion_left_undone"] =
        "dpkg kon niet voltooien wat van %s half af was gebleven. Een installatie die zo'n pakket bevat, zet het "
        "terug vanuit de pakketbron; elke andere installatie stopt voordat ze iets wijzigt, totdat het pakket is "
        "voltooid (dpkg --configure -a) of verwijderd (dpkg --remove).";
    // The message for the second case of completion_left_undone: this installation does not
    // contain the half-done package and so stops. It states that nothing further was changed,
    // which tells the user that repeating the run after the repair is enough and that there is
    // nothing to undo.
    map["err_completion_left_undone"] =
        "dpkg kon niet voltooien wat van %s half af was gebleven, en deze installatie installeert het niet. Er is "
        "verder niets gewijzigd en er is geen pakket geïnstalleerd. Voltooi het pakket (dpkg --configure -a) of "
        "verwijder het (dpkg --remove) en voer de installatie daarna opnieuw uit.";
    // The %s is whoever holds the lock, as a phrase such as package_tool_not_ours provides. The 2
    // minutes are written into the text and not filled in, here and in the other waiting messages,
    // so a different limit has to be changed in each of them. package_lists_locked is about the
    // downloaded lists, a separate lock from the database.
    map["package_database_locked"] =
        "De pakketdatabase is vergrendeld door %s. Er wordt maximaal 2 minuten gewacht tot deze wordt vrijgegeven.";
    map["package_lists_locked"] =
        "De pakketlijsten zijn vergrendeld door %s. Er wordt maximaal 2 minuten gewacht tot deze worden vrijgegeven.";
    map["wait_ended"] = "Het wachten op %s is voorbij; de uitvoering gaat verder.";
    // For a wait that ends although the process is still there, unlike wait_ended. It gives the
    // two possible reasons in parentheses, a job that a script started or a package that is
    // installed by now, so that a user who still sees the process does not take the run's progress
    // for a mistake.
    map["wait_ended_still_running"] = "%s draait nog, maar geldt niet meer als werk aan de pakketdatabase (een taak die een script heeft gestart, of het pakket is inmiddels geïnstalleerd); het wachten is voorbij en de uitvoering gaat verder.";
    // The first value is what still works, the second the command that has already ended. The 2
    // minutes count from the end of that command, not from its start, so a long command is not
    // itself cut short by this limit.
    map["command_wait_past_bound"] =
        "%s werkt 2 minuten na het einde van de opdracht %s nog steeds. De uitvoering wacht er niet langer op en gaat "
        "verder.";
    // A noun phrase without capital or full stop, made to stand where a process name would go when
    // there is no better name. In command_waits_below it gives "Wachten op wat de opdracht X heeft
    // gestart, dat nog werkt onder de beëindigde opdracht X...".
    map["command_left_processes"] = "wat de opdracht %s heeft gestart";
    map["command_waits_below"] = "Wachten op %s, dat nog werkt onder de beëindigde opdracht %s (maximaal 2 minuten).";
    // Takes three values: what still works, the shell, and the command line that the shell ran,
    // the last in quotes. The shell alone would say little, as the same shell serves many
    // commands. shell_left_processes needs just the last two, in the same order.
    map["shell_wait_past_bound"] =
        "%s werkt 2 minuten na het einde van de shell %s die \"%s\" uitvoerde nog steeds. De uitvoering wacht er niet langer op en gaat verder.";
    map["shell_left_processes"] = "wat de shell %s die \"%s\" uitvoerde heeft gestart";
    map["shell_waits_below"] =
        "Wachten op %s, dat nog werkt onder de beëindigde shell %s die \"%s\" uitvoerde (maximaal 2 minuten).";
    // A stop does not cut a package tool in the middle of its step, since that could leave
    // packages half installed; it takes effect once the step is done. No second request is offered
    // here, unlike in the texts for setup commands.
    map["stop_waits_for_package_tool"] = "Wachten tot %s de huidige stap heeft voltooid voordat de uitvoering stopt.";
    // First the command, then what is being configured. One stop request waits for the command; a
    // second breaks it off, and the configuration is then still owed. The user has to learn the
    // price of the second request before making it, so both halves belong in one message.
    map["stop_waits_for_setup"] =
        "Wachten tot %s, een opdracht van de configuratie van %s, is beëindigd voordat de uitvoering stopt. Een "
        "tweede stopverzoek breekt de opdracht af; de configuratie blijft dan openstaan.";
    // The browser counterpart of stop_waits_for_setup. There is no key to press a second time, so
    // it names the page to open again, and that path has to match the one the web interface
    // serves. It adds that the next installation starts with the owed configuration.
    map["stop_waits_for_setup_web"] =
        "Wachten tot %s, een opdracht van de configuratie van %s, is beëindigd voordat de installatie stopt. Open het "
        "adres /cancel.html opnieuw om de opdracht af te breken; de configuratie blijft dan openstaan en de volgende "
        "installatie voert deze eerst uit.";
    // Restoring the sources is done in either case; what a second stop request skips is the
    // refresh of the package lists. restoring_sources_refresh_skipped is for when that second
    // request has already come, so it reports the choice where this one offers it.
    map["restoring_sources_after_stop"] =
        "De pakketbronnen van de host worden teruggezet. Een tweede stopverzoek slaat het bijwerken van de "
        "pakketlijsten over.";
    map["restoring_sources_refresh_skipped"] =
        "De pakketbronnen van de host worden teruggezet. Er is een tweede stopverzoek gedaan: de pakketlijsten "
        "worden niet bijgewerkt.";
    // Says what skipping the refresh costs: the lists stay as they are until the next update of
    // them, which brings them up to date without further action by the user.
    map["package_lists_left_to_next_update"] =
        "De pakketlijsten zijn niet bijgewerkt: de volgende update van de pakketlijsten werkt ze bij.";
    map["setup_left_to_next_run"] =
        "De pakketten zijn geïnstalleerd; hun configuratie (de POST-acties) wordt aan de volgende uitvoering "
        "overgelaten.";
    map["running_owed_setup"] =
        "Configuratie van %s, waarvan een eerdere uitvoering de pakketten heeft geïnstalleerd maar niet "
        "geconfigureerd.";
    // The release is no longer in the catalogue, so its commands cannot be carried out now. The
    // text does not say whether the configuration is kept; owed_setup_kept_for_source adds that.
    map["owed_setup_release_gone"] =
        "De configuratie van %s die een eerdere uitvoering onafgemaakt liet, kan niet worden uitgevoerd: de release "
        "staat niet meer in de catalogus.";
    map["owed_setup_pending"] =
        "De configuratie van %s is door een eerdere uitvoering onafgemaakt gelaten: de volgende installatie of "
        "upgrade voert deze uit.";
    map["setup_left_to_next_install"] =
        "De pakketten van %s zijn geïnstalleerd, maar de configuratie is nog niet uitgevoerd: voer dezelfde "
        "installatie opnieuw uit, of een andere installatie of upgrade, en die uitvoering voert deze als eerste uit.";
    map["owed_setup_done"] = "De configuratie van %s is voltooid.";
    // Opens with "Deze" and names nothing, so it needs a sentence about a configuration before it,
    // such as owed_setup_release_gone. Its condition is narrower than in the other texts: not just
    // any next installation, but one from a source that offers the release.
    map["owed_setup_kept_for_source"] =
        "Deze blijft openstaan: de volgende installatie of upgrade vanaf een updatebron die de release aanbiedt, "
        "voert deze uit.";
    // Here the packages are missing, so configuring would act on software that is not there. The
    // way out is to install the release again, which places the packages and then runs the
    // configuration in the same run.
    map["owed_setup_packages_missing"] =
        "De configuratie van %s die een eerdere uitvoering onafgemaakt liet, kan nog niet worden uitgevoerd: niet al "
        "haar pakketten zijn geïnstalleerd. Deze blijft openstaan: installeer de release opnieuw; die uitvoering "
        "installeert de pakketten en voert de configuratie uit.";
    // The web form takes two values: the configuration's name, then, in quotes, the choice to make
    // on the page. It tells the user to pick the components that are not installed, as clicking
    // through the wizard has no counterpart to simply repeating a command.
    map["owed_setup_packages_missing_web"] =
        "De configuratie van %s die een eerdere uitvoering onafgemaakt liet, kan nog niet worden uitgevoerd: niet al "
        "haar pakketten zijn geïnstalleerd. Deze blijft openstaan: kies \"%s\" en installeer de componenten van de "
        "release die niet zijn geïnstalleerd; die installatie installeert de pakketten en voert de configuratie uit.";
    // Wider than setup_left_to_next_install: whatever is installed next, and from whatever source,
    // the configuration goes first. The one condition is that the packages stay installed, since
    // without them there is nothing to configure.
    map["setup_owed_to_next_install"] =
        "De pakketten van %s zijn geïnstalleerd, maar de configuratie is nog niet uitgevoerd: de volgende installatie "
        "of upgrade voert deze als eerste uit, wat er ook wordt geïnstalleerd en vanaf welke updatebron ook, zolang "
        "deze pakketten geïnstalleerd blijven.";
    map["owed_setup_stopped"] =
        "De configuratie van %s is gestopt voordat deze voltooid was. Deze blijft openstaan: de volgende installatie "
        "of upgrade voert deze als eerste uit.";
    // For a stop after part of the work was done. What ran to its end is not repeated, and just
    // the rest is owed; with five commands of which two finished, the next run would start at the
    // third. owed_setup_stopped makes no such promise about finished parts.
    map["owed_setup_stopped_partway"] =
        "De configuratie van %s is halverwege gestopt: wat ervan tot het einde is uitgevoerd, is klaar en wordt niet "
        "opnieuw uitgevoerd. De rest blijft openstaan: de volgende installatie of upgrade voert deze als eerste uit.";
    // Here it was the installation that stopped first, so the configuration never began. It says
    // "die u start" (that you start) because the user has to begin the next installation; nothing
    // happens by itself.
    map["owed_setup_waits_for_installation"] =
        "De configuratie van %s is nog niet uitgevoerd: de installatie is gestopt voordat deze voltooid was. Deze "
        "blijft openstaan: de volgende installatie die u start, voert deze als eerste uit.";
    // Takes the configuration's name and the signal. It stresses that this run did not send the
    // signal, which separates it from a stop asked for by the user, and it is treated as a cut and
    // not as a failure: the rest stays owed, whereas owed_setup_failed is not tried again.
    map["setup_cut_from_outside"] =
        "De configuratie van %s is afgebroken: een van haar opdrachten is beëindigd door signaal %s, dat deze "
        "uitvoering niet heeft verzonden. Wat ervan tot het einde is uitgevoerd, is klaar en wordt niet opnieuw "
        "uitgevoerd; de rest blijft openstaan: de volgende installatie of upgrade voert deze als eerste uit.";
    // A follow-up that refers back with "ervan" and "ze", so it must come after a sentence naming
    // the configuration. The %s is the file to edit. Removing the release element drops the owed
    // work, and the same file shows the commands, so the user can read what would be given up.
    map["owed_setup_give_up"] =
        "Wilt u er in plaats daarvan van afzien, verwijder dan het release-element ervan uit %s, waarin ook de "
        "opdrachten staan die ze zou uitvoeren.";
    // The reason for waiting is in the second sentence: while a process of an earlier run still
    // works, the state of the packages can change, so anything read about them could be out of
    // date at once. earlier_run_setup supplies a phrase that fits the %s.
    map["waiting_for_earlier_run"] =
        "Wachten tot %s is beëindigd: een eerdere uitvoering heeft dit gestart en het werkt nog. Niets wat "
        "geïnstalleerd is, wordt gelezen of geconfigureerd voordat het is beëindigd (maximaal 2 minuten).";
    // Values in order: the configuration, the reason, the log file. No full stop follows the
    // second %s because setup_command_exit and setup_command_signal bring their own: "...is
    // mislukt: de opdracht "foo" is beëindigd met afsluitstatus 1. Deze wordt niet opnieuw
    // geprobeerd...". prep_action_failed is built the same way.
    map["owed_setup_failed"] =
        "De configuratie van %s is mislukt: %s Deze wordt niet opnieuw geprobeerd: het logbestand %s noemt de "
        "opdracht, die u handmatig kunt uitvoeren zodra de oorzaak is verholpen.";
    // Exit status and signal have separate texts because a process ends in one way or the other:
    // by its own exit, with a status, or killed by a signal, with no exit status to report. Both
    // start in lower case and end in a full stop to fit after the colon of the failure messages.
    map["setup_command_exit"] = "de opdracht \"%s\" is beëindigd met afsluitstatus %s.";
    map["setup_command_signal"] = "de opdracht \"%s\" is beëindigd door signaal %s.";
    map["prep_action_failed"] = "Een PREP-actie van %s is mislukt: %s Het logbestand %s noemt de volledige opdracht.";
    // Not knowing is kept apart from failing: with an incomplete answer from the database the
    // configuration is neither run nor given up, and the next run asks again. The second %s stands
    // in parentheses and takes the cause, for which the database_query texts have no full stop:
    // "(dpkg-query is beëindigd met afsluitstatus 2)".
    map["owed_setup_cannot_tell"] =
        "Of de configuratie van %s die een eerdere uitvoering onafgemaakt liet nu kan worden uitgevoerd, is niet vast "
        "te stellen: de pakketdatabase gaf geen volledig antwoord (%s). Deze blijft openstaan, niet uitgevoerd en "
        "niet opgegeven: de volgende installatie of upgrade vraagt het opnieuw.";
    // Stands in for a process name that could not be found out. It is a lower-case noun phrase, so
    // it can fill a %s in the middle of a waiting message without changing the sentence.
    map["earlier_run_unnamed_process"] = "een proces waarvan de naam niet kon worden bepaald";
    map["database_query_exit"] = "%s is beëindigd met afsluitstatus %s";
    map["database_query_signal"] = "%s is beëindigd door signaal %s";
    map["database_query_missing"] = "%s kan niet worden uitgevoerd";
    map["database_query_slow"] = "Wachten tot %s antwoordt welke pakketten zijn geïnstalleerd.";
    // No packages are installed, which would normally suggest that nothing is owed, but with no
    // notes kept about running commands, one left over from a killed run might still be placing
    // them. So the configuration stays open. The second %s is the reason that notes cannot be
    // kept, one of the commands_notes clauses.
    map["owed_setup_cannot_tell_unnoted"] =
        "Of de configuratie van %s die een eerdere uitvoering onafgemaakt liet nog openstaat, is niet vast te "
        "stellen: geen van haar pakketten is geïnstalleerd, maar de opdrachten van uitvoeringen kunnen zich hier niet "
        "aantekenen (%s), dus een opdracht die een geforceerd beëindigde uitvoering liet doorwerken, kan ze nog aan "
        "het plaatsen zijn. Deze blijft openstaan, niet uitgevoerd en niet opgegeven: elke installatie of upgrade "
        "vraagt het opnieuw en voert deze uit zodra haar pakketten zijn geïnstalleerd.";
    // The database is in use and not unreadable: the second %s names what is still working on it
    // after the 2 minutes. The outcome equals that of owed_setup_cannot_tell, not run and not
    // given up, so waiting longer or trying later costs nothing.
    map["owed_setup_cannot_tell_working"] =
        "Of de configuratie van %s die een eerdere uitvoering onafgemaakt liet nu kan worden uitgevoerd, is niet vast "
        "te stellen: %s werkt na 2 minuten nog aan de pakketdatabase. Deze blijft openstaan, niet uitgevoerd en niet "
        "opgegeven: de volgende installatie of upgrade vraagt het opnieuw.";
    // The clause in %s gives the cause and its remedy; it starts in lower case and has no full
    // stop because this sentence supplies it. With commands_notes_full it ends "...voor latere
    // uitvoeringen: het bestandssysteem van /x is vol; maak er ruimte vrij.".
    map["commands_notes_unkept"] =
        "Deze uitvoering kan geen aantekeningen van haar opdrachten bijhouden voor latere uitvoeringen: %s.";
    map["commands_notes_writable"] = "andere gebruikers kunnen naar %s schrijven; voer chmod go-w %s uit";
    map["commands_notes_owner"] = "%s is van een andere gebruiker; voer chown %s %s uit";
    // Takes four values: the path, the user to give it to, then the path twice more. The argument
    // order of chown, owner before file, sets the second and third. commands_notes_owner has the
    // same first three, and commands_notes_writable takes just the path, twice, since chmod go-w
    // needs no user.
    map["commands_notes_owner_writable"] =
        "%s is van een andere gebruiker en andere gebruikers kunnen ernaar schrijven; voer chown %s %s en chmod go-w "
        "%s uit";
    // The advice is to remove the entry and not to repair it, because the next run makes it
    // afresh. The same applies to commands_notes_not_directory and commands_notes_not_own_file;
    // the latter has a second %s for the user who should own the file.
    map["commands_notes_link"] = "%s is een koppeling; verwijder deze (de volgende uitvoering maakt deze opnieuw aan)";
    map["commands_notes_not_directory"] =
        "%s is geen map; verwijder deze (de volgende uitvoering maakt deze opnieuw aan)";
    map["commands_notes_not_own_file"] =
        "%s is geen gewoon bestand van %s; verwijder het (de volgende uitvoering maakt het opnieuw aan)";
    map["commands_notes_read_only"] =
        "het bestandssysteem van %s is alleen-lezen; koppel het opnieuw aan met lees- en schrijfrechten";
    map["commands_notes_full"] = "het bestandssysteem van %s is vol; maak er ruimte vrij";
    // The catch-all when none of the more exact causes fits: the path, then the reason in
    // parentheses. It gives no remedy, since the cause is known just as that reason.
    map["commands_notes_unusable"] = "%s kan niet worden gebruikt (%s)";
    map["earlier_run_setup"] = "de configuratie van %s (PID %s)";
    // Describes a package tool by name, PID and user, and says that this installer did not start
    // it. The user needs those details to find the process, as it may belong to another person's
    // session. It fits the %s of package_database_locked.
    map["package_tool_not_ours"] = "%s (PID %s, gebruiker %s, niet door deze installer gestart)";
    // Nine texts from here on form a grid: three causes, each for a script whose package is known,
    // a script without a package name, and an rpm scriptlet. The values shrink accordingly:
    // script, package and PID; script and PID; PID alone. A new cause needs all three forms.
    map["left_maintainer_script"] =
        "%s van %s (PID %s, achtergelaten door een pakkethulpprogramma dat geforceerd is beëindigd)";
    map["left_maintainer_script_unnamed"] =
        "%s (PID %s, achtergelaten door een pakkethulpprogramma dat geforceerd is beëindigd)";
    map["left_rpm_scriptlet"] =
        "een scriptlet van rpm (PID %s, achtergelaten door een pakkethulpprogramma dat geforceerd is beëindigd)";
    // The second cause: the package tool has ended, with no claim that it was killed, which is
    // what sets it apart from left_maintainer_script. The script it started is still running.
    map["left_script_tool_ended"] =
        "%s van %s (PID %s, een onderhoudersscript waarvan het pakkethulpprogramma is beëindigd)";
    map["left_script_tool_ended_unnamed"] =
        "%s (PID %s, een onderhoudersscript waarvan het pakkethulpprogramma is beëindigd)";
    map["left_rpm_scriptlet_tool_ended"] =
        "een scriptlet van rpm (PID %s, waarvan het pakkethulpprogramma is beëindigd)";
    // The third cause is an honest doubt: the process may be the maintainer script or a job that
    // the script started, and the kernel did not say which. The difference matters because a job
    // left in the background need not be working on the packages, as wait_ended_still_running also
    // explains.
    map["left_script_or_job"] =
        "%s van %s (PID %s, een onderhoudersscript waarvan het pakkethulpprogramma is beëindigd, of een taak die het startte: de kernel zei niet welke)";
    map["left_script_or_job_unnamed"] =
        "%s (PID %s, een onderhoudersscript waarvan het pakkethulpprogramma is beëindigd, of een taak die het startte: de kernel zei niet welke)";
    map["left_rpm_scriptlet_or_job"] =
        "een scriptlet van rpm (PID %s, waarvan het pakkethulpprogramma is beëindigd) of een taak die het startte: de kernel zei niet welke";
    // Takes one of the descriptions of left-over scripts: "Wachten tot postinst van foo (PID 812,
    // ...) is beëindigd.". It holds back reading and configuring for the same reason as
    // waiting_for_earlier_run, but speaks of work left behind by a package tool.
    map["waiting_for_left_work"] =
        "Wachten tot %s is beëindigd. Niets wat geïnstalleerd is, wordt gelezen of geconfigureerd voordat het is "
        "beëindigd (maximaal 2 minuten).";
    // For the time before the user starts the installation: nothing waits yet, and the waiting of
    // at most 2 minutes begins at the start. This text also mentions unfinished work of earlier
    // runs; package_tool_waited_at_installation is the shorter form for when there is none to
    // mention.
    map["package_tool_left_to_installation"] =
        "%s werkt aan de pakketdatabase. Wat eerdere uitvoeringen onafgemaakt lieten (onderbroken pakketwerk, "
        "configuraties), wacht daarop: zodra u de installatie start, wacht deze tot het is beëindigd (maximaal 2 "
        "minuten).";
    map["package_tool_waited_at_installation"] =
        "%s werkt aan de pakketdatabase: zodra u de installatie start, wacht deze tot het is beëindigd (maximaal 2 "
        "minuten).";
    map["earlier_runs_page_hdr"] = "Werk van eerdere uitvoeringen";
    map["commands_notes_page_hdr"] = "Aantekeningen van de opdrachten van deze uitvoering";
    // Ends in the reason with no full stop after it, so the reason keeps its own punctuation. Just
    // this release is left out; the text says nothing against the others.
    map["release_not_offered"] =
        "De release %s kan niet worden aangeboden, omdat de beschrijving ervan niet kan worden gelezen: %s";
    map["warn_deprecated_option"] = "Waarschuwing: de optie %s is verouderd en heeft geen effect.";
    // Takes the certificate's path and then its end date. The installer leaves a certificate it
    // did not make as it is, so it warns and lists three remedies: renew it in place, name another
    // with --ssl-cert, or move it away so that a new self-signed one is made at the next start.
    // warn_ssl_cert_ended is the same for a date already past.
    map["warn_ssl_cert_ends"] =
        "Waarschuwing: het certificaat %s is niet geldig na %s, en browsers waarschuwen er vanaf dan voor of "
        "weigeren het. Dit installatieprogramma heeft het niet gemaakt en gebruikt het daarom zoals het is: vernieuw "
        "het op dezelfde plaats, geef met --ssl-cert een ander op, of verplaats het, zodat bij de volgende start een "
        "nieuw zelfondertekend certificaat wordt gemaakt.";
    map["warn_ssl_cert_ended"] =
        "Waarschuwing: het certificaat %s is niet meer geldig: de geldigheid ervan is op %s afgelopen, en "
        "browsers waarschuwen ervoor of weigeren het. Dit installatieprogramma heeft het niet gemaakt en "
        "gebruikt het daarom zoals het is: vernieuw het op dezelfde plaats, geef met --ssl-cert een ander "
        "op, of verplaats het, zodat bij de volgende start een nieuw zelfondertekend certificaat wordt "
        "gemaakt.";
    // For a certificate named by the user with --ssl-cert. The remedy of moving the file away is
    // missing here, since the text offers a new self-signed certificate just for the case without
    // that option. Path first, date second, as in the other three certificate texts.
    map["warn_ssl_given_cert_ends"] =
        "Waarschuwing: het met --ssl-cert opgegeven certificaat %s is niet geldig na %s, en browsers "
        "waarschuwen er vanaf dan voor of weigeren het. Het wordt gebruikt zoals het is: vernieuw het op "
        "dezelfde plaats, of geef met --ssl-cert een ander op.";
    map["warn_ssl_given_cert_ended"] =
        "Waarschuwing: het met --ssl-cert opgegeven certificaat %s is niet meer geldig: de geldigheid ervan "
        "is op %s afgelopen, en browsers waarschuwen ervoor of weigeren het. Het wordt gebruikt zoals het "
        "is: vernieuw het op dezelfde plaats, of geef met --ssl-cert een ander op.";
    // Asks whether to run an installation although nothing selected still needs installing: its
    // purpose would be just to finish the owed configuration. It mentions the wait of up to 2
    // minutes beforehand, so that a pause after answering yes is not mistaken for a hang.
    map["owed_setup_offered"] =
        "Alles wat u hebt geselecteerd is geïnstalleerd, maar de configuratie van %s die een eerdere "
        "uitvoering onvoltooid heeft gelaten, wacht op een installatie. De installatie nu uitvoeren om deze "
        "te voltooien? Deze wacht eerst tot beëindigd is wat aan de pakketdatabase werkt (maximaal 2 "
        "minuten).";
}
