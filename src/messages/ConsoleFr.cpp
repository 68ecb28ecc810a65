/*
 * Stores French text under string keys in the map of messages_rep, in one straight run of
 * assignments with no branch. A later assignment to a key replaces the earlier text, so this has
 * to run after the English texts it overrides and before the error group, which takes over
 * err_rc_param. The texts are of three kinds: whole messages, fragments to be joined to a value,
 * and templates with %s marks, some of which take another text stored here as their value. Line
 * breaks, spaces at the edges and the number and order of the marks are therefore part of what the
 * printing code relies on. Nothing here checks keys or marks, so a slip shows up only in the
 * output.
 */
#include "../common/Messages.h"

// French console group: the program's name, wizard pages and prompts, run and report lines and
// the command-line help (usage10, usage20 and usage30 printed one after another). Keys it lacks
// keep their English text: a few progress lines and notices, and two texts that nothing shows.
void Messages::messages_rep::loadConsoleFr() {
    // The program's name on its own. The messages below do not look this entry up; they spell the
    // name out inside their sentences, so a rename has to go through those texts as well.
    map["Vantrell"] = "Programme d'installation des Produits Corvane";

    // Command-line help, printed as usage10, usage20 and usage30 one after another
    map["usage10"] =
        "Source des mises à jour des produits et des systèmes d'exploitation :\n"
        "    --source <URL or absolute path to .inf3 file>\n"
        "                                 URL (http://mirror.example.com/corvane/) ou chemin absolu vers un fichier .inf3 sur votre disque dur.\n"
        "     exemple : --source 'http://updates.corvane.example/'\n"
        "     exemple : --source '/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "    --disable-tarnix-sys-updates Ne pas utiliser les mises à jour du système d'exploitation fournies avec Corvane Panel et les autres produits\n"
        "    --add-source <type,priority,url[,username,environment variable with password]>\n"
        "                                 Indique une source de packs supplémentaire. Vous pouvez indiquer l'un des types de source suivants : repodata, directory.\n"
        "     exemple : --add-source 'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "     exemple : --add-source 'directory,500,/mnt/updates'\n"
        "    --show-additional-source-types   Affiche les types de source possibles pour --add-source\n"
        "    --show-additional-sources    Affiche les sources supplémentaires que vous avez configurées\n"
        "\n"
        " Options pour le serveur proxy :\n"
        "    --proxy-host <host>          Si vous passez par un serveur proxy ou un pare-feu, indiquez avec cette option le nom de domaine ou l'adresse IP du serveur proxy.\n"
        "    --proxy-port <port>          Le port par défaut pour la connexion au serveur proxy est 3128. Si votre serveur proxy utilise un autre numéro de port, indiquez-le avec cette option.\n"
        "    --proxy-user <user>          Nom d'utilisateur pour l'autorisation auprès du serveur proxy\n"
        "    --proxy-password <password>      Mot de passe pour l'autorisation auprès du serveur proxy\n"
        "\n"
        " Sélectionnez une version du produit :\n"
        "    --select-product-id <product id>    Sélectionne le produit d'après son ID. Pour voir la liste de tous les ID de produits pris en charge, utilisez l'option --show-all-releases.\n"
        " --select-release-id <release id>     Utilisez cette option pour indiquer la version du produit que vous voulez installer ou dont vous voulez afficher les propriétés.\n"
        "    --select-release-latest      Sélectionne la dernière version du produit disponible pour votre système d'exploitation\n"
        "    --select-release-current     Sélectionne la même version du produit que celle qui est installée sur votre serveur\n"
        "\n"
        " [sp] Options pour la sélection des composants :\n"
        "    --install-component <component id>    Installe le composant du produit portant l'identifiant indiqué\n"
        "    --install-everything         Installe tous les composants de la version du produit sélectionnée\n"
        "--upgrade-installed-components\n"
        "Met à niveau tous les composants installés de la version du produit sélectionnée\n"
        "\n"
        "Les options de sélection du produit, de la version et des composants doivent respecter un ordre.\n"
        "Elles doivent être utilisées dans l'ordre suivant :\n"
        "[ --select-product-id <PROD_ID> ] \\ \n"
        "--select-release-(id|latest|current) \\ \n"
        "--install-component ou --install-everything ou --upgrade-installed-components\n"
        "\n"
        "--disable-major-updates\n"
        "Bloque l'installation des mises à jour majeures en mode batch. Cette option est désactivée par défaut.\n"
        "\n"
        " Options du programme d'installation :\n"
        "    --allow-kernel-install       Autorise la mise à niveau du noyau. Par défaut, le Programme d'installation des Produits Corvane ne met jamais le noyau à niveau.\n"
        "Notez que le Programme d'installation des Produits Corvane installe les nouveaux noyaux à côté de l'ancien, auquel vous pouvez revenir à tout moment.\n"
        "\n";
    // Has no heading of its own: it continues the installer options that close usage10, so it must
    // be printed straight after that text. The second line break leaves one blank line before
    // usage30, in the same way as the end of usage10 separates it from this piece.
    map["usage20"] =
        "    --install-system-only        Installe uniquement les packs système nécessaires à l'installation du produit. N'installe pas les packs du produit.\n"
        "\n";
    // Option names, terms in angle brackets and quoted values such as 'dedicated' are what the
    // user types or replaces, so they stay as they are in every language. A long description is
    // one line with a single break at its end, which leaves the wrapping to the terminal. The exit
    // codes quoted for --query-status, 0 for idle and 1 for running, describe the program's
    // behaviour and have to change with it.
    map["usage30"] =
        " --use-existing-ports\n"
        "Option propre à FreeBSD (elle peut servir à préparer la machine à l'installation du produit.)\n"
        " --no-space-check             Installe les packs même si l'espace disque est insuffisant.\n"
        "\n"
        " Servez-vous des options ci-après pour sélectionner et installer les packs et pour mettre des miroirs en place :\n"
        "    --show-releases              Indiquez cette option pour obtenir la liste des versions du produit disponibles pour le système d'exploitation sur lequel le Programme d'installation des Produits Corvane est exécuté. Vous obtiendrez une liste d'identifiants et de descriptions de versions. Ce sont les identifiants de version qui vous serviront.\n"
        "    --show-all-releases          Cette option affiche toutes les versions de produits disponibles sur le serveur officiel des mises à jour. Les ID de produits figurent dans la première colonne, les ID de versions dans la deuxième et les noms des produits dans la troisième.\n"
        "    --show-os-list               Utilisez cette option pour savoir sur quels systèmes d'exploitation la version du produit sélectionnée peut fonctionner.\n"
        "    --show-components            Utilisez cette option pour obtenir des informations sur les composants disponibles pour la version du produit sélectionnée. Les descriptions et les noms des composants sont affichés. Ce sont ces noms qu'il faut indiquer pour sélectionner d'autres composants à installer.\n"
        "    --show-packages              Affiche les packs supplémentaires nécessaires à l'installation des composants sélectionnés.\n"
        "    --mirror-os <id>             Cette option active la fonction de miroir du Programme d'installation des Produits Corvane. Pour créer les miroirs des versions du produit pour plusieurs systèmes d'exploitation, indiquez cette option pour chacun d'eux.\n"
        "    --install-package <name>     Installe le pack portant le nom indiqué\n"
        "\n"
        " Options pour l'interaction avec d'autres logiciels :\n"
        "    --enable-xml-output          Indiquez cette option pour que toute la sortie du Programme d'installation des Produits Corvane soit au format XML. Notez qu'avec cette option le Programme d'installation des Produits Corvane ne peut pas signaler les erreurs par son code de sortie. Le code de sortie vaut toujours zéro et toutes les erreurs sont signalées dans la sortie XML.\n"
        "    --query-status               Utilisez cette option pour savoir si le Programme d'installation des Produits Corvane est actif. Elle renvoie soit un code de sortie (0 - le Programme d'installation des Produits Corvane est inactif, 1 - le Programme d'installation des Produits Corvane est en cours d'exécution et occupé), soit une sortie au format XML.\n"
        "    --check-updates              Indiquez cette option pour chercher sur le serveur des mises à jour celles qui conviennent à votre version du produit. La liste des versions vers lesquelles vous pouvez mettre à jour ou à niveau s'affiche.\n"
        "exemple : --select-product-id kelbor --check-updates\n"
        "(vous devez d'abord sélectionner un produit, puis indiquer ce que vous voulez en faire.)\n"
        "    --no-daemon                  Effectue l'installation au premier plan\n"
        "--web-interface Ouvre l'assistant d'installation web dans un navigateur web.\n"
        "--ssl-cert <file.pem>\n"
        "Indique le chemin du fichier de certificat SSL qui doit servir à sécuriser les connexions.\n"
        "--without-ssl Indique que les connexions à l'assistant d'installation web ne seront pas sécurisées.\n"
        "\n"
        " Options spéciales FreeBSD :\n"
        "--cvsup-host <hostname>\n"
        "Nom d'hôte du serveur CVS d'où proviennent les mises à jour des ports FreeBSD\n"
        "\n"
        " Ecraser les résultats de la détection du système d'exploitation :\n"
        "    --override-os-name <arg>     Remplace le nom du système d'exploitation détecté\n"
        "    --override-os-vendor <arg>   Remplace l'éditeur du système d'exploitation détecté\n"
        "    --override-os-version <arg>  Remplace la version du système d'exploitation détectée\n"
        "    --override-os-arch <arg>     Remplace l'architecture du système d'exploitation détectée\n"
        "    --override-environment <arg> Remplace l'environnement détecté\n"
        "                                 (valeurs possibles : 'dedicated', 'bx', 'vserver')\n"
        "\n"
        " Options pour l'interface utilisateur interactive :\n"
        "    --no-clear                   Ne pas effacer l'écran en passant d'une page de l'assistant à l'autre\n"
        "\n"
        " Options générales :\n"
        "    --target <dir>               Répertoire dans lequel les fichiers téléchargés doivent être enregistrés.\n"
        "    --notify-email <email>       Utilisez cette option pour que le Programme d'installation des Produits Corvane vous envoie des rapports d'état par e-mail. Un rapport de réussite contient la liste des packs installés ou mis à niveau, avec un journal détaillé.\n"
        "    --truncate-log               Vide le fichier journal au démarrage du Programme d'installation des Produits Corvane\n"
        "    --separate-logs              Utilise un nouveau fichier journal à chaque démarrage du Programme d'installation des Produits Corvane\n"
        "    --debug                      Active la sortie détaillée dans le fichier journal\n"
        "    --version                    Affiche la version du Programme d'installation des Produits Corvane\n"
        "    --usage\n"
        "    --help                       Affiche cette page d'aide\n"
        "\n";

    // Status answers
    map["status_not_locked"] = "Le Programme d'installation des Produits Corvane n'est pas en cours d'exécution.";
    // Speaks of a lock held by some other update process, while status_busy below speaks of a
    // second instance of this same program. Keep the two apart, since they send the user to look
    // for different processes.
    map["status_locked_by_another"] = "La mise à jour a été verrouillée par un autre processus de mise à jour.";
    map["status_daemon_launched"] = "Le démon du Programme d'installation des Produits Corvane a été lancé.";
    map["status_busy"] = "Une autre instance du Programme d'installation des Produits Corvane est déjà en cours d'exécution.";

    // Error report
    map["error_sys_stable"] = "Les packages n'ont pas tous été installés.";
    // The error_sys texts are graded: the stable one only says that some packages were not
    // installed, this one also asks the user to check the services, and the broken one warns that
    // software may stop working. The error_rep and error_supp texts below add whether to retry and
    // whom to ask. None of these ends in a line break, so the report that joins them has to
    // separate them.
    map["error_sys_unsure"] =
        "Attention ! Les packages n'ont pas tous été installés.\n"
        "Vérifiez que les services de votre système fonctionnent.";
    map["error_sys_broken"] = "Attention ! Vos logiciels risquent de ne plus fonctionner.";
    map["error_rep_again"] = "Essayez d'installer les packages de nouveau plus tard.";
    map["error_supp_none"] = "Résolvez ce problème, puis essayez d'installer les packages de nouveau.";
    // The first line is word for word the text of error_supp_none; this variant adds the advice to
    // turn to support if the user cannot solve the problem. error_supp_need drops the retry and
    // sends the user to support at once. Change the shared sentence in both places.
    map["error_supp_maybe"] =
        "Résolvez ce problème, puis essayez d'installer les packages de nouveau.\n"
        "Si vous ne parvenez pas à résoudre le problème vous-même, demandez de l'aide au support technique du produit.";
    map["error_supp_need"] = "Veuillez contacter le support technique du produit.";

    // Run messages of the drivers
    map["progress_stage_init"] = "Le Programme d'installation des Produits Corvane a démarré";
    map["progress_stage_prep"] = "Préparation du système";
    map["progress_stage_resolv"] = "Résolution des dépendances des packages";
    map["progress_stage_download"] = "Téléchargement des packages";
    map["install_start"] = "Début de l'installation des packages";
    map["checking_comps_status"] = "Vérification de l'état des composants du produit...";
    // The lookup matches the key as spelled, with its double l. Respelling it on this line alone
    // would add a new entry and leave this message without its French text.
    map["components_allready_installed"] =
        "La dernière version de Tarnix et tous les composants sélectionnés sont déjà\n"
        " installés. L'installation ne sera pas poursuivie.";
    // Ends in a colon with no line break because the component names follow it. French sets a
    // space before the colon, which is why the headings here have one that an English text would
    // not.
    map["added_comps_by_deps"] =
        "Les composants suivants seront installés, car les composants que vous avez sélectionnés en ont besoin :";
    map["releases_no_selected"] = "Aucune version du produit n'a été sélectionnée pour l'installation.";
    map["install_ok"] = "Les packages ont été installés.";
    map["user_canceled"] = "Interrompu par l'utilisateur";
    // The mark stands on a line of its own, with a break before and after it, so the value should
    // carry no final line break. A value of "host.example: not found" gives the warning, that
    // line, then the advice; a break inside the value would open a blank line. This is a notice
    // that the run goes on regardless, whereas hostname_check_failed further down asks whether it
    // should.
    map["ignored_hostname_chk"] =
        "Attention ! La vérification du nom d'hôte a échoué.\n"
        "%s\n"
        "Votre nom d'hôte doit correspondre à l'adresse IP de votre serveur, sauf si vous\n"
        "utilisez la traduction d'adresses réseau (NAT).\n"
        "Le programme d'installation poursuit l'installation sans vérifier le nom d'hôte,\n"
        "mais il se peut que le produit ne soit pas installé correctement.\n";
    // Names the option the user has to change, so the spelling must stay equal to the
    // --disable-major-updates entry in usage10. The lines are broken by hand and the text ends its
    // own last line.
    map["major_updates_skipped"] =
        "Les mises à jour disponibles n'ont pas été installées, car ce sont des mises à jour\n"
        "majeures et leur installation en mode batch est interdite par le réglage actuel\n"
        "de l'option --disable-major-updates.\n";
    // The space after the mark keeps the address apart from the words that follow, so it can be
    // copied or clicked whole in a terminal. Blank lines on both sides make it stand out from the
    // run's other output.
    map["goto_webinterface_url"] =
        "\n"
        "L'interface web est démarrée.\n"
        "  Ouvrez %s dans votre navigateur.\n"
        "\n";
    map["not_canceled_yet"] = "Impossible d'arrêter le processus en arrière-plan. La tâche est en cours.";
    map["webinterface_exit_by_timeout"] =
        " Le Programme d'installation des Produits Corvane a été fermé après une longue période d'inactivité.";
    // Replaced by the error group, which is stored after this one.
    map["err_rc_param"] =
        "Attention ! Le fichier de configuration rc du Programme d'installation des Produits Corvane contient un paramètre inconnu :\n";
    map["err_send_mail"] = "Attention ! Impossible d'envoyer le rapport d'installation par e-mail.";
    // Ends in a colon and a space because a detail is to be appended. err_send_mail above is a
    // closed sentence with a full stop and takes nothing after it. Trimming the space here would
    // run the detail into the colon.
    map["err_get_free_space"] = "Attention ! Impossible de déterminer l'espace disque disponible : ";

    // Listing reports
    map["releases_reporter_no_updates"] =
        "Aucune mise à jour. Les versions des composants installés sont à jour";
    map["releases_reporter_list_empty"] = "Aucune version du produit ne convient";
    map["packages_no_reqpackages"] = "Aucun package supplémentaire n'est nécessaire pour installer les composants sélectionnés.";

    // Package sources, product list and downloads
    map["download_file"] = "Fichier en cours de téléchargement ";
    // A predicate without a subject, so it makes sense only after something that names the file.
    // Its masculine form agrees with the word Fichier in download_file. It has no leading space,
    // so the separator has to come from whatever is printed before it.
    map["download_done"] = "a été terminé.";
    map["check_system_packages"] = "Recherche des packages installés... ";
    map["read_system_packages"] = "Lecture des informations sur les packages installés... ";
    map["read_dir_pkglist"] = "Lecture de la liste des packages du répertoire ";
    // Works differently from read_dir_pkglist just above, although the two read alike. That one
    // ends in a space and has the directory appended; this one holds the directory inside, so
    // /mnt/updates gives "du répertoire /mnt/updates...". Swapping the styles would either print a
    // bare %s or lose the path.
    map["read_dir_pkginfo"] = "Lecture des informations sur les packages du répertoire %s...";
    map["new_build_avail"] =
        "Attention ! Une nouvelle version du produit a été publiée sur le serveur pendant l'installation.";
    map["err_chk_md5"] = "Impossible de calculer la somme de contrôle du fichier ";
    map["err_read_prodsinfo"] = "Impossible de lire les informations sur les produits dans le fichier";
    // Tells the user that the faulty APT repository is left out of the mirror, so it reads as a
    // warning about one source and not as the end of the run.
    map["err_apt_reference"] =
        "Attention ! Le fichier de configuration du Programme d'installation des Produits Corvane\n"
        "désigne un dépôt de packages APT erroné. Ce dépôt ne sera donc pas copié en miroir.";
    map["err_port_mtime"] = "Impossible d'obtenir la date de création du port à partir de ";

    // Dependency report
    map["deps_report_head"] = "Les éléments suivants peuvent avoir fait échouer l'installation :";
    // The first mark is the package that needs something, the second the dependency nobody
    // provides. With tool and libfoo it reads: tool : aucune solution appropriée n'a été trouvée,
    // then on the next line: pour la dépendance "libfoo". The final break lets several such
    // entries follow one another under deps_report_head.
    map["err_dep_from_pkg_unresolved"] =
        "%s : aucune solution appropriée n'a été trouvée\n"
        "pour la dépendance \"%s\".\n";
    // Three marks in a fixed order: package, version wanted, version installed. With foo, 1.0 and
    // 2.0 the text says that foo cannot be taken down to 1.0 and that 2.0 is installed. The marks
    // carry no index, so a rewording that put the installed version first would print the two
    // versions the wrong way round.
    map["err_pkg_downgrade"] =
        "Impossible de rétrograder le pack '%s' vers la version %s :\n"
        "  la version %s est actuellement installée.";
    // Has no full stop because one of the next two texts can continue it: err_pkg_fileconfl names
    // the file both packages claim, err_pkg_depconfl names the two sides of a declared conflict.
    // For a and b sharing /x the result reads: Les packages "a" et "b" ne peuvent pas être
    // installés en même temps en raison du conflit avec le fichier "/x". Neither continuation
    // starts with a space, so the join must supply one.
    map["err_pkg_clash"] = "Les packages \"%s\" et \"%s\" ne peuvent pas être installés en même temps";
    map["err_pkg_fileconfl"] = "en raison du conflit avec le fichier \"%s\"";
    map["err_pkg_depconfl"] = "car \"%s\" est en conflit avec \"%s\".";
    map["pkg_select_reason"] = "Le package \"%s\" a été choisi en raison des dépendances suivantes :";
    // One indented line for the list that pkg_select_reason opens. The dependency comes first and
    // the package it belongs to second, so libfoo and tool give "libfoo" de "tool", the reverse of
    // the order in err_dep_from_pkg_unresolved.
    map["pkg_select_depend"] = "    \"%s\" de \"%s\"";
    // Speaks of further problems, so it suits the end of a report that has already listed some.
    // The mark takes the path of the log file, and the sentence's full stop follows it directly.
    map["deps_long_report"] =
        "D'autres problèmes se sont produits. Pour plus de détails,\n"
        "consultez le fichier journal : %s.\n";

    // Installation
    map["searching_need_pkgs"] = "Recherche des packages à installer.";
    map["checking_deps"] = "Vérification de la résolution des dépendances des packages.";
    // The key has three l's, and that exact spelling is what a lookup must match. The text is a
    // bare stage name, while installing_pkglist below ends in a colon and introduces the list of
    // packages.
    map["installling_pkgs"] = "Installation des packages";
    map["installing_pkglist"] = "Installation des packages suivants :";
    map["err_no_packages"] = "Vous n'avez pas indiqué les packages à installer.";
    // This text and the four after it end in a space because something is appended: a package or
    // port name here and in the next three, the reason for the failure in install_error. Packages
    // and ports have separate texts, so choose the key by what is being installed and not by the
    // wording.
    map["install_remove"] = "Suppression du package ";
    map["install_install_package"] = "Installation du package ";
    map["install_install_port"] = "Installation du port ";
    map["install_upgrade_port"] = "Mise à niveau du port ";
    map["install_error"] = "Erreur d'installation : ";
    // A lower-case word with no space or line break, written to close a progress line that is
    // already on the screen. Text printed before it has to bring its own trailing space.
    map["process_done"] = "fait";
    map["process_collecting_error_details"] = "Enregistrement des détails de l'erreur dans le fichier journal...";
    // When a package comes from a CD or DVD source, APT asks for the disc and waits for it. In an
    // unattended run nobody answers, which is the hang this warning announces.
    map["warn_apt_cdrom_in_source"] =
        "Attention ! Des sources CD/DVD ont été détectées dans la liste des sources APT.\n"
        "Le Programme d'installation des Produits Corvane risque de se bloquer lorsque APT tentera d'installer un élément à partir du CD/DVD.";

    // Container agent
    map["bxagent_using"] = "Corvane Containers a été détecté. Tentative de connexion à BXAgent...";
    // Ends in a colon and a space so that the reason can be appended. err_bxagent_connect below
    // says the same in a closed sentence, for the case in which there is no reason to give; using
    // this one there would leave the line hanging after the colon.
    map["err_bxagent_connect_rsn"] = "Attention ! Impossible de se connecter à BXAgent : ";
    map["err_bxagent_connect"] = "Attention ! Impossible de se connecter à BXAgent.";
    map["bxagent_ready"] = "La connexion à BXAgent est établie.";
    map["no_base_kv"] = "Attention ! Aucun template KV du composant de base n'a été trouvé sur le noeud.";
    map["std_tmpl_detected"] =
        "Attention ! Impossible d'installer le produit avec des templates KV, car des templates standard ont été trouvés dans le Container.";
    map["installing_using_kv"] = "Installation du composant sélectionné avec des templates KV.";
    map["bxagent_succeed"] = "BXAgent a installé les packages.";
    map["err_bxagent_resp"] = "Attention ! BXAgent a renvoyé une réponse mal formée.";
    map["reading_node_kvlist"] = "Lecture de la liste des templates KV disponibles sur le noeud...";
    map["err_read_node_kvlist"] = "Attention ! Impossible de lire la liste des templates du noeud.";
    // Two lists must not be mixed up here: reading_node_kvlist is about the templates available on
    // the node, this one about those installed in the Container. The two headings that follow
    // split the coming work in the same spirit, into templates already in the Container that get
    // upgraded and templates that are put into it.
    map["reading_vps_kvlist"] = "Lecture de la liste des templates installés dans le Container.";
    map["kvlist_to_upgrade"] = "Les templates suivants du Container vont être mis à niveau :";
    map["kvlist_to_install"] = "Les templates suivants vont être installés dans le Container :";
    map["bxagent_new_packages"] = "Les nouveaux packages suivants vont être installés dans le Container :";

    // Host package tools and patches
    map["process_update_yum"] = "Tentative de mise à jour de l'utilitaire Yum...";
    map["process_clean_space"] = "Nettoyage des ports du produit... ";
    map["process_apt_get_update"] = "Mise à jour de la liste des packages disponibles à partir des sources APT...";
    // http_proxy is the name of the environment variable that common download tools read, so it
    // stays untranslated.
    map["err_set_proxyvar"] = "Attention ! Impossible de définir la variable d'environnement http_proxy.";
    map["process_install_patches"] = "Installation des correctifs...";

    // FreeBSD ports
    map["freebsd_configurator_remove_packages"] = "Suppression des packages en conflit avec le produit...";
    // The question is put against the advice given above it: yes means using the ports already
    // installed, no means following the recommendation and taking the snapshot supplied with the
    // release. Turning the question round in translation would invert the meaning of the user's
    // answer while the code went on treating yes and no as before.
    map["ports_dont_touch"] =
        "Nous vous recommandons d'utiliser l'instantané des ports fourni avec cette version\n"
        "du produit, pour les raisons suivantes : des packages binaires précompilés du système\n"
        "sont disponibles pour cet instantané, ce qui réduit la durée de l'installation ;\n"
        "le produit a été testé avec cet instantané et nous ne garantissons pas\n"
        "son bon fonctionnement avec d'autres instantanés des ports.\n"
        "\n"
        "Voulez-vous quand même utiliser les ports installés ?";
    map["err_rm_tmpdir"] = "Attention ! Impossible de supprimer le répertoire temporaire ";
    map["prep_ports"] = "Préparation des ports pour l'installation du produit :";
    map["install_portupgrade"] = "Installation de l'utilitaire portupgrade...";
    map["deploying_sysports"] = "Déploiement de la collection de ports du système...";
    map["deploying_prodports"] = "Déploiement des ports du produit...";
    map["install_cvsup"] = "Installation de l'utilitaire cvsup...";
    map["updating_ports"] = "Mise à jour de la collection de ports avec l'utilitaire cvsup...";
    map["downloading_ports_index"] = "Téléchargement du fichier d'index des ports...";
    map["err_downl_ports_index"] = "Attention ! Impossible de télécharger le fichier d'index des ports.";
    // Says that no ready-made index exists for this ports collection. gen_ports_index below then
    // announces that one is being built and that this can take up to an hour, which keeps the user
    // from taking the silence for a hang.
    map["no_ports_index"] = "Il n'existe pas de fichier d'index prêt pour cette collection de ports.";
    map["gen_ports_index"] = "Création d'un fichier d'index des ports. Cette opération peut prendre jusqu'à une heure.";
    // Ends in a space for the name of the port. It reports a failure to set options, whereas the
    // next text reports a failure to read the defaults; both are warnings and take the name in the
    // same way.
    map["err_set_port_options"] = "Attention ! Impossible de définir les options du port ";
    map["err_read_port_options"] = "Attention ! Impossible de lire les options par défaut du port ";
    map["indexing_prod_ports"] = "Ajout des ports du produit à l'index des ports...";
    map["updating_ports_binindex"] = "Mise à jour de l'index binaire de la collection de ports...";
    map["err_update_ports_binindex"] = "Attention ! Impossible de mettre à jour l'index binaire de la collection de ports.";
    map["updating_pkg_dbase"] = "Mise à jour de la base de données des packages installés...";
    map["err_update_pkg_dbase"] = "Attention ! Impossible de mettre à jour la base de données des packages installés.";
    // One of three similar warnings. err_update_ports_binindex concerns the binary index of the
    // ports collection, err_update_pkg_dbase the database of installed packages, and this one the
    // collection's indexes in the plural. They point to different things to repair, so keep their
    // wording distinct.
    map["err_update_binindex"] = "Attention ! Impossible de mettre à jour les index de la collection de ports.";

    // Text wizard: prompts and questions
    map["wizard_current_settings"] = "Paramètres actuels :";
    map["wizard_listed_only"] = "Veuillez saisir un des caractères figurant dans la liste.";
    map["wizard_no_item_num"] = "Aucun élément ne porte le numéro saisi.";
    map["wizard_no_such_file"] = "Le fichier ou le répertoire indiqué n'existe pas.";
    // The last line ends in a colon and a space and not in a line break, so the user types the
    // answer right behind it. The bottom texts of the wizard pages that ask for a choice end the
    // same way.
    map["wizard_invalid_input"] =
        "Pour sélectionner ou désélectionner un élément, tapez son numéro.\n"
        "Pour effectuer une action, tapez la lettre correspondante.\n"
        "Tapez un numéro ou une lettre : ";
    map["select_item_number"] = "Pour sélectionner un élément, tapez son numéro";
    // The user is told to type Y or N even in French; oui and Non only explain the letters.
    // Offering O for oui here would change the prompt but not the letters that the reading code
    // accepts.
    map["yesno_bottom"] =
        "Y) Yes;  N) No\n"
        "Tapez Y pour oui ou N pour Non : ";
    // Asks for the whole word, Yes or No, unlike yesno_bottom, which takes a letter. It ends in a
    // line break, so the answer is typed on the next line.
    map["strong_yesno_bottom"] = "Tapez Yes ou No : \n";
    map["message_press_enter"] = "(appuyez sur ENTREE pour continuer)";
    map["retype_password"] = "Confirmez le mot de passe : ";
    map["question_continue"] = "Voulez-vous continuer ?";
    // Yes means going on in spite of the failed check, after the text has advised quitting and
    // correcting the name resolution first. It has no mark for the cause of the failure;
    // ignored_hostname_chk has one.
    map["hostname_check_failed"] =
        "Votre nom d'hôte doit correspondre à l'adresse IP de votre serveur, sauf si vous utilisez la traduction d'adresses réseau (NAT).\n"
        "\n"
        "Quittez le Programme d'installation des Produits Corvane, corrigez la résolution du nom d'hôte,\n"
        "puis relancez l'installation.\n"
        "Vous pouvez ignorer la vérification du nom d'hôte et poursuivre l'installation, mais\n"
        "le programme d'installation ne peut alors pas garantir la réussite de l'installation.\n"
        "Voulez-vous continuer ?";
    // A statement that ends its own line, so that kernel_update_question can follow it as the
    // question proper. The question also carries the warning that a restart will be needed, which
    // the user must see before agreeing.
    map["kernel_in_install_list"] = "L'installation d'un nouveau noyau est nécessaire.\n";
    map["kernel_update_question"] =
        "Voulez-vous installer le nouveau noyau du système ?\n"
        "Vous devrez redémarrer le système après l'installation du nouveau noyau.";
    // Asks about the event that new_build_avail merely reports: a release published while packages
    // were being installed. Yes starts another installation, which is why this text ends in a
    // question.
    map["install_again"] =
        "Remarque : une nouvelle version du produit a été publiée pendant que le Programme d'installation des Produits Corvane installait les packages.\n"
        "Voulez-vous l'installer ?";
    map["err_no_pagers"] = "Attention ! Ni l'utilitaire 'less' ni l'utilitaire 'more' n'ont été trouvés sur le système.";
    map["releases_upgrade_request1"] = "La version du produit ";
    // Second half of a sentence built round the release. The first half ends in a space and this
    // one starts with one, so Tarnix 8.1.0 gives: La version du produit Tarnix 8.1.0 est
    // installée. The feminine endings and the pronoun la agree with version in the first half, so
    // the halves have to be reworded together.
    map["releases_upgrade_request2"] =
        " est installée.\n"
        "Voulez-vous la mettre à niveau ?";
    map["components_need_also"] = "Le composant sélectionné ne fonctionne qu'avec les composants suivants :";
    // The dependency runs the other way from the text above. Selecting a component lists what it
    // needs and goes with components_select_them; deselecting one lists what needs it and goes
    // with components_deselect_them. In both questions the pronoun les refers to the list just
    // printed, so the question cannot come before the list.
    map["components_uncheck_also"] = "Les composants suivants ne fonctionnent qu'avec le composant désélectionné :";
    map["components_select_them"] = "Voulez-vous les sélectionner aussi ?";
    map["components_deselect_them"] = "Voulez-vous les désélectionner aussi ?";
    map["components_atleast_one"] = "Sélectionnez au moins un composant.";
    map["need_also_message"] =
        "Les composants sélectionnés nécessitent l'installation de packages des composants suivants : \n";

    // Text wizard: welcome page
    map["hello_page_hdr"] = "Bienvenue dans l'assistant à l'installation de produits Quellit";
    map["hello_page_body1"] =
        "Le logiciel Tarnix(tm) simplifie la configuration et la gestion de serveurs web sous UNIX et\n"
        "sous Linux.  Laissez-vous convaincre par la puissance de Tarnix(tm).";
    map["hello_page_body2"] =
        "Quellit a développé ce programme d'installation pour vous aider à installer ou à mettre à jour\n"
        "le logiciel Tarnix(tm) sur votre serveur.";
    // States that using the wizard means accepting the terms of use, and asks for a backup and an
    // empty server, so the user has to see it before anything is installed. The address leads to
    // the French pages, so a translation needs the address for its own language. There is no final
    // line break; the page has to add the gap before the menu.
    map["hello_page_body3"] =
        "------ IMPORTANT ------\n"
        "\n"
        "* Avant d'installer ou de mettre à niveau des produits Corvane, sauvegardez vos données.\n"
        "\n"
        "* Les nouvelles installations de produits doivent se faire uniquement sur des serveurs vierges.\n"
        "  Pour une nouvelle installation, seul le système d'exploitation avec l'option réseau\n"
        "  doit être installé.\n"
        "  Corvane décline toute responsabilité pour les dommages dus à l'installation\n"
        "  de produits sur un serveur où se trouve autre chose qu'une installation neuve\n"
        "  du système d'exploitation auquel l'installation du produit était destinée.\n"
        "\n"
        "En utilisant cet assistant, vous acceptez les conditions d'utilisation de Corvane,\n"
        "publiées à l'adresse http://www.corvane.example/fr/legal/terms-of-use/\n"
        "Veuillez les lire avant de continuer.";
    // This page offers no P because no page comes before it. The letter in brackets is the default
    // choice. The letters are what the input code compares with, so a translation may change the
    // words after them but not the letters.
    map["hello_page_bottom"] =
        "N) Page suivante ;  Q) Annuler l'installation\n"
        "Faites votre choix [N]: ";

    // Text wizard: source page
    map["source_page_hdr"] = "Source des fichiers d'installation";
    map["source_page_body"] =
        "Vous pouvez installer les produits à partir de l'une des sources suivantes :\n"
        "\n"
        " * Support local\n"
        " * Serveur officiel de Corvane\n"
        " * Autre site du réseau\n";
    // A label that ends in a space for the chosen source. The three source_from texts below fit as
    // its value, for example: Installer les produits à partir de Support local. source_target_dir
    // is completed by a directory in the same way.
    map["source_product_source"] = " Installer les produits à partir de ";
    map["source_system_source"] = " Installer les packages système nécessaires à partir de ";
    map["source_target_dir"] = "Enregistrer les fichiers téléchargés dans : ";
    map["source_from_tarnix"] = "Le serveur Tarnix";
    map["source_from_network"] = "Autre site du réseau";
    map["source_from_local"] = "Support local";
    map["source_page_bottom"] =
        "N) Page suivante; P) Précédent;  Q) Annuler l'installation\n"
        "S) Changer de source; T) Changer de répertoire cible;\n"
        "Choisissez une action puis appuyez sur la touche ENTREE [N] : ";
    // The digits are the answers the user types, so their meaning must not move: 1 is local media,
    // 2 the official update server, 3 another server. The list in source_page_body gives the same
    // three in the same order; keep the two in step.
    map["source_select_source"] =
        "Indiquez l'emplacement des packages de distribution du produit :\n"
        "(1) Support local, (2) Serveur officiel des mises à jour de Corvane, (3) Autre serveur : ";
    // Either the .inf3 file itself or the directory that holds it will do, but the path must be
    // absolute. Like the other source_enter texts it has no closing colon or space, so the prompt
    // has to add its own.
    map["source_enter_path"] = "Saisissez le chemin absolu du fichier .inf3 ou de son répertoire";
    map["source_enter_url"] = "Saisissez l'URL du serveur des mises à jour";
    map["source_enter_target"] = "Saisissez le répertoire dans lequel enregistrer les packages téléchargés";

    // Text wizard: proxy page
    map["proxy_page_hdr"] = "Paramètres du serveur proxy";
    // Quotes a menu item by its wording, so the words in quotation marks must stay identical to
    // the A) entry of proxy_page_bottom below. If only one of them is changed, the user is sent to
    // an item that is not on the page.
    map["proxy_page_body"] =
        "Si vous êtes derrière un pare-feu et utilisez un proxy HTTP, indiquez le serveur proxy ci-dessous.\n"
        "Si votre proxy exige une authentification, choisissez \"Utiliser l'authentification\"\n"
        "et indiquez le nom d'utilisateur et le mot de passe";
    map["proxy_no_proxy"] = " Ne pas utiliser de proxy.";
    // These four texts form two pairs of states: no proxy or a proxy, no login or a login. The
    // second of each pair ends in a space and takes a value, here host and port joined by a colon
    // as in proxy.example:3128, and a user name in proxy_auth.
    map["proxy_proxy_host"] = " Utiliser le proxy hôte:port ";
    map["proxy_no_auth"] = " Ne pas utiliser d'authentification.";
    map["proxy_auth"] = " S'authentifier auprès du proxy en tant qu'utilisateur ";
    map["proxy_page_bottom"] =
        "N) Page suivante; P) Précédent;  Q) Annuler l'installation;\n"
        "S) Choisir le serveur proxy; A) Utiliser l'authentification;\n"
        "Choisissez l'action voulue [N] : ";
    // An empty answer is valid here and means that no proxy is used, so it must not be turned away
    // as missing input. The prompt is the one place where the user learns this.
    map["proxy_enter_host"] = "Saisissez le nom d'hôte du serveur proxy (une chaîne vide signifie aucun proxy)";
    map["proxy_enter_port"] = "Saisissez le port du serveur proxy";
    // Repeats the refused input in quotes, so 70000 gives: '70000' n'est pas un numéro de port.
    // The limits are written into the sentence and not passed in, so they have to agree with the
    // test that refuses the value. 65535 is the highest number a 16-bit TCP port can hold, and 0
    // cannot be connected to.
    map["proxy_bad_port"] =
        "'%s' n'est pas un numéro de port. Veuillez indiquer un numéro de port compris entre 1 et 65535.";
    map["proxy_enter_username"] = "Saisissez le nom d'utilisateur pour le serveur proxy";
    map["proxy_enter_password"] = "Saisissez le mot de passe pour le serveur proxy";

    // Text wizard: release page
    map["releases_page_hdr"] = "Versions du produit";
    map["releases_page_body"] = "Les versions suivantes du produit sont disponibles :";
    map["releases_page_bottom"] =
        "N) Aller à la page suivante; P) Aller à la page précédente; Q) Annuler l'installation\n"
        "Pour sélectionner une version, tapez son numéro;\n"
        "Choisissez une action [N] : ";
    // The mark takes the name of the operating system, shown in quotes so that a name with spaces
    // still reads as one thing. It says the installation will not go on, so it is an end message
    // and not a prompt.
    map["releases_no_avail"] =
        "L'installation ne sera pas poursuivie, car votre système d'exploitation\n"
        "\"%s\" n'est pas pris en charge.\n"
        "\n"
        "Consultez http://www.corvane.example/fr/products/requirements/ pour\n"
        "la liste complète des systèmes d'exploitation pris en charge.\n";

    // Text wizard: installation type page
    map["insttypes_page_hdr"] = "Types d'installation";
    // Header with the product's name in it, for use when there is one to show; insttypes_page_hdr
    // is the plain form without a mark. Passing the plain form a value would show nothing of it.
    map["insttypes_page_hdr1"] = "Sélectionnez le type d'installation de %s";
    map["insttypes_page_body"] = "Types d'installation du produit :";
    // A number can mean two things on this page, an installation type or another product, so both
    // must share one numbering. L leads to the list of components, where the set that the type
    // stands for can be changed.
    map["insttypes_page_bottom"] =
        "N) Poursuivre l'installation avec le type sélectionné; P) Aller à la page précédente; Q) Annuler l'installation;\n"
        "L) Afficher ou modifier les composants à installer;\n"
        "Pour sélectionner un type d'installation ou un autre produit, tapez son numéro;\n"
        "Choisissez une action [N] : ";

    // Text wizard: FreeBSD ports page
    map["ports_page_hdr"] = "Collection de ports FreeBSD";
    map["ports_page_body1"] = "URL ou chemin local de l'archive de la collection de ports FreeBSD :";
    // The body texts of this page are 1, 15, 2 and 3. The number in the key is a label and not a
    // position: this text, about the directory to unpack into, belongs with the archive source in
    // body1.
    map["ports_page_body15"] = "Décompresser la collection de ports FreeBSD dans le répertoire suivant :";
    map["ports_page_body2"] =
        "Remplacer l'emplacement par défaut des fichiers de distribution par le suivant (URL ou chemin local) :";
    map["ports_page_body3"] = "Mise à jour des ports :";
    map["ports_donot_update"] = "Ne pas mettre à jour les ports";
    map["ports_update_by"] = "Mettre à jour les ports avec ";
    map["ports_default_sites"] = "Sites par défaut";
    map["ports_page_bottom1"] = "N) Page suivante; P) Précédent;  Q) Annuler l'installation\n";
    map["ports_page_bottom2"] = "S) Changer la source de la collection de ports;\n";
    // Must be the last piece of the menu because it alone holds the prompt. The two pieces before
    // it end in a line break, so the menu stays well formed whether or not the S line in the
    // middle is printed.
    map["ports_page_bottom3"] =
        "M) Définir le site principal;\n"
        "U) Paramètres de mise à jour des ports;\n"
        "\n"
        "Choisissez une action [N] : ";
    map["ports_do_csvup"] = "Voulez-vous mettre à jour la collection de ports avec l'utilitaire cvsup ?";
    // The path is fixed in the question, so it has to stay equal to the file that is really
    // written. Yes means the existing file is overwritten.
    map["ports_cvsup_file_exist"] = "Le fichier /usr/local/etc/supfile existe déjà. Voulez-vous l'écraser ?";
    map["ports_enter_cvs_host"] = "Saisissez le nom d'hôte du serveur CVS";
    map["ports_enter_fileurl"] = "Saisissez l'URL ou le chemin local de l'archive de la collection de ports";
    // Spaces separate the entries, so an entry cannot itself contain one: a local path with a
    // space in it would read as two.
    map["ports_enter_urls_sep_by_spaces"] = "Saisissez des URL ou des chemins locaux séparés par des espaces";

    // Text wizard: component page
    map["components_page_hdr"] = "Liste des composants principaux";
    map["components_page_hdr1"] = "Liste des composants principaux de ";
    map["components_page_body1"] = "Afficher les composants du produit :";
    map["components_page_body2"] = "Sélectionnez les composants de %s à installer :";
    map["components_page_body3"] = "Sélectionnez les composants à installer :";
    // The number selected comes first and the total second: 3 and 12 give "3 sur 12 composants
    // sélectionnés". The reverse order would claim 12 out of 3.
    map["components_page_num_selected"] = "%s sur %s composants sélectionnés";
    // The foot of the component page is built from three parts: a head, one of the toggle lines,
    // and a closing prompt. Heads and toggle lines end in a line break and the prompt does not, so
    // the order is fixed. This head belongs with the main prompt, whose default N it explains; the
    // group head has no N and goes with the prompt whose default is L. Mixing them would offer a
    // default that the menu does not list.
    map["components_page_bottom_head_main"] =
        "N) Page suivante; P) Précédent;  Q) Annuler l'installation;\n"
        "A) Tout sélectionner; D) Tout désélectionner;\n";
    map["components_page_bottom_head_group"] =
        "(A) Tout sélectionner, (D) Tout désélectionner,\n"
        "(L) Retour à la liste des composants principaux,  (Q) Annuler l'installation\n";
    map["components_page_bottom_toggle_components"] =
        "Pour sélectionner ou désélectionner un composant, saisissez son numéro;\n";
    // For a list that contains groups: a number toggles a plain component but opens a group.
    // components_page_bottom_toggle_components above is for a list where a number can only toggle.
    map["components_page_bottom_toggle_groups"] =
        "Saisissez un numéro pour sélectionner ou désélectionner le composant ou pour afficher le groupe;\n";
    map["components_page_bottom_bottom_main"] = "Tapez un numéro ou la lettre de l'action voulue [N] : ";
    map["components_page_bottom_bottom_group"] = "Tapez un numéro ou la lettre de l'action voulue [L] : ";

    // Text wizard: component settings page
    map["options_page_hdr"] = "Paramètres des composants";
    // Starts with a space because the count is printed in front of it: 3 gives "3 composants
    // sélectionnés pour l'installation exigent". One component needs the next text, since both
    // noun and verb change in the singular. options_page_body2 takes its count through a mark
    // instead.
    map["options_page_body1"] = " composants sélectionnés pour l'installation exigent que vous indiquiez certains paramètres.\n";
    map["options_page_one_component"] =
        "1 composant sélectionné pour l'installation exige que vous indiquiez certains paramètres.\n";
    map["options_page_body2"] = "Les paramètres de %s composants doivent être indiqués.\n";
    map["options_page_body3"] = "Vous devez maintenant définir chacun des paramètres demandés.\n";
    map["options_page_body4"] = "Les paramètres de tous les composants ont déjà été définis.\n";
    // Shown once a component's settings are complete. R goes back over the values just typed and N
    // moves on; N is the default, so pressing Enter keeps them.
    map["options_page_body5"] =
        "\n"
        "Composant '%s' : tous les paramètres nécessaires ont été définis.\n"
        "\n"
        "R) Redéfinir les valeurs que je viens de saisir; N) Continuer\n"
        "Choisissez une action [N] : ";
    map["options_page_body7"] = "Tapez un numéro pour sélectionner un élément [%s] : ";
    map["options_value_refused"] = "La valeur a été refusée.";
    // The four integer texts differ in which limits exist: both, a lower one, an upper one or
    // none. Limits 1 and 10 use this text, 1 alone the from text, 10 alone the up_to text. The
    // limits themselves are allowed values, as the others say outright with "ou égal", so the
    // check must be inclusive too. With both limits the lower one comes first.
    map["options_refused_integer_between"] =
        "La valeur a été refusée : elle doit être un nombre entier compris entre %s et %s.";
    map["options_refused_integer_from"] =
        "La valeur a été refusée : elle doit être un nombre entier supérieur ou égal à %s.";
    map["options_refused_integer_up_to"] =
        "La valeur a été refusée : elle doit être un nombre entier inférieur ou égal à %s.";
    map["options_refused_integer"] = "La valeur a été refusée : elle doit être un nombre entier.";
    // The length texts follow the integer ones: both limits, lower only, upper only. With 5 and 14
    // a value must have from 5 to 14 characters, both included. There is no form without limits
    // because a length that has none gives no reason to refuse. options_value_refused above is the
    // general text for other causes.
    map["options_refused_length_between"] = "La valeur a été refusée : elle doit comporter de %s à %s caractères.";
    map["options_refused_length_from"] = "La valeur a été refusée : elle doit comporter au moins %s caractères.";
    map["options_refused_length_up_to"] = "La valeur a été refusée : elle doit comporter au plus %s caractères.";
    map["options_page_bottom"] =
        "N) Commencer à indiquer les paramètres de tous les composants,\n"
        "L) Retour à la liste des composants principaux, Q) Annuler l'installation\n"
        "Choisissez une action [N] : ";
    // For the case where some settings have values and some do not. N goes through the settings of
    // all components, while U asks just for the missing ones; options_page_bottom has no U because
    // it does not assume that anything is set.
    map["options_page_bottom2"] =
        "N) Commencer à indiquer les paramètres de tous les composants;\n"
        "U) Indiquer uniquement les paramètres non définis;\n"
        "L) Retour à la liste des composants principaux; Q) Annuler l'installation\n"
        "Choisissez une action [N] : ";
    // Goes with options_page_body4, when everything already has a value. N changes its meaning
    // here: in the two menus above it starts the questions, here it skips them, and R starts them
    // over. As N is also the default, pressing Enter keeps the existing values.
    map["options_page_bottom3"] =
        "R) Redéfinir les paramètres de tous les composants;\n"
        "N) Ne pas indiquer les paramètres;\n"
        "L) Retour à la liste des composants principaux; Q) Annuler l'installation\n"
        "Choisissez une action [N] : ";

    // Text wizard: packages page
    map["packages_page_hdr"] = "Packages à installer";
    map["packages_page_body1"] = "Il y a ";
    // The count goes between the odd and the even text of a pair, 1 with 2, 3 with 4, 5 with 6, so
    // this one starts with a space. With 5 the line begins: Il y a 5 packages nécessaires. The
    // three heads are the same in French but remain separate keys, so each pair can be reworded
    // alone.
    map["packages_page_body2"] =
        " packages nécessaires au bon fonctionnement du produit qui n'ont\n"
        "pas été trouvés sur votre système.\n";
    map["packages_page_body3"] = "Il y a ";
    map["packages_page_body4"] =
        " packages qui doivent être mis à niveau\n"
        "pour installer le produit.\n";
    map["packages_page_body5"] = "Il y a ";
    map["packages_page_body6"] = " packages installés qui vont être supprimés.\n";
    // Whole sentences for a count of one, because the plural pairs would give "1 packages
    // nécessaires". Unlike the even-numbered texts above, the three one_ texts do not end in a
    // line break, so the page has to add it.
    map["packages_page_one_new"] =
        "Il y a 1 package nécessaire au bon fonctionnement du produit qui n'a pas été trouvé sur votre système.";
    map["packages_page_one_upgraded"] = "Il y a 1 package qui doit être mis à niveau pour installer le produit.";
    map["packages_page_one_removed"] = "Il y a 1 package installé qui va être supprimé.";
    map["packages_install_kernel"] = "Un nouveau noyau du système va être installé.";
    // On this page N installs the packages, where on other pages it moves on to the next page. It
    // is the default as well, so pressing Enter starts the work. S lets the user look at the list
    // first.
    map["packages_page_bottom"] =
        "N) Installer les packages;\n"
        "S) Afficher la liste des packages; L) Retour à la liste des composants principaux;\n"
        "Q) Annuler l'installation; \n"
        "Choisissez une action [N] : ";

    // Text wizard: disk space page
    map["diskspace_page_hdr"] = "Espace disque";
    // Stops right after an opening quotation mark: the directory comes next, and the closing mark
    // has to be printed after it because no text of this page contains one.
    map["diskspace_page_body1"] =
        "Les packages du produit et du système d'exploitation vont être téléchargés et enregistrés dans le \n"
        "répertoire '";
    map["diskspace_page_body2"] = "Espace disque nécessaire : ";
    map["diskspace_page_body3"] = "Espace disque disponible : ";
    map["diskspace_page_bottom"] =
        "N) Page suivante; P) Précédent; Q) Annuler l'installation\n"
        "Choisissez une action [N] : ";

    // Keys that nothing shows
    map["error_rep_none"] = "";
    // Heading for the three contact texts below. Each of those puts its value on a line of its
    // own, indented by four spaces, and ends in a blank line, so any subset of them can be printed
    // in sequence.
    map["error_supp_contacts"] =
        "Vous pouvez contacter le support technique de l'une des manières suivantes :\n"
        "\n";
    map["error_supp_contacts_form"] =
        "- Envoyez une demande au moyen du formulaire en ligne à l'adresse\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_email"] =
        "- Envoyez un e-mail à\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_phone"] =
        "- Appelez le \n"
        "    %s\n"
        "\n";
    map["wizard_next"] = "Page suivante";
    map["wizard_cancel"] = "Annuler l'installation";
    map["message_enter_url"] = "Saisissez l'URL : ";
    // The first mark is the number in the list and the second the component's name, so 2 and a
    // name give "2) Composant : " and then the name, with blank space around it.
    map["options_page_body6"] =
        "\n"
        "\n"
        "%s) Composant : %s\n"
        "\n";
    map["options_select_all_IPs"] = "Sélectionner toutes les adresses IP";
    map["packages_page_body7"] =
        "Taille totale des packages système que le Programme d'installation des Produits Corvane va télécharger : ";
    map["packages_page_body8"] =
        "Taille totale des packages du produit que le Programme d'installation des Produits Corvane va télécharger : ";
    map["packages_page_body9"] = "Les packages téléchargés seront enregistrés dans le répertoire ";
    map["packages_reqpackages"] = "Liste des packages standard nécessaires à l'installation du produit\n";
    // The path comes first and the cause second, joined by a colon inside the template; the caller
    // passes the two apart and adds no separator.
    map["err_stat_file"] = "Impossible d'obtenir les informations sur le fichier %s : %s";
    map["err_no_librpm"] = "La bibliothèque librpm est introuvable sur le système.";
    map["err_comp_version"] = "Erreur : impossible de déterminer la version du composant installé ";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "Finalisation d'une installation de paquets interrompue.";
    // The form that names the packages being finished. The text before it makes the same
    // announcement without a mark, for when there are no names to give.
    map["completing_interrupted_packages"] = "Finalisation d'une installation de paquets interrompue : %s.";
    // Long texts from here on are split into several literals that the compiler joins with nothing
    // between them, so the space before a closing quotation mark is part of the sentence. Without
    // it, "un tel " and "paquet" would print as one word. The text sets out two outcomes: an
    // installation that includes the package puts it back from the package source, and any other
    // stops before changing anything.
    map["completion_left_undone"] =
        "dpkg n'a pas pu terminer ce qui était resté à moitié fait pour %s. Une installation qui comprend un tel "
        "paquet le remet en place depuis la source des paquets ; toute autre installation s'arrête avant de modifier "
        "quoi que ce soit, tant que le paquet n'est pas terminé (dpkg --configure -a) ou supprimé (dpkg --remove).";
    // The error for the second outcome described above: the half-finished package is not among
    // those being installed, so the run ends with nothing else changed. Both ways out are given as
    // dpkg commands: --configure -a finishes packages that are unpacked but not configured,
    // --remove takes the package out.
    map["err_completion_left_undone"] =
        "dpkg n'a pas pu terminer ce qui était resté à moitié fait pour %s, que cette installation n'installe pas. "
        "Rien d'autre n'a été modifié et aucun paquet n'a été installé. Terminez le paquet (dpkg --configure -a) ou "
        "supprimez-le (dpkg --remove), puis relancez l'installation.";
    // The mark names what holds the lock. The limit of 2 minutes is written out here and in the
    // other waiting texts below, not passed in, so a change to the real limit has to be carried
    // into each of them. The next text is about the package lists, which are locked separately
    // from the database.
    map["package_database_locked"] =
        "La base de données des paquets est verrouillée par %s. Attente de sa libération pendant 2 minutes au plus.";
    map["package_lists_locked"] =
        "Les listes de paquets sont verrouillées par %s. Attente de leur libération pendant 2 minutes au plus.";
    map["wait_ended"] = "L'attente de %s est terminée ; l'exécution continue.";
    // A wait can end in two ways. In wait_ended the thing waited for is gone; here it still runs
    // but no longer counts as work on the package database, either because it is a job that a
    // script started or because its package is now in place. Using the plain text in this case
    // would let the user believe the process had finished.
    map["wait_ended_still_running"] = "%s est toujours en cours d'exécution, mais n'est plus considéré comme un travail sur la base de données des paquets (une tâche lancée par un script, ou son paquet est désormais en place) ; l'attente est terminée et l'exécution continue.";
    // The first mark is what still runs, the second the command that has already ended. The run
    // goes on without waiting any longer, so this reports a decision and does not announce a wait,
    // as command_waits_below does.
    map["command_wait_past_bound"] =
        "%s fonctionne encore 2 minutes après la fin de la commande %s. L'exécution ne l'attend plus et continue.";
    // A noun phrase and not a message: it has no capital and no full stop because it is meant to
    // fill a mark in another text, such as the first one of command_waits_below. It describes the
    // leftover processes by the command that started them.
    map["command_left_processes"] = "ce que la commande %s a lancé";
    map["command_waits_below"] =
        "Attente de %s, qui fonctionne encore sous la commande %s terminée (2 minutes au plus).";
    // The shell texts mirror the three command texts above with one more value, the command line
    // the shell ran, in quotes. The order is leftover process, shell, command line, and
    // shell_waits_below keeps it. shell_left_processes has just the last two.
    map["shell_wait_past_bound"] =
        "%s fonctionne encore 2 minutes après la fin du shell %s, qui a exécuté \"%s\". L'exécution ne l'attend plus et continue.";
    map["shell_left_processes"] = "ce que le shell %s, qui a exécuté \"%s\", a lancé";
    map["shell_waits_below"] =
        "Attente de %s, qui fonctionne encore sous le shell %s terminé, qui a exécuté \"%s\" (2 minutes au plus).";
    map["stop_waits_for_package_tool"] = "Attente de la fin de l'étape en cours de %s avant l'arrêt de l'exécution.";
    // The command comes first and the release whose setup it belongs to second. A second request
    // to stop breaks the command off, and the setup then remains to be done.
    // stop_waits_for_package_tool above mentions no such way out, so the user is not invited to
    // interrupt a package tool in mid-step.
    map["stop_waits_for_setup"] =
        "Attente de la fin de %s, une commande de la configuration de %s, avant l'arrêt de l'exécution. Une deuxième "
        "demande d'arrêt l'interrompt ; la configuration reste alors à faire.";
    // The same wait as seen from the web wizard, where a second stop is made by opening the cancel
    // page again. The path in the text must remain the one the web server answers to.
    map["stop_waits_for_setup_web"] =
        "Attente de la fin de %s, une commande de la configuration de %s, avant l'arrêt de l'installation. Pour "
        "l'interrompre, ouvrez à nouveau l'adresse /cancel.html ; la configuration reste alors à faire, et la "
        "prochaine installation l'effectue en premier.";
    map["restoring_sources_after_stop"] =
        "Restauration des sources de paquets de l'hôte. Une deuxième demande d'arrêt saute la mise à jour des listes "
        "de paquets.";
    // Used once the second stop request has been made, while the text above is for the time
    // before, when it can still be made. In both cases the host's package sources are restored;
    // what the second request drops is the refresh of the package lists, which
    // package_lists_left_to_next_update then passes on to the next update.
    map["restoring_sources_refresh_skipped"] =
        "Restauration des sources de paquets de l'hôte. Une deuxième demande d'arrêt a été faite : les listes de "
        "paquets ne sont pas mises à jour.";
    map["package_lists_left_to_next_update"] =
        "Les listes de paquets n'ont pas été mises à jour : la prochaine mise à jour des listes de paquets s'en "
        "chargera.";
    map["setup_left_to_next_run"] =
        "Les paquets sont installés ; leur configuration (les actions POST) est laissée à la prochaine exécution.";
    // Start of a setup that an earlier run left owed: its packages are installed but not
    // configured. owed_setup_done reports the good end, and the texts between and after these
    // cover a setup that must be postponed, was stopped, failed or cannot be judged. Whether it
    // will be tried again differs among them, so that part of the wording must follow what the run
    // really does.
    map["running_owed_setup"] =
        "Configuration de %s, dont une exécution précédente a installé les paquets sans les configurer.";
    map["owed_setup_release_gone"] =
        "La configuration de %s laissée inachevée par une exécution précédente ne peut pas être effectuée : la "
        "version ne figure plus dans le catalogue.";
    map["owed_setup_pending"] =
        "La configuration de %s a été laissée inachevée par une exécution précédente : la prochaine installation ou "
        "mise à niveau l'effectuera.";
    map["setup_left_to_next_install"] =
        "Les paquets de %s sont installés, mais leur configuration n'est pas encore faite : relancez la même "
        "installation, ou toute autre installation ou mise à niveau, et elle l'effectuera en premier.";
    map["owed_setup_done"] = "La configuration de %s est terminée.";
    // Cannot stand alone: Elle refers to the setup named in the message before it, such as
    // owed_setup_release_gone. It adds the condition for carrying on, an update source that offers
    // the release again.
    map["owed_setup_kept_for_source"] =
        "Elle reste à faire : la prochaine installation ou mise à niveau depuis une source de mises à jour qui "
        "propose la version l'effectuera.";
    map["owed_setup_packages_missing"] =
        "La configuration de %s laissée inachevée par une exécution précédente ne peut pas encore être effectuée : "
        "ses paquets ne sont pas tous installés. Elle reste à faire : installez à nouveau la version, et cette "
        "exécution installera les paquets et l'effectuera.";
    // Web form of the text above, with a second mark for the name of the item to choose on the
    // page, shown in quotes. The two forms take different numbers of values, so they cannot be
    // exchanged without changing the call.
    map["owed_setup_packages_missing_web"] =
        "La configuration de %s laissée inachevée par une exécution précédente ne peut pas encore être effectuée : "
        "ses paquets ne sont pas tous installés. Elle reste à faire : choisissez \"%s\" et installez les composants "
        "de la version qui ne sont pas installés ; cette installation installera les paquets et l'effectuera.";
    // Promises more than setup_left_to_next_install: the next installation performs the setup
    // whatever it installs and whichever source it uses. The one condition is that the packages
    // stay installed until then.
    map["setup_owed_to_next_install"] =
        "Les paquets de %s sont installés, mais leur configuration n'est pas encore faite : la prochaine installation "
        "ou mise à niveau l'effectuera en premier, quoi qu'elle installe et quelle que soit la source de mises à "
        "jour, tant que ces paquets restent installés.";
    map["owed_setup_stopped"] =
        "La configuration de %s a été arrêtée avant d'être terminée. Elle reste à faire : la prochaine installation "
        "ou mise à niveau l'effectuera en premier.";
    // Differs from owed_setup_stopped in promising that the steps already completed will not be
    // repeated. Use it just where that progress has been recorded; otherwise the promise would be
    // false and the plain text applies.
    map["owed_setup_stopped_partway"] =
        "La configuration de %s a été arrêtée en cours de route : ce qui en a été mené à terme est fait et ne sera "
        "pas refait. Le reste est encore à faire : la prochaine installation ou mise à niveau l'effectuera en premier.";
    map["owed_setup_waits_for_installation"] =
        "La configuration de %s n'est pas encore faite : l'installation a été arrêtée avant d'être terminée. Elle "
        "reste à faire : la prochaine installation que vous lancerez l'effectuera en premier.";
    // The signal came from outside this run, so the setup counts as interrupted and not as failed:
    // finished steps are kept and the rest is tried again. Compare owed_setup_failed below, after
    // which nothing is retried.
    map["setup_cut_from_outside"] =
        "La configuration de %s a été interrompue : une de ses commandes a été arrêtée par le signal %s, que cette "
        "exécution n'a pas envoyé. Ce qui en a été mené à terme est fait et ne sera pas refait ; le reste est encore "
        "à faire : la prochaine installation ou mise à niveau l'effectuera en premier.";
    // A follow-up sentence, since y stands for the setup named just before. The mark takes the
    // file that lists the owed setups by release together with the commands they would run;
    // removing the release's entry there gives the setup up.
    map["owed_setup_give_up"] =
        "Pour y renoncer, supprimez l'élément de sa version dans %s, qui indique aussi les commandes qu'elle "
        "exécuterait.";
    map["waiting_for_earlier_run"] =
        "Attente de la fin de %s : une exécution précédente l'a lancé, et il travaille encore. Rien d'installé n'est "
        "lu ni configuré avant sa fin (2 minutes au plus).";
    // The second mark takes a complete clause with its own full stop, which is why no stop follows
    // it. With setup_command_exit, a command of /opt/prep.sh and code 1, the middle reads: a
    // échoué : sa commande "/opt/prep.sh" s'est terminée avec le code de sortie 1. Elle ne sera
    // pas retentée. The third mark is the log. Since nothing is retried, the user is told to run
    // the command by hand.
    map["owed_setup_failed"] =
        "La configuration de %s a échoué : %s Elle ne sera pas retentée : le journal %s indique la commande, à lancer "
        "à la main une fois sa cause corrigée.";
    // Begins in lower case because it follows a colon, and ends in a full stop because the
    // enclosing text adds none. The word sa refers to the setup or the action named there, so this
    // and the signal form fit both owed_setup_failed and prep_action_failed.
    map["setup_command_exit"] = "sa commande \"%s\" s'est terminée avec le code de sortie %s.";
    map["setup_command_signal"] = "sa commande \"%s\" a été arrêtée par le signal %s.";
    map["prep_action_failed"] = "Une action PREP de %s a échoué : %s Le journal %s indique la commande entière.";
    // Neither done nor given up: the question is asked again next time. The parenthesis takes one
    // of the database_query clauses below, for example: dpkg-query s'est terminé avec le code de
    // sortie 2. Those clauses have no full stop because the parenthesis and the colon continue the
    // sentence.
    map["owed_setup_cannot_tell"] =
        "Impossible de savoir si la configuration de %s laissée inachevée par une exécution précédente peut être "
        "effectuée maintenant : la base de données des paquets n'a pas donné de réponse complète (%s). Elle reste à "
        "faire, ni effectuée ni abandonnée : la prochaine installation ou mise à niveau reposera la question.";
    map["earlier_run_unnamed_process"] = "un processus qui n'a pas pu être nommé";
    map["database_query_exit"] = "%s s'est terminé avec le code de sortie %s";
    map["database_query_signal"] = "%s a été arrêté par le signal %s";
    map["database_query_missing"] = "%s ne peut pas être exécuté";
    map["database_query_slow"] = "Attente de la réponse de %s sur les paquets installés.";
    // A setup whose packages are all absent might look finished with, but here a command left
    // behind by a killed run could still be putting them in place, and runs cannot record their
    // commands to rule that out. So the setup stays owed, and the mark in parentheses gives the
    // reason why no record can be kept.
    map["owed_setup_cannot_tell_unnoted"] =
        "Impossible de savoir si la configuration de %s laissée inachevée par une exécution précédente reste à faire "
        ": aucun de ses paquets n'est installé, mais les commandes des exécutions ne peuvent pas se signaler ici (%s) "
        "; une commande laissée en marche par une exécution tuée peut donc être encore en train de les mettre en "
        "place. Elle reste à faire, ni effectuée ni abandonnée : chaque installation ou mise à niveau repose la "
        "question et l'effectue dès que ses paquets sont installés.";
    // Third form of the same doubt: the database could not be judged because something was still
    // working on it when the 2 minutes were over. The release comes first, the process second.
    map["owed_setup_cannot_tell_working"] =
        "Impossible de savoir si la configuration de %s laissée inachevée par une exécution précédente peut être "
        "effectuée maintenant : %s travaille encore sur la base de données des paquets après 2 minutes. Elle reste à "
        "faire, ni effectuée ni abandonnée : la prochaine installation ou mise à niveau reposera la question.";
    // Supplies the full stop itself, so the reasons below end without one. With
    // commands_notes_full and /run it ends: le système de fichiers de /run est plein ; libérez-y
    // de l'espace. A stop added to a reason would be printed twice.
    map["commands_notes_unkept"] =
        "Cette exécution ne peut pas garder de notes sur ses commandes pour les exécutions suivantes : %s.";
    map["commands_notes_writable"] = "d'autres utilisateurs peuvent écrire dans %s ; lancez chmod go-w %s";
    // The path appears twice, before and after the owner, because chown takes the owner first and
    // then the file. With /run/x and root the advice reads: chown root /run/x.
    // commands_notes_writable above needs the path twice and no owner.
    map["commands_notes_owner"] = "%s appartient à un autre utilisateur ; lancez chown %s %s";
    // Combines the two faults above and takes four values: path, owner, path, path. With /run/x
    // and root it ends: chown root /run/x et chmod go-w /run/x. The go-w part removes write
    // permission from the group and from others and leaves the owner's alone.
    map["commands_notes_owner_writable"] =
        "%s appartient à un autre utilisateur, et d'autres utilisateurs peuvent y écrire ; lancez chown %s %s et "
        "chmod go-w %s";
    map["commands_notes_link"] = "%s est un lien ; supprimez-le (la prochaine exécution le recrée)";
    map["commands_notes_not_directory"] =
        "%s n'est pas un répertoire ; supprimez-le (la prochaine exécution le recrée)";
    // The path first, then the user who should own the file. Like the link and directory cases
    // above, the cure is to delete it, since the next run creates it afresh.
    map["commands_notes_not_own_file"] =
        "%s n'est pas un fichier ordinaire appartenant à %s ; supprimez-le (la prochaine exécution le recrée)";
    map["commands_notes_read_only"] =
        "le système de fichiers de %s est en lecture seule ; remontez-le en lecture-écriture";
    map["commands_notes_full"] = "le système de fichiers de %s est plein ; libérez-y de l'espace";
    // General form for causes that have no text of their own: the path, then the error in
    // parentheses. The two before it name a cure, and this one cannot.
    map["commands_notes_unusable"] = "%s ne peut pas être utilisé (%s)";
    map["earlier_run_setup"] = "la configuration de %s (PID %s)";
    // The texts from earlier_run_setup to left_rpm_scriptlet_or_job describe a process and are
    // filled first, then passed as a value to a waiting text. With dpkg, 812 and root this one
    // gives "dpkg (PID 812, utilisateur root, non lancé par ce programme d'installation)", which
    // then follows "Attente de la fin de" in waiting_for_left_work. They have no final full stop
    // for that reason.
    map["package_tool_not_ours"] = "%s (PID %s, utilisateur %s, non lancé par ce programme d'installation)";
    // First of nine descriptions arranged three by three. The subject is a maintainer script with
    // its package, a script whose package is unknown, or an rpm scriptlet. The state is that the
    // package tool was killed, that it ended, or that the process may be either the script or a
    // job it started. Values come as script, package, PID; the unnamed forms leave out the
    // package, and the rpm forms take the PID alone.
    map["left_maintainer_script"] = "%s de %s (PID %s, laissé par un outil de paquets qui a été tué)";
    map["left_maintainer_script_unnamed"] = "%s (PID %s, laissé par un outil de paquets qui a été tué)";
    map["left_rpm_scriptlet"] = "un scriptlet de rpm (PID %s, laissé par un outil de paquets qui a été tué)";
    map["left_script_tool_ended"] =
        "%s de %s (PID %s, un script de maintenance dont l'outil de paquets s'est terminé)";
    map["left_script_tool_ended_unnamed"] =
        "%s (PID %s, un script de maintenance dont l'outil de paquets s'est terminé)";
    map["left_rpm_scriptlet_tool_ended"] = "un scriptlet de rpm (PID %s, dont l'outil de paquets s'est terminé)";
    // For the case where the kernel gave no answer that separates the script from a job it
    // launched. It names both possibilities, so that the user is not told a plain background job
    // is certainly a maintainer script.
    map["left_script_or_job"] =
        "%s de %s (PID %s, un script de maintenance dont l'outil de paquets s'est terminé, ou une tâche qu'il a lancée : le noyau n'a pas dit lequel)";
    map["left_script_or_job_unnamed"] =
        "%s (PID %s, un script de maintenance dont l'outil de paquets s'est terminé, ou une tâche qu'il a lancée : le noyau n'a pas dit lequel)";
    map["left_rpm_scriptlet_or_job"] =
        "un scriptlet de rpm (PID %s, dont l'outil de paquets s'est terminé) ou une tâche qu'il a lancée : le noyau n'a pas dit lequel";
    // Differs from waiting_for_earlier_run in not saying who started the process; that text
    // asserts that an earlier run did. The rule is the same in both: nothing installed is read or
    // configured until the process ends or the 2 minutes are over.
    map["waiting_for_left_work"] =
        "Attente de la fin de %s. Rien d'installé n'est lu ni configuré avant sa fin (2 minutes au plus).";
    map["package_tool_left_to_installation"] =
        "%s travaille sur la base de données des paquets. Ce que les exécutions précédentes ont laissé inachevé "
        "(travail de paquets interrompu, configurations) l'attend : dès que vous lancerez l'installation, elle "
        "attendra sa fin (2 minutes au plus).";
    // For when a package tool is busy but earlier runs have left nothing to finish. The text above
    // it covers the case where interrupted package work or setups are waiting as well. In both,
    // the wait begins when the user starts the installation and not while the page is shown.
    map["package_tool_waited_at_installation"] =
        "%s travaille sur la base de données des paquets : dès que vous lancerez l'installation, elle attendra sa fin "
        "(2 minutes au plus).";
    map["earlier_runs_page_hdr"] = "Travail des exécutions précédentes";
    map["commands_notes_page_hdr"] = "Notes sur les commandes de cette exécution";
    // The release comes first, then the reason why its description cannot be read. The sentence
    // ends with that reason and adds no full stop.
    map["release_not_offered"] =
        "La version %s ne peut pas être proposée, car sa description ne peut pas être lue : %s";
    map["warn_deprecated_option"] = "Attention ! L'option %s est obsolète et n'a aucun effet.";
    // Four certificate warnings vary in two ways: whether the certificate was named with
    // --ssl-cert, and whether its validity has yet to end or is already over. Path first, then
    // date. This form can also advise moving the file away, so that a new self-signed one is made
    // at the next start. The forms for a given certificate leave that out and offer renewal or
    // another file.
    map["warn_ssl_cert_ends"] =
        "Attention ! Le certificat %s n'est plus valide après %s ; dès lors, les navigateurs le signalent ou le "
        "refusent. Ce programme d'installation ne l'a pas créé et l'utilise donc tel quel : renouvelez-le à son "
        "emplacement, indiquez-en un autre avec --ssl-cert ou déplacez-le pour qu'un nouveau certificat auto-signé "
        "soit créé au prochain démarrage.";
    // The date follows the article le here but the word après in the form above, so one date
    // format has to read well after both. As the validity is over, browsers already object, hence
    // the present tense without "dès lors".
    map["warn_ssl_cert_ended"] =
        "Attention ! Le certificat %s n'est plus valide : sa validité a pris fin le %s ; les navigateurs le "
        "signalent ou le refusent. Ce programme d'installation ne l'a pas créé et l'utilise donc tel quel : "
        "renouvelez-le à son emplacement, indiquez-en un autre avec --ssl-cert ou déplacez-le pour qu'un "
        "nouveau certificat auto-signé soit créé au prochain démarrage.";
    map["warn_ssl_given_cert_ends"] =
        "Attention ! Le certificat %s indiqué avec --ssl-cert n'est plus valide après %s ; dès lors, les "
        "navigateurs le signalent ou le refusent. Il est utilisé tel quel : renouvelez-le à son emplacement "
        "ou indiquez-en un autre avec --ssl-cert.";
    map["warn_ssl_given_cert_ended"] =
        "Attention ! Le certificat %s indiqué avec --ssl-cert n'est plus valide : sa validité a pris fin le "
        "%s ; les navigateurs le signalent ou le refusent. Il est utilisé tel quel : renouvelez-le à son "
        "emplacement ou indiquez-en un autre avec --ssl-cert.";
    // A yes or no question for when nothing selected remains to be installed but an earlier setup
    // is still owed. Yes starts an installation whose purpose is that setup. The wait of up to 2
    // minutes is mentioned beforehand, so a pause after the answer does not look like a fault.
    map["owed_setup_offered"] =
        "Tout ce que vous avez sélectionné est installé, mais la configuration de %s, qu'une exécution "
        "précédente n'a pas terminée, attend une installation. Lancer l'installation maintenant pour "
        "l'effectuer ? Elle attend d'abord que se termine ce qui travaille sur la base de données des "
        "packages (2 minutes au plus).";
}
