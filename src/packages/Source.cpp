/*
 * Ties a package origin to its repository from construction to destruction, and guards the two
 * reading steps with flags.
 */
#include "Source.h"

#include "Package.h"
#include "Repository.h"

Source::Source(Repository* repository) : repository(repository), briefRead(false), fullRead(false), priority(500) {
    this->repository->registerSource(this);
}

Source::~Source() {
    repository->unregisterSource(this);
    dropPackages();
}

bool Source::isRemote() const { return false; }

bool Source::systemVersionOf(const std::string&, std::string&) { return false; }

std::ostream& Source::print(std::ostream& out) const {
    return out << "Package_source_" << static_cast<const void*>(this);
}

void Source::getBrief() {
    if (briefRead) return;
    doGetBrief();
    briefRead = true;
}

void Source::getFull() {
    if (!briefRead) getBrief();
    if (fullRead) return;
    doGetFull();
    fullRead = true;
}

// The read flags stay set, so a later getBrief() does not bring the packages back.
void Source::dropPackages() {
    for (Package* p : repository->pkgList)
        if (p->getSource() == this) p->setType('z');
    // Removal waits until the loop has ended, since it changes the list being walked.
    repository->removeMarkedPackages();
}
