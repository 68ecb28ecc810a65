/*
 * Overwrites the English wording in the shared message table with French, key by key, and so
 * depends on the English loader having run first. The Spanish loader uses the same keys, so
 * whichever translation runs last is the one the pages show. Half sentences, outer spaces, tags
 * and the %s keep the pattern of the English texts, while word order and punctuation follow French
 * usage. Accented letters are written directly into the literals, which ties the encoding of this
 * source to that of the pages.
 */
#include "../common/Messages.h"

// French web group: every "web_" key, stored over the English text. The cancel
// confirmations keep plain apostrophes: the pages escape them where they write the texts into
// their script strings.
void Messages::messages_rep::loadWebFr() {
    // Every page
    map["web_caption"] = "Programme d'installation des Produits Corvane";
    map["web_copyright"] = "1999-2010 Corvane";
    map["web_copyright_notice"] = "Tous droits réservés.";
    // French puts a space before a colon and a question mark, here and in labels such as
    // web_products_summary. The space is part of the wording and is not to be trimmed to match the
    // English text.
    map["web_err_pl_responce_no_root"] = "Réponse incorrecte du backend : aucun élément racine.";
    map["web_err_pl_responce_wrong_root"] = "Réponse incorrecte du backend : élément racine erroné.";
    map["web_err_pl_responce_no_status"] = "Réponse incorrecte du backend : l'attribut de statut est absent.";

    // Login page
    map["web_intro1"] = "Installez et mettez à jour les produits Corvane avec le";
    map["web_intro2"] = "Programme d'installation des Produits Corvane";
    map["web_language"] = "Langue";
    map["web_user_notice"] = "Vous devez vous connecter au compte utilisateur du système d'exploitation. Ce compte doit avoir le droit d'installer des logiciels.";
    map["web_login"] = "Nom d'utilisateur";
    map["web_password"] = "Mot de passe";
    map["web_submit_user"] = "Se connecter";
    map["web_bad_login"] = "Impossible de vous connecter. Vérifiez que vous avez saisi le bon nom d'utilisateur et le bon mot de passe, et que le compte utilisateur existe dans le système.";
    map["web_wait_note"] = "Chargement de la configuration de votre système... Cela peut prendre plusieurs minutes";

    // Page headings and tabs
    map["web_short_intro"] = "Installer et mettre à niveau les produits Corvane";
    map["web_short_or_intro"] = "Installer ou mettre à niveau les produits Corvane";
    map["web_summary_page"] = "Résumé";
    map["web_preferences_page"] = "Source des mises à jour et paramètres d'installation";

    // Summary page "/summary.html"
    map["web_ins_upg_product"] = "Installer ou mettre à niveau un produit";
    map["web_ins_upg_product_rem"] = "Installer un nouveau produit ou mettre à niveau un produit existant";
    map["web_update_components"] = "Mettre à jour des composants";
    map["web_update_components_rem"] = "Mettre à jour les composants pour lesquels des mises à jour sont disponibles";
    map["web_add_components"] = "Ajouter des composants";
    map["web_add_components_rem"] = "Ajouter des composants à un produit installé";
    map["web_products_summary"] = "Résumé des produits :";
    map["web_product_upgrade_avail"] = "Dernière version disponible :";
    map["web_product_update_avail"] = "Des mises à jour de composants sont disponibles";
    map["web_product_not_installed"] = "Non installé";
    map["web_prodversion_details"] = "Détails";
    map["web_product_details"] = "Description du produit";
    // The link target stands in escaped double quotes, so the apostrophes in the sentence cannot
    // end it. The %s marks the place of the operating system and has to appear once. The text
    // after the opening link tag, "à l'aide d'une autre source", is what the user clicks.
    map["web_releases_no_avail"] = "Il n'y a aucun produit pour votre système d'exploitation<br>( %s ) disponible<br> à partir de la source sélectionnée.<br><br>Vous pouvez essayer <a href=\"preferences.html\">à l'aide d'une autre source</a>.<br>";
    // Ends in the plural "les" to agree with "Conditions générales" in web_terms_conditions, which
    // completes the sentence.
    map["web_vantrell_using"] = "En utilisant le Programme d'installation des Produits Corvane, vous acceptez les";
    map["web_terms_conditions"] = "Conditions générales";
    map["web_warn_server"] = "Le serveur des mises à jour n'est pas accessible pour le moment. Par conséquent, aucune information sur les produits et les mises à jour disponibles ou déjà installés ne peut être affichée, et aucune opération ne peut être effectuée.";
    // Reads as one sentence with the texts that follow: "Réessayer de se connecter, ou vérifier
    // les paramètres du serveur des mises à jour." The comma comes with web_warn_server_or and the
    // full stop with web_warn_server_end, so neither belongs in the parts around them.
    map["web_try_reconnect"] = "Réessayer de se connecter";
    map["web_warn_server_or"] = ", ou";
    map["web_check_settings"] = "vérifier les paramètres du serveur des mises à jour";
    map["web_warn_server_end"] = ".";
    map["web_selfupgrade_prepare"] = "Téléchargement de la nouvelle version du Programme d'installation des Produits Corvane...";
    map["web_selfupgrade_ready"] = "Le Programme d'installation des Produits Corvane a été mis à jour.";

    // Self-upgrade notice
    map["web_selfupgrade_autorefresh1"] = "Cette page sera actualisée automatiquement dans un moment.<br>Si vous rencontrez des difficultés, suivez ce ";
    map["web_selfupgrade_autorefresh2"] = "lien";
    map["web_selfupgrade_autorefresh3"] = ".";

    // Preferences page "/preferences.html"
    map["web_product_source"] = "Source des produits et des mises à jour Corvane";
    map["web_download_from"] = "Télécharger les fichiers d'installation depuis";
    map["web_official_server"] = "Serveur officiel des mises à jour Corvane";
    map["web_mirror_server"] = "Serveur miroir";
    map["web_local_media"] = "Support local";
    map["web_storage_directory"] = "Stocker les fichiers d'installation dans le répertoire";
    // Asks for the directory that contains the .inf3 file, whereas web_local_path asks for the
    // path of the file itself. The wording has to keep that difference, since the two fields take
    // different values.
    map["web_mirror_url"] = "URL du répertoire contenant le fichier .inf3 ";
    map["web_local_path"] = "Chemin absolu du fichier .inf3 ";
    map["web_proxy_using"] = "Se connecter via un proxy";
    map["web_proxy_address"] = "Adresse et port du proxy";
    map["web_proxy_auth"] = "Authentification requise";
    map["web_freebsd_ports"] = "Ports FreeBSD";
    map["web_ports_snapshot"] = "Utiliser un instantané des ports";
    map["web_ports_tarball"] = "URL de l'archive de la collection des ports FreeBSD";
    map["web_ports_unpack_dir"] = "Décompresser la collection des ports dans le répertoire";
    map["web_ports_cvsup"] = "Mettre à jour les ports avec l'utilitaire cvsup";
    // Continues "avec l'utilitaire cvsup" from web_ports_cvsup, so it starts in lower case and has
    // no punctuation of its own.
    map["web_ports_cvsup_url"] = "depuis l'URL";
    map["web_mastersite_override"] = "Remplacer l'emplacement par défaut des fichiers de distribution par les suivants";
    map["web_mastersite_hint"] = "Une URL ou un chemin local par ligne";
    map["web_installer_settings"] = "Paramètres du programme d'installation";
    map["web_interface_language"] = "Langue de l'interface";
    map["web_save_preferences"] = "Enregistrer";
    map["web_discard_changes"] = "Annuler les modifications";
    map["web_required_preferences"] = " - champs obligatoires";
    map["web_bad_fields_values"] = "Certains champs contiennent des valeurs incorrectes. Veuillez indiquer des valeurs correctes.";
    // "Compris entre" includes both limits, so 1 and 65535 are accepted values here as in the
    // other languages.
    map["web_bad_proxy_port"] = "Veuillez indiquer un numéro de port compris entre 1 et 65535.";

    // Product selection page "/iup.html"
    map["web_select_products"] = "Sélectionnez les produits que vous voulez installer ou mettre à niveau :";
    map["web_preview_components"] = "Aperçu de la sélection des composants";
    map["web_installed_version"] = "Version installée :";
    map["web_installation_type"] = "Type d'installation :";
    map["web_upgrade_to"] = "Mettre à niveau vers :";
    map["web_continue"] = "Continuer";
    map["web_cancel_installation"] = "Annuler l'installation";
    // Two things matter to the script string here. The backslash and the n are already in the text
    // and become the line break in the dialog. The apostrophes in "L'installation" and "n'a" are
    // left for the page to escape, and a backslash added to them here would escape them twice.
    map["web_iup_cancel_confirm"] =
        "L'installation du produit n'a pas été terminée.\\nVous voulez annuler quand même ?";
    // The escape in this text is a real line break, which markup shows as a space. The literals
    // join as "produits", the break, a space and "installées", so the words stay apart on the
    // page.
    map["web_products_allready_installed"] =
        "Vous avez déjà les dernières versions des produits\n"
        " installées. L'installation ne va pas continuer.";
    // "L'effectue" refers back to the configuration, so the sentence needs the name behind the %s
    // once only. That keeps it in step with the single %s of the English text.
    map["web_release_setup_owed"] = "La configuration de %s n'est pas encore effectuée : l'installation de cette version l'effectue.";
    map["web_bestwith_intro"] = "Les versions de produits que vous avez sélectionnées ne fonctionnent pas bien ensemble. Nous vous recommandons de sélectionner les versions de produits suivantes :";
    // "Continuer" has to match the button label in web_continue. web_components_deps_outtro quotes
    // the same label, so the three texts change together.
    map["web_bestwith_outtro"] = "Sélectionnez d'autres versions de produits, ou cliquez sur Continuer pour poursuivre avec les versions sélectionnées.";
    map["web_works_better"] = " fonctionne mieux avec ";
    // The space before the colon is French punctuation. The one after it separates the text from
    // the selection that is printed next.
    map["web_instead_of"] = "Vous avez sélectionné : ";

    // Component selection pages "/select_components.html", "/update_components.html", "/add_components.html"
    map["web_components_intro"] = "Sélectionnez les composants que vous voulez installer ou mettre à jour. Décochez les cases correspondant aux composants que vous ne voulez pas installer ou mettre à jour. Si une nouvelle version du produit contient des composants alternatifs, le composant actuellement utilisé est marqué d'un astérisque (*).";
    map["web_components_update"] = "Voici la liste des composants pour lesquels des mises à jour sont disponibles. Sélectionnez les composants que vous voulez mettre à jour.";
    map["web_components_add"] = "Sélectionnez les composants que vous voulez ajouter. Les composants déjà installés sont sélectionnés automatiquement. S'il existe des composants alternatifs, les composants actuellement sélectionnés sont marqués d'un astérisque (*).";
    map["web_update_components_intro"] = "Mettre à jour les composants du produit";
    map["web_add_components_intro"] = "Ajouter des composants au produit";
    map["web_components_all_select"] = "Tout sélectionner";
    map["web_components_all_deselect"] = "Aucun";
    // Speaks of components that are not installed, like the other languages, although the key
    // suggests the installed ones.
    map["web_show_only_installed"] = "Afficher uniquement les composants non installés";
    map["web_compcount1"] = "";
    // Placed between the number selected and the total: 3 and 12 give "3 sur 12". Both spaces are
    // needed, since the numbers come without any.
    map["web_compcount2"] = " sur ";
    map["web_compcount3"] = " sélectionné";
    map["web_components_deps_intro1"] = "L'installation des composants sélectionnés nécessite que les composants suivants soient également installés :";
    map["web_components_deps_intro2"] = "";
    map["web_compdep_for"] = "Pour ";
    map["web_components_deps_outtro"] = "Pour installer tous les composants requis, cliquez sur Continuer. Pour annuler l'installation de composants, décochez les cases correspondantes.";
    map["web_install_product_legend1"] = "Statut des composants : ";
    // The legend entries are in lower case because they follow the heading in
    // web_install_product_legend1, which ends in a colon and a space.
    map["web_install_product_legend2"] = "à jour";
    map["web_install_product_legend3"] = "mises à jour disponibles";
    map["web_install_product_legend4"] = "non installé";
    map["web_cancel_modifying"] = "Annuler la modification";
    map["web_cancel_updating"] = "Annuler la mise à jour";
    // Carries the same pair of special characters as web_iup_cancel_confirm, plain apostrophes and
    // a backslash with an n. An edit has to leave both as they are for the script string to stay
    // whole.
    map["web_ac_cancel_confirm"] =
        "L'ajout des composants n'a pas été terminé.\\nVous voulez annuler quand même ?";
    map["web_uc_cancel_confirm"] =
        "La mise à jour des composants n'a pas été terminé.\\nVous voulez annuler quand même ?";

    // Component settings page "/cp.html"
    map["web_components_params"] = "Certains composants sélectionnés pour l'installation ou la mise à niveau nécessitent que vous indiquiez certains paramètres. Tous les champs sont obligatoires.";
    map["web_bad_param_values"] = "Certains champs sont vides ou contiennent des valeurs incorrectes. Veuillez indiquer les informations requises.";
    map["web_params_note"] = "Tous les champs sont obligatoires";
    // Identical to web_iup_cancel_confirm in French. The keys stay separate because the Spanish
    // texts differ, so a new wording meant for both pages has to be entered twice here.
    map["web_install_cancel_confirm"] =
        "L'installation du produit n'a pas été terminée.\\nVous voulez annuler quand même ?";
    map["web_err_pl_responce_no_prodname"] = "Réponse incorrecte du backend : le nom du produit est absent.";

    // Installation progress page "/install_progress.html"
    map["web_progress_caption"] = "Produits traités :";
    map["web_progress_page"] = "Progression de l'installation";
    map["web_progress_install"] = "Installer";
    // Unlike web_upgrade_to, this has no colon. It also lacks a trailing space, so the page has to
    // separate it from what follows.
    map["web_progress_upgrade"] = "Mettre à niveau vers";
    map["web_progress_waiting"] = "En attente...";
    map["web_inprogress"] = "En cours...";
    // This and web_progress_upgraded are the two end states, one for a new installation and one
    // for an upgrade. Both are masculine to agree with "produit".
    map["web_progress_installed"] = "Installé";
    map["web_progress_upgraded"] = "Mis à niveau";
    map["web_operations_log"] = "Journal des opérations :";
    // States the limit of 30 minutes as fixed text. Nothing computes the number, so it has to be
    // changed here whenever the limit changes.
    map["web_progress_inactivity"] = "Remarque : Le programme d'installation se termine automatiquement après 30 minutes d'inactivité. Dans ce cas, pour continuer à utiliser le programme d'installation, vous devrez le redémarrer.";
    // Here the texts of the confirmation page begin, which run to web_ask_once_go_to. The colon,
    // with its French space before it, introduces what the opened address would do.
    map["web_ask_once_address"] = "L'adresse que vous avez ouverte modifie ce que fait le programme d'installation :";
    map["web_ask_once_only_yours"] = "Ne continuez que si vous avez saisi ou choisi cette adresse vous-même. Une page d'un autre site peut aussi la contenir.";
    map["web_ask_once_go_on"] = "Continuer";
    map["web_ask_once_back"] = "Retour au programme d'installation";
    // "Ouverte" agrees with "adresse", so another noun for the address would need a new ending
    // here. The marque is what the installer's own links and forms carry, and an address typed by
    // hand lacks it too, which is why even a genuine user meets this question.
    map["web_ask_once_why"] = "Le programme d'installation pose la question parce que l'adresse est arrivée sans la marque que ses propres pages donnent à chaque lien et formulaire : il ne peut pas savoir si c'est vous qui l'avez ouverte ou une page d'un autre site.";
    map["web_ask_once_stop"] = "Arrêter l'installation";
    map["web_ask_once_clear"] = "Abandonner le choix des produits et des composants";
    // Ends in "en" and a space so that the name of the language can follow directly. Without the
    // space the two words would run together.
    map["web_ask_once_language"] = "Changer la langue en ";
    map["web_ask_once_go_to"] = "Continuer vers : ";

    // Keys that nothing shows
    map["web_ports_product_sn"] = "Utiliser l'instantané des ports fourni avec le produit";
    map["web_global_params"] = "Configuration globale appliquée à tous les produits sélectionnés";
    map["web_err_pl_responce"] = "Impossible de récupérer la liste des produits.";
    map["web_err_pl_responce_no_products"] = "Réponse incorrecte du backend : la liste des produits est absente.";
    map["web_err_pl_responce_no_prodid"] = "Réponse incorrecte du backend : l'identifiant du produit est absent.";

    // The progress page after a stop
    map["web_installation_stopped"] = "L'installation a été arrêtée avant d'être terminée.";
}
