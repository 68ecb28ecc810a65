/*
 * Assigns the German wording for the web pages to string keys in the object's map, taking no input
 * and returning nothing. The assignments don't depend on one another, but the whole method has to
 * run after the English group, because in the reverse order the English values would replace
 * these. Some texts are complete sentences, while others are pieces of one sentence that are
 * stored under numbered or neighbouring keys and only read correctly in sequence. Those pieces
 * carry their own blanks and punctuation at the edges, so grammar and spacing have to be checked
 * across the whole sequence when one piece changes.
 */
#include "../common/Messages.h"

// German web group: every "web_" key, stored over the English text. The pages insert the
// texts unescaped, so markup, blanks and the confirmations' backslash-n pairs follow the
// English texts; the confirmations' apostrophes are escaped where a page writes them.
void Messages::messages_rep::loadWebDe() {
    // Every page
    map["web_caption"] = "Installationsprogramm für Corvane-Produkte";
    map["web_copyright"] = "1999-2010 Corvane";
    map["web_copyright_notice"] = "Alle Rechte vorbehalten.";
    // The spelling "responce" is part of the key, here and in the related keys further down. A
    // value stored under a corrected spelling would land in a separate entry and leave this one
    // with its earlier text.
    map["web_err_pl_responce_no_root"] = "Fehlerhafte Antwort vom Backend: kein Wurzelelement.";
    map["web_err_pl_responce_wrong_root"] = "Fehlerhafte Antwort vom Backend: falsches Wurzelelement.";
    map["web_err_pl_responce_no_status"] = "Fehlerhafte Antwort vom Backend: das Statusattribut fehlt.";

    // Login page
    map["web_intro1"] = "Installieren und aktualisieren Sie Corvane-Produkte mit dem";
    // Completes web_intro1, which ends in the dative "mit dem". The noun has to stay neuter or
    // masculine singular to fit that article, although the same words also serve alone as
    // web_caption.
    map["web_intro2"] = "Installationsprogramm für Corvane-Produkte";
    map["web_language"] = "Sprache";
    map["web_user_notice"] = "Sie müssen sich mit einem Benutzerkonto des Betriebssystems anmelden. Das Konto muss über das Recht verfügen, Software zu installieren.";
    map["web_login"] = "Anmeldename";
    map["web_password"] = "Passwort";
    map["web_submit_user"] = "Login";
    map["web_bad_login"] = "Die Anmeldung ist fehlgeschlagen. Prüfen Sie, ob Sie den richtigen Anmeldenamen und das richtige Passwort eingegeben haben und ob das Benutzerkonto im System existiert.";
    map["web_wait_note"] = "Ihre Systemkonfiguration wird geladen... Dies kann einige Minuten dauern";

    // Page headings and tabs
    map["web_short_intro"] = "Corvane-Produkte installieren und aktualisieren";
    // Same wording as web_short_intro but a key of its own, so a change to one has to be made in
    // the other if they are to stay alike.
    map["web_short_or_intro"] = "Corvane-Produkte installieren und aktualisieren";
    map["web_summary_page"] = "Zusammenfassung";
    map["web_preferences_page"] = "Update-Quelle und Installationseinstellungen";

    // Summary page "/summary.html"
    map["web_ins_upg_product"] = "Produkt installieren oder upgraden";
    map["web_ins_upg_product_rem"] = "Ein neues Produkt installieren oder ein vorhandenes upgraden";
    map["web_update_components"] = "Komponenten aktualisieren";
    map["web_update_components_rem"] = "Die Komponenten aktualisieren, für die Updates verfügbar sind";
    map["web_add_components"] = "Komponenten hinzufügen";
    map["web_add_components_rem"] = "Komponenten zu einem installierten Produkt hinzufügen";
    map["web_products_summary"] = "Produktübersicht:";
    map["web_product_upgrade_avail"] = "Neueste verfügbare Version:";
    map["web_product_update_avail"] = "Komponenten-Updates sind verfügbar";
    map["web_product_not_installed"] = "Nicht installiert";
    map["web_prodversion_details"] = "Details";
    map["web_product_details"] = "Produktbeschreibung";
    // Holds a single %s between the parentheses for the operating system. The quotes around the
    // link target are escaped only for C++, so the stored text contains plain quotes and working
    // markup.
    map["web_releases_no_avail"] = "Für Ihr Betriebssystem <br>( %s ) sind keine Produkte<br> von der ausgewählten Quelle verfügbar.<br><br>Sie können <a href=\"preferences.html\">versuchen, eine andere Quelle zu verwenden</a>.<br>";
    // Ends with the article "die" and is continued by web_terms_conditions. Replacing
    // "Nutzungsbedingungen" with a noun of another gender or number means changing this ending
    // too.
    map["web_vantrell_using"] = "Mit der Nutzung des Installationsprogramms für Corvane-Produkte akzeptieren Sie die";
    map["web_terms_conditions"] = "Nutzungsbedingungen";
    map["web_warn_server"] = "Der Update-Server ist zurzeit nicht erreichbar. Daher können keine Informationen über verfügbare und bereits installierte Produkte und Updates angezeigt und keine Vorgänge ausgeführt werden.";
    // First of four pieces that read as one line: "Erneut verbinden oder die Einstellungen des
    // Update-Servers prüfen." The third piece therefore starts in lower case, and the full stop is
    // a text of its own.
    map["web_try_reconnect"] = "Erneut verbinden";
    map["web_warn_server_or"] = "oder";
    map["web_check_settings"] = "die Einstellungen des Update-Servers prüfen";
    map["web_warn_server_end"] = ".";
    map["web_selfupgrade_prepare"] = "Eine neue Version des Installationsprogramms für Corvane-Produkte wird heruntergeladen...";
    map["web_selfupgrade_ready"] = "Das Installationsprogramm für Corvane-Produkte wurde aktualisiert.";

    // Self-upgrade notice
    map["web_selfupgrade_autorefresh1"] = "Diese Seite wird in Kürze automatisch aktualisiert.<br>Falls dabei Probleme auftreten, folgen Sie diesem ";
    // Takes up the sentence begun in web_selfupgrade_autorefresh1, which ends in "folgen Sie
    // diesem " with a blank. Together with the next text it gives "folgen Sie diesem Link."; the
    // full stop is kept apart so that it stays outside the word "Link".
    map["web_selfupgrade_autorefresh2"] = "Link";
    map["web_selfupgrade_autorefresh3"] = ".";

    // Preferences page "/preferences.html"
    map["web_product_source"] = "Quelle für Corvane-Produkte und Updates";
    map["web_download_from"] = "Installationsdateien herunterladen von";
    map["web_official_server"] = "Offizieller Corvane-Update-Server";
    map["web_mirror_server"] = "Mirror-Server";
    map["web_local_media"] = "Lokale Medien";
    map["web_storage_directory"] = "Installationsdateien in folgendem Verzeichnis speichern";
    // This label and web_local_path end in a blank, which separates them from whatever is written
    // directly after them. The neighbouring labels have no such blank, so trimming these two would
    // change the spacing.
    map["web_mirror_url"] = "URL des Verzeichnisses mit der .inf3-Datei ";
    map["web_local_path"] = "Absoluter Pfad zur .inf3-Datei ";
    map["web_proxy_using"] = "Verbindung über einen Proxy herstellen";
    map["web_proxy_address"] = "Adresse und Port des Proxys";
    map["web_proxy_auth"] = "Authentifizierung erforderlich";
    map["web_freebsd_ports"] = "FreeBSD-Ports";
    map["web_ports_snapshot"] = "Ports-Snapshot verwenden";
    map["web_ports_tarball"] = "URL des Tarballs der FreeBSD-Ports-Sammlung";
    map["web_ports_unpack_dir"] = "Ports-Sammlung in folgendes Verzeichnis entpacken";
    map["web_ports_cvsup"] = "Ports mit dem Programm cvsup aktualisieren";
    map["web_ports_cvsup_url"] = "von URL";
    map["web_mastersite_override"] = "Den Standardort der Distributionsdateien durch folgende Orte ersetzen";
    // States the input format for the list that web_mastersite_override introduces: entries are
    // separated by line breaks, and URLs and local paths may be mixed.
    map["web_mastersite_hint"] = "Eine URL oder ein lokaler Pfad pro Zeile";
    map["web_installer_settings"] = "Einstellungen des Installationsprogramms";
    map["web_interface_language"] = "Sprache der Oberfläche";
    map["web_save_preferences"] = "Speichern";
    map["web_discard_changes"] = "Änderungen verwerfen";
    // Begins with a blank and a dash because it explains a mark that stands in front of it; alone
    // it is not a full sentence.
    map["web_required_preferences"] = " - Pflichtfelder";
    map["web_bad_fields_values"] = "Einige Felder enthalten ungültige Werte. Bitte geben Sie gültige Werte an.";
    // The bounds 1 and 65535 are written into the wording without a placeholder, so the text
    // doesn't follow a change in the accepted range. Port 0 is excluded by the lower bound.
    map["web_bad_proxy_port"] = "Bitte geben Sie eine Portnummer von 1 bis 65535 an.";

    // Product selection page "/iup.html"
    map["web_select_products"] = "Wählen Sie die Produkte aus, die Sie installieren oder upgraden möchten:";
    map["web_preview_components"] = "Komponentenauswahl anzeigen";
    map["web_installed_version"] = "Installierte Version:";
    map["web_installation_type"] = "Installationstyp:";
    map["web_upgrade_to"] = "Upgrade auf:";
    map["web_continue"] = "Weiter";
    map["web_cancel_installation"] = "Installation abbrechen";
    // The doubled backslash stores two characters, a backslash and an n, not a line break. With a
    // single backslash the stored text would contain a real line break, which a quoted script
    // string can't span.
    map["web_iup_cancel_confirm"] =
        "Die Produktinstallation ist noch nicht abgeschlossen.\\nDennoch abbrechen?";
    // The key is written with "allready" and has to stay that way for a lookup by that name to
    // find this text.
    map["web_products_allready_installed"] =
        "Sie haben bereits die neuesten Produktversionen installiert. Die Installation wird nicht fortgesetzt.";
    // The %s stands after "von", so the inserted name needs no article. With a name such as "X 2"
    // the sentence begins "Die Einrichtung von X 2 ist noch nicht abgeschlossen".
    map["web_release_setup_owed"] = "Die Einrichtung von %s ist noch nicht abgeschlossen: Die Installation dieser Version führt diese Einrichtung aus.";
    map["web_bestwith_intro"] = "Die ausgewählten Produktversionen arbeiten nicht gut zusammen. Wir empfehlen, die Produktversionen wie folgt auszuwählen:";
    map["web_bestwith_outtro"] = "Wählen Sie andere Produktversionen aus, oder klicken Sie auf Weiter, um mit den ausgewählten Produktversionen fortzufahren.";
    // Stands between two product names and needs a blank at both ends: "A 1" and "B 2" give "A 1
    // arbeitet besser mit B 2". The German verb comes before the second name, so nothing has to
    // follow that name.
    map["web_works_better"] = " arbeitet besser mit ";
    map["web_instead_of"] = "Ihre Auswahl: ";

    // Component selection pages "/select_components.html", "/update_components.html", "/add_components.html"
    map["web_components_intro"] = "Wählen Sie die Komponenten aus, die Sie installieren oder aktualisieren möchten. Deaktivieren Sie die Kontrollkästchen der Komponenten, die Sie nicht installieren oder aktualisieren möchten. Enthält eine neue Produktversion alternative Komponenten, so ist die derzeit verwendete Komponente mit einem Sternchen (*) markiert.";
    // The introductory sentence for the update page. The key differs from web_update_components,
    // the short label on the summary page, only in its word order, so the two are easily confused;
    // web_components_add and web_add_components form the same kind of pair.
    map["web_components_update"] = "Unten steht eine Liste der Komponenten, für die Updates verfügbar sind. Wählen Sie die Komponenten aus, die Sie aktualisieren möchten.";
    map["web_components_add"] = "Wählen Sie die Komponenten aus, die Sie hinzufügen möchten. Bereits installierte Komponenten sind automatisch ausgewählt. Gibt es alternative Komponenten, so sind die derzeit ausgewählten Komponenten mit Sternchen (*) markiert.";
    map["web_update_components_intro"] = "Produktkomponenten aktualisieren";
    map["web_add_components_intro"] = "Produktkomponenten hinzufügen";
    map["web_components_all_select"] = "Alle auswählen";
    map["web_components_all_deselect"] = "Keine";
    map["web_show_only_installed"] = "Nur nicht installierte Komponenten anzeigen";
    map["web_compcount1"] = "";
    // The blanks on both sides keep the numbers apart. With 3 selected out of 12, this text and
    // web_compcount3 give "3 von 12 ausgewählt", so the selected count has to come first and the
    // total second.
    map["web_compcount2"] = " von ";
    map["web_compcount3"] = " ausgewählt";
    map["web_components_deps_intro1"] = "Für die Installation der ausgewählten Komponenten müssen auch die folgenden Komponenten installiert werden:";
    map["web_components_deps_intro2"] = "";
    // Ends in a blank because the name follows it, as in "Für X". Japanese puts its word after the
    // name instead and therefore has an entry for this key in places.
    map["web_compdep_for"] = "Für ";
    map["web_components_deps_outtro"] = "Um alle erforderlichen Komponenten zu installieren, klicken Sie auf Weiter. Um die Installation von Komponenten abzubrechen, deaktivieren Sie die entsprechenden Kontrollkästchen.";
    map["web_install_product_legend1"] = "Status der Komponenten: ";
    // This and the next two texts are the states listed after the "Status der Komponenten: "
    // heading. They start in lower case because they continue that line, except where a noun comes
    // first.
    map["web_install_product_legend2"] = "aktuell";
    map["web_install_product_legend3"] = "Updates verfügbar";
    map["web_install_product_legend4"] = "nicht installiert";
    map["web_cancel_modifying"] = "Ändern abbrechen";
    map["web_cancel_updating"] = "Aktualisieren abbrechen";
    map["web_ac_cancel_confirm"] =
        "Es wurden noch nicht alle Komponenten hinzugefügt.\\nWollen Sie den Vorgang dennoch abbrechen?";
    map["web_uc_cancel_confirm"] =
        "Es wurden noch nicht alle Komponenten aktualisiert.\\nWollen Sie den Vorgang dennoch abbrechen?";

    // Component settings page "/cp.html"
    map["web_components_params"] = "Für einige der zur Installation oder zum Upgrade ausgewählten Komponenten müssen Sie bestimmte Parameter angeben. Alle Felder sind Pflichtfelder.";
    map["web_bad_param_values"] = "Einige Felder sind leer oder enthalten ungültige Werte. Bitte geben Sie die erforderlichen Informationen an.";
    map["web_params_note"] = "Alle Felder sind Pflichtfelder";
    // Word for word the same as web_iup_cancel_confirm, but stored separately for the component
    // settings page. Edit both together, and keep the doubled backslash.
    map["web_install_cancel_confirm"] =
        "Die Produktinstallation ist noch nicht abgeschlossen.\\nDennoch abbrechen?";
    map["web_err_pl_responce_no_prodname"] = "Fehlerhafte Antwort vom Backend: der Produktname fehlt.";

    // Installation progress page "/install_progress.html"
    map["web_progress_caption"] = "Verarbeitete Produkte:";
    map["web_progress_page"] = "Installationsfortschritt";
    map["web_progress_install"] = "Installieren";
    // Carries no colon, unlike web_upgrade_to, and no blank at the end, so the separator before a
    // version has to come from the place that writes it.
    map["web_progress_upgrade"] = "Upgrade auf";
    map["web_progress_waiting"] = "Warten...";
    map["web_inprogress"] = "In Bearbeitung...";
    // Finished state of an installation; web_progress_upgraded is its counterpart for an upgrade.
    // Both contrast with the waiting and in-progress texts above, which end in dots.
    map["web_progress_installed"] = "Installiert";
    map["web_progress_upgraded"] = "Upgrade durchgeführt";
    map["web_operations_log"] = "Vorgangsprotokoll:";
    // The 30 minutes are fixed in the sentence, so a different inactivity limit needs a new
    // wording here and in the other languages.
    map["web_progress_inactivity"] = "Hinweis: Nach 30 Minuten Inaktivität schließt das Installationsprogramm automatisch. In solch einem Fall müssen Sie das Installationsprogramm neu starten.";
    // Ends in a colon because the description of the action comes next, for example "Installation
    // anhalten" from web_ask_once_stop. The texts for the possible actions are the four at the end
    // of this group.
    map["web_ask_once_address"] = "Die geöffnete Adresse ändert, was das Installationsprogramm tut:";
    map["web_ask_once_only_yours"] = "Fahren Sie nur fort, wenn Sie diese Adresse selbst eingegeben oder gewählt haben. Auch eine Seite einer anderen Website kann sie enthalten.";
    map["web_ask_once_go_on"] = "Fortfahren";
    map["web_ask_once_back"] = "Zurück zum Installationsprogramm";
    // The wording deliberately leaves the origin open: a missing mark shows only that the address
    // did not come from one of the installer's own links or forms. A user who typed it gets the
    // same question, so the text must not claim that another site was involved.
    map["web_ask_once_why"] = "Das Installationsprogramm fragt nach, weil die Adresse ohne das Kennzeichen kam, das seine eigenen Seiten jedem Link und Formular mitgeben: Es kann nicht erkennen, ob Sie sie geöffnet haben oder eine Seite einer anderen Website.";
    map["web_ask_once_stop"] = "Installation anhalten";
    map["web_ask_once_clear"] = "Auswahl der Produkte und Komponenten verwerfen";
    // Ends in a blank because the chosen language follows; web_ask_once_go_to does the same for
    // its destination. The stop and clear texts take no value and end without one.
    map["web_ask_once_language"] = "Sprache umstellen auf ";
    map["web_ask_once_go_to"] = "Weiter zu: ";

    // Keys that nothing shows
    map["web_ports_product_sn"] = "Mit dem Produkt gelieferten Ports-Snapshot verwenden";
    map["web_global_params"] = "Globale Konfiguration für alle ausgewählten Produkte";
    // A complete key in its own right, although it is also the beginning of the longer
    // web_err_pl_responce_ keys. It gives the general failure, while the longer ones each name
    // what is wrong with the reply.
    map["web_err_pl_responce"] = "Die Produktliste kann nicht abgerufen werden.";
    map["web_err_pl_responce_no_products"] = "Fehlerhafte Antwort vom Backend: keine Produktliste vorhanden.";
    map["web_err_pl_responce_no_prodid"] = "Fehlerhafte Antwort vom Backend: die Produktkennung fehlt.";

    // The progress page after a stop
    map["web_installation_stopped"] = "Die Installation wurde angehalten, bevor sie abgeschlossen war.";
}
