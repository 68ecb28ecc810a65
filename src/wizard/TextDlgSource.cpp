/*
 * Shows the package source and the target directory in use and lets the user change either.
 * `changeSource` and `changeTarget` write the fields that `show` reads, and `run` hands all three
 * to the shared page loop, tying the first two to S and T.
 */
#include "TextDlgSource.h"

#include "../common/Messages.h"
#include "../settings/Options.h"

TextDlgSource::~TextDlgSource() = default;

void TextDlgSource::show() {
    showHeader(Messages::getMessage("source_page_hdr"));
    print(Messages::getMessage("source_page_body") + "\n\n" + Messages::getMessage("wizard_current_settings") + "\n");
    const bool local = isAbsolutePath(source);
    const char* origin = "source_from_network";
    // The default server's address is tested first; what is neither that nor an absolute path
    // counts as network.
    if (static_cast<const std::string&>(source) == defaultUpdateServerUrl)
        origin = "source_from_tarnix";
    else if (local)
        origin = "source_from_local";
    const std::string originText = Messages::getMessage(origin);
    // Products and system packages always come from the same place. The settings' lines stand
    // alone: a target directory too long for a row does not take the next line in.
    std::string settings = Messages::placeValue("source_product_source", originText) + "\n" +
                           Messages::placeValue("source_system_source", originText) + "\n";
    if (!local) settings += Messages::getMessage("source_target_dir") + targetDir + "\n";
    printLines(settings);
    print("\n" + Messages::getMessage("source_page_bottom"));
}

void TextDlgSource::changeSource() {
    print("\n" + Messages::getMessage("source_select_source"));
    int number = 0;
    for (;;) {
        const Choice choice = readChoice('N');
        // Letters, N included, and numbers outside 1 to 3 repeat the question, so the branches
        // below can take a last `else` to mean 3.
        if (choice.isNumber && choice.number >= 1 && choice.number <= 3) {
            number = choice.number;
            break;
        }
        print(Messages::getMessage("wizard_listed_only") + "\n");
    }
    if (number == 1) {
        source = SourceUrl(askPath(Messages::getMessage("source_enter_path"), targetDir, true));
    } else if (number == 2) {
        source = SourceUrl(defaultUpdateServerUrl);
    } else {
        const std::string url = askString(Messages::getMessage("source_enter_url"), "");
        // An empty answer falls back to the default server, the same result as choice 2.
        source = SourceUrl(url.empty() ? std::string(defaultUpdateServerUrl) : url);
    }
}

void TextDlgSource::changeTarget() {
    targetDir = askPath(Messages::getMessage("source_enter_target"), targetDir, false);
}

int TextDlgSource::run() {
    return runPageChoices([this] { show(); },
                          {{'S', [this] { changeSource(); }}, {'T', [this] { changeTarget(); }}});
}
