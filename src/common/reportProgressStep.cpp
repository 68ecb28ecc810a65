/*
 * Records a step in the progress record, then logs its title at level 0.
 */
#include "reportProgressStep.h"

#include <ostream>

#include "Log.h"
#include "Progress.h"

void reportProgressStep(const std::string& id, const std::string& title) {
    Progress().step(id, title);
    Log(0) << title << std::endl;
}
