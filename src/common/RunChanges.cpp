#include "RunChanges.h"

#include <algorithm>
#include <mutex>

#include "Messages.h"

namespace runchanges {

std::mutex lock;
std::vector<RunChanges::Item> noted;

const char* sentenceKey(RunChanges::Change change) {
    switch (change) {
        case RunChanges::Change::completed: return "run_changed_completed";
        case RunChanges::Change::packages: return "run_changed_packages";
        case RunChanges::Change::prepActions: return "run_changed_prep_actions";
        case RunChanges::Change::owedSetUp: return "run_changed_owed_setup";
        case RunChanges::Change::packageLists: return "run_changed_package_lists";
    }
    return "run_changed_packages";
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
    return all;
}

}  // namespace runchanges

void RunChanges::note(Change change, const std::vector<std::string>& names) {
    using namespace runchanges;
    if (names.empty()) return;
    const std::lock_guard<std::mutex> hold(lock);
    auto item = std::find_if(noted.begin(), noted.end(), [&](const Item& i) { return i.change == change; });
    if (item == noted.end()) item = noted.insert(noted.end(), Item{change, {}});
    for (const std::string& name : names)
        if (std::find(item->names.begin(), item->names.end(), name) == item->names.end()) item->names.push_back(name);
}

std::vector<RunChanges::Item> RunChanges::items() {
    const std::lock_guard<std::mutex> hold(runchanges::lock);
    return runchanges::noted;
}

void RunChanges::clear() {
    const std::lock_guard<std::mutex> hold(runchanges::lock);
    runchanges::noted.clear();
}

std::string RunChanges::pastBoundText(HostWork::Kind kind, const std::string& what, Form form,
                                      const std::vector<Item>& changes) {
    // Each end's key where nothing was changed, and where something was.
    struct Keys {
        const char* unchanged;
        const char* changed;
    };
    const bool pages = form == Form::pages;
    const bool packageTool = kind == HostWork::Kind::packageTool;
    // A package step whose own packages went in before its wait (its bootstrap packages) did
    // start: only the rest of it did not.
    bool packagesChanged = false;
    for (const Item& item : changes)
        packagesChanged = packagesChanged || (item.change == Change::packages && !item.names.empty());
    // A package tool has no page form: web mode's pages never wait for one, its installation does.
    const Keys keys =
        packageTool
            ? (form == Form::packageStep
                   ? Keys{"err_package_step_not_started", packagesChanged ? "err_package_step_rest_not_started_changed"
                                                                          : "err_package_step_not_started_changed"}
                   : Keys{"err_package_tool_still_working", "err_package_tool_still_working_changed"})
        : kind == HostWork::Kind::leftScript
            ? (pages ? Keys{"err_left_work_still_working_web", "err_left_work_still_working_web_changed"}
                     : Keys{"err_left_work_still_working", "err_left_work_still_working_changed"})
            : (pages ? Keys{"err_earlier_run_still_working_web", "err_earlier_run_still_working_web_changed"}
                     : Keys{"err_earlier_run_still_working", "err_earlier_run_still_working_changed"});
    std::string said;
    for (const Item& item : changes) {
        if (item.names.empty()) continue;
        // A package tool met at the package step: its own words say that the lists are refreshed.
        if (item.change == Change::packageLists && packageTool && form == Form::packageStep) continue;
        // Sentences stand a blank apart, but after a full-width stop (Chinese, Japanese), which
        // carries its own space.
        const bool fullWidthEnd = !said.empty() && static_cast<unsigned char>(said.back()) >= 0x80;
        said += (said.empty() || fullWidthEnd ? "" : " ") +
                Messages::fill(runchanges::sentenceKey(item.change), runchanges::joined(item.names));
    }
    if (said.empty()) return Messages::fill(keys.unchanged, what);
    return Messages::fill(keys.changed, {what, said});
}

error RunChanges::pastBound(HostWork::Kind kind, const std::string& what, Form form) {
    // The host is as consistent as the changes named left it, and the run may well go through
    // once what works has ended.
    return error(4, 2, 1, 2) << pastBoundText(kind, what, form, items());
}
