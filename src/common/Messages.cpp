#include "Messages.h"

#include <atomic>
#include <boost/format.hpp>
#include <cassert>
#include <locale>
#include <memory>
#include <mutex>

#include "Log.h"

namespace {

// One mutex guards lookups, the insertion of missing keys and the swap of the catalogue.
// Replaced catalogues are kept, so a text reference handed out earlier never dangles; a
// language chosen again takes its catalogue back instead of building another, so switching
// to and fro costs nothing. Nothing logs while holding the mutex: a Log statement that looks a
// key up already holds the log's lock, so logging under this one could deadlock against
// another thread.
struct CatalogueState {
    std::mutex mutex;
    Messages::messages_rep* current = nullptr;
    std::vector<std::unique_ptr<Messages::messages_rep>> all;
    // By the locale the catalogue answers with (getLocale).
    std::map<std::string, Messages::messages_rep*> byLocale;
};

std::atomic<Messages::MissingKeyObserver> missingKeyObserver{nullptr};

CatalogueState& catalogue() {
    static CatalogueState* s = new CatalogueState;
    return *s;
}

void writeWarnings(const std::vector<std::pair<int, std::string>>& lines) {
    for (const auto& l : lines) Log(l.first) << l.second;
}

// Installs `rep` as the current catalogue. With `onlyIfNone`, a catalogue that another thread
// installed first wins and `rep` is dropped; returns whether `rep` became current.
bool install(std::unique_ptr<Messages::messages_rep> rep, bool onlyIfNone) {
    CatalogueState& s = catalogue();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (onlyIfNone && s.current) return false;
    s.current = rep.get();
    s.byLocale.emplace(rep->locale, rep.get());
    s.all.push_back(std::move(rep));
    return true;
}

// Makes the kept catalogue of `locale` current; false when there is none yet.
bool reuse(const std::string& locale) {
    CatalogueState& s = catalogue();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto kept = s.byLocale.find(locale);
    if (kept == s.byLocale.end()) return false;
    s.current = kept->second;
    return true;
}

struct Language {
    const char* id;
    const char* name;
};
const Language languages[] = {
    {"en_US", "English"},  {"de_DE", "German"},   {"es_ES", "Spanish"}, {"fr_FR", "French"},
    {"it_IT", "Italian"},  {"ja_JP", "Japanese"}, {"nl_NL", "Dutch"},   {"ru_RU", "Russian"},
    {"zh_CN", "Chinese"},  {"zh_TW", "Chinese TW"},
};

// The names the English catalogue answers to as they are; any other name that is not a
// translation's gets English under "en_US".
bool isEnglishName(const std::string& name) {
    return name == "C" || name == "POSIX" || name == "en_US" || name == "en_US.UTF-8";
}

typedef Messages::messages_rep Rep;
typedef void (Rep::*Loader)();
struct Translation {
    const char* name;
    Loader console, web, errors;
    Loader places;  // where the language's sentences put appended values; may be null
};
const Translation translations[] = {
    {"de_DE.UTF-8", &Rep::loadConsoleDe, &Rep::loadWebDe, &Rep::loadErrorsDe, nullptr},
    {"es_ES.UTF-8", &Rep::loadConsoleEs, &Rep::loadWebEs, &Rep::loadErrorsEs, nullptr},
    {"fr_FR.UTF-8", &Rep::loadConsoleFr, &Rep::loadWebFr, &Rep::loadErrorsFr, nullptr},
    {"it_IT.UTF-8", &Rep::loadConsoleIt, &Rep::loadWebIt, &Rep::loadErrorsIt, nullptr},
    {"ja_JP.UTF-8", &Rep::loadConsoleJa, &Rep::loadWebJa, &Rep::loadErrorsJa, &Rep::loadPlacesJa},
    {"nl_NL.UTF-8", &Rep::loadConsoleNl, &Rep::loadWebNl, &Rep::loadErrorsNl, nullptr},
    {"ru_RU.UTF-8", &Rep::loadConsoleRu, &Rep::loadWebRu, &Rep::loadErrorsRu, nullptr},
    {"zh_CN.UTF-8", &Rep::loadConsoleZhCn, &Rep::loadWebZhCn, &Rep::loadErrorsZhCn, &Rep::loadPlacesZhCn},
    {"zh_TW.UTF-8", &Rep::loadConsoleZhTw, &Rep::loadWebZhTw, &Rep::loadErrorsZhTw, &Rep::loadPlacesZhTw},
};

const Translation* translationNamed(const std::string& name) {
    for (const Translation& t : translations)
        if (name == t.name) return &t;
    return nullptr;
}

// The locale a catalogue built for `name` answers with.
std::string catalogueLocale(const std::string& name) {
    return isEnglishName(name) || translationNamed(name) ? name : "en_US";
}

void unsupportedWarnings(const std::string& name, std::vector<std::pair<int, std::string>>& lines) {
    lines.emplace_back(1, "Warning: Locale " + Log::escapedName(name) + " is not supported, used en_US.\n");
    lines.emplace_back(1,
                       "Supported non-english locales is: en_US.UTF-8 de_DE.UTF-8 es_ES.UTF-8 fr_FR.UTF-8, "
                       "it_IT.UTF-8 ja_JP.UTF-8, nl_NL.UTF8 ru_RU.UTF8 zh_CN.UTF-8, zh_TW.UTF-8\n");
}

}  // namespace

Messages::messages_rep::messages_rep(const std::string& localeName) : locale(catalogueLocale(localeName)) {
    loadConsoleEn();
    loadWebEn();
    loadErrorsEn();

    if (locale != localeName) {
        unsupportedWarnings(localeName, buildWarnings);
    } else if (const Translation* t = translationNamed(localeName)) {
        (this->*t->console)();
        (this->*t->web)();
        (this->*t->errors)();
        if (t->places) (this->*t->places)();
    }
}

std::string& Messages::messages_rep::getMessage(const char* key, bool* added) {
    assert(key);
    auto it = map.find(key);
    if (it != map.end()) {
        if (added) *added = false;
        return it->second;
    }
    if (added) *added = true;
    return map[key] = std::string(key) + "_(non_localized)";
}

void Messages::instance() {
    {
        CatalogueState& s = catalogue();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.current) return;
    }
    std::vector<std::pair<int, std::string>> lines;
    std::string name;
    try {
        name = std::locale("").name();
        lines.emplace_back(2, "Environment locale name is '" + Log::escapedName(name) + "'\n");
    } catch (const std::exception&) {
        lines.emplace_back(1,
                           "Can't create locale object, check your locale settings.\n"
                           "Vantrell will use en_US locale.\n");
        name.clear();
    }
    std::unique_ptr<messages_rep> rep(new messages_rep(name));
    lines.insert(lines.end(), rep->buildWarnings.begin(), rep->buildWarnings.end());
    if (install(std::move(rep), true)) writeWarnings(lines);
}

namespace {

// The text of `key` in the current catalogue and, from the same catalogue, the place of the
// value (`tail` null when the language has none for the key), and the line form of the key.
struct Lookup {
    const std::string* text = nullptr;
    const std::string* tail = nullptr;
    const std::string* lineForm = nullptr;
};

Lookup lookUp(const char* key) {
    assert(key);
    Messages::instance();
    bool added = false;
    Lookup found;
    {
        CatalogueState& s = catalogue();
        std::lock_guard<std::mutex> lock(s.mutex);
        found.text = &s.current->getMessage(key, &added);
        auto tail = s.current->places.find(key);
        if (tail != s.current->places.end()) found.tail = &tail->second;
        auto form = s.current->lineForms.find(key);
        if (form != s.current->lineForms.end()) found.lineForm = &form->second;
    }
    if (added) {
        Log(1) << "Warning: unlocalized key " << key << "\n";
        if (Messages::MissingKeyObserver observer = missingKeyObserver.load()) observer(key);
    }
    return found;
}

bool textEndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const std::string& Messages::getMessage(const char* key) { return *lookUp(key).text; }

std::pair<std::string, std::string> Messages::aroundValue(const char* key, Side side) {
    const Lookup found = lookUp(key);
    const std::string& text = *found.text;
    // A place that is not the end of the text (a table out of step with its texts) would cut
    // the sentence apart: the English join is the safer reading.
    if (found.tail && textEndsWith(text, *found.tail))
        return {text.substr(0, text.size() - found.tail->size()), *found.tail};
    if (side == Side::Before) return {std::string(), text};
    return {text, std::string()};
}

std::string Messages::placeValue(const char* key, const std::string& value, Side side) {
    const std::pair<std::string, std::string> around = aroundValue(key, side);
    return around.first + value + around.second;
}

std::string Messages::lineAround(const char* firstKey, const std::string& value, const char* secondKey,
                                 const std::string& secondText) {
    const Lookup first = lookUp(firstKey);
    const std::string second = secondKey ? getMessage(secondKey) : secondText;
    if (!first.lineForm) return *first.text + value + second;
    // Pieces are substituted in one pass over the form, so braces inside a value or a text
    // are written as they are.
    const std::string form = *first.lineForm;
    std::string out;
    for (size_t i = 0; i < form.size();) {
        const size_t open = form.find('{', i);
        if (open == std::string::npos) {
            out.append(form, i, std::string::npos);
            break;
        }
        out.append(form, i, open - i);
        const size_t close = form.find('}', open);
        const std::string name = close == std::string::npos ? std::string() : form.substr(open + 1, close - open - 1);
        if (name == "first")
            out += *first.text;
        else if (name == "first-before")
            out += aroundValue(firstKey).first;
        else if (name == "value")
            out += value;
        else if (name == "second")
            out += second;
        else if (name == "second-placed")
            out += secondKey ? placeValue(secondKey, value, Side::Before) : value + second;
        else {
            out += '{';
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return out;
}

std::string Messages::fill(const char* key, const std::string& value) {
    return fill(key, std::vector<std::string>{value});
}

std::string Messages::fill(const char* key, const std::vector<std::string>& values) {
    const std::string& text = getMessage(key);
    boost::format f(text);
    f.exceptions(boost::io::all_error_bits ^ (boost::io::too_many_args_bit | boost::io::too_few_args_bit));
    try {
        for (const std::string& value : values) f % value;
        return f.str();
    } catch (const boost::io::format_error&) {
        return text;
    }
}

std::string Messages::getLine(const char* key) {
    std::string text = getMessage(key);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

const std::string& Messages::getLocale() {
    instance();
    CatalogueState& s = catalogue();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.current->locale;
}

void Messages::setLocale(const std::string& input) {
    std::string name = input;
    if (!name.empty() && name.find('.') == std::string::npos) name += ".UTF-8";
    std::vector<std::pair<int, std::string>> lines;
    lines.emplace_back(2, "Messages::setLocale: try to create object for locale: " + Log::escapedName(name) + "\n");
    if (name.size() > 3 && name[2] == '-') name[2] = '_';
    const std::string locale = catalogueLocale(name);
    if (locale != name) unsupportedWarnings(name, lines);
    if (!reuse(locale)) install(std::unique_ptr<messages_rep>(new messages_rep(name)), false);
    writeWarnings(lines);
}

std::vector<std::pair<std::string, std::string>> Messages::getLanguages() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Language& l : languages) out.emplace_back(l.id, l.name);
    return out;
}

void Messages::setMissingKeyObserver(MissingKeyObserver observer) { missingKeyObserver.store(observer); }

void Messages::resetForTest() {
    CatalogueState& s = catalogue();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.current = nullptr;
    s.byLocale.clear();
}
