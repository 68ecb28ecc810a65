/*
 * Fills the message table with the Spanish wording for what can go wrong in the installer: the
 * command line, configuration files, external tools, downloads, package databases, ports and waits
 * on other programs. One method does it as a straight run of assignments by key, with no branch
 * and no input, so line order would matter just where two lines named the same key. The keys tie a
 * text to its use elsewhere; wording may change, but the number and meaning of the %s slots have
 * to stay. Some entries are not whole messages but pieces made to sit in another text's slot, such
 * as the package_step_ and run_changed_ ones.
 */
#include "../common/Messages.h"

// Spanish error group: error and setting texts ("err_" and "param_" keys). Keys it lacks
// keep their English text: err_addrepo_zypper and err_incompatible_products have none.
void Messages::messages_rep::loadErrorsEs() {
    // A key has to keep its exact spelling, odd ones such as err_ssl_strong_recomended and
    // err_passwds_missmatch included. Respelling a key here alone would create a separate entry
    // and leave the old key with its English text.
    map["err_unkn_option"] = "Ha indicado una opción desconocida.";
    // Neighbouring literals are joined by the compiler with nothing between them, so line breaks
    // come from the written \n. A comma slipped between two pieces would still compile, but the
    // assignment would take the first piece and drop the rest. The \n at the end closes the
    // heading, so the stray arguments start on a line of their own.
    map["err_unkn_arg"] =
        "Error de análisis de la línea de comandos: No deben haber más argumentos después de las opciones.\n"
        "Tras la última opción, se han encontrado los siguientes argumentos:\n";
    // Both slots hold option names as the user typed them or could type them. Option names such as
    // --help stay untranslated throughout, because they are words to enter on the command line.
    map["err_cmd_override"] =
        "Ha indicado una combinación de opciones incorrecta.\n"
        "Las opciones %s y %s no pueden usarse juntas.\n"
        "Consulte la página de ayuda del instalador para obtener más información (ejecute el Instalador de Productos Corvane con la opción --help).";
    map["err_comp_sel"] =
        "Ha indicado opciones que no pueden usarse juntas: --install-everything y --install-component.\n"
        "Decida si desea instalar todos los componentes o sólo los seleccionados, y utilice la opción correspondiente.";
    map["err_relid_relready"] = "Ya ha indicado la versión de la release.";
    map["err_no_command"] =
        "No ha indicado ninguna opción de comando.\n"
        "Para ver una lista de las opciones de comando, ejecute el Instalador de Productos Corvane con la opción --help.";
    // The slots run value first, parameter second: "maybe" and "X" give "un valor 'maybe'
    // incorrecto para el parámetro 'X'". The words 'yes' and 'no' are kept in English since they
    // are the values to type; "sí" would name a value this text does not list.
    map["err_bool_val"] =
        "Ha indicado un valor '%s' incorrecto para el parámetro '%s'.\n"
        "Con este parámetro sólo puede usar los valores 'yes' o 'no'.";
    map["err_rcfile_open"] = "No se puede leer el archivo de configuración del instalador %s.";
    map["err_rc_syntax"] = "Error de sintaxis en el archivo de configuración del Instalador de Productos Corvane:";
    // There is no slot here. The blank after the colon separates the text from a parameter name
    // put behind it, and trimming it would run the two together.
    map["err_rc_param"] = "Parámetro desconocido en archivo rc: ";
    // The slot stands alone on the first line to show the faulty line as it was read. This text
    // and the next two end with the same sentence but tell different cases apart: "NAME" has no
    // equals sign and suits err_rc_eqsign, while "NAME=" has the sign but nothing after it and
    // suits err_rc_value.
    map["err_rc_line"] =
        "'%s'\n"
        "Todas las líneas deben tener el formato 'parameter_name=parameter_value'.";
    map["err_rc_eqsign"] =
        "'%s'.\n"
        "Falta un signo igual (=).\n"
        "Todas las líneas deben tener el formato 'parameter_name=parameter_value'.";
    map["err_rc_value"] =
        "'%s' - falta el valor del parámetro.\n"
        "Todas las líneas deben tener el formato 'parameter_name=parameter_value'.";
    map["err_noquote_closed"] = "No se ha encontrado la comilla de cierre.";
    // The double quotes matter for values with blanks, and a quote that is opened but not closed
    // has its own text, err_noquote_closed.
    map["err_csv_no_quote"] =
        "Lista separada por comas incorrecta.\n"
        "Si indica valores que contienen espacios en blanco,\n"
        "escriba cada valor entre comillas dobles.";
    map["err_spsepval"] =
        "Hay un error de sintaxis en la línea '%s':\n"
        "debe separar los valores con espacios en blanco.";
    map["err_malfrm_src"] = "Ha indicado una fuente adicional de forma incorrecta.";
    // Three or five, not four, because the last two go together. The line shown in err_downgrade
    // lists type, priority and url, then username and password, which are needed just for sites
    // with a login: 3 without it, 5 with it. A user name without a password would make 4.
    map["err_bad_src_nargs"] = "Debe indicar tres o cinco parámetros.";
    map["err_src_args"] = "Especificación incorrecta de una fuente adicional: '%s'";
    // The limits are inclusive, so 1 and 999 are accepted by this wording while 0 and 1000 are
    // not. They are written into the text and appear again in err_downgrade, so a change of range
    // has to reach both.
    map["err_src_priority"] =
        "Ha indicado una fuente adicional con la opción --add-source de forma incorrecta:\n"
        "debe indicar una prioridad entre 1 y 999.";
    map["err_src_xmlblist"] = "No puede usar las opciones --enable-xml-output y --show-os-list a la vez.";
    map["err_holdpkgs_list"] =
        "Se han indicado valores incorrectos para el parámetro HOLD_PACKAGES en el archivo de configuración del instalador.";
    map["err_instpkg_list"] = "Ha indicado un argumento incorrecto para la opción --install-package.";
    map["err_no_package"] = "No se ha encontrado el paquete %s que ha seleccionado.";
    map["err_mirr_src"] = "Sólo se puede crear un mirror a partir de una fuente de red, no de una ruta local.";
    // The order is part of the rule: --select-release-id comes first and --mirror-os after it,
    // because the builds to download are named for a release already chosen. The text has no
    // slots, so it does not show the order the user gave.
    map["err_mirror_order"] =
        "Ha indicado las opciones en un orden incorrecto.\n"
        "Indique primero la versión de la release con la opción --select-release-id y, después, las builds que desea descargar con la opción --mirror-os.";
    map["err_build_notfound"] =
        "Ha indicado una build del producto que no está disponible.\n"
        "Indique otra build utilizando la opción --mirror-os.";
    // The remedy is a fresh run with an extra option, so the option's spelling here must match the
    // one the command line accepts. A run without it refuses to touch the kernel package instead
    // of installing it unasked.
    map["err_kern_inst"] =
        "Para instalar esta versión del producto, el instalador debe poder instalar el paquete del kernel.\n"
        "Para ello, reinicie la instalación ejecutando el instalador con la opción --allow-kernel-install.";
    map["err_no_pkg_local_src"] =
        "La instalación desde una fuente local no es compatible con este sistema operativo.";
    // installer_file_name and the .pem path are plain words for the reader to replace, not slots;
    // the text holds no %s. The lines are wrapped by hand with \n, so a reworded sentence has to
    // be wrapped again by hand. Both commands are complete, one with a certificate and one with
    // --without-ssl, and the final \n closes the paragraph.
    map["err_ssl_strong_recomended"] =
        "Advertencia: Le recomendamos que se conecte al asistente de instalación\n"
        "web a través de una conexión segura para evitar que terceros intercepten\n"
        "su contraseña de administrador. Para ello, ejecute\n"
        "el comando installer_file_name --web-interface --ssl-cert\n"
        "/root/my_server_cert.pem, donde /root/my_server_cert.pem es la ruta\n"
        "del archivo del certificado SSL que utilizará para proteger las conexiones\n"
        "con el Panel. Debe ser un certificado SSL válido adquirido\n"
        "a una autoridad de certificación o bien un certificado SSL autofirmado.\n"
        "Si entiende los riesgos de seguridad y no desea usar una conexión\n"
        "segura, ejecute el comando installer_file_name --web-interface --without-ssl.\n";
    map["err_user_lost"] = "Ha finalizado su sesión pulsando Ctrl + D.";
    // This text and the next four show the expected form by description or example and do not
    // quote the rejected input, so they take no arguments. The 1.5 keeps its decimal point
    // although Spanish often writes a comma: "1,5" would describe a different input form.
    map["err_not_float_number"] = "Indique un número decimal, por ejemplo 1.5";
    map["err_not_email"] = "Indique una dirección de correo electrónico con el formato user@example.com";
    map["err_not_domain"] = "Indique un nombre de dominio con el formato host.example.com";
    map["err_not_hostname"] = "Indique un nombre de dominio (como example.com) o una dirección IP";
    map["err_not_url"] = "Indique una URL con el formato protocolo://ruta";
    map["err_passwds_missmatch"] = "Las contraseñas indicadas no coinciden";
    // The line numbers and the names of functions and classes in these internal errors are literal
    // parts of the text. Nothing fills them in at run time, so they do not move when code
    // elsewhere moves, and class names such as Package or ComponentManager are not translated.
    map["err_undef_wmode"] = "Error interno en main, línea 348: modo de funcionamiento desconocido.";
    map["err_unkn_pkgsys"] = "Error interno en main, línea 144: sistema de paquetes desconocido.";
    map["err_no_debpartver"] = "Se ha producido un error interno en DebVersion, línea &lt;número de línea&gt;";
    map["err_bad_semnum"] = "Se ha producido un error al intentar bloquear un archivo. Error en Lock, línea ..";
    map["err_basepkg_noread"] = "Error interno: la clase Package no admite el método readInfo()";
    map["err_unkn_pkgtype"] =
        "Error interno en Installer, línea 412: tipo desconocido del primer paquete del grupo de instalación.";
    map["err_no_cm"] = "Error interno en SourceSysStd, línea 57: falta el objeto ComponentManager.";
    map["err_deb_initobj"] = "Error interno: tipo de configurador del sistema incompatible.";
    map["err_sysconf_init"] = "Error interno: las funciones se han llamado en un orden incorrecto.";
    map["err_component_not_resolved"] =
        "Error interno en ComponentManager, línea 233: no se ha resuelto el componente.";
    map["err_bad_match_arg"] =
        "Error interno en Regexp, línea 118: la función match() ha recibido un argumento nulo en lugar de una cadena de texto.";
    // getNumSubexpr and matchSub need an expression that contains subexpressions, and this text
    // and the next report one that has none. err_badmatch is the reverse case: getMatch was used
    // where subexpressions are involved, and the text points the caller to matchSub.
    map["err_bad_subexpr"] =
        "Error al llamar a la función getNumSubexpr: esta función sólo acepta expresiones regulares que contengan subexpresiones.";
    map["err_bad_subexpr2"] =
        "Error al llamar a la función matchSub: esta función sólo acepta expresiones regulares que contengan subexpresiones.";
    map["err_bad_submatch"] =
        "Error al llamar a la función getMatch: esta función sólo acepta expresiones regulares que admitan subcoincidencias.";
    map["err_badmatch"] =
        "Error al llamar a la función getMatch: esta función no admite subexpresiones. Para las subexpresiones se debe usar la función matchSub.";
    map["err_empty_version"] = "No se ha indicado la versión. Error en Version, línea 91.";
    // It starts in lower case and names no component, so it reads as the tail of a longer line,
    // not as a sentence by itself.
    map["err_unkn_comp_status"] = "se ha asignado un código desconocido al componente del producto.";
    // The err_exec_ texts follow the stages of running a command: creating the pipes, the fork,
    // switching the pipe to non-blocking mode, reading the output, and an end by a signal.
    // Choosing the one for the right stage matters, because after a failed fork no command has
    // run, while after a failed read it may have done its work.
    map["err_exec_pipefail"] = "No se han podido crear las tuberías para la comunicación interna entre procesos.";
    map["err_exec_forkfail"] = "Error al ejecutar un comando externo: la operación fork ha fallado.";
    map["err_exec_systemfail"] = "Error al ejecutar un comando externo: la operación system() ha fallado.";
    map["err_exec_pipenoblock"] =
        "Error al leer la salida del proceso ejecutado: no se puede poner la tubería en modo no bloqueante.";
    // A text that ends in a colon without a slot leaves the detail to be added after it. This
    // differs from the "%s: %s" texts, where the reason is one of the slots, so the two kinds
    // cannot be swapped without changing what is passed.
    map["err_exec_pipenoread"] = "No se ha podido leer la salida del proceso ejecutado:";
    map["err_exec_signal"] =
        "El proceso ejecutado ha terminado debido a una señal no controlada recibida del sistema.";
    map["err_exec_cmd_not_found"] = "No se ha podido ejecutar un comando externo %s: comando no encontrado";
    // A tool that ran but printed nothing is kept apart from one that failed, which is
    // err_util_exec. Both slots take the name of the tool.
    map["err_empty_output"] = "No se han recibido datos de la utilidad %s.";
    map["err_util_exec"] = "Se ha producido un error durante la ejecución de la utilidad %s.";
    map["err_lock_get"] = "Error al bloquear el archivo &lt;file name&gt; debido a un error de sistema.";
    map["err_lock_locked"] = "El Instalador de Productos Corvane ya se está ejecutando.";
    // The slots are the file, then the system's reason, as in err_lock_failed, err_unlock_failed
    // and err_lock_test. err_lock_shutdown has a single slot for the file and so cannot show why
    // the unlock failed.
    map["err_lock_file"] = "Error al bloquear el archivo %s debido a un error de sistema: %s";
    map["err_lock_shutdown"] = "No se puede desbloquear el archivo %s";
    map["err_lock_failed"] = "No se puede bloquear el archivo %s: %s";
    map["err_unlock_failed"] = "No se puede desbloquear el archivo %s: %s";
    map["err_lock_test"] = "No se puede comprobar si el archivo %s está bloqueado: %s";
    // This means the check itself failed, so it is unknown whether another copy is running.
    // err_lock_locked is the clear answer that one is.
    map["err_chk_exclusive"] =
        "No se ha podido comprobar si el Instalador de Productos Corvane ya se está ejecutando.";
    map["err_date_get"] = "No se han podido obtener la fecha y la hora actuales.";
    // tzsetup is the FreeBSD tool that installs /etc/localtime. It has to run as root because it
    // writes into /etc.
    map["err_timezone_not_configured"] =
        "No hay ningún archivo /etc/localtime en el sistema.\n"
        "Ejecute tzsetup como root para configurar su zona horaria";
    map["err_non_digit"] = "Formato de número no válido.";
    map["err_vendor_define"] = "No se ha podido determinar el proveedor de su sistema operativo.";
    map["err_opsys_define"] =
        "Esta versión del Instalador de Productos Corvane no es compatible con su sistema operativo.";
    map["err_define_osversion"] = "No se ha podido obtener la versión de su sistema operativo del archivo %s";
    map["err_define_os_unameversion"] = "No se ha podido determinar la versión de su sistema operativo.";
    map["err_define_osarch"] = "No se ha podido determinar el tipo de arquitectura del sistema:";
    // The first slot is the expression, the second the reason it did not compile. The quotes
    // around the first make leading or trailing blanks in the expression visible.
    map["err_bad_regexp"] = "No se puede compilar la expresión regular '%s': %s";
    // This text and the next describe the same condition under two keys in slightly different
    // words, so a change of meaning has to be made in both.
    map["err_regexp_nomem"] =
        "Durante la búsqueda con una expresión regular, el sistema se ha quedado sin memoria.";
    map["err_regexp_nomem2"] =
        "Al realizar una búsqueda con una expresión regular, el sistema se ha quedado sin memoria.";
    map["err_mkdir"] = "No se ha podido crear el directorio %s: %s";
    // Both slots are paths here: the file to delete and the path that turned out to be a
    // directory. With /tmp/a for both it reads "No se puede eliminar el archivo /tmp/a porque
    // /tmp/a es un directorio." In err_rmfile2 the second slot is the system's reason, so the two
    // take different arguments.
    map["err_rmfile1"] = "No se puede eliminar el archivo %s porque %s es un directorio.";
    map["err_rmfile2"] = "No se puede eliminar el archivo %s: %s";
    map["err_rmdir"] = "No se puede eliminar el directorio %s: %s";
    // Three slots in a fixed order: old name, new name, reason. With a, b and "Permission denied"
    // the end reads "del archivo a a b: Permission denied", where the middle "a" is the Spanish
    // word for "to".
    map["err_rename"] = "No se ha podido cambiar el nombre del archivo %s a %s: %s";
    map["err_copy1"] = "No se puede copiar el archivo %s porque dicho archivo no existe.";
    // The second slot is the directory found where the source file was expected. In err_copy3 the
    // second slot is the destination, where a file of that name already exists and is not
    // overwritten.
    map["err_copy2"] = "No se puede copiar el archivo %s porque en su lugar hay un directorio %s y no el archivo.";
    map["err_copy3"] = "No se puede copiar el archivo %s en %s porque ya existe un archivo con ese nombre.";
    map["err_opendir"] = "No se ha podido abrir el directorio %s: %s.";
    // The digits tell the stage: 1 means the file could not be opened, 2 means it was opened but
    // reading or writing failed. The four texts share the same slots, path and then reason, so a
    // wrong pick would not show in the arguments, just in what the user is told.
    map["err_fileread1"] = "No se ha podido abrir el archivo %s: %s.";
    map["err_filewrite1"] = "No se ha podido abrir el archivo %s para escritura: %s.";
    map["err_fileread2"] = "No se ha podido leer el archivo %s: %s.";
    map["err_filewrite2"] = "No se ha podido escribir en el archivo %s: %s.";
    map["err_file_create"] = "No se puede crear el archivo %s";
    map["err_open_missingdir"] = "No se ha encontrado el directorio %s.";
    map["err_misfile"] = "No se ha encontrado el archivo %s.";
    map["err_download_mkdir"] = "No se puede crear el directorio %s.";
    map["err_bad_component"] = "No ha indicado el nombre del componente en la descripción de un componente.";
    map["err_bad_pkgtag"] = "Hay un error en el archivo de configuración del Instalador de Productos Corvane.";
    map["err_cache_pkgvers"] = "Falta el número de versión en la descripción del paquete.";
    // The rule behind this text is a one-character tag followed by a colon. A line starting
    // "X:abc" has the colon as its second character and fits; "Xabc" does not. err_cache_shortline
    // covers a line too short to hold an entry, and err_cache_multitag an entry given twice in one
    // description.
    map["err_cache_semicolon"] =
        "Entrada incorrecta en la descripción del paquete: el segundo carácter no es un signo de dos puntos.";
    map["err_cache_shortline"] =
        "Descripción de paquete incorrecta:\n"
        "una de las líneas es demasiado corta para ser una descripción.";
    map["err_cache_multitag"] = "Entradas duplicadas en la descripción del paquete.";
    map["err_cache_descend"] = "Descripción de paquete incorrecta.";
    map["err_cache_unexpend"] = "El archivo está incompleto";
    map["err_std_fn_not_match_re"] = "Nombre de archivo de paquete incorrecto: %s.";
    map["err_empty_comp"] = "No hay paquetes en el componente %s.";
    map["err_pkgread"] = "No se ha podido leer el archivo del paquete %s.";
    map["err_rpm_read_config"] = "No se ha podido inicializar la biblioteca RPM.";
    map["err_rpmdb_open"] = "No se ha podido abrir la base de datos RPM.";
    // The _brief texts share their first line, and the second names the source that failed:
    // dpkg-query, pkg_info, rpm or the list of installed products. The first line alone would not
    // tell the user which tool to look at.
    map["err_deb_info_brief"] =
        "No se puede obtener la información de los paquetes instalados en el sistema:\n"
        "no se ha podido leer la salida de la utilidad dpkg-query.";
    map["err_deb_info_apt_cache"] = "No se ha podido obtener la información del paquete %s del repositorio apt.";
    map["err_pkg_info_brief"] =
        "No se puede obtener la información de los paquetes instalados en el sistema:\n"
        "no se ha podido ejecutar la utilidad pkg_info.";
    map["err_rpm_info_brief"] =
        "No se puede obtener la información de los paquetes instalados en el sistema:\n"
        "no se ha podido leer la salida de la utilidad rpm.";
    // Three texts cover the detailed listing. This one ends in a colon for a detail to follow,
    // err_rpm_info_full_read says that rpm's output could not be opened, and
    // err_rpm_info_full_read_done that it could not be read. Choose by the text, since the key
    // with "read" in it is about opening.
    map["err_rpm_info_full"] =
        "No se puede obtener la información detallada de los paquetes instalados en el sistema:";
    map["err_rpm_info_full_read"] =
        "No se puede obtener la información detallada de los paquetes instalados en el sistema:\n"
        "no se ha podido abrir la salida de la utilidad rpm.";
    map["err_rpm_info_full_read_done"] =
        "No se puede obtener la información detallada de los paquetes instalados en el sistema:\n"
        "no se ha podido leer la salida de la utilidad rpm.";
    map["err_msi_info_brief"] =
        "No se puede obtener la información de los paquetes instalados en el sistema:\n"
        "no se ha podido obtener la lista de productos instalados.";
    map["err_syscache_open"] = "No se ha podido abrir el archivo %s.";
    map["err_syscache_read"] = "No se ha podido leer la descripción de los paquetes del archivo %s.";
    map["err_prodpkg_read"] = "No se ha podido leer la lista de paquetes del producto.";
    map["err_bad_prodverfile"] = "Error en el archivo de descripción del producto %s.";
    // err_ungzip_repodata_filelist has the same wording, so the file name in the slot is what
    // tells the user which of the two archives is damaged or unreadable.
    map["err_ungzip_repodata_primary"] = "No se puede descomprimir el archivo %s:";
    map["err_repodata_badnumber"] = "Formato de número no válido en el archivo %s,  %s.";
    map["err_ungzip_repodata_filelist"] = "No se puede descomprimir el archivo %s:";
    // The two files named in the slots describe the same packages and have to agree. Neither is
    // taken as the right one, which is why both are shown. err_misheaders states the same rule for
    // the installer's own configuration files.
    map["err_repodata_sync"] =
        "Los archivos de configuración de repodata %s y %s contienen listas de paquetes que no coinciden.";
    map["err_repodata_sync2"] =
        "Los archivos de configuración de repodata %s y %s contienen listas de paquetes que no coinciden.";
    map["err_repodata_depname"] =
        "Error en el repositorio repodata '%s'.\n"
        "Falta el nombre de una dependencia.";
    map["err_repodata_badcond"] =
        "Error en el repositorio repodata '%s': condición desconocida '%s' en la descripción de la dependencia.";
    map["err_curl_init"] = "No se ha podido inicializar la biblioteca de descargas.";
    map["err_srcs_empty"] = "No se pueden obtener los paquetes porque no ha indicado desde dónde descargarlos.";
    map["err_curl_setup"] = "No se ha podido configurar la biblioteca de descargas.";
    // The package name goes in the first slot and the reason in the second, on a line of its own,
    // which leaves room for a long message.
    map["err_pkg_dwnld"] =
        "No se ha podido descargar el paquete %s:\n"
        "%s";
    // Here a sum was worked out and differs from the one in the configuration file. err_md5_pre
    // means that no sum could be worked out at all, so nothing was compared and the file may be
    // intact.
    map["err_mk5check"] =
        "La suma de comprobación MD5 del archivo %s no coincide con el valor indicado en el archivo de configuración.";
    map["err_md5_pre"] = "No se ha podido calcular la suma de comprobación MD5 del archivo %s.";
    // This text states a known shortage and names the directory to clear. err_no_space2 has no
    // slot and says "probablemente", because there the lack of space is inferred from a failed
    // download; it also ends with a \n, which this one does not.
    map["err_no_space"] =
        "Para descargar los archivos del servidor se necesita más espacio libre en disco del que hay en el directorio %s.\n"
        "Debe liberar algo de espacio en disco.";
    map["err_no_space2"] =
        "No se ha podido descargar el archivo, probablemente porque no dispone de suficiente espacio en disco.\n";
    map["err_mirror_distfiles"] = "No se ha podido descargar el índice de distfiles.";
    map["err_inf3_parse"] =
        "Error de sintaxis en el archivo %s:\n"
        "%s";
    // No root element at all is reported here, whereas err_inf3_nonprod is for a root element that
    // exists under the wrong name.
    map["err_inf3_root"] = "No se ha encontrado ningún elemento raíz XML en el archivo %s";
    map["err_inf3_nonprod"] =
        "Error de sintaxis en el archivo %s:\n"
        "el nombre del elemento raíz es incorrecto.";
    map["err_inf3_noid"] = "No se ha encontrado el atributo 'id' del elemento raíz en el archivo %s";
    map["err_prod_keypkg"] = "No se ha encontrado la lista de paquetes clave del producto en el archivo %s";
    map["err_inf3_norel"] = "No hay ninguna lista de versiones de release del producto en el archivo %s";
    // The slots are the file and then the place inside it. The quoted words in this group ('id',
    // 'name', 'version', 'os_vendor' and so on) are XML attribute names and must stay as they are,
    // since the reader has to find them in the file.
    map["err_inf3_relid"] =
        "No se ha encontrado el atributo 'id' de la versión de release en el archivo %s, en %s";
    map["err_inf3_relname"] =
        "No se ha encontrado el atributo 'name' de la versión de release en el archivo %s, en %s";
    map["err_inf3_relver"] =
        "No se ha encontrado el atributo 'version' de la versión de release en el archivo %s, en %s";
    map["err_inf3_upgalw"] =
        "No se ha encontrado el atributo 'upgrade_allowed_from' de la versión de release en el archivo %s, en %s";
    map["err_inf3_vndr"] = "No se ha encontrado el atributo de build 'os_vendor' en el archivo %s, en %s";
    map["err_inf3_osname"] = "No se ha encontrado el atributo de build 'os_name' en el archivo %s, en %s";
    map["err_inf3_osver"] = "No se ha encontrado el atributo de build 'os_version' en el archivo %s, en %s";
    map["err_inf3_osarch"] = "No se ha encontrado el atributo de build 'os_arch' en el archivo %s en %s";
    map["err_inf3_bcfg"] = "No se ha encontrado el atributo de build 'config' en el archivo %s, en %s";
    map["err_missing_attr"] = "No se ha encontrado el atributo %s.";
    // The attribute is present but empty here; err_inf3_bcfg is the case where it is absent. This
    // text has no slots, so it does not say which file is meant.
    map["err_inf_fname"] = "El atributo de build 'config' está vacío.";
    map["err_config_parse"] =
        "Error de sintaxis en el archivo %s:\n"
        "%s";
    map["err_binf3_build"] = "El nombre del elemento raíz es incorrecto en el archivo %s";
    map["err_ports_file"] = "No se ha encontrado la lista de archivos de ports en el archivo %s";
    map["err_binf3_comps"] = "No se ha encontrado la lista de componentes del producto en el archivo %s";
    map["err_binf3_compkey"] = "La lista de paquetes clave del componente %s está vacía.";
    map["err_binf3_nocomps2"] = "La lista de componentes del producto está vacía.";
    map["err_bad_keypackages"] =
        "No se ha podido compilar una lista de paquetes clave del componente del producto '%s'.";
    map["err_misheaders"] =
        "Los archivos de configuración %s y %s del Instalador de Productos Corvane contienen listas de paquetes que no coinciden.";
    // The package was looked for in the repositories as a whole, so the failure is not tied to one
    // source and the text names none.
    map["err_mispkg"] =
        "No se ha encontrado el paquete %s en ninguno de los repositorios de paquetes, por lo que no se puede instalar.";
    map["err_build_incomp"] =
        "La versión de la build que ha intentado instalar no es adecuada para su sistema operativo.";
    map["err_rel_notfound"] =
        "La versión de release indicada no está en el servidor.\n"
        "Para saber qué versiones de release están disponibles, ejecute el Instalador de Productos Corvane con la opción --show-releases.";
    // Going back to an older release is refused, because a newer one is already installed.
    // err_rel_notfound is for a release the server does not have, and err_rel_notsupp for one that
    // exists but not for this operating system.
    map["err_rel_notsuit"] =
        "No se puede instalar la versión de release indicada.\n"
        "Ya hay una versión más reciente del producto instalada en su sistema.";
    map["err_rel_notsupp"] = "La versión de release seleccionada no está disponible para su sistema operativo.";
    map["err_rel_nocurrent"] = "El producto con ID %s no está instalado en el servidor";
    map["err_comp_instalr"] = "El componente %s ya está instalado.";
    map["err_comp_notavail"] = "El componente %s no está disponible.";
    map["err_comp_required"] =
        "No se puede excluir el componente %s:\n"
        "es un componente necesario.";
    map["err_no_comps_selected"] = "No se ha seleccionado ningún componente para instalar.";
    // The directory comes first and the amount to free second. The unit is part of the wording, so
    // the number has to be in that unit before it is passed, and it goes in through a %s like the
    // other numbers in these texts.
    map["err_no_diskspace"] =
        "No hay suficiente espacio en disco libre en el directorio %s. Libere %s mega bites.";
    // The param_path_ texts separate a malformed path, an incomplete one, one that is not a
    // directory, one with characters outside the Latin alphabet and one that does not exist. None
    // of them quotes the path, so they take no arguments.
    map["param_path_not_valid"] = "La ruta indicada no es válida.";
    map["param_path_not_full"] = "La ruta indicada no es completa. Indique una ruta completa.";
    map["param_path_not_directory"] = "La ruta indicada no es un directorio.";
    map["param_path_contains_invalid_characters"] =
        "La ruta indicada contiene caracteres no admitidos. Sólo se admiten caracteres del alfabeto latino.";
    map["param_path_not_exists"] = "La ruta indicada no existe.";
    // The limit is a slot, so a minimum of 5 reads "un mínimo de 5 caracteres" and the text
    // follows the setting. param_password_policy_too_short and param_password_policy_too_long name
    // no number and have no slot, so the two families are not interchangeable.
    map["param_password_too_short"] =
        "La contraseña especificada es demasiado corta. La contraseña debe tener un mínimo de %s caracteres.";
    map["param_password_too_long"] =
        "La contraseña especificada es demasiado larga. La contraseña debe tener un máximo de %s caracteres.";
    map["param_password_contains_invalid_characters"] =
        "La contraseña especificada contiene símbolos no admitidos.";
    map["param_password_policy_not_valid"] = "La contraseña especificada no es válida.";
    map["param_password_policy_too_short"] =
        "La contraseña especificada es demasiado corta y no cumple los requisitos de contraseña.";
    map["param_password_policy_too_long"] =
        "La contraseña especificada es demasiado larga y no cumple los requisitos de contraseña.";
    map["param_password_policy_too_simple"] =
        "La contraseña especificada es demasiado simple y no cumple los requisitos de contraseña.";
    // The password was not judged here: the check itself could not be completed. That is different
    // from param_password_policy_not_valid, where the password was found wanting.
    map["param_password_validation_failed"] =
        "No se ha podido validar la contraseña especificada por un motivo desconocido.";
    // err_bad_deps carries the same sentence under a second key, so the two have to be changed
    // together to stay alike.
    map["err_deps_nochance"] =
        "No se pueden instalar los componentes seleccionados debido a problemas de dependencias de paquetes.";
    map["err_bad_deps"] =
        "No se pueden instalar los componentes seleccionados debido a problemas de dependencias de paquetes.";
    map["err_deps_badpkg"] =
        "No se puede continuar con la instalación hasta que se elimine el paquete %s del sistema.";
    map["err_deps_resolve_build"] = "No se puede instalar el paquete \"%s\".";
    // The missing dependency comes first and the package that needs it second; swapped arguments
    // would still read well and blame the wrong package. The inner quotes are escaped because a
    // bare one would end the literal, and the blank before "por" is part of the text shown.
    map["err_deps_install_build"] =
        "No se ha podido resolver la dependencia \"%s\" requerida\n"
        " por el paquete \"%s\".";
    map["err_prep_group"] =
        "No se pueden instalar los paquetes solicitados porque hay problemas de dependencias de paquetes.";
    map["err_rpmtrans_check"] =
        "Error al instalar los paquetes:\n"
        "el Instalador de Productos Corvane no ha podido resolver las dependencias de los paquetes.";
    map["err_no_apt"] = "No se ha encontrado la utilidad 'apt' en el sistema.";
    // The package tool ran and failed. err_deb_inst_exec, like the later keys ending in _exec,
    // means that the command could not be started, so the cause lies in the tool or the system and
    // not in the packages.
    map["err_debinstall"] = "Se ha producido un error al intentar instalar los paquetes.";
    map["err_deb_inst_exec"] = "No se ha podido ejecutar un comando de instalación de paquetes.";
    map["err_deb_options"] = "No se pueden pasar las opciones de instalación predeterminadas a los paquetes.";
    map["err_debconf_exec"] =
        "No se puede ejecutar debconf para pasar las opciones de instalación predeterminadas a los paquetes.";
    map["err_rmhold"] = "No se puede eliminar el paquete %s porque ha indicado al sistema que no lo haga.";
    // The one slot is the package name in the first line. The words in angle brackets are for the
    // reader to replace and stay in English, because the explanation below refers to them by name.
    // Lines holding a single blank make the empty lines, and the quotes around the example value
    // are escaped because they belong in the file the user writes. For the priority the larger
    // number wins, so 999 beats 1.
    map["err_downgrade"] =
        "Tiene instalada en su sistema una versión más reciente del paquete %s.\n"
        "La instalación no continuará.\n"
        " \n"
        "Parece que ha instalado los paquetes más recientes del sitio del proveedor de su\n"
        "sistema operativo. Para instalar correctamente los paquetes del producto, debe dirigir \n"
        "el Instalador de Productos Corvane al repositorio de paquetes del proveedor. Para ello, cree un archivo\n"
        "de texto con el nombre .vantrellrc en el directorio /root/ del servidor y añada\n"
        "la siguiente línea al archivo:\n"
        " \n"
        "ADDITIONAL_SOURCE=\"<type>, <priority>, <url>, <username>, <password>\"\n"
        " \n"
        "donde debe sustituir <type> por el valor \"repomd\", <priority> por un número del\n"
        "1 al 999 (999 es la prioridad más alta) y <url> por la URL de la fuente de\n"
        "actualizaciones del proveedor. Los valores <username> y <password> sólo son necesarios\n"
        "si el sitio del proveedor requiere autenticación. Guarde el archivo y\n"
        "salga del editor de texto. A continuación, vuelva a ejecutar el Instalador de Productos Corvane.";
    // Replacing a held package is refused here, while err_rmhold refuses to remove one. In both
    // cases the hold was set by the user, so it is respected and not lifted.
    map["err_hold_replace"] = "No se puede sustituir el paquete %s porque ha indicado al sistema que no lo haga.";
    map["err_kernel_depsproblem"] = "No se puede instalar el paquete del kernel.";
    map["err_inst_rpms_cmd"] = "Se ha producido un error durante la instalación de los paquetes.";
    map["err_inst_rpms_cmd_exec"] = "No se ha podido ejecutar un comando de instalación de paquetes.";
    map["err_inst_msh"] = "No se puede instalar un paquete basado en shell debido a una dependencia circular.";
    map["err_inst_shpkg"] = "Se ha producido un error durante la instalación del paquete %s.";
    map["err_exec_shpkg"] = "No se ha podido ejecutar un comando de instalación de paquetes.";
    // The pipe, fork and non-blocking texts each have one slot for the system's reason.
    // err_rpmtrans_read and err_rpmtrans_sig have none, and they say the error came during the
    // transaction, so by then packages may have been changed.
    map["err_rpmtrans_pipe"] =
        "No se puede ejecutar una transacción RPM.\n"
        "No se ha podido crear una tubería: %s";
    map["err_rpmtrans_fork"] =
        "No se puede ejecutar una transacción RPM.\n"
        "La operación fork ha fallado: %s";
    map["err_rpmtrans_noblock"] =
        "No se puede ejecutar una transacción RPM.\n"
        "No se ha podido poner una tubería en modo no bloqueante:\n"
        "%s";
    map["err_rpmtrans_read"] =
        "Se ha producido un error durante la ejecución de una transacción RPM:\n"
        "no se ha podido leer de una tubería.";
    map["err_rpmtrans_sig"] =
        "Se ha producido un error durante la ejecución de una transacción RPM:\n"
        "se ha recibido del sistema una señal no controlada.";
    map["err_rpmtrans_failed"] = "Se ha producido un error durante la instalación de los paquetes.";
    // The three texts from here on follow a package into a transaction: opening its file, reading
    // its header, adding it. The slot is the package in all three.
    map["err_pkgopen"] = "No se puede instalar el paquete %s porque no se ha podido abrir el archivo del paquete.";
    map["err_pkgread_rpmts"] =
        "No se puede instalar el paquete %s porque no se ha podido leer la cabecera del paquete.";
    map["err_pkg_instadd"] =
        "No se puede instalar el paquete %s porque no se ha podido añadir a la transacción RPM.";
    map["err_rpmtrans_err"] = "Se ha producido un error durante la instalación de los paquetes.";
    map["err_pkginst_up2date"] = "La utilidad up2date no ha podido instalar los paquetes necesarios.";
    map["err_pkginst_up2date_exec"] = "No se ha podido ejecutar la utilidad up2date.";
    map["err_pkginst_yum"] = "La utilidad Yum no ha podido instalar los paquetes necesarios.";
    map["err_pkginst_yum_exec"] = "No se ha podido ejecutar la utilidad Yum.";
    map["err_pkginst_zypper"] = "La utilidad Zypper no ha podido instalar los paquetes necesarios.";
    map["err_pkginst_zypper_exec"] = "No se ha podido ejecutar la utilidad Zypper.";
    map["err_installation_stopped"] = "La instalación no continuará";
    map["err_port_inst"] = "Se han producido errores durante la instalación de un paquete del port %s.";
    map["err_port_inst_exec"] = "No se ha podido ejecutar el comando de instalación de un paquete del port %s.";
    // This text tells the user that the installation was rolled back. err_post_actions_failed
    // makes no such promise, because its actions come after the packages; swapping the two would
    // mislead the user about the state of the host.
    map["err_prep_actions_failed"] =
        "Se ha producido un error al realizar las acciones PREP de la instalación (consulte el registro para obtener más información). Se ha revertido la instalación.";
    map["err_post_actions_failed"] =
        "Se ha producido un error al realizar las acciones POST de la instalación (consulte el registro para obtener más información).";
    map["err_show_pkglist"] = "No se ha podido mostrar la lista de paquetes.";
    // Restoring comes after a backup was made, so this text means the host may still hold the
    // changed file. In err_srclist_backup the copy itself failed, and it should not be mistaken
    // for a failed restore.
    map["err_srclist_restore"] = "No se puede restaurar el archivo %s a partir de una copia de seguridad:";
    map["err_srclist_backup"] = "No se ha podido hacer una copia de seguridad del archivo %s:";
    map["err_aptget_update_exec"] = "No se ha podido actualizar la caché de apt.";
    map["err_up2date_configure_failed"] = "No se ha podido configurar la utilidad up2date.";
    map["err_yum_not_found"] = "La utilidad Yum no está instalada en su sistema.";
    // The minimum is inclusive: 3.2.22 is enough, while 3.2.9 is older, since 9 is less than 22
    // when versions are compared part by part. The number is written in the text and not passed
    // in, so it has to follow the limit the program checks. The same goes for 0.11.6 in the Zypper
    // text.
    map["err_yum_version_unsupported"] =
        "Se ha detectado una versión de Yum no compatible (se necesita como mínimo la 3.2.22).\n"
        "La instalación no continuará.\n"
        "Instale las actualizaciones más recientes en su sistema y vuelva a intentarlo.";
    map["err_zypper_not_found"] = "La utilidad Zypper no está instalada en su sistema.";
    map["err_zypper_version_unsupported"] =
        "Se ha detectado una versión de Zypper no compatible (se necesita como mínimo la 0.11.6).\n"
        "La instalación no continuará";
    // Five err_bxag_ keys share this sentence, so the user sees the same words for different kinds
    // of bad answer. The send and receive failures are separate texts with a slot for the reason.
    map["err_bxag_emptydta"] = "Respuesta incorrecta de BXAgent.";
    map["err_bxag_error"] = "BXAgent no ha podido procesar una petición.";
    map["err_bxag_emptysys"] = "Respuesta incorrecta de BXAgent.";
    map["err_bxag_sendrq"] = "Error al enviar una petición a BXAgent: %s.";
    map["err_bxag_recvans"] = "Error al recibir una respuesta de BXAgent: %s.";
    map["err_bxag_parseans"] = "Respuesta incorrecta de BXAgent.";
    map["err_bxag_badans"] = "Respuesta incorrecta de BXAgent.";
    map["err_bxag_unknans"] = "Respuesta incorrecta de BXAgent.";
    map["err_get_port_version"] =
        "No se puede obtener la versión del port del directorio %s.\n"
        "No se ha encontrado el directorio.";
    map["err_port_makefile"] = "No se ha encontrado el Makefile en el port %s";
    map["err_pkg_readinfo"] =
        "No se puede leer una descripción del port %s: fin inesperado de la salida de datos.";
    map["err_open_port_makefile"] = "No se puede abrir %s";
    map["err_port_mk_options"] = "No se puede escribir el archivo de opciones del port %s:";
    map["err_port_mk_options_file"] = "No se puede crear el archivo de opciones %s";
    map["err_port_bad_option"] = "Valor de opción inesperado: %s";
    map["err_options_write"] = "Se ha producido un error al escribir en el archivo de opciones %s";
    map["err_pupgr_no_port"] = "No se ha encontrado el port de la utilidad portupgrade.";
    map["err_no_portbal"] = "No se ha encontrado el archivo %s.";
    map["err_empty_portbal"] = "El archivo %s está vacío.";
    // The address is an example of the expected form, shown to the user in escaped quotes.
    map["err_bad_ports_url"] =
        "La URL del archivo comprimido de ports que ha indicado es incorrecta o está incompleta.\n"
        "La URL debe tener la forma \"ftp://ftp.mirror.example.org/pub/FreeBSD/ports/ports.tar.gz\".";
    map["err_tmp_portsdir"] =
        "No se ha podido crear un directorio temporal para extraer el archivo comprimido de ports";
    map["err_unpack_ports"] = "No se ha podido extraer el archivo comprimido de ports %s:";
    map["err_unpack_noports"] = "El archivo comprimido de ports %s no contiene el directorio 'ports'.";
    // The slot takes a directory, and the text adds /Makefile itself. A full path to the Makefile
    // passed here would show the file name twice.
    map["err_ports_makefile"] =
        "No se encuentra el archivo %s/Makefile en el archivo comprimido de ports extraído.";
    // The file to be written comes first and the template it is made from second; the reason
    // follows after the colon.
    map["err_cvsup_create"] =
        "No se ha podido crear el archivo de configuración de cvsup %s a partir de la plantilla %s:";
    map["err_backup_mkconf"] = "No se ha podido hacer una copia de seguridad del archivo /etc/make.conf.";
    map["err_mkconf_tune"] = "No se puede modificar el archivo /etc/make.conf.";
    map["err_mkconf_tmpl_inst"] = "No se puede instalar la plantilla make.conf en %s";
    map["err_sysrelease"] = "No se ha podido determinar la release de su sistema operativo.";
    map["err_sysrelease2"] = "No se ha podido determinar la release de su sistema operativo.";
    map["err_sysarch"] = "No se ha podido determinar la arquitectura de su sistema.";
    // The slot is the template here and in the two substitution texts, but in err_pkgtools_wrt it
    // is the file being written.
    map["err_pktools_tmpl"] =
        "No se ha podido crear el archivo de configuración de pkgtools:\n"
        "no se puede abrir la plantilla %s.";
    map["err_pkgtools_wrt"] =
        "No se ha podido crear el archivo de configuración de pkgtools:\n"
        "no se puede escribir en el archivo %s.";
    // The template has to contain exactly one substitution. Two or more lead to this text and zero
    // to err_pktools_nosubst, because there must be one clear place for the inserted settings.
    map["err_pkg_tools_mlt"] =
        "No se ha podido crear el archivo de configuración de pkgtools:\n"
        "la plantilla %s contiene varias sustituciones.";
    map["err_pktools_nosubst"] =
        "No se ha podido crear el archivo de configuración de pkgtools:\n"
        "la plantilla %s no contiene ninguna sustitución.";
    map["err_pim_install"] = "No se puede copiar el archivo tarnix.install.mk en el directorio de destino %s.";
    map["err_cvsuping"] = "No se pueden actualizar los ports del sistema con la utilidad cvsup:";
    map["err_make_idx"] = "No se ha podido crear el archivo de índice de ports.";
    map["err_portopt_get"] = "No se han podido obtener los valores predeterminados de las opciones del port %s";
    map["err_port_idx"] = "No se ha podido añadir la descripción de los ports del producto al índice de ports:";
    // The version found comes first and the version needed second. With 1.0 and 2.0 the text says
    // that the ports include 1.0 and that 2.0 or later is needed; swapped, it would ask for
    // something older than what is there.
    map["err_pupgr_port_old"] =
        "La colección de ports de su sistema está obsoleta.\n"
        "Incluye la versión %s de la utilidad portupgrade; sin embargo, para instalar el producto se necesita la versión %s o posterior.";
    map["err_sysports_install"] = "No se ha podido instalar la colección de ports del sistema:";
    map["err_prodports_install"] = "No se han podido instalar los ports del producto:";
    map["err_ports_no_template"] = "No se encuentra la plantilla del archivo de configuración %s.";
    map["err_self_upgrade_no_md5sum"] =
        "No se puede descargar la suma MD5 del nuevo binario de Corvane Installer.";
    map["err_selfupg_avail_ver_too_low"] =
        "La versión %s descargada no es adecuada para instalar el producto que ha seleccionado.";
    map["err_unable_to_satisfy_version"] =
        "No se ha encontrado la versión requerida '%s' en el servidor.\n"
        "Esto puede deberse a un error de configuración en el sitio de descarga.";
    // The blank after the colon is for a reason added behind the text, as in err_rc_param.
    map["err_self_upgrade_failed"] =
        "No se puede obtener la versión más reciente del Instalador de Productos Corvane: ";

    // The run's own files and waits, the record of owed set-ups and the package step's check
    map["err_bad_value"] = "Ha indicado un valor '%s' incorrecto para la opción '%s'.";
    map["err_setting_value"] = "Ha indicado un valor '%s' incorrecto para el ajuste '%s'.";
    // The slots are the certificate and the reason it cannot be used. From here on long sentences
    // are split over several literals without \n, so the blank at the end of a piece is the space
    // between two words: without it "tal" and "como" would print as "talcomo".
    map["err_ssl_cert_not_usable"] =
        "El servidor web no puede usar el certificado %s (%s). Este instalador no lo ha creado, así que lo deja tal "
        "como está: indique un certificado con --ssl-cert, renueve este en su lugar o muévalo a otro sitio para que "
        "se cree uno nuevo autofirmado en el próximo inicio.";
    map["err_start_remote_monitor_server"] = "No se puede iniciar el servidor de informes de estado.";
    // The file records which patches are already in place. Once it is gone that knowledge is lost,
    // which is why the text warns that the next installation applies them again.
    map["err_patches_db_unreadable"] =
        "No se puede leer la base de datos de parches instalados %s. Elimine el archivo o apártelo para continuar: la "
        "próxima instalación volverá a aplicar entonces los parches que registraba.";
    // Moving the file away also removes the owed commands from the installer's view, so the duty
    // to run them passes to the user. That is why the text asks to set it aside and does not
    // suggest deleting it, as err_patches_db_unreadable does.
    map["err_owed_setup_unreadable"] =
        "No se puede leer el registro de configuraciones pendientes %s. Aparte el archivo para continuar: indica las "
        "versiones cuya configuración dejó pendiente una ejecución anterior y los comandos que la realizan, que "
        "entonces deberá ejecutar usted.";
    // Part of the record can still be read here, but it may be incomplete or altered, so the user
    // is told to check the commands before running them and not just to run them.
    map["err_owed_setup_damaged"] =
        "No se puede leer el registro de configuraciones pendientes %s. Aparte el archivo para continuar: lo que "
        "puede leerse de él indica las versiones cuya configuración dejó pendiente una ejecución anterior y los "
        "comandos que la realizan, que entonces deberá comprobar y ejecutar usted.";
    // The record holds commands that are run later, so whoever can write in its directory can
    // decide what gets run. Hence two conditions: the effective user owns the directory, and group
    // and others cannot write to it. chmod go-w meets the second one, turning mode 775 into 755,
    // and chown the first.
    map["err_owed_setup_directory_untrusted"] =
        "No se puede confiar en el registro de configuraciones pendientes del directorio %s: el directorio no "
        "pertenece al usuario efectivo, o el grupo u otros pueden escribir en él, así que los comandos del registro "
        "podrían no ser los que escribió una ejecución anterior. Compruebe el registro y haga que el directorio "
        "pertenezca al usuario y que solo él pueda escribir en él (chown, chmod go-w) para continuar.";
    // The slot is the program being waited for and starts the sentence. The 2 minutes are fixed
    // words repeated across the still_working and not_started texts, so a new time limit means
    // changing the whole group. "No se ha cambiado nada" makes this text fit a run that has not
    // yet altered the host; the _changed texts further down are for the others.
    map["err_earlier_run_still_working"] =
        "%s, que inició una ejecución anterior, sigue trabajando después de 2 minutos. No se ha cambiado nada: vuelva "
        "a ejecutar la instalación cuando haya terminado.";
    map["err_package_tool_still_working"] =
        "%s sigue trabajando en la base de datos de paquetes después de 2 minutos. No se ha cambiado nada: deje que "
        "termine y vuelva a ejecutar la instalación.";
    // The wait ended after the package lists had been refreshed but before the package step, so
    // the text can state that no package was touched. err_package_tool_still_working makes no
    // mention of the lists.
    map["err_package_step_not_started"] =
        "%s sigue trabajando en la base de datos de paquetes después de 2 minutos. El paso de paquetes no ha "
        "empezado: no se ha instalado ni cambiado ningún paquete, y las listas de paquetes están actualizadas. Deje "
        "que termine y vuelva a ejecutar la instalación.";
    map["err_left_work_still_working"] =
        "%s sigue trabajando después de 2 minutos. No se ha cambiado nada: deje que termine y vuelva a ejecutar la "
        "instalación.";
    // The _web texts ask the user to reload the page, which repeats the check, where the command
    // line texts ask for a new run.
    map["err_left_work_still_working_web"] =
        "%s sigue trabajando después de 2 minutos. No se ha cambiado nada: vuelva a cargar la página para comprobarlo "
        "de nuevo cuando haya terminado.";
    map["err_earlier_run_still_working_web"] =
        "%s, que inició una ejecución anterior, sigue trabajando después de 2 minutos. No se ha cambiado nada: vuelva "
        "a cargar la página para comprobarlo de nuevo cuando haya terminado.";
    // This concerns the record file itself, not its directory. Once its commands are checked and
    // its ownership and mode are corrected, the next run carries out the setup, so unlike in the
    // unreadable case the user does not run the commands by hand.
    map["err_owed_setup_record_untrusted"] =
        "No se puede confiar en el registro de configuraciones pendientes %s: no pertenece al usuario efectivo, o el "
        "grupo u otros pueden escribir en él, así que sus comandos podrían no ser los que escribió una ejecución "
        "anterior. Compruebe sus comandos y haga que pertenezca al usuario y que solo él pueda escribir en él (chown, "
        "chmod go-w) para continuar: la próxima instalación o actualización realizará entonces la configuración que "
        "indica.";
    // There is no record yet, so nothing has to be checked, but the directory is refused before
    // one is written: a record placed there could be altered between the writing and the running
    // of its commands.
    map["err_owed_setup_directory_unsafe"] =
        "No se puede confiar en el directorio %s, donde se guarda el registro de configuraciones pendientes: no "
        "pertenece al usuario efectivo, o el grupo u otros pueden escribir en él, así que un registro escrito allí "
        "podría cambiarse antes de que se ejecuten sus comandos. Aún no contiene ningún registro. Haga que el "
        "directorio pertenezca al usuario y que solo él pueda escribir en él (chown, chmod go-w) para continuar.";
    map["err_no_product_id"] = "No hay ningún producto con ID %s";
    // The release comes first and the product it was looked for in second. err_no_release_id_any
    // is for a search not tied to a product and has one slot.
    map["err_no_release_id"] = "No hay ninguna versión con ID %s en %s";
    map["err_no_release_id_any"] = "No hay ninguna versión con ID %s";
    // The text is for the case where not one of the named components exists, and the slot takes
    // the list of them. The last literal is split just before the option name, so the blank ending
    // the piece above has to stay.
    map["err_comps_notfound"] =
        "No se ha encontrado ninguno de los componentes indicados: %s\n"
        "Para ver los componentes disponibles, ejecute el Instalador de Productos Corvane con la opción "
        "--show-components.";
    // The rejected type goes in the first slot and the accepted ones in the second, so the list of
    // types is not fixed in the wording.
    map["err_unkn_insttype"] =
        "Ha indicado un tipo de instalación desconocido '%s'.\n"
        "Los tipos de instalación disponibles son: %s";
    // The tool's own success report is not taken as proof: the packages meant to be installed are
    // compared with what the package database holds. The text supplies the final full stop, so
    // what goes into the slot should not end with one.
    map["err_package_step_not_done"] =
        "La herramienta de paquetes ha informado de que todo ha ido bien, pero no todos los paquetes que debía "
        "instalar están instalados: %s.";
    // This is neither success nor failure, because the database gave no full answer. The slot in
    // brackets takes the reason, and the wording avoids saying that packages are missing.
    map["err_package_step_cannot_tell"] =
        "La herramienta de paquetes ha informado de que todo ha ido bien, pero no se puede saber si ha instalado los "
        "paquetes que debía instalar: la base de datos de paquetes no dio una respuesta completa (%s).";
    // A phrase without a full stop, fit for the slot of err_package_step_not_done. With "foo 2.0"
    // and "foo 1.0" it says that foo 2.0 was to be installed and the database holds foo 1.0.
    // package_step_package_unknown is for a package the database does not know, so it has no
    // second slot.
    map["package_step_package_held"] = "%s debía instalarse, y la base de datos de paquetes contiene %s";
    map["package_step_package_unknown"] = "%s debía instalarse, y la base de datos de paquetes no lo conoce";
    // It fits the second slot above when the version alone does not explain the problem: the right
    // version may be present in an unfinished state, and the status is what shows it.
    map["package_step_held_status"] = "%s con el estado \"%s\"";
    map["err_value_control_char"] = "Valor no válido para %s: '%s' contiene un carácter de control.";
    // The same two conditions as for the record of owed setups apply: the directory belongs to the
    // user running the installer and nobody else can write in it. Otherwise a file kept there
    // could be exchanged before it is used.
    map["err_self_upgrade_unsafe_cache"] =
        "El directorio de caché %s no es seguro: debe pertenecer al usuario que ejecuta el instalador, y nadie más "
        "debe poder escribir en él.";
    // The ends past the bound where the run had changed the host before, and what it changed.
    map["err_earlier_run_still_working_changed"] =
        "%s, iniciado por una ejecución anterior, sigue en funcionamiento después de 2 minutos. %s No se ha cambiado nada más: vuelva a ejecutar la instalación cuando haya terminado.";
    map["err_package_tool_still_working_changed"] =
        "%s sigue trabajando en la base de datos de paquetes después de 2 minutos. %s No se ha cambiado nada más: deje que termine y vuelva a ejecutar la instalación.";
    // Unlike err_package_step_not_started, this text does not claim that no package was installed
    // or changed, because the sentence in the second slot may report just that.
    map["err_package_step_not_started_changed"] =
        "%s sigue trabajando en la base de datos de paquetes después de 2 minutos. El paso de los paquetes no ha comenzado; las listas de paquetes están actualizadas. %s No se ha cambiado nada más: deje que termine y vuelva a ejecutar la instalación.";
    // "El resto" marks the difference from the text above: part of the package step was already
    // done when the wait ran out, so saying that the step had not begun would be untrue.
    map["err_package_step_rest_not_started_changed"] =
        "%s sigue trabajando en la base de datos de paquetes después de 2 minutos. El resto del paso de los paquetes no ha comenzado; las listas de paquetes están actualizadas. %s No se ha cambiado nada más: deje que termine y vuelva a ejecutar la instalación.";
    map["err_left_work_still_working_changed"] =
        "%s sigue en funcionamiento después de 2 minutos. %s No se ha cambiado nada más: deje que termine y vuelva a ejecutar la instalación.";
    map["err_left_work_still_working_web_changed"] =
        "%s sigue en funcionamiento después de 2 minutos. %s No se ha cambiado nada más: vuelva a cargar la página para comprobarlo de nuevo cuando haya terminado.";
    map["err_earlier_run_still_working_web_changed"] =
        "%s, iniciado por una ejecución anterior, sigue en funcionamiento después de 2 minutos. %s No se ha cambiado nada más: vuelva a cargar la página para comprobarlo de nuevo cuando haya terminado.";
    // The run_changed_ texts are full sentences with a capital and a full stop, so several can
    // follow one another with a blank between them. This one has no slot; the others take the
    // packages or products concerned.
    map["run_changed_package_lists"] = "Esta ejecución ha actualizado las listas de paquetes.";
    // "O ha intentado completar" covers an attempt that may not have succeeded, so the sentence
    // stays true whether or not the half-done packages were finished.
    map["run_changed_completed"] =
        "Esta ejecución ha completado, o ha intentado completar, lo que quedó a medio hacer de los paquetes %s.";
    map["run_changed_packages"] =
        "Esta ejecución ha instalado o cambiado los paquetes %s.";
    map["run_changed_prep_actions"] =
        "Esta ejecución ha realizado las acciones PREP de la instalación de %s.";
    // This reports an earlier run's debt as paid, while err_owed_setup_left_owed reports it as
    // still open.
    map["run_changed_owed_setup"] =
        "Esta ejecución ha realizado la configuración de %s, que una ejecución anterior dejó sin hacer.";
    // The web server has no one to ask for a pass phrase when it loads the key, so a protected key
    // cannot be used. The file given with --ssl-cert holds the private key as well as the
    // certificate, which is why the remedy is another file and not another option.
    map["err_ssl_key_pass_phrase"] =
        "La clave privada de %s está protegida por una frase de contraseña, que el servidor web no puede solicitar. "
        "Indique con --ssl-cert un archivo cuya clave no tenga frase de contraseña.";
    // The setup is tied to an installation and the wizard ended without one, so the debt is kept
    // and not dropped. The next install or upgrade settles it before its other work.
    map["err_owed_setup_left_owed"] =
        "La configuración de %s que una ejecución anterior dejó sin hacer no se ha realizado: espera una "
        "instalación, y el asistente ha terminado sin ninguna. Sigue pendiente: la próxima ejecución de "
        "instalación o actualización la realiza en primer lugar.";
    // The colon introduces apt-get's own words, which come after this text and are not translated
    // by it.
    map["err_apt_get_reported"] = "apt-get ha informado:";
}
