/*
 * Turns the web pages Spanish by assigning to the keys that the English loader has already filled
 * in the shared message table. It has to run after that loader. A key added only in English stays
 * English, so a forgotten translation shows up as an English phrase on a Spanish page. Texts that
 * the pages join keep their order, their outer spaces and their lower-case starts, and a %s or a
 * doubled backslash stays as it is. Accented letters stand directly in the literals, so the
 * encoding of this source has to fit the one the pages are served in.
 */
#include "../common/Messages.h"

// Spanish web group: every "web_" key, stored over the English text. The settings page asks
// its own confirmation (web_install_cancel_confirm), which differs from the product
// selection's in Spanish.
void Messages::messages_rep::loadWebEs() {
    // Every page
    map["web_caption"] = "Instalador de Productos Corvane";
    map["web_copyright"] = "1999-2010 Corvane";
    map["web_copyright_notice"] = "Todos los derechos reservados.";
    map["web_err_pl_responce_no_root"] = "Respuesta incorrecta del backend: no hay elemento raíz.";
    map["web_err_pl_responce_wrong_root"] = "Respuesta incorrecta del backend: elemento raíz incorrecto.";
    map["web_err_pl_responce_no_status"] = "Respuesta incorrecta del backend: falta el atributo de estado.";

    // Login page
    map["web_intro1"] = "Instale y actualice productos Corvane con el";
    map["web_intro2"] = "Instalador de Productos Corvane";
    map["web_language"] = "Idioma";
    map["web_user_notice"] = "Debe iniciar sesión con una cuenta de usuario del sistema operativo. La cuenta debe tener permiso para instalar software.";
    map["web_login"] = "Nombre de usuario";
    map["web_password"] = "Contraseña";
    map["web_submit_user"] = "Iniciar Sesión";
    map["web_bad_login"] = "No es posible iniciar la sesión. Compruebe que ha introducido el nombre de usuario y la contraseña correctos y que la cuenta de usuario existe en el sistema.";
    map["web_wait_note"] = "Cargando la configuración de su sistema... Esto puede tardar varios minutos";

    // Page headings and tabs
    map["web_short_intro"] = "Instalar y Actualizar Productos de Corvane";
    map["web_short_or_intro"] = "Instalar o Actualizar Productos de Corvane";
    map["web_summary_page"] = "Resumen";
    map["web_preferences_page"] = "Origen de las actualizaciones y configuración de la instalación";

    // Summary page "/summary.html"
    map["web_ins_upg_product"] = "Instalar o Actualizar Producto";
    map["web_ins_upg_product_rem"] = "Instalar un producto nuevo o actualizar uno existente";
    map["web_update_components"] = "Actualizar Componentes";
    map["web_update_components_rem"] = "Actualizar los componentes para los que hay actualizaciones disponibles";
    map["web_add_components"] = "Añadir Componentes";
    map["web_add_components_rem"] = "Añadir componentes a un producto instalado";
    map["web_products_summary"] = "Resumen de productos:";
    // Ends in a colon because a version number follows, while web_product_update_avail is a
    // complete sentence about components. The two keys differ only in "upgrade" and "update" and
    // are easily swapped.
    map["web_product_upgrade_avail"] = "Última versión disponible:";
    map["web_product_update_avail"] = "Hay actualizaciones de componentes disponibles";
    map["web_product_not_installed"] = "No instalado";
    map["web_prodversion_details"] = "Detalles";
    map["web_product_details"] = "Descripción del producto";
    // Only the words between the tags are translated. The link target, the escaped quotes and the
    // single %s for the operating system stay as in English, since the page works with them and
    // not with the wording.
    map["web_releases_no_avail"] = "No existe ningún producto para su sistema operativo<br>( %s ) disponible<br> de la fuente seleccionada.<br><br>Intente <a href=\"preferences.html\">utilizar otra fuente</a>.<br>";
    // Ends in the plural "los" to agree with "Términos y Condiciones", the text that follows it.
    map["web_vantrell_using"] = "Al utilizar el Instalador de Productos Corvane, usted acepta los";
    map["web_terms_conditions"] = "Términos y Condiciones";
    map["web_warn_server"] = "El servidor de actualizaciones no está accesible en este momento. Por lo tanto, no puede mostrarse información sobre los productos y las actualizaciones disponibles o ya instalados, ni puede realizarse ninguna operación.";
    // An infinitive, like web_check_settings, because the two are alternatives within one sentence
    // that web_warn_server_end closes. The second one starts in lower case for the same reason.
    map["web_try_reconnect"] = "Intentar conectar de nuevo";
    map["web_warn_server_or"] = "o";
    map["web_check_settings"] = "comprobar la configuración del servidor de actualizaciones";
    map["web_warn_server_end"] = ".";
    map["web_selfupgrade_prepare"] = "Descargando la nueva versión del Instalador de Productos Corvane...";
    map["web_selfupgrade_ready"] = "El Instalador de Productos Corvane se ha actualizado.";

    // Self-upgrade notice
    map["web_selfupgrade_autorefresh1"] = "Esta página se actualizará automáticamente en unos instantes.<br>Si tiene algún problema, siga este ";
    map["web_selfupgrade_autorefresh2"] = "enlace";
    map["web_selfupgrade_autorefresh3"] = ".";

    // Preferences page "/preferences.html"
    map["web_product_source"] = "Origen de los productos y las actualizaciones de Corvane";
    map["web_download_from"] = "Descargar los archivos de instalación desde";
    map["web_official_server"] = "Servidor oficial de actualizaciones de Corvane";
    map["web_mirror_server"] = "Servidor espejo";
    map["web_local_media"] = "Medio local";
    map["web_storage_directory"] = "Guardar los archivos de instalación en el directorio";
    // "URL del directorio" asks for the place that holds the .inf3 file, and "Ruta absoluta al
    // archivo" in web_local_path for the file itself. The space at the end of both is kept from
    // English.
    map["web_mirror_url"] = "URL del directorio con el archivo .inf3 ";
    map["web_local_path"] = "Ruta absoluta al archivo .inf3 ";
    map["web_proxy_using"] = "Conectar mediante un proxy";
    map["web_proxy_address"] = "Dirección y puerto del proxy";
    map["web_proxy_auth"] = "Requiere autenticación";
    map["web_freebsd_ports"] = "Ports de FreeBSD";
    map["web_ports_snapshot"] = "Utilizar una instantánea de los ports";
    map["web_ports_tarball"] = "URL del archivo tar de la colección de ports de FreeBSD";
    map["web_ports_unpack_dir"] = "Descomprimir la colección de ports en el directorio";
    map["web_ports_cvsup"] = "Actualizar los ports con la utilidad cvsup";
    // Completes web_ports_cvsup: "con la utilidad cvsup", "desde la URL". It begins in lower case
    // because it does not start a sentence.
    map["web_ports_cvsup_url"] = "desde la URL";
    // "Las siguientes" points to the entries typed into the field, and web_mastersite_hint gives
    // their form, one URL or path to a line. The plural fits because several lines are allowed.
    map["web_mastersite_override"] = "Sustituir la ubicación predeterminada de los archivos de distribución por las siguientes";
    map["web_mastersite_hint"] = "Una URL o ruta local por línea";
    map["web_installer_settings"] = "Configuración del instalador";
    map["web_interface_language"] = "Idioma de la interfaz";
    map["web_save_preferences"] = "Guardar";
    map["web_discard_changes"] = "Descartar cambios";
    map["web_required_preferences"] = " - campos obligatorios";
    map["web_bad_fields_values"] = "Algunos campos contienen valores incorrectos. Especifique valores correctos.";
    // Both ends belong to the range, as in English: 1 and 65535 are valid, 0 and 65536 are not.
    map["web_bad_proxy_port"] = "Especifique un número de puerto de 1 a 65535.";

    // Product selection page "/iup.html"
    map["web_select_products"] = "Seleccione los productos que desea instalar o actualizar:";
    map["web_preview_components"] = "Previsualizar la selección de componentes";
    map["web_installed_version"] = "Versión instalada:";
    map["web_installation_type"] = "Tipo de instalación:";
    map["web_upgrade_to"] = "Actualizar a:";
    map["web_continue"] = "Continuar";
    map["web_cancel_installation"] = "Cancelar instalación";
    // The text holds a backslash and an n, followed directly by the opening question mark. The
    // script's escape ends at the n, so the second line of the dialog starts with "¿Desea". The
    // doubled backslash has to stay, because a real line break would cut the script string in two.
    map["web_iup_cancel_confirm"] =
        "La instalación del producto no ha finalizado.\\n¿Desea cancelarla igualmente?";
    // This break is a real one and falls between "versiones" and "de los productos". The second
    // literal also starts with a space: with both the break and the space gone, the joined text
    // would read "versionesde los productos".
    map["web_products_allready_installed"] =
        "Ya tiene instaladas las últimas versiones\n"
        " de los productos. La instalación no continuará.";
    // "Dicha configuración" points back to the set-up named by the %s, so the name is not
    // repeated. A second %s would ask for a value that the English text has no place for.
    map["web_release_setup_owed"] = "La configuración de %s todavía no se ha realizado: al instalar esta versión se realiza dicha configuración.";
    map["web_bestwith_intro"] = "Las versiones de los productos seleccionadas no funcionan bien juntas. Le recomendamos que seleccione las versiones de los productos de la siguiente forma:";
    // "Continuar" is the label in web_continue and has to change together with it, here and in
    // web_components_deps_outtro. Otherwise the text sends the user to a button that does not
    // exist.
    map["web_bestwith_outtro"] = "Seleccione otras versiones de los productos, o haga clic en Continuar para seguir con las versiones seleccionadas.";
    map["web_works_better"] = " funciona mejor con ";
    map["web_instead_of"] = "Ha seleccionado: ";

    // Component selection pages "/select_components.html", "/update_components.html", "/add_components.html"
    map["web_components_intro"] = "Seleccione los componentes que desea instalar o actualizar. Desmarque las casillas de los componentes que no desea instalar o actualizar. Si una nueva versión del producto contiene componentes alternativos, el componente utilizado actualmente aparece marcado con un asterisco (*).";
    map["web_components_update"] = "A continuación se muestra una lista de los componentes para los que hay actualizaciones disponibles. Seleccione los componentes que desea actualizar.";
    map["web_components_add"] = "Seleccione los componentes que desea añadir. Los componentes ya instalados se seleccionan automáticamente. Si hay componentes alternativos, los componentes seleccionados actualmente aparecen marcados con asteriscos (*).";
    map["web_update_components_intro"] = "Actualizar Componentes del Producto";
    map["web_add_components_intro"] = "Añadir Componentes del Producto";
    map["web_components_all_select"] = "Seleccionar todo";
    map["web_components_all_deselect"] = "Ninguno";
    // As in English, the text speaks of components that are not installed, against what the key
    // suggests.
    map["web_show_only_installed"] = "Mostrar solo los componentes no instalados";
    map["web_compcount1"] = "";
    // Stands between two counts with a space on each side: 3 and 12 give "3 de 12", after which
    // web_compcount3 brings its own leading space.
    map["web_compcount2"] = " de ";
    map["web_compcount3"] = " seleccionado";
    map["web_components_deps_intro1"] = "Para instalar los componentes seleccionados también deben instalarse los siguientes componentes:";
    map["web_components_deps_intro2"] = "";
    map["web_compdep_for"] = "Para ";
    map["web_components_deps_outtro"] = "Para instalar todos los componentes necesarios, haga clic en Continuar. Para cancelar la instalación de componentes, desmarque las casillas correspondientes.";
    map["web_install_product_legend1"] = "Estado de los componentes: ";
    // Here "actualizado" describes a state, being up-to-date. In web_progress_upgraded the same
    // word reports a finished upgrade, so a search and replace on the Spanish word would change
    // two unrelated texts.
    map["web_install_product_legend2"] = "actualizado";
    map["web_install_product_legend3"] = "actualizaciones disponibles";
    map["web_install_product_legend4"] = "no instalado";
    map["web_cancel_modifying"] = "Cancelar modificación";
    map["web_cancel_updating"] = "Cancelar actualización";
    // Asks about adding components, web_uc_cancel_confirm about updating them. Both pass their
    // line break to the script as a backslash and an n, like the question on the product selection
    // page.
    map["web_ac_cancel_confirm"] =
        "La adición de componentes no ha finalizado.\\n¿Desea cancelarla de todas formas?";
    map["web_uc_cancel_confirm"] =
        "La actualización de los componentes aún no ha finalizado.\\n¿Desea cancelarla de todas formas?";

    // Component settings page "/cp.html"
    map["web_components_params"] = "Algunos componentes seleccionados para instalar o actualizar requieren que especifique ciertos parámetros. Todos los campos son obligatorios.";
    map["web_bad_param_values"] = "Algunos campos están vacíos o contienen valores incorrectos. Especifique la información necesaria.";
    map["web_params_note"] = "Todos los campos son obligatorios";
    // Differs from web_iup_cancel_confirm by the word "aún". Reading one key on both pages would
    // therefore change what one of them shows.
    map["web_install_cancel_confirm"] =
        "La instalación del producto aún no ha finalizado.\\n¿Desea cancelarla igualmente?";
    map["web_err_pl_responce_no_prodname"] = "Respuesta incorrecta del backend: falta el nombre del producto.";

    // Installation progress page "/install_progress.html"
    map["web_progress_caption"] = "Productos procesados:";
    map["web_progress_page"] = "Progreso de la instalación";
    map["web_progress_install"] = "Instalar";
    // Has no colon, while web_upgrade_to on the product selection page has one. The two are not
    // interchangeable, though they differ in nothing else.
    map["web_progress_upgrade"] = "Actualizar a";
    map["web_progress_waiting"] = "Esperando...";
    map["web_inprogress"] = "En curso...";
    map["web_progress_installed"] = "Instalado";
    map["web_progress_upgraded"] = "Actualizado";
    map["web_operations_log"] = "Registro de operaciones:";
    // The limit of 30 minutes is part of the sentence and has to be edited by hand, together with
    // the English and French texts.
    map["web_progress_inactivity"] = "Nota: El Instalador se cierra de forma automática después de 30 minutos de inactividad. En este caso, para poder seguir utilizando el Instalador, deberá volverlo a iniciar.";
    // From here to web_ask_once_go_to the texts no longer belong to the progress page. They serve
    // the page that asks before it follows a changing address that came without the session's
    // value.
    map["web_ask_once_address"] = "La dirección que ha abierto cambia lo que hace el Instalador:";
    map["web_ask_once_only_yours"] = "Continúe solo si ha escrito o elegido esta dirección usted mismo. Una página de otro sitio también puede contenerla.";
    map["web_ask_once_go_on"] = "Continuar";
    map["web_ask_once_back"] = "Volver al Instalador";
    // Explains why the question appears even to users who typed the address themselves: a typed
    // address lacks the mark just as one from another site does, so the installer cannot tell them
    // apart.
    map["web_ask_once_why"] = "El Instalador lo pregunta porque la dirección llegó sin la marca que sus propias páginas dan a cada enlace y formulario: no puede saber si la abrió usted o una página de otro sitio.";
    map["web_ask_once_stop"] = "Detener la instalación";
    map["web_ask_once_clear"] = "Descartar la selección de productos y componentes";
    // Ends in "a" and a space because the name of the language is added after it.
    // web_ask_once_go_to likewise ends in a space before what it leads to.
    map["web_ask_once_language"] = "Cambiar el idioma a ";
    map["web_ask_once_go_to"] = "Continuar a: ";

    // Keys that nothing shows
    map["web_ports_product_sn"] = "Utilizar la instantánea de los ports incluida con el producto";
    map["web_global_params"] = "Configuración global aplicada a todos los productos seleccionados";
    map["web_err_pl_responce"] = "No es posible obtener la lista de productos.";
    map["web_err_pl_responce_no_products"] = "Respuesta incorrecta del backend: no hay lista de productos.";
    map["web_err_pl_responce_no_prodid"] = "Respuesta incorrecta del backend: falta el identificador del producto.";

    // The progress page after a stop
    map["web_installation_stopped"] = "La instalación se detuvo antes de completarse.";
}
