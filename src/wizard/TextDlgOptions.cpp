/*
 * Summarises how many components have complete settings, then walks the settings and asks for
 * values on the console. `show` works out `mode`, and `run` reads it to decide which letters lead
 * to `askAll`, so `show` must come first on each round. `askAll` hands one Asker to the parameter
 * manager, which calls it back for the settings it reaches; the Asker groups them by component and
 * puts a question after each group. Asking a component again abandons the rest of the walk and
 * starts a new one from that component's first asked setting, with the same Asker.
 */
#include "TextDlgOptions.h"

#include <boost/format.hpp>

#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "../components/Param.h"
#include "../components/ParamBool.h"
#include "../components/ParamEnum.h"
#include "../components/ParamHidden.h"
#include "../components/ParamInteger.h"
#include "../components/ParamPassword.h"
#include "../components/ParamStatic.h"
#include "../components/ParamString.h"
#include "../components/SubParams.h"
#include "../components/VnComponent.h"

namespace {

// A bound of a setting as its description writes it, read as the setting reads it; false for a
// bound that reads as no number (which admits no value at all).
bool boundOf(const std::string& text, int& value) {
    // No bound: `value` keeps what the caller put there, and callers test the text for emptiness
    // before they quote a number.
    if (text.empty()) return true;
    try {
        value = stringToInt(text);
        return true;
    } catch (const error&) {
        return false;
    }
}

// The refusal of `param`'s last answer where its description gives no words for one: what the
// setting takes, where the description bounds it and the bounds are what refused the answer (an
// integer's range, a text's length); else only that the value was refused.
std::string refusalWithoutWords(const Param& param) {
    const std::string refused = Messages::getMessage("options_value_refused");
    if (const auto* integer = dynamic_cast<const ParamInteger*>(&param)) {
        int min = 0, max = 0;
        if (!boundOf(integer->getMin(), min) || !boundOf(integer->getMax(), max)) return refused;
        const bool from = !integer->getMin().empty(), upTo = !integer->getMax().empty();
        if (from && upTo)
            return Messages::fill("options_refused_integer_between", {std::to_string(min), std::to_string(max)});
        if (from) return Messages::fill("options_refused_integer_from", std::to_string(min));
        if (upTo) return Messages::fill("options_refused_integer_up_to", std::to_string(max));
        return Messages::getMessage("options_refused_integer");
    }
    if (const auto* text = dynamic_cast<const ParamString*>(&param)) {
        int min = 0, max = 0;
        // A length below 0 admits nothing either.
        if (!boundOf(text->getMinLength(), min) || !boundOf(text->getMaxLength(), max) || min < 0 || max < 0)
            return refused;
        const bool from = !text->getMinLength().empty(), upTo = !text->getMaxLength().empty();
        // Lengths count bytes, as the check does.
        const size_t length = param.getInput().size();
        // Bounds are quoted only when the length breaks one. With 3 and 8, "ab" (2 bytes) gets the
        // length message, while a 5-byte answer was refused for some other reason and gets the
        // plain one. The casts cannot wrap, since negative bounds have already returned.
        if (!(from && length < static_cast<size_t>(min)) && !(upTo && length > static_cast<size_t>(max)))
            return refused;
        if (from && upTo)
            return Messages::fill("options_refused_length_between", {std::to_string(min), std::to_string(max)});
        if (from) return Messages::fill("options_refused_length_from", std::to_string(min));
        return Messages::fill("options_refused_length_up_to", std::to_string(max));
    }
    return refused;
}

// Offers the answer; a refusal is explained and answers false.
bool offer(Param& param, const std::string& answer) {
    if (param.setValue(answer)) return true;
    // A description may give no words for a refusal: an empty line would read as if the
    // question came again for no reason.
    std::string refusal = param.getErrorMessage().empty() ? refusalWithoutWords(param) : param.getErrorMessage();
    if (!param.getValidationMessage().empty()) refusal += " - " + param.getValidationMessage();
    TextDialog::print(refusal + "\n");
    return false;
}

void listedOnly(TextDialog& dialog) { dialog.waitForEnter(Messages::getMessage("wizard_listed_only")); }

}  // namespace

TextDlgOptions::~TextDlgOptions() = default;

void TextDlgOptions::show() {
    showHeader(Messages::getMessage("options_page_hdr"));
    const int configured = paramManager->countConfiguredComponents();
    const int ready = paramManager->countReadyComponents();
    // One component has a sentence of its own.
    std::string page = configured == 1 ? Messages::getMessage("options_page_one_component")
                                       : Messages::placeValue("options_page_body1", std::to_string(configured),
                                                              Messages::Side::Before);
    // Tested before equality, so 0 ready of 0 configured gives mode 1, not 0. With 5 configured
    // and 2 ready the last branch reports 3 and sets mode 2.
    if (ready == 0) {
        page += Messages::getMessage("options_page_body3") + "\n" + Messages::getMessage("options_page_bottom");
        mode = 1;
    } else if (configured == ready) {
        page += Messages::getMessage("options_page_body4") + "\n" + Messages::getMessage("options_page_bottom3");
        mode = 0;
    } else {
        page += (boost::format(Messages::getMessage("options_page_body2")) % (configured - ready)).str() +
                Messages::getMessage("options_page_bottom2");
        mode = 2;
    }
    print(page);
}

int TextDlgOptions::run() {
    for (;;) {
        show();
        const Choice choice = readChoice('N');
        // A number becomes 0, which matches no case and ends in the `listedOnly` reply, as does R
        // or U in a mode that has no use for it.
        const char letter = choice.isNumber ? 0 : choice.letter;
        switch (letter) {
            case 'L':
                return PageResult::previous;
            case 'N':
                if (mode == 0) return PageResult::next;
                // Mode 1 or 2: N goes through the settings that have a value as well; only U in
                // mode 2 limits the walk to unset ones.
                return askAll(false);
            case 'Q':
                return PageResult::quit;
            case 'R':
                if (mode == 0) return askAll(false);
                break;
            case 'U':
                if (mode == 2) return askAll(true);
                if (mode == 0) return askAll(false);
                break;
            default:
                break;
        }
        listedOnly(*this);
    }
}

int TextDlgOptions::askAll(bool undefinedOnly) {
    // One Asker serves all passes: `firstParam` tells the next pass where to start and `asked`
    // which settings to repeat, so neither is reset with the fields below.
    Asker asker(undefinedOnly);
    do {
        asker.componentCount = 0;
        // Left set, the repeated component would look like the one already open and get no
        // heading.
        asker.currentComponent = nullptr;
        asker.redo = false;
        paramManager->visit(asker, asker.firstParam, true);
    } while (asker.redo);
    return PageResult::next;
}

TextDlgOptions::Asker::Asker(bool undefinedOnly_)
    : currentComponent(nullptr), componentCount(0), redo(false), undefinedOnly(undefinedOnly_) {}

TextDlgOptions::Asker::~Asker() = default;

void TextDlgOptions::Asker::visit(const std::shared_ptr<Param>& param) {
    // `visit` returns nothing that could stop the walk, so after a redo request the remaining
    // calls must pass without asking.
    if (redo) return;
    if (param->is_readonly()) return;
    // In a redo the settings just answered are set by now; without `asked` an undefined-only walk
    // would pass over them and the repeat would not ask them.
    if (undefinedOnly && !asked.count(param.get())) {
        // A choice already made is not asked again; the walk still enters its branch, whose
        // own settings answer for themselves. Groups hold no value: their heading stays.
        const bool answered = dynamic_cast<SubParams*>(param.get()) ? param->hasOwnValue() : param->isSet();
        if (answered) return;
    }
    // Where a setting lists several components, the first alone decides its heading. The list must
    // not be empty.
    VnComponent* component = param->getComponents().front().checked();
    if (component != currentComponent) {
        // A change of component is the sign that the previous one is finished. On a redo this
        // returns before `firstParam` moves on, so the next pass starts at the component just
        // finished.
        if (currentComponent) {
            askComponentDone();
            if (redo) return;
        }
        ++componentCount;
        currentComponent = component;
        firstParam = param;
        print("\n\n" + std::to_string(componentCount) + ") Component: " + component->name + "\n\n");
    }
    asked.insert(param.get());
    askParam(param);
}

void TextDlgOptions::Asker::end() {
    // No further component follows to trigger the question for the last one. After a redo request
    // it must not be asked again; with nothing visited `askComponentDone` returns at once.
    if (!redo) askComponentDone();
}

void TextDlgOptions::Asker::askComponentDone() {
    if (!currentComponent) return;
    for (;;) {
        print((boost::format(Messages::getMessage("options_page_body5")) % currentComponent->name).str());
        const Choice choice = readChoice('N');
        if (!choice.isNumber && choice.letter == 'N') return;
        if (!choice.isNumber && choice.letter == 'R') {
            redo = true;
            return;
        }
        listedOnly(*this);
    }
}

void TextDlgOptions::Asker::askParam(const std::shared_ptr<Param>& param) {
    Param& p = *param;
    // The value accepted earlier (a branching setting's own, whatever its branch holds),
    // else the default.
    const std::string current =
        p.hasOwnValue() ? p.getStoredValue() : (p.hasDefaultValue() ? p.getDefault() : std::string());

    if (auto* list = dynamic_cast<ParamEnum*>(&p)) {
        print(p.getDescription() + "\n");
        const ParamEnum::Choices& choices = list->getChoices();
        std::string lines;
        // Counts from 1. It stays 1 when `current` matches no choice; with keys a, b, c and c
        // current it becomes 3, and N then stores choices[2].
        int offered = 1;
        for (size_t i = 0; i < choices.size(); ++i) {
            lines += "  " + std::to_string(i + 1) + ") " + choices[i].second + "\n";
            if (choices[i].first == current) offered = static_cast<int>(i) + 1;
        }
        printLines(lines);
        // Nothing could be accepted.
        if (choices.empty()) return;
        for (;;) {
            print((boost::format(Messages::getMessage("options_page_body7")) % offered).str());
            const Choice choice = readChoice('N');
            if (choice.isNumber && choice.number >= 1 && choice.number <= static_cast<int>(choices.size())) {
                p.setValue(choices[choice.number - 1].first);
                return;
            }
            if (!choice.isNumber && choice.letter == 'N') {
                p.setValue(choices[offered - 1].first);
                return;
            }
            listedOnly(*this);
        }
    }
    if (dynamic_cast<ParamBool*>(&p)) {
        print(p.getDescription() + "\n");
        // A value of true or false is offered as yes or no; another value, such as an empty one,
        // is shown unchanged.
        const std::string shown = current == "true" ? "yes" : current == "false" ? "no" : current;
        while (!offer(p, askString(p.getName(), shown))) {
        }
        return;
    }
    if (dynamic_cast<SubParams*>(&p)) {
        print("\n\n --- " + p.getDescription() + " ---\n\n");
        return;
    }
    if (dynamic_cast<ParamPassword*>(&p)) {
        print(p.getDescription() + "\n");
        while (!offer(p, askPassword(p.getName(), current))) {
        }
        return;
    }
    if (dynamic_cast<ParamStatic*>(&p)) {
        const std::string text = p.getDefault();
        print("\n" + p.getDescription() + "\n");
        printLines(p.getName() + ": " + text + "\n\n");
        // Nothing is asked; the text shown is also handed to the setting as its value.
        p.setValue(text);
        return;
    }
    if (dynamic_cast<ParamHidden*>(&p)) {
        p.setValue(p.getDefault());
        return;
    }
    print(p.getDescription() + "\n");
    while (!offer(p, askString(p.getName(), current))) {
    }
}
