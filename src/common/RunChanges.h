#ifndef VN_COMMON_RUNCHANGES_H
#define VN_COMMON_RUNCHANGES_H

#include <string>
#include <vector>

#include "HostWorkVerdict.h"
#include "error.h"

// What this run has changed on the host so far, for the ends that would otherwise say that
// nothing was: a run that meets a package tool (or what an earlier run left working) past its
// bound ends before its package step, yet it may have completed the package work an earlier
// run left half done, run owed set-ups, put its bootstrap packages in place and run its PREP
// actions by then. Each is noted where it is done, once its command is under way (whether it
// then succeeds or not, it may have changed the host); the end past the bound names them, and
// only an end with nothing noted says that nothing was changed.
//
// One record per process, shared by the installation thread of web mode and the main thread.
// An installation's own end (success or its failure) says how it went, so the record starts
// afresh once an installation has ended: a later installation of a wizard that stays names only
// what came after it.
class RunChanges {
public:
    enum class Change {
        // dpkg's configuration or apt's reinstall of packages left half done (package names).
        completed,
        // A package step of the run: its bootstrap packages come first, and debconf's licence
        // answers for the packages it installs (package names). Also what a configurator
        // installs, upgrades or removes as it prepares the host's package tool, on hosts whose
        // package step never says that only its rest did not start (not dpkg's): yum's update of
        // itself, the FreeBSD tools (package or port names).
        packages,
        // The installation's PREP actions (the releases whose actions ran).
        prepActions,
        // A set-up that an earlier run owed (the releases).
        owedSetUp,
        // apt's package lists refreshed (the command; the sentence names none).
        packageLists,
    };
    // One kind of change and what it touched, each name once, in the order they came.
    struct Item {
        Change change;
        std::vector<std::string> names;
    };

    // Notes a change of `names`; nothing when there are none (a change touches something).
    static void note(Change change, const std::vector<std::string>& names);
    // The changes noted, one item per kind in the order each kind first came.
    static std::vector<Item> items();
    // An installation has ended and its end was said.
    static void clear();

    // Which end the wait gives: a run's, the package step's (dpkg's lock met once the lists are
    // refreshed and nothing of the packages was changed yet: a package tool's words there say
    // that the lists are), or a page's of web mode, which looks again at the next request.
    enum class Form { run, packageStep, pages };
    // The text of the end of a wait past the run's bound: what still works (`what`, of kind
    // `kind` as the verdict has it), what the run changed before (`changes`), and the way on.
    // Without changes, the words of a run that changed nothing.
    static std::string pastBoundText(HostWork::Kind kind, const std::string& what, Form form,
                                     const std::vector<Item>& changes);
    // That end as the error that ends the run (4,2,1,2), with what the record holds now.
    static error pastBound(HostWork::Kind kind, const std::string& what, Form form);
};

#endif
