#ifndef VN_WEBUI_SCRIPTNAMES_H
#define VN_WEBUI_SCRIPTNAMES_H

#include <map>
#include <set>
#include <string>

// The script identifiers of one generated page. Keys come from the catalogue (product ids,
// group names, setting ids) and may hold "-", "." or blanks: each key gets scriptIdentifier of
// itself, and a key whose identifier another key has taken already gets "_2", "_3"... in the
// order the page asks. The same key always gives the same identifier.
class ScriptNames {
public:
    const std::string& operator()(const std::string& key);

private:
    std::map<std::string, std::string> byKey;
    std::set<std::string> taken;
};

#endif
