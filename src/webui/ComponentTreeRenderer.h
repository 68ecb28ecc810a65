#ifndef VN_WEBUI_COMPONENTTREERENDERER_H
#define VN_WEBUI_COMPONENTTREERENDERER_H

#include <string>
#include <vector>

#include "PageBase.h"
#include "ScriptNames.h"

class TiXmlElement;

// The component trees of the engine's answer as the form of the component selection pages:
// nested lists of check boxes and radio buttons, and the script that counts, selects and
// enables them. The mode is 0 (select), 1 (update) or 2 (add). Everything is appended to the
// page variables products_section, components_lists, alternative_components, mass_checking,
// components_counting, mass_counting, alternative_components_checking, icv_toggling,
// recheck_continue and dependencies_notice.

// --- Which elements appear. ---

// Modes 0 and 2: every component; mode 1: those with an update ("update" or "upgrade").
bool isComponentOffered(const TiXmlElement* component, int mode);
bool altGroupHasOffered(const TiXmlElement* altGroup, int mode);
// A `group` or `components` element holding an offered element at any depth.
bool groupHasOffered(const TiXmlElement* group, int mode);
// Through the product's first `components`; false without one.
bool productHasOffered(const TiXmlElement* product, int mode);

// --- Statuses: 0 not installed, 1 updates available, 2 installed, 3 mixed (groups). ---

int componentStatus(const TiXmlElement* component, int mode);
int groupStatus(const TiXmlElement* group, int mode);
// The status of the first alternative whose status is not 0, else 0.
int altGroupStatus(const TiXmlElement* altGroup, int mode);
// No alternative group, no component of status 0 and no such group below (mode 2).
bool allComponentsInstalled(const TiXmlElement* group, int mode);

// The script a group collects from the components and alternative groups below it.
struct GroupScript {
    std::string key;           // product id + "_" + group name
    std::string countScript;   // lines of renumberGroup_: selectedVal, totalVal, possibleVal
    std::string selectScript;  // lines of selectGroup_: set to newState
};

// What the renderers of one product share: the groups enclosing the element being rendered
// (outermost first) and the page's script names.
struct TreeRendering {
    std::string productId;
    PageVariables& variables;
    std::vector<GroupScript> groups;
    bool showStatus;  // whether elements carry their status class
    int mode;
    ScriptNames& names;
};

// The state of the alternative group whose radios are being rendered.
struct AltGroupRendering {
    std::string markup;      // the group's list item so far
    std::string radioName;   // the group's key
    bool enabled;            // the group's box is checked
    bool anyChecked;         // a radio of the group is checked already
    std::string function;    // checkAltGroup_ being written
};

// The product's box, hidden lists and functions; nothing without `id` and `name`, and no list
// or function without a `components` child.
void renderProduct(const TiXmlElement* product, PageVariables& variables, int mode, ScriptNames& names);
// A `components` element (a plain list) or a `group` (needs `name` and `description`) with
// the offered elements below it.
void renderGroup(const TiXmlElement* element, TreeRendering& r);
// A component (needs `id` and a description text).
void renderComponent(const TiXmlElement* component, TreeRendering& r);
// An alternative group (needs `name` and `description`).
void renderAltGroup(const TiXmlElement* altGroup, TreeRendering& r);
// One radio of an alternative group (needs `id` and a description text).
void renderAltComponent(const TiXmlElement* component, TreeRendering& r, AltGroupRendering& group);
// The warning box listing what the selected components require; appended to
// dependencies_notice.
void renderDependenciesNotice(const TiXmlElement* dependenciesInfo, PageVariables& variables);

#endif
