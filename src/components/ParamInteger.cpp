#include "ParamInteger.h"

#include "../common/error.h"
#include "../common/utils.h"

ParamInteger::ParamInteger(VnComponent* owner, const std::string& id, const std::string& min, const std::string& max)
    : Param(owner, id), min(min), max(max) {}

ParamInteger::~ParamInteger() = default;

std::string ParamInteger::getType() const { return "integer"; }

bool ParamInteger::validate(const std::string& text) {
    try {
        const int value = stringToInt(text);
        // A bound that does not read as a number admits nothing, as for floats.
        if (!min.empty() && value < stringToInt(min)) return false;
        if (!max.empty() && value > stringToInt(max)) return false;
        return true;
    } catch (const error&) {
        return false;
    }
}
