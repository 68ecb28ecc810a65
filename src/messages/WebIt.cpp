/*
 * Fills the member map with the Italian wording of the web pages, one fixed text per key. The
 * method only assigns: it takes no input and no entry depends on another, so lines can be moved
 * without changing the result. loadWebJa writes the same member under the same web_ keys, so
 * running both on one object leaves the later call's wording wherever keys coincide. Many entries
 * are sentence fragments, and their outer spaces, lower-case openings and missing full stops
 * belong to the sentence assembled around them. A %s marks the spot for a value known only at run
 * time.
 */
#include "../common/Messages.h"

// Italian web group. The pages insert these texts unescaped; the cancel confirmations stand
// in the form of a single-quoted script string (backslash-n breaks the dialog's line, each
// apostrophe is escaped).
void Messages::messages_rep::loadWebIt() {
    // The compiler halves each double backslash: L\\'aggiunta is stored as L\'aggiunta, which a
    // script reads as L'aggiunta, and \\n is stored as a backslash plus n. With a single backslash
    // here, the apostrophe would reach the script bare and end its string early, and a real line
    // break would land inside the quotes, which is a script syntax error.
    map["web_ac_cancel_confirm"] = "L\\'aggiunta dei componenti non è stata completata.\\nAnnullare comunque?";
    map["web_add_components"] = "Aggiungi componenti";
    map["web_add_components_intro"] = "Aggiungi componenti del prodotto";
    map["web_add_components_rem"] = "Aggiungi componenti a un prodotto installato";
    // Breaks off after "di" with no trailing space, so the text that completes the sentence needs
    // a separator from outside this entry.
    map["web_vantrell_using"] = "Usando l'Installer di Prodotti Corvane, accetti di";
    map["web_bad_fields_values"] = "Alcuni campi contengono valori non validi. Specificare valori corretti.";
    // The bounds are wording only: 65535 is the highest 16-bit port number, and 0 is left out. A
    // check that leads to this message has to use the same range, or the user is told the wrong
    // limits.
    map["web_bad_proxy_port"] = "Specificare un numero di porta da 1 a 65535.";
    map["web_bad_login"] =
        "Impossibile eseguire l'accesso. Verifica di aver inserito il nome utente e la password corretti e che l'account utente esista nel sistema.";
    map["web_bad_param_values"] =
        "Alcuni campi sono vuoti o contengono valori non validi. Specificare le informazioni richieste.";
    map["web_bestwith_intro"] =
        "Le versioni del prodotto selezionate non funzionano bene insieme. Ti consigliamo di selezionare le versioni del prodotto come segue:";
    // Quotes a control by its label, so "Continua" must stay identical to web_continue.
    // web_components_deps_outtro quotes the same label and has to change with it.
    map["web_bestwith_outtro"] =
        "Seleziona altre versioni del prodotto oppure fai clic su Continua per procedere con le versioni selezionate.";
    map["web_cancel_installation"] = "Annulla l'installazione";
    map["web_cancel_modifying"] = "Annulla la modifica";
    map["web_cancel_updating"] = "Annulla l'aggiornamento";
    map["web_caption"] = "Installer di Prodotti Corvane";
    // Starts in lower case because it continues a sentence: web_try_reconnect, web_warn_server_or,
    // this text and web_warn_server_end together read "Riprovare la connessione, oppure verificare
    // le impostazioni del server degli aggiornamenti."
    map["web_check_settings"] = "verificare le impostazioni del server degli aggiornamenti";
    map["web_compcount1"] = "";
    // The count pieces carry their own spaces, so numbers can be set directly against them: 3 and
    // 10 give "3 di 10 selezionati". Trimming either piece would glue a number to a word.
    map["web_compcount2"] = " di ";
    map["web_compcount3"] = " selezionati";
    // The component's name goes after this word, hence the trailing space. Japanese needs the
    // reverse order, and web_compdep_for there opens with a space instead.
    map["web_compdep_for"] = "Per ";
    map["web_components_add"] =
        "Seleziona i componenti da aggiungere. I componenti già installati sono selezionati automaticamente. Se ci sono componenti alternativi, quelli attualmente selezionati sono contrassegnati da un asterisco (*).";
    map["web_components_all_deselect"] = "Nessuno";
    map["web_components_all_select"] = "Seleziona tutto";
    map["web_components_deps_intro1"] =
        "L'installazione dei componenti selezionati richiede che vengano installati anche i seguenti componenti:";
    map["web_components_deps_intro2"] = "";
    map["web_components_deps_outtro"] =
        "Per installare tutti i componenti richiesti, fai clic su Continua. Per annullare l'installazione dei componenti, deseleziona le caselle corrispondenti.";
    map["web_components_intro"] =
        "Seleziona i componenti da installare o aggiornare. Deseleziona le caselle dei componenti che non vuoi installare o aggiornare. Se una nuova versione del prodotto contiene componenti alternativi, il componente attualmente in uso è contrassegnato da un asterisco (*).";
    map["web_components_params"] =
        "Alcuni componenti selezionati per l'installazione o l'aggiornamento richiedono di specificare alcuni parametri. Tutti i campi sono obbligatori.";
    map["web_components_update"] =
        "Di seguito è riportato l'elenco dei componenti per cui sono disponibili aggiornamenti. Seleziona i componenti da aggiornare.";
    map["web_continue"] = "Continua";
    map["web_copyright"] = "Diritti d'autore 1999-2010 Corvane";
    map["web_copyright_notice"] = "Tutti i diritti riservati.";
    map["web_discard_changes"] = "Annulla le modifiche";
    map["web_download_from"] = "Scarica i file di installazione da";
    // The spelling "responce" is part of the key. Keys match character by character and loadWebJa
    // uses the same spelling, so changing it in one place would separate this text from lookups
    // made under the old key.
    map["web_err_pl_responce_no_prodname"] =
        "Risposta errata dal processo di installazione: manca il nome del prodotto.";
    map["web_err_pl_responce_no_root"] = "Risposta errata dal processo di installazione: manca l'elemento radice.";
    // "status" stays untranslated because it is the literal name of the attribute, which a reader
    // can then search for in the response itself.
    map["web_err_pl_responce_no_status"] = "Risposta errata dal processo di installazione: manca l'attributo status.";
    map["web_err_pl_responce_wrong_root"] = "Risposta errata dal processo di installazione: elemento radice errato.";
    map["web_freebsd_ports"] = "Porte di FreeBSD";
    map["web_inprogress"] = "In corso...";
    map["web_installation_type"] = "Tipologia d'installazione:";
    map["web_installed_version"] = "Versione installata:";
    map["web_installer_settings"] = "Impostazioni dell'installer";
    // Same wording as web_iup_cancel_confirm, but stored separately: an edit to one does not reach
    // the other. Both need the escaped apostrophe and the doubled backslash before n.
    map["web_install_cancel_confirm"] = "L\\'installazione del prodotto non è completata.\\nAnnullare comunque?";
    map["web_install_product_legend1"] = "Stato dei componenti: ";
    // This state and the two after it are in lower case because they continue the line opened by
    // web_install_product_legend1, as in "Stato dei componenti: aggiornato".
    map["web_install_product_legend2"] = "aggiornato";
    map["web_install_product_legend3"] = "aggiornamenti disponibili";
    map["web_install_product_legend4"] = "non installato";
    map["web_instead_of"] = "Hai selezionato: ";
    map["web_ins_upg_product"] = "Installa o aggiorna il prodotto";
    map["web_ins_upg_product_rem"] = "Installa un nuovo prodotto o aggiorna uno esistente";
    map["web_interface_language"] = "Lingua dell'interfaccia";
    map["web_intro1"] = "Installare e aggiornare i prodotti Corvane con";
    // Completes web_intro1, which ends in "con". The product name is written out again here, in
    // web_caption, web_vantrell_using and both web_selfupgrade_prepare and web_selfupgrade_ready,
    // so a new name has to be entered in each of them.
    map["web_intro2"] = "Installer di Prodotti Corvane";
    map["web_iup_cancel_confirm"] = "L\\'installazione del prodotto non è completata.\\nAnnullare comunque?";
    map["web_language"] = "Lingua";
    map["web_local_media"] = "Supporto locale";
    map["web_local_path"] = "Percorso assoluto del file .inf3 ";
    map["web_login"] = "Nome utente";
    map["web_mastersite_hint"] = "Un URL o un percorso locale per riga";
    map["web_mastersite_override"] = "Sostituire la posizione predefinita dei file di distribuzione con la seguente";
    map["web_mirror_server"] = "Server mirror";
    // Asks for the directory that holds the .inf3 file, whereas web_local_path asks for the path
    // of the file itself. Swapping the two wordings would make users enter a value of the wrong
    // kind.
    map["web_mirror_url"] = "URL della directory con il file .inf3 ";
    map["web_official_server"] = "Server ufficiale degli aggiornamenti Corvane";
    map["web_operations_log"] = "Registro delle operazioni:";
    map["web_params_note"] = "Tutti i campi sono obbligatori";
    map["web_password"] = "Password";
    map["web_ports_cvsup"] = "Aggiorna le porte con l'utility cvsup";
    // Continues web_ports_cvsup, giving "Aggiorna le porte con l'utility cvsup dall'URL". Neither
    // piece holds the space between them, so it has to come from the page.
    map["web_ports_cvsup_url"] = "dall'URL";
    map["web_ports_snapshot"] = "Usa lo snapshot delle porte";
    map["web_ports_tarball"] = "URL dell'archivio della collezione di porte di FreeBSD";
    map["web_ports_unpack_dir"] = "Estrai la collezione di porte nella directory";
    map["web_preferences_page"] = "Sorgente degli aggiornamenti e impostazioni di installazione";
    map["web_preview_components"] = "Anteprima della selezione dei componenti";
    // The two literals are joined by the compiler into one text. Here \n has a single backslash,
    // so a real line break is stored, and the apostrophe is bare: unlike the cancel confirmations,
    // this text is not in the form of a script string.
    map["web_products_allready_installed"] =
        "Le ultime versioni dei prodotti sono già installate.\n"
        "L'installazione non proseguirà.";
    // Holds exactly one %s, as the Japanese text does. With "X 2.0" it reads "La configurazione di
    // X 2.0 non è ancora stata eseguita", so a rewording must keep one placeholder and let a bare
    // name fit in its place.
    map["web_release_setup_owed"] = "La configurazione di %s non è ancora stata eseguita: l'installazione di questa versione la esegue.";
    map["web_products_summary"] = "Riepilogo dei prodotti:";
    map["web_product_details"] = "Descrizione del prodotto";
    map["web_product_not_installed"] = "Non installato";
    map["web_product_source"] = "Sorgente dei prodotti e degli aggiornamenti Corvane";
    map["web_product_update_avail"] = "Sono disponibili aggiornamenti dei componenti";
    map["web_product_upgrade_avail"] = "Ultima versione disponibile:";
    map["web_prodversion_details"] = "Dettagli";
    map["web_progress_caption"] = "Prodotti elaborati:";
    map["web_progress_page"] = "Avanzamento dell'installazione";
    // The 30 minutes are plain text, not read from a setting. If the idle limit changes, this
    // entry and its Japanese counterpart both have to be edited.
    map["web_progress_inactivity"] =
        "Nota: l'Installer si chiude automaticamente dopo 30 minuti di inattività. In tal caso, per continuare a lavorare, dovrai avviare di nuovo l'Installer.";
    // Opens a prompt whose colon expects the requested action next. The wording for such actions
    // is in web_ask_once_stop, web_ask_once_clear, web_ask_once_language and web_ask_once_go_to.
    map["web_ask_once_address"] = "L'indirizzo aperto modifica ciò che fa il programma di installazione:";
    map["web_ask_once_only_yours"] = "Continuare solo se l'indirizzo è stato digitato o scelto da voi. Anche una pagina di un altro sito può contenerlo.";
    map["web_ask_once_go_on"] = "Continua";
    map["web_ask_once_back"] = "Torna al programma di installazione";
    map["web_ask_once_why"] = "Il programma di installazione lo chiede perché l'indirizzo è arrivato senza il contrassegno che le sue pagine danno a ogni link e modulo: non può sapere se l'avete aperto voi o una pagina di un altro sito.";
    map["web_ask_once_stop"] = "Interrompi l'installazione";
    map["web_ask_once_clear"] = "Annulla la scelta di prodotti e componenti";
    // Ends in a space because the chosen language follows, as in "Cambia la lingua in Italiano".
    // web_ask_once_go_to is open at the end in the same way.
    map["web_ask_once_language"] = "Cambia la lingua in ";
    map["web_ask_once_go_to"] = "Continua con: ";
    map["web_progress_install"] = "Installa";
    map["web_progress_installed"] = "Installato";
    // Has no colon, unlike web_upgrade_to, so the two are not interchangeable even though the
    // words are the same.
    map["web_progress_upgrade"] = "Aggiorna a";
    map["web_progress_upgraded"] = "Aggiornato";
    map["web_progress_waiting"] = "In attesa...";
    map["web_proxy_address"] = "Indirizzo e porta del proxy";
    map["web_proxy_auth"] = "Richiedi autenticazione";
    map["web_proxy_using"] = "Connetti tramite un proxy";
    // This text is markup, so its tags have to stay balanced. The \" pairs only protect the quotes
    // from the C++ literal: the page receives href="preferences.html". The link target is part of
    // the translation and must follow that page if it is renamed, and the single %s has to survive
    // any rewording.
    map["web_releases_no_avail"] =
        "Non ci sono prodotti disponibili per il tuo sistema operativo<br>( %s )<br> dalla sorgente selezionata. <br><br>Puoi provare ad <a href=\"preferences.html\">usare un'altra sorgente</a>.<br>";
    map["web_required_preferences"] = " - campi obbligatori";
    map["web_save_preferences"] = "Salva";
    map["web_select_products"] = "Seleziona i prodotti da installare o aggiornare:";
    // Cut before the word to click, so that web_selfupgrade_autorefresh2 alone can be made the
    // link. In sequence the three pieces end "seguire questo link." and the space before "link"
    // comes from this entry.
    map["web_selfupgrade_autorefresh1"] =
        "Questa pagina verrà automaticamente aggiornata tra poco. <br>Se si rilevano difficoltà, seguire questo ";
    map["web_selfupgrade_autorefresh2"] = "link";
    map["web_selfupgrade_autorefresh3"] = ".";
    map["web_selfupgrade_prepare"] = "Download della nuova versione dell'Installer di Prodotti Corvane...";
    map["web_selfupgrade_ready"] = "L'Installer di Prodotti Corvane è stato aggiornato.";
    map["web_short_intro"] = "Installare e aggiornare i prodotti Corvane";
    map["web_short_or_intro"] = "Installare o aggiornare i prodotti Corvane";
    map["web_show_only_installed"] = "Mostra solo i componenti non installati";
    map["web_storage_directory"] = "Salva i file di installazione nella directory";
    map["web_submit_user"] = "Accedi";
    map["web_summary_page"] = "Riepilogo";
    map["web_terms_conditions"] = "Termini e condizioni";
    map["web_try_reconnect"] = "Riprovare la connessione";
    map["web_uc_cancel_confirm"] = "L\\'aggiornamento dei componenti non è completato.\\nAnnullare comunque?";
    map["web_update_components"] = "Aggiorna componenti";
    map["web_update_components_intro"] = "Aggiorna i componenti del prodotto";
    map["web_update_components_rem"] = "Aggiorna i componenti per cui sono disponibili aggiornamenti";
    map["web_upgrade_to"] = "Aggiorna a:";
    map["web_user_notice"] =
        "Devi accedere con un account utente del sistema operativo. L'account deve avere il diritto di installare software.";
    map["web_wait_note"] = "Caricamento della configurazione del sistema... Potrebbero essere necessari alcuni minuti";
    map["web_warn_server"] =
        "Al momento il server degli aggiornamenti non è raggiungibile. Per questo motivo non è possibile mostrare informazioni sui prodotti e sugli aggiornamenti disponibili o già installati, né eseguire alcuna operazione.";
    map["web_warn_server_end"] = ".";
    // Brings its own comma but no trailing space, so the alternative that follows needs a
    // separator from the page.
    map["web_warn_server_or"] = ", oppure";
    // Stands between two names, with a space on each side: "A funziona meglio con B". Both values
    // fit at the ends here, while the Japanese text has to take the second one in its middle.
    map["web_works_better"] = " funziona meglio con ";

    // The progress page after a stop
    map["web_installation_stopped"] = "L'installazione è stata interrotta prima di essere completata.";
}
