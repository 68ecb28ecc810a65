/*
 * Stores Spanish console texts in the message table, one assignment per key, from the command-line
 * help through the text wizard to the notices about work left by earlier runs. Assignment
 * overwrites, so the table must already hold the English texts when this runs; a key stored later
 * by another group wins over the text given here. Some values are whole messages, others are
 * prefixes, suffixes or noun phrases that join with a value or with another entry, so leading and
 * trailing spaces, line ends and final full stops are part of the contract. The %s placeholders
 * carry no position number, so a translation has to keep their count and their order. No entry
 * reads another, so the order of the assignments inside the function has no effect.
 */
#include "../common/Messages.h"

// Spanish console group: the program's name, wizard pages and prompts, run and report lines and
// the command-line help (usage10, usage20 and usage30 printed one after another). Keys it lacks
// keep their English text: a few progress lines and notices, and two texts that nothing shows.
void Messages::messages_rep::loadConsoleEs() {
    // The other texts spell the program's name out instead of taking it from this entry, because
    // Spanish grammar changes the words around it ("el Instalador", "del Instalador"). Changing
    // the name here alone leaves the old one in the help, the status answers and the notices.
    map["Vantrell"] = "Instalador de Productos Corvane";

    // Command-line help, printed as usage10, usage20 and usage30 one after another
    map["usage10"] =
        "Uso: corvane_installer [OPCIONES]\n"
        "\n"
        "Fuente de actualizaciones de sistema operativo y de producto:\n"
        "--source <URL o ruta absoluta al archivo .inf3>\n"
        "URL (http://mirror.example.com/corvane/) o ruta absoluta a un archivo .inf3 en su disco duro.\n"
        "Ejemplos:\n"
        "'http://updates.corvane.example/'\n"
        "'/root/corvane/NVO_8.1.0/tarnix-8.1.0-deb3.1-i386.inf3'\n"
        "\n"
        "--disable-tarnix-sys-updates\n"
        "No usar las actualizaciones de sistema operativo que se incluyen con Corvane Panel y otros productos\n"
        "\n"
        "--add-source <type,priority,url[,username,environment variable with password]>\n"
        "Especifica una fuente adicional de paquetes. Puede especificar cualquiera de los siguientes tipos de fuente: repodata, directory.\n"
        "Ejemplos:\n"
        "'repomd,500,http://mirror.example.com/centos/5/updates/i386/'\n"
        "'directory,500,/mnt/updates'\n"
        "\n"
        "--show-additional-source-types\n"
        "Muestra los tipos de fuente posibles para --add-source\n"
        "\n"
        "--show-additional-sources\n"
        "Muestra las fuentes adicionales que ha configurado\n"
        "\n"
        "Opciones de servidor proxy:\n"
        "--proxy-host <host> Si usa un servidor proxy o un firewall, utilice esta opción para especificar el nombre de dominio o la dirección IP del servidor proxy.\n"
        "\n"
        "--proxy-port <port> El puerto predeterminado para conectarse al servidor proxy es el 3128. Si su servidor proxy usa otro número de puerto, especifíquelo con esta opción.\n"
        "\n"
        "--proxy-user <user> Establece el nombre de usuario para la autorización en el servidor proxy\n"
        "\n"
        "--proxy-password <password>\n"
        "Establece la contraseña para la autorización en el servidor proxy\n"
        "\n"
        "Seleccionar una versión del producto:\n"
        "--select-product-id <product id>\n"
        "Selecciona el producto indicando su ID. Para ver la lista de todos los ID de producto compatibles, use la opción --show-all-releases.\n"
        "\n"
        "--select-release-id <release id>\n"
        "Use esta opción para especificar la versión del producto que desea instalar o cuyas propiedades desea ver.\n"
        "\n"
        "--select-release-latest\n"
        "Selecciona la versión más reciente del producto disponible para su sistema operativo\n"
        "\n"
        "--select-release-current\n"
        "Selecciona la misma versión del producto que la instalada en su servidor\n"
        "\n"
        "Opciones para la selección de componentes:\n"
        "--install-component <component id>\n"
        "Instala el componente del producto con el identificador especificado\n"
        "\n"
        "--install-everything\n"
        "Instala todos los componentes de la versión del producto seleccionada\n"
        "\n"
        "--upgrade-installed-components\n"
        "Actualiza todos los componentes instalados de la versión del producto seleccionada\n"
        "\n"
        "Las opciones para seleccionar el producto, la versión y los componentes dependen del orden.\n"
        "Deben usarse en el siguiente orden:\n"
        "[ --select-product-id <PROD_ID> ] \\ \n"
        "--select-release-(id|latest|current) \\ \n"
        "--install-component o --install-everything o --upgrade-installed-components\n"
        "\n"
        "--disable-major-updates\n"
        "Bloquea la instalación de actualizaciones mayores en el modo por lotes. Esta opción está desactivada de forma predeterminada.\n"
        "\n"
        "Opciones del instalador:\n"
        "--allow-kernel-install\n"
        "Permite actualizar el kernel. De forma predeterminada, el Instalador de Productos Corvane no actualiza el kernel.\n"
        "\n"
        "Tenga en cuenta que el Instalador de Productos Corvane instala los nuevos kernels en el sistema\n"
        "y conserva el kernel anterior, al que podrá volver en cualquier momento.\n"
        "\n";
    // The three help parts meet without any separator of their own, so their line ends decide the
    // layout. usage10 closes with an empty line, which sets this option apart as a new paragraph;
    // this part closes with a single line end, so the first option of usage30 starts on the very
    // next line.
    map["usage20"] =
        " --install-system-only\n"
        "Instala solo los paquetes del sistema necesarios para la instalación del producto. No instala los paquetes del producto.\n";
    // Option names, the words in angle brackets and quoted values such as 'dedicated' or 'vserver'
    // are what a user types, so they stay untranslated and only the descriptions are Spanish. The
    // text also documents exit codes: 0 for idle and 1 for busy with --query-status, and a
    // constant 0 with --enable-xml-output. A change to those codes or to an option name has to be
    // carried into this text by hand.
    map["usage30"] =
        " --use-existing-ports\n"
        "Opción específica para FreeBSD\n"
        "(Puede usarla para preparar el equipo para la instalación del producto.)\n"
        "\n"
        "--no-space-check Instala los paquetes aunque quede poco espacio en disco.\n"
        "\n"
        "Use las siguientes opciones para seleccionar e instalar paquetes y para configurar mirrors:\n"
        "--show-releases Especifique esta opción para obtener la lista de versiones del producto disponibles para el sistema operativo en el que se ejecuta el Instalador de Productos Corvane. Obtendrá una lista de identificadores y descripciones de versiones. Los identificadores de versión son los que necesitará.\n"
        "\n"
        "--show-all-releases Esta opción muestra todas las versiones de productos disponibles en el servidor oficial de actualizaciones. Los ID de producto aparecen en la primera columna, los ID de versión en la segunda y los nombres de producto en la tercera.\n"
        "\n"
        "--show-os-list Use esta opción para saber en qué sistemas operativos puede ejecutarse la versión del producto seleccionada.\n"
        "\n"
        "--show-components Use esta opción para obtener información sobre los componentes disponibles para la versión del producto seleccionada. Se mostrarán las descripciones y los nombres de los componentes. Los nombres de los componentes son los que debe especificar al seleccionar componentes adicionales para instalar.\n"
        "\n"
        "--show-packages Muestra los paquetes adicionales necesarios para instalar los componentes seleccionados.\n"
        "\n"
        "--mirror-os <id> Esta opción activa la función de mirror del Instalador de Productos Corvane. Si desea crear mirrors de versiones del producto para distintos sistemas operativos, especifique esta opción para cada sistema operativo.\n"
        "\n"
        "--install-package <name>\n"
        "Instala el paquete con el nombre especificado\n"
        "--reinstall-patch Vuelve a instalar los parches de todos los productos seleccionados.\n"
        "\n"
        "Opciones para la interacción con otro software:\n"
        "--enable-xml-output Especifique esta opción para obtener toda la salida del Instalador de Productos Corvane en formato XML. Tenga en cuenta que con esta opción el Instalador de Productos Corvane no puede informar de los errores mediante el código de salida. El código de salida es siempre cero y todos los errores se notifican en la salida XML.\n"
        "\n"
        "--query-status Use esta opción para saber si el Instalador de Productos Corvane está activo. Devuelve un código de salida (0 - el Instalador de Productos Corvane está inactivo, 1 - el Instalador de Productos Corvane se está ejecutando y está ocupado) o una salida en formato XML.\n"
        "\n"
        "--check-updates Especifique esta opción para buscar en el servidor de actualizaciones las actualizaciones aplicables a su versión del producto. Se mostrará una lista de las versiones a las que puede actualizar.\n"
        "Ejemplo:\n"
        "--select-product-id kelbor --check-updates\n"
        "(primero debe seleccionar un producto y\n"
        "después especificar qué desea hacer con él.)\n"
        "\n"
        "--no-daemon Realiza el proceso de instalación en primer plano\n"
        "\n"
        "--web-interface Abre el asistente de instalación web en un navegador web.\n"
        "\n"
        "--ssl-cert <file.pem>\n"
        "Especifica la ruta al archivo de certificado SSL que debe usarse para proteger las conexiones.\n"
        "\n"
        "--without-ssl Especifica que las conexiones al asistente de instalación web no estarán protegidas.\n"
        "\n"
        "Opciones específicas para FreeBSD:\n"
        "--cvsup-host <hostname>\n"
        "Nombre de host del servidor CVS del que se obtienen las actualizaciones de los ports de FreeBSD\n"
        "\n"
        "Ignorar resultados de detección de sistema operativo:\n"
        "--override-os-name <arg>\n"
        "Ignora el nombre del sistema operativo detectado\n"
        "\n"
        "--override-os-vendor <arg>\n"
        "Ignora el fabricante del sistema operativo detectado\n"
        "\n"
        "--override-os-version <arg>\n"
        "Ignora la versión del sistema operativo detectada\n"
        "\n"
        "--override-os-arch <arg>\n"
        "Ignora la arquitectura del sistema operativo detectada\n"
        "\n"
        "--override-environment <arg>\n"
        "Ignora el entorno detectado\n"
        "(los valores posibles son 'dedicated', 'bx', 'vserver')\n"
        "\n"
        "Opciones de interfaz de usuario interactivo:\n"
        "--no-clear No borrar la pantalla al pasar de una página del asistente a otra\n"
        "\n"
        "Opciones generales:\n"
        "--target <dir> El directorio en el que deben guardarse los archivos descargados.\n"
        "\n"
        "--notify-email <email>\n"
        "Use esta opción para que el Instalador de Productos Corvane le envíe informes de estado por correo electrónico. Un informe de finalización correcta incluye una lista de los paquetes instalados o actualizados con un registro detallado.\n"
        "\n"
        "--truncate-log Vacía el archivo de registro al iniciar el Instalador de Productos Corvane\n"
        "\n"
        "--separate-log Usa un nuevo archivo de registro en cada inicio del Instalador de Productos Corvane\n"
        "\n"
        "--debug Activa la salida detallada en el archivo de registro\n"
        "\n"
        "--version Muestra la versión del Instalador de Productos Corvane\n"
        "\n"
        "--usage,\n"
        "--help Muestra esta página de ayuda\n"
        "\n";

    // Status answers
    map["status_not_locked"] = "El Instalador de Productos Corvane no se está ejecutando.";
    // This answer is about another update process holding the operation, while status_busy is
    // about a second instance of this program. The two must stay distinguishable, since the user
    // has to look for a different process in each case.
    map["status_locked_by_another"] = "Otro proceso de actualización ha bloqueado la operación de actualización.";
    map["status_daemon_launched"] = "Se ha iniciado el daemon del Instalador de Productos Corvane.";
    map["status_busy"] = "Ya se está ejecutando otra instancia del Instalador de Productos Corvane.";

    // Error report
    map["error_sys_stable"] = "No se han instalado todos los paquetes.";
    // The three error_sys texts form a scale. The "stable" one merely says that not all packages
    // were installed, this one asks the user to check that the services work, and the "broken" one
    // warns that the software may not work. Keep the wording graded, as the difference tells the
    // user how urgent the situation is.
    map["error_sys_unsure"] =
        "¡Advertencia! No se han instalado todos los paquetes.\n"
        "Compruebe si los servicios de su sistema funcionan.";
    map["error_sys_broken"] = "¡Atención! Puede que su software no funcione.";
    map["error_rep_again"] = "Intente instalar los paquetes de nuevo más tarde.";
    // The three error_supp texts differ in who has to act: here the user solves the problem and
    // retries, the "maybe" text adds support as a fallback, and the "need" text sends the user to
    // support without suggesting a retry.
    map["error_supp_none"] = "Resuelva este problema e intente instalar los paquetes de nuevo.";
    map["error_supp_maybe"] =
        "Resuelva este problema e intente instalar los paquetes de nuevo.\n"
        "Si no puede resolver el problema por su cuenta, póngase en contacto con el soporte técnico del producto.";
    map["error_supp_need"] = "Póngase en contacto con el soporte técnico del producto.";

    // Run messages of the drivers
    map["progress_stage_init"] = "Se ha iniciado el Instalador de Productos Corvane";
    map["progress_stage_prep"] = "Preparando el sistema";
    map["progress_stage_resolv"] = "Resolviendo los paquetes";
    map["progress_stage_download"] = "Descargando los paquetes";
    map["install_start"] = "Iniciando la instalación de los paquetes";
    map["checking_comps_status"] = "Comprobando el estado de los componentes del producto...";
    // Keys are matched letter by letter. Changing even one letter of this key here would store the
    // Spanish text under a new key and leave the English text under the one that is looked up,
    // with no error to show for it.
    map["components_allready_installed"] =
        "Ya tiene instalada la versión más reciente de los productos y todos los componentes\n"
        " seleccionados. La instalación no continuará.";
    // Ends in a colon because the component names follow as a list. The sentence explains why
    // components the user did not choose are about to be installed: the chosen ones depend on
    // them.
    map["added_comps_by_deps"] =
        "Se instalarán los siguientes componentes porque los necesitan los componentes que ha seleccionado:";
    map["releases_no_selected"] = "No se ha seleccionado ninguna versión del producto para instalar.";
    map["install_ok"] = "Los paquetes se han instalado correctamente.";
    map["user_canceled"] = "Interrumpido por el usuario";
    // The placeholder stands on a line of its own for the detail of the failed host name check, so
    // a long detail does not break the sentences around it. This is the variant that announces
    // that the installation goes on; hostname_check_failed covers the same problem but asks the
    // user first and has no placeholder.
    map["ignored_hostname_chk"] =
        "Advertencia: Error en la comprobación del nombre de host.\n"
        "%s\n"
        "El nombre de host debe resolverse en la dirección IP correcta de su servidor, salvo\n"
        "si usa traducción de direcciones de red (NAT).\n"
        "El instalador continuará la instalación sin comprobar el nombre de host,\n"
        "pero es posible que el producto no se instale correctamente.\n";
    // Explains a run that ends with updates available but not installed: they are major updates
    // and --disable-major-updates forbids them in batch mode. The option name is quoted literally
    // so that the user can find it on the command line and in the help.
    map["major_updates_skipped"] =
        "No se han instalado las actualizaciones disponibles porque son actualizaciones mayores\n"
        "y la configuración actual de la opción --disable-major-updates prohíbe instalarlas\n"
        "en el modo por lotes.\n";
    // The address replaces the placeholder in the middle of a sentence, with a space on both
    // sides, so it can be copied without picking up punctuation. The empty lines before and after
    // keep it apart from other output.
    map["goto_webinterface_url"] =
        "\n"
        "Se ha iniciado la interfaz web.\n"
        "  Visite %s en su navegador.\n"
        "\n";
    map["not_canceled_yet"] = "No se puede detener el proceso en segundo plano. La tarea está en curso.";
    map["webinterface_exit_by_timeout"] =
        " El Instalador de Productos Corvane se ha cerrado tras un largo periodo de inactividad.";
    // Replaced by the error group, which is stored after this one.
    map["err_rc_param"] =
        "¡Advertencia! El archivo de configuración rc del Instalador de Productos Corvane contiene un parámetro desconocido:\n";
    map["err_send_mail"] = "Advertencia: no se ha podido enviar el informe de instalación por correo electrónico.";
    // The trailing colon and space leave room for a detail to be appended, unlike the mail warning
    // above it, which is a finished sentence. The same rule holds throughout the function: a text
    // that ends in a space is a prefix, and trimming it would glue two words together.
    map["err_get_free_space"] = "¡Advertencia! No se puede determinar el espacio libre en disco: ";

    // Listing reports
    map["releases_reporter_no_updates"] =
        "No hay actualizaciones. Tiene las versiones más recientes de los componentes instalados";
    map["releases_reporter_list_empty"] = "No hay versiones del producto adecuadas";
    map["packages_no_reqpackages"] = "No se necesitan paquetes adicionales para instalar los componentes seleccionados.";

    // Package sources, product list and downloads
    map["download_file"] = "Descargando el archivo ";
    // Lower case on purpose of grammar: the word closes a line that another text has begun, such
    // as the download prefix above followed by a file name. Starting it with a capital would make
    // it read as a separate message.
    map["download_done"] = "finalizado.";
    map["check_system_packages"] = "Comprobando los paquetes instalados... ";
    map["read_system_packages"] = "Leyendo la información de los paquetes instalados... ";
    map["read_dir_pkglist"] = "Leyendo la lista de paquetes del directorio ";
    // Unlike the read_dir_pkglist prefix before it, which takes the directory at its end, this
    // text has the directory in the middle and so needs a placeholder. The two cannot be used the
    // same way: one is appended to, the other is formatted.
    map["read_dir_pkginfo"] = "Leyendo la información de los paquetes del directorio %s...";
    map["new_build_avail"] =
        "Advertencia: se ha publicado una nueva compilación del producto en el servidor durante la instalación.";
    map["err_chk_md5"] = "No se ha podido calcular la suma de comprobación del archivo ";
    map["err_read_prodsinfo"] = "No se ha podido leer la información de los productos del archivo";
    // The consequence is limited to a single repository: the text says that no mirror is made of
    // the one with the faulty reference, and says nothing against the others. Keep it a warning,
    // not an error.
    map["err_apt_reference"] =
        "Advertencia: el archivo de configuración del Instalador de Productos Corvane contiene una referencia\n"
        "errónea a un repositorio de paquetes APT. Por lo tanto, no se creará un mirror de este repositorio.";
    map["err_port_mtime"] = "No se ha podido obtener la fecha de creación del port a partir de ";

    // Dependency report
    map["deps_report_head"] = "Lo siguiente podría haber causado el error de instalación:";
    // The first placeholder is the package, the second the dependency that found no solution. For
    // package "foo" and dependency "libbar >= 2" it reads: foo: No se ha encontrado ninguna
    // solución adecuada, then on the next line: para la dependencia "libbar >= 2".
    map["err_dep_from_pkg_unresolved"] =
        "%s: No se ha encontrado ninguna solución adecuada\n"
        "para la dependencia \"%s\".\n";
    // Three placeholders in this order: package, version wanted, version installed. With foo, 1.0
    // and 2.0 it says that foo could not be taken down to 1.0 because 2.0 is installed. Swapping
    // the last two still prints a plausible sentence, so a mistake in the order would be hard to
    // notice.
    map["err_pkg_downgrade"] =
        "No se ha podido degradar el paquete '%s' a la versión %s:\n"
        "  tiene instalada la versión %s.";
    // Has no full stop because one of the two following texts continues the sentence with its
    // reason. For a shared file the pair reads: Los paquetes "a" y "b" no se pueden instalar a la
    // vez, debido al conflicto con el archivo "/usr/bin/x", without the comma. The continuation
    // starts in lower case for the same reason.
    map["err_pkg_clash"] = "Los paquetes \"%s\" y \"%s\" no se pueden instalar a la vez";
    map["err_pkg_fileconfl"] = "debido al conflicto con el archivo \"%s\"";
    // The other way to finish err_pkg_clash: here the reason is a declared conflict between two
    // names instead of a file that both packages contain. It brings the closing full stop itself.
    map["err_pkg_depconfl"] = "porque \"%s\" entra en conflicto con \"%s\".";
    map["pkg_select_reason"] = "Se ha elegido el paquete \"%s\" debido a las siguientes dependencias:";
    // One line of the list that pkg_select_reason introduces, indented by four spaces to stand
    // below that heading. The first placeholder is the dependency and the second is what has it,
    // so "libbar" de "foo" means that foo asked for libbar.
    map["pkg_select_depend"] = "    \"%s\" de \"%s\"";
    // The report shown on the console is partial when this text applies: further problems were
    // found, and the placeholder names the log file that has them.
    map["deps_long_report"] =
        "También se han encontrado otros problemas. Para obtener más información,\n"
        "consulte el archivo de registro: %s.\n";

    // Installation
    map["searching_need_pkgs"] = "Determinando los paquetes que deben instalarse.";
    map["checking_deps"] = "Comprobando si las dependencias de los paquetes están resueltas.";
    map["installling_pkgs"] = "Instalando los paquetes";
    map["installing_pkglist"] = "Instalando los siguientes paquetes:";
    map["err_no_packages"] = "No ha especificado los paquetes que deben instalarse.";
    // This and the next four texts are prefixes that take a package name, a port name or an error
    // detail at their end. Packages and ports have texts of their own because the noun is part of
    // the sentence and cannot be supplied with the name.
    map["install_remove"] = "Eliminando el paquete ";
    map["install_install_package"] = "Instalando el paquete ";
    map["install_install_port"] = "Instalando el port ";
    map["install_upgrade_port"] = "Actualizando el port ";
    map["install_error"] = "Error de instalación: ";
    // Like the closing word of a download, this is in lower case and finishes a line that has
    // already been started by a progress text.
    map["process_done"] = "hecho";
    map["process_collecting_error_details"] = "Guardando los detalles del error en el archivo de registro...";
    // The warning names the reason as well as the finding: a run is not interactive towards APT,
    // so a request for a disc can leave it blocked. The user can avoid this by removing the disc
    // entries from the APT source list before installing.
    map["warn_apt_cdrom_in_source"] =
        "Advertencia: se han detectado fuentes de CD/DVD en la lista de fuentes de APT.\n"
        "Esto puede bloquear el Instalador de Productos Corvane cuando APT intente instalar algo desde el CD/DVD.";

    // Container agent
    map["bxagent_using"] = "Se han detectado Corvane Containers. Intentando conectarse a BXAgent...";
    // Two texts cover a failed connection. This one ends in a colon and a space and takes the
    // reason; the next one is complete and serves where there is no reason to give. Using this one
    // without a reason would print a sentence that stops at the colon.
    map["err_bxagent_connect_rsn"] = "¡Advertencia! No se ha podido conectar a BXAgent: ";
    map["err_bxagent_connect"] = "Advertencia: no se ha podido conectar a BXAgent.";
    map["bxagent_ready"] = "Se ha conectado correctamente a BXAgent.";
    map["no_base_kv"] = "Advertencia: no se ha encontrado en el nodo una plantilla KV para el componente base.";
    // The message rules out KV templates, not the product itself: standard templates are already
    // inside the container, and the text gives that as the reason why the two kinds cannot be
    // combined.
    map["std_tmpl_detected"] =
        "Advertencia: no se puede instalar el producto con plantillas KV porque se han encontrado plantillas estándar dentro del Container.";
    map["installing_using_kv"] = "Instalando el componente seleccionado con plantillas KV.";
    map["bxagent_succeed"] = "BXAgent ha instalado los paquetes correctamente.";
    map["err_bxagent_resp"] = "Advertencia: se ha recibido una respuesta mal formada de BXAgent.";
    map["reading_node_kvlist"] = "Leyendo la lista de plantillas KV disponibles en el nodo...";
    map["err_read_node_kvlist"] = "Advertencia: no se puede leer la lista de plantillas del nodo.";
    map["reading_vps_kvlist"] = "Leyendo la lista de plantillas instaladas en el Container.";
    // Heading for the templates that are already in the container and get a newer version. The
    // next two head the templates that are added and the new packages, so the three lists can
    // follow one another and still be told apart.
    map["kvlist_to_upgrade"] = "Se actualizarán las siguientes plantillas del Container:";
    map["kvlist_to_install"] = "Se instalarán las siguientes plantillas en el Container:";
    map["bxagent_new_packages"] = "Se instalarán los siguientes paquetes nuevos en el Container:";

    // Host package tools and patches
    map["process_update_yum"] = "Intentando actualizar la utilidad Yum...";
    map["process_clean_space"] = "Limpiando los ports del producto... ";
    map["process_apt_get_update"] = "Actualizando la lista de paquetes disponibles desde las fuentes de APT...";
    // http_proxy is the name of the environment variable itself and has to stay as it is in every
    // language.
    map["err_set_proxyvar"] = "Advertencia: no se ha podido establecer la variable de entorno http_proxy.";
    map["process_install_patches"] = "Instalando los parches...";

    // FreeBSD ports
    map["freebsd_configurator_remove_packages"] = "Eliminando los paquetes que entran en conflicto con el producto...";
    // The question runs against the recommendation above it: "yes" means keeping the installed
    // ports, and "no" means taking the snapshot that the text recommends. Turning the sentence
    // round in a translation, for example by asking whether to use the snapshot, would give both
    // answers the opposite effect.
    map["ports_dont_touch"] =
        "Le recomendamos que use la instantánea de ports incluida con esta versión del\n"
        "producto por los siguientes motivos: hay paquetes binarios del sistema precompilados\n"
        "para esta instantánea, lo que reduce el tiempo de instalación del producto;\n"
        "el producto se ha probado con esta instantánea y no garantizamos que\n"
        "funcione correctamente con otras instantáneas de ports.\n"
        "\n"
        "¿Desea usar de todos modos los ports instalados?";
    map["err_rm_tmpdir"] = "¡Advertencia! No se ha podido eliminar el directorio temporal ";
    map["prep_ports"] = "Preparando los ports para la instalación del producto:";
    map["install_portupgrade"] = "Instalando la utilidad portupgrade...";
    map["deploying_sysports"] = "Desplegando la colección de ports del sistema...";
    map["deploying_prodports"] = "Desplegando los ports del producto...";
    map["install_cvsup"] = "Instalando la utilidad cvsup...";
    map["updating_ports"] = "Actualizando la colección de ports con la utilidad cvsup...";
    map["downloading_ports_index"] = "Descargando el archivo de índice de ports...";
    map["err_downl_ports_index"] = "Advertencia: no se ha podido descargar el archivo de índice de ports.";
    map["no_ports_index"] = "No hay ningún archivo de índice preparado para esta colección de ports.";
    // Gives the time to expect because generating the index may take up to an hour without looking
    // like progress. It is the slow alternative to downloading the index, which the three texts
    // before it report on: the attempt, its failure, and a ports collection that has no ready
    // index.
    map["gen_ports_index"] = "Creando un archivo de índice de ports. Esta operación puede tardar hasta una hora.";
    map["err_set_port_options"] = "Advertencia: no se han podido establecer las opciones del port ";
    map["err_read_port_options"] = "Advertencia: no se han podido leer las opciones predeterminadas del port ";
    map["indexing_prod_ports"] = "Añadiendo los ports del producto al índice de ports...";
    map["updating_ports_binindex"] = "Actualizando el índice binario de la colección de ports...";
    map["err_update_ports_binindex"] = "Advertencia: no se ha podido actualizar el índice binario de la colección de ports.";
    map["updating_pkg_dbase"] = "Actualizando la base de datos de paquetes instalados...";
    map["err_update_pkg_dbase"] = "Advertencia: no se ha podido actualizar la base de datos de paquetes instalados.";
    // Speaks of the indexes in the plural, while err_update_ports_binindex is about the binary
    // index alone. The two warnings are easy to mix up because their keys differ by one word.
    map["err_update_binindex"] = "Advertencia: no se han podido actualizar los índices de la colección de ports.";

    // Text wizard: prompts and questions
    map["wizard_current_settings"] = "Configuración actual:";
    map["wizard_listed_only"] = "Introduzca uno de los caracteres listados.";
    map["wizard_no_item_num"] = "No hay ningún elemento con el número que ha introducido.";
    map["wizard_no_such_file"] = "El archivo o directorio especificado no existe.";
    // The last line ends in a colon and a space with no line end, so the user's input appears next
    // to the prompt. The text explains the scheme that the wizard menus share: numbers pick items,
    // letters pick actions.
    map["wizard_invalid_input"] =
        "Para seleccionar o deseleccionar un elemento, escriba su número.\n"
        "Para realizar una acción, escriba la letra correspondiente.\n"
        "Escriba un número o una letra: ";
    map["select_item_number"] = "Para seleccionar un elemento, escriba su número";
    // The letters stay Y and N although the Spanish word is "Sí". They are what the user types,
    // and the text has to name exactly the letters that are accepted; S would also clash with
    // menus where S already means something else, such as changing the source.
    map["yesno_bottom"] =
        "Y) Sí;  N) No\n"
        "Escriba Y para sí o N para No: ";
    // Asks for a whole word instead of a single letter, so that a stray key press does not count
    // as consent. Yes and No are input, hence untranslated. Unlike yesno_bottom it ends in a line
    // end, so the answer is typed on the next line.
    map["strong_yesno_bottom"] = "Escriba Yes o No: \n";
    map["message_press_enter"] = "(pulse Intro para continuar)";
    map["retype_password"] = "Vuelva a escribir la contraseña: ";
    map["question_continue"] = "¿Desea continuar?";
    // Contains its own question at the end, with the same wording as question_continue, so
    // printing that one after it would ask twice. The text tells the user both ways out: leave and
    // correct name resolution, or go on without a guarantee that the installation succeeds.
    map["hostname_check_failed"] =
        "El nombre de host debe resolverse en la dirección IP correcta de su servidor, salvo si usa traducción de direcciones de red (NAT).\n"
        "\n"
        "Salga del Instalador de Productos Corvane, corrija el problema de resolución del nombre de host\n"
        "y vuelva a intentar la instalación.\n"
        "Puede omitir la comprobación del nombre de host y continuar la instalación, pero\n"
        "en ese caso el instalador no puede garantizar que la instalación sea correcta.\n"
        "¿Desea continuar?";
    map["kernel_in_install_list"] = "Es necesario instalar un nuevo kernel.\n";
    // Mentions the restart before the user answers, since agreeing to the new kernel commits them
    // to it. The notice above it ends in a line end so that this question can start on a fresh
    // line.
    map["kernel_update_question"] =
        "¿Desea instalar el nuevo kernel del sistema?\n"
        "Deberá reiniciar el sistema después de instalar el nuevo kernel.";
    map["install_again"] =
        "Aviso: se ha publicado una nueva compilación del producto mientras el Instalador de Productos Corvane instalaba los paquetes.\n"
        "¿Desea instalarla?";
    map["err_no_pagers"] = "Advertencia: no se ha encontrado en el sistema ni la utilidad 'less' ni la utilidad 'more'.";
    // First half of a question that is split around the release name. With "Kelbor 8.1" in
    // between, the two halves read: La versión del producto Kelbor 8.1 está instalada. ¿Desea
    // actualizarla? The spaces at the cut belong to the halves, and the feminine endings agree
    // with "versión", not with the name.
    map["releases_upgrade_request1"] = "La versión del producto ";
    map["releases_upgrade_request2"] =
        " está instalada.\n"
        "¿Desea actualizarla?";
    // The next four texts form two pairs: this list heading goes with components_select_them, and
    // components_uncheck_also goes with components_deselect_them. The directions are opposite:
    // selecting pulls in what the component needs, deselecting drops what needs the component.
    // Crossing the pairs would ask the user to confirm the reverse of what was listed.
    map["components_need_also"] = "El componente que ha seleccionado solo funciona junto con los siguientes componentes:";
    map["components_uncheck_also"] = "Los siguientes componentes solo funcionan junto con el componente que ha deseleccionado:";
    map["components_select_them"] = "¿Desea seleccionarlos también?";
    map["components_deselect_them"] = "¿Desea deseleccionarlos también?";
    map["components_atleast_one"] = "Seleccione al menos un componente.";
    map["need_also_message"] =
        "Los componentes que ha seleccionado requieren instalar paquetes de los siguientes componentes: \n";

    // Text wizard: welcome page
    map["hello_page_hdr"] = "¡Bienvenido al Asistente de instalación y actualización de Corvane!";
    // The short form of the backup advice; hello_page_body3 repeats it among the conditions for a
    // clean server and the terms of use. A change to the advice has to be made in both.
    map["hello_page_body1"] =
        "Este asistente le guiará por el proceso de instalación o actualización. Antes de\n"
        "instalar o actualizar productos Corvane, haga una copia de seguridad de sus datos.";
    // Tells the user to press Enter after the letter, because the wizard reads whole lines. N and
    // Q have to match the letters in hello_page_bottom, which is the menu for the same page.
    map["hello_page_body2"] =
        "Para iniciar la instalación o la actualización, pulse N y después Intro.\n"
        "Para salir del instalador, pulse Q y después Intro.";
    map["hello_page_body3"] =
        "------ IMPORTANTE ------\n"
        "\n"
        "* Antes de instalar o actualizar productos Corvane, haga una copia de seguridad de sus datos.\n"
        "\n"
        "* Las nuevas instalaciones de productos deben realizarse solo en servidores limpios.\n"
        "  En una nueva instalación solo debe estar instalado el sistema operativo\n"
        "  con la opción de red.\n"
        "  Corvane no se hace responsable de los daños causados por instalar\n"
        "  productos en un servidor que no tenga una instalación nueva del\n"
        "  sistema operativo para el que se ha previsto la instalación del producto.\n"
        "\n"
        "Al usar este asistente, acepta las condiciones de uso de Corvane, que se\n"
        "publican en http://www.corvane.example/es/legal/terms-of-use/\n"
        "Léalas antes de continuar.";
    // The letter in square brackets is the default action. The wizard prompts use the same
    // notation, so [N] here means that the next page is what an empty answer leads to.
    map["hello_page_bottom"] =
        "N) Siguiente página;  Q) Cancelar instalación\n"
        "Seleccionar acción [N]: ";

    // Text wizard: source page
    map["source_page_hdr"] = "Fuente de los archivos de instalación";
    map["source_page_body"] =
        "Puede instalar los productos desde cualquiera de las siguientes fuentes:\n"
        "\n"
        " * Medio local\n"
        " * Servidor oficial de Corvane\n"
        " * Otro sitio de red\n";
    // The source pages are built from a prefix and a name: with source_from_local this reads:
    // Instalar productos desde Medio local. The names below are therefore noun phrases without a
    // full stop, and they serve both this line and the one about system packages.
    map["source_product_source"] = " Instalar productos desde ";
    map["source_system_source"] = " Instalar los paquetes del sistema necesarios desde ";
    map["source_target_dir"] = "Guardar los archivos descargados en: ";
    map["source_from_tarnix"] = "Servidor de Corvane";
    map["source_from_network"] = "Otro sitio de red";
    map["source_from_local"] = "Medio local";
    map["source_page_bottom"] =
        "N) Siguiente página; P) Atrás;  Q) Cancelar instalación\n"
        "S) Cambiar fuente; T) Cambiar directorio de destino;\n"
        "Seleccione una acción y presione ENTER [N]: ";
    // The numbers are bound to their meaning: 1 for local media, 2 for the official server, 3 for
    // another server. Reordering the choices in a translation would make the user pick a different
    // source from the one they read.
    map["source_select_source"] =
        "Especifique la ubicación de los paquetes de distribución del producto:\n"
        "(1) Medio local, (2) Servidor oficial de actualizaciones de Corvane, (3) Otro servidor: ";
    // Accepts either the .inf3 file or the directory that contains it, and asks for an absolute
    // path, in line with what the help says about --source.
    map["source_enter_path"] = "Introduzca la ruta absoluta al archivo .inf3 o a su directorio";
    map["source_enter_url"] = "Introduzca la URL del servidor de actualizaciones";
    map["source_enter_target"] = "Introduzca el directorio en el que deben guardarse los paquetes descargados";

    // Text wizard: proxy page
    map["proxy_page_hdr"] = "Configuración del servidor proxy";
    // The quoted words "Usar autenticación" refer to the A) entry in proxy_page_bottom. The two
    // have to be translated alike, or the user is sent to a menu entry that is not there.
    map["proxy_page_body"] =
        "Si está detrás de un firewall y usa un proxy HTTP, especifique el servidor proxy a continuación.\n"
        "Si su proxy requiere autenticación, seleccione \"Usar autenticación\"\n"
        "y especifique el nombre de usuario y la contraseña";
    map["proxy_no_proxy"] = " No usar proxy.";
    // A prefix that takes the proxy address at its end; "host:puerto" in the text shows the form
    // of that address and is not a placeholder. proxy_no_proxy is the complete sentence for the
    // opposite case.
    map["proxy_proxy_host"] = " Usar el proxy en host:puerto ";
    map["proxy_no_auth"] = " No usar autenticación.";
    map["proxy_auth"] = " Autenticarse en el proxy como usuario ";
    map["proxy_page_bottom"] =
        "N) Siguiente página; P) Atrás;  Q) Cancelar instalación;\n"
        "S) Seleccionar servidor proxy; A) Usar autenticación;\n"
        "Seleccione la acción que desee [N]: ";
    // States the meaning of an empty answer, which would otherwise look like a mistake: it
    // switches the proxy off. The port prompt below has no such special case in its text.
    map["proxy_enter_host"] = "Introduzca el nombre de host del servidor proxy (una cadena vacía significa sin proxy)";
    map["proxy_enter_port"] = "Introduzca el puerto del servidor proxy";
    // Repeats the rejected input in quotes, so that a blank or a typing slip becomes visible. The
    // range comes from the 16-bit port number of TCP without the reserved zero: 1 and 65535 are
    // acceptable, 0 and 65536 are not.
    map["proxy_bad_port"] = "'%s' no es un número de puerto. Especifique un número de puerto de 1 a 65535.";
    map["proxy_enter_username"] = "Introduzca el nombre de usuario para el servidor proxy";
    map["proxy_enter_password"] = "Introduzca la contraseña para el servidor proxy";

    // Text wizard: release page
    map["releases_page_hdr"] = "Versiones del producto";
    map["releases_page_body"] = "Están disponibles las siguientes versiones del producto:";
    map["releases_page_bottom"] =
        "N) Ir a la página siguiente; P) Ir a la página anterior; Q) Cancelar instalación\n"
        "Para seleccionar una versión, escriba su número;\n"
        "Seleccione una acción [N]: ";
    // The placeholder is the name of the detected operating system. This text ends the attempt
    // instead of offering a choice, so it points to the list of supported systems as the next
    // step.
    map["releases_no_avail"] =
        "La instalación no continuará porque su sistema operativo\n"
        "\"%s\" no es compatible.\n"
        "\n"
        "Consulte http://www.corvane.example/es/products/requirements/ para ver\n"
        "la lista completa de sistemas operativos compatibles.\n";

    // Text wizard: installation type page
    map["insttypes_page_hdr"] = "Tipos de instalación";
    map["insttypes_page_hdr1"] = "Seleccione el tipo de instalación para %s";
    map["insttypes_page_body"] = "Tipos de instalación del producto:";
    // A number has two uses on this page: it selects an installation type or switches to another
    // product, so both kinds of item have to share one numbering. L opens the component list
    // before anything is installed.
    map["insttypes_page_bottom"] =
        "N) Continuar la instalación con el tipo seleccionado; P) Ir a la página anterior; Q) Cancelar instalación;\n"
        "L) Ver o cambiar los componentes marcados para instalar;\n"
        "Para seleccionar un tipo de instalación o elegir otro producto, escriba su número;\n"
        "Seleccione una acción [N]: ";

    // Text wizard: FreeBSD ports page
    map["ports_page_hdr"] = "Colección de ports de FreeBSD";
    map["ports_page_body1"] = "URL o ruta local al archivo tar de la colección de ports de FreeBSD:";
    map["ports_page_body15"] = "Descomprimir la colección de ports de FreeBSD en el siguiente directorio:";
    map["ports_page_body2"] =
        "Sustituir la ubicación predeterminada de los archivos de distribución por la siguiente (URL o ruta local):";
    map["ports_page_body3"] = "Actualización de ports:";
    map["ports_donot_update"] = "No actualizar los ports";
    map["ports_update_by"] = "Actualizar los ports con ";
    map["ports_default_sites"] = "Sitios predeterminados";
    // The menu is cut into three parts. The first two are single lines that end in a line end, so
    // the middle one can stand or be left out without disturbing the layout. The third holds the
    // empty line and the prompt and therefore has to come last.
    map["ports_page_bottom1"] = "N) Siguiente página; P) Atrás;  Q) Cancelar instalación\n";
    map["ports_page_bottom2"] = "S) Cambiar la fuente de la colección de ports;\n";
    map["ports_page_bottom3"] =
        "M) Establecer el sitio maestro;\n"
        "U) Configuración de actualización de ports;\n"
        "\n"
        "Seleccione una acción [N]: ";
    map["ports_do_csvup"] = "¿Desea actualizar la colección de ports con la utilidad cvsup?";
    // The path is part of the text, not a placeholder, so it must follow any change of the
    // location where the file is written. The question protects a configuration that the
    // administrator may have edited.
    map["ports_cvsup_file_exist"] = "El archivo /usr/local/etc/supfile ya existe. ¿Desea sobrescribirlo?";
    map["ports_enter_cvs_host"] = "Introduzca el nombre de host del servidor CVS";
    map["ports_enter_fileurl"] = "Introduzca la URL o la ruta local del archivo tar de la colección de ports";
    map["ports_enter_urls_sep_by_spaces"] = "Introduzca las URL o rutas locales separadas por espacios";

    // Text wizard: component page
    map["components_page_hdr"] = "Lista de componentes principales";
    map["components_page_hdr1"] = "Lista de componentes principales de ";
    map["components_page_body1"] = "Mostrar los componentes del producto:";
    // The body texts differ in what is known about the list: this one names a product through its
    // placeholder, and the next one asks the same without a name. Formatting the wrong one either
    // loses the name or prints the placeholder.
    map["components_page_body2"] = "Seleccione los componentes de %s que desea instalar:";
    map["components_page_body3"] = "Seleccione los componentes que desea instalar:";
    // The number selected comes first and the total second: with 3 and 12 it reads: 3 de 12
    // componentes seleccionados. Reversed arguments would claim more selected components than
    // exist.
    map["components_page_num_selected"] = "%s de %s componentes seleccionados";
    // The component menu is assembled from three layers: a head, a line on what numbers do, and
    // the prompt. The main list uses the "main" head and prompt, a group uses the "group" ones.
    // The heads end in a line end so that the next layer starts on its own line.
    map["components_page_bottom_head_main"] =
        "N) Siguiente página; P) Atrás;  Q) Cancelar instalación;\n"
        "A) Seleccionar todo; D) Deseleccionar todo;\n";
    map["components_page_bottom_head_group"] =
        "(A) Seleccionar todo, (D) Deseleccionar todo,\n"
        "(L) Volver a la lista de componentes principales,  (Q) Cancelar instalación\n";
    map["components_page_bottom_toggle_components"] =
        "Para seleccionar o deseleccionar un componente, introduzca su número;\n";
    // Used where the list contains groups: a number then either toggles a component or opens a
    // group. The plain variant above it mentions toggling alone, so it would mislead the user on
    // such a list.
    map["components_page_bottom_toggle_groups"] =
        "Introduzca un número para seleccionar o deseleccionar el componente o para ver el grupo;\n";
    map["components_page_bottom_bottom_main"] = "Escriba un número o la letra de la acción que desee [N]: ";
    // The default inside a group is L, back to the main list, not N as on the main list. The group
    // head offers no N, so showing [N] here would name an action that the page does not have.
    map["components_page_bottom_bottom_group"] = "Escriba un número o la letra de la acción que desee [L]: ";

    // Text wizard: component settings page
    map["options_page_hdr"] = "Configuración de los componentes";
    // Begins with a space because the count is printed in front of it: 3 gives: 3 componentes
    // seleccionados para instalar requieren. For a count of 1 the next entry takes over as a
    // whole, because Spanish changes the noun, the participle and the verb together.
    map["options_page_body1"] = " componentes seleccionados para instalar requieren que especifique ciertos parámetros.\n";
    map["options_page_one_component"] =
        "1 componente seleccionado para instalar requiere que especifique ciertos parámetros.\n";
    map["options_page_body2"] = "Es necesario especificar los parámetros de %s componentes.\n";
    map["options_page_body3"] = "Ahora debe definir cada uno de los parámetros que se le pidan.\n";
    map["options_page_body4"] = "Ya se han definido los parámetros de todos los componentes.\n";
    // R and N apply to the one component named in the placeholder, after its last parameter. N
    // accepts the values just entered and goes on; R asks for them again.
    map["options_page_body5"] =
        "\n"
        "Componente '%s': se han definido todos los parámetros necesarios.\n"
        "\n"
        "R) Volver a definir los valores que acabo de introducir; N) Continuar\n"
        "Seleccione una acción [N]: ";
    map["options_page_body7"] = "Introduzca un número para seleccionar un elemento [%s]: ";
    map["options_value_refused"] = "El valor ha sido rechazado.";
    // The refusal texts follow the limits that a parameter has. With both limits, such as 1 and
    // 10, the "between" form fits; with a lower limit alone the "from" form; with an upper limit
    // alone the "up_to" form; with neither, the plain integer text. The limits are inclusive in
    // the wording, and the lower one comes first.
    map["options_refused_integer_between"] = "El valor ha sido rechazado: debe ser un número entero entre %s y %s.";
    map["options_refused_integer_from"] = "El valor ha sido rechazado: debe ser un número entero mayor o igual que %s.";
    map["options_refused_integer_up_to"] =
        "El valor ha sido rechazado: debe ser un número entero menor o igual que %s.";
    map["options_refused_integer"] = "El valor ha sido rechazado: debe ser un número entero.";
    // Same scheme as for integers, but the limits count characters, so the sentence has to say
    // "caracteres". Without it, a user whose number was refused for its length would read the
    // limits as a range of values.
    map["options_refused_length_between"] = "El valor ha sido rechazado: debe tener entre %s y %s caracteres.";
    map["options_refused_length_from"] = "El valor ha sido rechazado: debe tener al menos %s caracteres.";
    map["options_refused_length_up_to"] = "El valor ha sido rechazado: debe tener como máximo %s caracteres.";
    // The three menus differ by how much has been defined. This one offers to start from nothing,
    // the second adds U for the parameters still undefined, and the third is for a state where
    // they are all defined.
    map["options_page_bottom"] =
        "N) Empezar a especificar los parámetros de todos los componentes,\n"
        "L) Volver a la lista de componentes principales, Q) Cancelar instalación\n"
        "Seleccione una acción [N]: ";
    map["options_page_bottom2"] =
        "N) Empezar a especificar los parámetros de todos los componentes;\n"
        "U) Especificar solo los parámetros sin definir;\n"
        "L) Volver a la lista de componentes principales; Q) Cancelar instalación\n"
        "Seleccione una acción [N]: ";
    // N changes its meaning here. In the two menus before, N starts entering parameters; in this
    // one it skips that step, because nothing is left undefined, and R is the way to enter them
    // again. As N is also the default, an empty answer keeps the existing values.
    map["options_page_bottom3"] =
        "R) Volver a definir los parámetros de todos los componentes;\n"
        "N) Omitir la especificación de parámetros;\n"
        "L) Volver a la lista de componentes principales; Q) Cancelar instalación\n"
        "Seleccione una acción [N]: ";

    // Text wizard: packages page
    map["packages_page_hdr"] = "Paquetes para instalar";
    map["packages_page_body1"] = "Hay ";
    // Sentences about packages are built from an opening, a count and an ending: "Hay ", 5 and
    // this text. The leading space belongs to the ending and the trailing one to the opening, so
    // no separator is needed around the number.
    map["packages_page_body2"] =
        " paquetes necesarios para el buen funcionamiento del producto que\n"
        "no se han encontrado en su sistema.\n";
    map["packages_page_body3"] = "Hay ";
    map["packages_page_body4"] =
        " paquetes que deben actualizarse\n"
        "para instalar el producto.\n";
    map["packages_page_body5"] = "Hay ";
    map["packages_page_body6"] = " paquetes instalados que se eliminarán.\n";
    // The singular forms are whole sentences with the number written in, since "1 paquetes" would
    // be wrong and the verb changes as well. Unlike the plural endings they have no line end, so
    // swapping one for the other also changes the layout.
    map["packages_page_one_new"] =
        "Hay 1 paquete necesario para el buen funcionamiento del producto que no se ha encontrado en su sistema.";
    map["packages_page_one_upgraded"] = "Hay 1 paquete que debe actualizarse para instalar el producto.";
    map["packages_page_one_removed"] = "Hay 1 paquete instalado que se eliminará.";
    // A kernel is called out separately from the package counts because it has a consequence that
    // other packages do not: the system has to be restarted afterwards, as kernel_update_question
    // explains.
    map["packages_install_kernel"] = "Se instalará un nuevo kernel del sistema.";
    map["packages_page_bottom"] =
        "N) Instalar los paquetes;\n"
        "S) Mostrar la lista de paquetes; L) Volver a la lista de componentes principales;\n"
        "Q) Cancelar instalación; \n"
        "Seleccione una acción [N]: ";

    // Text wizard: disk space page
    map["diskspace_page_hdr"] = "Espacio en disco";
    // Stops right after an opening quotation mark: the directory has to follow at once, and the
    // closing mark has to be printed together with it, because diskspace_page_body2 starts a new
    // statement.
    map["diskspace_page_body1"] =
        "Los paquetes del producto y del sistema operativo se descargarán y se guardarán en el \n"
        "directorio '";
    map["diskspace_page_body2"] = "Espacio en disco necesario: ";
    map["diskspace_page_body3"] = "Espacio en disco disponible: ";
    map["diskspace_page_bottom"] =
        "N) Siguiente página; P) Atrás; Q) Cancelar instalación\n"
        "Seleccione una acción [N]: ";

    // Keys that nothing shows
    map["error_rep_none"] = "";
    // Heading for a list of contact channels. Each of the three items below starts with a dash,
    // puts its address or number on an indented line through one placeholder and ends in an empty
    // line, so any subset of them lines up.
    map["error_supp_contacts"] =
        "Puede ponerse en contacto con el soporte técnico de las siguientes formas:\n"
        "\n";
    map["error_supp_contacts_form"] =
        "- Envíe una solicitud mediante el formulario en línea de\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_email"] =
        "- Envíe un mensaje de correo electrónico a\n"
        "    %s\n"
        "\n";
    map["error_supp_contacts_phone"] =
        "- Llame al \n"
        "    %s\n"
        "\n";
    map["wizard_next"] = "Siguiente página";
    map["wizard_cancel"] = "Cancelar instalación";
    map["message_enter_url"] = "Introduzca la URL: ";
    map["options_page_body6"] =
        "\n"
        "\n"
        "%s) Componente: %s\n"
        "\n";
    map["options_select_all_IPs"] = "Seleccionar todas las direcciones IP";
    map["packages_page_body7"] =
        "El tamaño total de los paquetes del sistema que descargará el Instalador de Productos Corvane es: ";
    map["packages_page_body8"] =
        "El tamaño total de los paquetes del producto que descargará el Instalador de Productos Corvane es: ";
    map["packages_page_body9"] = "Los paquetes descargados se guardarán en el directorio ";
    map["packages_reqpackages"] = "Lista de paquetes estándar necesarios para la instalación del producto\n";
    // The file comes first and the reason second, with no full stop after the reason because its
    // wording comes from elsewhere.
    map["err_stat_file"] = "No se ha podido obtener información sobre el archivo %s: %s";
    map["err_no_librpm"] = "No se ha encontrado la biblioteca librpm en el sistema.";
    map["err_comp_version"] = "Error: no se puede determinar la versión del componente instalado ";

    // What earlier runs left, the waits for what works on the package database, the stops and
    // the set-ups a run leaves owed
    map["completing_interrupted_install"] = "Completando una instalación de paquetes interrumpida.";
    // Same notice as the one above, used when the packages concerned can be named. The placeholder
    // takes the list, and the full stop after it belongs to this text.
    map["completing_interrupted_packages"] = "Completando una instalación de paquetes interrumpida: %s.";
    // Explains when a half-configured package is an obstacle. An installation that includes the
    // package replaces it from the package source and can go ahead; one that does not include it
    // stops before it changes anything. The two dpkg commands are the user's ways to clear the
    // state by hand.
    map["completion_left_undone"] =
        "dpkg no ha podido completar lo que quedó a medias de %s. Una instalación que incluya un paquete así lo "
        "repone desde la fuente de paquetes; cualquier otra instalación termina antes de cambiar nada hasta que el "
        "paquete se complete (dpkg --configure -a) o se elimine (dpkg --remove).";
    // The case that the previous text warns about has occurred: the package is not part of this
    // installation, so the run ends. The text assures the user that nothing else was changed, so
    // the same installation can simply be started again after one of the dpkg commands.
    map["err_completion_left_undone"] =
        "dpkg no ha podido completar lo que quedó a medias de %s, que esta instalación no instala. No se ha cambiado "
        "nada más ni se ha instalado ningún paquete. Complete el paquete (dpkg --configure -a) o elimínelo (dpkg "
        "--remove) y vuelva a ejecutar la instalación.";
    // The limit of 2 minutes is written into this text and into the other waiting messages below,
    // not passed as a value. If the limit changes, each of those sentences has to change with it.
    // The placeholder names the holder of the lock.
    map["package_database_locked"] =
        "La base de datos de paquetes está bloqueada por %s. Esperando hasta 2 minutos a que se libere.";
    // A separate text because the package lists and the package database have locks of their own:
    // refreshing the lists may be blocked while the database is free. The verb is plural here to
    // agree with "listas".
    map["package_lists_locked"] =
        "Las listas de paquetes están bloqueadas por %s. Esperando hasta 2 minutos a que se liberen.";
    map["wait_ended"] = "La espera de %s ha terminado; la ejecución continúa.";
    // The wait ends although the process is alive, which would look wrong without the reason in
    // parentheses: it is a job that a script started, or its package is already installed, so it
    // no longer counts as work on the database.
    map["wait_ended_still_running"] = "%s sigue en ejecución, pero ya no se considera trabajo sobre la base de datos de paquetes (una tarea que inició un script, o su paquete ya está instalado); la espera ha terminado y la ejecución continúa.";
    // The first placeholder is what still runs, the second the command that has already ended. The
    // run gives up waiting, but the text does not say that the process was stopped: it goes on
    // working beside the run.
    map["command_wait_past_bound"] =
        "%s sigue funcionando 2 minutos después de que terminara el comando %s. La ejecución ya no lo espera y "
        "continúa.";
    // A noun phrase for use inside another message, hence the lower case and the missing full
    // stop. It describes processes by their origin when they have no better name. Put into
    // wait_ended it gives: La espera de lo que inició el comando apt-get ha terminado.
    map["command_left_processes"] = "lo que inició el comando %s";
    map["command_waits_below"] =
        "Esperando a %s, que sigue funcionando bajo el comando %s ya terminado (2 minutos como máximo).";
    // The shell variants take one more value than the command variants: what runs, the shell, and
    // the command line that the shell executed. The extra value is needed because the name of a
    // shell alone does not tell which step of the run it belonged to.
    map["shell_wait_past_bound"] =
        "%s sigue funcionando 2 minutos después de que terminara el shell %s, que ejecutó \"%s\". La ejecución ya no lo espera y continúa.";
    map["shell_left_processes"] = "lo que inició el shell %s, que ejecutó \"%s\"";
    // Announces the wait before it starts, while shell_wait_past_bound reports that it ran out.
    // Both take the same three values in the same order.
    map["shell_waits_below"] =
        "Esperando a %s, que sigue funcionando bajo el shell %s ya terminado, que ejecutó \"%s\" (2 minutos como máximo).";
    // Says nothing about a second stop request, unlike the setup text that follows. A package tool
    // is allowed to finish its current step, since cutting it off would leave packages half
    // installed.
    map["stop_waits_for_package_tool"] =
        "Esperando a que %s termine su paso actual antes de que se detenga la ejecución.";
    // The first placeholder is the running command, the second is what it sets up. The user is
    // told the price of a second request before making it: the command is interrupted and the
    // setup remains owed.
    map["stop_waits_for_setup"] =
        "Esperando a que termine %s, un comando de la configuración de %s, antes de que se detenga la ejecución. Una "
        "segunda solicitud de detención lo interrumpe; la configuración queda entonces pendiente.";
    // The web form of the same notice. A browser has no key to send a second interrupt, so the
    // text gives the address to open again. It also says what becomes of the setup, because the
    // user may not see the console of the next run.
    map["stop_waits_for_setup_web"] =
        "Esperando a que termine %s, un comando de la configuración de %s, antes de que se detenga la instalación. "
        "Para interrumpirlo, vuelva a abrir la dirección /cancel.html; la configuración queda entonces pendiente y la "
        "próxima instalación la realiza primero.";
    // Shown while the second request is still possible; the next text is for when it has been
    // made. In both the host's package sources are restored; what the request saves is the refresh
    // of the package lists.
    map["restoring_sources_after_stop"] =
        "Restaurando las fuentes de paquetes del host. Una segunda solicitud de detención omite la actualización de "
        "las listas de paquetes.";
    map["restoring_sources_refresh_skipped"] =
        "Restaurando las fuentes de paquetes del host. Se ha hecho una segunda solicitud de detención: no se "
        "actualizan las listas de paquetes.";
    // Completes the skipped refresh with its consequence: the lists are out of date until the next
    // update of the package lists, whoever starts it.
    map["package_lists_left_to_next_update"] =
        "No se han actualizado las listas de paquetes: la próxima actualización de las listas de paquetes las "
        "actualizará.";
    // Separates two results that are easy to confuse: the packages are installed, but their POST
    // actions have not run. The product may therefore be incomplete even though the package
    // manager reports no problem.
    map["setup_left_to_next_run"] =
        "Los paquetes están instalados; su configuración (las acciones POST) queda para la próxima ejecución.";
    map["running_owed_setup"] = "Configurando %s, cuyos paquetes instaló una ejecución anterior sin configurarlos.";
    // The setup is described by the catalogue entry of the release, so without that entry there is
    // nothing to run. owed_setup_kept_for_source adds what happens next: the setup stays owed
    // until an update source offers the release again.
    map["owed_setup_release_gone"] =
        "No se puede realizar la configuración de %s que dejó pendiente una ejecución anterior: la versión ya no está "
        "en el catálogo.";
    map["owed_setup_pending"] =
        "Una ejecución anterior dejó pendiente la configuración de %s: la próxima instalación o actualización la "
        "realizará.";
    // Any installation or update will do, not just a repeat of the same one, because the owed
    // setup is done first whatever else the run installs.
    map["setup_left_to_next_install"] =
        "Los paquetes de %s están instalados, pero su configuración aún no se ha realizado: vuelva a ejecutar la "
        "misma instalación, o cualquier otra instalación o actualización, y esa ejecución la realizará primero.";
    map["owed_setup_done"] = "La configuración de %s se ha completado.";
    // Starts with "Queda pendiente" and refers to the setup by pronoun only, so it has to follow a
    // message that names the release. The feminine "la" agrees with "configuración" in that
    // message.
    map["owed_setup_kept_for_source"] =
        "Queda pendiente: la próxima instalación o actualización desde una fuente de actualizaciones que ofrezca la "
        "versión la realizará.";
    // Here installing something else does not help: the setup needs its packages, and some are not
    // installed. The remedy is to install that same release again, which supplies the packages and
    // then runs the setup.
    map["owed_setup_packages_missing"] =
        "Todavía no se puede realizar la configuración de %s que dejó pendiente una ejecución anterior: no todos sus "
        "paquetes están instalados. Queda pendiente: vuelva a instalar la versión, y esa ejecución instalará los "
        "paquetes y la realizará.";
    // The web form has a second placeholder, the label of the choice to make on the page, because
    // a browser user cannot repeat a command line. The label is quoted and has to match the one
    // shown on the page.
    map["owed_setup_packages_missing_web"] =
        "Todavía no se puede realizar la configuración de %s que dejó pendiente una ejecución anterior: no todos sus "
        "paquetes están instalados. Queda pendiente: elija \"%s\" e instale los componentes de la versión que no "
        "están instalados; esa instalación instalará los paquetes y la realizará.";
    // Promises more than setup_left_to_next_install: the next run does the setup from any update
    // source. The one condition is at the end, that the packages are still installed by then.
    map["setup_owed_to_next_install"] =
        "Los paquetes de %s están instalados, pero su configuración aún no se ha realizado: la próxima instalación o "
        "actualización la realizará primero, instale lo que instale y desde cualquier fuente de actualizaciones, "
        "mientras estos paquetes sigan instalados.";
    map["owed_setup_stopped"] =
        "La configuración de %s se detuvo antes de completarse. Queda pendiente: la próxima instalación o "
        "actualización la realizará primero.";
    // For a stop in the middle of the setup. Completed commands are recorded as done and are not
    // repeated; the rest is done first by the next run. If 2 of 5 commands were complete, the
    // remaining 3 are owed. owed_setup_stopped makes no statement about finished parts.
    map["owed_setup_stopped_partway"] =
        "La configuración de %s se detuvo a medias: lo que llegó a completarse está hecho y no se repetirá. El resto "
        "queda pendiente: la próxima instalación o actualización lo realizará primero.";
    map["owed_setup_waits_for_installation"] =
        "La configuración de %s aún no se ha realizado: la instalación se detuvo antes de completarse. Queda "
        "pendiente: la próxima instalación que inicie la realizará primero.";
    // Names the signal and says that this run did not send it, so the user can tell an outside
    // kill from a stop of their own. The outcome is the same as for a stop partway: what is done
    // stays done and the rest is owed.
    map["setup_cut_from_outside"] =
        "La configuración de %s se interrumpió: uno de sus comandos terminó por la señal %s, que esta ejecución no "
        "envió. Lo que llegó a completarse está hecho y no se repetirá; el resto queda pendiente: la próxima "
        "instalación o actualización lo realizará primero.";
    // Refers to the setup as "ella", so it follows a message that names it. The placeholder is the
    // file that keeps the owed setups; removing the release's element there gives the setup up,
    // and the same element lists the commands to run by hand.
    map["owed_setup_give_up"] =
        "Para renunciar a ella, elimine el elemento de su versión de %s, que también indica los comandos que "
        "ejecutaría.";
    // For a process that an earlier run started and left working. Reading the installed packages
    // while it works could give a state that is out of date a moment later, so both reading and
    // setup wait.
    map["waiting_for_earlier_run"] =
        "Esperando a que termine %s: lo inició una ejecución anterior y sigue trabajando. No se lee ni se configura "
        "nada instalado hasta que termine (2 minutos como máximo).";
    // The three placeholders are the release, a sentence fragment with the cause, and the log. A
    // failure is final, unlike a stop: the setup is not tried again, so the user has to run the
    // logged command by hand.
    map["owed_setup_failed"] =
        "La configuración de %s ha fallado: %s No se volverá a intentar: el registro %s indica el comando, que debe "
        "ejecutarse a mano una vez corregida la causa.";
    // Fills the second placeholder of owed_setup_failed and prep_action_failed. It starts in lower
    // case because it follows a colon, and it brings its own full stop because the next sentence
    // follows directly: ha fallado: su comando "x" terminó con el estado de salida 1. No se
    // volverá a intentar.
    map["setup_command_exit"] = "su comando \"%s\" terminó con el estado de salida %s.";
    map["setup_command_signal"] = "su comando \"%s\" terminó por la señal %s.";
    map["prep_action_failed"] = "Una acción PREP de %s ha fallado: %s El registro %s indica el comando completo.";
    // An incomplete answer is not taken as "not installed": the setup is neither run nor dropped,
    // and the next run asks again. The second placeholder takes one of the database_query
    // fragments, which have no full stop because they stand in parentheses here.
    map["owed_setup_cannot_tell"] =
        "No se puede saber si la configuración de %s que dejó pendiente una ejecución anterior puede realizarse "
        "ahora: la base de datos de paquetes no dio una respuesta completa (%s). Queda pendiente, ni realizada ni "
        "descartada: la próxima instalación o actualización volverá a preguntar.";
    map["earlier_run_unnamed_process"] = "un proceso que no se ha podido identificar";
    // Parenthetical cause for owed_setup_cannot_tell. With dpkg-query and 2 it gives: (dpkg-query
    // terminó con el estado de salida 2). The two fragments below cover a query that died from a
    // signal and one that could not be started.
    map["database_query_exit"] = "%s terminó con el estado de salida %s";
    map["database_query_signal"] = "%s terminó por la señal %s";
    map["database_query_missing"] = "no se puede ejecutar %s";
    map["database_query_slow"] = "Esperando a que %s indique qué paquetes están instalados.";
    // Missing packages would normally mean that the setup is no longer owed. Without notes of the
    // commands that ran, however, a command left by a killed run might still be installing them,
    // so dropping the setup could lose it. It is kept, and each later run asks again. The second
    // placeholder is the reason why notes cannot be kept.
    map["owed_setup_cannot_tell_unnoted"] =
        "No se puede saber si la configuración de %s que dejó pendiente una ejecución anterior sigue pendiente: "
        "ninguno de sus paquetes está instalado, pero los comandos de las ejecuciones no pueden anotarse aquí (%s), "
        "así que un comando que dejó en marcha una ejecución interrumpida a la fuerza podría estar instalándolos "
        "todavía. Queda pendiente, ni realizada ni descartada: cada instalación o actualización vuelve a preguntar y "
        "la realiza en cuanto sus paquetes estén instalados.";
    // The second placeholder is a process, not a cause: it was still working on the database when
    // the wait of 2 minutes ran out. The text states that time itself, so it changes together with
    // the waiting messages.
    map["owed_setup_cannot_tell_working"] =
        "No se puede saber si la configuración de %s que dejó pendiente una ejecución anterior puede realizarse "
        "ahora: %s sigue trabajando en la base de datos de paquetes después de 2 minutos. Queda pendiente, ni "
        "realizada ni descartada: la próxima instalación o actualización volverá a preguntar.";
    // Takes one of the commands_notes fragments below as its reason. They carry no full stop, as
    // this sentence supplies it, and separate the finding from the remedy by a semicolon since the
    // colon is already used here.
    map["commands_notes_unkept"] =
        "Esta ejecución no puede guardar notas de sus comandos para ejecuciones posteriores: %s.";
    // Takes the same path twice, once for the finding and once for the command to copy. chmod go-w
    // removes write permission from group and others and leaves the owner's rights alone.
    map["commands_notes_writable"] = "otros usuarios pueden escribir en %s; ejecute chmod go-w %s";
    map["commands_notes_owner"] = "%s pertenece a otro usuario; ejecute chown %s %s";
    // Four values: path, user, path, path. It covers both findings in one sentence, because
    // correcting the owner alone would leave the path writable by others and the next run would
    // report it again.
    map["commands_notes_owner_writable"] =
        "%s pertenece a otro usuario, y otros usuarios pueden escribir en él; ejecute chown %s %s y chmod go-w %s";
    // Removing the path is an acceptable remedy in this and the next two texts because the next
    // run creates it again. For a wrong owner or mode the remedy is a repair instead, which keeps
    // the contents.
    map["commands_notes_link"] = "%s es un enlace; elimínelo (la próxima ejecución lo vuelve a crear)";
    map["commands_notes_not_directory"] = "%s no es un directorio; elimínelo (la próxima ejecución lo vuelve a crear)";
    map["commands_notes_not_own_file"] =
        "%s no es un archivo normal propiedad de %s; elimínelo (la próxima ejecución lo vuelve a crear)";
    map["commands_notes_read_only"] =
        "el sistema de archivos de %s es de solo lectura; vuelva a montarlo en lectura y escritura";
    map["commands_notes_full"] = "el sistema de archivos de %s está lleno; libere espacio en él";
    // The general case when none of the specific findings applies: the path first, then the reason
    // in parentheses.
    map["commands_notes_unusable"] = "no se puede usar %s (%s)";
    map["earlier_run_setup"] = "la configuración de %s (PID %s)";
    // From here on come noun phrases that name a process, to be put into sentences such as
    // waiting_for_left_work. This one says that the installer did not start the process and adds
    // its user, so the administrator knows whom to ask.
    map["package_tool_not_ours"] = "%s (PID %s, usuario %s, no iniciado por este instalador)";
    // Takes script, package and PID. "Interrupted by force" refers to the package tool, not the
    // script: the script outlived the tool that ran it. The unnamed variant drops the package, and
    // the rpm one has the PID alone.
    map["left_maintainer_script"] =
        "%s de %s (PID %s, dejado por una herramienta de paquetes interrumpida a la fuerza)";
    map["left_maintainer_script_unnamed"] =
        "%s (PID %s, dejado por una herramienta de paquetes interrumpida a la fuerza)";
    map["left_rpm_scriptlet"] =
        "un scriptlet de rpm (PID %s, dejado por una herramienta de paquetes interrumpida a la fuerza)";
    // Differs from the group above in how the tool went: it has ended, with no claim that it was
    // killed. The wording must stay neutral here, because the user would otherwise look for an
    // interruption that may not have happened.
    map["left_script_tool_ended"] =
        "%s de %s (PID %s, un script de mantenedor cuya herramienta de paquetes ha terminado)";
    map["left_script_tool_ended_unnamed"] =
        "%s (PID %s, un script de mantenedor cuya herramienta de paquetes ha terminado)";
    map["left_rpm_scriptlet_tool_ended"] = "un scriptlet de rpm (PID %s, cuya herramienta de paquetes ha terminado)";
    // For when the kernel gave no answer that tells the script itself from a job started by it.
    // The phrase names both possibilities instead of picking one, which matters because a job
    // started by a script may be waited for differently, as wait_ended_still_running shows.
    map["left_script_or_job"] =
        "%s de %s (PID %s, un script de mantenedor cuya herramienta de paquetes ha terminado, o un trabajo que este inició: el núcleo no dijo cuál)";
    map["left_script_or_job_unnamed"] =
        "%s (PID %s, un script de mantenedor cuya herramienta de paquetes ha terminado, o un trabajo que este inició: el núcleo no dijo cuál)";
    map["left_rpm_scriptlet_or_job"] =
        "un scriptlet de rpm (PID %s, cuya herramienta de paquetes ha terminado) o un trabajo que este inició: el núcleo no dijo cuál";
    // Like waiting_for_earlier_run, but without saying that an earlier run started the work, since
    // the process named may have another origin.
    map["waiting_for_left_work"] =
        "Esperando a que termine %s. No se lee ni se configura nada instalado hasta que termine (2 minutos como "
        "máximo).";
    // Tells a user who has not started the installation yet that nothing is being waited for now:
    // the wait begins with the installation. It also covers the work owed by earlier runs, which
    // is held up by the same process. The next text is for when there is no such work to mention.
    map["package_tool_left_to_installation"] =
        "%s está trabajando en la base de datos de paquetes. Lo que dejaron pendiente las ejecuciones anteriores "
        "(trabajo de paquetes interrumpido, configuraciones) lo espera: en cuanto inicie la instalación, esta "
        "esperará a que termine (2 minutos como máximo).";
    map["package_tool_waited_at_installation"] =
        "%s está trabajando en la base de datos de paquetes: en cuanto inicie la instalación, esta esperará a que "
        "termine (2 minutos como máximo).";
    map["earlier_runs_page_hdr"] = "Trabajo de ejecuciones anteriores";
    map["commands_notes_page_hdr"] = "Notas de los comandos de esta ejecución";
    // One release is left out, not the whole list. The first placeholder identifies it and the
    // second gives the reason why its description cannot be read.
    map["release_not_offered"] = "No se puede ofrecer la versión %s porque no se puede leer su descripción: %s";
    map["warn_deprecated_option"] = "Advertencia: la opción %s está obsoleta y no tiene ningún efecto.";
    // The four certificate texts combine two questions: whether the certificate is still valid or
    // has ended, and whether it was named with --ssl-cert. This is the valid, not named case. All
    // four take the certificate first and the date second, and in each the certificate is used as
    // it is.
    map["warn_ssl_cert_ends"] =
        "Advertencia: el certificado %s no es válido después de %s, y a partir de entonces los navegadores advierten "
        "sobre él o lo rechazan. Este instalador no lo ha creado, por lo que se utiliza tal como está: renuévelo en "
        "su ubicación, indique otro con --ssl-cert o muévalo para que se cree uno nuevo autofirmado en el próximo "
        "inicio.";
    // Moving the certificate away is offered here and in the text before because the installer
    // creates a new self-signed one at the next start when it finds none there.
    map["warn_ssl_cert_ended"] =
        "Advertencia: el certificado %s ya no es válido: su validez terminó el %s, y los navegadores "
        "advierten sobre él o lo rechazan. Este instalador no lo ha creado, por lo que se utiliza tal como "
        "está: renuévelo en su ubicación, indique otro con --ssl-cert o muévalo para que se cree uno nuevo "
        "autofirmado en el próximo inicio.";
    // With --ssl-cert the path comes from the user, so the advice to move the file is left out:
    // the remedies are to renew it in place or to name another one.
    map["warn_ssl_given_cert_ends"] =
        "Advertencia: el certificado %s indicado con --ssl-cert no es válido después de %s, y a partir de "
        "entonces los navegadores advierten sobre él o lo rechazan. Se utiliza tal como está: renuévelo en "
        "su ubicación o indique otro con --ssl-cert.";
    map["warn_ssl_given_cert_ended"] =
        "Advertencia: el certificado %s indicado con --ssl-cert ya no es válido: su validez terminó el %s, y "
        "los navegadores advierten sobre él o lo rechazan. Se utiliza tal como está: renuévelo en su "
        "ubicación o indique otro con --ssl-cert.";
    // Asked when the selection itself needs nothing installed, so the run would otherwise end
    // without doing the owed setup. "Yes" starts an installation for the sake of that setup. The
    // note about waiting comes after the question so that the user knows about the possible delay
    // before answering.
    map["owed_setup_offered"] =
        "Todo lo que ha seleccionado está instalado, pero la configuración de %s que una ejecución anterior "
        "dejó sin hacer espera una instalación. ¿Ejecutar la instalación ahora para hacerla? Primero espera a "
        "que termine lo que trabaja en la base de datos de paquetes (2 minutos como máximo).";
}
