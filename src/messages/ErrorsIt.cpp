/*
 * Loads Italian wording into the map of messages_rep, one plain assignment per key, with no
 * branch, no input and no return value, so the map is the only thing that changes. The texts are
 * templates: a %s marks a place for a value, and since the slots carry no numbers, their order in
 * the sentence is what ties a value to its place. A long run in roughly alphabetical key order
 * comes first, then groups arranged by subject. In those later groups some short texts are shaped
 * to be placed inside the slots of longer ones, so wording, capitals and full stops have to fit
 * across entries.
 */
#include "../common/Messages.h"

// Italian error group: error and setting texts ("err_" and "param_" keys). Keys it lacks
// keep their English text: err_addrepo_zypper and err_incompatible_products have none.
void Messages::messages_rep::loadErrorsIt() {
    // Keys are matched character for character, so odd spellings further down, such as
    // err_mk5check, err_malfrm_src or err_passwds_missmatch, must stay as they are. A key
    // respelled only here would create a new entry and leave the old key without its Italian text.
    // Assigning a key a second time would silently replace the first text, so look for a key
    // before adding it.
    map["err_aptget_update_exec"] = "Impossibile aggiornare la cache di apt.";
    map["err_backup_mkconf"] = "Impossibile eseguire il backup del file /etc/make.conf.";
    // Names such as getMatch, matchSub and getNumSubexpr are identifiers and stay untranslated
    // here and in the related regular expression texts, so that a reported message can be traced
    // back to the call.
    map["err_badmatch"] =
        "Impossibile chiamare la funzione getMatch: questa funzione non supporta le sottoespressioni. Le sottoespressioni richiedono la funzione matchSub.";
    map["err_bad_component"] = "Nella descrizione di un componente non è stato specificato il nome del componente.";
    map["err_bad_deps"] =
        "Impossibile installare i componenti selezionati a causa di problemi di dipendenza dei pacchetti.";
    map["err_bad_keypackages"] =
        "Impossibile compilare l'elenco dei pacchetti chiave del componente del prodotto '%s'.";
    map["err_bad_match_arg"] =
        "Errore interno in Regexp, line 118: la funzione match() ha ricevuto un argomento nullo invece di una stringa di testo.";
    map["err_bad_pkgtag"] = "Il file di configurazione dell'Installer di Prodotti Corvane contiene un errore.";
    // The address is fixed sample text that shows the expected shape. There is no slot, so the
    // rejected URL does not appear in the message. The inner quotes are escaped because they
    // belong to the text.
    map["err_bad_ports_url"] =
        "L'URL dell'archivio delle porte specificato non è corretto o è incompleto.\n"
        "L'URL deve avere la forma \"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\".";
    map["err_bad_prodverfile"] = "Errore nel file di descrizione del prodotto %s.";
    // The expression goes in the first slot, inside quotes, and the reason in the second. Swapped
    // values would still give a readable but misleading sentence.
    map["err_bad_regexp"] = "Impossibile compilare l'espressione regolare '%s': %s";
    map["err_bad_semnum"] =
        "Si è verificato un errore durante il tentativo di bloccare un file. Errore in Lock, linea ..";
    // Three or five agrees with the source line explained in err_downgrade: type, priority and url
    // make three, and username with password makes five. Four would mean one half of a login
    // without the other.
    map["err_bad_src_nargs"] = "Occorre specificare tre oppure cinque parametri.";
    map["err_bad_subexpr"] =
        "Impossibile chiamare la funzione getNumSubexpr: questa funzione accetta solo espressioni regolari che contengono sottoespressioni.";
    map["err_bad_subexpr2"] =
        "Impossibile chiamare la funzione matchSub: questa funzione accetta solo espressioni regolari che contengono sottoespressioni.";
    map["err_bad_submatch"] =
        "Impossibile chiamare la funzione getMatch: questa funzione accetta solo espressioni regolari che supportano le corrispondenze parziali.";
    map["err_basepkg_noread"] = "Errore interno: il metodo readInfo() non è supportato dalla classe Package";
    // The err_binf3_ texts differ in what their slot holds: this one and err_binf3_comps take a
    // file, err_binf3_compkey takes a component, and err_binf3_nocomps2 takes nothing.
    map["err_binf3_build"] = "L'elemento radice ha un nome errato nel file %s";
    map["err_binf3_compkey"] = "L'elenco dei pacchetti chiave del componente %s è vuoto.";
    map["err_binf3_comps"] = "L'elenco dei componenti del prodotto non è stato trovato nel file %s";
    map["err_binf3_nocomps2"] = "L'elenco dei componenti del prodotto è vuoto.";
    // The rejected value comes first and the parameter name second. With "maybe" given for a
    // parameter X, the text reads "il valore errato 'maybe' per il parametro 'X'". The words 'yes'
    // and 'no' are literal input and must not be translated.
    map["err_bool_val"] =
        "È stato specificato il valore errato '%s' per il parametro '%s'.\n"
        "È possibile usare solo i valori 'yes' o 'no' per questo parametro.";
    map["err_build_incomp"] =
        "La versione della build che si è tentato di installare non è adatta al sistema operativo.";
    map["err_build_notfound"] =
        "È stata specificata una build del prodotto non disponibile.\n"
        "Specificare un'altra build con l'opzione --mirror-os.";
    // The err_cache_ texts from here to err_cache_unexpend have no slot, so none of them can say
    // which package or line was malformed.
    map["err_cache_descend"] = "Descrizione del pacchetto malformata.";
    map["err_cache_multitag"] = "Voci duplicate nella descrizione del pacchetto.";
    map["err_cache_pkgvers"] = "Nella descrizione del pacchetto manca il numero di versione.";
    // The text asks for a colon as the second character, whatever the key suggests: a line
    // starting "X:" meets the rule, one starting "X;" does not.
    map["err_cache_semicolon"] =
        "Voce malformata nella descrizione del pacchetto: il secondo carattere non è un due punti.";
    map["err_cache_shortline"] =
        "Descrizione del pacchetto malformata:\n"
        "una delle righe è troppo corta per essere una descrizione.";
    map["err_cache_unexpend"] = "Il file è incompleto";
    map["err_chk_exclusive"] = "Impossibile verificare se l'Installer di Prodotti Corvane è già in esecuzione.";
    // Both slots take option names, and since the two exclude each other equally, their order does
    // not alter the meaning.
    map["err_cmd_override"] =
        "La combinazione di opzioni specificata non è corretta.\n"
        "Le opzioni %s e %s non si possono usare insieme.\n"
        "Consultare la pagina di aiuto dell'installer per i dettagli (eseguire Installer di Prodotti Corvane con l'opzione --help)";
    map["err_comp_instalr"] = "Il componente %s è già installato.";
    map["err_comp_notavail"] = "Il componente %s non è disponibile.";
    map["err_comp_required"] =
        "Impossibile escludere il componente %s:\n"
        "è un componente richiesto.";
    // Unlike err_cmd_override, this text names its two conflicting options itself, so renaming
    // either option means editing the sentence too.
    map["err_comp_sel"] =
        "Sono state specificate opzioni che non si possono usare insieme: --install-everything e --install-component.\n"
        "Decidere se installare tutti i componenti o solo quelli selezionati e usare l'opzione corrispondente.";
    // The file name ends the first line and the detail gets a line of its own, which leaves room
    // for a long parser message. err_inf3_parse has the same layout.
    map["err_config_parse"] =
        "Errore di sintassi nel file %s:\n"
        "%s";
    // The three copy texts separate the causes: here the source file does not exist, in err_copy2
    // its directory exists but the file does not, and in err_copy3 the target name is already
    // taken. The second slot is therefore the directory in err_copy2 and the destination in
    // err_copy3.
    map["err_copy1"] = "Impossibile copiare il file %s perché il file non esiste.";
    map["err_copy2"] = "Impossibile copiare il file %s. La directory %s esiste, ma non il file.";
    map["err_copy3"] = "Impossibile copiare il file %s a %s perché esiste già un file con questo nome.";
    map["err_csv_no_quote"] =
        "Elenco separato da virgole malformato.\n"
        "Se si specificano valori che contengono spazi,\n"
        "racchiudere ciascun valore tra virgolette doppie.";
    map["err_curl_init"] = "Impossibile inizializzare la libreria di download.";
    map["err_curl_setup"] = "Impossibile configurare la libreria di download.";
    // Ends in a colon with no slot after it, so the cause has to be shown behind this text. Other
    // texts ending in a bare colon, such as err_define_osarch and err_port_idx, work the same way.
    map["err_cvsuping"] = "Impossibile aggiornare le porte di sistema con l'utility cvsup:";
    map["err_cvsup_create"] = "Non è stato possibile creare il file di configurazione cvsup %s dal modello %s:";
    map["err_date_get"] = "Impossibile ottenere la data e l'ora correnti.";
    map["err_debconf_exec"] =
        "Impossibile eseguire debconf per passare ai pacchetti le opzioni di installazione predefinite.";
    map["err_debinstall"] = "Si è verificato un errore durante il tentativo di installare i pacchetti.";
    map["err_deb_info_apt_cache"] = "Impossibile ottenere dal repository apt le informazioni sul pacchetto %s.";
    map["err_deb_info_brief"] =
        "Impossibile ottenere le informazioni sui pacchetti installati nel sistema:\n"
        "impossibile leggere l'output dell'utility dpkg-query.";
    map["err_deb_initobj"] = "Errore interno: tipo di configuratore di sistema incompatibile.";
    map["err_deb_inst_exec"] = "Impossibile eseguire un comando di installazione dei pacchetti.";
    map["err_deb_options"] = "Impossibile passare ai pacchetti le opzioni di installazione predefinite.";
    map["err_define_osarch"] = "Impossibile rilevare il tipo di architettura del sistema:";
    map["err_define_osversion"] = "Impossibile ottenere la versione del sistema operativo dal file %s";
    map["err_define_os_unameversion"] = "Impossibile rilevare la versione del sistema operativo.";
    map["err_deps_badpkg"] =
        "Impossibile proseguire con l'installazione finché il pacchetto %s non viene rimosso dal sistema.";
    // The missing dependency comes first and the package that needs it second. Swapping them would
    // blame the wrong package.
    map["err_deps_install_build"] =
        "Non è stato possibile risolvere la dipendenza per \"%s\" richiesta dal pacchetto \"%s\".";
    map["err_deps_nochance"] =
        "Impossibile installare i componenti selezionati a causa di problemi di dipendenza tra i pacchetti.";
    map["err_deps_resolve_build"] = "Impossibile installare il pacchetto \"%s\".";
    // Only the %s in the first line is a slot. The words in angle brackets are shown to the user
    // as they stand and are explained below the sample line, so the names must agree in both
    // places.
    map["err_downgrade"] =
        "Nel sistema è installata una versione più recente del pacchetto %s.\n"
        "L'installazione non proseguirà.\n"
        "\n"
        "Sembra che siano stati installati gli ultimi pacchetti dal sito del produttore del sistema operativo. \n"
        "Per installare correttamente i pacchetti del prodotto, occorre indicare all'Installer di Prodotti Corvane \n"
        "il repository dei pacchetti del produttore. A tale scopo, creare un file di testo denominato .vantrellrc \n"
        "nella directory /root/ del server e aggiungervi la seguente riga:\n"
        "\n"
        "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"\n"
        "\n"
        "dove <type> va sostituito con il valore \"repomd\", <priority> con un numero da 1 a 999 \n"
        "(999 è la priorità più alta) e <url> con l'URL della sorgente di aggiornamenti del produttore. \n"
        "I valori <username> e <password> sono necessari solo se il sito del produttore richiede\n"
        "l'autenticazione. Salvare il file e uscire dall'editor di testo.\n"
        "Poi eseguire di nuovo Installer di Prodotti Corvane.";
    // Gives the directory but no reason, whereas err_mkdir has a second slot for the system's
    // explanation.
    map["err_download_mkdir"] = "Impossibile creare la directory %s.";
    map["err_empty_comp"] = "Il componente %s non contiene pacchetti.";
    map["err_empty_output"] = "Nessun dato ricevuto dall'utility %s.";
    map["err_empty_portbal"] = "Il file %s è vuoto.";
    map["err_empty_version"] = "La versione non è specificata. Errore in Version, linea 91.";
    // The err_exec_ texts follow the stages of running an external command: command not found,
    // fork failed, pipes not created, pipe not switched to non-blocking mode, output not readable,
    // process ended by a signal. Keeping them distinct lets a report show how far the run got.
    map["err_exec_cmd_not_found"] = "Impossibile eseguire il comando esterno %s: comando non trovato";
    map["err_exec_forkfail"] = "Impossibile eseguire un comando esterno: operazione fork non riuscita.";
    map["err_exec_pipefail"] = "Impossibile creare le pipe per la comunicazione interna tra i processi.";
    map["err_exec_pipenoblock"] =
        "Impossibile leggere l'output del processo eseguito: impossibile impostare la pipe in modalità non bloccante.";
    map["err_exec_pipenoread"] = "Impossibile leggere l'output del processo eseguito:";
    map["err_exec_shpkg"] = "Impossibile eseguire un comando di installazione del pacchetto.";
    map["err_exec_signal"] =
        "Il processo eseguito è stato terminato a causa di un segnale non gestito ricevuto dal sistema.";
    map["err_exec_systemfail"] = "Impossibile eseguire un comando esterno: operazione system() non riuscita.";
    // In the fileread and filewrite pairs, 1 stands for a failed open and 2 for a failed read or
    // write. Each takes the file first and the reason second.
    map["err_fileread1"] = "Non è stato possibile aprire il file %s: %s.";
    map["err_fileread2"] = "Non è stato possibile leggere il file %s: %s.";
    map["err_filewrite1"] = "Non è stato possibile aprire il file %s per scrivere: %s.";
    map["err_filewrite2"] = "Non è stato possibile scrivere al file %s: %s.";
    map["err_file_create"] = "Impossibile creare il file %s";
    map["err_get_port_version"] =
        "Impossibile ottenere la versione della porta dalla directory %s.\n"
        "La directory non è stata trovata.";
    // HOLD_PACKAGES is the literal parameter name in the configuration file, so it has to keep the
    // spelling the user must look for.
    map["err_holdpkgs_list"] =
        "Nel file di configurazione dell'installer sono stati specificati valori errati per il parametro HOLD_PACKAGES.";
    map["err_hold_replace"] = "Impossibile sostituire il pacchetto %s perché è stato indicato al sistema di non farlo.";
    // The quoted words in the err_inf3_ texts are attribute names as they must appear in the file,
    // so they stay in English. Where there are two slots, the file comes first and the place
    // introduced by "su" second.
    map["err_inf3_bcfg"] = "L'attributo della versione 'config' non è stato trovato nel file %s, su %s";
    map["err_inf3_noid"] = "L'attributo 'id' dell'elemento radice non è stato trovato nel file %s";
    map["err_inf3_nonprod"] =
        "Errore di sintassi nel file %s:\n"
        "l'elemento radice ha un nome errato.";
    map["err_inf3_norel"] = "Il file %s non contiene l'elenco delle versioni di release del prodotto";
    map["err_inf3_osarch"] = "L'attributo della versione 'os_arch' non è stato trovato nel file %s su %s";
    map["err_inf3_osname"] = "L'attributo della versione 'os_name' non è stato trovato nel file %s, su %s";
    map["err_inf3_osver"] = "L'attributo della versione 'os_version' non è stato trovato nel file %s, su %s";
    map["err_inf3_parse"] =
        "Errore di sintassi nel file %s:\n"
        "%s";
    map["err_inf3_relid"] = "L'attributo della versione di release 'id' non è stato trovato nel file %s, su %s";
    map["err_inf3_relname"] = "L'attributo della versione di release 'name' non è stato trovato nel file %s, su %s";
    map["err_inf3_relver"] = "L'attributo della versione di release 'version' non è stata trovata nel file %s, su %s";
    map["err_inf3_root"] = "Nel file %s non è stato trovato un elemento radice XML";
    // Of the attributes named in the err_inf3_ group this one concerns the releases an upgrade may
    // start from. Like its neighbours, the text reports an attribute that is absent, not one with
    // a bad value.
    map["err_inf3_upgalw"] =
        "L'attributo della versione di release 'upgrade_allowed_from' non è stato trovato nel file %s, su %s";
    map["err_inf3_vndr"] = "L'attributo della versione 'os_vendor' non è stato trovato nel file %s, su %s";
    map["err_inf_fname"] = "L'attributo 'config' della build è vuoto.";
    map["err_installation_stopped"] = "L'installazione non proseguirà";
    map["err_instpkg_list"] = "È stato specificato un argomento errato per l'opzione --install-package.";
    map["err_inst_msh"] = "Impossibile installare un pacchetto basato su shell a causa di una dipendenza circolare.";
    map["err_inst_rpms_cmd"] = "Si è verificato un errore durante l'installazione dei pacchetti.";
    map["err_inst_rpms_cmd_exec"] = "Impossibile eseguire il comando di installazione dei pacchetti.";
    map["err_inst_shpkg"] = "Si è verificato un errore durante l'installazione del pacchetto %s.";
    map["err_kernel_depsproblem"] = "Impossibile installare il pacchetto del kernel.";
    // The option is quoted exactly as it has to be typed. Installing a kernel package needs this
    // explicit consent, so the text asks for a new run with the option.
    map["err_kern_inst"] =
        "L'installazione di questa versione del prodotto richiede che l'installer sia autorizzato a installare il pacchetto del kernel.\n"
        "A tale scopo, riavviare l'installazione eseguendo l'installer con l'opzione --allow-kernel-install.";
    // File first, system reason second. This text and err_lock_file report that locking failed,
    // err_lock_test that the state of the lock could not be found out.
    map["err_lock_failed"] = "Impossibile bloccare il file %s: %s";
    map["err_lock_file"] = "Non è stato possibile bloccare il file %s a causa di un errore di sistema: %s";
    map["err_lock_get"] = "Non è stato possibile bloccare il file &lt;file name&gt; a causa di un errore di sistema.";
    // Reports a lock already held, so it speaks of a running installer and needs neither a file
    // name nor a system reason.
    map["err_lock_locked"] = "L'Installer di Prodotti Corvane è già in esecuzione.";
    map["err_lock_shutdown"] = "Impossibile sbloccare il file %s";
    map["err_lock_test"] = "Impossibile verificare se il file %s è bloccato: %s";
    map["err_make_idx"] = "Impossibile creare il file di indice delle porte.";
    map["err_malfrm_src"] = "La sorgente aggiuntiva non è stata specificata correttamente.";
    map["err_md5_pre"] = "Impossibile calcolare il checksum MD5 del file %s.";
    map["err_mirror_distfiles"] = "Impossibile scaricare l'indice dei distfile.";
    // The option order matters: --select-release-id has to come first because the builds named by
    // --mirror-os belong to the release it selects. The text states this order, so it must be kept
    // in step with the option names.
    map["err_mirror_order"] =
        "Le opzioni sono state specificate nell'ordine sbagliato.\n"
        "Specificare prima la versione di release con l'opzione --select-release-id e poi le build da scaricare con l'opzione --mirror-os.";
    map["err_mirr_src"] = "Un mirror si può creare solo da una sorgente di rete, non da un percorso locale.";
    map["err_misfile"] = "Il file %s non è stato trovato.";
    // Both slots take configuration files whose package lists disagree. The message does not say
    // which of the two is at fault.
    map["err_misheaders"] =
        "I file di configurazione %s e %s dell'Installer di Prodotti Corvane contengono liste di pacchetti che non coincidono.";
    map["err_missing_attr"] = "L'attributo %s non è stato trovato.";
    // Reports a checksum that was computed and does not match, while err_md5_pre reports that no
    // checksum could be computed at all.
    map["err_mk5check"] = "Il checksum MD5 del file %s non corrisponde al valore indicato nel file di configurazione.";
    map["err_mkconf_tmpl_inst"] = "Impossibile installare il modello make.conf in %s";
    map["err_mkconf_tune"] = "Impossibile modificare il file /etc/make.conf.";
    map["err_mkdir"] = "Non è stato possibile creare la directory %s: %s";
    map["err_non_digit"] = "Formato numerico non valido.";
    map["err_noquote_closed"] = "Le virgolette di chiusura non sono state trovate.";
    // host.example.com, and the samples in the next few texts, are fixed examples of the expected
    // format. The rejected input has no slot here.
    map["err_not_domain"] = "Specificare un nome di dominio nel formato host.example.com";
    map["err_not_email"] = "Specificare un indirizzo e-mail nel formato user@example.com";
    map["err_not_float_number"] = "Specificare un numero decimale, ad esempio 1.5";
    map["err_not_hostname"] = "Specificare un nome di dominio (ad esempio example.com) o un indirizzo IP";
    map["err_not_url"] = "Specificare un URL nel formato protocol://path";
    map["err_no_apt"] = "Nel sistema non è stata trovata l'utility 'apt'.";
    map["err_no_cm"] = "Errore interno in SourceSysStd, linea 57: manca l'oggetto ComponentManager.";
    map["err_no_command"] =
        "Non è stata specificata alcuna opzione di comando.\n"
        "Per l'elenco delle opzioni di comando, eseguire l'Installer di Prodotti Corvane con l'opzione --help.";
    map["err_no_debpartver"] = "Si è verificato un errore interno in DebVersion, linea &lt;line number&gt;";
    // The directory comes first, then the amount to free. The unit is part of the sentence, so the
    // second value must be a bare number already expressed in megabytes: "512" gives "liberare 512
    // megabyte".
    map["err_no_diskspace"] =
        "Spazio libero su disco insufficiente nella directory %s. È necessario liberare %s megabyte.";
    map["err_no_pkg_local_src"] =
        "Su questo sistema operativo l'installazione da una sorgente locale non è supportata.";
    map["err_no_portbal"] = "Impossibile trovare il file %s.";
    // Names the directory but no amount, for the case where only the shortage is known.
    // err_no_diskspace is the text that can state how much to free.
    map["err_no_space"] =
        "Per scaricare i file dal server occorre più spazio libero su disco di quello disponibile nella directory %s.\n"
        "È necessario liberare spazio su disco.";
    // Has no slot and calls lack of space only the probable cause, which suits a failed download
    // whose reason was not established.
    map["err_no_space2"] =
        "Impossibile scaricare il file, probabilmente perché lo spazio libero su disco è insufficiente.";
    map["err_opendir"] = "Non è stato possibile aprire la directory %s: %s.";
    map["err_open_missingdir"] = "La directory %s non è stata trovata.";
    map["err_open_port_makefile"] = "Impossibile aprire %s";
    map["err_opsys_define"] =
        "Il sistema operativo non è supportato da questa versione dell'Installer di Prodotti Corvane.";
    map["err_options_write"] = "Si è verificato un errore durante la scrittura del file di opzioni %s";
    map["err_passwds_missmatch"] = "Le password specificate non coincidono";
    map["err_pim_install"] = "Impossibile copiare il file tarnix.install.mk nella directory di destinazione %s.";
    // For up2date, Yum and Zypper there are two texts each: the plain key says the utility ran and
    // did not install the packages, the _exec key says it could not be run.
    map["err_pkginst_up2date"] = "L'utility up2date non è riuscita a installare i pacchetti richiesti.";
    map["err_pkginst_up2date_exec"] = "Impossibile eseguire l'utility up2date.";
    map["err_pkginst_yum"] = "L'utility Yum non è riuscita a installare i pacchetti richiesti.";
    map["err_pkginst_yum_exec"] = "Impossibile eseguire l'utility Yum.";
    map["err_pkginst_zypper"] = "L'utility Zypper non è riuscita a installare i pacchetti richiesti.";
    map["err_pkginst_zypper_exec"] = "Impossibile eseguire l'utility Zypper.";
    // Three stages of handling a package file have their own text: opening it here, reading its
    // header in err_pkgread_rpmts, and adding it to the transaction in err_pkg_instadd.
    map["err_pkgopen"] =
        "Impossibile installare il pacchetto %s perché non è stato possibile aprire il file del pacchetto.";
    map["err_pkgread"] = "Impossibile leggere il file del pacchetto %s.";
    map["err_pkgread_rpmts"] =
        "Impossibile installare il pacchetto %s perché non è stato possibile leggere l'intestazione del pacchetto.";
    map["err_pkgtools_wrt"] =
        "Impossibile creare il file di configurazione di pkgtools:\n"
        "impossibile scrivere nel file %s.";
    map["err_pkg_dwnld"] =
        "Non è stato possibile scaricare il pacchetto %s:\n"
        "%s";
    map["err_pkg_info_brief"] =
        "Impossibile ottenere le informazioni sui pacchetti installati nel sistema:\n"
        "impossibile eseguire l'utility pkg_info.";
    map["err_pkg_instadd"] =
        "Impossibile installare il pacchetto %s perché non è stato possibile aggiungerlo alla transazione RPM.";
    map["err_pkg_readinfo"] = "Impossibile leggere la descrizione della porta %s: fine inattesa dei dati in uscita.";
    // The pkgtools template has to contain exactly one substitution. This text covers more than
    // one, err_pktools_nosubst covers none, and err_pktools_tmpl covers a template that cannot be
    // opened.
    map["err_pkg_tools_mlt"] =
        "Impossibile creare il file di configurazione di pkgtools:\n"
        "il modello %s contiene più sostituzioni.";
    map["err_pktools_nosubst"] =
        "Impossibile creare il file di configurazione di pkgtools:\n"
        "il modello %s non contiene sostituzioni.";
    map["err_pktools_tmpl"] =
        "Impossibile creare il file di configurazione di pkgtools:\n"
        "impossibile aprire il modello %s.";
    map["err_portopt_get"] = "Impossibile ottenere i valori predefiniti delle opzioni della porta %s";
    map["err_ports_file"] = "L'elenco degli archivi delle porte non è stato trovato nel file %s";
    // "/Makefile" is part of the text, so the slot takes the directory without a trailing slash. A
    // value of "ports" yields "ports/Makefile".
    map["err_ports_makefile"] = "Impossibile trovare il file %s/Makefile nell'archivio delle porte estratto.";
    map["err_ports_no_template"] = "Impossibile trovare il modello del file di configurazione %s.";
    map["err_port_bad_option"] = "Valore dell'opzione inatteso: %s";
    map["err_port_idx"] = "Impossibile aggiungere la descrizione delle porte del prodotto all'indice delle porte:";
    map["err_port_inst"] = "Si sono verificati errori durante l'installazione di un pacchetto dalla porta %s.";
    map["err_port_inst_exec"] = "Impossibile eseguire il comando per installare un pacchetto dalla porta %s.";
    map["err_port_makefile"] = "Il Makefile non è stato trovato nella porta %s";
    map["err_port_mk_options"] = "Impossibile scrivere il file delle opzioni della porta %s:";
    map["err_port_mk_options_file"] = "Impossibile creare il file delle opzioni %s";
    // Says nothing about the installation being undone, because POST actions come after it. The
    // PREP text below does say that the installation was cancelled.
    map["err_post_actions_failed"] =
        "Si è verificato un errore durante l'esecuzione delle azioni POST dell'installazione (vedere il log per i dettagli).";
    map["err_prep_actions_failed"] =
        "Si è verificato un errore durante l'esecuzione delle azioni PREP dell'installazione (vedere il log per i dettagli). L'installazione è stata annullata.";
    map["err_prep_group"] =
        "Impossibile installare i pacchetti richiesti perché lo spazio libero su disco \n"
        "è insufficiente o perché a causa di problemi di dipendenza del pacchetto.";
    map["err_prodpkg_read"] = "Impossibile leggere l'elenco dei pacchetti del prodotto.";
    map["err_prodports_install"] = "Impossibile installare le porte del prodotto:";
    map["err_prod_keypkg"] = "L'elenco dei pacchetti chiave del prodotto non è stato trovato nel file %s";
    map["err_pupgr_no_port"] = "Impossibile trovare la porta dell'utility portupgrade.";
    // The version found in the ports collection comes first and the required minimum second. The
    // other way round, the message would call a sufficient version obsolete.
    map["err_pupgr_port_old"] =
        "La collezione di porte trovata nel tuo sistema è obsoleta.\n"
        "Offre la versione dell'utility portupgrade %s; nonostante, è richiesta la versione %s o superiore per l'installazione del prodotto.";
    map["err_rcfile_open"] = "Impossibile leggere il file di configurazione dell'installer %s.";
    // Opens with the offending line in quotes, then the fault, then the required format.
    // err_rc_line drops the middle part and err_rc_value puts the fault on the first line. The
    // sample parameter_name=parameter_value appears in each of the three, so a change of format
    // touches them together.
    map["err_rc_eqsign"] =
        "'%s'.\n"
        "Manca il segno di uguale (=).\n"
        "Tutte le righe devono avere il formato 'parameter_name=parameter_value'.";
    map["err_rc_line"] =
        "'%s'\n"
        "Tutte le righe devono avere il formato 'parameter_name=parameter_value'.";
    // The trailing space is deliberate: the parameter name has no slot and has to follow directly
    // on the same line.
    map["err_rc_param"] = "Parametro sconosciuto nel file rc: ";
    // Ends in a colon and quotes nothing itself. The offending line is shown by texts such as
    // err_rc_eqsign and err_rc_value, which begin with it.
    map["err_rc_syntax"] = "Errore di sintassi nel file di configurazione dell'Installer di Prodotti Corvane:";
    map["err_rc_value"] =
        "'%s': manca il valore del parametro.\n"
        "Tutte le righe devono avere il formato 'parameter_name=parameter_value'.";
    map["err_regexp_nomem"] = "Durante la ricerca con un'espressione regolare il sistema ha esaurito la memoria.";
    map["err_regexp_nomem2"] =
        "Durante l'esecuzione di una ricerca con un'espressione regolare il sistema ha esaurito la memoria.";
    map["err_rel_nocurrent"] = "Il prodotto con ID %s non è installato sul server";
    map["err_rel_notfound"] =
        "La versione di release specificata non è presente sul server.\n"
        "Per sapere quali versioni di release sono disponibili, eseguire l'Installer di Prodotti Corvane con l'opzione --show-releases.";
    map["err_rel_notsupp"] = "La versione di release selezionata non è disponibile per il sistema operativo.";
    // The repodata archive comes first and the unknown condition second, both in quotes so that an
    // empty or odd value can still be seen.
    map["err_repodata_badcond"] =
        "Errore nell'archivio di repodata '%s': Condizione sconosciuta '%s' nella descrizione della dipendenza.";
    map["err_repodata_badnumber"] = "Formato di numero non valido nel file %s, %s.";
    map["err_repodata_depname"] =
        "Errore nel repository repodata '%s'.\n"
        "Manca il nome di una dipendenza.";
    // Same wording as err_repodata_sync2 below, so the message alone does not show which of the
    // two keys was raised. A change to one usually belongs in the other as well.
    map["err_repodata_sync"] =
        "I file di configurazione repodata %s e %s contengono liste di pacchetti che non coincidono.";
    map["err_repodata_sync2"] =
        "I file di configurazione repodata %s e %s contengono liste di pacchetti che non coincidono.";
    map["err_rmfile2"] = "Impossibile eliminare il file %s:%s";
    map["err_rmhold"] = "Impossibile rimuovere il pacchetto %s perché è stato indicato al sistema di non farlo.";
    map["err_rpmdb_open"] = "Impossibile aprire il database RPM.";
    map["err_rpmtrans_check"] =
        "Impossibile installare i pacchetti:\n"
        "l'Installer di Prodotti Corvane non è riuscito a risolvere le dipendenze dei pacchetti.";
    map["err_rpmtrans_err"] = "Si è verificato un errore durante l'installazione dei pacchetti.";
    map["err_rpmtrans_failed"] = "Si è verificato un errore nel corso dell'installazione dei pacchetti.";
    // The err_rpmtrans_ texts mirror the err_exec_ stages for an RPM transaction. Fork,
    // non-blocking mode and pipe creation leave a slot for the system's reason, while the read and
    // signal texts have none.
    map["err_rpmtrans_fork"] =
        "Impossibile eseguire una transazione RPM.\n"
        "Impossibile eseguire un'operazione fork: %s";
    map["err_rpmtrans_noblock"] =
        "Impossibile eseguire una transazione RPM.\n"
        "Impossibile impostare una pipe in modalità non bloccante:\n"
        "%s";
    map["err_rpmtrans_pipe"] =
        "Impossibile eseguire una transazione RPM.\n"
        "Impossibile creare una pipe: %s";
    map["err_rpmtrans_read"] =
        "Si è verificato un errore durante l'esecuzione di una transazione RPM:\n"
        "impossibile leggere da una pipe.";
    map["err_rpmtrans_sig"] =
        "Si è verificato un errore durante l'esecuzione di una transazione RPM:\n"
        "è stato ricevuto dal sistema un segnale non gestito.";
    map["err_rpm_info_brief"] =
        "Impossibile ottenere le informazioni sui pacchetti installati nel sistema:\n"
        "impossibile leggere l'output dell'utility rpm.";
    map["err_rpm_info_full"] = "Impossibile ottenere le informazioni dettagliate sui pacchetti installati nel sistema:";
    // Here the output of rpm could not be opened. err_rpm_info_full_read_done covers output that
    // could not be read, and the two differ only in that verb.
    map["err_rpm_info_full_read"] =
        "Impossibile ottenere le informazioni dettagliate sui pacchetti installati nel sistema:\n"
        "impossibile aprire l'output dell'utility rpm.";
    map["err_rpm_info_full_read_done"] =
        "Impossibile ottenere le informazioni dettagliate sui pacchetti installati nel sistema:\n"
        "impossibile leggere l'output dell'utility rpm.";
    map["err_rpm_read_config"] = "Impossibile inizializzare la libreria RPM.";
    // The slot takes the version that was downloaded, not the one that is needed, so the message
    // does not tell the user which version would do.
    map["err_selfupg_avail_ver_too_low"] =
        "La versione %s scaricata non è adatta all'installazione del prodotto selezionato.";
    // Keeps a trailing space after the colon so that the cause can follow on the same line.
    map["err_self_upgrade_failed"] = "Impossibile ottenere l'ultima versione dell'Installer di Prodotti Corvane: ";
    map["err_self_upgrade_no_md5sum"] =
        "Impossibile scaricare la somma MD5 del nuovo eseguibile dell'Installer Corvane.";
    map["err_show_pkglist"] = "Impossibile mostrare l'elenco dei pacchetti.";
    // The faulty line is quoted first because the rule that follows, values separated by spaces,
    // can only be checked against it.
    map["err_spsepval"] =
        "Errore di sintassi nella riga '%s':\n"
        "occorre separare i valori con spazi.";
    map["err_srclist_backup"] = "Impossibile eseguire il backup del file %s:";
    map["err_srcs_empty"] = "Impossibile ottenere i pacchetti perché non è stato specificato da dove scaricarli.";
    map["err_src_args"] = "Specifica errata di una sorgente aggiuntiva: '%s'";
    // The bounds 1 and 999 are fixed text and also appear in err_downgrade, which adds that 999
    // ranks highest. By this rule 1 and 999 are accepted while 0 and 1000 are not. A change of
    // range has to reach both texts.
    map["err_src_priority"] =
        "La sorgente aggiuntiva indicata con l'opzione --add-source non è corretta:\n"
        "occorre specificare una priorità compresa tra 1 e 999.";
    map["err_src_xmlblist"] = "Non è possibile usare insieme le opzioni --enable-xml-output e --show-os-list.";
    // A warning and not a failure: it recommends a secured connection and also gives the command
    // for going on without one. The lines are wrapped by hand with \n, and the last one ends in \n
    // too, so whatever is printed next starts on a new line. installer_file_name and the .pem path
    // are sample words, not slots.
    map["err_ssl_strong_recomended"] =
        "Attenzione: si consiglia di connettersi alla procedura guidata di installazione \n"
        "basata sul Web tramite una connessione sicura, per evitare che la password \n"
        "amministrativa venga intercettata da terzi. A tale scopo, eseguire il comando\n"
        "installer_file_name --web-interface --ssl-cert\n"
        "/root/my_server_cert.pem, dove /root/my_server_cert.pem è il percorso del file \n"
        "del certificato SSL da usare per proteggere le connessioni al Panel. Deve essere\n"
        "un certificato SSL valido acquistato da un'autorità di certificazione \n"
        "oppure un certificato SSL autofirmato.\n"
        "Se si comprendono i rischi per la sicurezza e non si vuole usare una connessione \n"
        "sicura, eseguire il comando installer_file_name --web-interface --without-ssl.\n";
    map["err_std_fn_not_match_re"] = "Nome del file del pacchetto %s non corretto.";
    map["err_sysarch"] = "Impossibile rilevare l'architettura del sistema.";
    map["err_syscache_open"] = "Impossibile aprire il file %s.";
    map["err_syscache_read"] = "Impossibile leggere la descrizione dei pacchetti dal file %s.";
    map["err_sysconf_init"] = "Errore interno: sequenza errata delle funzioni chiamate.";
    map["err_sysports_install"] = "Impossibile installare la collezione di porte di sistema:";
    map["err_sysrelease"] = "Impossibile rilevare la release del sistema operativo.";
    map["err_sysrelease2"] = "Impossibile determinare la release del sistema operativo.";
    map["err_timezone_not_configured"] =
        "Nel sistema non esiste il file /etc/localtime.\n"
        "Eseguire tzsetup come root per impostare il fuso orario";
    map["err_tmp_portsdir"] = "Impossibile creare una directory temporanea per estrarre l'archivio delle porte";
    // Only the requested version is filled in. The second line offers a possible cause on the
    // download site, since the version may be correct and merely absent from the server.
    map["err_unable_to_satisfy_version"] =
        "La versione richiesta '%s' non è stata trovata sul server.\n"
        "Può dipendere da un errore di configurazione del sito di download.";
    map["err_undef_wmode"] = "Errore interno in main, linea 348: modalità operativa sconosciuta.";
    map["err_ungzip_repodata_filelist"] = "Impossibile estrarre il file %s:";
    map["err_ungzip_repodata_primary"] = "Impossibile decomprimere il file %s:";
    // Ends in a line break after the colon, so the list of stray arguments starts on its own line.
    // The arguments have no slot and must be added behind the text.
    map["err_unkn_arg"] =
        "Errore di analisi della riga di comando: dopo le opzioni non possono esserci altri argomenti.\n"
        "Dopo l'ultima opzione sono stati trovati i seguenti argomenti:\n";
    map["err_unkn_comp_status"] = "al componente del prodotto è stato assegnato un codice sconosciuto.";
    map["err_unkn_option"] = "È stata specificata un'opzione sconosciuta.";
    map["err_unkn_pkgsys"] = "Errore interno in main, linea 144: sistema di pacchetti sconosciuto.";
    map["err_unkn_pkgtype"] =
        "Errore interno in Installer, linea 412: tipo sconosciuto del primo pacchetto del gruppo di installazione.";
    map["err_unlock_failed"] = "Impossibile sbloccare il file %s: %s";
    map["err_unpack_noports"] = "Il file di archivio delle porte %s non contiene la directory 'ports'.";
    map["err_unpack_ports"] = "Impossibile estrarre il file di archivio delle porte %s:";
    map["err_up2date_configure_failed"] = "Impossibile configurare l'utility up2date.";
    map["err_user_lost"] = "La sessione è stata appena chiusa premendo Ctrl + D.";
    // Several err_bxag_ keys share this one sentence: badans, emptydta, emptysys, parseans and
    // unknans. The user sees the same message for each, and only the key tells the cases apart.
    // Sending and receiving failures have their own texts with a slot for the reason.
    map["err_bxag_badans"] = "Risposta non corretta da BXAgent.";
    map["err_bxag_emptydta"] = "Risposta non corretta da BXAgent.";
    map["err_bxag_emptysys"] = "Risposta non corretta da BXAgent.";
    map["err_bxag_error"] = "BXAgent non è riuscito a elaborare una richiesta.";
    map["err_bxag_parseans"] = "Risposta non corretta da BXAgent.";
    map["err_bxag_recvans"] = "Impossibile ricevere una risposta da BXAgent: %s.";
    map["err_bxag_sendrq"] = "Impossibile inviare una richiesta a BXAgent: %s.";
    map["err_bxag_unknans"] = "Risposta non corretta da BXAgent.";
    map["err_yum_not_found"] = "L'utility Yum non è installata nel sistema.";
    // The minimum 3.2.22 is written into the sentence, so it has to change together with the
    // version check it reports. The same goes for 0.11.6 in the Zypper text below.
    map["err_yum_version_unsupported"] =
        "È stata rilevata una versione di Yum non supportata (è richiesta almeno la 3.2.22).\n"
        "L'installazione non proseguirà.\n"
        "Installare gli ultimi aggiornamenti nel sistema e riprovare.";
    map["err_zypper_not_found"] = "L'utility Zypper non è installata nel sistema.";
    map["err_zypper_version_unsupported"] =
        "È stata rilevata una versione di Zypper non supportata (è richiesta almeno la 0.11.6).\n"
        "L'installazione non proseguirà";
    map["param_password_contains_invalid_characters"] = "La password specificata contiene simboli non supportati.";
    // The limit is filled in, so the sentence does not go out of date when the limit changes. The
    // slot is a %s, which means the number is handed over as text. "Non deve superare" makes the
    // limit itself an allowed length, just as "almeno" does in the next text.
    map["param_password_too_long"] =
        "La password specificata è troppo lunga. La password non deve superare %s caratteri.";
    map["param_password_too_short"] =
        "La password specificata è troppo corta. La password deve essere lunga almeno %s caratteri.";
    map["param_password_validation_failed"] =
        "Non è stato possibile convalidare la password specificata per un motivo sconosciuto.";
    // This text also states which characters are accepted, so it must be adjusted if the accepted
    // set changes.
    map["param_path_contains_invalid_characters"] =
        "Il percorso specificato contiene caratteri non supportati. Sono supportati solo i caratteri dell'alfabeto latino.";
    // The path texts range from specific to general: present but not a directory, absent, not
    // given in full, and finally err-free of detail in param_path_not_valid, which gives no cause.
    map["param_path_not_directory"] = "Il percorso specificato non è una directory.";
    map["param_path_not_exists"] = "Il percorso specificato non esiste.";
    map["param_path_not_full"] = "Il percorso specificato non è completo. Specificare un percorso completo.";
    map["param_path_not_valid"] = "Il percorso specificato non è valido.";

    // The run's own files and waits, the record of owed set-ups and the package step's check
    map["err_bad_value"] = "È stato specificato il valore errato '%s' per l'opzione '%s'.";
    // Value first, setting name second, the same order as err_bad_value and err_bool_val. The
    // three differ only in what they call the thing being set: option, setting or parameter.
    map["err_setting_value"] = "È stato specificato il valore errato '%s' per l'impostazione '%s'.";
    // The certificate path comes first and the reason follows in parentheses. The installer leaves
    // a certificate it did not create untouched, so the user is given three ways out. Adjacent
    // literals are joined with nothing between them, so the space before a closing quote is
    // needed: without it "lasciato " and "com'è" would run together.
    map["err_ssl_cert_not_usable"] =
        "Il server web non può usare il certificato %s (%s). Questo installer non l'ha creato, quindi viene lasciato "
        "com'è: indicare un certificato con --ssl-cert, rinnovare questo al suo posto, oppure spostarlo altrove "
        "perché al prossimo avvio ne venga creato uno nuovo autofirmato.";
    map["err_start_remote_monitor_server"] = "Impossibile avviare il server per la segnalazione dello stato.";
    map["err_rmdir"] = "Impossibile eliminare la directory %s: %s";
    // Takes three values in the order old name, new name, reason.
    map["err_rename"] = "Impossibile rinominare il file %s in %s: %s";
    // Tells the user the price of the remedy: without the database nothing records which patches
    // were installed, so the next installation applies them again.
    map["err_patches_db_unreadable"] =
        "Impossibile leggere il database delle patch installate %s. Rimuovere il file o spostarlo altrove per "
        "proseguire: la prossima installazione applicherà allora di nuovo le patch che vi erano registrate.";
    // For a record that cannot be read at all. Moving it away lets the run go on, but the record
    // holds the commands for set-ups still owed, so the text says to move it, not delete it, and
    // to run those commands by hand.
    map["err_owed_setup_unreadable"] =
        "Impossibile leggere il registro delle configurazioni in sospeso %s. Spostare il file altrove per proseguire: "
        "indica le release la cui configurazione è stata lasciata in sospeso da un'esecuzione precedente e i comandi "
        "che la eseguono, che andranno allora eseguiti manualmente.";
    // For a record that can be read in part. It differs from the text above in asking the user to
    // verify the commands before running them, because what is legible may be incomplete.
    map["err_owed_setup_damaged"] =
        "Impossibile leggere il registro delle configurazioni in sospeso %s. Spostare il file altrove per proseguire: "
        "ciò che se ne può leggere indica le release la cui configurazione è stata lasciata in sospeso da "
        "un'esecuzione precedente e i comandi che la eseguono, che andranno allora verificati ed eseguiti manualmente.";
    // Concerns a directory that already holds a record. Anyone able to write there could have
    // replaced the commands in it, so the text asks for the record to be checked first and for
    // ownership and permissions to be corrected after that.
    map["err_owed_setup_directory_untrusted"] =
        "Il registro delle configurazioni in sospeso nella directory %s non è affidabile: la directory non appartiene "
        "all'utente effettivo, oppure il gruppo o altri possono scriverci, quindi i comandi del registro potrebbero "
        "non essere quelli scritti da un'esecuzione precedente. Verificare il registro, quindi rendere la directory "
        "di proprietà dell'utente e scrivibile solo da lui (chown, chmod go-w) per proseguire.";
    // The slot starts the sentence and names what is still running. The two minutes are fixed text
    // here and in the other still_working and not_started entries, so a different waiting time has
    // to be changed in each of them. The promise that nothing was modified holds only if the run
    // has changed nothing; the _changed entries exist for the other case.
    map["err_earlier_run_still_working"] =
        "%s, avviato da un'esecuzione precedente, è ancora al lavoro dopo 2 minuti. Non è stato modificato nulla: "
        "eseguire di nuovo l'installazione quando sarà terminato.";
    // Advises letting the tool finish and not stopping it, since it is working on the package
    // database at that moment.
    map["err_package_tool_still_working"] =
        "%s lavora ancora sul database dei pacchetti dopo 2 minuti. Non è stato modificato nulla: lasciarlo "
        "terminare, quindi eseguire di nuovo l'installazione.";
    // Narrower than the text above: the package lists have been refreshed, so it cannot claim that
    // nothing was modified. It says instead that no package was installed or changed.
    map["err_package_step_not_started"] =
        "%s lavora ancora sul database dei pacchetti dopo 2 minuti. La fase dei pacchetti non è iniziata: nessun "
        "pacchetto è stato installato o modificato, gli elenchi dei pacchetti sono aggiornati. Lasciarlo terminare, "
        "quindi eseguire di nuovo l'installazione.";
    map["err_left_work_still_working"] =
        "%s è ancora al lavoro dopo 2 minuti. Non è stato modificato nulla: lasciarlo terminare, quindi eseguire di "
        "nuovo l'installazione.";
    // The _web texts replace "run the installation again" with "reload the page", because a reader
    // in the browser repeats the check that way. Apart from this advice the sentence matches its
    // counterpart without _web.
    map["err_left_work_still_working_web"] =
        "%s è ancora al lavoro dopo 2 minuti. Non è stato modificato nulla: ricaricare la pagina per controllare di "
        "nuovo quando sarà terminato.";
    map["err_earlier_run_still_working_web"] =
        "%s, avviato da un'esecuzione precedente, è ancora al lavoro dopo 2 minuti. Non è stato modificato nulla: "
        "ricaricare la pagina per controllare di nuovo quando sarà terminato.";
    // Here it is the record file itself, not its directory, that has the wrong owner or
    // permissions. Once that is corrected the next installation or upgrade runs the recorded
    // set-up, which is why the commands are to be checked beforehand.
    map["err_owed_setup_record_untrusted"] =
        "Il registro delle configurazioni in sospeso %s non è affidabile: non appartiene all'utente effettivo, oppure "
        "il gruppo o altri possono scriverci, quindi i suoi comandi potrebbero non essere quelli scritti da "
        "un'esecuzione precedente. Verificarne i comandi, quindi renderlo di proprietà dell'utente e scrivibile solo "
        "da lui (chown, chmod go-w) per proseguire: la prossima installazione o il prossimo aggiornamento eseguirà "
        "allora la configurazione che indica.";
    // For a directory that does not contain a record yet. There are no commands to check, so the
    // text only asks for the ownership and permissions to be corrected before a record is written
    // there.
    map["err_owed_setup_directory_unsafe"] =
        "La directory %s, in cui è tenuto il registro delle configurazioni in sospeso, non è affidabile: non "
        "appartiene all'utente effettivo, oppure il gruppo o altri possono scriverci, quindi un registro scritto lì "
        "potrebbe essere modificato prima dell'esecuzione dei suoi comandi. Non contiene ancora alcun registro. "
        "Rendere la directory di proprietà dell'utente e scrivibile solo da lui (chown, chmod go-w) per proseguire.";
    map["err_no_product_id"] = "Non esiste alcun prodotto con ID %s";
    // The release ID comes first and what it was looked up in second. err_no_release_id_any is for
    // a lookup without that limit and takes the ID alone.
    map["err_no_release_id"] = "Non esiste alcuna release con ID %s in %s";
    map["err_no_release_id_any"] = "Non esiste alcuna release con ID %s";
    // Says that none of the given components was found, so it does not fit a request where only
    // some are missing. The single slot takes the whole list.
    map["err_comps_notfound"] =
        "Nessuno dei componenti specificati è stato trovato: %s\n"
        "Per visualizzare i componenti disponibili, eseguire l'Installer di Prodotti Corvane con l'opzione "
        "--show-components.";
    // The unknown type comes first, then the available types as one ready-made list.
    map["err_unkn_insttype"] =
        "È stato specificato un tipo di installazione sconosciuto '%s'.\n"
        "I tipi di installazione disponibili sono: %s";
    // A success report from the package tool is not taken as proof: this text is for the case
    // where the packages that should be installed turn out not to be. The slot is followed by a
    // full stop, so the details put there must not bring their own.
    map["err_package_step_not_done"] =
        "Lo strumento dei pacchetti ha segnalato la riuscita, ma non tutti i pacchetti che doveva installare sono "
        "installati: %s.";
    // Separate from err_package_step_not_done because the outcome is unknown, not negative: the
    // package database gave no complete answer. The reason goes in the parentheses.
    map["err_package_step_cannot_tell"] =
        "Lo strumento dei pacchetti ha segnalato la riuscita, ma non è possibile stabilire se abbia installato i "
        "pacchetti che doveva installare: il database dei pacchetti non ha dato una risposta completa (%s).";
    // A fragment without a closing full stop, so that it can stand inside a longer sentence such
    // as err_package_step_not_done. What was expected comes first and what the database holds
    // second.
    map["package_step_package_held"] = "%s doveva essere installato, e il database dei pacchetti contiene %s";
    // For a package the database has no entry for, so there is only the expected package to name.
    map["package_step_package_unknown"] = "%s doveva essere installato, e il database dei pacchetti non lo conosce";
    // A smaller fragment that pairs a package with its status. It fits the end of
    // package_step_package_held: "foo 1.0" and "unpacked" give "contiene foo 1.0 con lo stato
    // "unpacked"".
    map["package_step_held_status"] = "%s con lo stato \"%s\"";
    // The slots run the other way round from err_bad_value and err_setting_value: the name comes
    // first and the value second. Copying the argument order from those texts would swap the two.
    map["err_value_control_char"] = "Valore non valido per %s: '%s' contiene un carattere di controllo.";
    // Applies the same rule as the texts on owed set-ups, namely the right owner and no other
    // writers, but to the cache directory and without suggesting commands.
    map["err_self_upgrade_unsafe_cache"] =
        "La directory della cache %s non è sicura: deve appartenere all'utente che esegue l'installer, e nessun altro "
        "deve potervi scrivere.";
    // The ends past the bound where the run had changed the host before, and what it changed.
    map["err_earlier_run_still_working_changed"] =
        "%s, avviato da un'esecuzione precedente, è ancora in funzione dopo 2 minuti. %s Nient'altro è stato modificato: eseguire di nuovo l'installazione quando sarà terminato.";
    // The second slot stands between two finished sentences, so it needs text with its own capital
    // and full stop, which the run_changed_ entries below have. With run_changed_package_lists the
    // middle reads "dopo 2 minuti. Questa esecuzione ha aggiornato gli elenchi dei pacchetti.
    // Nient'altro è stato modificato". An empty value would leave two spaces and no account of the
    // change.
    map["err_package_tool_still_working_changed"] =
        "%s sta ancora lavorando sul database dei pacchetti dopo 2 minuti. %s Nient'altro è stato modificato: lasciarlo terminare, quindi eseguire di nuovo l'installazione.";
    // Unlike err_package_step_not_started, this text does not state that no package was installed
    // or changed, because the sentence in the second slot may report exactly such a change.
    map["err_package_step_not_started_changed"] =
        "%s sta ancora lavorando sul database dei pacchetti dopo 2 minuti. Il passaggio dei pacchetti non è stato avviato; gli elenchi dei pacchetti sono aggiornati. %s Nient'altro è stato modificato: lasciarlo terminare, quindi eseguire di nuovo l'installazione.";
    // For a package step that was already partly carried out: "il resto" says that only what
    // remained was not started.
    map["err_package_step_rest_not_started_changed"] =
        "%s sta ancora lavorando sul database dei pacchetti dopo 2 minuti. Il resto del passaggio dei pacchetti non è stato avviato; gli elenchi dei pacchetti sono aggiornati. %s Nient'altro è stato modificato: lasciarlo terminare, quindi eseguire di nuovo l'installazione.";
    map["err_left_work_still_working_changed"] =
        "%s è ancora in funzione dopo 2 minuti. %s Nient'altro è stato modificato: lasciarlo terminare, quindi eseguire di nuovo l'installazione.";
    // Combines both variations: the second slot reports what was changed, and the advice is to
    // reload the page.
    map["err_left_work_still_working_web_changed"] =
        "%s è ancora in funzione dopo 2 minuti. %s Nient'altro è stato modificato: ricaricare la pagina per controllare di nuovo quando sarà terminato.";
    map["err_earlier_run_still_working_web_changed"] =
        "%s, avviato da un'esecuzione precedente, è ancora in funzione dopo 2 minuti. %s Nient'altro è stato modificato: ricaricare la pagina per controllare di nuovo quando sarà terminato.";
    // The first of the sentences made for the second slot of the _changed texts. It takes no
    // value, while the other run_changed_ entries name packages or releases.
    map["run_changed_package_lists"] = "Questa esecuzione ha aggiornato gli elenchi dei pacchetti.";
    // The wording "completed, or tried to complete" covers both outcomes, so it stays true when
    // finishing the half-done packages failed.
    map["run_changed_completed"] =
        "Questa esecuzione ha completato, o ha tentato di completare, ciò che era rimasto a metà dei pacchetti %s.";
    // The slot takes a list placed after "i pacchetti", so the values should be bare names without
    // an article or closing punctuation.
    map["run_changed_packages"] =
        "Questa esecuzione ha installato o modificato i pacchetti %s.";
    map["run_changed_prep_actions"] =
        "Questa esecuzione ha eseguito le azioni PREP dell'installazione di %s.";
    // Names a set-up that an earlier run left unfinished and this one carried out, which keeps it
    // apart from changes belonging to the current installation.
    map["run_changed_owed_setup"] =
        "Questa esecuzione ha eseguito la configurazione di %s, lasciata incompiuta da un'esecuzione precedente.";
    // The slot takes the location of the key. The web server has no way to ask for a pass phrase,
    // so the only remedy offered is a file whose key has none.
    map["err_ssl_key_pass_phrase"] =
        "La chiave privata in %s è protetta da una passphrase, che il server web non può richiedere. Indicare con "
        "--ssl-cert un file la cui chiave non abbia una passphrase.";
    // Reports that nothing was lost: the set-up stays owed because the wizard ended without an
    // installation, and the next install or upgrade run carries it out before anything else.
    map["err_owed_setup_left_owed"] =
        "La configurazione di %s lasciata incompleta da un'esecuzione precedente non è stata eseguita: "
        "attende un'installazione, e la procedura guidata è terminata senza alcuna installazione. Resta in "
        "sospeso: la prossima esecuzione di installazione o aggiornamento la esegue per prima.";
    // A lead-in only. The colon has no slot after it, so the output of apt-get has to follow this
    // text.
    map["err_apt_get_reported"] = "apt-get ha segnalato:";
}
