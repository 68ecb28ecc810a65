/*
 * Stores the Russian wording of the installer's web pages in the map of messages_rep, under the
 * same keys that the other languages use for the same texts. It only writes: nothing is read back,
 * and no assignment relies on an earlier one. Russian endings tie many texts to their neighbours,
 * so a piece of a split sentence, or a status word, has to agree in case and gender with words
 * stored under another key or with the thing it describes. Names filled in at run time are not
 * declined, and the wording around them has to allow for that.
 */
#include "../common/Messages.h"

// Russian web group. The pages insert these texts unescaped; the cancel confirmations stand
// in the form of a single-quoted script string (backslash-n breaks the dialog's line).
void Messages::messages_rep::loadWebRu() {
    // The stored text has a backslash and an n between the full stop and "Отменить", not a line
    // feed. No space is needed beside them, since the break itself separates the two sentences in
    // the dialog.
    map["web_ac_cancel_confirm"] = "Добавление компонентов еще не завершено.\\nОтменить операцию?";
    map["web_add_components"] = "Добавить компоненты";
    map["web_add_components_intro"] = "Добавление компонентов продукта";
    map["web_add_components_rem"] = "Добавить компоненты к установленному продукту";
    // Ends in a verb that needs an object; web_terms_conditions supplies it as "условия
    // использования".
    map["web_vantrell_using"] = "Используя Corvane Products Installer, вы принимаете";
    map["web_bad_fields_values"] = "Некоторые поля содержат недопустимые значения. Укажите правильные значения.";
    map["web_bad_proxy_port"] = "Укажите номер порта от 1 до 65535.";
    map["web_bad_login"] =
        "Не удалось выполнить вход. Проверьте, правильно ли введены имя пользователя и пароль и существует ли эта учетная запись в системе.";
    map["web_bad_param_values"] =
        "Некоторые поля не заполнены или содержат недопустимые значения. Укажите требуемые сведения.";
    map["web_bestwith_intro"] =
        "Выбранные версии продуктов плохо работают вместе. Рекомендуется выбрать следующие версии продуктов:";
    // The escaped quotes are stored as plain double quotes, so this text would end a double-quoted
    // HTML attribute early. The word inside them is the label from web_continue and has to change
    // with it, here and in web_components_deps_outtro.
    map["web_bestwith_outtro"] =
        "Выберите другие версии продуктов или нажмите кнопку \"Продолжить\", чтобы перейти к установке выбранных версий.";
    map["web_cancel_installation"] = "Отменить установку";
    map["web_cancel_modifying"] = "Отменить изменение";
    map["web_cancel_updating"] = "Отменить обновление";
    map["web_caption"] = "Corvane Products Installer";
    // Lower case, because it is the second half of "Повторите подключение или проверьте настройки
    // сервера обновлений."
    map["web_check_settings"] = "проверьте настройки сервера обновлений";
    map["web_compcount1"] = "";
    // With 3 and 12 the pieces give "3 из 12 выбрано". The impersonal "выбрано" fits any count, so
    // no plural forms are needed.
    map["web_compcount2"] = " из ";
    map["web_compcount3"] = " выбрано";
    // The preposition calls for a genitive, but the name after it is inserted as it stands. The
    // trailing space is part of the text.
    map["web_compdep_for"] = "Для ";
    map["web_components_add"] =
        "Выберите компоненты, которые требуется добавить. Уже установленные компоненты выбраны автоматически. Если имеются альтернативные компоненты, то выбранные в настоящий момент компоненты отмечены звездочкой (*).";
    map["web_components_all_deselect"] = "Снять все";
    map["web_components_all_select"] = "Выбрать все";
    // A complete sentence up to its colon, so the list of required components can follow it
    // directly.
    map["web_components_deps_intro1"] = "Для установки выбранных компонентов требуется также установить следующие компоненты:";
    map["web_components_deps_intro2"] = "";
    map["web_components_deps_outtro"] =
        "Чтобы установить все требуемые компоненты, нажмите кнопку \"Продолжить\". Чтобы отменить установку компонентов, снимите соответствующие флажки.";
    map["web_components_intro"] =
        "Выберите компоненты, которые требуется установить или обновить. Снимите флажки компонентов, которые не требуется устанавливать или обновлять. Если новая версия продукта содержит альтернативные компоненты, то используемый в настоящий момент компонент отмечен звездочкой (*).";
    map["web_components_params"] =
        "Для некоторых компонентов, выбранных для установки или обновления, требуется указать определенные параметры. Все поля обязательны для заполнения.";
    map["web_components_update"] =
        "Ниже приведен список компонентов, для которых доступны обновления. Выберите компоненты, которые требуется обновить.";
    map["web_continue"] = "Продолжить";
    map["web_copyright"] = "Corvane, 1999-2010";
    map["web_copyright_notice"] = "Все права защищены.";
    map["web_discard_changes"] = "Отменить изменения";
    map["web_download_from"] = "Загружать установочные файлы из источника";
    // Four separate texts for a bad backend answer, so that a report shows which part was wrong. A
    // missing root element and a wrong one are different cases and must not be merged in
    // translation.
    map["web_err_pl_responce_no_prodname"] = "Неверный ответ серверной части: отсутствует название продукта.";
    map["web_err_pl_responce_no_root"] = "Неверный ответ серверной части: отсутствует корневой элемент.";
    map["web_err_pl_responce_no_status"] = "Неверный ответ серверной части: отсутствует атрибут состояния.";
    map["web_err_pl_responce_wrong_root"] = "Неверный ответ серверной части: неверный корневой элемент.";
    map["web_freebsd_ports"] = "Порты FreeBSD";
    map["web_inprogress"] = "Выполняется...";
    map["web_installation_type"] = "Тип установки:";
    map["web_installed_version"] = "Установленная версия:";
    map["web_installer_settings"] = "Параметры программы установки";
    // Identical to web_iup_cancel_confirm; edit both, or two pages will ask the same question in
    // different words.
    map["web_install_cancel_confirm"] = "Установка продукта не завершена.\\nОтменить операцию?";
    map["web_install_product_legend1"] = "Статус компонентов: ";
    map["web_install_product_legend2"] = "актуальная версия";
    map["web_install_product_legend3"] = "доступны обновления";
    // Masculine singular, as it describes one component ("компонент"), although the heading in
    // web_install_product_legend1 is in the plural.
    map["web_install_product_legend4"] = "не установлен";
    map["web_instead_of"] = "Вы выбрали: ";
    map["web_ins_upg_product"] = "Установить или обновить продукт";
    map["web_ins_upg_product_rem"] = "Установить новый продукт или обновить установленный";
    map["web_interface_language"] = "Язык интерфейса";
    map["web_intro1"] = "Установить и обновить продукты Corvane с";
    // Follows the preposition "с" that ends web_intro1. The Latin name is not declined, so it fits
    // there unchanged.
    map["web_intro2"] = "Corvane Products Installer";
    map["web_iup_cancel_confirm"] = "Установка продукта не завершена.\\nОтменить операцию?";
    map["web_language"] = "Язык";
    map["web_local_media"] = "Локальный носитель";
    // The space at the end keeps what follows off the file extension; web_mirror_url ends in the
    // same way.
    map["web_local_path"] = "Абсолютный путь к файлу .inf3 ";
    map["web_login"] = "Имя пользователя";
    map["web_mastersite_hint"] = "По одному URL или локальному пути в каждой строке";
    map["web_mastersite_override"] = "Заменить расположение файлов дистрибутивов по умолчанию следующим";
    map["web_mirror_server"] = "Сервер-зеркало";
    map["web_mirror_url"] = "URL каталога с файлом .inf3 ";
    map["web_official_server"] = "Официальный сервер обновлений Corvane";
    map["web_operations_log"] = "Журнал операций:";
    map["web_params_note"] = "Все поля обязательны для заполнения";
    map["web_password"] = "Пароль";
    map["web_ports_cvsup"] = "Обновлять порты с помощью утилиты cvsup";
    // Continues web_ports_cvsup, hence the lower case: "Обновлять порты с помощью утилиты cvsup с
    // URL-адреса".
    map["web_ports_cvsup_url"] = "с URL-адреса";
    map["web_ports_snapshot"] = "Использовать снимок портов";
    map["web_ports_tarball"] = "URL архива tar с коллекцией портов FreeBSD";
    map["web_ports_unpack_dir"] = "Распаковать коллекцию портов в каталог";
    map["web_preferences_page"] = "Источник обновлений и параметры установки";
    map["web_preview_components"] = "Просмотреть выбор компонентов";
    // The literals join into one string with a line feed and then a space between "версии" and
    // "продуктов". HTML collapses such a run into a single space. Either character alone would do,
    // but with both gone the words would run together.
    map["web_products_allready_installed"] =
        "У вас уже установлены последние версии\n"
        " продуктов. Установка не будет продолжена.";
    // The name replaces %s right after "Настройка", and the verb agrees with "Настройка", not with
    // the name. That way a name of any gender fits. Keep exactly one %s, as in the other
    // languages.
    map["web_release_setup_owed"] = "Настройка %s ещё не выполнена: установка этой версии выполнит эту настройку.";
    map["web_products_summary"] = "Сводка по продуктам:";
    map["web_product_details"] = "Описание продукта";
    // Agrees with "продукт", like "Установлен" and "Обновлен" on the progress page. Reusing one of
    // these words for a feminine or plural noun would need another ending.
    map["web_product_not_installed"] = "Не установлен";
    map["web_product_source"] = "Источник продуктов и обновлений Corvane";
    map["web_product_update_avail"] = "Доступны обновления компонентов";
    map["web_product_upgrade_avail"] = "Последняя доступная версия:";
    map["web_prodversion_details"] = "Подробности";
    map["web_progress_caption"] = "Обрабатываемые продукты:";
    map["web_progress_page"] = "Ход установки";
    // The limit of 30 minutes is stated in words only; nothing here ties it to the real timeout,
    // so the two have to be kept equal by hand.
    map["web_progress_inactivity"] =
        "Примечание. Установщик автоматически закрывается после 30 минут бездействия. В этом случае, чтобы продолжить работу, потребуется снова запустить установщик.";
    // Heads the page that asks for confirmation of an address. What the address would do comes
    // after the colon, taken from the texts that run from web_ask_once_stop to web_ask_once_go_to.
    map["web_ask_once_address"] = "Открытый адрес изменяет работу установщика:";
    map["web_ask_once_only_yours"] = "Продолжайте, только если вы сами ввели или выбрали этот адрес. Его может содержать и страница другого сайта.";
    map["web_ask_once_go_on"] = "Продолжить";
    map["web_ask_once_back"] = "Вернуться к установщику";
    // Explains the question by the missing mark. The installer's own links and forms carry it, so
    // following them does not bring up this reason; a typed address or a link on another site
    // does.
    map["web_ask_once_why"] = "Установщик спрашивает, потому что адрес пришёл без отметки, которую его собственные страницы добавляют к каждой ссылке и форме: он не может определить, открыли ли его вы или страница другого сайта.";
    map["web_ask_once_stop"] = "Остановить установку";
    map["web_ask_once_clear"] = "Отменить выбор продуктов и компонентов";
    map["web_ask_once_language"] = "Сменить язык на ";
    // The colon after "странице" lets the page name stand undeclined. The space after it belongs
    // to the text.
    map["web_ask_once_go_to"] = "Перейти к странице: ";
    map["web_progress_install"] = "Установить";
    map["web_progress_installed"] = "Установлен";
    map["web_progress_upgrade"] = "Обновить до";
    map["web_progress_upgraded"] = "Обновлен";
    map["web_progress_waiting"] = "Ожидание...";
    map["web_proxy_address"] = "Адрес и порт прокси-сервера";
    map["web_proxy_auth"] = "Требуется проверка подлинности";
    map["web_proxy_using"] = "Подключаться через прокси-сервер";
    // %s is the operating system, in brackets without inner spaces: "(FreeBSD)". The tags reach
    // the browser as markup, so the <br> tags and the link have to stay well formed, and the
    // escaped quotes belong to the href attribute.
    map["web_releases_no_avail"] =
        "Выбранный источник не содержит продуктов<br> для вашей операционной системы (%s).<br><br>Вы можете проверить <a href=\"preferences.html\">другой источник</a>.<br>";
    map["web_required_preferences"] = " - обязательные поля";
    map["web_save_preferences"] = "Сохранить";
    map["web_select_products"] = "Выберите продукты, которые требуется установить или обновить:";
    map["web_selfupgrade_autorefresh1"] =
        "Эта страница автоматически обновится через некоторое время. <br>Если у вас возникли какие-либо сложности, воспользуйтесь этой ";
    // The text of the link, in the instrumental case that "воспользуйтесь этой" in
    // web_selfupgrade_autorefresh1 demands. Changing the verb there may change the ending needed
    // here.
    map["web_selfupgrade_autorefresh2"] = "ссылкой";
    map["web_selfupgrade_autorefresh3"] = ".";
    map["web_selfupgrade_prepare"] = "Загрузка новой версии Corvane Products Installer...";
    // "Программа" is there to carry the feminine "обновлена", since the Latin name has no gender
    // of its own.
    map["web_selfupgrade_ready"] = "Программа Corvane Products Installer обновлена.";
    map["web_short_intro"] = "Установка и обновление продуктов Corvane";
    map["web_short_or_intro"] = "Установка или обновление продуктов Corvane";
    // Says "неустановленные", that is, components not yet installed; the key alone would suggest
    // the opposite.
    map["web_show_only_installed"] = "Показывать только неустановленные компоненты";
    map["web_storage_directory"] = "Хранить установочные файлы в каталоге";
    map["web_submit_user"] = "Войти";
    map["web_summary_page"] = "Сводка";
    map["web_terms_conditions"] = "условия использования";
    map["web_try_reconnect"] = "Повторите подключение";
    map["web_uc_cancel_confirm"] = "Обновление компонентов еще не завершено.\\nОтменить операцию?";
    map["web_update_components"] = "Обновить компоненты";
    map["web_update_components_intro"] = "Обновление компонентов продукта";
    map["web_update_components_rem"] = "Обновить компоненты, для которых доступны обновления";
    map["web_upgrade_to"] = "Обновить до:";
    map["web_user_notice"] =
        "Необходимо войти в систему под учетной записью пользователя операционной системы. Эта учетная запись должна иметь право на установку программного обеспечения.";
    map["web_wait_note"] = "Загрузка конфигурации системы... Это может занять несколько минут";
    map["web_warn_server"] =
        "Сервер обновлений в данный момент недоступен. Поэтому сведения о доступных и уже установленных продуктах и обновлениях не могут быть показаны, а операции не могут быть выполнены.";
    map["web_warn_server_end"] = ".";
    // A bare word without comma or spaces, so the page has to separate it from web_try_reconnect
    // before it and web_check_settings after it.
    map["web_warn_server_or"] = "или";
    // Joins two product names, as in "A 2 лучше работает с B 3"; both outer spaces are needed.
    map["web_works_better"] = " лучше работает с ";

    // The progress page after a stop
    map["web_installation_stopped"] = "Установка была остановлена до завершения.";
}
