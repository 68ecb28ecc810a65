/*
 * Fills the map with Dutch texts, one assignment per key, with no branch and no return value. An
 * assignment replaces what the key held before, so the English texts have to be in the map first;
 * loaded afterwards, they would overwrite the Dutch ones. Some texts are finished sentences,
 * others are templates whose %s slots the calling code must fill in the number and order written
 * here. Towards the end come fragments under "package_step_" and "run_changed_" keys, worded to be
 * set into longer texts rather than shown alone.
 */
#include "../common/Messages.h"

// Dutch error group: error and setting texts ("err_" and "param_" keys). Keys it lacks keep
// their English text: err_addrepo_zypper and err_incompatible_products have none.
void Messages::messages_rep::loadErrorsNl() {
    // The entries don't depend on one another, so they can be moved freely. Keys are matched
    // letter for letter: a key spelled differently from the one the calling code asks for adds an
    // unused entry and leaves the wanted message in English.
    map["err_aptget_update_exec"] = "Kan de apt-cache niet bijwerken.";
    map["err_backup_mkconf"] = "Kan geen reservekopie maken van het bestand /etc/make.conf.";
    // Function names such as getMatch and matchSub stay untranslated, so that a report from a
    // Dutch system can still be searched for in the source.
    map["err_badmatch"] =
        "Kan de functie getMatch niet aanroepen: deze functie ondersteunt geen subexpressies. Voor subexpressies is de functie matchSub nodig.";
    map["err_bad_component"] = "U hebt in de beschrijving van een component geen componentnaam opgegeven.";
    // The same sentence is stored again under err_deps_nochance. The two are separate entries, so
    // a change of wording here does not reach the other.
    map["err_bad_deps"] = "Kan de geselecteerde componenten niet installeren vanwege problemen met afhankelijkheden van pakketten.";
    map["err_bad_keypackages"] = "Kan geen lijst samenstellen met de sleutelpakketten van het productcomponent '%s'.";
    // The class name and line number are ordinary words of the text, not slots, so the caller has
    // nothing to pass in.
    map["err_bad_match_arg"] =
        "Interne fout in Regexp, regel 118: de functie match() heeft een null-argument ontvangen in plaats van een tekenreeks.";
    map["err_bad_pkgtag"] = "Er staat een fout in het configuratiebestand van Corvane Products Installer.";
    // The compiler joins adjacent literals with nothing between them. The "\n" at the end of the
    // first piece is what starts the new line; the line break in the source adds none.
    map["err_bad_ports_url"] =
        "De URL van het poortarchief die u hebt opgegeven, is onjuist of onvolledig.\n"
        "De URL moet er zo uitzien: \"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\".";
    map["err_bad_prodverfile"] = "Fout in het productbeschrijvingsbestand %s.";
    // The slots are the pattern first and the reason second. Plain %s slots are filled by
    // position, so a translation that needs the other word order has to be rephrased instead of
    // swapping them.
    map["err_bad_regexp"] = "Kan de regular expression '%s' niet compileren: %s";
    map["err_bad_semnum"] = "Er is een fout opgetreden bij het vergrendelen van een bestand. Fout in Lock, regel ..";
    map["err_bad_src_nargs"] = "U moet drie of vijf parameters opgeven.";
    map["err_bad_subexpr"] =
        "Kan de functie getNumSubexpr niet aanroepen: deze functie accepteert alleen regular expressions met subexpressies.";
    map["err_bad_subexpr2"] =
        "Kan de functie matchSub niet aanroepen: deze functie accepteert alleen regular expressions met subexpressies.";
    map["err_bad_submatch"] =
        "Kan de functie getMatch niet aanroepen: deze functie accepteert alleen regular expressions die submatches ondersteunen.";
    map["err_basepkg_noread"] = "Interne fout: de methode readInfo() wordt niet ondersteund door de klasse Package";
    map["err_binf3_build"] = "Het hoofdelement heeft een onjuiste naam in het bestand %s";
    map["err_binf3_compkey"] = "De lijst met sleutelpakketten van het component %s is leeg.";
    // This is for a component list that is absent from the file, and it names the file. The next
    // text is for a list that is present but has no entries, and it takes no argument.
    map["err_binf3_comps"] = "De lijst met productcomponenten is niet gevonden in het bestand %s";
    map["err_binf3_nocomps2"] = "De lijst met productcomponenten is leeg.";
    // The value comes first, then the parameter: with "maybe" and "X" the text complains of value
    // 'maybe' for parameter 'X'. The words 'yes' and 'no' stay English because they are what the
    // user has to type.
    map["err_bool_val"] =
        "U hebt een onjuiste waarde '%s' opgegeven voor parameter '%s'.\n"
        "U kunt alleen 'yes' of 'no'-waarden gebruiken voor deze parameter.";
    map["err_build_incomp"] = "De buildversie die u probeerde te installeren, past niet bij uw besturingssysteem.";
    map["err_build_notfound"] =
        "U hebt een productbuild opgegeven die niet beschikbaar is.\n"
        "Geef met de optie --mirror-os een andere build op.";
    map["err_cache_descend"] = "Onjuist opgebouwde pakketbeschrijving.";
    map["err_cache_multitag"] = "Dubbele vermeldingen in de pakketbeschrijving.";
    map["err_cache_pkgvers"] = "Het versienummer ontbreekt in de pakketbeschrijving.";
    map["err_cache_semicolon"] = "Onjuiste vermelding in de pakketbeschrijving: het tweede teken is geen dubbele punt.";
    map["err_cache_shortline"] =
        "Onjuist opgebouwde pakketbeschrijving:\n"
        "een van de regels is te kort voor een beschrijving.";
    map["err_cache_unexpend"] = "Het bestand is onvolledig";
    map["err_chk_exclusive"] = "Kan niet controleren of Corvane Products Installer al wordt uitgevoerd.";
    // Both slots take option names, so this one text serves any conflicting pair. Texts such as
    // err_comp_sel and err_src_xmlblist have their pair written in and take no arguments.
    map["err_cmd_override"] =
        "U hebt een verkeerde combinatie van opties opgegeven.\n"
        "De opties %s en %s kunnen niet tegelijkertijd worden gebruikt.\n"
        "Zie de helppagina van Corvane Products Installer voor details (start Corvane Products Installer met de optie --help).";
    // Dutch needs accented letters, as in "geïnstalleerd". Save the source in the encoding it
    // already has, or these letters will reach the user as other characters.
    map["err_comp_instalr"] = "Het component %s is al geïnstalleerd.";
    map["err_comp_notavail"] = "Het component %s is niet beschikbaar.";
    map["err_comp_required"] =
        "Kan het component %s niet uitsluiten:\n"
        "het is een vereist component.";
    // Option names inside the text must match the command line exactly. If an option is renamed,
    // the compiler won't notice that this string still gives the old name.
    map["err_comp_sel"] =
        "U hebt opties opgegeven die niet samen kunnen worden gebruikt: --install-everything en --install-component.\n"
        "Bepaal of u alle of alleen geselecteerde componenten wilt installeren en gebruik de bijbehorende optie.";
    map["err_config_parse"] =
        "Syntaxfout in bestand %s:\n"
        "%s";
    // The three copy texts separate the cases: the source doesn't exist, the source is a
    // directory, the target already exists. They take one, two and two arguments.
    map["err_copy1"] = "Kan het bestand %s niet kopiëren omdat dat bestand niet bestaat.";
    // Both slots are about the source: the file that was to be copied, then the directory found
    // under that name. In err_copy3 the second slot is the destination instead.
    map["err_copy2"] = "Kan het bestand %s niet kopiëren omdat er wel een map met de naam %s bestaat, maar geen bestand.";
    map["err_copy3"] = "Kan het bestand %s niet kopiëren naar %s omdat er hier al een bestand bestaat met dezelfde naam.";
    // This is about values separated by commas, where a value with spaces needs double quotes.
    // err_spsepval covers the other list form, in which spaces are the separator.
    map["err_csv_no_quote"] =
        "Onjuist opgebouwde lijst met door komma's gescheiden waarden.\n"
        "Als u waarden met spaties opgeeft,\n"
        "zet u elke waarde tussen dubbele aanhalingstekens.";
    map["err_curl_init"] = "Kan de downloadbibliotheek niet initialiseren.";
    map["err_curl_setup"] = "Kan de downloadbibliotheek niet instellen.";
    // The text ends in a colon because details are meant to follow it. Keep the colon on such
    // texts, and don't add one to those that end in a full stop.
    map["err_cvsuping"] = "Kan de systeempoorten niet bijwerken met het hulpprogramma cvsup:";
    map["err_cvsup_create"] = "Kan het configuratiebestand %s voor cvsup niet aanmaken vanaf het sjabloon %s:";
    map["err_date_get"] = "Kan de huidige datum en tijd niet opvragen.";
    map["err_debconf_exec"] = "Kan debconf niet uitvoeren om de standaardinstallatieopties aan de pakketten door te geven.";
    map["err_debinstall"] = "Er is een fout opgetreden bij het installeren van pakketten.";
    map["err_deb_info_apt_cache"] = "Kan de informatie over het pakket %s niet ophalen uit de apt-opslagplaats.";
    // The first line says what could not be learned, the second which step failed. The texts for
    // rpm and pkg_info open with the same first line, so keep the wording alike.
    map["err_deb_info_brief"] =
        "Kan de informatie over de op het systeem geïnstalleerde pakketten niet ophalen:\n"
        "Kan de uitvoer van het hulpprogramma dpkg-query niet lezen.";
    map["err_deb_initobj"] = "Interne fout: niet-compatibel type systeemconfigurator.";
    map["err_deb_inst_exec"] = "Kan een opdracht voor de installatie van pakketten niet uitvoeren.";
    map["err_deb_options"] = "Kan de standaardinstallatieopties niet aan de pakketten doorgeven.";
    map["err_define_osarch"] = "Kan het type systeemarchitectuur niet vaststellen.";
    map["err_define_osversion"] = "Kan de versie van uw besturingssysteem niet ophalen uit het bestand %s";
    map["err_define_os_unameversion"] = "Kan de versie van uw besturingssysteem niet vaststellen.";
    // The slot names the package that blocks the installation, which must be removed before it can
    // go on. It is not the package being installed.
    map["err_deps_badpkg"] = "De installatie kan niet verdergaan zolang het pakket %s niet van het systeem is verwijderd.";
    // The first slot is the dependency that cannot be met, the second the package that requires
    // it. Swapped, the sentence still reads well but blames the wrong package.
    map["err_deps_install_build"] =
        "De afhankelijkheid van \"%s\" die\n"
        "het pakket \"%s\" vereist, kan niet worden opgelost.";
    map["err_deps_nochance"] = "Kan de geselecteerde componenten niet installeren vanwege problemen met afhankelijkheden van pakketten.";
    map["err_deps_resolve_build"] = "Kan het pakket \"%s\" niet installeren.";
    // There is a single slot, the package that is already newer on the system. The lines holding
    // just a space show as blank lines between the paragraphs.
    map["err_downgrade"] =
        "Er is een nieuwere versie van het pakket %s op uw systeem geïnstalleerd.\n"
        "De installatie wordt niet voortgezet.\n"
        " \n"
        "Het lijkt erop dat u de nieuwste pakketten van de site van de leverancier van uw besturingssysteem hebt \n"
        "geïnstalleerd. Om de productpakketten te kunnen installeren, moet u Corvane Products Installer \n"
        "naar de pakketopslagplaats van de leverancier van uw besturingssysteem laten verwijzen. Maak daarvoor op de server in de map /root/ een tekstbestand met de naam .vantrellrc, als dat er nog niet is, en voeg de volgende regel aan dat bestand toe:\n"
        " \n"
        "ADDITIONAL_SOURCE=\"<type>, <prioriteit>, <url>, <gebruikersnaam>, <wachtwoord>\"\n"
        " \n"
        " waarbij u <type> vervangt door de waarde \"repomd\", <prioriteit> door een getal van\n"
        "1 tot 999 (999 is de hoogste prioriteit) en <url> door de URL van de updatebron van de\n"
        "leverancier. De waarden <gebruikersnaam> en <wachtwoord> zijn alleen nodig als de site van\n"
        "uw leverancier verificatie vereist. Sla het bestand op en sluit de teksteditor af.\n"
        "Start daarna Corvane Products Installer opnieuw.";
    map["err_download_mkdir"] = "Kan de map %s niet aanmaken.";
    map["err_empty_comp"] = "Het component %s bevat geen pakketten.";
    map["err_empty_output"] = "Er zijn geen gegevens ontvangen van het hulpprogramma %s.";
    map["err_empty_portbal"] = "Het bestand %s is leeg.";
    map["err_empty_version"] = "Er is geen versie opgegeven. Fout in Version, regel 91.";
    // The err_exec_ texts follow the stages of running a command: not found, fork failed, no pipe,
    // pipe not switched to non-blocking mode, output not readable, ended by a signal. Picking the
    // right one tells the user how far the command got.
    map["err_exec_cmd_not_found"] = "Kan de externe opdracht %s niet uitvoeren: opdracht niet gevonden";
    map["err_exec_forkfail"] = "Kan een externe opdracht niet uitvoeren: de fork-bewerking is mislukt.";
    map["err_exec_pipefail"] = "Kan geen pipes maken voor interne communicatie tussen processen.";
    map["err_exec_pipenoblock"] =
        "Kan de uitvoer van het uitgevoerde proces niet lezen: kan de pipe niet in de niet-blokkerende modus zetten.";
    map["err_exec_pipenoread"] = "Kan de uitvoer van het uitgevoerde proces niet lezen:";
    map["err_exec_shpkg"] = "Kan een opdracht voor de installatie van pakketten niet uitvoeren.";
    // The signal number is not part of this text, so a caller that knows it has to report it in
    // some other way.
    map["err_exec_signal"] =
        "Het uitgevoerde proces is beëindigd vanwege een onverwerkt signaal dat van het systeem is ontvangen.";
    map["err_exec_systemfail"] = "Kan een externe opdracht niet uitvoeren: de bewerking system() is mislukt.";
    // The slots are the path and then the system's reason. Opening and reading have separate
    // texts, so a missing permission on open is not reported as a read failure.
    map["err_fileread1"] = "Kan het bestand %s niet openen: %s.";
    map["err_fileread2"] = "Kan het bestand %s niet lezen: %s.";
    map["err_filewrite1"] = "Kan niet schrijven naar het bestand %s: %s.";
    map["err_filewrite2"] = "Kan niet naar het bestand %s schrijven: %s.";
    map["err_file_create"] = "Kan het bestand %s niet aanmaken";
    map["err_get_port_version"] =
        "Kan de versie van de poort niet ophalen uit de map %s.\n"
        "De map is niet gevonden.";
    // HOLD_PACKAGES is the literal name of a setting in the configuration file. Translating it
    // would send the user looking for a setting that doesn't exist.
    map["err_holdpkgs_list"] =
        "Voor de parameter HOLD_PACKAGES in het configuratiebestand van Corvane Products Installer zijn onjuiste waarden opgegeven.";
    // The refusal comes from the user's own instruction to hold the package, not from a fault.
    // err_rmhold says the same for removal, where this one is about replacement.
    map["err_hold_replace"] = "Kan het pakket %s niet vervangen omdat u het systeem hebt opgedragen dat niet te doen.";
    // The err_inf3_ texts for a missing attribute take the file first and the place within it
    // second. err_inf3_noid and err_inf3_root are about the root element, so they need just the
    // file.
    map["err_inf3_bcfg"] = "Het build-attribuut 'config' is niet gevonden in bestand %s, op %s";
    map["err_inf3_noid"] = "Het attribuut 'id' van het hoofdelement is niet gevonden in het bestand %s";
    map["err_inf3_nonprod"] =
        "Syntaxfout in bestand %s:\n"
        "het hoofdelement heeft een onjuiste naam.";
    map["err_inf3_norel"] = "Het bestand %s bevat geen lijst met releaseversies van het product";
    map["err_inf3_osarch"] = "Het build-attribuut 'os_arch' is niet gevonden in het bestand %s op %s";
    map["err_inf3_osname"] = "Het build-attribuut 'os_name' is niet gevonden in het bestand %s op %s";
    map["err_inf3_osver"] = "Het build-attribuut 'os_version' is niet gevonden in het bestand %s op %s";
    // The parser's own message goes on the second line, so it can be long without burying the file
    // name. err_config_parse has the same shape.
    map["err_inf3_parse"] =
        "Syntaxfout in bestand %s:\n"
        "%s";
    map["err_inf3_relid"] = "Het releaseversieattribuut 'id' is niet gevonden in het bestand %s, op %s";
    map["err_inf3_relname"] = "Het releaseversieattribuut 'name' is niet gevonden in het bestand %s, op %s";
    map["err_inf3_relver"] = "Het releaseverie-attribuut 'version' is niet gevonden in bestand %s, op %s";
    map["err_inf3_root"] = "Er is geen XML-hoofdelement gevonden in het bestand %s";
    map["err_inf3_upgalw"] = "Het releaseversieattribuut 'upgrade_allowed_from' is niet gevonden in het bestand %s, op %s";
    map["err_inf3_vndr"] = "Het build-attribuut 'os_vendor' is niet gevonden in het bestand %s op %s";
    map["err_inf_fname"] = "Het build-attribuut 'config' is leeg.";
    map["err_installation_stopped"] = "De installatie wordt niet voortgezet";
    map["err_instpkg_list"] = "U hebt een onjuist argument opgegeven voor de optie --install-package.";
    map["err_inst_msh"] = "Kan een shell-pakket niet installeren vanwege een kringafhankelijkheid.";
    map["err_inst_rpms_cmd"] = "Er is een fout opgetreden tijdens de installatie van pakketten.";
    map["err_inst_rpms_cmd_exec"] = "Kan een opdracht voor de installatie van pakketten niet uitvoeren.";
    map["err_inst_shpkg"] = "Er is een fout opgetreden tijdens de installatie van het pakket %s.";
    map["err_kernel_depsproblem"] = "Kan het kernelpakket niet installeren.";
    // No kernel package is installed without consent: the text asks the user to run again with
    // --allow-kernel-install, which has to stay spelled as the option is.
    map["err_kern_inst"] =
        "Voor de installatie van deze productversie moet u Corvane Products Installer toestaan het kernelpakket te installeren.\n"
        "Start hiervoor de installatie opnieuw en voer Corvane Products Installer uit met de optie --allow-kernel-install.";
    map["err_lock_failed"] = "Kan het bestand %s niet vergrendelen: %s";
    map["err_lock_file"] = "Kan het bestand %s niet vergrendelen vanwege een systeemfout: %s";
    map["err_lock_get"] = "Kan het bestand &lt;file name&gt; niet vergrendelen vanwege een systeemfout.";
    // This is the answer when another instance holds the lock. The neighbouring lock texts are for
    // failures of the locking itself, which say nothing about whether another instance is running.
    map["err_lock_locked"] = "Corvane Products Installer wordt al uitgevoerd.";
    map["err_lock_shutdown"] = "Kan de vergrendeling van het bestand %s niet opheffen";
    map["err_lock_test"] = "Kan niet controleren of het bestand %s is vergrendeld: %s";
    map["err_make_idx"] = "Kan het indexbestand van de poorten niet aanmaken.";
    map["err_malfrm_src"] = "U hebt een extra bron onjuist opgegeven.";
    map["err_md5_pre"] = "Kan de MD5-controlesom van het bestand %s niet berekenen.";
    map["err_mirror_distfiles"] = "Kan de index van de distfiles niet downloaden.";
    // The order of the two options matters: the release must be chosen with --select-release-id
    // before --mirror-os can name builds of it. Keep them in that order in the sentence too.
    map["err_mirror_order"] =
        "U hebt de opties in de verkeerde volgorde opgegeven.\n"
        "Geef eerst met de optie --select-release-id de releaseversie op en geef daarna met de optie --mirror-os op welke builds moeten worden gedownload.";
    map["err_mirr_src"] = "Een mirror kan alleen worden gemaakt vanaf een netwerkbron, niet vanaf een lokaal pad.";
    map["err_misfile"] = "Het bestand %s is niet gevonden.";
    // Two configuration files are compared with each other here, so the slots take the two paths.
    // Neither is named as the wrong one.
    map["err_misheaders"] =
        "De configuratiebestanden %s en %s van de Corvane Products Installer bevatten lijsten met pakketten die niet met elkaar overeenkomen.";
    map["err_missing_attr"] = "Het attribuut %s is niet gevonden.";
    map["err_mk5check"] =
        "De MD5-controlesom van het bestand %s komt niet overeen met de waarde die in het configuratiebestand is opgegeven.";
    map["err_mkconf_tmpl_inst"] = "Kan het sjabloon make.conf niet installeren in %s";
    map["err_mkconf_tune"] = "Kan het bestand /etc/make.conf niet wijzigen.";
    map["err_mkdir"] = "Kan de map %s niet aanmaken: %s";
    map["err_non_digit"] = "Ongeldige getalnotatie.";
    map["err_noquote_closed"] = "Er is geen afsluitend aanhalingsteken gevonden.";
    // A domain name is asked for here, while err_not_hostname accepts a domain name or an IP
    // address. Use the one that matches what the check allows.
    map["err_not_domain"] = "Geef een domeinnaam op in de vorm host.example.com";
    map["err_not_email"] = "Geef een e-mailadres op in de vorm gebruiker@example.com";
    // The example keeps the decimal point although Dutch normally writes a comma, because it shows
    // the user what to type.
    map["err_not_float_number"] = "Geef een decimaal getal op, bijvoorbeeld 1.5";
    map["err_not_hostname"] = "Geef een domeinnaam (zoals example.com) of een IP-adres op";
    map["err_not_url"] = "Geef een URL op in de vorm protocol://zoekpad";
    map["err_no_apt"] = "Het hulpprogramma 'apt' is niet op het systeem gevonden.";
    map["err_no_cm"] = "Interne fout in SourceSysStd, regel 57: het object ComponentManager ontbreekt.";
    map["err_no_command"] =
        "U hebt geen opdrachtoptie opgegeven.\n"
        "Voer Corvane Products Installer uit met de optie --help voor een lijst met opdrachtopties.";
    map["err_no_debpartver"] = "Er is een interne fout opgetreden in DebVersion, regel &lt;line number&gt;";
    // The slots are the directory and the number of megabytes to free. The number also goes into a
    // %s, so it has to be passed as text: "/var" and "250" ask for 250 megabytes in /var.
    map["err_no_diskspace"] = "Er is niet voldoende vrije schrijfruimte in de map %s. U moet %s megabyte vrij maken.";
    map["err_no_pkg_local_src"] = "Installatie vanaf een lokale bron wordt op dit besturingssysteem niet ondersteund.";
    map["err_no_portbal"] = "Kan het bestand %s niet vinden.";
    // This one can name the directory that is too small. The next text is for a failed download
    // where lack of space is just the likely cause, so it says "waarschijnlijk" and names no
    // directory.
    map["err_no_space"] =
        "Voor het downloaden van bestanden van de server is meer vrije schijfruimte nodig dan er in de map %s is.\n"
        "U moet schijfruimte vrijmaken.";
    map["err_no_space2"] = "Bestand kan niet worden gedownload, waarschijnlijk vanwege onvoldoende schijfruimte.\n";
    map["err_opendir"] = "Kan de map %s niet openen: %s.";
    map["err_open_missingdir"] = "De map %s is niet gevonden.";
    map["err_open_port_makefile"] = "Kan %s niet openen";
    map["err_opsys_define"] = "Uw besturingssysteem wordt niet ondersteund door deze versie van Corvane Products Installer.";
    map["err_options_write"] = "Er is een fout opgetreden bij het schrijven naar het optiebestand %s";
    // The spelling of the key is part of the lookup. Changing it here means changing it in the
    // same step wherever the text is requested.
    map["err_passwds_missmatch"] = "De opgegeven wachtwoorden komen niet overeen";
    map["err_pim_install"] = "Kan het bestand tarnix.install.mk niet kopiëren naar de doelmap %s.";
    // The package tools come in pairs: the plain key says that the tool ran but could not install
    // the packages, the _exec key that the tool could not be started at all.
    map["err_pkginst_up2date"] = "Het hulpprogramma up2date kan de vereiste pakketten niet installeren.";
    map["err_pkginst_up2date_exec"] = "Kan het hulpprogramma up2date niet starten.";
    map["err_pkginst_yum"] = "Het hulpprogramma Yum kan de vereiste pakketten niet installeren.";
    map["err_pkginst_yum_exec"] = "Kan het hulpprogramma Yum niet starten.";
    map["err_pkginst_zypper"] = "Het hulpprogramma Zypper kan de vereiste pakketten niet installeren.";
    map["err_pkginst_zypper_exec"] = "Kan het hulpprogramma Zypper niet starten.";
    map["err_pkgopen"] = "Kan het pakket %s niet installeren omdat het pakketbestand niet kan worden geopend.";
    map["err_pkgread"] = "Kan het pakketbestand %s niet lezen.";
    map["err_pkgread_rpmts"] = "Kan het pakket %s niet installeren omdat de header van het pakket niet kan worden gelezen.";
    // The four texts about the pkgtools configuration share this first line. The second line tells
    // them apart: output not writable, too many substitutions, none, or template not readable.
    map["err_pkgtools_wrt"] =
        "Kan het configuratiebestand van pkgtools niet aanmaken:\n"
        "Kan niet schrijven naar het bestand %s.";
    map["err_pkg_dwnld"] =
        "Kan het pakket %s niet downloaden:\n"
        "%s";
    map["err_pkg_info_brief"] =
        "Kan de informatie over de op het systeem geïnstalleerde pakketten niet ophalen:\n"
        "Kan het hulpprogramma pkg_info niet uitvoeren.";
    map["err_pkg_instadd"] =
        "Kan het pakket %s niet installeren omdat het pakket niet aan de RPM-transactie kan worden toegevoegd.";
    map["err_pkg_readinfo"] = "Kan de beschrijving van de poort %s niet lezen: onverwacht einde van de uitvoer.";
    // Together with err_pktools_nosubst this states the rule for the template: it must contain
    // exactly one substitution. Two are refused here, and zero there.
    map["err_pkg_tools_mlt"] =
        "Kan het configuratiebestand van pkgtools niet aanmaken:\n"
        "Het sjabloon %s bevat meerdere vervangingen.";
    map["err_pktools_nosubst"] =
        "Kan het configuratiebestand van pkgtools niet aanmaken:\n"
        "Het sjabloon %s bevat geen vervangingen.";
    map["err_pktools_tmpl"] =
        "Kan het configuratiebestand van pkgtools niet aanmaken:\n"
        "Kan het sjabloon %s niet openen.";
    map["err_portopt_get"] = "Kan de standaardwaarden van de opties van de poort %s niet ophalen";
    map["err_ports_file"] = "De lijst met poortarchieven is niet gevonden in het bestand %s";
    // The slot is the directory, with "/Makefile" already in the text. Passing a path that ends in
    // Makefile would show the name twice.
    map["err_ports_makefile"] = "Kan het bestand %s/Makefile niet vinden in het uitgepakte poortarchief.";
    map["err_ports_no_template"] = "Kan het sjabloon voor het configuratiebestand %s niet vinden.";
    map["err_port_bad_option"] = "Onverwachte waarde van optie: %s";
    map["err_port_idx"] = "Kan de beschrijving van de productpoorten niet aan de poortindex toevoegen:";
    map["err_port_inst"] = "Er zijn fouten opgetreden bij de installatie van een pakket uit de poort %s.";
    map["err_port_inst_exec"] = "Kan de opdracht voor de installatie van een pakket uit de poort %s niet uitvoeren.";
    map["err_port_makefile"] = "Er is geen Makefile gevonden in de poort %s";
    map["err_port_mk_options"] = "Kan het optiebestand voor de poort %s niet schrijven:";
    map["err_port_mk_options_file"] = "Kan het optiebestand %s niet aanmaken";
    // A failure in the POST actions is reported without any word of undoing the installation. The
    // PREP text below does say that it was rolled back, so the two cannot stand in for each other.
    map["err_post_actions_failed"] =
        "Er is een fout opgetreden bij het uitvoeren van de POST-acties van de installatie (zie het logbestand voor details).";
    map["err_prep_actions_failed"] =
        "Er is een fout opgetreden bij het uitvoeren van de PREP-acties van de installatie (zie het logbestand voor details). De installatie is teruggedraaid.";
    map["err_prep_group"] =
        "Kan de gevraagde pakketten niet installeren omdat er problemen zijn met afhankelijkheden van pakketten.";
    map["err_prodpkg_read"] = "Kan de lijst met productpakketten niet lezen.";
    map["err_prodports_install"] = "Kan de productpoorten niet installeren.";
    map["err_prod_keypkg"] = "De lijst met sleutelpakketten van het product is niet gevonden in het bestand %s";
    map["err_pupgr_no_port"] = "Kan de poort van het hulpprogramma portupgrade niet vinden.";
    // The version found comes first and the required minimum second. With "2.1" and "2.4" the text
    // says that 2.1 is present and 2.4 or higher is needed.
    map["err_pupgr_port_old"] =
        "De poortcollectie die op uw systeem is aangetroffen is verouderd.\n"
        "Het bevat versie %s van het hulpprogramma portupgrade, maar voor installatie van het product is versie %s of hoger vereist.";
    map["err_rcfile_open"] = "Kan het configuratiebestand %s van Corvane Products Installer niet lezen.";
    // This is for a line without an equals sign, such as "NAME". A line such as "NAME=" does have
    // the sign but lacks the value, and that case belongs to err_rc_value.
    map["err_rc_eqsign"] =
        "'%s'.\n"
        "Er ontbreekt een gelijkteken (=).\n"
        "Alle regels moeten de vorm 'naam_van_parameter=waarde_van_parameter' hebben.";
    // This is the general form, which repeats the line and the expected shape without saying what
    // is wrong with it. Use a more exact text where the cause is known.
    map["err_rc_line"] =
        "'%s'\n"
        "Alle regels moeten de vorm 'naam_van_parameter=waarde_van_parameter' hebben.";
    // There is no slot, and the text ends in a space so that the parameter's name can be put
    // directly after it. Trimming the space would run the two together.
    map["err_rc_param"] = "Onbekende parameter in het rc-bestand: ";
    map["err_rc_syntax"] = "Syntaxfout in het configuratiebestand van Corvane Products Installer:";
    map["err_rc_value"] =
        "'%s' - de waarde van de parameter ontbreekt.\n"
        "Alle regels moeten de vorm 'naam_van_parameter=waarde_van_parameter' hebben.";
    map["err_regexp_nomem"] = "Tijdens het zoeken met een regular expression had het systeem onvoldoende geheugen.";
    map["err_regexp_nomem2"] = "Bij het uitvoeren van een zoekopdracht met een regular expression had het systeem onvoldoende geheugen.";
    map["err_rel_nocurrent"] = "Het product met ID %s is niet op de server geïnstalleerd";
    map["err_rel_notfound"] =
        "De opgegeven releaseversie bestaat niet op de server.\n"
        "Voer Corvane Products Installer uit met de optie --show-releases om te zien welke releaseversies beschikbaar zijn.";
    map["err_rel_notsupp"] = "De geselecteerde releaseversie is niet beschikbaar voor uw besturingssysteem.";
    // The slots are the repodata store and then the unknown condition. The English word
    // "dependency" is kept in brackets beside its Dutch translation.
    map["err_repodata_badcond"] =
        "Fout in repodata-opslag '%s': Onbekende voorwaarde '%s' in omschrijving van afhankelijkheidsrelatie (dependency).";
    map["err_repodata_badnumber"] = "Ongeldige getalnotatie in bestand %s,  %s.";
    map["err_repodata_depname"] =
        "Fout in repodata-opslag '%s'.\n"
        "De naam van een afhankelijkheid ontbreekt.";
    // This text and err_repodata_sync2 are worded alike, so the user cannot tell from the message
    // which of the two checks failed.
    map["err_repodata_sync"] =
        "De configuratiebestanden voor repodata %s en %s bevatten lijsten met pakketten die niet met elkaar overeenkomen.";
    map["err_repodata_sync2"] =
        "De configuratiebestanden voor repodata %s en %s bevatten lijsten met pakketten die niet met elkaar overeenkomen.";
    map["err_rmfile2"] = "Kan het bestand %s niet verwijderen: %s";
    map["err_rmhold"] = "Kan het pakket %s niet verwijderen omdat u het systeem hebt opgedragen dat niet te doen.";
    map["err_rpmdb_open"] = "Kan de RPM-database niet openen.";
    // Dependencies that cannot be resolved stop the transaction before packages are installed.
    // Errors during the installation itself have the two texts after this one.
    map["err_rpmtrans_check"] =
        "Kan de pakketten niet installeren:\n"
        "Corvane Products Installer kan de afhankelijkheden van de pakketten niet oplossen.";
    map["err_rpmtrans_err"] = "Er is een fout opgetreden tijdens de installatie van pakketten.";
    map["err_rpmtrans_failed"] = "Er is een fout opgetreden tijdens de installatie van pakketten.";
    // The err_rpmtrans_ texts for fork and pipe say that the transaction could not be run, and
    // they carry the system's reason. The ones for reading and signals say that it went wrong
    // while running, and they have no slot.
    map["err_rpmtrans_fork"] =
        "Kan een RPM-transactie niet uitvoeren.\n"
        "De fork-bewerking is mislukt: %s";
    map["err_rpmtrans_noblock"] =
        "Kan een RPM-transactie niet uitvoeren.\n"
        "Kan een pipe niet in de niet-blokkerende modus zetten:\n"
        "%s";
    map["err_rpmtrans_pipe"] =
        "Kan een RPM-transactie niet uitvoeren.\n"
        "Kan geen pipe maken: %s";
    map["err_rpmtrans_read"] =
        "Er is een fout opgetreden tijdens de uitvoering van een RPM-transactie:\n"
        "kan niet lezen uit een pipe.";
    map["err_rpmtrans_sig"] =
        "Er is een fout opgetreden tijdens de uitvoering van een RPM-transactie:\n"
        "er is een onverwerkt signaal van het systeem ontvangen.";
    map["err_rpm_info_brief"] =
        "Kan de informatie over de op het systeem geïnstalleerde pakketten niet ophalen:\n"
        "Kan de uitvoer van het hulpprogramma rpm niet lezen.";
    map["err_rpm_info_full"] = "Kan de gedetailleerde informatie over de op het systeem geïnstalleerde pakketten niet ophalen:";
    // The failure here is in opening the output of rpm, while err_rpm_info_full_read_done is for
    // failing to read it. The first line is the same, so the last word of the text carries the
    // difference.
    map["err_rpm_info_full_read"] =
        "Kan de gedetailleerde informatie over de op het systeem geïnstalleerde pakketten niet ophalen:\n"
        "Kan de uitvoer van het hulpprogramma rpm niet openen.";
    map["err_rpm_info_full_read_done"] =
        "Kan de gedetailleerde informatie over de op het systeem geïnstalleerde pakketten niet ophalen:\n"
        "Kan de uitvoer van het hulpprogramma rpm niet lezen.";
    map["err_rpm_read_config"] = "Kan de RPM-bibliotheek niet initialiseren.";
    // The slot is the version that was downloaded. It is judged against the selected product, so
    // the same version may do for another one.
    map["err_selfupg_avail_ver_too_low"] =
        "De gedownloade versie %s is niet geschikt voor de installatie van het geselecteerde product.";
    // The closing space leaves room for the reason to be appended. The text has no slot for it.
    map["err_self_upgrade_failed"] = "Kan de laatste versie van Corvane Products Installer niet verkrijgen: ";
    map["err_self_upgrade_no_md5sum"] = "Kan de MD5-som voor het nieuwe programmabestand van Corvane Installer niet downloaden.";
    map["err_show_pkglist"] = "Kan de lijst met pakketten niet tonen.";
    map["err_spsepval"] =
        "Er staat een syntaxfout in de regel '%s':\n"
        "u moet de waarden door spaties scheiden.";
    map["err_srclist_backup"] = "Kan geen reservekopie maken van het bestand %s:";
    map["err_srcs_empty"] = "Kan geen pakketten ophalen omdat u niet hebt opgegeven waar de pakketten moeten worden gedownload.";
    map["err_src_args"] = "Onjuiste opgave van een extra bron: '%s'";
    // The range matches the one given in err_downgrade, where 999 is the highest priority. By this
    // text 1 and 999 are the limits, so 0 and 1000 fall outside; change both texts together.
    map["err_src_priority"] =
        "U hebt met de optie --add-source een extra bron onjuist opgegeven:\n"
        "de prioriteit moet tussen 1 en 999 liggen.";
    map["err_src_xmlblist"] = "U kunt de opties --enable-xml-output en --show-os-list niet tegelijk gebruiken.";
    // This is a warning with advice, not the report of a failure. It offers two commands, one with
    // --ssl-cert and one with --without-ssl; the option names are literal, while the program name
    // and certificate path in it are examples for the user to replace.
    map["err_ssl_strong_recomended"] =
        "Waarschuwing: we raden u aan een beveiligde verbinding met de webgebaseerde installatiewizard \n"
        "te gebruiken, zodat uw beheerderswachtwoord niet door derden kan worden \n"
        "onderschept. Geef hiervoor de opdracht \n"
        "bestandsnaam_van_installer --web-interface --ssl-cert\n"
        "/root/mijn_server_cert.pem, waarbij /root/mijn_server_cert.pem het pad is naar het SSL-certificaatbestand waarmee u verbindingen met Corvane Panel beveiligt. Dit moet een geldig SSL-certificaat van een certificeringsinstantie zijn, of een zelfondertekend SSL-certificaat. \n"
        "Als u de beveiligingsrisico's begrijpt en geen beveiligde verbinding wilt\n"
        "gebruiken, geeft u de opdracht \n"
        "bestandsnaam_van_installer --web-interface --without-ssl.\n";
    map["err_std_fn_not_match_re"] = "Onjuiste naam van pakketbestand %s.";
    map["err_sysarch"] = "Kan de architectuur van uw systeem niet vaststellen.";
    map["err_syscache_open"] = "Kan het bestand %s niet openen.";
    map["err_syscache_read"] = "Kan de beschrijving van de pakketten niet lezen uit het bestand %s.";
    map["err_sysconf_init"] = "Interne fout: onjuiste volgorde van aangeroepen functies.";
    map["err_sysports_install"] = "Kan de systeempoortcollectie niet installeren:";
    map["err_sysrelease"] = "Kan de release van uw besturingssysteem niet vaststellen.";
    map["err_sysrelease2"] = "Kan de release van uw besturingssysteem niet bepalen.";
    // The remedy, tzsetup, is a FreeBSD command that must be run as root. The name stays as it is
    // typed.
    map["err_timezone_not_configured"] =
        "Het systeem bevat geen bestand /etc/localtime.\n"
        "Voer tzsetup uit als root om uw tijdzone in te stellen";
    map["err_tmp_portsdir"] = "Kan geen tijdelijke map aanmaken om het poortarchief uit te pakken";
    // The slot is the version that was asked for. The second line points to the download site's
    // configuration, so that users don't go looking for the cause on their own system.
    map["err_unable_to_satisfy_version"] =
        "De vereiste versie '%s' is niet gevonden op de server.\n"
        "Dit kan komen door een configuratiefout op de downloadsite.";
    map["err_undef_wmode"] = "Interne fout in main, regel 348: onbekende werkmodus.";
    // The file list and the primary metadata have separate keys with the same wording. The file
    // name in the slot is what tells the two cases apart.
    map["err_ungzip_repodata_filelist"] = "Kan het bestand %s niet uitpakken:";
    map["err_ungzip_repodata_primary"] = "Kan het bestand %s niet uitpakken:";
    // The text ends in a line break so that the offending argument, added by the caller, stands on
    // a line of its own.
    map["err_unkn_arg"] =
        "Fout bij parsen van opdrachtregel: er kunnen na de opties geen argumenten meer worden opgegeven.\n"
        "Het volgende argument is gevonden na de laatste optie:\n";
    // This starts in lower case and names no component, so it reads as the tail of a longer
    // message and not as a sentence by itself.
    map["err_unkn_comp_status"] = "er is een onbekende code aan het productcomponent toegewezen.";
    map["err_unkn_option"] = "U hebt een onbekende optie opgegeven.";
    map["err_unkn_pkgsys"] = "Interne fout in main, regel 144: onbekend pakketsysteem.";
    map["err_unkn_pkgtype"] = "Interne fout in Installer, regel 412: onbekend type van het eerste pakket in de installatiegroep.";
    map["err_unlock_failed"] = "Kan de vergrendeling van het bestand %s niet opheffen: %s";
    map["err_unpack_noports"] = "Het poortarchief %s bevat de map 'ports' niet.";
    map["err_unpack_ports"] = "Kan het poortarchief %s niet uitpakken:";
    map["err_up2date_configure_failed"] = "Kan het hulpprogramma up2date niet configureren.";
    // Ctrl + D ends the input on a terminal. The text therefore explains the stop as the user's
    // own act and not as a fault.
    map["err_user_lost"] = "U hebt uw sessie zojuist beëindigd door op Ctrl + D te drukken.";
    // Several kinds of bad reply share this sentence under different keys. Calling code can tell
    // them apart by key, but the user sees the same words.
    map["err_bxag_badans"] = "Onjuist antwoord van BXAgent.";
    map["err_bxag_emptydta"] = "Onjuist antwoord van BXAgent.";
    map["err_bxag_emptysys"] = "Onjuist antwoord van BXAgent.";
    map["err_bxag_error"] = "BXAgent kan een verzoek niet verwerken.";
    map["err_bxag_parseans"] = "Onjuist antwoord van BXAgent.";
    // Receiving and sending have separate texts, each with the system's reason in the slot.
    // Neither says anything about the content of a reply, which the other texts cover.
    map["err_bxag_recvans"] = "Kan geen antwoord van BXAgent ontvangen: %s.";
    map["err_bxag_sendrq"] = "Kan geen verzoek naar BXAgent verzenden: %s.";
    map["err_bxag_unknans"] = "Onjuist antwoord van BXAgent.";
    map["err_yum_not_found"] = "Het hulpprogramma Yum is niet op uw systeem geïnstalleerd.";
    // The minimum version, 3.2.22, is written into the sentence. If the check that leads here gets
    // another minimum, this text must be changed along with it, as must the Zypper text with
    // 0.11.6.
    map["err_yum_version_unsupported"] =
        "Er is een niet-ondersteunde versie van Yum gevonden (ten minste 3.2.22 is vereist).\n"
        "De installatie wordt niet voortgezet.\n"
        "Installeer de nieuwste updates op uw systeem en probeer het opnieuw.";
    map["err_zypper_not_found"] = "Het hulpprogramma Zypper is niet op uw systeem geïnstalleerd.";
    map["err_zypper_version_unsupported"] =
        "Er is een niet-ondersteunde versie van Zypper gevonden (ten minste 0.11.6 is vereist).\n"
        "De installatie wordt niet voortgezet";
    map["param_password_contains_invalid_characters"] = "Het opgegeven wachtwoord bevat niet-ondersteunde tekens.";
    // The limit is passed as text and is itself still allowed: with "14", a password of 14
    // characters fits and one of 15 is too long.
    map["param_password_too_long"] = "Het opgegeven wachtwoord is te lang. Het wachtwoord mag niet langer zijn dan %s tekens.";
    // The minimum is also inclusive: with "5", a password of 5 characters is long enough and one
    // of 4 is not.
    map["param_password_too_short"] = "Het opgegeven wachtwoord is te kort. Het wachtwoord moet ten minste %s tekens lang zijn.";
    map["param_password_validation_failed"] = "Het opgegeven wachtwoord kan om een onbekende reden niet worden gevalideerd.";
    // The path texts go from general to exact: unsupported characters, not a directory, not
    // existing, not a full path. param_path_not_valid gives no cause, so it suits cases that none
    // of the others describe.
    map["param_path_contains_invalid_characters"] =
        "Het opgegeven pad bevat niet-ondersteunde tekens. Alleen tekens van het Latijnse alfabet worden ondersteund.";
    map["param_path_not_directory"] = "Het opgegeven pad is geen map.";
    map["param_path_not_exists"] = "Het opgegeven pad bestaat niet.";
    map["param_path_not_full"] = "Het opgegeven pad is niet volledig. Geef een volledig pad op.";
    map["param_path_not_valid"] = "Het opgegeven pad is ongeldig.";

    // The run's own files and waits, the record of owed set-ups and the package step's check
    map["err_bad_value"] = "U hebt een onjuiste waarde '%s' opgegeven voor de optie '%s'.";
    // The value comes before the setting, as in the option text above. err_value_control_char has
    // them the other way round, so arguments can't be carried over from one to the other
    // unchanged.
    map["err_setting_value"] = "U hebt een onjuiste waarde '%s' opgegeven voor de instelling '%s'.";
    // The slots are the certificate's path and the reason it cannot be used. Because the installer
    // didn't make the certificate it leaves it alone, and the user gets three ways out: name
    // another one, renew it in place, or move it away so that a new self-signed one is made at the
    // next start.
    map["err_ssl_cert_not_usable"] =
        "Het certificaat %s kan niet door de webserver worden gebruikt (%s). Deze installer heeft het niet gemaakt en "
        "laat het daarom ongewijzigd: geef een certificaat op met --ssl-cert, vernieuw dit certificaat op dezelfde "
        "plaats, of verplaats het zodat bij de volgende start een nieuw zelfondertekend certificaat wordt gemaakt.";
    map["err_start_remote_monitor_server"] = "Kan de server voor statusrapportage niet starten.";
    map["err_rmdir"] = "Kan de map %s niet verwijderen: %s";
    map["err_rename"] = "Kan de naam van het bestand %s niet wijzigen in %s: %s";
    // Removing the file or setting it aside unblocks the run at a price the text spells out: the
    // next installation has no record of the patches and applies them again.
    map["err_patches_db_unreadable"] =
        "De database met geïnstalleerde patches %s kan niet worden gelezen. Verwijder het bestand of zet het opzij om "
        "verder te gaan: de volgende installatie past de patches die erin stonden dan opnieuw toe.";
    // Setting the record aside means that the installer no longer knows which set-ups are owed.
    // That is why the text tells the user to run the commands named in it by hand.
    map["err_owed_setup_unreadable"] =
        "Het register van openstaande configuraties %s kan niet worden gelezen. Zet het bestand opzij om verder te "
        "gaan: het noemt de releases waarvan een eerdere uitvoering de configuratie onafgemaakt liet en de opdrachten "
        "die deze uitvoeren, die u dan zelf moet uitvoeren.";
    // Here part of the record can still be read. The user is told to check the commands as well as
    // run them, since what is left may be incomplete; err_owed_setup_unreadable asks just for
    // running them.
    map["err_owed_setup_damaged"] =
        "Het register van openstaande configuraties %s kan niet worden gelezen. Zet het bestand opzij om verder te "
        "gaan: wat ervan leesbaar is, noemt de releases waarvan een eerdere uitvoering de configuratie onafgemaakt "
        "liet en de opdrachten die deze uitvoeren, die u dan zelf moet controleren en uitvoeren.";
    // The record exists, but others could have changed it through its directory. The order of the
    // advice matters: check the commands first and correct owner and mode afterwards, because once
    // those are right the run goes on with the record.
    map["err_owed_setup_directory_untrusted"] =
        "Het register van openstaande configuraties in de map %s is niet te vertrouwen: de map is niet van de "
        "effectieve gebruiker, of de groep of anderen kunnen erin schrijven, dus de opdrachten in het register zijn "
        "mogelijk niet die welke een eerdere uitvoering heeft geschreven. Controleer het register en maak de map "
        "daarna eigendom van de gebruiker en alleen door die gebruiker beschrijfbaar (chown, chmod go-w) om verder te "
        "gaan.";
    // The wait of 2 minutes is written out in words in this and the other "still working" texts. A
    // change to the waiting time has to be made in each of them as well.
    map["err_earlier_run_still_working"] =
        "%s, gestart door een eerdere uitvoering, werkt na 2 minuten nog steeds. Er is niets gewijzigd: voer de "
        "installatie opnieuw uit zodra het is beëindigd.";
    // This is about a tool busy with the package database, whoever started it. The text above is
    // for work known to have been started by an earlier run.
    map["err_package_tool_still_working"] =
        "%s werkt na 2 minuten nog steeds aan de pakketdatabase. Er is niets gewijzigd: laat het eindigen en voer de "
        "installatie daarna opnieuw uit.";
    // By this point the package lists have been refreshed, so the text cannot claim that nothing
    // changed. It says instead that no package was installed or altered.
    map["err_package_step_not_started"] =
        "%s werkt na 2 minuten nog steeds aan de pakketdatabase. De pakketstap is niet begonnen: er is geen pakket "
        "geïnstalleerd of gewijzigd, de pakketlijsten zijn bijgewerkt. Laat het eindigen en voer de installatie "
        "daarna opnieuw uit.";
    map["err_left_work_still_working"] =
        "%s werkt na 2 minuten nog steeds. Er is niets gewijzigd: laat het eindigen en voer de installatie daarna "
        "opnieuw uit.";
    // The web wording tells the user to reload the page, where the command line wording tells them
    // to run the installation again. The rest of the message stays the same.
    map["err_left_work_still_working_web"] =
        "%s werkt na 2 minuten nog steeds. Er is niets gewijzigd: laad de pagina opnieuw om nogmaals te kijken zodra "
        "het is beëindigd.";
    map["err_earlier_run_still_working_web"] =
        "%s, gestart door een eerdere uitvoering, werkt na 2 minuten nog steeds. Er is niets gewijzigd: laad de "
        "pagina opnieuw om nogmaals te kijken zodra het is beëindigd.";
    // Here the record file itself has the wrong owner or mode, not its directory. The text warns
    // that the next installation or upgrade will carry out the set-ups named in it, so the
    // commands have to be checked before the file is handed to the user with chown.
    map["err_owed_setup_record_untrusted"] =
        "Het register van openstaande configuraties %s is niet te vertrouwen: het is niet van de effectieve "
        "gebruiker, of de groep of anderen kunnen erin schrijven, dus de opdrachten erin zijn mogelijk niet die welke "
        "een eerdere uitvoering heeft geschreven. Controleer de opdrachten en maak het bestand daarna eigendom van de "
        "gebruiker en alleen door die gebruiker beschrijfbaar (chown, chmod go-w) om verder te gaan: de volgende "
        "installatie of upgrade voert dan de configuratie uit die het noemt.";
    // The directory fails the same test of owner and mode, but holds no record yet. There is
    // nothing to check, so the advice goes straight to correcting the directory before a record is
    // written there.
    map["err_owed_setup_directory_unsafe"] =
        "De map %s, waarin het register van openstaande configuraties wordt bijgehouden, is niet te vertrouwen: de "
        "map is niet van de effectieve gebruiker, of de groep of anderen kunnen erin schrijven, dus een register dat "
        "daar wordt geschreven, kan worden gewijzigd voordat de opdrachten ervan worden uitgevoerd. De map bevat nog "
        "geen register. Maak de map eigendom van de gebruiker en alleen door die gebruiker beschrijfbaar (chown, "
        "chmod go-w) om verder te gaan.";
    map["err_no_product_id"] = "Er is geen product met ID %s";
    // The slots are the release ID and then where it was looked for. err_no_release_id_any leaves
    // out the second part, for a search not tied to one place.
    map["err_no_release_id"] = "Er is geen release met ID %s in %s";
    map["err_no_release_id_any"] = "Er is geen release met ID %s";
    // "Geen van" means that none of the given components was found, so the slot takes the whole
    // list. It doesn't fit a case where some of them were found.
    map["err_comps_notfound"] =
        "Geen van de opgegeven componenten is gevonden: %s\n"
        "Voer Corvane Products Installer uit met de optie --show-components om de beschikbare componenten te zien.";
    // The first slot is the type that was given, the second the list of types that exist. The
    // quotes belong to the first one only.
    map["err_unkn_insttype"] =
        "U hebt een onbekend installatietype '%s' opgegeven.\n"
        "De beschikbare installatietypen zijn: %s";
    // Success reported by the tool is not taken as proof: this is for packages that turn out not
    // to be installed. The text supplies the closing full stop, so what goes into the slot should
    // not end in one.
    map["err_package_step_not_done"] =
        "Het pakkethulpprogramma meldde succes, maar niet elk pakket dat het moest installeren, is geïnstalleerd: %s.";
    // This differs from the text above in certainty: the database gave no full answer, so the
    // packages may or may not be there. Don't use it once a package is known to be missing.
    map["err_package_step_cannot_tell"] =
        "Het pakkethulpprogramma meldde succes, maar of het de pakketten heeft geïnstalleerd die het moest "
        "installeren, is niet vast te stellen: de pakketdatabase gaf geen volledig antwoord (%s).";
    // The slots are the wanted package and what the database holds instead. With "a 2.0" and "a
    // 1.0" it says that a 2.0 had to be installed and the database has a 1.0. It has no full stop,
    // as it is a part for a longer sentence.
    map["package_step_package_held"] = "%s moest worden geïnstalleerd, en de pakketdatabase bevat %s";
    map["package_step_package_unknown"] = "%s moest worden geïnstalleerd, en de pakketdatabase kent het niet";
    // This fits the second slot of package_step_package_held: "a 1.0" and "half-installed" give a
    // 1.0 met de status "half-installed", which then stands where the bare version would.
    map["package_step_held_status"] = "%s met de status \"%s\"";
    // The name comes first here and the value second. The value is shown as given, so a caller
    // should bear in mind that it contains a control character.
    map["err_value_control_char"] = "Ongeldige waarde voor %s: '%s' bevat een besturingsteken.";
    // Two conditions are stated: the directory belongs to the user running the installer, and
    // nobody else may write to it. Meeting one of them is not enough.
    map["err_self_upgrade_unsafe_cache"] =
        "De cachemap %s is niet veilig: deze moet van de gebruiker zijn die de installer uitvoert, en niemand anders "
        "mag erin schrijven.";
    // The ends past the bound where the run had changed the host before, and what it changed.
    map["err_earlier_run_still_working_changed"] =
        "%s, gestart door een eerdere uitvoering, is na 2 minuten nog steeds bezig. %s Verder is er niets gewijzigd: voer de installatie opnieuw uit zodra het klaar is.";
    // The second slot takes a whole sentence with its own full stop, such as a run_changed_ text.
    // With run_changed_package_lists it reads "... bijgewerkt. Verder is er niets gewijzigd", so
    // the spaces around the slot must stay.
    map["err_package_tool_still_working_changed"] =
        "%s werkt na 2 minuten nog steeds aan de pakketdatabase. %s Verder is er niets gewijzigd: laat het eindigen en voer de installatie daarna opnieuw uit.";
    // The refreshed package lists are already mentioned before the second slot. A sentence put
    // there that says so again would repeat it.
    map["err_package_step_not_started_changed"] =
        "%s werkt na 2 minuten nog steeds aan de pakketdatabase. De pakketstap is niet begonnen; de pakketlijsten zijn bijgewerkt. %s Verder is er niets gewijzigd: laat het eindigen en voer de installatie daarna opnieuw uit.";
    // "De rest" tells that part of the package step was carried out before the wait ran out. Use
    // err_package_step_not_started_changed if none of it had begun.
    map["err_package_step_rest_not_started_changed"] =
        "%s werkt na 2 minuten nog steeds aan de pakketdatabase. De rest van de pakketstap is niet begonnen; de pakketlijsten zijn bijgewerkt. %s Verder is er niets gewijzigd: laat het eindigen en voer de installatie daarna opnieuw uit.";
    map["err_left_work_still_working_changed"] =
        "%s is na 2 minuten nog steeds bezig. %s Verder is er niets gewijzigd: laat het eindigen en voer de installatie daarna opnieuw uit.";
    // An empty second argument would leave two spaces in a row and make "Verder" refer to nothing.
    // The forms without _changed are there for a run that altered nothing.
    map["err_left_work_still_working_web_changed"] =
        "%s is na 2 minuten nog steeds bezig. %s Verder is er niets gewijzigd: laad de pagina opnieuw om weer te kijken zodra het klaar is.";
    map["err_earlier_run_still_working_web_changed"] =
        "%s, gestart door een eerdere uitvoering, is na 2 minuten nog steeds bezig. %s Verder is er niets gewijzigd: laad de pagina opnieuw om weer te kijken zodra het klaar is.";
    // The run_changed_ texts are full sentences, unlike the package_step_ ones, because they stand
    // between two other sentences. This one takes no argument.
    map["run_changed_package_lists"] = "Deze uitvoering heeft de pakketlijsten bijgewerkt.";
    // "Of geprobeerd te voltooien" leaves the outcome open, so the sentence holds whether or not
    // the half-finished packages were completed. The slot takes the package names.
    map["run_changed_completed"] =
        "Deze uitvoering heeft voltooid, of geprobeerd te voltooien, wat van de pakketten %s half af was gebleven.";
    map["run_changed_packages"] =
        "Deze uitvoering heeft de pakketten %s geïnstalleerd of gewijzigd.";
    // The slot names what the installation was for, not the actions. PREP stays in capitals, as in
    // err_prep_actions_failed.
    map["run_changed_prep_actions"] =
        "Deze uitvoering heeft de PREP-acties van de installatie van %s uitgevoerd.";
    // This is set-up work left by an earlier run and finished by this one. Keeping it apart from
    // the package sentences shows the user that it was not part of the new installation.
    map["run_changed_owed_setup"] =
        "Deze uitvoering heeft de configuratie van %s uitgevoerd, die een eerdere uitvoering onafgemaakt had gelaten.";
    // A web server starting unattended has nobody to ask for the pass phrase, so a protected key
    // cannot be used. The slot is the file holding the key, and the way out is another file given
    // with --ssl-cert.
    map["err_ssl_key_pass_phrase"] =
        "De persoonlijke sleutel in %s is beveiligd met een wachtwoordzin, waar de webserver niet om kan vragen. "
        "Geef met --ssl-cert een bestand op waarvan de sleutel geen wachtwoordzin heeft.";
    // Nothing is lost when the wizard ends without an installation: the set-up stays owed, and the
    // next installation or upgrade runs it before anything else. The slot names whose set-up it
    // is.
    map["err_owed_setup_left_owed"] =
        "De configuratie van %s die een eerdere uitvoering onvoltooid heeft gelaten, is niet uitgevoerd: deze "
        "wacht op een installatie, en de wizard is zonder installatie beëindigd. Deze blijft openstaan: de "
        "volgende installatie- of upgrade-uitvoering voert deze als eerste uit.";
    // This is a heading for what apt-get itself printed, which is meant to follow the colon. The
    // tool's output keeps its own language.
    map["err_apt_get_reported"] = "apt-get meldde:";
}
