/*
 * Reports components through visitors: ComponentManager walks the components and calls one of the
 * two local visitors, while ParamManager walks the settings and calls OptionsPrinter. In text mode
 * put() runs TextComponentsReporter once; it writes a line per component and, with showOptions,
 * starts a settings walk for it. In XML mode put() runs one CompNodeInserter per selected release,
 * which keeps that release's components. Text mode does not read the catalogue and applies no
 * release filter here; XML mode does not read the settings.
 */
#include "ComponentsReporter.h"

#include <tinyxml.h>

#include <iomanip>
#include <string>

#include "../catalogue/Build.h"
#include "../catalogue/BuildManager.h"
#include "../catalogue/Release.h"
#include "../common/error.h"
#include "../components/ComponentManager.h"
#include "../components/Param.h"
#include "../components/ParamBool.h"
#include "../components/ParamEnum.h"
#include "../components/ParamGroup.h"
#include "../components/ParamHidden.h"
#include "../components/ParamPassword.h"
#include "../components/VnComponent.h"
#include "../settings/Options.h"
#include "setXmlAttribute.h"

namespace {

// Names of this file and its line in internal errors; they stay fixed from build to build.
const char* const sourceName = "ComponentsReporter.cpp";
const int lineBadBoolValue = 77;

// A negative count gives an empty string; cast without the test, it would become a huge size.
std::string blanks(int count) { return std::string(count > 0 ? static_cast<size_t>(count) : 0, ' '); }

bool isGroup(const Param& param) { return param.getId() == ParamGroup::groupId; }

}  // namespace

// The starting indent of 4 puts settings two columns inside the component's own line, which begins
// with two blanks.
ComponentsReporter::OptionsPrinter::OptionsPrinter(VnComponent* component_, std::ostream& out_)
    : component(component_), out(out_), indent(4), inComponent(false) {}

void ComponentsReporter::OptionsPrinter::visit(const std::shared_ptr<Param>& param) {
    // The first component in the list counts as the owner, so a setting shared by several is
    // printed under that one alone. front() needs the list to be non-empty.
    const checked_pointer<VnComponent>& owner = param->getComponents().front();
    if (owner.checked() != checked_pointer<VnComponent>(component).checked()) {
        inComponent = false;
        return;
    }
    inComponent = true;
    // inComponent is already set at this point because a group prints nothing here but still needs
    // its heading from enterBranch(), and the branches of a hidden setting are announced as well.
    if (isGroup(*param) || dynamic_cast<const ParamHidden*>(param.get())) return;

    out << blanks(indent) << "Option: " << param->getId() << " - " << param->getDescription() << "\n";
    if (const ParamEnum* choices = dynamic_cast<const ParamEnum*>(param.get()))
        for (const auto& choice : choices->getChoices())
            out << blanks(indent) << "  " << choice.first << " - " << choice.second << "\n";
    printValue(*param);
}

void ComponentsReporter::OptionsPrinter::printValue(const Param& param) {
    std::string label;
    std::string value;
    if (param.isSet()) {
        label = "Current: ";
        value = param.getStoredValue();
    } else if (param.hasDefaultValue()) {
        label = "Default: ";
        value = param.getDefault();
    } else {
        return;
    }

    // The conversion comes after the choice of value, so a default is translated or masked just
    // like a stored value. A boolean holding anything but "true" or "false" raises the internal
    // error after its "Option:" line has gone out.
    if (dynamic_cast<const ParamBool*>(&param)) {
        if (value == "true")
            value = "yes";
        else if (value == "false")
            value = "no";
        else
            throw internalError(sourceName, lineBadBoolValue);
    } else if (dynamic_cast<const ParamPassword*>(&param)) {
        // One star per byte: a value of six bytes prints as six stars.
        value = std::string(value.size(), '*');
    }
    out << blanks(indent + 2) << label << value << "\n";
}

void ComponentsReporter::OptionsPrinter::enterBranch(const std::shared_ptr<Param>& param, const std::string& branch) {
    // Relies on visit() having run for the branching setting, since that sets inComponent. For a
    // setting of another component neither a heading is written nor the indent changed.
    if (!inComponent) return;
    if (isGroup(*param)) {
        out << blanks(indent) << "=== " << param->getDescription() << " ===\n";
    } else {
        // A boolean has one branch, the one of "yes".
        const std::string variant = dynamic_cast<const ParamBool*>(param.get()) ? "yes" : branch;
        out << blanks(indent) << "For variant '" << variant << "' following sub-options available:\n";
    }
    // The heading stands at the old indent and what follows moves in: from indent 4, the heading
    // has 4 blanks, the sub-options 6 and their values 8.
    indent += 2;
}

// The setting visited last decides: the branch's own settings, or the branching setting
// itself when the branch holds none of the component's.
void ComponentsReporter::OptionsPrinter::leaveBranch(const std::shared_ptr<Param>&, const std::string&) {
    if (inComponent) indent -= 2;
}

namespace {

// One text line per component the walk reaches (radio-group members and sub-group children
// included; groups themselves write nothing), with its settings when they are asked for.
class TextComponentsReporter : public ComponentManager::Visitor {
public:
    TextComponentsReporter(std::ostream& out, ParamManager& settings) : out(out), settings(settings) {}

    void visit(VnComponent* component) override {
        // The width of 18 pads the name only: a five-letter name gets 13 blanks before the "[",
        // and one of 18 or more letters runs straight into it.
        const std::string status = component->getStatusName();
        // The left alignment stays set on the stream, as it always has.
        out << "  " << std::left << std::setw(18) << component->name << "[" << status << "]"
            << " - " << component->description << "\n";
        if (Options::instance().showOptions) {
            // A new printer per component starts again at indent 4 with inComponent false. The
            // walk is not told which component is meant; the printer picks out the settings by
            // owner, so each component needs a walk of its own.
            ComponentsReporter::OptionsPrinter printer(component, out);
            settings.visit(printer, nullptr, false);
        }
    }

private:
    std::ostream& out;
    ParamManager& settings;
};

// The components of one release as elements of its "components" element.
class CompNodeInserter : public ComponentManager::Visitor {
public:
    CompNodeInserter(TiXmlElement& target, const Release& release) : target(target), release(release) {}

    void visit(VnComponent* component) override {
        // The walk is repeated for every selected release, so components of other releases must be
        // dropped here. Releases are matched by id, not by address, and a component whose build
        // has no parent release appears nowhere.
        const std::shared_ptr<Release> owner = component->getBuild()->getParent();
        if (!owner || owner->id != release.id) return;

        TiXmlElement item(component->component1 ? "component_1" : "component");
        // "legacy" and "required" are written only when true; a missing attribute means false.
        if (component->legacy) setXmlAttribute(item, "legacy", "true");
        setXmlAttribute(item, "id", component->name);
        setXmlAttribute(item, "action", component->getStatusName());
        setXmlAttribute(item, "serverbuildtime", std::to_string(component->getAvailableBuildTime()));
        setXmlAttribute(item, "localbuildtime", std::to_string(component->getInstalledBuildTime()));
        setXmlAttribute(item, "serverversion", component->getAvailableVersion());
        setXmlAttribute(item, "localversion", component->getInstalledVersion());
        setXmlAttribute(item, "kernelupdate", "false");
        if (component->isRequired()) setXmlAttribute(item, "required", "true");

        TiXmlElement description("description");
        description.InsertEndChild(TiXmlText(component->description));
        item.InsertEndChild(description);

        TiXmlElement dependencies("dependencies");
        // Both kinds go into one list, hardwired ones first, and the type attribute tells them
        // apart. A name found in both vectors gives two elements.
        addDependencies(dependencies, component->hardwiredWith, "hardwired");
        addDependencies(dependencies, component->requires, "required");
        item.InsertEndChild(dependencies);

        // TinyXML stores a clone, so the item must be complete before this call; later changes to
        // it would not reach the target.
        target.InsertEndChild(item);
        if (Options::instance().showOptions)
            throw error(3, 1, 1, 3) << "ComponentsReporter: --show-options with --enable-xml-output is not implemented.";
    }

private:
    static void addDependencies(TiXmlElement& list, const std::vector<std::string>& names, const char* type) {
        for (const std::string& name : names) {
            TiXmlElement dependency("dependency");
            setXmlAttribute(dependency, "id", name);
            setXmlAttribute(dependency, "type", type);
            list.InsertEndChild(dependency);
        }
    }

    // Both are held by reference and belong to the current pass of put()'s release loop, so the
    // visitor must not be kept beyond it.
    TiXmlElement& target;
    const Release& release;
};

}  // namespace

ComponentsReporter::ComponentsReporter(BuildManager* catalogue_, ComponentManager* components_,
                                       ParamManager* settings_)
    : Reporter(reportOk, "", ""), catalogue(catalogue_), components(components_), settings(settings_) {}

ComponentsReporter::~ComponentsReporter() = default;

std::ostream& ComponentsReporter::put(std::ostream& out) {
    if (xmlOutput) {
        TiXmlElement list("releases");
        for (const std::shared_ptr<Release>& release : catalogue->getReleases()) {
            if (!release->selected) continue;
            TiXmlElement item("release");
            setXmlAttribute(item, "id", release->id);
            TiXmlElement description("description");
            description.InsertEndChild(TiXmlText(release->name));
            item.InsertEndChild(description);

            // A selected release without matching components still gets its empty "components"
            // element.
            TiXmlElement found("components");
            CompNodeInserter inserter(found, *release);
            components->visit(inserter);
            item.InsertEndChild(found);
            list.InsertEndChild(item);
        }
        return putXml(out, &list);
    }

    // Both pointers are dereferenced before the first line goes out, so a null one is reported
    // with nothing written, even when no settings were asked for.
    ParamManager& parameters = *settings;
    const ComponentManager& tree = *components;
    TextComponentsReporter lines(out, parameters);
    tree.visit(lines);
    out.flush();
    return out;
}
