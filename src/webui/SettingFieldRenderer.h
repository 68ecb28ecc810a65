#ifndef VN_WEBUI_SETTINGFIELDRENDERER_H
#define VN_WEBUI_SETTINGFIELDRENDERER_H

#include <string>

#include "PageBase.h"
#include "ScriptNames.h"

class TiXmlElement;

// The settings of the engine's answer as the fields of the component settings page. The
// renderers append to the page variables components_settings (the form), checking_code (the
// functions of booleans and enums), initial_recheck_code (their calls once the page has
// loaded), product_list and parameter_lists (what the form's submit reads). Field F of setting
// S of product P is named and identified P + "_" + S.

// What a setting element says of itself.
struct SettingAttributes {
    bool hasId = false;
    std::string id;
    std::string displayName;  // the text of `name`, else the id
    std::string value;        // "" when absent
    bool hasError = false;
    std::string error;  // the text of `error`
};

SettingAttributes readSettingAttributes(const TiXmlElement* setting);

// A product with `id` and `name`: heading, its own settings, its components' settings, and the
// hidden list of its setting ids.
void renderProductSettings(const TiXmlElement* product, PageVariables& variables, ScriptNames& names);
// A component with `id` and a `settings` child: a fieldset with its description as legend.
void renderComponentSettings(const TiXmlElement* component, PageVariables& variables, const std::string& productId,
                             ScriptNames& names);
// Every setting of a `settings` or `group` element; groups are walked as if their settings
// stood in their place.
void renderSettingList(const TiXmlElement* list, PageVariables& variables, const std::string& productId,
                       ScriptNames& names);
// A setting with `type` and `id`: listed (unless static text) and rendered by its type.
void renderSetting(const TiXmlElement* setting, PageVariables& variables, const std::string& productId,
                   ScriptNames& names);

void renderTextSetting(const TiXmlElement* setting, PageVariables& variables, const std::string& productId);
void renderPasswordSetting(const TiXmlElement* setting, PageVariables& variables, const std::string& productId);
void renderStaticTextSetting(const TiXmlElement* setting, PageVariables& variables, const std::string& productId);
void renderHiddenSetting(const TiXmlElement* setting, PageVariables& variables, const std::string& productId);
void renderBooleanSetting(const TiXmlElement* setting, PageVariables& variables, const std::string& productId,
                          ScriptNames& names);
void renderEnumSetting(const TiXmlElement* setting, PageVariables& variables, const std::string& productId,
                       ScriptNames& names);

// Appends to script the line disabling, by `dstatus`, each setting of `settings` (groups
// entered) that has a control of its own on the page; settings that show none (hidden, static
// text, unknown types, an enum that cannot be shown) get no line.
void collectDisableScript(const TiXmlElement* settings, std::string& script, const std::string& productId);

#endif
