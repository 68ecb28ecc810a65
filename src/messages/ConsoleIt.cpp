/*
 * Fills the message table with Italian text for the console, one assignment per key. Some values
 * are whole messages, some are templates whose %s places take run-time values, and some are
 * fragments that begin or end with a space, a quote or a line break because other text is joined
 * to them. The compiler merges adjacent literals with nothing in between, so every space or line
 * break wanted in the output stands inside the quotes. The assignments don't depend on one
 * another, but key spelling, the number and order of %s, and the menu letters must agree with the
 * code that uses them.
 */
#include "../common/Messages.h"

// Italian console group: the program's name, wizard pages and prompts, run and report lines
// and the command-line help (usage10, usage20 and usage30 printed one after another). Keys it
// lacks keep their English text.
void Messages::messages_rep::loadConsoleIt() {
    map["added_comps_by_deps"] =
        "I seguenti componenti verranno installati perché sono richiesti dai componenti selezionati:";
    map["Vantrell"] = "Installer dei Prodotti Corvane.";
    map["checking_comps_status"] = "Verifica dello stato dei componenti del prodotto...";
    map["checking_deps"] = "Verifica della risoluzione delle dipendenze dei pacchetti.";
    map["check_system_packages"] = "Verifica dei pacchetti installati...";
    // The key is an identifier, not text, and is matched as written, double l included. Respelling
    // it here alone would file the Italian sentence under a different key and leave the old key
    // with whatever text it had before.
    map["components_allready_installed"] =
        "Nel sistema sono già installati l'ultima versione del prodotto e tutti i componenti selezionati. L'installazione non proseguirà.";
    map["components_atleast_one"] = "Selezionare almeno un componente.";
    // The word "questi" points back to a list of components, so this question makes sense only
    // after one. It fits the list headed by components_uncheck_also, just as
    // components_select_them fits the one headed by components_need_also. Swapping the two
    // questions would offer the opposite action.
    map["components_deselect_them"] = "Vuoi deselezionare anche questi?";
    map["components_need_also"] = "Il componente selezionato funziona solo insieme ai seguenti componenti:";
    map["components_page_body1"] = "Mostra i componenti del prodotto:";
    // The %s takes the product name. components_page_body3 is the same prompt without a name, so a
    // change of wording here belongs there too.
    map["components_page_body2"] = "Selezionare i componenti di %s da installare:";
    map["components_page_body3"] = "Selezionare i componenti da installare:";
    // By console custom the letter in brackets is the answer a bare Enter stands for: L, back to
    // the primary list, inside a group, and N, next page, in components_page_bottom_bottom_main.
    // The text ends in a space and no line break, so the typed answer stays on the prompt's line.
    map["components_page_bottom_bottom_group"] = "Digita un numero o un carattere per l'azione desiderata [L]: ";
    map["components_page_bottom_bottom_main"] = "Digita un numero o un carattere per l'azione desiderata [N]: ";
    // The letters are what the user types, not abbreviations of the Italian words: L goes with
    // "Torna alla lista" and Q with "Annulla". Translate the descriptions freely, but leave the
    // letters as the input handling expects them.
    map["components_page_bottom_head_group"] =
        "(A) Seleziona tutto, (D) Deseleziona tutto,\n"
        "(L) Torna alla lista di componenti primari, (Q) Annulla l'installazione\n";
    map["components_page_bottom_head_main"] =
        "N) Pagina avanti; P) Indietro; Q) Annulla l'installazione;\n"
        "A) Seleziona tutto; D) Deseleziona tutto;\n";
    map["components_page_bottom_toggle_components"] =
        "Per selezionare o deselezionare un componente, inserire il suo numero;\n";
    // A number on this list can stand for a component or for a group, which is why the text names
    // two outcomes: a component is switched on, a group is opened for viewing.
    map["components_page_bottom_toggle_groups"] =
        "Inserire un numero per attivare il componente o per visualizzare il gruppo;";
    map["components_page_hdr"] = "Lista dei componenti primari";
    // Ends in "di " so that the product name can be appended. components_page_hdr is the complete
    // heading for use without a name.
    map["components_page_hdr1"] = "Lista dei componenti principali di ";
    // The first value is the number selected and the second the total: 3 and 12 give "3 di 12
    // componenti selezionati". The places are %s, not %d, so the numbers have to arrive in text
    // form.
    map["components_page_num_selected"] = "%s di %s componenti selezionati";
    map["components_select_them"] = "Vuoi selezionare anche questi?";
    map["components_uncheck_also"] = "I seguenti componenti funzionano solo insieme al componente deselezionato:";
    // In the messages about the ports collection, "porta" means a FreeBSD port, a recipe for
    // building a piece of software, and not a network port. The proxy messages use the same
    // Italian word for a TCP port number, so a search and replace on the word would mix the two.
    map["deploying_prodports"] = "Distribuzione delle porte del prodotto...";
    map["deploying_sysports"] = "Distribuzione della collezione di porte di sistema...";
    // The %s takes the path of the log file and is followed directly by a full stop, so the value
    // should not bring its own punctuation.
    map["deps_long_report"] =
        "Si sono verificati anche altri problemi. Per i dettagli,\n"
        "consultare il file di log: %s.\n";
    map["deps_report_head"] = "Le seguenti cause potrebbero aver provocato l'errore di installazione:";
    // The literal stops inside an open single quote. The directory name and the closing quote both
    // have to come from whatever is printed next.
    map["diskspace_page_body1"] =
        "I pacchetti del prodotto e del sistema operativo verranno scaricati e salvati nella directory '";
    // Like diskspace_page_body3, this is a label that ends in a colon and a space, ready for the
    // amount to follow on the same line. The unit must come with the amount, since the label names
    // none.
    map["diskspace_page_body2"] = "Spazio su disco richiesto: ";
    map["diskspace_page_body3"] = "Spazio su disco disponibile: ";
    map["diskspace_page_bottom"] =
        "N) Pagina avanti; P) Indietro; Q) Annulla l'installazione\n"
        "Seleziona un'azione [N]: ";
    map["diskspace_page_hdr"] = "Spazio su disco";
    map["downloading_ports_index"] = "Download del file di indice delle porte...";
    // Completes the sentence begun by download_file, which is why it starts in lower case:
    // "Download del file", a file name, then "è terminato." download_file supplies the space
    // before the name, but neither fragment supplies the one after it.
    map["download_done"] = "è terminato.";
    map["download_file"] = "Download del file ";
    map["error_rep_again"] = "Riprovare più tardi a installare i pacchetti.";
    // The three error_supp_ messages grade the advice. The _none text says to solve the problem
    // and retry, this one says the same but adds product support as a fallback, and the _need text
    // sends the user to support straight away.
    map["error_supp_maybe"] =
        "Risolvere il problema e riprovare a installare i pacchetti.\n"
        "Se non riesci a risolvere il problema da solo, rivolgiti al supporto tecnico del prodotto.";
    map["error_supp_need"] = "Contattare il supporto tecnico del prodotto.";
    map["error_supp_none"] = "Risolvere il problema e riprovare a installare i pacchetti.";
    // The three error_sys_ messages describe the state of the server after a failed run. This one
    // warns that software may not work, the _stable text says merely that some packages were not
    // installed, and the _unsure text says that too and asks the user to check the system's
    // services. Mixing them up would alarm or reassure the user wrongly.
    map["error_sys_broken"] = "Attenzione! Il software potrebbe non funzionare.";
    map["error_sys_stable"] = "Non tutti i pacchetti sono stati installati.";
    map["error_sys_unsure"] =
        "Attenzione! Non tutti i pacchetti sono stati installati.\n"
        "Verificare che i servizi del sistema funzionino.";
    map["err_apt_reference"] =
        "Attenzione: il file di configurazione dell'Installer di Prodotti Corvane contiene un riferimento errato al repository dei pacchetti APT. Per questo motivo il repository non verrà replicato.";
    // The closing space is there for the file name that follows. err_port_mtime,
    // err_read_port_options, err_rm_tmpdir and err_set_port_options end the same way, while
    // err_get_free_space ends in a colon and a space for a reason. Trimming such a space would
    // glue the value to the last word.
    map["err_chk_md5"] = "Impossibile calcolare il checksum del file ";
    // The message opens with the first value, and the second stands in escaped double quotes as
    // the dependency that found no solution. The places carry no numbers, so an Italian rewording
    // has to keep the values in this order.
    map["err_dep_from_pkg_unresolved"] =
        "%s: Nessuna soluzione adatta trovata\n"
        "per la dipendenza \"%s\".\n";
    map["err_downl_ports_index"] = "Attenzione: impossibile scaricare il file di indice delle porte.";
    map["err_get_free_space"] = "Attenzione! Impossibile determinare lo spazio libero su disco: ";
    map["err_no_packages"] = "Non hai specificato quali pacchetti devono essere installati.";
    map["err_no_pagers"] = "Attenzione: nel sistema non è stata trovata né l'utility 'less' né l'utility 'more'.";
    // Has no full stop because a reason follows: err_pkg_depconfl starts with "perché" and
    // err_pkg_fileconfl with "a causa del", both in lower case, and either can end the sentence.
    // The space or line break between the two parts is in neither text.
    map["err_pkg_clash"] = "Non è stato possibile installare i pacchetti \"%s\" e \"%s\" contemporaneamente";
    map["err_pkg_depconfl"] = "perché \"%s\" è in conflitto con \"%s\".";
    // Takes three values in this order: the package, the version asked for, and the version now
    // installed. With foo, 1.0 and 2.0 it refuses to bring foo down to 1.0 because 2.0 is
    // installed. Swapping the two versions would still read well but state the reverse.
    map["err_pkg_downgrade"] =
        "Impossibile eseguire il downgrade del pacchetto '%s' alla versione %s:\n"
        "la versione %s è attualmente installata.";
    map["err_pkg_fileconfl"] = "a causa del conflitto con il file \"%s\"";
    map["err_port_mtime"] = "Impossibile ottenere la data di creazione della porta da ";
    map["err_read_node_kvlist"] = "Attenzione: impossibile leggere l'elenco dei modelli dal nodo.";
    map["err_read_port_options"] = "Attenzione: impossibile leggere le opzioni predefinite della porta ";
    map["err_read_prodsinfo"] = "Impossibile leggere le informazioni sul prodotto dal file";
    map["err_rm_tmpdir"] = "Attenzione! Impossibile rimuovere la directory temporanea ";
    map["err_send_mail"] = "Attenzione: impossibile inviare per e-mail il rapporto di installazione.";
    map["err_set_port_options"] = "Attenzione: impossibile impostare le opzioni della porta ";
    map["err_set_proxyvar"] = "Attenzione: impossibile impostare la variabile d'ambiente http_proxy.";
    map["err_update_binindex"] = "Attenzione: impossibile aggiornare gli indici della collezione di porte.";
    map["err_update_pkg_dbase"] = "Attenzione: impossibile aggiornare il database dei pacchetti installati.";
    map["err_update_ports_binindex"] = "Attenzione: impossibile aggiornare l'indice binario della collezione di porte.";
    map["err_bxagent_connect"] = "Attenzione: impossibile connettersi a BXAgent.";
    // The counterpart of err_bxagent_connect for when a cause is known. It ends in a colon and a
    // space for the cause, where the other is a finished sentence.
    map["err_bxagent_connect_rsn"] = "Attenzione! Impossibile connettersi a BXAgent: ";
    map["err_bxagent_resp"] = "Attenzione: da BXAgent è arrivata una risposta malformata.";
    map["kvlist_to_install"] = "I seguenti modelli verranno installati nel Container:";
    map["kvlist_to_upgrade"] = "I seguenti modelli del Container verranno aggiornati:";
    map["freebsd_configurator_remove_packages"] = "Rimozione dei pacchetti in conflitto con il prodotto...";
    // Announces that the step can take up to an hour. Without the hint a user could take the long
    // wait for a hang and stop the run.
    map["gen_ports_index"] = "Creazione del file di indice delle porte. L'operazione può durare fino a un'ora.";
    // Starts and ends with an empty line, which sets the address apart from the surrounding
    // console output. The %s takes the full address, since the text adds no scheme or host of its
    // own.
    map["goto_webinterface_url"] =
        "\n"
        "L'interfaccia web è ora avviata.\n"
        "Apri %s nel tuo browser.\n"
        "\n";
    map["hello_page_body1"] =
        "Questa procedura guidata ti accompagnerà nell'installazione o nell'aggiornamento. Prima\n"
        "di installare o aggiornare i prodotti Corvane, esegui un backup dei tuoi dati.";
    // Names the keys N and Q in running text, so it must be changed together with
    // hello_page_bottom, which offers the same letters as a menu.
    map["hello_page_body2"] =
        "Per iniziare l'installazione o l'aggiornamento, premi N e quindi Invio.\n"
        "Per uscire dall'installer, premi Q e quindi Invio.";
    // There is no %s in this notice: the address of the terms of use is part of the translated
    // text and has to be edited here if it changes. The backup advice repeats that of
    // hello_page_body1, so the two should stay in agreement.
    map["hello_page_body3"] =
        "------ IMPORTANTE ------\n"
        "\n"
        "* Prima di installare o aggiornare i prodotti Corvane, esegui un backup dei tuoi dati.\n"
        "\n"
        "* Le nuove installazioni dei prodotti vanno eseguite solo su server puliti.\n"
        "Per una nuova installazione deve essere installato soltanto il sistema\n"
        "operativo con l'opzione di rete.\n"
        "Corvane non risponde dei danni causati dall'installazione dei prodotti\n"
        "su un server che non abbia un'installazione pulita del sistema operativo\n"
        "per il quale l'installazione del prodotto è stata pensata.\n"
        "\n"
        "Usando questa procedura guidata, accetti le condizioni d'uso di Corvane,\n"
        "pubblicate all'indirizzo http://www.corvane.example/legal/terms-of-use/\n"
        "Leggile prima di continuare.";
    map["hello_page_bottom"] =
        "N) Pagina successiva; Q) Annulla l'installazione\n"
        "Seleziona un'azione [N]: ";
    map["hello_page_hdr"] = "Benvenuto nella procedura guidata di installazione e aggiornamento di Corvane!";
    // Ends with a question, so it suits a run in which someone can answer. The explanation before
    // it says what a yes means: the check is skipped and success is no longer assured.
    map["hostname_check_failed"] =
        "Il nome host deve risolversi nell'indirizzo IP corretto del server, a meno che non si usi la traduzione degli indirizzi di rete (NAT).\n"
        "\n"
        "Esci dall'Installer di Prodotti Corvane, correggi il problema di risoluzione del nome host\n"
        "e poi riprova l'installazione.\n"
        "Puoi saltare la verifica del nome host e continuare l'installazione; tuttavia,\n"
        "in questo caso l'installer non può garantire che l'installazione riesca.\n"
        "Vuoi continuare?";
    // The counterpart of hostname_check_failed for a run that goes on without asking. It states
    // that the installation continues, and its %s has a line to itself for the details of the
    // failed check.
    map["ignored_hostname_chk"] =
        "Attenzione: verifica del nome host non riuscita.\n"
        "%s\n"
        "Il nome host deve risolversi nell'indirizzo IP corretto del server, tranne nei\n"
        "casi in cui si usa la traduzione degli indirizzi di rete (NAT).\n"
        "L'installer proseguirà l'installazione senza la verifica del nome host;\n"
        "tuttavia, il prodotto potrebbe non essere installato correttamente.\n";
    map["indexing_prod_ports"] = "Aggiunta delle porte del prodotto all'indice delle porte...";
    map["installing_pkglist"] = "Installazione dei seguenti pacchetti:";
    map["installing_using_kv"] = "Installazione del componente selezionato con i modelli KV.";
    // The key has three l's in a row and has to keep them, for the same reason as
    // components_allready_installed.
    map["installling_pkgs"] = "Installazione dei pacchetti";
    // Tells of a new build and asks whether to install it, so an answer must be read after it.
    // new_build_avail gives the same news as a plain warning with no question.
    map["install_again"] =
        "Avviso: durante l'installazione dei pacchetti da parte dell'Installer di Prodotti Corvane è stata pubblicata una nuova build del prodotto.\n"
        "Vuoi installarla?";
    map["install_cvsup"] = "Installazione dell'utility cvsup...";
    map["install_error"] = "Errore di installazione: ";
    // The messages for single steps (this one, install_install_port, install_remove and
    // install_upgrade_port) end in a space so that the name of the package or port can follow.
    // install_ok and install_start stand on their own.
    map["install_install_package"] = "Installazione del pacchetto ";
    map["install_install_port"] = "Installazione della porta ";
    map["install_ok"] = "I pacchetti sono stati installati correttamente.";
    map["install_portupgrade"] = "Installazione dell'utility portupgrade...";
    map["install_remove"] = "Rimozione del pacchetto ";
    map["install_start"] = "Avvio dell'installazione dei pacchetti";
    map["install_upgrade_port"] = "Aggiornamento della porta ";
    map["insttypes_page_body"] = "Tipologie d'installazione del prodotto:";
    // Besides the letters, this menu accepts a number, which may pick either an installation type
    // or another product. The last line carries the prompt and has no line break, so nothing
    // should be printed between it and the user's answer.
    map["insttypes_page_bottom"] =
        "N) Continua l'installazione con la tipologia selezionata; P) Accedi alla pagina precedente; Q) Annulla l'installazione;\n"
        "L) Visualizza o cambia i componenti segnati per l'installazione;\n"
        "Per selezionare una tipologia d'installazione o per scegliere un altro prodotto, digitare il numero corrispondente;\n"
        "Seleziona un'azione [N]: ";
    map["insttypes_page_hdr"] = "Tipologie d'installazione";
    map["insttypes_page_hdr1"] = "Selezionare la tipologia d'installazione di %s";
    map["kernel_in_install_list"] = "È necessario installare un nuovo kernel.\n";
    // Mentions the restart before the user agrees, because a new kernel takes effect only once the
    // system boots it. kernel_in_install_list is the announcement that fits before this question.
    map["kernel_update_question"] =
        "Vuoi installare il nuovo kernel di sistema?\n"
        "Dopo l'installazione del nuovo kernel sarà necessario riavviare il sistema.";
    // Option names such as --disable-major-updates stay as they are in any language, since the
    // user has to type them exactly. The text limits the effect to batch mode, as the help in
    // usage10 does.
    map["major_updates_skipped"] =
        "Gli aggiornamenti disponibili non sono stati installati perché sono aggiornamenti principali\n"
        "e l'impostazione attuale dell'opzione --disable-major-updates vieta di installarli\n"
        "in modalità batch.\n";
    map["message_press_enter"] = "(premi Invio per continuare)";
    map["need_also_message"] =
        "I componenti selezionati richiedono l'installazione di pacchetti dei seguenti componenti:\n";
    map["new_build_avail"] =
        "Attenzione: durante l'installazione sul server è stata pubblicata una nuova build del prodotto.";
    // Reports that the stop request did not work and that the work goes on, so it must not be read
    // as confirmation that the run was cancelled.
    map["not_canceled_yet"] = "Impossibile interrompere il processo in background. L'operazione è in corso.";
    map["no_base_kv"] = "Attenzione: nel nodo non è stato trovato un modello KV per il componente di base.";
    map["no_ports_index"] = "Per questa collezione di porte non esiste un file di indice pronto.";
    // Starts with a space because the number of components is printed in front of it: 3 gives "3
    // componenti selezionati per l'installazione richiedono...". Noun, participle and verb are
    // plural, so this text does not fit a count of one.
    map["options_page_body1"] =
        " componenti selezionati per l'installazione richiedono di specificare alcune impostazioni.\n";
    // The singular form, with the 1 already in the text. Nothing is to be printed in front of it,
    // or the number would appear twice. A separate sentence is needed because Italian changes
    // "componenti selezionati ... richiedono" to "componente selezionato ... richiede".
    map["options_page_one_component"] =
        "1 componente selezionato per l'installazione richiede di specificare alcune impostazioni.\n";
    map["options_page_body2"] = "I parametri dei componenti di %s devono essere specificati.\n";
    map["options_page_body3"] = "Ora devi definire ciascun parametro che ti verrà richiesto.\n";
    map["options_page_body4"] = "I parametri di tutti i componenti sono già stati definiti.\n";
    // Closes the questions for one component, named by the %s. R discards what was just typed and
    // asks again, while N, the choice in brackets, accepts the values and moves on.
    map["options_page_body5"] =
        "\n"
        "Componente '%s': tutti i parametri richiesti sono stati definiti.\n"
        "\n"
        "R) Ridefinire i valori che ho appena immesso; N) Prosegui avanti\n"
        "Seleziona un'azione [N]: ";
    // Here the bracket is filled in at run time, unlike the fixed [N] of the page menus, because
    // the suggested item differs from one question to the next.
    map["options_page_body7"] = "Inserire un numero per selezionare una voce [%s]: ";
    // The refusal without a reason. The options_refused_ messages that follow repeat this opening
    // and add the rule that was broken, so a change to the common words should be made in all of
    // them.
    map["options_value_refused"] = "Il valore è stato rifiutato.";
    // Which of the four integer refusals fits depends on the limits that exist: both limits use
    // this one, just a lower limit uses _from, just an upper one _up_to, and no limit the plain
    // options_refused_integer. With 1 and 10 it reads "compreso tra 1 e 10", the lower limit
    // first.
    map["options_refused_integer_between"] =
        "Il valore è stato rifiutato: deve essere un numero intero compreso tra %s e %s.";
    // The wording "maggiore o uguale" makes the limit itself an accepted value: with 5, the number
    // 5 passes and 4 does not. options_refused_integer_up_to includes its limit in the same way.
    map["options_refused_integer_from"] =
        "Il valore è stato rifiutato: deve essere un numero intero maggiore o uguale a %s.";
    map["options_refused_integer_up_to"] =
        "Il valore è stato rifiutato: deve essere un numero intero minore o uguale a %s.";
    map["options_refused_integer"] = "Il valore è stato rifiutato: deve essere un numero intero.";
    // The length refusals follow the same scheme as the integer ones, except that there is no form
    // without a limit, because a text of unrestricted length can't be refused for its length. With
    // 6 and 14 this reads "da 6 a 14 caratteri".
    map["options_refused_length_between"] = "Il valore è stato rifiutato: deve essere lungo da %s a %s caratteri.";
    map["options_refused_length_from"] = "Il valore è stato rifiutato: deve essere lungo almeno %s caratteri.";
    map["options_refused_length_up_to"] = "Il valore è stato rifiutato: deve essere lungo al massimo %s caratteri.";
    // The first of three menus for the settings page, for the case in which values still have to
    // be given. N starts the questions for all components, and there is no choice that skips those
    // already answered.
    map["options_page_bottom"] =
        "N) Inizia specificando i parametri per tutti i componenti,\n"
        "L) Ritorna alla lista di componenti primari, Q) Annulla l'installazione\n"
        "Seleziona un'azione [N]: ";
    // Adds U, which asks for the undefined parameters alone, so it fits when some values are known
    // and others are not. N still goes through all the components.
    map["options_page_bottom2"] =
        "N) Inizia specificando i parametri per tutti i componenti;\n"
        "U) Specifica solo i parametri non definiti;\n"
        "L) Ritorna alla lista di componenti primari; Q) Annulla l'installazione\n"
        "Seleziona un'azione [N]: ";
    // For the case in which values are already defined. N changes its meaning here: in the two
    // menus above it starts the questions, while here it skips them, and R is the letter that asks
    // again. Since [N] is the suggested answer, a bare Enter is meant to keep the existing values.
    map["options_page_bottom3"] =
        "R) Ridefinire i parametri per tutti i componenti;\n"
        "N) Ometti la definizione dei parametri;\n"
        "L) Ritorna alla lista di componenti primari; Q) Annulla l'installazione\n"
        "Seleziona un'azione [N]: ";
    map["options_page_hdr"] = "Impostazioni dei componenti";
    map["packages_install_kernel"] = "Verrà installato un nuovo kernel di sistema.";
    map["packages_no_reqpackages"] =
        "Per l'installazione dei componenti selezionati non sono richiesti pacchetti aggiuntivi.";
    // The texts body1 to body6 form three pairs with a number between the halves: body1 and body2
    // for new packages, body3 and body4 for upgrades, body5 and body6 for removals. With 4, the
    // first pair reads "Ci sono 4 pacchetti necessari...". The opening halves are identical but
    // have their own keys, so each can be reworded with its partner.
    map["packages_page_body1"] = "Ci sono ";
    map["packages_page_body2"] =
        " pacchetti necessari al corretto funzionamento del prodotto che\n"
        "non sono stati trovati nel sistema.\n";
    map["packages_page_body3"] = "Ci sono ";
    map["packages_page_body4"] =
        " pacchetti da aggiornare\n"
        "per poter installare il prodotto.\n";
    map["packages_page_body5"] = "Ci sono ";
    map["packages_page_body6"] = " pacchetti installati che verranno rimossi.\n";
    // The packages_page_one_ texts replace a whole pair when the number is one, because Italian
    // then needs "C'è" and a singular noun and verb. The 1 is part of the text, so no number is
    // inserted.
    map["packages_page_one_new"] =
        "C'è 1 pacchetto necessario al corretto funzionamento del prodotto che non è stato trovato nel sistema.";
    map["packages_page_one_upgraded"] = "C'è 1 pacchetto da aggiornare per poter installare il prodotto.";
    map["packages_page_one_removed"] = "C'è 1 pacchetto installato che verrà rimosso.";
    map["packages_page_bottom"] =
        "N) Installa pacchetti;\n"
        "S) Mostra una lista dei pacchetti; L) Ritorna alla lista di componenti primari;\n"
        "Q) Annulla l'installazione;\n"
        "Seleziona un'azione [N]: ";
    map["packages_page_hdr"] = "Pacchetti da installare";
    // An entry for the list headed by pkg_select_reason. The leading space sets it in from the
    // heading, and there is no line break, so separating several entries is left to the code that
    // prints them.
    map["pkg_select_depend"] = " \"%s\" da \"%s\"";
    map["pkg_select_reason"] = "Il pacchetto \"%s\" è stato scelto a causa delle seguenti dipendenze:";
    // The path is fixed text and not a %s. If the file is ever written somewhere else, this
    // question must change too, or the user will agree to overwrite the wrong file.
    map["ports_cvsup_file_exist"] = "Il file /usr/local/etc/supfile esiste già. Vuoi sovrascriverlo?";
    map["ports_default_sites"] = "Siti predefiniti";
    map["ports_donot_update"] = "Non aggiornare le porte";
    // Gives the reasons for using the supplied ports snapshot and then asks whether to use the
    // installed ports anyway. A yes therefore goes against the advice, which matters when choosing
    // a default answer.
    map["ports_dont_touch"] =
        "Ti consigliamo di usare lo snapshot delle porte fornito con questa versione\n"
        "del prodotto per i seguenti motivi: per questo snapshot sono disponibili\n"
        "pacchetti binari di sistema precompilati, che riducono il tempo di installazione;\n"
        "il prodotto è stato collaudato su questo snapshot e non garantiamo che\n"
        "funzioni correttamente con altri snapshot delle porte.\n"
        "\n"
        "Vuoi comunque usare le porte installate?";
    map["ports_do_csvup"] = "Vuoi aggiornare la collezione di porte con l'utility cvsup?";
    map["ports_enter_cvs_host"] = "Inserire il nome host del server CVS";
    map["ports_enter_fileurl"] = "Inserire l'URL o il percorso locale dell'archivio della collezione di porte";
    map["ports_enter_urls_sep_by_spaces"] = "Inserire gli URL o i percorsi locali separati da spazi";
    map["ports_page_body1"] = "URL o percorso locale dell'archivio della collezione di porte di FreeBSD:";
    map["ports_page_body15"] = "Estrarre la collezione di porte di FreeBSD nella seguente directory:";
    map["ports_page_body2"] =
        "Sostituire la posizione predefinita dei file di distribuzione con la seguente (URL o percorso locale):";
    map["ports_page_body3"] = "Aggiornamento delle porte:";
    // This text, ports_page_bottom2 and ports_page_bottom3 are parts of one menu. The first two
    // end in a line break so that the next part starts on a new line.
    map["ports_page_bottom1"] = "N) Pagina successiva; P) Indietro; Q) Annulla l'installazione\n";
    map["ports_page_bottom2"] = "S) Cambiare la sorgente della collezione di porte;\n";
    // Has to come last of the three parts, because it ends in the prompt with no line break.
    // Anything printed after it would land where the user types.
    map["ports_page_bottom3"] =
        "M) Impostare il sito principale;\n"
        "U) Impostazioni dell'aggiornamento delle porte;\n"
        "\n"
        "Seleziona un'azione [N]: ";
    map["ports_page_hdr"] = "Collezione di porte di FreeBSD";
    map["ports_update_by"] = "Aggiorna le porte con ";
    map["prep_ports"] = "Preparazione delle porte per l'installazione del prodotto:";
    map["process_apt_get_update"] = "Aggiornamento dell'elenco dei pacchetti disponibili dalle sorgenti APT...";
    // Ends in a space after the dots, which leaves room for the outcome on the same line, such as
    // the word "fatto" from process_done.
    map["process_clean_space"] = "Pulizia delle porte del prodotto... ";
    map["process_collecting_error_details"] = "Raccolta dei dettagli dell'errore nel file di log...";
    map["process_done"] = "fatto";
    map["process_install_patches"] = "Installazione delle patch...";
    map["process_update_yum"] = "Tentativo di aggiornare l'utility Yum...";
    map["progress_stage_download"] = "Download dei pacchetti";
    map["progress_stage_init"] = "L'Installer di Prodotti Corvane è stato avviato";
    map["progress_stage_prep"] = "Preparazione del sistema";
    map["progress_stage_resolv"] = "Risoluzione dei pacchetti";
    // The space in front separates the text from what already stands on the line, and the one at
    // the end makes room for the user name. proxy_no_auth is the opposite setting and, having no
    // value to show, is a closed sentence.
    map["proxy_auth"] = " Autenticazione sul proxy come utente ";
    // The hint in parentheses tells the user that an empty answer means no proxy. Dropping it from
    // the translation would hide the way to switch the proxy off at this prompt.
    map["proxy_enter_host"] = "Inserire il nome host del server proxy (una stringa vuota significa nessun proxy)";
    map["proxy_enter_password"] = "Inserire la password per il server proxy";
    map["proxy_enter_port"] = "Inserire la porta del server proxy";
    // The %s repeats the answer as typed, so it can be something that is not a number. By the
    // stated range, 0 and 70000 are refused just like "abc", while 1 and 65535 are accepted. 65535
    // is the highest port a 16-bit TCP port field can hold.
    map["proxy_bad_port"] = "'%s' non è un numero di porta. Specificare un numero di porta da 1 a 65535.";
    map["proxy_enter_username"] = "Inserire il nome utente per il server proxy";
    map["proxy_no_auth"] = " Non usare l'autenticazione.";
    map["proxy_no_proxy"] = " Non usare il proxy.";
    map["proxy_page_body"] =
        "Se ti trovi dietro un firewall e usi un proxy HTTP, specifica qui sotto il server proxy.\n"
        "Se il proxy richiede l'autenticazione, seleziona Usa autenticazione\n"
        "e specifica il nome utente e la password";
    // The label "Usa autenticazione" also appears in proxy_page_body, which tells the user to
    // choose it. Keep the two alike, or the instructions will name a choice the menu does not
    // have.
    map["proxy_page_bottom"] =
        "N) Pagina successiva; P) Indietro; Q) Annulla l'installazione;\n"
        "S) Seleziona il server proxy; A) Usa autenticazione;\n"
        "Seleziona l'azione richiesta [N]: ";
    map["proxy_page_hdr"] = "Impostazioni del server proxy";
    map["proxy_proxy_host"] = " Usa il proxy su host:porta ";
    map["question_continue"] = "Vuoi continuare?";
    map["reading_node_kvlist"] = "Lettura dell'elenco dei modelli KV disponibili sul nodo...";
    map["reading_vps_kvlist"] = "Lettura dell'elenco dei modelli installati nel Container.";
    map["read_dir_pkginfo"] = "Lettura delle informazioni sui pacchetti dalla directory %s...";
    map["read_dir_pkglist"] = "Lettura dell'elenco dei pacchetti dalla directory ";
    map["read_system_packages"] = "Ripristino dell'informazione sui pacchetti installati...";
    // The name of the detected system goes into the quotes. The address of the list of supported
    // systems is fixed text, so it has to be updated in the translation itself.
    map["releases_no_avail"] =
        "L'installazione non proseguirà perché il sistema operativo\n"
        "\"%s\" non è supportato.\n"
        "\n"
        "Consultare http://www.corvane.example/products/requirements/ per\n"
        "l'elenco completo dei sistemi operativi supportati.\n";
    map["releases_no_selected"] = "Non è stata selezionata alcuna versione del prodotto da installare.";
    map["releases_page_body"] = "Sono disponibili le seguenti versioni del prodotto:";
    map["releases_page_bottom"] =
        "N) Vai alla pagina successiva; P) Vai alla pagina precedente; Q) Annulla l'installazione\n"
        "Per selezionare una versione, digitare il relativo numero;\n"
        "Selezionare un'azione [N]: ";
    map["releases_page_hdr"] = "Versioni del prodotto";
    map["releases_reporter_list_empty"] = "Non ci sono versioni del prodotto adatte";
    // Says that the installed components are already the latest, which is good news.
    // releases_reporter_list_empty, by contrast, means that no suitable version exists, so the two
    // should not stand in for each other.
    map["releases_reporter_no_updates"] =
        "Non ci sono aggiornamenti. Le versioni dei componenti installati sono le più recenti";
    // The version is printed between this text and releases_upgrade_request2: with 8.1.0 the
    // result is "Hai la versione del prodotto 8.1.0 installata." followed by the question. The
    // second half starts with a space, and its "installata" and "aggiornarla" are feminine to
    // agree with "versione".
    map["releases_upgrade_request1"] = "Hai la versione del prodotto ";
    map["releases_upgrade_request2"] =
        " installata.\n"
        "Vuoi aggiornarla?";
    map["retype_password"] = "Ridigitare la password: ";
    map["searching_need_pkgs"] = "Individuazione dei pacchetti da installare.";
    map["select_item_number"] = "Per selezionare una voce, digitare il rispettivo numero";
    map["source_enter_path"] = "Inserire il percorso assoluto del file .inf3 o della sua directory";
    map["source_enter_target"] = "Inserire la directory in cui salvare i pacchetti scaricati";
    map["source_enter_url"] = "Inserire l'URL del server degli aggiornamenti";
    map["source_from_local"] = "Supporto locale";
    map["source_from_network"] = "Altro sito di rete";
    map["source_from_tarnix"] = "Server Corvane";
    map["source_page_body"] =
        "Puoi installare i prodotti da una qualsiasi delle seguenti sorgenti:\n"
        "\n"
        "* Supporto locale\n"
        "* Server ufficiale Corvane\n"
        "* Altro sito di rete\n";
    map["source_page_bottom"] =
        "N) Pagina successiva; P) Indietro; Q) Annulla l'installazione\n"
        "S) Cambia la sorgente; T) Cambia la directory di destinazione;\n"
        "Seleziona un'azione e premi INVIO [N]: ";
    map["source_page_hdr"] = "Sorgente dei file di installazione";
    // Ends in "da " so that the name of a source can follow. The source_from_ texts fit there, for
    // example "Installa i prodotti da Server Corvane". source_system_source works the same way for
    // system packages.
    map["source_product_source"] = " Installa i prodotti da ";
    // The answer is a number, so the order carries meaning: 1 is local media, 2 the official
    // server, 3 another server. Changing the order of the text alone would make the user's answer
    // select a different source. source_page_body lists the sources in the same order.
    map["source_select_source"] =
        "Specificare il percorso dei pacchetti di distribuzione del prodotto:\n"
        "(1) Supporto locale, (2) Server Ufficiale di aggiornamenti Corvane, (3) Un altro server: ";
    map["source_system_source"] = " Installa i pacchetti di sistema richiesti da ";
    map["source_target_dir"] = "Salva i file scaricati in: ";
    // Means that another instance holds the installer. status_not_locked is the reverse: its key
    // speaks of a lock, but the user is told that the installer is not running.
    // status_locked_by_another concerns a different updating process.
    map["status_busy"] = "Un'altra istanza dell'Installer di Prodotti Corvane è già in esecuzione.";
    map["status_daemon_launched"] = "Il demone dell'Installer di Prodotti Corvane è stato avviato.";
    map["status_locked_by_another"] =
        "L'operazione di aggiornamento è stata bloccata da un altro processo di aggiornamento.";
    map["status_not_locked"] = "L'Installer di Prodotti Corvane non è in esecuzione.";
    map["std_tmpl_detected"] =
        "Attenzione: impossibile installare il prodotto con i modelli KV perché nel Container sono stati trovati i modelli standard.";
    // Asks for the whole word, where yesno_bottom takes a single letter, so a stray key press
    // can't count as consent. "Yes" stays in English because it is what the user has to type.
    map["strong_yesno_bottom"] = "Digitare Yes oppure No:\n";
    map["updating_pkg_dbase"] = "Aggiornamento del database dei pacchetti installati...";
    map["updating_ports"] = "Aggiornamento della collezione di porte con l'utility cvsup...";
    map["updating_ports_binindex"] = "Aggiornamento dell'indice binario della collezione di porte...";
    // Option names, the repository types and the sample paths are typed by the user and so stay
    // untranslated; the descriptions around them may change. The doubled backslashes print as one,
    // the shell's sign for a command continued on the next line, which lets the sample of option
    // order be pasted as it stands. The order matters: product first, then release, then
    // components. The text ends with an empty line to separate it from usage20.
    map["usage10"] =
        "Utilizzo: corvane_installer [OPTIONS]\n"
        "\n"
        "Sorgente di aggiornamenti del prodotto e del sistema operativo:\n"
        "--source <URL o percorso assoluto del file .inf3>\n"
        "URL (http://mirror.example.com/corvane/) o percorso assoluto\n"
        "di un file .inf3 sul disco rigido.\n"
        "Esempi:\n"
        "'http://updates.corvane.example/'\n"
        "'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "--disable-tarnix-sys-updates\n"
        "Non usare gli aggiornamenti del sistema operativo forniti\n"
        "con Corvane Panel e con gli altri prodotti\n"
        "\n"
        "--add-source <tipo, priorità, url[,nome utente, ambiante variabile con password]>\n"
        "Specifica una sorgente aggiuntiva di pacchetti.\n"
        "È possibile specificare uno dei seguenti tipi di sorgente:\n"
        "repodata, directory.\n"
        "Esempi:\n"
        "'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "'directory,500,/mnt/updates'\n"
        "\n"
        "--show-additional-source-types\n"
        "Mostra i tipi di sorgente possibili per --add-source\n"
        "\n"
        "--show-additional-sources\n"
        "Mostra le sorgenti aggiuntive che hai configurato\n"
        "\n"
        "Opzioni del server proxy:\n"
        "--proxy-host <host> Se usi un server proxy o un firewall, specifica con\n"
        "questa opzione il nome di dominio o l'indirizzo IP del server proxy.\n"
        "\n"
        "--proxy-port <port> La porta predefinita per la connessione al server proxy è 3128.\n"
        "Se il server proxy usa un numero di porta diverso,\n"
        "specificalo con questa opzione.\n"
        "\n"
        "--proxy-user <user> Imposta il nome utente per l'autenticazione sul server proxy\n"
        "\n"
        "--proxy-password <password>\n"
        "Imposta la password per l'autenticazione sul server proxy\n"
        "\n"
        "Seleziona la versione del prodotto:\n"
        "--select-product-id <product id>\n"
        "Seleziona il prodotto indicandone l'ID. Per vedere l'elenco\n"
        "di tutti gli ID dei prodotti supportati, usa l'opzione\n"
        "--show-all-releases.\n"
        "\n"
        "--select-release-id <release id>\n"
        "Usa questa opzione per specificare la versione del prodotto che\n"
        "vuoi installare o di cui vuoi visualizzare le proprietà.\n"
        "\n"
        "--select-release-latest\n"
        "Seleziona l'ultima versione del prodotto disponibile per\n"
        "il tuo sistema operativo\n"
        "\n"
        "--select-release-current\n"
        "Seleziona la stessa versione del prodotto installata\n"
        "sul tuo server\n"
        "\n"
        "Opzioni per selezionare i componenti:\n"
        "--install-component <component id>\n"
        "Installa il componente del prodotto con l'identificatore\n"
        "specificato\n"
        "\n"
        "--install-everything\n"
        "Installa tutti i componenti della versione del prodotto selezionata\n"
        "\n"
        "--upgrade-installed-components\n"
        "Aggiorna tutti i componenti installati della versione del prodotto\n"
        "selezionata\n"
        "\n"
        "Le opzioni per selezionare il prodotto, la release e i componenti rispettano un ordine.\n"
        "Devono essere usati nel seguente ordine:\n"
        "[ --select-product-id <PROD_ID> ] \\\n"
        "--select-release-(id|latest|current) \\\n"
        "--install-component o --install-everything o --upgrade-installed-components\n"
        "\n"
        "--disable-major-updates\n"
        "Blocca l'installazione degli aggiornamenti principali in modalità batch.\n"
        "Questa opzione è disattivata per impostazione predefinita.\n"
        "\n"
        "Opzioni dell'installer:\n"
        "--allow-kernel-install\n"
        "Consente l'aggiornamento del kernel. Per impostazione predefinita,\n"
        "l'Installer di Prodotti Corvane non esegue alcun aggiornamento del kernel.\n"
        "\n"
        "Tieni presente che l'Installer di Prodotti Corvane installa i nuovi kernel nel sistema\n"
        "lasciando da parte il kernel precedente, così che tu possa tornarvi in qualsiasi momento.\n"
        "\n";
    // Holds a single option under its own key, so it can be printed or left out independently of
    // the long parts before and after it. The empty line at the end keeps the spacing intact.
    map["usage20"] =
        " --install-system-only\n"
        "Installa solo i pacchetti di sistema richiesti per l'installazione\n"
        "del prodotto. Non installa i pacchetti del prodotto.\n"
        "\n";
    // Some of this text is a promise to scripts. With --query-status, exit code 0 means inactive
    // and 1 means running and busy. With --enable-xml-output the exit code is always zero and
    // errors appear in the XML alone. If that behaviour changes, this help must change with it.
    // The values listed for --override-environment are typed literally, so they stay untranslated.
    map["usage30"] =
        " --use-existing-ports\n"
        "Opzione specifica di FreeBSD\n"
        "(Può servire per preparare la macchina all'installazione\n"
        "del prodotto.)\n"
        "\n"
        "--no-space-check Installa i pacchetti anche se lo spazio libero su disco è scarso.\n"
        "\n"
        "Usare le seguenti opzioni per selezionare e installare i pacchetti \n"
        "e configurare i mirror:\n"
        "--show-releases Specifica questa opzione per ottenere l'elenco delle versioni\n"
        "del prodotto disponibili per il sistema operativo su cui viene eseguito\n"
        "l'Installer di Prodotti Corvane. Riceverai un elenco di identificatori\n"
        "e descrizioni delle release. Gli identificatori delle release sono\n"
        "quelli che ti serviranno.\n"
        "\n"
        "--show-all-releases Questa opzione mostra tutte le versioni del prodotto disponibili\n"
        "sul server ufficiale degli aggiornamenti. Gli ID dei prodotti sono\n"
        "elencati nella prima colonna, gli ID delle versioni del prodotto\n"
        "nella seconda colonna e i nomi dei prodotti nella terza colonna.\n"
        "\n"
        "--show-os-list Usa questa opzione per sapere su quali sistemi operativi\n"
        "può funzionare la versione del prodotto selezionata.\n"
        "\n"
        "--show-components Usa questa opzione per ottenere le informazioni sui\n"
        "componenti disponibili per la versione del prodotto selezionata.\n"
        "Verranno mostrati i nomi e le descrizioni dei componenti.\n"
        "I nomi dei componenti sono quelli da specificare quando\n"
        "selezioni componenti aggiuntivi da installare.\n"
        "\n"
        "--show-packages Mostra i pacchetti aggiuntivi richiesti per l'installazione\n"
        "dei componenti selezionati.\n"
        "\n"
        "--mirror-os <id> Questa opzione attiva la funzione di mirroring\n"
        "dell'Installer di Prodotti Corvane. Se vuoi creare il mirror delle\n"
        "versioni del prodotto per diversi sistemi operativi, specifica\n"
        "questa opzione per ciascun sistema operativo.\n"
        "\n"
        "--install-package <name>\n"
        "Installa il pacchetto con il nome specificato\n"
        "--reinstall-patch Reinstalla le patch di tutti i prodotti selezionati.\n"
        "\n"
        "Opzioni per l'interazione con altro software:\n"
        "--enable-xml-output Specifica questa opzione per ottenere tutto l'output\n"
        "dell'Installer di Prodotti Corvane in formato XML. Tieni presente che\n"
        "con questa opzione l'Installer di Prodotti Corvane non segnala\n"
        "gli errori con il codice di uscita. Il codice di uscita è sempre zero\n"
        "e tutti gli errori vengono riportati nell'output XML.\n"
        "\n"
        "--query-status Usa questa opzione per sapere se l'Installer di Prodotti\n"
        "Corvane è attivo. Restituisce un codice di uscita\n"
        "(0 - l'Installer di Prodotti Corvane è inattivo,\n"
        "1 - l'Installer di Prodotti Corvane è in esecuzione e occupato)\n"
        "oppure un output in formato XML.\n"
        "\n"
        "--check-updates Specifica questa opzione per cercare sul server degli\n"
        "aggiornamenti le versioni applicabili alla tua versione del prodotto.\n"
        "Verrà mostrato un elenco delle release a cui puoi aggiornare\n"
        "il prodotto.\n"
        "Esempio:\n"
        "--select-product-id kelbor --check-updates\n"
        "(occorre prima selezionare un prodotto e\n"
        "poi specificare che cosa farne.)\n"
        "\n"
        "--no-daemon Esegue il processo di installazione in primo piano\n"
        "\n"
        "--web-interface Apre la procedura guidata di installazione basata sul Web\n"
        "in un browser Web.\n"
        "\n"
        "--ssl-cert <file.pem>\n"
        "Specifica il percorso del file del certificato SSL da usare\n"
        "per proteggere le connessioni.\n"
        "\n"
        "--without-ssl Specifica che le connessioni alla procedura guidata\n"
        "di installazione basata sul Web non saranno protette.\n"
        "\n"
        "Opzioni specifiche di FreeBSD:\n"
        "--cvsup-host <hostname>\n"
        "Nome host del server CVS da cui scaricare gli aggiornamenti\n"
        "delle porte di FreeBSD\n"
        "\n"
        "Sovrascrivere i risultati del rilevamento del sistema operativo:\n"
        "--override-os-name <arg>\n"
        "Sovrascrive il nome del sistema operativo rilevato\n"
        "\n"
        "--override-os-vendor <arg>\n"
        "Sovrascrive il produttore del sistema operativo rilevato\n"
        "\n"
        "--override-os-version <arg>\n"
        "Sovrascrive la versione del sistema operativo rilevata\n"
        "\n"
        "--override-os-arch <arg>\n"
        "Sovrascrive l'architettura del sistema operativo rilevata\n"
        "\n"
        "--override-environment <arg>\n"
        "Sovrascrive l'ambiente rilevato\n"
        "(i valori possibili sono 'dedicated', 'bx', 'vserver')\n"
        "\n"
        "Opzioni d'interfaccia utente interattiva:\n"
        "--no-clear Non pulisce lo schermo nel passaggio tra le pagine della procedura guidata\n"
        "\n"
        "Opzioni generali:\n"
        "--target <dir> La directory in cui devono essere salvati i file scaricati.\n"
        "\n"
        "--notify-email <email>\n"
        "Usa questa opzione perché l'Installer di Prodotti Corvane\n"
        "ti invii i rapporti di stato per e-mail.\n"
        "Il rapporto di completamento riuscito include l'elenco dei\n"
        "pacchetti installati o aggiornati con un log dettagliato.\n"
        "\n"
        "--truncate-log Svuota il file di log all'avvio dell'Installer di Prodotti Corvane\n"
        "\n"
        "--separate-log Usa un nuovo file di log a ogni avvio dell'Installer di Prodotti\n"
        "Corvane\n"
        "\n"
        "--debug Attiva l'output dettagliato nel file di log\n"
        "\n"
        "--version Mostra la versione dell'Installer di Prodotti Corvane\n"
        "\n"
        "--usage,\n"
        "--help Mostra questa pagina di aiuto\n"
        "\n";
    map["user_canceled"] = "Interrotto dall'utente";
    map["bxagent_new_packages"] = "I seguenti nuovi pacchetti verranno installati nel Container:";
    map["bxagent_ready"] = "Connessione a BXAgent riuscita.";
    map["bxagent_succeed"] = "BXAgent ha installato correttamente i pacchetti.";
    map["bxagent_using"] = "Sono stati rilevati Container Corvane. Tentativo di connessione a BXAgent...";
    // APT can ask for the disc of a CD/DVD source and wait until it is inserted. In a run with
    // nobody at the console that looks like a hang, which is the blockage the message warns of.
    map["warn_apt_cdrom_in_source"] =
        "Attenzione: nell'elenco delle sorgenti APT sono state rilevate sorgenti CD/DVD.\n"
        "Questo può bloccare l'Installer di Prodotti Corvane quando APT tenta di installare qualcosa dal CD/DVD.";
    map["webinterface_exit_by_timeout"] =
        " L'Installer di Prodotti Corvane è stato chiuso a causa di un lungo periodo di inattività.";
    map["wizard_current_settings"] = "Impostazioni correnti:";
    // Ends with its own prompt, so the next answer can be read right after it. wizard_listed_only
    // and wizard_no_item_num are finished sentences, after which the question has to be put again.
    map["wizard_invalid_input"] =
        "Per selezionare o deselezionare una voce, digitare il rispettivo numero.\n"
        "Per realizzare un'azione, digitare la relativa lettera.\n"
        "Digitare un numero o una lettera: ";
    map["wizard_listed_only"] = "Inserire uno dei caratteri elencati.";
    map["wizard_no_item_num"] = "Non esiste una voce con il numero digitato.";
    map["wizard_no_such_file"] = "Il file o la directory specificati non esistono.";
    // The letter for yes is Y, although the Italian word starts with S, because the letters belong
    // to the input handling. The text spells out "Y per sì" so that the user does not type S.
    map["yesno_bottom"] =
        "Y) Sì; N) No\n"
        "Digitare Y per sì o N per No: ";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "Completamento di un'installazione di pacchetti interrotta.";
    // The same notice as the one above with a place for the package names. The other has no %s and
    // suits the case in which no names can be given.
    map["completing_interrupted_packages"] = "Completamento di un'installazione di pacchetti interrotta: %s.";
    // From here on many long messages are split across literals just to keep the source lines
    // short. They contain no line breaks and print as one paragraph, so each piece but the last
    // ends in a space. Losing one would join two words, or here the command dpkg and its option
    // --remove.
    map["completion_left_undone"] =
        "dpkg non è riuscito a completare ciò che era rimasto a metà di %s. Un'installazione che include un tale "
        "pacchetto lo ripristina dalla sorgente dei pacchetti; qualsiasi altra installazione termina prima di "
        "modificare qualcosa, finché il pacchetto non viene completato (dpkg --configure -a) o rimosso (dpkg "
        "--remove).";
    // The ending that completion_left_undone foretells for an installation that does not include
    // the half-finished package. It assures the user that nothing else was changed, so it is true
    // only if the run stops before its first change.
    map["err_completion_left_undone"] =
        "dpkg non è riuscito a completare ciò che era rimasto a metà di %s, che questa installazione non installa. "
        "Non è stato modificato nient'altro e non è stato installato alcun pacchetto. Completare il pacchetto (dpkg "
        "--configure -a) o rimuoverlo (dpkg --remove), quindi eseguire di nuovo l'installazione.";
    // The %s names the holder of the lock. The limit of 2 minutes is written into the text here
    // and in the other waiting messages, not passed in, so changing the limit in the program means
    // editing each of them.
    map["package_database_locked"] =
        "Il database dei pacchetti è bloccato da %s. Attesa del suo rilascio per al massimo 2 minuti.";
    // APT locks its downloaded package lists separately from the database of installed packages,
    // so a wait for one is not a wait for the other. The wording tells the user which of the two
    // is held.
    map["package_lists_locked"] =
        "Gli elenchi dei pacchetti sono bloccati da %s. Attesa del loro rilascio per al massimo 2 minuti.";
    // Closes a wait that ended because the awaited work is over. The %s follows "L'attesa di", so
    // it needs a noun phrase and not a sentence.
    map["wait_ended"] = "L'attesa di %s è terminata; l'esecuzione prosegue.";
    // Also ends a wait, but the process is still alive. It no longer counts as work on the package
    // database, either because a script started it or because its package is by now installed.
    // Using wait_ended here would suggest that the process had finished.
    map["wait_ended_still_running"] = "%s è ancora in esecuzione, ma non è più considerato un lavoro sul database dei pacchetti (un processo avviato da uno script, oppure il suo pacchetto è ormai installato); l'attesa è terminata e l'esecuzione prosegue.";
    // For a wait given up at its time limit. The first value is what still runs and the second the
    // command that ended, so the order is the reverse of what happened in time.
    map["command_wait_past_bound"] =
        "%s è ancora in funzione 2 minuti dopo la fine del comando %s. L'esecuzione non lo attende più e prosegue.";
    // A noun phrase without capital or full stop, made to be put into another message: in
    // wait_ended it gives "L'attesa di ciò che il comando ... ha avviato è terminata".
    // shell_left_processes does the same for a shell.
    map["command_left_processes"] = "ciò che il comando %s ha avviato";
    map["command_waits_below"] =
        "Attesa di %s, ancora in funzione sotto il comando %s già terminato (al massimo 2 minuti).";
    // The shell messages need one value more than the command ones: after the process and the
    // shell comes the command line that the shell ran, in quotes. A bare shell name would tell the
    // user little, because many different steps can run through the same shell.
    map["shell_wait_past_bound"] =
        "%s è ancora in funzione 2 minuti dopo la fine della shell %s, che ha eseguito \"%s\". L'esecuzione non lo attende più e prosegue.";
    map["shell_left_processes"] = "ciò che la shell %s, che ha eseguito \"%s\", ha avviato";
    map["shell_waits_below"] =
        "Attesa di %s, ancora in funzione sotto la shell %s già terminata, che ha eseguito \"%s\" (al massimo 2 minuti).";
    // Offers no way to cut the wait short, unlike the message for setup commands. A package tool
    // stopped in the middle of a step can leave a package half installed.
    map["stop_waits_for_package_tool"] = "Attesa che %s finisca il passo in corso prima che l'esecuzione si fermi.";
    // The first value is the running command and the second the setup it belongs to. The message
    // also states the price of a second stop request: the command is cut off and the setup remains
    // owed.
    map["stop_waits_for_setup"] =
        "Attesa della fine di %s, un comando della configurazione di %s, prima che l'esecuzione si fermi. Una seconda "
        "richiesta di arresto lo interrompe; la configurazione resta allora in sospeso.";
    // The browser version of stop_waits_for_setup, where a second request is made by opening the
    // cancel page again. The page's path is part of the text and must match the one the web
    // interface answers to.
    map["stop_waits_for_setup_web"] =
        "Attesa della fine di %s, un comando della configurazione di %s, prima che l'installazione si fermi. Per "
        "interromperlo, aprire di nuovo l'indirizzo /cancel.html; la configurazione resta allora in sospeso e la "
        "prossima installazione la esegue per prima.";
    // Offers a second stop request, which skips just the refresh of the package lists; the host's
    // sources are still restored. restoring_sources_refresh_skipped is the text for when that
    // request has been made.
    map["restoring_sources_after_stop"] =
        "Ripristino delle sorgenti dei pacchetti dell'host in corso. Una seconda richiesta di arresto salta "
        "l'aggiornamento degli elenchi dei pacchetti.";
    map["restoring_sources_refresh_skipped"] =
        "Ripristino delle sorgenti dei pacchetti dell'host in corso. È stata fatta una seconda richiesta di "
        "arresto: gli elenchi dei pacchetti non vengono aggiornati.";
    map["package_lists_left_to_next_update"] =
        "Gli elenchi dei pacchetti non sono stati aggiornati: li aggiornerà il prossimo aggiornamento degli elenchi "
        "dei pacchetti.";
    // In this group "configurazione" means a release's POST actions, which run after its packages
    // are installed. Setup "in sospeso" is owed: the packages are in place, but the actions have
    // not all run. The messages below differ in why it is owed and who will run it.
    map["setup_left_to_next_run"] =
        "I pacchetti sono installati; la loro configurazione (le azioni POST) è lasciata alla prossima esecuzione.";
    map["running_owed_setup"] =
        "Configurazione di %s, i cui pacchetti sono stati installati ma non configurati da un'esecuzione precedente.";
    // Names the obstacle but not what happens next. owed_setup_kept_for_source can supply that: it
    // opens with "Resta in sospeso" and no subject, so it has to follow a message that names the
    // setup.
    map["owed_setup_release_gone"] =
        "Impossibile eseguire la configurazione di %s lasciata in sospeso da un'esecuzione precedente: la release non "
        "è più nel catalogo.";
    map["owed_setup_pending"] =
        "La configurazione di %s è stata lasciata in sospeso da un'esecuzione precedente: la eseguirà la prossima "
        "installazione o il prossimo aggiornamento.";
    // Promises that repeating the same installation, or running any other, will do the setup
    // first. setup_owed_to_next_install makes a similar promise but adds a condition: the packages
    // must still be installed by then.
    map["setup_left_to_next_install"] =
        "I pacchetti di %s sono installati, ma la configurazione non è ancora stata eseguita: eseguire di nuovo la "
        "stessa installazione, o qualsiasi altra installazione o aggiornamento, e quell'esecuzione la eseguirà per "
        "prima.";
    map["owed_setup_done"] = "La configurazione di %s è completata.";
    map["owed_setup_kept_for_source"] =
        "Resta in sospeso: la eseguirà la prossima installazione o il prossimo aggiornamento da una sorgente di "
        "aggiornamenti che offre la release.";
    // The setup can't run because some of its packages are absent, so the advice is to install the
    // release again. That brings the packages in first and then runs the setup, in that order.
    map["owed_setup_packages_missing"] =
        "Impossibile eseguire per ora la configurazione di %s lasciata in sospeso da un'esecuzione precedente: non "
        "tutti i suoi pacchetti sono installati. Resta in sospeso: installare di nuovo la release, e quell'esecuzione "
        "installerà i pacchetti e la eseguirà.";
    // Takes two values where the console text takes one: the second, in quotes, is the choice the
    // user must pick in the web interface. The two keys are therefore not interchangeable in a
    // call.
    map["owed_setup_packages_missing_web"] =
        "Impossibile eseguire per ora la configurazione di %s lasciata in sospeso da un'esecuzione precedente: non "
        "tutti i suoi pacchetti sono installati. Resta in sospeso: scegliere \"%s\" e installare i componenti della "
        "release non ancora installati; quell'installazione installerà i pacchetti e la eseguirà.";
    map["setup_owed_to_next_install"] =
        "I pacchetti di %s sono installati, ma la configurazione non è ancora stata eseguita: la eseguirà per prima "
        "la prossima installazione o il prossimo aggiornamento, qualunque cosa installi e da qualunque sorgente di "
        "aggiornamenti, finché questi pacchetti restano installati.";
    // For a setup stopped before it was complete. owed_setup_stopped_partway says more: the
    // actions that reached their end are done and will not be repeated, and just the rest is owed.
    // That promise holds only if progress is recorded action by action.
    map["owed_setup_stopped"] =
        "La configurazione di %s è stata interrotta prima di essere completata. Resta in sospeso: la eseguirà per "
        "prima la prossima installazione o il prossimo aggiornamento.";
    map["owed_setup_stopped_partway"] =
        "La configurazione di %s è stata interrotta a metà: ciò che è arrivato alla fine è fatto e non verrà "
        "ripetuto. Il resto rimane in sospeso: lo eseguirà per primo la prossima installazione o il prossimo "
        "aggiornamento.";
    // Here the installation was stopped, and the setup did not get its turn. The text therefore
    // speaks of the next installation started, not of actions already done.
    map["owed_setup_waits_for_installation"] =
        "La configurazione di %s non è ancora stata eseguita: l'installazione è stata interrotta prima di essere "
        "completata. Resta in sospeso: la eseguirà per prima la prossima installazione avviata.";
    // Blames a signal that the run itself did not send, which separates this case from a stop
    // asked for by the user. The second value is the signal. As with a setup stopped partway,
    // finished actions are not repeated.
    map["setup_cut_from_outside"] =
        "La configurazione di %s è stata interrotta: un suo comando è stato terminato dal segnale %s, che questa "
        "esecuzione non ha inviato. Ciò che è arrivato alla fine è fatto e non verrà ripetuto; il resto rimane in "
        "sospeso: lo eseguirà per primo la prossima installazione o il prossimo aggiornamento.";
    // Opens with "Per rinunciarvi", which refers back to a setup already mentioned, so it can't
    // stand alone. The %s is the file to edit. Since that file also lists the commands, the user
    // can see what is given up before deleting the entry.
    map["owed_setup_give_up"] =
        "Per rinunciarvi, eliminare l'elemento della sua release da %s, che indica anche i comandi che eseguirebbe.";
    // Explains why the wait is needed: a process from an earlier run can still change what is
    // installed, so anything read before it ends could be out of date a moment later.
    map["waiting_for_earlier_run"] =
        "Attesa della fine di %s: è stato avviato da un'esecuzione precedente ed è ancora al lavoro. Nulla di "
        "installato viene letto o configurato finché non è terminato (al massimo 2 minuti).";
    // The second value is itself a sentence with its own full stop, which is why no punctuation
    // follows it. It fits setup_command_exit or setup_command_signal: with the command x.sh and
    // status 1 the middle reads 'il suo comando "x.sh" è terminato con lo stato di uscita 1.' The
    // third value is the log. Unlike an interrupted setup, a failed one is not tried again.
    map["owed_setup_failed"] =
        "La configurazione di %s non è riuscita: %s Non verrà ritentata: il log %s indica il comando, da eseguire a "
        "mano una volta eliminata la causa.";
    map["setup_command_exit"] = "il suo comando \"%s\" è terminato con lo stato di uscita %s.";
    map["setup_command_signal"] = "il suo comando \"%s\" è stato terminato dal segnale %s.";
    // PREP actions are the counterpart of the POST ones. The values have the same order as in
    // owed_setup_failed: whose action it was, the reason as a full sentence, then the log.
    map["prep_action_failed"] = "Un'azione PREP di %s non è riuscita: %s Il log %s indica il comando completo.";
    // Used when the package database gives no complete answer, so the setup counts neither as done
    // nor as abandoned. The reason goes into parentheses, and the next run asks again.
    map["owed_setup_cannot_tell"] =
        "Impossibile stabilire se la configurazione di %s lasciata in sospeso da un'esecuzione precedente possa "
        "essere eseguita ora: il database dei pacchetti non ha dato una risposta completa (%s). Resta in sospeso, né "
        "eseguita né abbandonata: la prossima installazione o il prossimo aggiornamento lo chiederà di nuovo.";
    map["earlier_run_unnamed_process"] = "un processo di cui non è stato possibile determinare il nome";
    // This text, database_query_signal and database_query_missing have no full stop because they
    // fit into the parentheses of owed_setup_cannot_tell. A query tool that ends with status 2
    // gives "... è terminato con lo stato di uscita 2".
    map["database_query_exit"] = "%s è terminato con lo stato di uscita %s";
    map["database_query_signal"] = "%s è stato terminato dal segnale %s";
    map["database_query_missing"] = "impossibile eseguire %s";
    map["database_query_slow"] = "Attesa che %s indichi quali pacchetti sono installati.";
    // None of the packages is installed, which would normally settle the matter. But where
    // commands can't be noted, one left over from a killed run may still be about to install them,
    // so the setup is kept. The second value, in parentheses, says why the notes can't be kept.
    map["owed_setup_cannot_tell_unnoted"] =
        "Impossibile stabilire se la configurazione di %s lasciata in sospeso da un'esecuzione precedente sia ancora "
        "da eseguire: nessuno dei suoi pacchetti è installato, ma i comandi delle esecuzioni non possono annotarsi "
        "qui (%s), quindi un comando lasciato in funzione da un'esecuzione terminata forzatamente potrebbe ancora "
        "installarli. Resta in sospeso, né eseguita né abbandonata: ogni installazione o aggiornamento lo chiede di "
        "nuovo e la esegue non appena i suoi pacchetti sono installati.";
    // The first value is the setup and the second the tool still at work after the time limit. The
    // setup is kept as owed, because a database in the middle of a change can't show reliably what
    // is installed.
    map["owed_setup_cannot_tell_working"] =
        "Impossibile stabilire se la configurazione di %s lasciata in sospeso da un'esecuzione precedente possa "
        "essere eseguita ora: %s lavora ancora sul database dei pacchetti dopo 2 minuti. Resta in sospeso, né "
        "eseguita né abbandonata: la prossima installazione o il prossimo aggiornamento lo chiederà di nuovo.";
    // The %s takes a reason and the full stop comes after it. The commands_notes_ reasons below
    // therefore end without one, and each but the last also names a remedy.
    map["commands_notes_unkept"] =
        "Questa esecuzione non può tenere note dei suoi comandi per le esecuzioni successive: %s.";
    // The same path is needed twice, once in the description and once in the chmod command. go-w
    // takes write permission away from the group and from others and leaves the owner's alone.
    map["commands_notes_writable"] = "altri utenti possono scrivere in %s; eseguire chmod go-w %s";
    // Needs three values in the order path, owner, path, because chown expects the owner before
    // the file. With /var/x and root it reads "/var/x appartiene a un altro utente; eseguire chown
    // root /var/x".
    map["commands_notes_owner"] = "%s appartiene a un altro utente; eseguire chown %s %s";
    // Joins the two cases above and so takes four values: path, owner, path, path. Passing just
    // three would leave the chmod command without its target.
    map["commands_notes_owner_writable"] =
        "%s appartiene a un altro utente e altri utenti possono scriverci; eseguire chown %s %s e chmod go-w %s";
    map["commands_notes_link"] = "%s è un collegamento; rimuoverlo (la prossima esecuzione lo ricrea)";
    map["commands_notes_not_directory"] = "%s non è una directory; rimuoverla (la prossima esecuzione la ricrea)";
    // The first value is the path and the second the user who should own the file. As with the
    // link and the non-directory, removal is enough, because the next run creates the file anew.
    map["commands_notes_not_own_file"] =
        "%s non è un file normale di proprietà di %s; rimuoverlo (la prossima esecuzione lo ricrea)";
    map["commands_notes_read_only"] = "il file system di %s è di sola lettura; rimontarlo in lettura e scrittura";
    map["commands_notes_full"] = "il file system di %s è pieno; liberarvi spazio";
    map["commands_notes_unusable"] = "impossibile usare %s (%s)";
    // Like the texts that follow, a noun phrase to be inserted into a waiting message. The PID
    // lets the user find the process with the system's own tools.
    map["earlier_run_setup"] = "la configurazione di %s (PID %s)";
    // Takes the name, the PID and the user, in that order. It says that this installer did not
    // start the tool, so the user knows to look elsewhere for whoever did.
    map["package_tool_not_ours"] = "%s (PID %s, utente %s, non avviato da questo installer)";
    // First of nine descriptions of leftover script work, three for each of three cases: the
    // package tool was killed, the tool has ended, or it is unclear whether the process is the
    // script or a job it started. In each case one form names the script and its package, one has
    // no package name, and one is for rpm. With postinst, foo and 812 this begins "postinst di foo
    // (PID 812".
    map["left_maintainer_script"] = "%s di %s (PID %s, lasciato da uno strumento dei pacchetti terminato forzatamente)";
    map["left_maintainer_script_unnamed"] =
        "%s (PID %s, lasciato da uno strumento dei pacchetti terminato forzatamente)";
    // The rpm form takes the PID alone, since its wording names neither script nor package.
    // Passing the three values of the first form would put a script name where the PID belongs.
    map["left_rpm_scriptlet"] =
        "uno scriptlet di rpm (PID %s, lasciato da uno strumento dei pacchetti terminato forzatamente)";
    map["left_script_tool_ended"] =
        "%s di %s (PID %s, uno script del manutentore il cui strumento dei pacchetti è terminato)";
    map["left_script_tool_ended_unnamed"] =
        "%s (PID %s, uno script del manutentore il cui strumento dei pacchetti è terminato)";
    map["left_rpm_scriptlet_tool_ended"] = "uno scriptlet di rpm (PID %s, il cui strumento dei pacchetti è terminato)";
    // For the case in which the kernel's information does not tell the script from a job it
    // started. The text admits this and does not pick one, so the user is not sent after the wrong
    // process.
    map["left_script_or_job"] =
        "%s di %s (PID %s, uno script del manutentore il cui strumento dei pacchetti è terminato, o un lavoro che esso ha avviato: il kernel non ha detto quale)";
    map["left_script_or_job_unnamed"] =
        "%s (PID %s, uno script del manutentore il cui strumento dei pacchetti è terminato, o un lavoro che esso ha avviato: il kernel non ha detto quale)";
    map["left_rpm_scriptlet_or_job"] =
        "uno scriptlet di rpm (PID %s, il cui strumento dei pacchetti è terminato) o un lavoro che esso ha avviato: il kernel non ha detto quale";
    // Works like waiting_for_earlier_run, but for work left behind by a package tool. The limit is
    // split here, with "2" at the end of one literal and "minuti" at the start of the next, so a
    // search of the source for the whole phrase passes over this message.
    map["waiting_for_left_work"] =
        "Attesa della fine di %s. Nulla di installato viene letto o configurato finché non è terminato (al massimo 2 "
        "minuti).";
    // For when earlier runs left something behind and a package tool is busy: both the leftovers
    // and the new installation have to wait. package_tool_waited_at_installation is the shorter
    // form that mentions no leftovers. In both, the wait begins once the installation is started,
    // not while the pages are shown.
    map["package_tool_left_to_installation"] =
        "%s lavora sul database dei pacchetti. Ciò che le esecuzioni precedenti hanno lasciato in sospeso (lavoro sui "
        "pacchetti interrotto, configurazioni) lo attende: una volta avviata l'installazione, questa ne attende la "
        "fine (al massimo 2 minuti).";
    map["package_tool_waited_at_installation"] =
        "%s lavora sul database dei pacchetti: una volta avviata l'installazione, questa ne attende la fine (al "
        "massimo 2 minuti).";
    map["earlier_runs_page_hdr"] = "Lavoro delle esecuzioni precedenti";
    map["commands_notes_page_hdr"] = "Note sui comandi di questa esecuzione";
    // Takes the release and then the reason its description could not be read. Nothing follows the
    // second value, so the reason has to bring its own full stop if one is wanted.
    map["release_not_offered"] =
        "Impossibile offrire la release %s, perché non è possibile leggerne la descrizione: %s";
    // A warning and not an error: the option is still accepted so that existing command lines keep
    // working, but it changes nothing.
    map["warn_deprecated_option"] = "Attenzione: l'opzione %s è obsoleta e non ha alcun effetto.";
    // The first of four certificate warnings, which differ in two ways: whether the certificate is
    // still valid or has ended, and whether it was named with --ssl-cert. The values are the path
    // and the end date. The installer did not create this certificate, so it uses it unchanged and
    // leaves the renewal to the user.
    map["warn_ssl_cert_ends"] =
        "Attenzione: il certificato %s non è valido dopo %s e da quel momento i browser lo segnalano o lo rifiutano. "
        "Questo programma di installazione non lo ha creato, quindi viene usato così com'è: rinnovarlo nella sua "
        "posizione, indicarne un altro con --ssl-cert o spostarlo altrove, perché al prossimo avvio ne venga creato "
        "uno nuovo autofirmato.";
    // The same case after the end date has passed, so the verbs move from a future refusal by
    // browsers to a present one. The remedies are those of warn_ssl_cert_ends and should be
    // changed together with them.
    map["warn_ssl_cert_ended"] =
        "Attenzione: il certificato %s non è più valido: la sua validità è terminata il %s e i browser lo "
        "segnalano o lo rifiutano. Questo programma di installazione non lo ha creato, quindi viene usato "
        "così com'è: rinnovarlo nella sua posizione, indicarne un altro con --ssl-cert o spostarlo altrove, "
        "perché al prossimo avvio ne venga creato uno nuovo autofirmato.";
    // For a certificate the user named with --ssl-cert. The advice to move the file away is left
    // out here, because the option would still point to the old place; what remains is to renew it
    // or to name another.
    map["warn_ssl_given_cert_ends"] =
        "Attenzione: il certificato %s indicato con --ssl-cert non è valido dopo %s e da quel momento i "
        "browser lo segnalano o lo rifiutano. Viene usato così com'è: rinnovarlo nella sua posizione o "
        "indicarne un altro con --ssl-cert.";
    map["warn_ssl_given_cert_ended"] =
        "Attenzione: il certificato %s indicato con --ssl-cert non è più valido: la sua validità è terminata "
        "il %s e i browser lo segnalano o lo rifiutano. Viene usato così com'è: rinnovarlo nella sua "
        "posizione o indicarne un altro con --ssl-cert.";
    // Appears when everything selected is already installed, so there would be no reason to go on
    // except the owed setup. It ends in a statement, but the question before it needs a yes or no,
    // and it warns of the wait so that the pause after a yes is expected.
    map["owed_setup_offered"] =
        "Tutti gli elementi selezionati sono installati, ma la configurazione di %s lasciata incompleta da "
        "un'esecuzione precedente attende un'installazione. Eseguire ora l'installazione per completarla? "
        "Prima attende che termini ciò che lavora sul database dei pacchetti (al massimo 2 minuti).";
}
