/*
 * Shows where the ports files come from and lets the user change the locations, the updating and
 * the tarball. run() ties letters to the ask methods and leaves the loop to runPageChoices(),
 * which draws the page again after each action, so a new value is seen at once. The state passed
 * between asking and drawing is distfiles, cvsupHost and portsTarball.
 */
#include "TextDlgFreeBSDPorts.h"

#include "../common/Messages.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/error.h"

namespace {

// The page draws the locations with this reader and the ports configurator passes them on
// to make: an answer must read back as it was meant.
bool readableLocations(const std::string& text) {
    // Text can be refused in two ways: the reader throws, or it finishes but reports a quote left
    // open.
    try {
        return !SpaceSeparatedValues(text).unclosedQuote;
    } catch (const error&) {
        return false;
    }
}

}  // namespace

TextDlgFreeBSDPorts::~TextDlgFreeBSDPorts() = default;

void TextDlgFreeBSDPorts::show() {
    showHeader(Messages::getMessage("ports_page_hdr"));
    std::string page;
    if (!portsTarball.empty()) {
        page += Messages::getMessage("ports_page_body1") + "\n  " + portsTarball + "\n\n" +
                Messages::getMessage("ports_page_body15") + "\n  " + portsDir + "\n\n";
    }
    page += Messages::getMessage("ports_page_body2") + "\n";
    if (distfiles.empty()) {
        page += "  " + Messages::getMessage("ports_default_sites") + "\n";
    } else {
        // Splits with the reader that askDistfiles() tested the answer with, so each location gets
        // its own line.
        for (const std::string& location : SpaceSeparatedValues(distfiles)) page += "  " + location + "\n";
    }
    page += "\n" + Messages::getMessage("ports_page_body3") + "\n";
    if (cvsupHost.empty())
        page += "  " + Messages::getMessage("ports_donot_update") + "\n\n";
    else
        page += "  " + Messages::placeValue("ports_update_by", cvsupHost) + "\n\n";
    page += "\n" + Messages::getMessage("ports_page_bottom1");
    // The same condition under which run() adds S; the two must agree, or the page would offer a
    // letter that is refused.
    if (!portsTarball.empty()) page += Messages::getMessage("ports_page_bottom2");
    print(page + Messages::getMessage("ports_page_bottom3"));
}

void TextDlgFreeBSDPorts::askDistfiles() {
    for (;;) {
        const std::string answer = askString(Messages::getMessage("ports_enter_urls_sep_by_spaces"), "");
        // The default is empty, so Enter alone arrives here and keeps the locations as they are.
        if (answer.empty()) return;
        if (readableLocations(answer)) {
            // Stored as typed, quotes included, because show() splits the text again on each
            // drawing.
            distfiles = answer;
            return;
        }
        print(Messages::getMessage("wizard_invalid_input") + "\n");
    }
}

void TextDlgFreeBSDPorts::askTarball() {
    const std::string answer = askString(Messages::getMessage("ports_enter_fileurl"), "");
    if (!answer.empty()) portsTarball = answer;
}

int TextDlgFreeBSDPorts::run() {
    // The lambdas capture this and are used only while runPageChoices() runs, so they do not
    // outlive the page.
    std::vector<PageAction> actions = {{'M', [this] { askDistfiles(); }}, {'U', [this] { askPortsUpdate(); }}};
    // The source letter only with a tarball to change; no answer on this page empties it.
    if (!portsTarball.empty()) actions.push_back({'S', [this] { askTarball(); }});
    return runPageChoices([this] { show(); }, actions);
}
