/*
 * Puts the German wording of the console texts into the message table, one assignment per key,
 * going from the help through installation and the wizard pages to the waits and the owed set-ups.
 * An assignment replaces the text under its key, so the English texts have to be in the table
 * before this runs. Many values are templates: their %s take the caller's values from left to
 * right, so the number and order of the placeholders are as binding as the key. Blanks and line
 * breaks at the ends of a text count too, since numbers, names and further pieces are joined on
 * there.
 */
#include "../common/Messages.h"

// German console group: the program's name, wizard pages and prompts, run and report lines and
// the command-line help (usage10, usage20 and usage30 printed one after another). Keys it lacks
// keep their English text: a few progress lines and notices, and the texts that nothing shows.
void Messages::messages_rep::loadConsoleDe() {
    // The umlauts stand directly in the literals. Where they are encoded as UTF-8, a letter such
    // as ü takes two bytes, so a column width counted in bytes comes out larger than what the
    // reader sees.
    map["Vantrell"] = "Installationsprogramm für Corvane-Produkte";

    // Command-line help, printed as usage10, usage20 and usage30 one after another
    map["usage10"] =
        "Verwendung: corvane_installer [OPTIONEN]\n"
        "\n"
        "Quelle der Updates für Produkte und Betriebssystem:\n"
        "--source <URL or absolute path to .inf3 file>\n"
        "URL (http://mirror.example.com/corvane/) oder absoluter Pfad zu einer .inf3-Datei auf Ihrer Festplatte.\n"
        "Beispiele:\n"
        "'http://updates.corvane.example/'\n"
        "'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "--disable-tarnix-sys-updates\n"
        "Keine Betriebssystem-Updates verwenden, die mit Corvane Panel und anderen Produkten ausgeliefert werden\n"
        "\n"
        "--add-source <type,priority,url[,username,environment variable with password]>\n"
        "Eine zusätzliche Paketquelle angeben. Sie können einen der folgenden Quelltypen angeben: repodata, directory.\n"
        "Beispiele:\n"
        "'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "'directory,500,/mnt/updates'\n"
        "\n"
        "--show-additional-source-types\n"
        "Die möglichen Quelltypen für --add-source anzeigen\n"
        "\n"
        "--show-additional-sources\n"
        "Die von Ihnen konfigurierten zusätzlichen Quellen anzeigen\n"
        "\n"
        "Optionen für den Proxy-Server:\n"
        "--proxy-host <host> Wenn Sie einen Proxy-Server oder eine Firewall verwenden, geben Sie mit dieser Option den Domainnamen oder die IP-Adresse des Proxy-Servers an.\n"
        "\n"
        "--proxy-port <port> Der Standardport für die Verbindung mit dem Proxy-Server ist 3128. Wenn Ihr Proxy-Server eine andere Portnummer verwendet, geben Sie sie mit dieser Option an.\n"
        "\n"
        "--proxy-user <user> Benutzername für die Autorisierung am Proxy-Server festlegen\n"
        "\n"
        "--proxy-password <password>\n"
        "Passwort für die Autorisierung am Proxy-Server festlegen\n"
        "\n"
        "Produktversion auswählen:\n"
        "--select-product-id <product id>\n"
        "Das Produkt anhand seiner ID auswählen. Die Liste aller unterstützten Produkt-IDs erhalten Sie mit der Option --show-all-releases.\n"
        "\n"
        "--select-release-id <release id>\n"
        "Mit dieser Option geben Sie die Produktversion an, die Sie installieren oder deren Eigenschaften Sie anzeigen möchten.\n"
        "\n"
        "--select-release-latest\n"
        "Die neueste für Ihr Betriebssystem verfügbare Produktversion auswählen\n"
        "\n"
        "--select-release-current\n"
        "Dieselbe Produktversion auswählen, die auf Ihrem Server installiert ist\n"
        "\n"
        "Optionen zum Auswählen von Komponenten:\n"
        "--install-component <component id>\n"
        "Die Produktkomponente mit der angegebenen Kennung installieren\n"
        "\n"
        "--install-everything\n"
        "Alle Komponenten der ausgewählten Produktversion installieren\n"
        "\n"
        "--upgrade-installed-components\n"
        "Alle installierten Komponenten der ausgewählten Produktversion aktualisieren\n"
        "\n"
        "Die Optionen zum Auswählen von Produkt, Version und Komponenten müssen in einer festen Reihenfolge stehen.\n"
        "Sie müssen in der folgenden Reihenfolge verwendet werden:\n"
        "[ --select-product-id <PROD_ID> ] \\\n"
        "--select-release-(id|latest|current) \\\n"
        "--install-component oder --install-everything oder --upgrade-installed-components\n"
        "\n"
        "--disable-major-updates\n"
        "Die Installation von Major-Updates im Batch-Modus sperren. Diese Option ist standardmäßig ausgeschaltet.\n"
        "\n"
        "Optionen für das Installationsprogramm:\n"
        "--allow-kernel-install\n"
        "Kernel-Upgrade zulassen. Standardmäßig führt das Corvane-Produkte-Installationsprogramm keine Kernel-Upgrades durch.\n"
        "\n"
        "Beachten Sie, dass das Corvane-Produkte-Installationsprogramm neue Kernel neben dem älteren Kernel installiert,\n"
        "sodass Sie jederzeit zu diesem zurückkehren können.\n"
        "\n";
    // The second line is padded to the column where the description starts in the first: 4 blanks,
    // 21 characters of option name and 8 blanks make 33. Unlike usage10, this part ends without an
    // empty line, so the first option of usage30 follows directly below it.
    map["usage20"] =
        "    --install-system-only        Nur die für die Produktinstallation erforderlichen Systempakete installieren. Keine Produktpakete installieren.\n"
        "                                 (Mit dieser Option können Sie den Rechner für die Produktinstallation vorbereiten.)\n";
    // The neighbouring literals are joined into one text, and no line break is added between them:
    // a line without its own \n would run into the next option. Option names and fixed values such
    // as 'dedicated', 'bx' and 'vserver' stay untranslated inside the German sentences, because
    // the user copies them to the command line as they stand.
    map["usage30"] =
        " --use-existing-ports\n"
        "FreeBSD-spezifische Option (vorhandene Ports verwenden)\n"
        "\n"
        "--no-space-check Pakete auch bei knappem Festplattenspeicher installieren.\n"
        "\n"
        "Benutzen Sie die folgenden Optionen für die Auswahl und Installation von Paketen und für die Einrichtung von Mirrors:\n"
        "--show-releases Geben Sie diese Option an, um eine Liste der Produktversionen abzurufen, die für das Betriebssystem verfügbar sind, auf dem das Corvane-Produkte-Installationsprogramm ausgeführt wird. Sie erhalten eine Liste mit Versionskennungen und Versionsbeschreibungen. Mit den Versionskennungen werden Sie weiterarbeiten.\n"
        "\n"
        "--show-all-releases Diese Option zeigt alle Produktversionen an, die auf dem offiziellen Update-Server für Produkte verfügbar sind. In der ersten Spalte stehen die Produkt-IDs, in der zweiten die IDs der Produktversionen und in der dritten die Produktnamen.\n"
        "\n"
        "--show-os-list Mit dieser Option erfahren Sie, auf welchen Betriebssystemen die ausgewählte Produktversion läuft.\n"
        "\n"
        "--show-components Mit dieser Option erhalten Sie Informationen über die Komponenten, die für die ausgewählte Produktversion verfügbar sind. Die Beschreibungen und Namen der Komponenten werden angezeigt. Die Komponentennamen geben Sie an, wenn Sie zusätzliche Komponenten zur Installation auswählen.\n"
        "\n"
        "--show-packages Zusätzliche Pakete anzeigen, die für die Installation der ausgewählten Komponenten erforderlich sind.\n"
        "\n"
        "--mirror-os <id> Diese Option aktiviert die Mirror-Funktion des Corvane-Produkte-Installationsprogramms. Wenn Sie Produktversionen für verschiedene Betriebssysteme spiegeln möchten, geben Sie diese Option für jedes Betriebssystem an.\n"
        "\n"
        "--install-package <name>\n"
        "Das Paket mit dem angegebenen Namen installieren\n"
        "--reinstall-patch Patches für alle ausgewählten Produkte neu installieren.\n"
        "\n"
        "Optionen für die Interaktion mit anderer Software:\n"
        "--enable-xml-output Geben Sie diese Option an, damit das Corvane-Produkte-Installationsprogramm seine gesamte Ausgabe im XML-Format ausgibt. Beachten Sie, dass das Corvane-Produkte-Installationsprogramm mit dieser Option Fehler nicht über den Exit-Code melden kann. Der Exit-Code ist immer null, und alle Fehler werden in der XML-Ausgabe gemeldet.\n"
        "\n"
        "--query-status Mit dieser Option erfahren Sie, ob das Corvane-Produkte-Installationsprogramm aktiv ist. Sie erhalten entweder einen Exit-Code (0 - das Corvane-Produkte-Installationsprogramm ist untätig, 1 - das Corvane-Produkte-Installationsprogramm läuft und ist beschäftigt) oder eine Ausgabe im XML-Format.\n"
        "\n"
        "--check-updates Geben Sie diese Option an, um auf dem Update-Server nach Updates für Ihre Produktversion zu suchen. Eine Liste der Versionen, auf die Sie aktualisieren oder upgraden können, wird angezeigt.\n"
        "Beispiel:\n"
        "--select-product-id kelbor --check-updates\n"
        "(Sie müssen zuerst ein Produkt auswählen und dann angeben, was Sie damit tun möchten.)\n"
        "\n"
        "--no-daemon Die Installation im Vordergrund ausführen\n"
        "\n"
        "--web-interface Öffnet den webbasierten Installationsassistenten in einem Webbrowser.\n"
        "\n"
        "--ssl-cert <file.pem>\n"
        "Gibt den Pfad zur SSL-Zertifikatsdatei an, mit der die Verbindungen gesichert werden sollen.\n"
        "\n"
        "--without-ssl Legt fest, dass die Verbindungen zum webbasierten Installationsassistenten nicht gesichert werden.\n"
        "\n"
        "FreeBSD-spezifische Optionen\n"
        "--cvsup-host <hostname>\n"
        "Hostname des CVS-Servers, von dem Updates für die FreeBSD-Ports abgerufen werden\n"
        "\n"
        "Ergebnisse der Betriebssystemerkennung nicht berücksichtigen:\n"
        "--override-os-name <arg>\n"
        "Den erkannten Namen des Betriebssystems überschreiben\n"
        "\n"
        "--override-os-vendor <arg>\n"
        "Den erkannten Hersteller des Betriebssystems überschreiben\n"
        "\n"
        "--override-os-version <arg>\n"
        "Die erkannte Version des Betriebssystems überschreiben\n"
        "\n"
        "--override-os-arch <arg>\n"
        "Die erkannte Architektur des Betriebssystems überschreiben\n"
        "\n"
        "--override-environment <arg>\n"
        "Die erkannte Umgebung überschreiben\n"
        "(mögliche Werte sind 'dedicated', 'bx', 'vserver')\n"
        "\n"
        "Interaktive Benutzeroberflächenoptionen:\n"
        "--no-clear Den Bildschirm beim Wechsel zwischen den Seiten des Assistenten nicht leeren\n"
        "\n"
        "Allgemeine Optionen:\n"
        "--target <dir> Das Verzeichnis, in dem die heruntergeladenen Dateien gespeichert werden müssen.\n"
        "\n"
        "--notify-email <email>\n"
        "Mit dieser Option sendet Ihnen das Corvane-Produkte-Installationsprogramm Statusberichte per E-Mail. Ein Bericht über eine erfolgreiche Installation enthält eine Liste der installierten oder aktualisierten Pakete mit einem ausführlichen Protokoll.\n"
        "\n"
        "--truncate-log Die Protokolldatei beim Start des Corvane-Produkte-Installationsprogramms leeren\n"
        "\n"
        "--separate-log Bei jedem Start des Corvane-Produkte-Installationsprogramms eine neue Protokolldatei verwenden\n"
        "\n"
        "--debug Ausführliche Ausgaben in die Protokolldatei schreiben\n"
        "\n"
        "--version Die Version des Corvane-Produkte-Installationsprogramms anzeigen\n"
        "\n"
        "--usage,\n"
        "--help Diese Hilfeseite anzeigen\n"
        "\n";

    // Status answers
    map["status_not_locked"] = "Das Corvane-Produkte-Installationsprogramm wird nicht ausgeführt.";
    // Not the same answer as status_busy: here another update process holds the lock, there a
    // second instance of the installer is running. The two wordings have to stay distinguishable.
    map["status_locked_by_another"] = "Der Update-Vorgang wurde von einem anderen Update-Prozess gesperrt.";
    map["status_daemon_launched"] = "Der Daemon des Corvane-Produkte-Installationsprogramms wurde gestartet.";
    map["status_busy"] = "Eine andere Instanz des Corvane-Produkte-Installationsprogramms wird bereits ausgeführt.";

    // Error report
    map["error_sys_stable"] = "Es wurden nicht alle Pakete installiert.";
    // The middle one of three verdicts on the host. error_sys_stable says no more than that
    // packages are missing, this one asks the user to check the services, and error_sys_broken
    // warns that the software may no longer work. The tone has to rise in that order, or the
    // reader can't judge how urgent the case is.
    map["error_sys_unsure"] =
        "Warnung! Es wurden nicht alle Pakete installiert.\n"
        "Bitte prüfen Sie, ob Ihre Systemdienste funktionieren.";
    map["error_sys_broken"] = "Achtung! Ihre Software ist möglicherweise nicht mehr funktionsfähig.";
    // Advises a plain retry later and, unlike the error_supp texts, doesn't speak of a problem
    // that the user has to remove first.
    map["error_rep_again"] = "Bitte versuchen Sie später erneut, die Pakete zu installieren.";
    map["error_supp_none"] = "Bitte beheben Sie dieses Problem und versuchen Sie erneut, die Pakete zu installieren.";
    // Its first sentence is the whole of error_supp_none, and the second adds the way to support
    // for users who can't solve the problem themselves. error_supp_need leaves the first part out.
    // A new wording for the shared sentence belongs in both entries.
    map["error_supp_maybe"] =
        "Bitte beheben Sie dieses Problem und versuchen Sie erneut, die Pakete zu installieren.\n"
        "Wenn Sie das Problem nicht selbst beheben können, wenden Sie sich an den technischen Support des Produkts.";
    map["error_supp_need"] = "Bitte wenden Sie sich an den technischen Support des Produkts.";

    // Run messages of the drivers
    map["progress_stage_init"] = "Das Corvane-Produkte-Installationsprogramm wurde gestartet";
    map["progress_stage_prep"] = "System wird vorbereitet";
    map["progress_stage_resolv"] = "Paketabhängigkeiten werden aufgelöst";
    map["progress_stage_download"] = "Pakete werden heruntergeladen";
    map["install_start"] = "Installation der Pakete wird gestartet";
    // A batch run uses this text twice, as the caption of a progress step and as a line of the
    // log, so it has to make sense in both places and can't hold a placeholder.
    map["checking_comps_status"] = "Status der Produktkomponenten wird geprüft...";
    // A batch run prints this in two cases: no component is selected after the presets were
    // applied, or the resolved package list is empty and no patch is needed. The wording has to
    // fit both. The blank that opens the second line is part of the text.
    map["components_allready_installed"] =
        "Die neueste Version der Produkte und alle ausgewählten Komponenten sind bereits\n"
        " installiert. Die Installation wird nicht fortgesetzt.";
    // Ends at the colon without a blank, because the batch run puts a blank and quotes round each
    // name itself. With the components a and b the line ends in "benötigen: 'a' 'b'"; a blank
    // added here would show up twice.
    map["added_comps_by_deps"] =
        "Die folgenden Komponenten werden installiert, weil die von Ihnen ausgewählten Komponenten sie benötigen:";
    // A batch run throws this as the text of an error when the settings hold no release selection,
    // so it has to be a complete sentence that is understood with no line before it.
    map["releases_no_selected"] = "Es wurde keine Produktversion für die Installation ausgewählt.";
    // Speaks of the packages and not of the whole run for a reason: after this line a batch run
    // can still end as failed, when a set-up that was owed or one of its own went wrong. A wording
    // such as "everything is done" would contradict that ending.
    map["install_ok"] = "Die Pakete wurden erfolgreich installiert.";
    map["user_canceled"] = "Vom Benutzer abgebrochen";
    // Filled by boost::format with the text of the host name error, so it needs exactly one %s; by
    // default that library throws when the number of values doesn't match. A literal percent sign
    // would have to be written as %%. The caller ends the line itself, so the final \n here leaves
    // an empty line after the warning.
    map["ignored_hostname_chk"] =
        "Warnung: Die Prüfung des Hostnamens ist fehlgeschlagen.\n"
        "%s\n"
        "Ihr Hostname muss zur richtigen IP-Adresse Ihres Servers aufgelöst werden, außer\n"
        "wenn Sie Netzwerkadressübersetzung (NAT) verwenden.\n"
        "Das Installationsprogramm setzt die Installation ohne Prüfung des Hostnamens fort,\n"
        "das Produkt wird jedoch möglicherweise nicht richtig installiert.\n";
    // Shown when there are packages to install but the option forbids it; the run then counts as
    // successful, so the text explains a decision and not an error. The last \n together with the
    // caller's own line end gives an empty line.
    map["major_updates_skipped"] =
        "Verfügbare Updates wurden nicht installiert, weil es sich um Major-Updates handelt und die\n"
        "Installation solcher Updates im Batch-Modus durch die aktuelle Einstellung\n"
        "der Option --disable-major-updates verboten ist.\n";
    // The empty lines before and after set the address apart from the other output, so that it is
    // easy to find and copy. The %s stands between blanks, which keeps punctuation from being
    // copied along with the address.
    map["goto_webinterface_url"] =
        "\n"
        "Die Weboberfläche wurde gestartet.\n"
        "  Bitte öffnen Sie %s in Ihrem Browser.\n"
        "\n";
    map["not_canceled_yet"] = "Der Prozess im Hintergrund kann nicht angehalten werden. Die Aufgabe wird ausgeführt.";
    map["webinterface_exit_by_timeout"] =
        " Das Corvane-Produkte-Installationsprogramm wurde wegen längerer Inaktivität beendet.";
    map["err_send_mail"] = "Warnung: Der Installationsbericht konnte nicht per E-Mail gesendet werden.";
    // Open at the end: a colon and a blank but no placeholder, so a detail has to be joined on
    // behind the text. Without the last blank the two would run together.
    map["err_get_free_space"] = "Warnung! Der freie Festplattenspeicher kann nicht ermittelt werden: ";

    // Listing reports
    map["releases_reporter_no_updates"] =
        "Es gibt keine Updates. Sie haben die aktuellen Versionen der installierten Komponenten";
    map["releases_reporter_list_empty"] = "Es gibt keine passenden Produktversionen";
    map["packages_no_reqpackages"] =
        "Für die Installation der ausgewählten Komponenten sind keine zusätzlichen Pakete erforderlich.";

    // Package sources, product list and downloads
    map["download_file"] = "Datei wird heruntergeladen ";
    // Begins in lower case because it is the second half of the sentence that download_file
    // starts. It has no blank in front, so what is printed between the two halves has to bring
    // one.
    map["download_done"] = "wurde abgeschlossen.";
    // The blank after the dots keeps the line open for a closing word such as process_done,
    // "fertig". The next entry is built in the same way.
    map["check_system_packages"] = "Installierte Pakete werden geprüft... ";
    map["read_system_packages"] = "Informationen über die installierten Pakete werden gelesen... ";
    map["read_dir_pkglist"] = "Paketliste wird gelesen aus dem Verzeichnis ";
    // Takes the directory as a %s, while read_dir_pkglist above has it joined on at the end. Here
    // the German verb comes after the directory, so the name has to stand inside the sentence.
    map["read_dir_pkginfo"] = "Informationen über die Pakete im Verzeichnis %s werden gelesen...";
    map["new_build_avail"] =
        "Warnung: Während der Installation wurde ein neuer Build des Produkts auf dem Server veröffentlicht.";
    // The sentence is turned so that the file comes last, "für die Datei ", because there is no
    // placeholder and the name can be added at the end alone. The usual German order, with the
    // verb last, would need a %s and a caller that fills it.
    map["err_chk_md5"] = "Die Prüfsumme konnte nicht berechnet werden für die Datei ";
    map["err_read_prodsinfo"] = "Die Produktinformationen konnten nicht gelesen werden aus der Datei";
    map["err_apt_reference"] =
        "Warnung: Die Konfigurationsdatei des Corvane-Produkte-Installationsprogramms enthält einen falschen\n"
        "Verweis auf ein APT-Paket-Repository. Dieses Repository wird daher nicht gespiegelt.";
    map["err_port_mtime"] = "Die Erstellungszeit des Ports konnte nicht ermittelt werden aus ";

    // Dependency report
    map["deps_report_head"] = "Folgendes könnte den Fehlschlag der Installation verursacht haben:";
    // Two values: the first stands before the colon and says whom the line is about, the second is
    // the dependency in quotes. The line break in the middle is fixed, however long the values
    // are.
    map["err_dep_from_pkg_unresolved"] =
        "%s: Es konnten keine Lösungen \n"
        "für die \"%s\"-Abhängigkeit gefunden werden.\n";
    // The order is package, wanted version, installed version. With foo, 1.0 and 1.2 it says that
    // foo can't be taken down to 1.0 because 1.2 is installed. Swapping the two versions would
    // still give a smooth sentence, but one that states the opposite, so a mistake here is easily
    // overlooked.
    map["err_pkg_downgrade"] =
        "Das Paket '%s' kann nicht auf die Version %s herabgestuft werden:\n"
        "  Die Version %s ist momentan installiert.";
    // Has no full stop because a reason can follow: err_pkg_fileconfl goes on with "wegen" and
    // names one file, err_pkg_depconfl goes on with "weil" and names two packages.
    map["err_pkg_clash"] = "Pakete \"%s\" und \"%s\" können nicht gleichzeitig installiert werden";
    map["err_pkg_fileconfl"] = "wegen des Konflikts mit der Datei \"%s\"";
    // A German "weil" clause ends with its verb, so both names stand before "steht". The first
    // name is the side that has the conflict, the second is what it conflicts with.
    map["err_pkg_depconfl"] = "weil \"%s\" in Konflikt mit \"%s\" steht.";
    map["pkg_select_reason"] = "Das Paket \"%s\" wurde wegen der folgenden Abhängigkeiten ausgewählt:";
    // Indented by four blanks to stand below the heading pkg_select_reason. It reads as the first
    // value being a dependency of the second, so "a" and "b" mean that b asks for a.
    map["pkg_select_depend"] = "    \"%s\" von \"%s\"";
    // Speaks of further problems, so it belongs after those already listed. The full stop directly
    // behind the %s ends the sentence and is not part of the log file's path.
    map["deps_long_report"] =
        "Es sind außerdem weitere Probleme aufgetreten. Einzelheiten finden Sie\n"
        "in der Protokolldatei: %s.\n";

    // Installation
    map["searching_need_pkgs"] = "Die zu installierenden Pakete werden ermittelt.";
    map["checking_deps"] = "Es wird geprüft, ob die Paketabhängigkeiten aufgelöst sind.";
    // The key has three l in a row, and a lookup goes by the exact letters. Respelling it here
    // alone would leave the English text under the old key and put the German one where nobody
    // asks for it.
    map["installling_pkgs"] = "Pakete werden installiert";
    map["installing_pkglist"] = "Die folgenden Pakete werden installiert:";
    map["err_no_packages"] = "Sie haben nicht angegeben, welche Pakete installiert werden sollen.";
    // This text and those down to install_error end in a colon and a blank and hold no
    // placeholder: the name or the detail is added behind them. The object therefore stands last
    // in the German wording, after the verb.
    map["install_remove"] = "Paket wird entfernt: ";
    map["install_install_package"] = "Paket wird installiert: ";
    map["install_install_port"] = "Port wird installiert: ";
    map["install_upgrade_port"] = "Port wird aktualisiert: ";
    map["install_error"] = "Installationsfehler: ";
    // A lone word in lower case, made to close a line that was left open, such as "Installierte
    // Pakete werden geprüft... fertig". A capital or a full stop would break that line's look.
    map["process_done"] = "fertig";
    map["process_collecting_error_details"] = "Fehlerdetails werden in der Protokolldatei gesammelt...";
    map["warn_apt_cdrom_in_source"] =
        "Warnung: In der Liste der APT-Quellen wurden CD/DVD-Quellen gefunden.\n"
        "Dadurch kann das Corvane-Produkte-Installationsprogramm hängen bleiben, wenn APT etwas von der CD/DVD zu installieren versucht.";

    // Container agent
    map["bxagent_using"] = "Corvane Containers wurden erkannt. Verbindung mit BXAgent wird hergestellt...";
    // The form for a known reason, which is joined on after the colon. err_bxagent_connect below
    // says the same as a closed sentence, for the case where there is no reason to give.
    map["err_bxagent_connect_rsn"] = "Warnung! Die Verbindung mit BXAgent ist fehlgeschlagen: ";
    map["err_bxagent_connect"] = "Warnung: Die Verbindung mit BXAgent ist fehlgeschlagen.";
    map["bxagent_ready"] = "Die Verbindung mit BXAgent wurde erfolgreich hergestellt.";
    map["no_base_kv"] = "Warnung: Auf dem Knoten wurde kein KV-Template für die Basiskomponente gefunden.";
    map["std_tmpl_detected"] =
        "Warnung: Das Produkt kann nicht mit KV-Templates installiert werden, weil im Container Standard-Templates gefunden wurden.";
    map["installing_using_kv"] = "Die ausgewählte Komponente wird mit KV-Templates installiert.";
    map["bxagent_succeed"] = "BXAgent hat die Pakete erfolgreich installiert.";
    map["err_bxagent_resp"] = "Warnung: Von BXAgent wurde eine fehlerhafte Antwort empfangen.";
    map["reading_node_kvlist"] = "Liste der auf dem Knoten verfügbaren KV-Templates wird gelesen...";
    map["err_read_node_kvlist"] = "Warnung: Die Liste der Templates auf dem Knoten kann nicht gelesen werden.";
    map["reading_vps_kvlist"] = "Liste der im Container installierten Templates wird gelesen.";
    // One of three headings that end at the colon: templates to upgrade, templates to install, and
    // new packages. They name different kinds of things, so the words Templates and Pakete must
    // not be mixed up in a new wording.
    map["kvlist_to_upgrade"] = "Die folgenden Templates im Container werden aktualisiert:";
    map["kvlist_to_install"] = "Die folgenden Templates werden im Container installiert:";
    map["bxagent_new_packages"] = "Die folgenden neuen Pakete werden im Container installiert:";

    // Host package tools and patches
    map["process_update_yum"] = "Es wird versucht, das Dienstprogramm Yum zu aktualisieren...";
    map["process_clean_space"] = "Produkt-Ports werden bereinigt... ";
    map["process_apt_get_update"] = "Liste der verfügbaren Pakete wird aus den APT-Quellen aktualisiert...";
    // http_proxy is the real name of an environment variable, so it stays as it is inside the
    // German sentence.
    map["err_set_proxyvar"] = "Warnung: Die Umgebungsvariable http_proxy konnte nicht gesetzt werden.";
    map["process_install_patches"] = "Patches werden installiert...";

    // FreeBSD ports
    map["freebsd_configurator_remove_packages"] = "Pakete, die mit dem Produkt in Konflikt stehen, werden entfernt...";
    // The closing question is about the ports the user already has, so Yes goes against the advice
    // given above it and No follows the advice. Asking about the snapshot instead would turn the
    // meaning of both answers round while the code that reads them stayed the same.
    map["ports_dont_touch"] =
        "Wir empfehlen Ihnen, den mit dieser Produktversion gelieferten Ports-Snapshot zu\n"
        "verwenden, und zwar aus folgenden Gründen: Für diesen Snapshot gibt es vorkompilierte\n"
        "binäre Systempakete, was die Installationszeit des Produkts verkürzt;\n"
        "das Produkt wurde mit diesem Snapshot getestet, und wir garantieren nicht, dass\n"
        "es mit anderen Ports-Snapshots richtig funktioniert.\n"
        "\n"
        "Möchten Sie trotzdem Ihre installierten Ports verwenden?";
    map["err_rm_tmpdir"] = "Warnung! Das temporäre Verzeichnis konnte nicht entfernt werden: ";
    map["prep_ports"] = "Ports werden für die Produktinstallation vorbereitet:";
    map["install_portupgrade"] = "Das Dienstprogramm portupgrade wird installiert...";
    map["deploying_sysports"] = "Die System-Ports-Sammlung wird bereitgestellt...";
    map["deploying_prodports"] = "Die Produkt-Ports werden bereitgestellt...";
    map["install_cvsup"] = "Das Dienstprogramm cvsup wird installiert...";
    map["updating_ports"] = "Die Ports-Sammlung wird mit dem Dienstprogramm cvsup aktualisiert...";
    map["downloading_ports_index"] = "Die Indexdatei der Ports wird heruntergeladen...";
    map["err_downl_ports_index"] = "Warnung: Die Indexdatei der Ports konnte nicht heruntergeladen werden.";
    map["no_ports_index"] = "Für diese Ports-Sammlung gibt es keine fertige Indexdatei.";
    // The long duration is announced beforehand so that an hour without visible progress isn't
    // taken for a hang. no_ports_index above gives the reason why the index has to be built on the
    // host.
    map["gen_ports_index"] = "Eine Indexdatei der Ports wird erstellt. Dieser Vorgang kann bis zu einer Stunde dauern.";
    // As with the other open texts, the port is added at the end, which is why "für den Port "
    // closes the sentence. err_read_port_options follows the same pattern for reading instead of
    // setting.
    map["err_set_port_options"] = "Warnung: Die Optionen konnten nicht gesetzt werden für den Port ";
    map["err_read_port_options"] = "Warnung: Die Standardoptionen konnten nicht gelesen werden für den Port ";
    map["indexing_prod_ports"] = "Die Produkt-Ports werden dem Ports-Index hinzugefügt...";
    map["updating_ports_binindex"] = "Der Binärindex der Ports-Sammlung wird aktualisiert...";
    map["err_update_ports_binindex"] = "Warnung: Der Binärindex der Ports-Sammlung konnte nicht aktualisiert werden.";
    map["updating_pkg_dbase"] = "Die Datenbank der installierten Pakete wird aktualisiert...";
    map["err_update_pkg_dbase"] = "Warnung: Die Datenbank der installierten Pakete konnte nicht aktualisiert werden.";
    map["err_update_binindex"] = "Warnung: Die Indizes der Ports-Sammlung konnten nicht aktualisiert werden.";

    // Text wizard: prompts and questions
    map["wizard_current_settings"] = "Aktuelle Einstellungen:";
    map["wizard_listed_only"] = "Bitte geben Sie eines der aufgeführten Zeichen ein.";
    map["wizard_no_item_num"] = "Es gibt kein Element mit der eingegebenen Nummer.";
    map["wizard_no_such_file"] = "Die angegebene Datei oder das angegebene Verzeichnis existiert nicht.";
    // Explains the scheme that the wizard menus below share: numbers pick items, letters start
    // actions. It ends as a prompt with a colon and a blank, so the next answer is typed on the
    // same line.
    map["wizard_invalid_input"] =
        "Um ein Element auszuwählen oder die Auswahl aufzuheben, geben Sie die entsprechende Nummer ein.\n"
        "Um eine Aktion auszuführen, geben Sie den entsprechenden Buchstaben ein.\n"
        "Bitte geben Sie eine Nummer oder einen Buchstaben ein: ";
    map["select_item_number"] = "Um ein Element auszuwählen, geben Sie die entsprechende Nummer ein";
    // The key to press stays Y although the German word is Ja, and the text gives both so that
    // nobody has to guess. Announcing J instead would promise a key that the code reading the
    // answer may not know.
    map["yesno_bottom"] =
        "Y) Ja;  N) Nein\n"
        "Geben Sie Y für Ja und N für Nein ein: ";
    // Asks for a whole word and not a letter, which makes an accidental yes less likely. The
    // English words are what has to be typed; the German ones in brackets explain them. The final
    // \n puts the answer on a line of its own, unlike yesno_bottom.
    map["strong_yesno_bottom"] = "Geben Sie entweder Yes (Ja) oder No (Nein) ein: \n";
    map["message_press_enter"] = "(drücken Sie zum Fortfahren die Eingabetaste)";
    map["retype_password"] = "Passwort erneut eingeben: ";
    map["question_continue"] = "Möchten Sie fortfahren?";
    // The wizard's counterpart to ignored_hostname_chk: a batch run warns and goes on, whereas
    // here the user decides, so the text ends in a question. It has no placeholder, and the text
    // of the failed check therefore has no place in it.
    map["hostname_check_failed"] =
        "Ihr Hostname muss zur richtigen IP-Adresse Ihres Servers aufgelöst werden, außer wenn Sie Netzwerkadressübersetzung (NAT) verwenden.\n"
        "\n"
        "Bitte beenden Sie das Corvane-Produkte-Installationsprogramm, beheben Sie das Problem mit der Namensauflösung\n"
        "und versuchen Sie die Installation dann erneut.\n"
        "Sie können die Prüfung des Hostnamens überspringen und die Installation fortsetzen, in diesem Fall\n"
        "kann der Installer jedoch keine erfolgreiche Installation garantieren.\n"
        "Möchten Sie fortfahren?";
    // Ends with a line break so that kernel_update_question can start on a new line below it.
    map["kernel_in_install_list"] = "Die Installation eines neuen Kernels ist erforderlich.\n";
    map["kernel_update_question"] =
        "Möchten Sie den neuen System-Kernel installieren?\n"
        "Nach der Installation des neuen Kernels müssen Sie Ihr System neu starten.";
    map["install_again"] =
        "Hinweis: Während das Corvane-Produkte-Installationsprogramm die Pakete installierte, wurde ein neuer Produkt-Build veröffentlicht.\n"
        "Möchten Sie ihn installieren?";
    map["err_no_pagers"] = "Warnung: Weder das Dienstprogramm 'less' noch 'more' wurde im System gefunden.";
    // One sentence in two halves with the release between them: this half ends with a blank, and
    // the next begins with one. With "X 8.1" it reads "Sie haben die Produktversion X 8.1
    // installiert." The German participle has to follow the name, which is why the second half
    // starts with it.
    map["releases_upgrade_request1"] = "Sie haben die Produktversion ";
    map["releases_upgrade_request2"] =
        " installiert.\n"
        "Möchten Sie ein Upgrade durchführen?";
    // Belongs to the case where a component is chosen, with components_select_them as the matching
    // question. components_uncheck_also covers the other direction, components that depend on one
    // just deselected, and goes with components_deselect_them. Mixing the pairs would ask the user
    // to select what is about to be dropped.
    map["components_need_also"] = "Die ausgewählte Komponente funktioniert nur zusammen mit den folgenden Komponenten:";
    map["components_uncheck_also"] =
        "Die folgenden Komponenten funktionieren nur zusammen mit der Komponente, deren Auswahl Sie aufgehoben haben:";
    map["components_select_them"] = "Möchten Sie diese ebenfalls auswählen?";
    map["components_deselect_them"] = "Möchten Sie auch deren Auswahl aufheben?";
    map["components_atleast_one"] = "Bitte wählen Sie mindestens eine Komponente aus.";
    map["need_also_message"] =
        "Die ausgewählten Komponenten erfordern die Installation von Paketen aus den folgenden Komponenten: \n";

    // Text wizard: welcome page
    map["hello_page_hdr"] = "Willkommen beim Quellit-Produktinstallations-Assistenten";
    map["hello_page_body1"] =
        "Dieser Assistent führt Sie durch die Installation oder das Upgrade. Sichern Sie Ihre Daten,\n"
        "bevor Sie Corvane-Produkte installieren oder aktualisieren.";
    // N and Q are also the letters offered by hello_page_bottom. The two texts are stored apart,
    // so a changed letter has to be changed in both.
    map["hello_page_body2"] =
        "Um die Installation oder das Upgrade zu starten, drücken Sie N und dann Enter.\n"
        "Um das Installationsprogramm zu beenden, drücken Sie Q und dann Enter.";
    // The lines are wrapped by hand, and the text below each star is indented by two blanks to
    // stay under its first word. A longer wording has to be wrapped anew in the same way, or the
    // list loses its shape.
    map["hello_page_body3"] =
        "------ WICHTIG ------\n"
        "\n"
        "* Sichern Sie Ihre Daten, bevor Sie Corvane-Produkte installieren oder aktualisieren.\n"
        "\n"
        "* Neuinstallationen von Produkten sollten nur auf sauberen Servern durchgeführt werden.\n"
        "  Für Neuinstallationen sollte nur das Betriebssystem mit der Netzwerkoption\n"
        "  installiert sein.\n"
        "  Corvane haftet nicht für Schäden, die durch die Installation von Produkten\n"
        "  auf einem Server entstehen, auf dem sich etwas anderes befindet als eine frische\n"
        "  Installation des Betriebssystems, für das die Produktinstallation bestimmt war.\n"
        "\n"
        "Mit der Nutzung dieses Assistenten stimmen Sie den Nutzungsbedingungen von Corvane zu,\n"
        "die unter http://www.corvane.example/de/legal/terms-of-use/ veröffentlicht sind.\n"
        "Bitte lesen Sie sie, bevor Sie fortfahren.";
    // The letter in square brackets is the suggested answer. No P is offered here, in contrast to
    // the following pages, since the welcome page has none before it to go back to.
    map["hello_page_bottom"] =
        "N) Nächste Seite;  Q) Installation abbrechen\n"
        "Aktion auswählen [N]: ";

    // Text wizard: source page
    map["source_page_hdr"] = "Quelle der Installationsdateien";
    map["source_page_body"] =
        "Sie können Produkte aus einer der folgenden Quellen installieren:\n"
        "\n"
        " * Lokaler Datenträger\n"
        " * Offizieller Corvane-Server\n"
        " * Anderer Netzwerkort\n";
    // A label with a blank at both ends: the one in front sets it off from what precedes it, the
    // one behind separates it from the source's name. It ends in "von", which decides the
    // grammatical case of that name.
    map["source_product_source"] = " Produkte installieren von ";
    map["source_system_source"] = " Erforderliche Systempakete installieren von ";
    map["source_target_dir"] = "Heruntergeladene Dateien speichern in: ";
    map["source_from_tarnix"] = "Corvane-Server";
    // Worded in the dative, "Anderem" and in the next entry "Lokalem", because the name follows
    // "von" in the labels above. Used alone, or behind another preposition, these texts would look
    // wrong; a new label has to call for the same case.
    map["source_from_network"] = "Anderem Netzwerkort";
    map["source_from_local"] = "Lokalem Datenträger";
    map["source_page_bottom"] =
        "N) Nächste Seite; P) Zurückgehen;  Q) Installation abbrechen\n"
        "S) Quelle ändern; T) Zielverzeichnis ändern;\n"
        "Wählen Sie eine Aktion aus und drücken Sie EINGABE [N]: ";
    // The numbers follow the order of the list in source_page_body: 1 is the local disk, 2 the
    // official server, 3 another server. Reordering the names here without the code that reads the
    // number would send the user to a different source than the one chosen.
    map["source_select_source"] =
        "Geben Sie den Ort Ihres Produkt-Distributionspakets an:\n"
        "(1) Lokaler Datenträger, (2) offizieller Corvane-Update-Server, (3) Anderer Server: ";
    // The word "absoluten" carries a rule: the program tells a local source from a remote one by
    // whether the path is absolute, so a relative path would not count as local. Naming the
    // directory instead of the .inf3 file is allowed as well.
    map["source_enter_path"] = "Geben Sie den absoluten Pfad zur .inf3-Datei oder zu ihrem Verzeichnis ein";
    map["source_enter_url"] = "Geben Sie die URL des Update-Servers ein";
    map["source_enter_target"] = "Geben Sie das Verzeichnis ein, in dem die heruntergeladenen Pakete gespeichert werden sollen";

    // Text wizard: proxy page
    map["proxy_page_hdr"] = "Proxy-Server-Einstellungen";
    // Quotes the menu words "Authentifizierung verwenden", which stand behind the letter A in
    // proxy_page_bottom. If that entry is reworded, the quotation has to follow, or the user looks
    // for words that aren't there.
    map["proxy_page_body"] =
        "Wenn Sie sich hinter einer Firewall befinden und einen HTTP-Proxy verwenden, geben Sie unten den Proxy-Server an.\n"
        "Wenn Ihr Proxy eine Authentifizierung erfordert, wählen Sie \"Authentifizierung verwenden\"\n"
        "und geben Sie den Benutzernamen und das Passwort an";
    map["proxy_no_proxy"] = " Keinen Proxy verwenden.";
    // Host and port are joined on after the last blank, while proxy_no_proxy is a closed sentence
    // with a full stop. proxy_auth and proxy_no_auth differ in the same way.
    map["proxy_proxy_host"] = " Proxy verwenden unter Host:Port ";
    map["proxy_no_auth"] = " Keine Authentifizierung verwenden.";
    map["proxy_auth"] = " Am Proxy authentifizieren als Benutzer ";
    map["proxy_page_bottom"] =
        "N) Nächste Seite; P) Zurückgehen;  Q) Installation abbrechen;\n"
        "S) Proxy-Server auswählen; A) Authentifizierung verwenden;\n"
        "Benötigte Aktion auswählen [N]: ";
    // The one prompt of this page that gives an empty entry a meaning, namely no proxy. The user
    // can't see that otherwise, so the remark in brackets must not be lost.
    map["proxy_enter_host"] = "Geben Sie den Hostnamen des Proxy-Servers ein (eine leere Eingabe bedeutet: kein Proxy)";
    map["proxy_enter_port"] = "Geben Sie den Port des Proxy-Servers ein";
    // The %s repeats the refused input so that a typing error is visible. The range is that of TCP
    // ports: they are 16-bit numbers, so 65535 is the highest, and 0 is left out.
    map["proxy_bad_port"] = "'%s' ist keine Portnummer. Bitte geben Sie eine Portnummer von 1 bis 65535 an.";
    map["proxy_enter_username"] = "Geben Sie den Benutzernamen für den Proxy-Server ein";
    map["proxy_enter_password"] = "Geben Sie das Passwort für den Proxy-Server ein";

    // Text wizard: release page
    map["releases_page_hdr"] = "Produktversionen";
    map["releases_page_body"] = "Die folgenden Produktversionen sind verfügbar:";
    map["releases_page_bottom"] =
        "N) Zur nächsten Seite gehen; P) Zur vorherigen Seite gehen; Q) Installation abbrechen\n"
        "Zur Auswahl einer Version geben Sie die entsprechende Nummer ein;\n"
        "Aktion auswählen [N]: ";
    // The operating system's name stands in the middle in quotes, because the German verb follows
    // it. The two line breaks at the end leave an empty line after the address.
    map["releases_no_avail"] =
        "Die Installation wird nicht fortgesetzt, weil Ihr Betriebssystem\n"
        "\"%s\" nicht unterstützt wird.\n"
        "\n"
        "Die vollständige Liste der unterstützten Betriebssysteme finden Sie unter\n"
        "http://www.corvane.example/de/products/requirements/\n"
        "\n";

    // Text wizard: installation type page
    map["insttypes_page_hdr"] = "Installationstypen";
    // The form of the page title for a named product; insttypes_page_hdr above manages without a
    // name. Only this one may be passed through a formatter with a value.
    map["insttypes_page_hdr1"] = "Wählen Sie den Installationstyp für %s aus";
    map["insttypes_page_body"] = "Installationstypen für das Produkt:";
    // A number can mean an installation type or another product here, so the two lists shown above
    // the prompt have to share one numbering without overlaps.
    map["insttypes_page_bottom"] =
        "N) Installation mit dem ausgewählten Typ; P) Zurück zur vorigen Seite; Q) Installation abbrechen;\n"
        "L) Komponenten für die Installation anzeigen oder ändern;\n"
        "Um einen Installationstyp oder ein anderes Produkt auszuwählen, geben Sie die entsprechend Nummer an;\n"
        "Aktion auswählen [N]: ";

    // Text wizard: FreeBSD ports page
    map["ports_page_hdr"] = "FreeBSD-Ports-Sammlung";
    map["ports_page_body1"] = "URL oder lokaler Pfad zum Tarball der FreeBSD-Ports-Sammlung:";
    map["ports_page_body15"] = "FreeBSD-Ports-Sammlung in das folgende Verzeichnis entpacken:";
    map["ports_page_body2"] =
        "Den Standardort für Distributionsdateien durch den folgenden ersetzen (URL oder lokaler Pfad):";
    map["ports_page_body3"] = "Aktualisierung der Ports:";
    map["ports_donot_update"] = "Ports nicht aktualisieren";
    // Open at the end for what does the updating, whereas ports_donot_update is complete. The two
    // are the alternatives shown under ports_page_body3.
    map["ports_update_by"] = "Ports aktualisieren mit ";
    map["ports_default_sites"] = "Standard-Sites";
    // First of three pieces that make up one menu. The first two end with a line break so that the
    // next piece starts on a new line, and the third closes with the prompt. Being separate, they
    // allow a menu without the lines of a piece that doesn't apply.
    map["ports_page_bottom1"] = "N) Nächste Seite; P) Zurückgehen;  Q) Installation abbrechen\n";
    map["ports_page_bottom2"] = "S) Quelle der Ports Collection ändern;\n";
    map["ports_page_bottom3"] =
        "M) Mastersite festlegen;\n"
        "U) Update-Einstellungen für Ports;\n"
        "\n"
        "Aktion auswählen [N]: ";
    map["ports_do_csvup"] = "Möchten Sie die Ports-Sammlung mit dem Dienstprogramm cvsup aktualisieren?";
    // The path is written into the text and not filled in, so it has to be changed here too if the
    // file ever moves. Yes means that the existing file is overwritten.
    map["ports_cvsup_file_exist"] = "Die Datei /usr/local/etc/supfile existiert bereits. Möchten Sie sie überschreiben?";
    map["ports_enter_cvs_host"] = "Geben Sie den Hostnamen des CVS-Servers ein";
    map["ports_enter_fileurl"] = "Geben Sie die URL oder den lokalen Pfad des Tarballs der Ports-Sammlung ein";
    // The blank separates the entries, so this prompt offers no way to enter a path that itself
    // contains a blank.
    map["ports_enter_urls_sep_by_spaces"] = "Geben Sie URLs oder lokale Pfade durch Leerzeichen getrennt ein";

    // Text wizard: component page
    map["components_page_hdr"] = "Liste der primären Komponenten";
    // Takes the product name at the end, after the last blank, while insttypes_page_hdr1 takes its
    // own through a %s. The two titles therefore have to be completed in different ways.
    map["components_page_hdr1"] = "Liste der Hauptkomponenten für ";
    map["components_page_body1"] = "Komponenten für das Produkt anzeigen:";
    map["components_page_body2"] = "Bitte wählen Sie die Komponenten von %s aus, die Sie installieren möchten:";
    map["components_page_body3"] = "Wählen Sie die Komponenten aus, die Sie installieren möchten:";
    // The selected number comes first and the total second: 3 and 12 give "3 von 12 Komponenten
    // ausgewählt".
    map["components_page_num_selected"] = "%s von %s Komponenten ausgewählt";
    // The component menu is put together from parts: a head, a line that explains the numbers, and
    // a closing prompt. Heads and prompts come in a main and a group form that belong together,
    // and a head ends with a line break so that the next part starts on a new line.
    map["components_page_bottom_head_main"] =
        "N) Nächste Seite; P) Zurück;  Q) Installation abbrechen;\n"
        "A) Alle auswählen; D) Auswahl aufheben;\n";
    map["components_page_bottom_head_group"] =
        "(A) Alle auswählen, (D) Auswahl aufheben,\n"
        "(L) Zurück zur Liste mit den primären Komponenten, (Q) Installation abbrechen \n";
    map["components_page_bottom_toggle_components"] =
        "Um eine Komponente auszuwählen oder die Auswahl aufzuheben, geben Sie die entsprechende Nummer an;\n";
    // Here a number opens a component or a group to look at it, while in
    // components_page_bottom_toggle_components it switches the selection. The user has to be told
    // which of the two applies, since the input looks the same.
    map["components_page_bottom_toggle_groups"] =
        "Geben Sie die Nummer ein, um die Komponente oder die Gruppe anzuzeigen;\n";
    map["components_page_bottom_bottom_main"] =
        "Geben Sie die Nummer oder das entsprechende Zeichen für die gewünschte Aktion [N] an: ";
    // Suggests L, because the group head offers no N: from a group the way leads back to the list
    // of primary components. The main prompt above suggests N, the next page.
    map["components_page_bottom_bottom_group"] =
        "Geben Sie die Nummer oder das entsprechende Zeichen für die gewünschte Aktion [L] an: ";

    // Text wizard: component settings page
    map["options_page_hdr"] = "Komponenteneinstellungen";
    // Starts with a blank because the number of components is printed in front of it: 3 gives "3
    // für die Installation ausgewählte Komponenten erfordern ...". For a single component German
    // changes noun and verb, so options_page_one_component is a sentence of its own with the 1
    // already in it.
    map["options_page_body1"] = " für die Installation ausgewählte Komponenten erfordern bestimmte Einstellungen.\n";
    map["options_page_one_component"] =
        "1 für die Installation ausgewählte Komponente erfordert bestimmte Einstellungen.\n";
    map["options_page_body2"] = "Parameter für %s Komponenten müssen angegeben werden.\n";
    map["options_page_body3"] = "Sie müssen jetzt jeden abgefragten Parameter festlegen.\n";
    map["options_page_body4"] = "Die Parameter für alle Komponenten wurden bereits festgelegt.\n";
    // Meant for the moment after one component's values were typed in: R goes through them again,
    // N moves on. The empty line at the start separates the text from the last input.
    map["options_page_body5"] =
        "\n"
        "Komponente '%s': alle erforderlichen Parameter wurden definiert.\n"
        "\n"
        "R) Gerade eingegebene Werte neu eingeben; N) Fortfahren\n"
        "Aktion ausführen [N]: ";
    // The suggestion in the square brackets is filled in here, since it depends on the list shown,
    // whereas the page menus have a fixed letter in that place.
    map["options_page_body7"] = "Geben Sie eine Nummer ein, um ein Objekt auszuwählen [%s]: ";
    // The general refusal, without a reason. The entries that follow are preferable wherever the
    // rule that was broken is known, because they tell the user what to type instead.
    map["options_value_refused"] = "Der Wert wurde abgelehnt.";
    // Lower bound first, then upper bound: 1 and 10 give "von 1 bis 10". The next three entries
    // cover a lower bound alone, an upper bound alone and no bound, so the caller has to pick the
    // entry by the bounds that exist and pass two, one or no values.
    map["options_refused_integer_between"] = "Der Wert wurde abgelehnt: Er muss eine ganze Zahl von %s bis %s sein.";
    map["options_refused_integer_from"] = "Der Wert wurde abgelehnt: Er muss eine ganze Zahl von mindestens %s sein.";
    map["options_refused_integer_up_to"] = "Der Wert wurde abgelehnt: Er muss eine ganze Zahl von höchstens %s sein.";
    map["options_refused_integer"] = "Der Wert wurde abgelehnt: Er muss eine ganze Zahl sein.";
    // The same scheme for the length of a text, counted in characters. There is no form without
    // bounds, as a length that isn't limited can't be refused.
    map["options_refused_length_between"] = "Der Wert wurde abgelehnt: Er muss %s bis %s Zeichen lang sein.";
    map["options_refused_length_from"] = "Der Wert wurde abgelehnt: Er muss mindestens %s Zeichen lang sein.";
    map["options_refused_length_up_to"] = "Der Wert wurde abgelehnt: Er muss höchstens %s Zeichen lang sein.";
    map["options_page_bottom"] =
        "N) Parameter für alle Komponenten angeben,\n"
        "L) Zur Liste mit den primären Komponenten zurückkehren, Q) Installation abbrechen\n"
        "Aktion auswählen [N]: ";
    // Adds U for a state in which some parameters have values and others don't.
    // options_page_bottom lacks it, because there entering the missing ones and entering all of
    // them would be the same thing.
    map["options_page_bottom2"] =
        "N) Parameter für alle Komponenten angeben;\n"
        "U) Nur bisher nicht definierte Parameter angeben;\n"
        "L) Zur Liste mit den primären Komponenten zurückkehren; Q) Installation abbrechen\n"
        "Aktion auswählen [N]: ";
    // N means something else here than in the two menus above: it skips the entry, and R is the
    // letter that enters everything anew. This fits the state in which all values exist, so that
    // the suggested answer keeps them.
    map["options_page_bottom3"] =
        "R) Parameter für alle Komponenten neu angeben;\n"
        "N) Eingabe der Parameter überspringen;\n"
        "L) Zur Liste mit den primären Komponenten zurückkehren; Q) Installation abbrechen\n"
        "Aktion auswählen [N]: ";

    // Text wizard: packages page
    map["packages_page_hdr"] = "Zu installierende Pakete";
    // Opens a sentence whose number is printed between this piece and the next: 5 gives "Es gibt 5
    // Pakete, die ...". body3 with body4 and body5 with body6 form two more such pairs, for
    // packages to upgrade and packages to remove.
    map["packages_page_body1"] = "Es gibt ";
    map["packages_page_body2"] =
        " Pakete, die für das einwandfreie Funktionieren des Produkts erforderlich sind und\n"
        "in Ihrem System nicht gefunden wurden.\n";
    map["packages_page_body3"] = "Es gibt ";
    map["packages_page_body4"] =
        " Pakete, die aktualisiert werden müssen,\n"
        "um das Produkt zu installieren.\n";
    map["packages_page_body5"] = "Es gibt ";
    map["packages_page_body6"] = " Pakete, die installiert sind, aber entfernt werden.\n";
    // Full sentences for a count of one, since "Es gibt 1 Pakete" would be wrong German. There is
    // one for each of the three pairs above, and none of them takes a value.
    map["packages_page_one_new"] =
        "Es gibt 1 Paket, das für das einwandfreie Funktionieren des Produkts erforderlich ist und in Ihrem System nicht gefunden wurde.";
    map["packages_page_one_upgraded"] =
        "Es gibt 1 Paket, das aktualisiert werden muss, um das Produkt zu installieren.";
    map["packages_page_one_removed"] = "Es gibt 1 Paket, das installiert ist, aber entfernt wird.";
    map["packages_install_kernel"] = "Ein neuer System-Kernel wird installiert.";
    map["packages_page_bottom"] =
        "N) Pakete installieren;\n"
        "S) Liste mit Paketen anzeigen; L) Zur Liste mit den primären Komponenten zurückkehren;\n"
        "Q) Installation abbrechen;\n"
        "Aktion auswählen [N]: ";

    // Text wizard: disk space page
    map["diskspace_page_hdr"] = "Festplattenspeicher";
    // Ends with an opening quotation mark: the directory has to be printed directly behind it and
    // then the closing mark, which isn't part of this text.
    map["diskspace_page_body1"] =
        "Produkt- und Betriebssystempakete werden heruntergeladen und gespeichert im \n"
        "Verzeichnis '";
    map["diskspace_page_body2"] = "Benötigter Festplattenspeicher: ";
    map["diskspace_page_body3"] = "Verfügbarer Festplattenspeicher: ";
    map["diskspace_page_bottom"] =
        "N) Nächste Seite; P) Zurückgehen; Q) Installation abbrechen\n"
        "Aktion auswählen [N]: ";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "Eine unterbrochene Paketinstallation wird abgeschlossen.";
    // Unlike the entry above, this one has room for package names, so it is the one to use when
    // they are known.
    map["completing_interrupted_packages"] = "Eine unterbrochene Paketinstallation wird abgeschlossen: %s.";
    // Tells two outcomes apart for a package that dpkg couldn't finish: an installation that
    // contains the package restores it from the source, any other ends before it changes
    // something. The commands in brackets are meant to be typed as they stand and are not
    // translated.
    map["completion_left_undone"] =
        "dpkg konnte nicht abschließen, was bei %s halb erledigt geblieben ist. Eine Installation, die ein solches "
        "Paket enthält, stellt es aus der Paketquelle wieder her; jede andere Installation endet, bevor sie etwas "
        "ändert, bis das Paket abgeschlossen (dpkg --configure -a) oder entfernt (dpkg --remove) ist.";
    // The second of those outcomes, reported when it has happened. The literal is split inside a
    // command, "dpkg " at the end of one piece and "--configure -a" at the start of the next; the
    // blank before the closing quote is what keeps them apart.
    map["err_completion_left_undone"] =
        "dpkg konnte nicht abschließen, was bei %s halb erledigt geblieben ist; diese Installation installiert es "
        "nicht. Es wurde nichts weiter geändert und kein Paket installiert. Schließen Sie das Paket ab (dpkg "
        "--configure -a) oder entfernen Sie es (dpkg --remove) und führen Sie die Installation dann erneut aus.";
    // The 2 minutes are written into this text and into many of those below, and not filled in.
    // Whoever changes the time limit in the code that waits has to change the wording in all these
    // entries as well.
    map["package_database_locked"] =
        "Die Paketdatenbank ist gesperrt durch: %s. Es wird bis zu 2 Minuten gewartet, bis sie freigegeben wird.";
    // Apart from the database, the package lists have a lock of their own, so the message says
    // which of the two is held. The verb at the end is plural here, "werden", and singular above.
    map["package_lists_locked"] =
        "Die Paketlisten sind gesperrt durch: %s. Es wird bis zu 2 Minuten gewartet, bis sie freigegeben werden.";
    map["wait_ended"] = "Das Warten ist beendet (%s); die Ausführung wird fortgesetzt.";
    // Not the same as wait_ended: the process is still alive but no longer a reason to wait. The
    // brackets name the two ways this comes about, so that a user who sees the process running
    // doesn't take the message for an error.
    map["wait_ended_still_running"] = "%s läuft noch, gilt aber nicht mehr als Arbeit an der Paketdatenbank (ein Auftrag, den ein Skript gestartet hat, oder sein Paket ist inzwischen eingerichtet); das Warten ist beendet, die Ausführung wird fortgesetzt.";
    // What is still running comes first, the command that has ended second. Swapped, the sentence
    // would declare the finished command active.
    map["command_wait_past_bound"] =
        "%s: 2 Minuten nach dem Ende des Befehls %s noch aktiv. Es wird nicht länger darauf gewartet; die Ausführung "
        "wird fortgesetzt.";
    // A phrase without a capital or full stop, made to be put into another text in the place of a
    // process name, for example behind "Warten auf das Ende von: ". shell_left_processes serves
    // the same purpose for a shell.
    map["command_left_processes"] = "die vom Befehl %s gestarteten Prozesse";
    map["command_waits_below"] =
        "Warten auf das Ende von: %s (noch aktiv unter dem beendeten Befehl %s; höchstens 2 Minuten).";
    // Three values: what is still running, the shell, and what that shell executed. A shell's name
    // alone says little, so the text it ran is quoted as well. shell_waits_below uses the same
    // order.
    map["shell_wait_past_bound"] =
        "%s: 2 Minuten nach dem Ende der Shell %s, die \"%s\" ausgeführt hat, noch aktiv. Es wird nicht länger darauf gewartet; die Ausführung wird fortgesetzt.";
    map["shell_left_processes"] = "die von der Shell %s, die \"%s\" ausgeführt hat, gestarteten Prozesse";
    map["shell_waits_below"] =
        "Warten auf das Ende von: %s (noch aktiv unter der beendeten Shell %s, die \"%s\" ausgeführt hat; höchstens 2 Minuten).";
    map["stop_waits_for_package_tool"] =
        "Vor dem Anhalten der Ausführung wird gewartet, bis der aktuelle Schritt beendet ist: %s.";
    // Command first, then the release whose set-up it belongs to. The user learns what a second
    // stop request costs: the command is cut off and the set-up stays owed, so it is not lost.
    map["stop_waits_for_setup"] =
        "Vor dem Anhalten der Ausführung wird auf das Ende eines Befehls der Einrichtung gewartet: %s (Einrichtung "
        "von %s). Eine zweite Stoppanforderung bricht ihn ab; die Einrichtung bleibt dann ausstehend.";
    // The same two values as above, but a browser user has no second key press to make, so the
    // text names the address to open again. That path is fixed in the text and has to match the
    // one the web server answers to.
    map["stop_waits_for_setup_web"] =
        "Vor dem Anhalten der Installation wird auf das Ende eines Befehls der Einrichtung gewartet: %s (Einrichtung "
        "von %s). Um ihn abzubrechen, öffnen Sie die Adresse /cancel.html erneut; die Einrichtung bleibt dann "
        "ausstehend, und die nächste Installation holt sie zuerst nach.";
    map["restoring_sources_after_stop"] =
        "Die Paketquellen des Hosts werden wiederhergestellt. Eine zweite Stoppanforderung überspringt das "
        "Aktualisieren der Paketlisten.";
    // For a second stop request that has already arrived, while the entry above still offers it.
    // In both cases the sources of the host are restored; what falls away is the refresh of the
    // package lists.
    map["restoring_sources_refresh_skipped"] =
        "Die Paketquellen des Hosts werden wiederhergestellt. Eine zweite Stoppanforderung wurde gestellt: Die "
        "Paketlisten werden nicht aktualisiert.";
    map["package_lists_left_to_next_update"] =
        "Die Paketlisten wurden nicht aktualisiert: Die nächste Aktualisierung der Paketlisten holt das nach.";
    // Names no release, in contrast to setup_left_to_next_install and setup_owed_to_next_install,
    // which take one.
    map["setup_left_to_next_run"] =
        "Die Pakete sind installiert; ihre Einrichtung (die POST-Aktionen) bleibt der nächsten Ausführung überlassen.";
    map["running_owed_setup"] =
        "Einrichtung von %s, dessen Pakete eine frühere Ausführung installiert, aber nicht eingerichtet hat.";
    // The reason is that the catalogue no longer has the release. What happens to the set-up isn't
    // said here, so a follow-up sentence such as owed_setup_kept_for_source has to add it.
    map["owed_setup_release_gone"] =
        "Die von einer früheren Ausführung offen gelassene Einrichtung von %s kann nicht ausgeführt werden: Die "
        "Version ist nicht mehr im Katalog.";
    map["owed_setup_pending"] =
        "Die Einrichtung von %s wurde von einer früheren Ausführung offen gelassen: Die nächste Installation oder das "
        "nächste Upgrade holt sie nach.";
    map["setup_left_to_next_install"] =
        "Die Pakete von %s sind installiert, die Einrichtung ist aber noch nicht erfolgt: Führen Sie dieselbe "
        "Installation erneut aus, oder eine andere Installation oder ein Upgrade; diese Ausführung holt sie zuerst "
        "nach.";
    map["owed_setup_done"] = "Die Einrichtung von %s ist abgeschlossen.";
    // Begins with "Sie", which refers back to a set-up already named. Printed alone the sentence
    // would have no subject the reader knows, so it has to follow a text that names it.
    map["owed_setup_kept_for_source"] =
        "Sie bleibt ausstehend: Die nächste Installation oder das nächste Upgrade von einer Update-Quelle, die die "
        "Version anbietet, holt sie nach.";
    map["owed_setup_packages_missing"] =
        "Die von einer früheren Ausführung offen gelassene Einrichtung von %s kann noch nicht ausgeführt werden: "
        "Nicht alle ihre Pakete sind installiert. Sie bleibt ausstehend: Installieren Sie die Version erneut; diese "
        "Ausführung installiert die Pakete und holt die Einrichtung nach.";
    // The web form takes a second value, the wording of the choice that the user has to click, in
    // quotes. The form above takes the release alone and speaks of installing it again.
    map["owed_setup_packages_missing_web"] =
        "Die von einer früheren Ausführung offen gelassene Einrichtung von %s kann noch nicht ausgeführt werden: "
        "Nicht alle ihre Pakete sind installiert. Sie bleibt ausstehend: Wählen Sie \"%s\" und installieren Sie die "
        "nicht installierten Komponenten der Version; diese Installation installiert die Pakete und holt die "
        "Einrichtung nach.";
    // States the condition under which the promise holds: the packages must stay installed. What
    // is installed next, and from which source, doesn't matter.
    map["setup_owed_to_next_install"] =
        "Die Pakete von %s sind installiert, die Einrichtung ist aber noch nicht erfolgt: Die nächste Installation "
        "oder das nächste Upgrade holt sie zuerst nach, gleich was installiert wird und von welcher Update-Quelle, "
        "solange diese Pakete installiert bleiben.";
    map["owed_setup_stopped"] =
        "Die Einrichtung von %s wurde angehalten, bevor sie abgeschlossen war. Sie bleibt ausstehend: Die nächste "
        "Installation oder das nächste Upgrade holt sie zuerst nach.";
    // Differs from owed_setup_stopped in that a part has already run to its end. The text says
    // that this part is not repeated, so the user need not fear that commands run twice.
    map["owed_setup_stopped_partway"] =
        "Die Einrichtung von %s wurde mittendrin angehalten: Was davon zu Ende lief, ist erledigt und wird nicht "
        "erneut ausgeführt. Der Rest bleibt ausstehend: Die nächste Installation oder das nächste Upgrade holt ihn "
        "zuerst nach.";
    map["owed_setup_waits_for_installation"] =
        "Die Einrichtung von %s ist noch nicht erfolgt: Die Installation wurde angehalten, bevor sie abgeschlossen "
        "war. Sie bleibt ausstehend: Die nächste Installation, die Sie starten, holt sie zuerst nach.";
    // The signal is given as the second value, after the release. The text stresses that this run
    // didn't send it, which tells the case apart from a stop that the user asked for.
    map["setup_cut_from_outside"] =
        "Die Einrichtung von %s wurde abgebrochen: Einer ihrer Befehle wurde durch das Signal %s beendet, das diese "
        "Ausführung nicht gesendet hat. Was davon zu Ende lief, ist erledigt und wird nicht erneut ausgeführt; der "
        "Rest bleibt ausstehend: Die nächste Installation oder das nächste Upgrade holt ihn zuerst nach.";
    // Another sentence that leans on the one before it: "darauf" and "ihr" mean a set-up named
    // earlier. The %s is the file that holds both the release element to delete and the commands,
    // so the user can read what would be given up.
    map["owed_setup_give_up"] =
        "Um stattdessen darauf zu verzichten, löschen Sie ihr Release-Element aus %s; dort stehen auch die Befehle, "
        "die sie ausführen würde.";
    // Says that an earlier run started the process, which has to be known before this text is
    // used. waiting_for_left_work makes the same announcement without that claim.
    map["waiting_for_earlier_run"] =
        "Warten auf das Ende von: %s. Eine frühere Ausführung hat dies gestartet, und es ist noch aktiv. Nichts "
        "Installiertes wird gelesen oder eingerichtet, bevor es beendet ist (höchstens 2 Minuten).";
    // Three values: the release, the reason and the log. No punctuation follows the second %s, so
    // the reason has to bring its own full stop, as the next two entries do: "... fehlgeschlagen:
    // ihr Befehl "x" endete mit dem Exit-Status 1. Sie wird nicht erneut versucht ...".
    map["owed_setup_failed"] =
        "Die Einrichtung von %s ist fehlgeschlagen: %s Sie wird nicht erneut versucht: Das Protokoll %s nennt den "
        "Befehl, der von Hand auszuführen ist, sobald die Ursache behoben ist.";
    // Starts in lower case because it stands behind a colon, and "ihr" agrees with the feminine
    // "Einrichtung". It fits prep_action_failed too, as "Aktion" is also feminine.
    map["setup_command_exit"] = "ihr Befehl \"%s\" endete mit dem Exit-Status %s.";
    map["setup_command_signal"] = "ihr Befehl \"%s\" wurde durch das Signal %s beendet.";
    map["prep_action_failed"] = "Eine PREP-Aktion von %s ist fehlgeschlagen: %s Das Protokoll %s nennt den ganzen Befehl.";
    // Neither success nor failure: the database gave no full answer, so the set-up stays owed and
    // the question is put again later. The reason stands in brackets, so it has to be a phrase
    // without a full stop.
    map["owed_setup_cannot_tell"] =
        "Ob die von einer früheren Ausführung offen gelassene Einrichtung von %s jetzt ausgeführt werden kann, lässt "
        "sich nicht feststellen: Die Paketdatenbank gab keine vollständige Antwort (%s). Sie bleibt ausstehend, weder "
        "ausgeführt noch aufgegeben: Die nächste Installation oder das nächste Upgrade fragt erneut.";
    map["earlier_run_unnamed_process"] = "ein Prozess, der nicht benannt werden konnte";
    // This phrase and the next two have no full stop, so they fit into the brackets of
    // owed_setup_cannot_tell: "rpm" and 1 give "(rpm endete mit dem Exit-Status 1)".
    // database_query_slow shares their prefix but is a complete sentence that stands alone.
    map["database_query_exit"] = "%s endete mit dem Exit-Status %s";
    map["database_query_signal"] = "%s wurde durch das Signal %s beendet";
    map["database_query_missing"] = "%s kann nicht ausgeführt werden";
    map["database_query_slow"] = "Es wird gewartet, bis %s meldet, welche Pakete installiert sind.";
    // Explains why missing packages don't settle the matter here: with no notes about commands,
    // one that outlived a killed run can't be ruled out, and it might still install them. Giving
    // the set-up up at this point could lose it, hence it is kept.
    map["owed_setup_cannot_tell_unnoted"] =
        "Ob die von einer früheren Ausführung offen gelassene Einrichtung von %s noch aussteht, lässt sich nicht "
        "feststellen: Keines ihrer Pakete ist installiert, aber die Befehle von Ausführungen können sich hier nicht "
        "vermerken (%s); ein Befehl, den eine gewaltsam beendete Ausführung weiterlaufen ließ, kann die Pakete also "
        "noch einspielen. Sie bleibt ausstehend, weder ausgeführt noch aufgegeben: Jede Installation und jedes "
        "Upgrade fragt erneut und holt sie nach, sobald ihre Pakete installiert sind.";
    map["owed_setup_cannot_tell_working"] =
        "Ob die von einer früheren Ausführung offen gelassene Einrichtung von %s jetzt ausgeführt werden kann, lässt "
        "sich nicht feststellen: Nach 2 Minuten ist die Paketdatenbank noch in Bearbeitung durch: %s. Sie bleibt "
        "ausstehend, weder ausgeführt noch aufgegeben: Die nächste Installation oder das nächste Upgrade fragt erneut.";
    // The reason goes in before the full stop, so it has to be one of the phrases below, which
    // have none of their own. Where they can, these phrases also name the command or step that
    // removes the cause.
    map["commands_notes_unkept"] =
        "Diese Ausführung kann keine Notizen zu ihren Befehlen für spätere Ausführungen führen: %s.";
    // The path is needed twice, once as the place and once as the argument of chmod, so the caller
    // has to pass it two times.
    map["commands_notes_writable"] = "andere Benutzer können in %s schreiben; führen Sie chmod go-w %s aus";
    map["commands_notes_owner"] = "%s gehört einem anderen Benutzer; führen Sie chown %s %s aus";
    // Joins the two causes above, so that the user gets both commands at once. It takes four
    // values: the path, then owner and path for chown, then the path again for chmod.
    map["commands_notes_owner_writable"] =
        "%s gehört einem anderen Benutzer, und andere Benutzer können hineinschreiben; führen Sie chown %s %s und "
        "chmod go-w %s aus";
    map["commands_notes_link"] = "%s ist ein Link; entfernen Sie ihn (die nächste Ausführung legt ihn neu an)";
    map["commands_notes_not_directory"] =
        "%s ist kein Verzeichnis; entfernen Sie es (die nächste Ausführung legt es neu an)";
    // The file comes first, then the user it should belong to. As with the link and the directory
    // above, removing it is enough because the next run creates it again.
    map["commands_notes_not_own_file"] =
        "%s ist keine normale Datei des Benutzers %s; entfernen Sie sie (die nächste Ausführung legt sie neu an)";
    map["commands_notes_read_only"] =
        "das Dateisystem von %s ist schreibgeschützt; hängen Sie es mit Schreibzugriff neu ein";
    map["commands_notes_full"] = "das Dateisystem von %s ist voll; schaffen Sie dort freien Speicherplatz";
    // The fallback when none of the more exact causes applies: the path, then the reason in
    // brackets. It names no remedy because the cause isn't known well enough.
    map["commands_notes_unusable"] = "%s kann nicht verwendet werden (%s)";
    map["earlier_run_setup"] = "die Einrichtung von %s (PID %s)";
    // Name, PID and user. It says that this installer didn't start the tool, so the user knows
    // that waiting or ending it lies with whoever did.
    map["package_tool_not_ours"] = "%s (PID %s, Benutzer %s, nicht von diesem Installationsprogramm gestartet)";
    // From here nine phrases cover three findings in three forms. The findings are that the
    // package tool was killed, that it has ended, or that script and job can't be told apart; the
    // forms are a script with its package, a script without one, and a scriptlet of rpm. The
    // number of values is three, two and one.
    map["left_maintainer_script"] = "%s von %s (PID %s, hinterlassen von einem gewaltsam beendeten Paketwerkzeug)";
    map["left_maintainer_script_unnamed"] = "%s (PID %s, hinterlassen von einem gewaltsam beendeten Paketwerkzeug)";
    map["left_rpm_scriptlet"] =
        "ein Scriptlet von rpm (PID %s, hinterlassen von einem gewaltsam beendeten Paketwerkzeug)";
    map["left_script_tool_ended"] = "%s von %s (PID %s, ein Betreuerskript, dessen Paketwerkzeug beendet ist)";
    map["left_script_tool_ended_unnamed"] = "%s (PID %s, ein Betreuerskript, dessen Paketwerkzeug beendet ist)";
    map["left_rpm_scriptlet_tool_ended"] = "ein Scriptlet von rpm (PID %s, dessen Paketwerkzeug beendet ist)";
    // For the case where the kernel's information doesn't decide between the script itself and a
    // job it started. The text admits this openly, so the user isn't told something that may be
    // untrue about the process.
    map["left_script_or_job"] =
        "%s von %s (PID %s, ein Betreuerskript, dessen Paketwerkzeug beendet ist, oder ein von ihm gestarteter Job: der Kernel sagte nicht, welches)";
    map["left_script_or_job_unnamed"] =
        "%s (PID %s, ein Betreuerskript, dessen Paketwerkzeug beendet ist, oder ein von ihm gestarteter Job: der Kernel sagte nicht, welches)";
    map["left_rpm_scriptlet_or_job"] =
        "ein Scriptlet von rpm (PID %s, dessen Paketwerkzeug beendet ist) oder ein von ihm gestarteter Job: der Kernel sagte nicht, welches";
    map["waiting_for_left_work"] =
        "Warten auf das Ende von: %s. Nichts Installiertes wird gelesen oder eingerichtet, bevor es beendet ist "
        "(höchstens 2 Minuten).";
    // Shown before the installation starts and meant for a host where earlier runs left work
    // behind, which waits as well. package_tool_waited_at_installation leaves that part out for a
    // host that owes nothing.
    map["package_tool_left_to_installation"] =
        "Die Paketdatenbank ist in Bearbeitung durch: %s. Was frühere Ausführungen offen gelassen haben "
        "(unterbrochene Paketarbeit, Einrichtungen), wartet darauf: Sobald Sie die Installation starten, wartet sie "
        "auf das Ende (höchstens 2 Minuten).";
    map["package_tool_waited_at_installation"] =
        "Die Paketdatenbank ist in Bearbeitung durch: %s. Sobald Sie die Installation starten, wartet sie auf das "
        "Ende (höchstens 2 Minuten).";
    map["earlier_runs_page_hdr"] = "Arbeit früherer Ausführungen";
    map["commands_notes_page_hdr"] = "Notizen zu den Befehlen dieser Ausführung";
    // The release first, then the reason why its description can't be read. The reason ends the
    // message, so a full stop has to come with it if one is wanted.
    map["release_not_offered"] =
        "Die Version %s kann nicht angeboten werden, da ihre Beschreibung nicht gelesen werden kann: %s";
    map["warn_deprecated_option"] = "Warnung: Die Option %s ist veraltet und hat keine Wirkung.";
    // Takes the certificate and the date up to which it is valid; it is still valid when this is
    // shown, in contrast to warn_ssl_cert_ended. Moving the file away is offered as a remedy
    // because a new self-signed certificate is then made at the next start.
    map["warn_ssl_cert_ends"] =
        "Warnung: Das Zertifikat %s ist nach %s nicht mehr gültig; Browser warnen ab dann davor oder lehnen es ab. "
        "Dieses Installationsprogramm hat es nicht erstellt und verwendet es daher unverändert: Erneuern Sie es an "
        "seinem Platz, geben Sie mit --ssl-cert ein anderes an, oder verschieben Sie es, damit beim nächsten Start "
        "ein neues selbstsigniertes Zertifikat erstellt wird.";
    map["warn_ssl_cert_ended"] =
        "Warnung: Das Zertifikat %s ist nicht mehr gültig: Seine Gültigkeit endete am %s; Browser warnen "
        "davor oder lehnen es ab. Dieses Installationsprogramm hat es nicht erstellt und verwendet es daher "
        "unverändert: Erneuern Sie es an seinem Platz, geben Sie mit --ssl-cert ein anderes an, oder "
        "verschieben Sie es, damit beim nächsten Start ein neues selbstsigniertes Zertifikat erstellt wird.";
    // For a certificate the user named with --ssl-cert. The advice to move the file away is
    // missing here, as the option would still point to the old place; renewing it or naming
    // another one is what remains.
    map["warn_ssl_given_cert_ends"] =
        "Warnung: Das mit --ssl-cert angegebene Zertifikat %s ist nach %s nicht mehr gültig; Browser warnen "
        "ab dann davor oder lehnen es ab. Es wird unverändert verwendet: Erneuern Sie es an seinem Platz, "
        "oder geben Sie mit --ssl-cert ein anderes an.";
    map["warn_ssl_given_cert_ended"] =
        "Warnung: Das mit --ssl-cert angegebene Zertifikat %s ist nicht mehr gültig: Seine Gültigkeit endete "
        "am %s; Browser warnen davor oder lehnen es ab. Es wird unverändert verwendet: Erneuern Sie es an "
        "seinem Platz, oder geben Sie mit --ssl-cert ein anderes an.";
    // A question, so Yes starts an installation although nothing selected is missing. The wait is
    // mentioned beforehand because it comes first and might otherwise look like a hang after the
    // answer.
    map["owed_setup_offered"] =
        "Alles, was Sie ausgewählt haben, ist installiert, aber die Einrichtung von %s, die ein früherer Lauf "
        "nicht abgeschlossen hat, wartet auf eine Installation. Installation jetzt ausführen, um sie "
        "nachzuholen? Sie wartet zuerst, bis beendet ist, was an der Paketdatenbank arbeitet (höchstens 2 "
        "Minuten).";
}
