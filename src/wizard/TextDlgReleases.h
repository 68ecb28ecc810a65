#ifndef VN_WIZARD_TEXTDLGRELEASES_H
#define VN_WIZARD_TEXTDLGRELEASES_H

#include <string>
#include <vector>

#include "DlgReleases.h"
#include "TextDialog.h"

class Release;

// The releases page on the console: the products that have a release for this system as a
// numbered list, one header per product (per run of adjacent releases of a product) whose
// release lines show only while it is expanded. A number toggles its line; N, P, Q.
class TextDlgReleases : public DlgReleases, public TextDialog {
public:
    // A product header (productId set, release null) or a release line (release set,
    // productId empty).
    struct Item {
        const Release* release = nullptr;
        bool expanded = false;
        std::string productId;
        std::string productName;
    };

    // Builds the list and the initial selection: a product with an installed release starts
    // expanded with that release (or, when it is not listed, its first listed one) selected.
    TextDlgReleases(BuildManager* buildManager, Repository* repository);
    ~TextDlgReleases() override;
    int run() override;

    void show();
    // Acts on the line shown with number n: folds (and deselects) or expands (and selects) a
    // product, or selects a release.
    void toggleItem(int n);

    std::vector<Item> items;
};

#endif
