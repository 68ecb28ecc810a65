/*
 * Writes German wording for failure texts into the message map, one plain assignment per key, with
 * no branch, loop or return value. The keys are what lookups go by, so they stay as they are even
 * where spelled oddly, while the texts can be reworded. A %s is a slot for a value supplied later;
 * the slots carry no numbers, so their count and order bind each text to the code that fills it.
 * Most entries are whole messages, but the package_step_ and run_changed_ entries near the end are
 * pieces worded to sit inside the slots of others.
 */
#include "../common/Messages.h"

// German error group: error and setting texts ("err_" and "param_" keys). Keys it lacks
// keep their English text: err_addrepo_zypper and err_incompatible_products have none.
void Messages::messages_rep::loadErrorsDe() {
    map["err_unkn_option"] = "Sie haben eine unbekannte Option angegeben.";
    // The compiler joins adjacent literals with nothing in between, so a break the user is to see
    // must be written as \n. This text also ends in \n after its colon, which leaves the arguments
    // that were found to start on a line of their own.
    map["err_unkn_arg"] =
        "Fehler beim Analysieren der Kommandozeile: Nach den Optionen dürfen keine Argumente stehen.\n"
        "Die folgenden Argumente wurden nach der letzten Option gefunden:\n";
    // Both slots take option names. Their order does not change the sense here, unlike in the
    // texts below that pair a value with a name.
    map["err_cmd_override"] =
        "Sie haben eine falsche Kombination von Optionen angegeben.\n"
        "Die Optionen %s und %s können nicht zusammen verwendet werden.\n"
        "Einzelheiten finden Sie in der Hilfe des Installationsprogramms (starten Sie das Installationsprogramm für Corvane-Produkte mit der Option --help).";
    // The option names are part of the text, not slots. Renaming an option therefore means editing
    // it here by hand, as in the other messages that spell one out.
    map["err_comp_sel"] =
        "Sie haben Optionen angegeben, die nicht zusammen verwendet werden können: --install-everything und --install-component.\n"
        "Entscheiden Sie, ob Sie alle oder nur ausgewählte Komponenten installieren möchten, und verwenden Sie die entsprechende Option.";
    map["err_relid_relready"] = "Sie haben die Release-Version bereits angegeben.";
    map["err_no_command"] =
        "Sie haben keine Befehlsoption angegeben.\n"
        "Eine Liste der Befehlsoptionen erhalten Sie, wenn Sie das Installationsprogramm für Corvane-Produkte mit der Option --help starten.";
    // The rejected value comes first and the parameter second: "maybe" and "FOO" give "Wert
    // 'maybe' für den Parameter 'FOO'". The words 'yes' and 'no' stay English because the user has
    // to type them in that form.
    map["err_bool_val"] =
        "Sie haben den falschen Wert '%s' für den Parameter '%s' angegeben.\n"
        "Sie können mit diesem Parameter nur 'yes'- oder 'no'-Werte verwenden.";
    map["err_rcfile_open"] = "Die Konfigurationsdatei %s des Installationsprogramms kann nicht gelesen werden.";
    // Ends in a colon without a slot, so it works as a heading: the reason has to be printed after
    // it. The texts below that open with the quoted line read on naturally from there.
    map["err_rc_syntax"] = "Syntaxfehler in der Konfigurationsdatei des Corvane-Produkte-Installationsprogramms:";
    map["err_rc_param"] = "Parameternamen müssen mit Buchstaben beginnen.";
    map["err_rc_line"] =
        "'%s'\n"
        "Alle Zeilen müssen das Format 'parameter_name=parameter_value' haben.";
    // Covers a line without any equals sign, such as "FOO". A line like "FOO=" has the sign but
    // nothing behind it and belongs to err_rc_value.
    map["err_rc_eqsign"] =
        "'%s'.\n"
        "Es fehlt ein Gleichheitszeichen (=).\n"
        "Alle Zeilen müssen das Format 'parameter_name=parameter_value' haben.";
    map["err_rc_value"] =
        "'%s' - der Parameterwert fehlt.\n"
        "Alle Zeilen müssen das Format 'parameter_name=parameter_value' haben.";
    map["err_noquote_closed"] = "Es wurde kein schließendes Anführungszeichen gefunden.";
    // For lists separated by commas; err_spsepval below is the counterpart for lists separated by
    // spaces. Mixing up the two keys would tell the user to use the wrong separator.
    map["err_csv_no_quote"] =
        "Fehlerhafte kommagetrennte Liste.\n"
        "Wenn Werte Leerzeichen enthalten,\n"
        "setzen Sie jeden Wert in doppelte Anführungszeichen.";
    map["err_spsepval"] =
        "In der Zeile '%s' liegt ein Syntaxfehler vor:\n"
        "Trennen Sie die Werte durch Leerzeichen.";
    map["err_malfrm_src"] = "Sie haben eine zusätzliche Quelle falsch angegeben.";
    // Three or five fits the source format spelled out in err_downgrade: type, priority and URL
    // make three, and user name and password add two. Four would mean a user name without a
    // password.
    map["err_bad_src_nargs"] = "Sie müssen entweder drei oder fünf Parameter angeben.";
    map["err_src_args"] = "Falsche Angabe einer zusätzlichen Quelle: '%s'";
    // The range 1 to 999 is fixed text and is stated again in err_downgrade, which adds that 999
    // is the highest priority. A changed limit has to be carried into both.
    map["err_src_priority"] =
        "Sie haben eine zusätzliche Quelle mit der Option --add-source falsch angegeben:\n"
        "Die Priorität muss im Bereich von 1 bis 999 liegen.";
    map["err_src_xmlblist"] =
        "Die Optionen --enable-xml-output und --show-os-list können nicht gleichzeitig verwendet werden.";
    map["err_holdpkgs_list"] =
        "Für den Parameter HOLD_PACKAGES wurden in der Konfigurationsdatei des Installationsprogramms falsche Werte angegeben.";
    map["err_instpkg_list"] = "Sie haben für die Option --install-package ein falsches Argument angegeben.";
    map["err_no_package"] = "Das ausgewählte Paket %s wurde nicht gefunden.";
    map["err_mirr_src"] =
        "Ein Mirror kann nur von einer Netzwerkquelle erstellt werden, nicht von einem lokalen Pfad.";
    // The order matters to the user: a build is chosen within a release, so --select-release-id
    // has to come before --mirror-os on the command line.
    map["err_mirror_order"] =
        "Sie haben die Optionen in der falschen Reihenfolge angegeben.\n"
        "Geben Sie zuerst mit der Option --select-release-id die Release-Version an und danach mit der Option --mirror-os die Builds, die heruntergeladen werden sollen.";
    map["err_build_notfound"] =
        "Sie haben einen Produkt-Build angegeben, der nicht verfügbar ist.\n"
        "Geben Sie einen anderen Build mit der Option --mirror-os an.";
    // Names the option that lifts the block, so the user can start again with the kernel package
    // permitted. It fits only where the missing permission is the cause; a kernel package that
    // fails on its dependencies has err_kernel_depsproblem.
    map["err_kern_inst"] =
        "Für die Installation dieser Produktversion muss das Installationsprogramm das Kernel-Paket installieren dürfen.\n"
        "Starten Sie dazu die Installation erneut, indem Sie das Installationsprogramm mit der Option --allow-kernel-install ausführen.";
    map["err_no_pkg_local_src"] =
        "Die Installation aus einer lokalen Quelle wird auf diesem Betriebssystem nicht unterstützt.";
    // Wrapped by hand with \n at roughly terminal width. The hyphen in "Administrator-" exists
    // only because the word breaks there: when rewrapping, drop it so that the word reads
    // "Administratorpasswort". The name installer_file_name is plain text here, not a slot, and so
    // is the example certificate path.
    map["err_ssl_strong_recomended"] =
        "Warnung: Wir empfehlen Ihnen, sich über eine sichere Verbindung mit dem\n"
        "webbasierten Installationsassistenten zu verbinden, damit Ihr Administrator-\n"
        "passwort nicht von Dritten abgefangen werden kann. Führen Sie dazu\n"
        "den Befehl installer_file_name --web-interface --ssl-cert\n"
        "/root/my_server_cert.pem aus, wobei /root/my_server_cert.pem der Pfad\n"
        "zu der SSL-Zertifikatsdatei ist, mit der Sie die Verbindungen zum Panel\n"
        "absichern. Dies sollte entweder ein gültiges, von einer Zertifizierungsstelle\n"
        "erworbenes SSL-Zertifikat oder ein selbstsigniertes SSL-Zertifikat sein.\n"
        "Wenn Ihnen die Sicherheitsrisiken bewusst sind und Sie keine sichere Verbindung\n"
        "verwenden möchten, führen Sie den Befehl installer_file_name --web-interface --without-ssl aus.\n";
    // "Strg" is the label of the Ctrl key on German keyboards. Ctrl+D ends the input on a
    // terminal, which is why the text says that the user closed the session.
    map["err_user_lost"] = "Sie haben Ihre Sitzung soeben mit Strg + D beendet.";
    // The example keeps the decimal point although German writing uses a comma (1,5). It shows the
    // form to type, so it must not be adapted to local habit.
    map["err_not_float_number"] = "Geben Sie eine Dezimalzahl an, zum Beispiel 1.5";
    map["err_not_email"] = "Geben Sie eine E-Mail-Adresse im Format user@example.com an";
    map["err_not_domain"] = "Geben Sie einen Domainnamen im Format host.example.com an";
    map["err_not_hostname"] = "Geben Sie entweder einen Domainnamen (wie example.com) oder eine IP-Adresse an";
    map["err_not_url"] = "Geben Sie eine URL im Format protocol://path an";
    map["err_passwds_missmatch"] = "Die angegebenen Passwörter stimmen nicht überein";
    // The place named in this text, like those in the internal errors after it, is fixed wording.
    // It does not follow the source when lines move, so search for the key rather than the number
    // when tracing such a report.
    map["err_undef_wmode"] = "Interner Fehler in main, Zeile 348: unbekannter Betriebsmodus.";
    map["err_unkn_pkgsys"] = "Interner Fehler in main, Zeile 144: unbekanntes Paketsystem.";
    map["err_no_debpartver"] = "In DebVersion, Zeile &lt;Zeilennummer&gt;, ist ein interner Fehler aufgetreten";
    map["err_bad_semnum"] =
        "Beim Versuch, eine Datei zu sperren, ist ein Fehler aufgetreten. Fehler in Lock, Zeile ..";
    // Speaks of the class Package itself: readInfo() has no support there, so reaching this text
    // means the call landed on an object without its own version of the method.
    map["err_basepkg_noread"] =
        "Interner Fehler: Die Methode readInfo() wird von der Klasse Package nicht unterstützt";
    map["err_unkn_pkgtype"] =
        "Interner Fehler in Installer, Zeile 412: unbekannter Typ des ersten Pakets in der Installationsgruppe.";
    map["err_no_cm"] = "Interner Fehler in SourceSysStd, Zeile 57: Das ComponentManager-Objekt fehlt.";
    map["err_deb_initobj"] = "Interner Fehler: inkompatibler Typ des Systemkonfigurators.";
    map["err_sysconf_init"] = "Interner Fehler: Die Funktionen wurden in falscher Reihenfolge aufgerufen.";
    map["err_component_not_resolved"] =
        "Interner Fehler in ComponentManager, Zeile 233: Die Komponente wurde nicht aufgelöst.";
    map["err_bad_match_arg"] =
        "Interner Fehler in Regexp, Zeile 118: Die Funktion match() hat statt einer Zeichenkette ein Null-Argument erhalten.";
    map["err_bad_subexpr"] =
        "Aufruf der Funktion getNumSubexpr fehlgeschlagen: Diese Funktion akzeptiert nur reguläre Ausdrücke mit Teilausdrücken.";
    // matchSub needs an expression with subexpressions. With "a(b)" there is a group to return;
    // with "ab" there is none, and this text applies.
    map["err_bad_subexpr2"] =
        "Aufruf der Funktion matchSub fehlgeschlagen: Diese Funktion akzeptiert nur reguläre Ausdrücke mit Teilausdrücken.";
    map["err_bad_submatch"] =
        "Aufruf der Funktion getMatch fehlgeschlagen: Diese Funktion akzeptiert nur reguläre Ausdrücke, die Teiltreffer unterstützen.";
    // The mirror case of err_bad_subexpr2: here the expression has subexpressions but the plain
    // getMatch was called. The text names matchSub as the replacement, so the two messages
    // together tell a developer which call suits which expression.
    map["err_badmatch"] =
        "Aufruf der Funktion getMatch fehlgeschlagen: Diese Funktion unterstützt keine Teilausdrücke. Für Teilausdrücke muss die Funktion matchSub verwendet werden.";
    map["err_empty_version"] = "Version ist nicht angegeben. Fehler in Version, Zeile 91.";
    map["err_unkn_comp_status"] = "der Produktkomponente wurde ein unbekannter Code zugewiesen.";
    // This text and the next two cover a command that could not be started at all. The ones after
    // them concern a process that did start, whose output could not be read or which ended on a
    // signal.
    map["err_exec_pipefail"] =
        "Pipes für die interne Kommunikation zwischen Prozessen konnten nicht erstellt werden.";
    map["err_exec_forkfail"] =
        "Ausführen eines externen Befehls fehlgeschlagen: Die fork-Operation ist fehlgeschlagen.";
    map["err_exec_systemfail"] =
        "Ausführen eines externen Befehls fehlgeschlagen: Die system()-Operation ist fehlgeschlagen.";
    // A pipe left in blocking mode would make a read wait until the process writes or closes its
    // end. That is why failing to switch the mode counts as a failure to read the output.
    map["err_exec_pipenoblock"] =
        "Lesen der Ausgabe des ausgeführten Prozesses fehlgeschlagen: Die Pipe kann nicht in den nicht blockierenden Modus versetzt werden.";
    map["err_exec_pipenoread"] = "Die Ausgabe des ausgeführten Prozesses konnte nicht gelesen werden:";
    map["err_exec_signal"] =
        "Der ausgeführte Prozess wurde wegen eines unbehandelten Signals des Systems beendet.";
    // The slot is the command itself. This is narrower than err_exec_forkfail: the cause is
    // already known to be a missing command, so no system reason is asked for.
    map["err_exec_cmd_not_found"] = "Der externe Befehl %s konnte nicht ausgeführt werden: Befehl nicht gefunden";
    map["err_empty_output"] = "Vom Dienstprogramm %s wurden keine Daten empfangen.";
    map["err_util_exec"] = "Bei der Ausführung des Dienstprogramms %s ist ein Fehler aufgetreten.";
    map["err_lock_get"] = "Sperrung der Datei &lt;file name&gt; aufgrund eines Systemfehlers fehlgeschlagen.";
    map["err_lock_locked"] = "Das Installationsprogramm für Corvane-Produkte wird bereits ausgeführt.";
    // File first, then the system's reason. Several lock texts differ only in whether they have
    // this second slot, so check the slots before exchanging one key for another.
    map["err_lock_file"] = "Sperrung der Datei %s aufgrund eines Systemfehlers fehlgeschlagen: %s";
    // Has one slot, for the file, and gives no cause. err_unlock_failed below says the same with a
    // second slot for the reason; a caller that holds a reason needs that one, or the reason is
    // lost.
    map["err_lock_shutdown"] = "Die Sperre der Datei %s kann nicht aufgehoben werden";
    map["err_lock_failed"] = "Datei %s: %s kann nicht gesperrt werden";
    map["err_unlock_failed"] = "Die Sperre der Datei %s kann nicht aufgehoben werden: %s";
    map["err_lock_test"] = "Es kann nicht geprüft werden, ob die Datei %s gesperrt ist: %s";
    // Says that the check itself failed, not that another installer is running. The latter is
    // err_lock_locked, and the difference matters because the user would otherwise wait for a
    // process that may not exist.
    map["err_chk_exclusive"] =
        "Es konnte nicht geprüft werden, ob das Installationsprogramm für Corvane-Produkte bereits ausgeführt wird.";
    map["err_date_get"] = "Das aktuelle Datum und die Uhrzeit konnten nicht ermittelt werden.";
    // tzsetup is the FreeBSD tool that sets the time zone and creates /etc/localtime, so the
    // advice suits that system. It asks for root because the file lies under /etc.
    map["err_timezone_not_configured"] =
        "Im System gibt es keine Datei /etc/localtime.\n"
        "Führen Sie tzsetup als root aus, um Ihre Zeitzone einzurichten";
    map["err_non_digit"] = "Ungültiges Zahlenformat.";
    map["err_vendor_define"] = "Der Hersteller Ihres Betriebssystems konnte nicht ermittelt werden.";
    map["err_opsys_define"] =
        "Ihr Betriebssystem wird von dieser Version des Installationsprogramms für Corvane-Produkte nicht unterstützt.";
    // For the case where a particular file was read to find the version, which the slot names.
    // err_define_os_unameversion below has no slot and names no source.
    map["err_define_osversion"] =
        "Die Version Ihres Betriebssystems konnte nicht aus der Datei %s ermittelt werden";
    map["err_define_os_unameversion"] = "Die Version Ihres Betriebssystems konnte nicht ermittelt werden.";
    map["err_define_osarch"] = "Der Architekturtyp des Systems konnte nicht ermittelt werden:";
    // The expression comes first and the reason second: "a(" with a reason of "unmatched (" would
    // read "Der reguläre Ausdruck 'a(' kann nicht kompiliert werden: unmatched (".
    map["err_bad_regexp"] = "Der reguläre Ausdruck '%s' kann nicht kompiliert werden: %s";
    map["err_regexp_nomem"] =
        "Bei der Suche mit einem regulären Ausdruck ist dem System der Speicher ausgegangen.";
    map["err_regexp_nomem2"] =
        "Während einer Suche mit einem regulären Ausdruck ist dem System der Speicher ausgegangen.";
    // Directory, then reason. err_download_mkdir reports the same failure with the directory
    // alone, so the two keys cannot be swapped without also changing the values passed.
    map["err_mkdir"] = "Das Verzeichnis %s konnte nicht erstellt werden: %s";
    // Needs two values although the sentence is about one path: the file to be deleted, then the
    // directory found in its place. err_rmfile2 is the general case, where the second value is the
    // system's reason.
    map["err_rmfile1"] = "Die Datei %s kann nicht gelöscht werden, da %s ein Verzeichnis ist.";
    map["err_rmfile2"] = "Die Datei %s kann nicht gelöscht werden: %s";
    map["err_rmdir"] = "Das Verzeichnis %s kann nicht gelöscht werden: %s";
    map["err_rename"] = "Die Datei %s konnte nicht nach %s zurückbenannt werden: %s";
    map["err_copy1"] = "Die Datei %s kann nicht kopiert werden, da es keine solche Datei gibt.";
    // Here the second slot is the directory that stands where the source file should be. In
    // err_copy3 the second slot is the target of the copy, so the same position means something
    // different in each.
    map["err_copy2"] =
        "Die Datei %s kann nicht kopiert werden, da an ihrer Stelle ein Verzeichnis %s steht und keine Datei.";
    map["err_copy3"] =
        "Die Datei %s kann nicht nach %s kopiert werden, da bereits eine Datei mit diesem Namen existiert.";
    map["err_opendir"] = "Das Verzeichnis %s konnte nicht geöffnet werden: %s.";
    // The digit in these keys separates the steps: 1 is a failure to open, 2 a failure during the
    // read or write that follows. All four take the file first and the reason second.
    map["err_fileread1"] = "Die Datei %s konnte nicht geöffnet werden: %s.";
    map["err_filewrite1"] = "Die Datei %s konnte nicht zum Schreiben geöffnet werden: %s.";
    map["err_fileread2"] = "Die Datei %s konnte nicht gelesen werden: %s.";
    map["err_filewrite2"] = "In die Datei %s konnte nicht geschrieben werden: %s.";
    map["err_file_create"] = "Die Datei %s kann nicht erstellt werden";
    map["err_open_missingdir"] = "Das Verzeichnis %s wurde nicht gefunden.";
    map["err_misfile"] = "Die Datei %s wurde nicht gefunden.";
    map["err_download_mkdir"] = "Das Verzeichnis %s kann nicht erstellt werden.";
    map["err_bad_component"] = "Sie haben in der Beschreibung einer Komponente keinen Komponentennamen angegeben.";
    map["err_bad_pkgtag"] =
        "In der Konfigurationsdatei des Installationsprogramms für Corvane-Produkte liegt ein Fehler vor.";
    map["err_cache_pkgvers"] = "In der Paketbeschreibung fehlt die Versionsnummer.";
    // A line of the description must have a colon as its second character, so "P:name" has the
    // right shape and "Pname" does not. A line too short to hold an entry has its own text,
    // err_cache_shortline.
    map["err_cache_semicolon"] =
        "Fehlerhafter Eintrag in der Paketbeschreibung: Das zweite Zeichen ist kein Doppelpunkt.";
    map["err_cache_shortline"] =
        "Fehlerhafte Paketbeschreibung:\n"
        "Eine der Zeilen ist zu kurz für eine Beschreibung.";
    map["err_cache_multitag"] = "Doppelte Einträge in der Paketbeschreibung.";
    map["err_cache_descend"] = "Fehlerhafte Paketbeschreibung.";
    map["err_cache_unexpend"] = "Die Datei ist unvollständig";
    map["err_std_fn_not_match_re"] = "Falscher Paketdateiname %s.";
    map["err_empty_comp"] = "Die Komponente %s enthält keine Pakete.";
    map["err_pkgread"] = "Die Paketdatei %s konnte nicht gelesen werden.";
    map["err_rpm_read_config"] = "Die RPM-Bibliothek konnte nicht initialisiert werden.";
    map["err_rpmdb_open"] = "Die RPM-Datenbank konnte nicht geöffnet werden.";
    // The texts for querying installed packages share their first line and differ in the tool
    // named in the second. That second line is what tells the user which tool to look at, so keep
    // the right one with each key.
    map["err_deb_info_brief"] =
        "Informationen über die im System installierten Pakete können nicht abgerufen werden:\n"
        "Die Ausgabe des Dienstprogramms dpkg-query konnte nicht gelesen werden.";
    map["err_deb_info_apt_cache"] =
        "Die Informationen über das Paket %s konnten nicht aus dem apt-Repository abgerufen werden.";
    map["err_pkg_info_brief"] =
        "Informationen über die im System installierten Pakete können nicht abgerufen werden:\n"
        "Das Dienstprogramm pkg_info konnte nicht ausgeführt werden.";
    map["err_rpm_info_brief"] =
        "Informationen über die im System installierten Pakete können nicht abgerufen werden:\n"
        "Die Ausgabe des Dienstprogramms rpm konnte nicht gelesen werden.";
    // Ends in a colon with no second line, so the cause must be supplied after it. The two texts
    // that follow carry their own cause: the output of rpm could not be opened, or it could not be
    // read.
    map["err_rpm_info_full"] =
        "Ausführliche Informationen über die im System installierten Pakete können nicht abgerufen werden:";
    map["err_rpm_info_full_read"] =
        "Ausführliche Informationen über die im System installierten Pakete können nicht abgerufen werden:\n"
        "Die Ausgabe des Dienstprogramms rpm konnte nicht geöffnet werden.";
    map["err_rpm_info_full_read_done"] =
        "Ausführliche Informationen über die im System installierten Pakete können nicht abgerufen werden:\n"
        "Die Ausgabe des Dienstprogramms rpm konnte nicht gelesen werden.";
    map["err_msi_info_brief"] =
        "Informationen über die im System installierten Pakete können nicht abgerufen werden:\n"
        "Die Liste der installierten Produkte konnte nicht abgerufen werden.";
    map["err_syscache_open"] = "Die Datei %s konnte nicht geöffnet werden.";
    map["err_syscache_read"] = "Die Beschreibung der Pakete konnte nicht aus der Datei %s gelesen werden.";
    map["err_prodpkg_read"] = "Die Liste der Produktpakete konnte nicht gelesen werden.";
    map["err_bad_prodverfile"] = "Fehler in der Produktbeschreibungsdatei %s.";
    map["err_ungzip_repodata_primary"] = "Die Datei %s kann nicht entpackt werden:";
    map["err_repodata_badnumber"] = "Ungültiges Zahlenformat in der Datei %s,  %s.";
    map["err_ungzip_repodata_filelist"] = "Die Datei %s kann nicht entpackt werden:";
    // Takes the two file names. The message after it has the same wording under another key, so a
    // report quoting the text does not show which of the two checks failed; change both together
    // to keep them alike.
    map["err_repodata_sync"] =
        "Die Repodata-Konfigurationsdateien %s und %s enthalten Paketlisten, die nicht übereinstimmen.";
    map["err_repodata_sync2"] =
        "Die Repodata-Konfigurationsdateien %s und %s enthalten Paketlisten, die nicht übereinstimmen.";
    map["err_repodata_depname"] =
        "Fehler im Repodata-Repository '%s'.\n"
        "Ein Abhängigkeitsname fehlt.";
    // Repository first, then the condition that was not recognised. A dependency without a name is
    // reported by err_repodata_depname, which takes the repository alone.
    map["err_repodata_badcond"] =
        "Fehler im Repodata-Repository '%s': Unbekannte Bedingung '%s' in der Abhängigkeitsbeschreibung.";
    map["err_curl_init"] = "Die Download-Bibliothek konnte nicht initialisiert werden.";
    map["err_srcs_empty"] =
        "Pakete können nicht abgerufen werden, da Sie nicht angegeben haben, woher die Pakete heruntergeladen werden sollen.";
    map["err_curl_setup"] = "Die Download-Bibliothek konnte nicht eingerichtet werden.";
    map["err_pkg_dwnld"] =
        "Das Paket %s konnte nicht heruntergeladen werden:\n"
        "%s";
    // Both sums exist but differ. If no sum could be worked out for the file, err_md5_pre applies
    // instead, since nothing has then been compared.
    map["err_mk5check"] =
        "Die MD5-Prüfsumme der Datei %s stimmt nicht mit dem in der Konfigurationsdatei angegebenen Wert überein.";
    map["err_md5_pre"] = "Die MD5-Prüfsumme der Datei %s konnte nicht berechnet werden.";
    // A shortage that is known, with the directory to clear. err_no_space2 only calls lack of
    // space the probable cause of a failed download and names no directory, so it suits the case
    // where the reason was not established.
    map["err_no_space"] =
        "Zum Herunterladen der Dateien vom Server wird mehr freier Speicherplatz benötigt, als im Verzeichnis %s vorhanden ist.\n"
        "Sie müssen etwas Speicherplatz freigeben.";
    map["err_no_space2"] =
        "Datei konnte nicht heruntergeladen werden. Wahrscheinlich steht nicht genügend Speicherplatz zur Verfügung.\n";
    map["err_mirror_distfiles"] = "Der distfiles-Index konnte nicht heruntergeladen werden.";
    // The parser's own message goes on a line of its own after the file name. err_config_parse has
    // the same wording for another key, so a change in layout should be made in both.
    map["err_inf3_parse"] =
        "Syntaxfehler in der Datei %s:\n"
        "%s";
    map["err_inf3_root"] = "In der Datei %s wurde kein XML-Wurzelelement gefunden";
    map["err_inf3_nonprod"] =
        "Syntaxfehler in der Datei %s:\n"
        "Das Wurzelelement ist falsch benannt.";
    map["err_inf3_noid"] = "Das Attribut 'id' des Wurzelelements wurde in der Datei %s nicht gefunden";
    map["err_prod_keypkg"] = "Die Liste der Schlüsselpakete des Produkts wurde in der Datei %s nicht gefunden";
    map["err_inf3_norel"] = "In der Datei %s gibt es keine Liste der Release-Versionen des Produkts";
    // From here to err_inf3_bcfg the texts report a missing attribute with two slots: the file,
    // then the place in it, after "bei". The release attributes come first, then those of a build.
    // The attribute names in quotes are the ones written in the XML and must not be translated.
    map["err_inf3_relid"] = "Das Attribut 'id' der Release-Version wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_relname"] =
        "Das Attribut 'name' der Release-Version wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_relver"] =
        "Das Attribut 'version' der Release-Version wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_upgalw"] =
        "Das Attribut 'upgrade_allowed_from' der Release-Version wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_vndr"] = "Das Build-Attribut 'os_vendor' wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_osname"] = "Das Build-Attribut 'os_name' wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_osver"] = "Das Build-Attribut 'os_version' wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_osarch"] = "Das Build-Attribut 'os_arch' wurde in der Datei %s nicht gefunden, bei %s";
    map["err_inf3_bcfg"] = "Das Build-Attribut 'config' wurde in der Datei %s nicht gefunden, bei %s";
    map["err_missing_attr"] = "Das Attribut %s wurde nicht gefunden.";
    // The attribute 'config' is present but empty. A build that lacks it altogether is reported by
    // err_inf3_bcfg, which can also name the file and the place.
    map["err_inf_fname"] = "Das Build-Attribut 'config' ist leer.";
    map["err_config_parse"] =
        "Syntaxfehler in der Datei %s:\n"
        "%s";
    map["err_binf3_build"] = "Das Wurzelelement in der Datei %s ist falsch benannt";
    map["err_ports_file"] = "Die Liste der Ports-Archive wurde in der Datei %s nicht gefunden";
    map["err_binf3_comps"] = "Die Liste der Produktkomponenten wurde in der Datei %s nicht gefunden";
    map["err_binf3_compkey"] = "Die Liste der Schlüsselpakete der Komponente %s ist leer.";
    // The list of components was found but holds nothing. err_binf3_comps above is for a file in
    // which no such list could be found, and therefore names the file.
    map["err_binf3_nocomps2"] = "Die Liste der Produktkomponenten ist leer.";
    map["err_bad_keypackages"] =
        "Die Liste der Schlüsselpakete der Produktkomponente '%s' konnte nicht erstellt werden.";
    map["err_misheaders"] =
        "Die Konfigurationsdateien %s und %s des Installationsprogramms für Corvane-Produkte enthalten Paketlisten, die nicht übereinstimmen.";
    // The slot is the package that no repository offers. The text blames neither the network nor
    // the package file, so it does not fit a failed download, which has err_pkg_dwnld.
    map["err_mispkg"] =
        "Das Paket %s wurde in keinem der Paket-Repositorys gefunden und kann daher nicht installiert werden.";
    map["err_build_incomp"] =
        "Die Build-Version, die Sie installieren wollten, passt nicht zu Ihrem Betriebssystem.";
    map["err_rel_notfound"] =
        "Die angegebene Release-Version ist auf dem Server nicht vorhanden.\n"
        "Welche Release-Versionen verfügbar sind, erfahren Sie, wenn Sie das Installationsprogramm für Corvane-Produkte mit der Option --show-releases ausführen.";
    // Refuses the release because something newer is already installed, so trying again with the
    // same release will not help. err_rel_notsupp below is the other refusal: the release is not
    // offered for this operating system.
    map["err_rel_notsuit"] =
        "Die angegebene Release-Version kann nicht installiert werden.\n"
        "Auf Ihrem System ist bereits eine neuere Produktversion installiert.";
    map["err_rel_notsupp"] = "Die ausgewählte Release-Version ist für Ihr Betriebssystem nicht verfügbar.";
    map["err_rel_nocurrent"] = "Das Produkt mit der ID %s ist auf dem Server nicht installiert";
    map["err_no_product_id"] = "Es gibt kein Produkt mit der ID %s";
    // The first slot is the release ID, the second names where it was looked for. Without such a
    // place, err_no_release_id_any is the form to use, as this one would be left with an unfilled
    // slot.
    map["err_no_release_id"] = "Es gibt keine Version mit der ID %s in %s";
    map["err_no_release_id_any"] = "Es gibt keine Version mit der ID %s";
    map["err_comp_instalr"] = "Die Komponente %s ist bereits installiert.";
    // The slot may take several names, as the sentence says that none of those given was found. It
    // would be wrong for a request in which some of the components do exist.
    map["err_comps_notfound"] =
        "Keine der angegebenen Komponenten wurde gefunden: %s\n"
        "Die verfügbaren Komponenten erfahren Sie, wenn Sie das Installationsprogramm für Corvane-Produkte mit der Option --show-components ausführen.";
    // The rejected value comes first, then the list of accepted types. The list is a slot rather
    // than fixed text, so a new type needs no change here.
    map["err_unkn_insttype"] =
        "Sie haben einen unbekannten Installationstyp '%s' angegeben.\n"
        "Verfügbare Installationstypen: %s";
    map["err_comp_notavail"] = "Die Komponente %s ist nicht verfügbar.";
    map["err_comp_required"] =
        "Die Komponente %s kann nicht ausgeschlossen werden:\n"
        "Sie ist eine erforderliche Komponente.";
    map["err_no_comps_selected"] = "Es wurden keine Komponenten zur Installation ausgewählt.";
    // Directory first, then the amount to free. The unit is part of the text, so the value must be
    // a number of megabytes: 250 reads "Sie müssen 250 Megabyte freigeben".
    map["err_no_diskspace"] =
        "Es ist nicht genügend freier Speicherplatz im Verzeichnis %s vorhanden. Sie müssen %s Megabyte freigeben.";
    map["param_path_not_valid"] = "Der angegebene Pfad ist ungültig.";
    map["param_path_not_full"] =
        "Der angegebene Pfad ist nicht vollständig. Geben Sie einen vollständigen Pfad an.";
    map["param_path_not_directory"] = "Der angegebene Pfad ist kein Verzeichnis.";
    map["param_path_contains_invalid_characters"] =
        "Der angegebene Pfad enthält nicht unterstützte Zeichen. Es werden nur Zeichen des lateinischen Alphabets unterstützt.";
    map["param_path_not_exists"] = "Der angegebene Pfad existiert nicht.";
    // The slot is the smallest permitted length, and in the next text the largest permitted one,
    // both inclusive: "mindestens 8" accepts 8 characters. The policy texts below carry no number
    // and so can be used where the limit is not known.
    map["param_password_too_short"] =
        "Das eingegebene Passwort ist zu kurz. Das Passwort muss aus mindestens %s Zeichen bestehen.";
    map["param_password_too_long"] =
        "Das eingegebene Passwort ist zu lang. Das Passwort darf höchstens %s Zeichen lang sein.";
    map["param_password_contains_invalid_characters"] =
        "Das eingegebene Passwort enthält nicht unterstützte Zeichen.";
    map["param_password_policy_not_valid"] = "Das eingegebene Passwort ist ungültig.";
    map["param_password_policy_too_short"] =
        "Das eingegebene Passwort ist zu kurz und erfüllt die Passwortanforderungen nicht.";
    map["param_password_policy_too_long"] =
        "Das eingegebene Passwort ist zu lang und erfüllt die Passwortanforderungen nicht.";
    map["param_password_policy_too_simple"] =
        "Das eingegebene Passwort ist zu einfach und erfüllt die Passwortanforderungen nicht.";
    // The check itself could not be carried out, so this says nothing about the password. Showing
    // a text such as "ungültig" instead would send the user off to change a password that may be
    // fine.
    map["param_password_validation_failed"] =
        "Das eingegebene Passwort konnte aus unbekanntem Grund nicht überprüft werden.";
    map["err_deps_nochance"] =
        "Die ausgewählten Komponenten können wegen Problemen mit Paketabhängigkeiten nicht installiert werden.";
    map["err_bad_deps"] =
        "Die ausgewählten Komponenten können wegen Problemen mit Paketabhängigkeiten nicht installiert werden.";
    // The slot names a package to be removed first. This is a condition for going on, unlike
    // err_deps_nochance, which offers no way forward.
    map["err_deps_badpkg"] =
        "Die Installation kann erst fortgesetzt werden, wenn das Paket %s aus dem System entfernt wurde.";
    map["err_deps_resolve_build"] = "Das Paket \"%s\" kann nicht installiert werden.";
    // The missing dependency comes first and the package that needs it second. Reversed, the
    // sentence would still read well but blame the wrong package, so an error in the order is easy
    // to overlook.
    map["err_deps_install_build"] =
        "Die Abhängigkeit \"%s\", die\n"
        " vom Paket \"%s\" benötigt wird, konnte nicht aufgelöst werden.";
    map["err_prep_group"] =
        "Die angeforderten Pakete können nicht installiert werden, da es Probleme mit Paketabhängigkeiten gibt.";
    map["err_rpmtrans_check"] =
        "Installation der Pakete fehlgeschlagen:\n"
        "Das Installationsprogramm für Corvane-Produkte konnte die Paketabhängigkeiten nicht auflösen.";
    map["err_no_apt"] = "Das Dienstprogramm 'apt' wurde im System nicht gefunden.";
    map["err_debinstall"] = "Beim Versuch, Pakete zu installieren, ist ein Fehler aufgetreten.";
    map["err_deb_inst_exec"] = "Ein Befehl zur Paketinstallation konnte nicht ausgeführt werden.";
    map["err_deb_options"] = "Die Standard-Installationsoptionen können nicht an die Pakete übergeben werden.";
    map["err_debconf_exec"] =
        "debconf kann nicht ausgeführt werden, um die Standard-Installationsoptionen an die Pakete zu übergeben.";
    // "Untersagt" refers to a hold that the user has put on the package. err_hold_replace gives
    // the same reason for a replacement rather than a removal.
    map["err_rmhold"] = "Das Paket %s kann nicht entfernt werden, da Sie dies dem System untersagt haben.";
    // Only the first line has a slot, the package name. The names in angle brackets are literal:
    // the user replaces them in the ADDITIONAL_SOURCE line. That line shows the order of the
    // fields, so the explanation below it has to keep the same names. The apparent blank lines
    // hold one space before \n.
    map["err_downgrade"] =
        "Auf Ihrem System ist eine neuere Version des Pakets %s installiert.\n"
        "Die Installation wird nicht fortgesetzt.\n"
        " \n"
        "Offenbar haben Sie die neuesten Pakete von der Website des Herstellers Ihres\n"
        "Betriebssystems installiert. Damit die Produktpakete erfolgreich installiert werden, müssen Sie \n"
        "das Installationsprogramm für Corvane-Produkte auf das Paket-Repository des Herstellers verweisen. Erstellen Sie dazu\n"
        "im Verzeichnis /root/ auf dem Server eine Textdatei mit dem Namen .vantrellrc und fügen Sie\n"
        "der Datei die folgende Zeile hinzu:\n"
        " \n"
        "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"\n"
        " \n"
        "Ersetzen Sie dabei <type> durch den Wert \"repomd\", <priority> durch eine Zahl von\n"
        "1 bis 999 (999 ist die höchste Priorität) und <url> durch die URL der Update-Quelle\n"
        "des Herstellers. Die Werte <username> und <password> sind nur erforderlich,\n"
        "wenn die Website des Herstellers eine Authentifizierung verlangt. Speichern Sie die Datei und\n"
        "beenden Sie den Texteditor. Starten Sie dann das Installationsprogramm für Corvane-Produkte erneut.";
    map["err_hold_replace"] = "Das Paket %s kann nicht ersetzt werden, da Sie dies dem System untersagt haben.";
    map["err_kernel_depsproblem"] = "Das Kernel-Paket kann nicht installiert werden.";
    // The same sentence also stands under err_rpmtrans_failed and err_rpmtrans_err. Only the key
    // tells these apart, so log the key or its context if the source of the failure matters.
    map["err_inst_rpms_cmd"] = "Bei der Installation der Pakete ist ein Fehler aufgetreten.";
    map["err_inst_rpms_cmd_exec"] = "Ein Befehl zur Paketinstallation konnte nicht ausgeführt werden.";
    map["err_inst_msh"] =
        "Ein Shell-basiertes Paket kann wegen einer zyklischen Abhängigkeit nicht installiert werden.";
    map["err_inst_shpkg"] = "Bei der Installation des Pakets %s ist ein Fehler aufgetreten.";
    map["err_exec_shpkg"] = "Ein Befehl zur Paketinstallation konnte nicht ausgeführt werden.";
    // This text and the next two describe failures in setting up: the pipe, the fork and the
    // switch to non-blocking mode. They say that the transaction cannot be run. The two after them
    // say that an error occurred during the run, when packages may already have changed.
    map["err_rpmtrans_pipe"] =
        "Eine RPM-Transaktion kann nicht ausgeführt werden.\n"
        "Eine Pipe konnte nicht erstellt werden: %s";
    map["err_rpmtrans_fork"] =
        "Eine RPM-Transaktion kann nicht ausgeführt werden.\n"
        "Die fork-Operation ist fehlgeschlagen: %s";
    map["err_rpmtrans_noblock"] =
        "Eine RPM-Transaktion kann nicht ausgeführt werden.\n"
        "Eine Pipe konnte nicht in den nicht blockierenden Modus versetzt werden:\n"
        "%s";
    map["err_rpmtrans_read"] =
        "Bei der Ausführung einer RPM-Transaktion ist ein Fehler aufgetreten:\n"
        "Aus einer Pipe konnte nicht gelesen werden.";
    map["err_rpmtrans_sig"] =
        "Bei der Ausführung einer RPM-Transaktion ist ein Fehler aufgetreten:\n"
        "Vom System wurde ein unbehandeltes Signal empfangen.";
    map["err_rpmtrans_failed"] = "Bei der Installation der Pakete ist ein Fehler aufgetreten.";
    map["err_pkgopen"] =
        "Das Paket %s kann nicht installiert werden, da die Paketdatei nicht geöffnet werden konnte.";
    map["err_pkgread_rpmts"] =
        "Das Paket %s kann nicht installiert werden, da der Paket-Header nicht gelesen werden konnte.";
    // The last of three steps, each with its own text: the package file could not be opened, its
    // header could not be read, or the package could not be added to the transaction. All three
    // take the package name.
    map["err_pkg_instadd"] =
        "Das Paket %s kann nicht installiert werden, da es nicht zur RPM-Transaktion hinzugefügt werden konnte.";
    map["err_rpmtrans_err"] = "Bei der Installation der Pakete ist ein Fehler aufgetreten.";
    map["err_pkginst_up2date"] = "Das Dienstprogramm up2date konnte die erforderlichen Pakete nicht installieren.";
    map["err_pkginst_up2date_exec"] = "Das Dienstprogramm up2date konnte nicht ausgeführt werden.";
    map["err_pkginst_yum"] = "Das Dienstprogramm Yum konnte die erforderlichen Pakete nicht installieren.";
    map["err_pkginst_yum_exec"] = "Das Dienstprogramm Yum konnte nicht ausgeführt werden.";
    map["err_pkginst_zypper"] = "Das Dienstprogramm Zypper konnte die erforderlichen Pakete nicht installieren.";
    map["err_pkginst_zypper_exec"] = "Das Dienstprogramm Zypper konnte nicht ausgeführt werden.";
    map["err_installation_stopped"] = "Die Installation wird nicht fortgesetzt";
    map["err_port_inst"] = "Bei der Installation eines Pakets aus dem Port %s sind Fehler aufgetreten.";
    map["err_port_inst_exec"] =
        "Der Befehl zur Installation eines Pakets aus dem Port %s konnte nicht ausgeführt werden.";
    // Promises that the installation was rolled back, so it may be shown only where that has
    // happened. err_post_actions_failed makes no such promise, as the POST actions come after the
    // packages are installed.
    map["err_prep_actions_failed"] =
        "Beim Ausführen der PREP-Aktionen der Installation ist ein Fehler aufgetreten (Einzelheiten siehe Protokoll). Die Installation wurde rückgängig gemacht.";
    map["err_post_actions_failed"] =
        "Beim Ausführen der POST-Aktionen der Installation ist ein Fehler aufgetreten (Einzelheiten siehe Protokoll).";
    map["err_show_pkglist"] = "Die Liste der Pakete kann nicht angezeigt werden.";
    // Ends in a colon, so the cause has to follow. It concerns putting the saved file back;
    // err_srclist_backup is for the step before, when the copy is made.
    map["err_srclist_restore"] = "Die Datei %s kann nicht aus einer Sicherung wiederhergestellt werden:";
    map["err_srclist_backup"] = "Die Datei %s konnte nicht gesichert werden:";
    map["err_aptget_update_exec"] = "Der apt-Cache konnte nicht aktualisiert werden.";
    map["err_up2date_configure_failed"] = "Das Dienstprogramm up2date konnte nicht konfiguriert werden.";
    map["err_yum_not_found"] = "Das Dienstprogramm Yum ist auf Ihrem System nicht installiert.";
    // The minimum version is written into the text, not filled in. If the version check changes,
    // this number has to be changed with it, as does 0.11.6 in the Zypper text below.
    map["err_yum_version_unsupported"] =
        "Es wurde eine nicht unterstützte Version von Yum erkannt (mindestens 3.2.22 ist erforderlich).\n"
        "Die Installation wird nicht fortgesetzt.\n"
        "Installieren Sie die neuesten Updates auf Ihrem System und versuchen Sie es erneut.";
    map["err_zypper_not_found"] = "Das Dienstprogramm Zypper ist auf Ihrem System nicht installiert.";
    map["err_zypper_version_unsupported"] =
        "Es wurde eine nicht unterstützte Version von Zypper erkannt (mindestens 0.11.6 ist erforderlich).\n"
        "Die Installation wird nicht fortgesetzt";
    // Five different failures in this group share the wording "Fehlerhafte Antwort von BXAgent.":
    // the user learns only that the answer was unusable, and the separate keys keep the cases
    // apart for the code.
    map["err_bxag_emptydta"] = "Fehlerhafte Antwort von BXAgent.";
    map["err_bxag_error"] = "BXAgent konnte eine Anfrage nicht verarbeiten.";
    map["err_bxag_emptysys"] = "Fehlerhafte Antwort von BXAgent.";
    // Sending and receiving are the two texts here with a slot, which takes the reason for the
    // failure. The full stop is part of the text, so a reason that ends in one would show two.
    map["err_bxag_sendrq"] = "Absenden einer Anfrage an BXAgent fehlgeschlagen: %s.";
    map["err_bxag_recvans"] = "Empfang einer Antwort von BXAgent fehlgeschlagen: %s.";
    map["err_bxag_parseans"] = "Fehlerhafte Antwort von BXAgent.";
    map["err_bxag_badans"] = "Fehlerhafte Antwort von BXAgent.";
    map["err_bxag_unknans"] = "Fehlerhafte Antwort von BXAgent.";
    // The second line fixes the cause as a missing directory. A port directory that exists but
    // lacks its Makefile belongs to err_port_makefile.
    map["err_get_port_version"] =
        "Die Version des Ports kann nicht aus dem Verzeichnis %s ermittelt werden.\n"
        "Das Verzeichnis wurde nicht gefunden.";
    map["err_port_makefile"] = "Im Port %s wurde kein Makefile gefunden";
    map["err_pkg_readinfo"] =
        "Die Beschreibung des Ports %s kann nicht gelesen werden: Unerwartetes Ende der Datenausgabe.";
    map["err_open_port_makefile"] = "%s kann nicht geöffnet werden";
    map["err_port_mk_options"] = "Die Optionsdatei für den Port %s kann nicht geschrieben werden:";
    map["err_port_mk_options_file"] = "Die Optionsdatei %s kann nicht erstellt werden";
    map["err_port_bad_option"] = "Unerwarteter Optionswert: %s";
    map["err_options_write"] = "Beim Schreiben in die Optionsdatei %s ist ein Fehler aufgetreten";
    map["err_pupgr_no_port"] = "Der Port des Dienstprogramms Portupgrade wurde nicht gefunden.";
    map["err_no_portbal"] = "Die Datei %s wurde nicht gefunden.";
    map["err_empty_portbal"] = "Die Datei %s ist leer.";
    // The quotes around the example address are escaped because they are shown to the user. The
    // address illustrates the expected form, an archive named ports.tar.gz with its full path.
    map["err_bad_ports_url"] =
        "Die angegebene URL des Ports-Archivs ist falsch oder unvollständig.\n"
        "Die URL muss die Form \"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\" haben.";
    map["err_tmp_portsdir"] =
        "Es konnte kein temporäres Verzeichnis zum Entpacken des Ports-Archivs erstellt werden";
    map["err_unpack_ports"] = "Die Ports-Archivdatei %s konnte nicht entpackt werden:";
    map["err_unpack_noports"] = "Die Ports-Archivdatei %s enthält kein Verzeichnis 'ports'.";
    // The slot is a directory without a trailing slash, since the text adds "/Makefile" itself:
    // "/tmp/x/ports" gives "/tmp/x/ports/Makefile".
    map["err_ports_makefile"] = "Die Datei %s/Makefile wurde im entpackten Ports-Archiv nicht gefunden.";
    // The file to be created comes first and the template second. The final colon leaves room for
    // the cause.
    map["err_cvsup_create"] = "Die cvsup-Konfigurationsdatei %s konnte nicht aus der Vorlage %s erstellt werden:";
    map["err_backup_mkconf"] = "Die Datei /etc/make.conf konnte nicht gesichert werden.";
    map["err_mkconf_tune"] = "Die Datei /etc/make.conf kann nicht bearbeitet werden.";
    map["err_mkconf_tmpl_inst"] = "Die Vorlage make.conf kann nicht nach %s installiert werden";
    map["err_sysrelease"] = "Das Release Ihres Betriebssystems konnte nicht ermittelt werden.";
    map["err_sysrelease2"] = "Das Release Ihres Betriebssystems konnte nicht ermittelt werden.";
    map["err_sysarch"] = "Die Architektur Ihres Systems konnte nicht ermittelt werden.";
    map["err_pktools_tmpl"] =
        "Die pkgtools-Konfigurationsdatei konnte nicht erstellt werden:\n"
        "Die Vorlage %s kann nicht geöffnet werden.";
    map["err_pkgtools_wrt"] =
        "Die pkgtools-Konfigurationsdatei konnte nicht erstellt werden:\n"
        "In die Datei %s kann nicht geschrieben werden.";
    // Together with the next text this states the rule for the template: it must contain exactly
    // one replacement. Two or more lead to this message, none to err_pktools_nosubst.
    map["err_pkg_tools_mlt"] =
        "Die pkgtools-Konfigurationsdatei konnte nicht erstellt werden:\n"
        "Die Vorlage %s enthält mehrere Ersetzungen.";
    map["err_pktools_nosubst"] =
        "Die pkgtools-Konfigurationsdatei konnte nicht erstellt werden:\n"
        "Die Vorlage %s enthält keine Ersetzungen.";
    map["err_pim_install"] = "Die Datei tarnix.install.mk kann nicht in das Zielverzeichnis %s kopiert werden.";
    map["err_cvsuping"] = "Die System-Ports können nicht mit dem Dienstprogramm cvsup aktualisiert werden:";
    map["err_make_idx"] = "Die Indexdatei der Ports konnte nicht erstellt werden.";
    map["err_portopt_get"] = "Die Standardwerte der Optionen für den Port %s konnten nicht abgerufen werden";
    map["err_port_idx"] = "Die Beschreibung der Produkt-Ports konnte nicht an den Ports-Index angehängt werden:";
    // The version found comes first and the required one second. Swapped, 2.0 found and 2.4 needed
    // would read as if the newer version were the outdated one.
    map["err_pupgr_port_old"] =
        "Die auf Ihrem System gefundene Ports-Sammlung ist veraltet.\n"
        "Sie enthält das Dienstprogramm Portupgrade in der Version %s; für die Installation des Produkts ist jedoch die Version %s oder höher erforderlich.";
    map["err_sysports_install"] = "Die System-Ports-Sammlung konnte nicht installiert werden:";
    map["err_prodports_install"] = "Die Produkt-Ports konnten nicht installiert werden:";
    map["err_ports_no_template"] = "Die Vorlage der Konfigurationsdatei %s wurde nicht gefunden.";
    map["err_self_upgrade_no_md5sum"] =
        "Die MD5-Summe für die neue Binärdatei des Corvane Installer kann nicht heruntergeladen werden.";
    // The download succeeded, but the version obtained is not suitable for the chosen product. If
    // the required version could not be found on the server at all, err_unable_to_satisfy_version
    // applies.
    map["err_selfupg_avail_ver_too_low"] =
        "Die heruntergeladene Version %s ist für die Installation des ausgewählten Produkts nicht geeignet.";
    map["err_unable_to_satisfy_version"] =
        "Die erforderliche Version '%s' wurde auf dem Server nicht gefunden.\n"
        "Dies kann an einem Konfigurationsfehler auf der Download-Website liegen.";
    // Ends in a colon and a space so that the reason can be appended directly on the same line.
    // Removing the trailing space would run the two together.
    map["err_self_upgrade_failed"] =
        "Die neueste Version des Installationsprogramms für Corvane-Produkte kann nicht abgerufen werden: ";

    // The run's own files and waits, the record of owed set-ups and the package step's check
    map["err_bad_value"] = "Sie haben den falschen Wert '%s' für die Option '%s' angegeben.";
    // Same order as the text before it, value and then name, but for a setting instead of an
    // option. err_value_control_char further down has the name first.
    map["err_setting_value"] = "Sie haben den falschen Wert '%s' für die Einstellung '%s' angegeben.";
    // Takes the certificate and then the reason in brackets. The text states that the installer
    // did not create this file and leaves it alone, so it fits a certificate supplied by the user.
    // Pieces here end in a space instead of \n: the split is only for the source, and without the
    // space two words would join.
    map["err_ssl_cert_not_usable"] =
        "Das Zertifikat %s kann vom Webserver nicht verwendet werden (%s). Dieses Installationsprogramm hat es nicht "
        "erstellt und lässt es daher unverändert: Geben Sie mit --ssl-cert ein Zertifikat an, erneuern Sie dieses an "
        "seinem Ort oder verschieben Sie es, damit beim nächsten Start ein neues selbstsigniertes erstellt wird.";
    map["err_start_remote_monitor_server"] = "Der Server für die Statusmeldungen kann nicht gestartet werden.";
    // Advises removing or moving the file and states the price: the next installation applies the
    // recorded patches again. Removal is acceptable here because that work can be repeated from
    // scratch, which is not so for the record of owed set-ups below.
    map["err_patches_db_unreadable"] =
        "Die Datenbank der installierten Patches %s kann nicht gelesen werden. Entfernen Sie die Datei oder "
        "verschieben Sie sie, um fortzufahren: Die nächste Installation spielt die darin verzeichneten Patches dann "
        "erneut ein.";
    // Says to move the file, never to delete it. The file holds the commands for the set-ups still
    // owed, and once it is out of the way the user has to run them, so deleting it would lose the
    // only copy this text points to.
    map["err_owed_setup_unreadable"] =
        "Die Liste der ausstehenden Einrichtungen %s kann nicht gelesen werden. Verschieben Sie die Datei, um "
        "fortzufahren: Sie nennt die Versionen, deren Einrichtung eine frühere Ausführung offen gelassen hat, und die "
        "Befehle dafür, die Sie dann selbst ausführen müssen.";
    // Differs from the previous text in what it promises: only the readable remainder names
    // versions and commands. It therefore asks the user to check the commands before running them,
    // as they may be incomplete.
    map["err_owed_setup_damaged"] =
        "Die Liste der ausstehenden Einrichtungen %s kann nicht gelesen werden. Verschieben Sie die Datei, um "
        "fortzufahren: Was davon lesbar ist, nennt die Versionen, deren Einrichtung eine frühere Ausführung offen "
        "gelassen hat, und die Befehle dafür, die Sie dann selbst prüfen und ausführen müssen.";
    // Used when a list already lies in the directory. Whoever may write to a directory can replace
    // the files in it, whatever the permissions of those files, so the origin of the commands is
    // open. Hence the order of the advice: check the list first, then change owner and mode. For
    // instance, chmod go-w turns mode 775 into 755.
    map["err_owed_setup_directory_untrusted"] =
        "Der Liste der ausstehenden Einrichtungen im Verzeichnis %s kann nicht vertraut werden: Das Verzeichnis "
        "gehört nicht dem effektiven Benutzer, oder Gruppe oder andere können hineinschreiben; die Befehle in der "
        "Liste stammen also möglicherweise nicht von einer früheren Ausführung. Prüfen Sie die Liste und machen Sie "
        "das Verzeichnis dann zum Eigentum des Benutzers, nur für ihn beschreibbar (chown, chmod go-w), um "
        "fortzufahren.";
    // "Nichts geändert" holds only if this run has not touched the system before the wait ran out.
    // Otherwise the key ending in _changed is needed. The 2 minutes are fixed text and have to
    // match the bound of the wait.
    map["err_earlier_run_still_working"] =
        "Nach 2 Minuten noch aktiv: %s, gestartet von einer früheren Ausführung. Es wurde nichts geändert: Führen Sie "
        "die Installation erneut aus, sobald es beendet ist.";
    map["err_package_tool_still_working"] =
        "Nach 2 Minuten noch an der Paketdatenbank tätig: %s. Es wurde nichts geändert: Lassen Sie es zu Ende laufen "
        "und führen Sie die Installation dann erneut aus.";
    // Not the same as the text before it: the package lists have already been updated, so it
    // cannot say that nothing was changed. It limits the statement to packages, none of which was
    // installed or altered.
    map["err_package_step_not_started"] =
        "Nach 2 Minuten noch an der Paketdatenbank tätig: %s. Der Paketschritt hat nicht begonnen: Kein Paket wurde "
        "installiert oder geändert, die Paketlisten sind aktualisiert. Lassen Sie es zu Ende laufen und führen Sie "
        "die Installation dann erneut aus.";
    map["err_left_work_still_working"] =
        "Nach 2 Minuten noch aktiv: %s. Es wurde nichts geändert: Lassen Sie es zu Ende laufen und führen Sie die "
        "Installation dann erneut aus.";
    // The web form of the previous text. In the browser the user reloads the page to look again
    // instead of starting the installation anew, so the two differ in the advice and not in the
    // finding.
    map["err_left_work_still_working_web"] =
        "Nach 2 Minuten noch aktiv: %s. Es wurde nichts geändert: Laden Sie die Seite erneut, um nachzusehen, sobald "
        "es beendet ist.";
    map["err_earlier_run_still_working_web"] =
        "Nach 2 Minuten noch aktiv: %s, gestartet von einer früheren Ausführung. Es wurde nichts geändert: Laden Sie "
        "die Seite erneut, um nachzusehen, sobald es beendet ist.";
    // Here the owner or mode of the file itself is the problem, not that of its directory. Once
    // the commands are checked and the file is corrected, nothing has to be run by hand: the next
    // installation or upgrade carries out the set-up named in it.
    map["err_owed_setup_record_untrusted"] =
        "Der Liste der ausstehenden Einrichtungen %s kann nicht vertraut werden: Sie gehört nicht dem effektiven "
        "Benutzer, oder Gruppe oder andere können hineinschreiben; ihre Befehle stammen also möglicherweise nicht von "
        "einer früheren Ausführung. Prüfen Sie ihre Befehle und machen Sie die Datei dann zum Eigentum des Benutzers, "
        "nur für ihn beschreibbar (chown, chmod go-w), um fortzufahren: Die nächste Installation oder das nächste "
        "Upgrade holt dann die darin genannte Einrichtung nach.";
    // The same finding about the directory as in err_owed_setup_directory_untrusted, but before
    // any list exists there. There is nothing to check yet, so the advice goes straight to owner
    // and mode; the concern is a list written later and altered before its commands run.
    map["err_owed_setup_directory_unsafe"] =
        "Dem Verzeichnis %s, in dem die Liste der ausstehenden Einrichtungen geführt wird, kann nicht vertraut "
        "werden: Es gehört nicht dem effektiven Benutzer, oder Gruppe oder andere können hineinschreiben; eine dort "
        "geschriebene Liste könnte also verändert werden, bevor ihre Befehle laufen. Es enthält noch keine Liste. "
        "Machen Sie das Verzeichnis zum Eigentum des Benutzers, nur für ihn beschreibbar (chown, chmod go-w), um "
        "fortzufahren.";
    // The tool's own report of success is not taken as proof; this text is for a result that the
    // package database contradicts. The slot takes the details, and the final full stop is here,
    // which is why the package_step_ pieces below have none.
    map["err_package_step_not_done"] =
        "Das Paketwerkzeug hat Erfolg gemeldet, aber nicht jedes Paket, das es installieren sollte, ist installiert: "
        "%s.";
    // Neither success nor failure could be established, because the database gave no complete
    // answer. Keep it apart from err_package_step_not_done, which claims that a package is
    // definitely missing.
    map["err_package_step_cannot_tell"] =
        "Das Paketwerkzeug hat Erfolg gemeldet, aber ob es die Pakete installiert hat, die es installieren sollte, "
        "lässt sich nicht feststellen: Die Paketdatenbank gab keine vollständige Antwort (%s).";
    // A piece for a longer message: what should have been installed, then what the database holds.
    // With "foo 1.2" and "foo 1.1" it reads "foo 1.2 sollte installiert werden, und die
    // Paketdatenbank enthält foo 1.1", and err_package_step_not_done supplies the full stop.
    map["package_step_package_held"] = "%s sollte installiert werden, und die Paketdatenbank enthält %s";
    map["package_step_package_unknown"] = "%s sollte installiert werden, und die Paketdatenbank kennt es nicht";
    // Worded to fill the second slot of package_step_package_held when the status matters: "foo
    // 1.2" and "unpacked" give "foo 1.2 mit dem Status "unpacked"". This covers a package that is
    // present in the right version but not fully set up.
    map["package_step_held_status"] = "%s mit dem Status \"%s\"";
    // The name comes before the value here, the reverse of err_bad_value and err_setting_value.
    // Copying a call from one of those would swap the two in the message.
    map["err_value_control_char"] = "Ungültiger Wert für %s: '%s' enthält ein Steuerzeichen.";
    // States two conditions for the cache directory: it belongs to the user running the installer,
    // and nobody else may write to it. Meeting one of them is not enough.
    map["err_self_upgrade_unsafe_cache"] =
        "Das Cache-Verzeichnis %s ist nicht sicher: Es muss dem Benutzer gehören, der das Installationsprogramm "
        "ausführt, und niemand sonst darf hineinschreiben.";
    // The ends past the bound where the run had changed the host before, and what it changed.
    map["err_earlier_run_still_working_changed"] =
        "%s, von einem früheren Lauf gestartet, arbeitet nach 2 Minuten noch immer. %s Sonst wurde nichts geändert: Führen Sie die Installation erneut aus, sobald der Vorgang beendet ist.";
    // The _changed texts take two values: the tool still at work, then what this run has already
    // changed. The second slot stands between two complete sentences, so it needs one or more
    // complete sentences with their own full stops, as the run_changed_ texts are. The one-slot
    // forms above cannot be exchanged for these without adding that value.
    map["err_package_tool_still_working_changed"] =
        "%s arbeitet nach 2 Minuten noch immer an der Paketdatenbank. %s Sonst wurde nichts geändert: Lassen Sie den Vorgang zu Ende laufen und führen Sie die Installation dann erneut aus.";
    // The text itself already says that the package lists are updated. Passing
    // run_changed_package_lists in the second slot would therefore state it twice.
    map["err_package_step_not_started_changed"] =
        "%s arbeitet nach 2 Minuten noch immer an der Paketdatenbank. Der Paketschritt wurde nicht begonnen; die Paketlisten sind aktualisiert. %s Sonst wurde nichts geändert: Lassen Sie den Vorgang zu Ende laufen und führen Sie die Installation dann erneut aus.";
    // Exists only in the _changed form: if just the rest of the package step is outstanding, an
    // earlier part has run, so a version claiming that nothing was changed would contradict
    // itself.
    map["err_package_step_rest_not_started_changed"] =
        "%s arbeitet nach 2 Minuten noch immer an der Paketdatenbank. Der Rest des Paketschritts wurde nicht begonnen; die Paketlisten sind aktualisiert. %s Sonst wurde nichts geändert: Lassen Sie den Vorgang zu Ende laufen und führen Sie die Installation dann erneut aus.";
    // With "apt-get" and run_changed_package_lists this becomes "apt-get arbeitet nach 2 Minuten
    // noch immer. Dieser Lauf hat die Paketlisten aktualisiert. Sonst wurde nichts geändert: ...".
    // The word "Sonst" refers back to the inserted sentence and makes no sense if the slot is left
    // empty.
    map["err_left_work_still_working_changed"] =
        "%s arbeitet nach 2 Minuten noch immer. %s Sonst wurde nichts geändert: Lassen Sie den Vorgang zu Ende laufen und führen Sie die Installation dann erneut aus.";
    map["err_left_work_still_working_web_changed"] =
        "%s arbeitet nach 2 Minuten noch immer. %s Sonst wurde nichts geändert: Laden Sie die Seite erneut, sobald der Vorgang beendet ist, um wieder nachzusehen.";
    map["err_earlier_run_still_working_web_changed"] =
        "%s, von einem früheren Lauf gestartet, arbeitet nach 2 Minuten noch immer. %s Sonst wurde nichts geändert: Laden Sie die Seite erneut, sobald der Vorgang beendet ist, um wieder nachzusehen.";
    // From here on come the sentences for the second slot of the _changed texts. Each is complete
    // in itself, so several can be strung together with a space when a run has made more than one
    // change.
    map["run_changed_package_lists"] = "Dieser Lauf hat die Paketlisten aktualisiert.";
    // Says "abgeschlossen oder abzuschließen versucht" because the attempt alone may have changed
    // the system. Shortening it to "abgeschlossen" would claim a success that is not certain.
    map["run_changed_completed"] =
        "Dieser Lauf hat abgeschlossen oder abzuschließen versucht, was von den Paketen %s halb fertig geblieben war.";
    map["run_changed_packages"] =
        "Dieser Lauf hat die Pakete %s installiert oder geändert.";
    map["run_changed_prep_actions"] =
        "Dieser Lauf hat die PREP-Aktionen der Installation von %s ausgeführt.";
    // Concerns set-up work left by an earlier run and done by this one. It counts as a change to
    // the host even if the current run has installed nothing itself.
    map["run_changed_owed_setup"] =
        "Dieser Lauf hat die Einrichtung von %s ausgeführt, die ein früherer Lauf nicht erledigt hatte.";
    // A web server started by the installer has nobody to ask for the passphrase, so the key must
    // be readable without one. The remedy is another file given with --ssl-cert; the text does not
    // suggest entering the passphrase.
    map["err_ssl_key_pass_phrase"] =
        "Der private Schlüssel in %s ist durch eine Passphrase geschützt, nach der der Webserver nicht fragen kann. "
        "Geben Sie mit --ssl-cert eine Datei an, deren Schlüssel keine Passphrase hat.";
    // Not a failure of the set-up but a postponement: the wizard was closed without an
    // installation, so the step that would have run it never came. The text assures the user that
    // the work stays recorded and that the next installation or upgrade does it before anything
    // else.
    map["err_owed_setup_left_owed"] =
        "Die Einrichtung von %s, die ein früherer Lauf nicht abgeschlossen hat, wurde nicht ausgeführt: Sie "
        "wartet auf eine Installation, und der Assistent wurde ohne Installation beendet. Sie bleibt "
        "ausstehend: Der nächste Installations- oder Upgrade-Lauf führt sie als Erstes aus.";
    // A heading without a slot: what apt-get printed has to be output after it. The name of the
    // tool stays in lower case, as the command is written.
    map["err_apt_get_reported"] = "apt-get meldete:";
}
