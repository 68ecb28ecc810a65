#ifndef VN_TESTS_SUPPORT_EXAMPLEWIZARDANSWERS_H
#define VN_TESTS_SUPPORT_EXAMPLEWIZARDANSWERS_H

// Conversations with the console wizard over the example update source (examples/update-source).

#include <string>
#include <utility>
#include <vector>

namespace testutil {

// A step: the text a page shows, and the keys typed once it reads its input (Enter follows).
typedef std::pair<std::string, std::string> WizardAnswer;

// From the releases page: the example's release is chosen.
inline std::vector<WizardAnswer> exampleReleaseAnswers() { return {{"Product versions", "1"}, {"Product versions", ""}}; }

// After that, every page with its default answer, up to the start of the installation.
inline std::vector<WizardAnswer> exampleInstallationAnswers() {
    return {{"Select the installation type for Vantrell Example", ""},
            {"Disk space", ""},
            {"Component settings", "N"},
            {"Greeting [Hello]:", ""},
            {"Port [8080]:", ""},
            {"R) Redefine the values I just entered", ""},
            {"Packages to install", "N"}};
}

}  // namespace testutil

#endif
