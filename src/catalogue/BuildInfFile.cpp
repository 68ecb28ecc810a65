/*
 * Turns one XML build description on disk into a filled record. The constructor hands the new
 * record to a Reader, whose read() checks the root element, copies its attributes and walks the
 * sections, components before the sections that follow them. Package objects are made through one
 * helper: the reader owns them while the record holds plain pointers, and the last step of read()
 * gives that ownership up. Failures leave as exceptions, except that trouble in the product
 * section is logged and an unusable disk size counts as 0.
 */
#include "BuildInfFile.h"

#include <climits>
#include <cstdint>

#include <sys/stat.h>

#include <boost/format.hpp>
#include <tinyxml.h>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/XmlReader.h"
#include "../common/error.h"
#include "../common/tinybind.h"
#include "../packages/Package.h"
#include "RequiredVersion.h"

namespace {

const char* const buildInfFileSourceName = "BuildInfFile";
const int lineEmptyTypeComponent = 372;
const int lineTypeWithoutComponents = 378;

// "err_missing_attr" names the attribute only: neither the element nor its place.
std::string required(const TiXmlElement& element, const char* name) {
    // Only an absent attribute gives null here. One that is present but empty, such as
    // os_vendor="", passes and yields an empty string.
    const char* value = element.Attribute(name);
    if (!value) throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_missing_attr")) % name;
    return value;
}

// Absent and empty look the same to the caller. Where the difference matters, the attribute has to
// be asked for directly, as readUpdates does with "file".
std::string optional(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// The element's single text node, never empty-handed: none, or several, is the XML access
// layer's error.
std::string textOf(TiXmlElement& element) { return tinybind::text(tinybind::Element(&element), false); }

// Each child named `name`, in document order.
template <class F>
void forEachChild(TiXmlElement& parent, const char* name, F f) {
    // The next sibling is looked up from the child after f has run, so f must not remove or delete
    // the element it is given.
    for (TiXmlElement* child = parent.FirstChildElement(name); child; child = child->NextSiblingElement(name))
        f(*child);
}

// The value of the element's first text node; false when it has none.
bool firstText(const TiXmlElement& element, std::string& text) {
    // Comments and child elements in front of the text are stepped over, so a comment followed by
    // "foo" still gives "foo". When there is no text node, the caller's string keeps its old
    // value.
    for (const TiXmlNode* node = element.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlText* t = node->ToText()) {
            text = t->ValueStr();
            return true;
        }
    }
    return false;
}

// Clone makes a deep copy outside the document tree, and the shared pointer takes ownership of it.
// The copy is needed because the document, with all its elements, is destroyed when read()
// returns.
std::shared_ptr<TiXmlElement> copyOf(const TiXmlElement& element) {
    return std::shared_ptr<TiXmlElement>(element.Clone()->ToElement());
}

// The size of a "directory_use" value in KiB: its leading decimal number of megabytes, found
// as scanf's "%d" finds it (white space and a sign first, anything after the digits left
// alone), times 1024. False when the text does not begin with a number, or when the size
// does not fit 64 bits.
bool megabytesToKib(const std::string& text, int64_t& kib) {
    // The largest count of megabytes whose size in KiB still fits, 9007199254740991. It is checked
    // after each digit, so the number before a multiplication by 10 is never above it and the
    // multiplication itself cannot overflow.
    const int64_t limit = INT64_MAX / 1024;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // At least one digit must follow the optional sign directly: "+5" is read, "+ 5" and "MB" are
    // refused, and kib is then left untouched.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    int64_t megabytes = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        megabytes = megabytes * 10 + (text[i] - '0');
        if (megabytes > limit) return false;
    }
    // " 12MB" stops at the M and gives 12288, "1.5" stops at the point and gives 1024, and "-3"
    // gives -3072.
    kib = (negative ? -megabytes : megabytes) * 1024;
    return true;
}

// Fills one description. Until the whole file is read, the packages made so far belong to
// the reader, so a load that fails takes them along.
class Reader {
public:
    // Both arguments are kept as references, so the record and the path must outlive the reader.
    Reader(BuildInfFile& out, const std::string& path) : out(out), path(path) {}

    void read();

private:
    void readProduct(TiXmlElement& root);
    void readSections(TiXmlElement& root);
    void readComponent(TiXmlElement& element);
    void readInclude(TiXmlElement& element);
    void readInstallationTypes(TiXmlElement& root);
    std::vector<BuildInfFile::group_t> readGroups(TiXmlElement& parent, int depth);
    void readDiskSpace(TiXmlElement& root);
    void readUpdates(TiXmlElement& root);
    void readThirdparty(TiXmlElement& root);
    void readNames(TiXmlElement& root, const char* section, bool nameRequired, std::vector<std::string>& names,
                   const char* absent);
    void readPorts(TiXmlElement& root);

    Package* package(const TiXmlElement& element, char type);
    void discard(const std::vector<Package*>& packages);

    BuildInfFile& out;
    const std::string& path;
    // Owners of the packages whose plain pointers are already in the record. Growth of this vector
    // moves the owners and not the packages, so those pointers stay valid.
    std::vector<std::unique_ptr<Package>> made;
};

void Reader::read() {
    if (path.empty()) throw error(1, 1, 1, 3) << Messages::getMessage("err_inf_fname");
    Log(3) << "Load and parse component list from " + path << std::endl;

    // TinyXML takes a directory for a file of the length that ftell gives it, and fails to
    // allocate that much.
    struct stat status;
    // A stat that fails is no error at this point: the load below then reports the missing or
    // unreadable file with its own text.
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_config_parse")) % path %
                                       "Failed to open file: it is a directory";
    // Owns the whole tree. Every element pointer used by the read methods is valid only until
    // read() returns, so the record may keep strings and clones but no element of this document.
    TiXmlDocument document;
    XmlReader reader;
    if (!reader.loadFile(document, path))
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_config_parse")) % path %
                                       reader.errorText();
    TiXmlElement* root = document.FirstChildElement();
    if (!root) throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_inf3_root")) % path;
    // Before the name: a description of a newer format asks for a newer installer first.
    RequiredVersion::check_required_VN_version(*root);
    if (root->ValueStr() != "build")
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_binf3_build")) % path;

    // These five attributes must be present but may be empty; the optional ones after them become
    // empty strings when absent.
    out.os_name = required(*root, "os_name");
    out.os_vendor = required(*root, "os_vendor");
    out.os_version = required(*root, "os_version");
    out.os_arch = required(*root, "os_arch");
    out.environment = required(*root, "environment");
    out.os_release_name = optional(*root, "os_release_name");
    out.kv_template_prefix = optional(*root, "kv-template-prefix");
    out.kv_template_suffix = optional(*root, "kv-template-suffix");
    out.deprecated = optional(*root, "deprecated");
    out.repodata = optional(*root, "repodata") == "yes";

    readProduct(*root);

    out.build_dir = required(*root, "build_dir");
    out.headers_file = optional(*root, "headers_file");

    try {
        readSections(*root);
    } catch (error& e) {
        // Messages from below may name no more than an attribute, so the path is added here to
        // tell which description is at fault. The bare throw passes on the same exception object
        // with its type intact.
        e << ". Error while parse " << path;
        throw;
    }

    out.apt_repository = optional(*root, "apt_repository");
    out.apt_source = optional(*root, "apt_source");
    // For other vendors neither "ports_file" nor a "ports" element is looked at, and the ports
    // fields stay empty.
    if (out.os_vendor == "FreeBSD") readPorts(*root);

    // Complete: the packages go with the record to whoever registers them.
    for (std::unique_ptr<Package>& p : made) p.release();
}

// Optional as a whole: a failure here is a warning, and what was read before it stays.
void Reader::readProduct(TiXmlElement& root) {
    try {
        tinybind::Element product = tinybind::Element(&root).requiredChild("product");
        out.product_id = optional(*product.element, "id");
        forEachChild(*product.element, "keypackages", [this](TiXmlElement& keypackages) {
            std::vector<std::string> names;
            forEachChild(keypackages, "keypackage", [&names](TiXmlElement& k) { names.push_back(textOf(k)); });
            // Each "keypackages" element gives a list of its own, so a and b in one and c in
            // another stay two lists. The names are element text here, and an element without
            // names is kept as an empty list; in a component they are "name" attributes and an
            // empty list is refused.
            out.product_keypackages.push_back(names);
            forEachChild(keypackages, "upgrade_code", [this](TiXmlElement& c) { out.upgrade_codes.push_back(textOf(c)); });
            forEachChild(keypackages, "product_code", [this](TiXmlElement& c) { out.product_codes.push_back(textOf(c)); });
        });
        // The product id and key packages are stored by now. If the "release" child is missing,
        // they stay, the release fields remain empty and the load goes on.
        TiXmlElement& release = *product.requiredChild("release").element;
        out.release_id = optional(release, "id");
        out.release_name = optional(release, "name");
        out.release_version = optional(release, "version");
        out.upgrade_allowed_from = optional(release, "upgrade_allowed_from");
        out.parameters_file = optional(release, "parameters_file");
    } catch (const error& e) {
        Log(1) << "Warning: There is some error during read optional config section 'product': " + e.text()
               << std::endl;
    } catch (const tinybind::err& e) {
        // The XML access layer raises its own exception type, for a missing child for instance.
        // Without this handler such an error would end the load, although the section is optional.
        Log(1) << "Warning: There is some error during read optional config section 'product': " + e.message
               << std::endl;
    }
}

void Reader::readSections(TiXmlElement& root) {
    // One walk over all children, not one per name, because components and includes may be mixed
    // and must enter the list in document order. Other elements are passed over here and fetched
    // by name below, so their place in the file does not matter.
    for (TiXmlElement* child = root.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string& name = child->ValueStr();
        if (name == "component" || name == "component_1")
            readComponent(*child);
        else if (name == "include")
            readInclude(*child);
    }
    // Components that were dropped do not count, so a description with nothing but empty ones
    // fails here. A single include entry is enough to pass.
    if (out.components.empty())
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_binf3_comps")) % out.config;

    readInstallationTypes(root);
    // The outermost groups are level 1. As with the other sections fetched by name, only the first
    // element is used and a second "component_groups" is ignored.
    if (TiXmlElement* groups = root.FirstChildElement("component_groups")) out.groups = readGroups(*groups, 1);
    readDiskSpace(root);
    readUpdates(root);
    readThirdparty(root);
    readNames(root, "removable_packages", true, out.removable_packages, "No removers section in this build.");
    readNames(root, "force_remove_packages", false, out.force_remove_packages,
              "No force remove packages list in this build.");
    readNames(root, "preferred_packages", true, out.preferred_packages, "No preferrers section in this build.");
}

void Reader::readComponent(TiXmlElement& element) {
    // Filled on the side and added to the record only at the end, so a component that is dropped
    // never shows up there.
    auto c = std::make_shared<BuildInfFile::component_t>();
    c->component_1 = element.ValueStr() == "component_1";
    c->legacy = optional(element, "legacy") == "true";
    c->name = required(element, "name");
    c->description = required(element, "description");
    // A missing description has already thrown; an empty one is replaced, so component "mail" gets
    // "mail (description empty)".
    if (c->description.empty()) c->description = c->name + " (description empty)";
    c->environment = optional(element, "environment");

    if (TiXmlElement* bootstrapper = element.FirstChildElement("bootstrapper")) {
        Log(3) << "parse bootstrapper for component " + c->name << std::endl;
        c->bootstrapper = copyOf(*bootstrapper);
        forEachChild(*bootstrapper, "package", [this, &c](TiXmlElement& p) {
            // This local is the new package and hides the reader's owning list of the same name.
            // The list still owns the package.
            Package* made = package(p, 'b');
            c->bootstrapper_packages.push_back(made);
            Log(3) << " add package " + made->getFileName() << std::endl;
        });
    }

    forEachChild(element, "keypackages", [&c](TiXmlElement& keypackages) {
        std::vector<std::string> names;
        forEachChild(keypackages, "keypackage", [&names](TiXmlElement& k) { names.push_back(required(k, "name")); });
        // An element that lists nothing fails the whole load, which is how the lists in
        // keypackages are kept from being empty.
        if (names.empty())
            throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_binf3_compkey")) % c->name;
        c->keypackages.push_back(names);
    });
    if (TiXmlElement* expackages = element.FirstChildElement("expackages"))
        forEachChild(*expackages, "expackage", [&c](TiXmlElement& p) { c->expackages.push_back(optional(p, "name")); });
    if (TiXmlElement* rmpackages = element.FirstChildElement("rmpackages"))
        forEachChild(*rmpackages, "rmpackage", [&c](TiXmlElement& p) { c->rmpackages.push_back(optional(p, "name")); });
    forEachChild(element, "kvtemplate", [&c](TiXmlElement& t) { c->kvtemplates.push_back(required(t, "name")); });

    std::string text;
    forEachChild(element, "hardwired_with", [&](TiXmlElement& h) {
        // The string is shared by both loops. It is used only after firstText has filled it, so an
        // element without text is skipped and does not repeat the value before it.
        if (firstText(h, text)) c->hardwired_with.push_back(text);
    });
    forEachChild(element, "requires", [&](TiXmlElement& r) {
        if (firstText(r, text)) c->requires.push_back(text);
    });

    forEachChild(element, "package", [this, &c](TiXmlElement& p) {
        c->packages.push_back(package(p, 'b'));
        if (TiXmlElement* settings = p.FirstChildElement("settings")) c->settings = copyOf(*settings);
    });

    if (TiXmlElement* portsOptions = element.FirstChildElement("comp_ports_options")) {
        forEachChild(*portsOptions, "port", [&c](TiXmlElement& port) {
            std::map<std::string, std::string> options;
            forEachChild(port, "option", [&options](TiXmlElement& o) { options[optional(o, "name")] = optional(o, "value"); });
            // A second "port" element of the same name replaces the options of the first as a
            // whole; they are not merged. Within one port the last value of a repeated option
            // wins.
            c->ports_options[optional(port, "name")] = options;
        });
    }

    // A bootstrapper, dependencies or lists of packages to remove do not keep a component alive:
    // it needs a package, a key package list, a template or port options.
    if (c->packages.empty() && c->keypackages.empty() && c->kvtemplates.empty() && c->ports_options.empty()) {
        Log(0) << "Warning: component " + c->name + " have no build or keypackages, ignore." << std::endl;
        // The list of ordinary packages is empty on this path, so the bootstrapper's packages are
        // the only ones made for this component. They are deleted at once, or read() would release
        // them later with no record pointing to them.
        discard(c->bootstrapper_packages);
        return;
    }
    out.components.push_back(c);
}

// Only notes the reference: the location goes into the description field, and the included
// description is not opened here. The entry keeps its place among the components.
void Reader::readInclude(TiXmlElement& element) {
    auto c = std::make_shared<BuildInfFile::component_t>();
    c->name = BuildInfFile::includeName;
    c->description = required(element, "config");
    out.components.push_back(c);
}

void Reader::readInstallationTypes(TiXmlElement& root) {
    TiXmlElement* types = root.FirstChildElement("installation_types");
    if (!types) return;
    forEachChild(*types, "type", [this](TiXmlElement& type) {
        BuildInfFile::insttype_t t;
        t.name = optional(type, "name");
        t.description = optional(type, "description");
        forEachChild(type, "component", [&t](TiXmlElement& c) {
            t.components.push_back(textOf(c));
            // The element may hold a text node whose value is empty, which textOf does not promise
            // to refuse, so the value is checked as well.
            if (t.components.back().empty()) throw internalError(buildInfFileSourceName, lineEmptyTypeComponent);
        });
        if (t.components.empty()) throw internalError(buildInfFileSourceName, lineTypeWithoutComponents);
        out.installation_types.push_back(t);
    });
}

// Calls itself for nested groups and returns the finished subtree by value. `depth` is the level
// of the groups directly below `parent`.
std::vector<BuildInfFile::group_t> Reader::readGroups(TiXmlElement& parent, int depth) {
    std::vector<BuildInfFile::group_t> groups;
    forEachChild(parent, "group", [&](TiXmlElement& element) {
        // Tested per group found and not on entry, because a group at level 64 still calls
        // readGroups with 65 to look for children. Without children that call returns an empty
        // list; a group that really stands at level 65 is refused.
        if (depth > BuildInfFile::maxGroupDepth)
            throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_config_parse")) % path %
                                           "component groups nested too deeply";
        BuildInfFile::group_t g;
        g.radio = optional(element, "type") == "radio";
        g.name = optional(element, "name");
        g.description = optional(element, "description");
        forEachChild(element, "component", [&g](TiXmlElement& member) {
            g.components.push_back(tinybind::Element(&member).requiredAttribute("name"));
            if (optional(member, "default") == "true") g.default_component = g.components.back();
        });
        if (TiXmlElement* rules = element.FirstChildElement("switch_rules")) {
            // Set even when the element holds no "allow" child, so a group with rules that allow
            // nothing differs from a group without rules.
            g.has_switch_rules = true;
            forEachChild(*rules, "allow", [&g](TiXmlElement& allow) {
                g.allowed_switches.emplace_back(optional(allow, "from"), optional(allow, "to"));
            });
        }
        g.subgroups = readGroups(element, depth + 1);
        // Moved because the group carries its whole subtree by value; copying would repeat that
        // work at every level on the way up.
        groups.push_back(std::move(g));
    });
    return groups;
}

void Reader::readDiskSpace(TiXmlElement& root) {
    TiXmlElement* diskspace = root.FirstChildElement("diskspace");
    if (!diskspace) {
        Log(2) << "Warning: no 'diskspace' section in config" << std::endl;
        return;
    }
    forEachChild(*diskspace, "directory_use", [this](TiXmlElement& use) {
        const std::string directory = required(use, "path");
        const std::string value = required(use, "value");
        int64_t kib = 0;
        if (!megabytesToKib(value, kib)) {
            Log(1) << "Warning: disk space value '" + value + "' of directory '" + directory +
                          "' is not a usable number of megabytes, counted as 0"
                   << std::endl;
            kib = 0;
        }
        // A value of "250" is stored as 256000. A directory listed twice keeps the last size, not
        // the sum, and one with an unusable size still gets an entry, with 0.
        out.diskspace[directory] = kib;
    });
}

void Reader::readUpdates(TiXmlElement& root) {
    TiXmlElement* updates = root.FirstChildElement("updates");
    if (!updates) {
        Log(1) << "No updates section in this build\n";
        return;
    }
    // The section may be missing, but once it is there its directory is mandatory, and a missing
    // one ends the load.
    out.updates_dir = required(*updates, "updates_dir");
    out.updates_headers_file = optional(*updates, "headers_file");
    forEachChild(*updates, "package", [this](TiXmlElement& p) {
        // Two kinds of "package" child share this section. One with a "file" attribute, even an
        // empty one, becomes a package of type 'u'; one without it only names a package and gives
        // options for it.
        if (p.Attribute("file")) {
            out.update_packages.push_back(package(p, 'u'));
            return;
        }
        const std::string name = required(p, "name");
        std::map<std::string, std::string> options;
        forEachChild(p, "option", [&options](TiXmlElement& o) {
            const std::string option = required(o, "name");
            options[option] = required(o, "value");
        });
        // A name without options still gets an entry, with an empty map, and a repeated name
        // replaces the earlier options.
        out.update_package_options[name] = options;
    });
}

void Reader::readThirdparty(TiXmlElement& root) {
    TiXmlElement* thirdparty = root.FirstChildElement("thirdparty");
    if (!thirdparty) {
        Log(1) << "No thirdparty section in this build\n";
        return;
    }
    out.thirdparty_dir = required(*thirdparty, "thirdparty_dir");
    out.thirdparty_headers_file = optional(*thirdparty, "headers_file");
    // Unlike in the updates section, each "package" child becomes a real package here; there is no
    // form that carries options only.
    forEachChild(*thirdparty, "package",
                 [this](TiXmlElement& p) { out.thirdparty_packages.push_back(package(p, 't')); });
}

void Reader::readNames(TiXmlElement& root, const char* section, bool nameRequired, std::vector<std::string>& names,
                       const char* absent) {
    TiXmlElement* list = root.FirstChildElement(section);
    if (!list) {
        Log(1) << absent << "\n";
        return;
    }
    forEachChild(*list, "package", [&](TiXmlElement& p) {
        // With nameRequired a missing name ends the load; otherwise it is stored as an empty
        // string, so the list has one entry for each element either way.
        names.push_back(nameRequired ? required(p, "name") : optional(p, "name"));
    });
}

void Reader::readPorts(TiXmlElement& root) {
    const std::string portsFile = optional(root, "ports_file");
    // The attribute takes precedence: the "ports" element is then not read at all, and ports_date
    // stays empty.
    if (!portsFile.empty()) {
        out.ports_archives.push_back(portsFile);
        Log(2) << "Warning: deprecated attribute in build tag: 'ports_file'" << std::endl;
        return;
    }
    TiXmlElement* ports = root.FirstChildElement("ports");
    // Having neither the attribute nor the element is accepted, but an element that lists no
    // archive is an error.
    if (!ports) return;
    out.ports_date = optional(*ports, "freebsd-ports-date");
    forEachChild(*ports, "archive", [this](TiXmlElement& a) { out.ports_archives.push_back(optional(a, "filename")); });
    if (out.ports_archives.empty())
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_ports_file")) % out.config;
}

// Makes a package and marks it with the section it came from. The returned pointer does not own
// it: the package lives in `made` until it is discarded, the load fails or read() releases it.
Package* Reader::package(const TiXmlElement& element, char type) {
    made.emplace_back(Package::createFromXml(element));
    made.back()->setType(type);
    return made.back().get();
}

// Deletes the given packages by finding their owners by address. The pointers passed in dangle
// afterwards, so the caller must drop them.
void Reader::discard(const std::vector<Package*>& packages) {
    for (Package* p : packages) {
        for (auto it = made.begin(); it != made.end(); ++it) {
            if (it->get() == p) {
                made.erase(it);
                // Erasing invalidates the iterator, so the search has to stop here; each package
                // has one owner, so nothing more is left to find.
                break;
            }
        }
    }
}

}  // namespace

const char* const BuildInfFile::includeName = "dummy_component_name_for_include";

BuildInfFile::BuildInfFile() = default;

BuildInfFile::BuildInfFile(const std::string& path, const std::string& config) : config(config) {
    // The config is set before this call because messages raised while reading name it. If reading
    // throws, the record never comes into being, so its pointers to packages deleted by the reader
    // cannot be reached.
    Reader(*this, path).read();
}

BuildInfFile::~BuildInfFile() = default;
