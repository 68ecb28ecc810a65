#ifndef VN_COMMON_MESSAGES_H
#define VN_COMMON_MESSAGES_H

#include <map>
#include <string>
#include <utility>
#include <vector>

// Lookup of message texts by key in the one process-wide catalogue. The catalogue is built on
// first use from the environment's locale: English always, and one translation over it when
// the locale name matches exactly. The object holds no data; every Messages acts on the same
// catalogue, so the functions are static and `Messages().getMessage(k)` works as well.
class Messages {
public:
    class messages_rep {
    public:
        explicit messages_rep(const std::string& localeName);

        // The text of the key; a missing key is stored as key + "_(non_localized)". The
        // caller logs the warning when `added` comes back true.
        std::string& getMessage(const char* key, bool* added = nullptr);

        std::map<std::string, std::string> map;
        std::string locale;
        // Where a language's sentence puts the value that a caller writes next to a text:
        // per key, the bytes of the stored text that follow the value (the whole text when
        // the value goes in front). Texts carry no marker, so a raw lookup shows none.
        std::map<std::string, std::string> places;
        // How a language arranges a line that English writes as one text, a value and a
        // second text, keyed by the first text's key (see Messages::lineAround).
        std::map<std::string, std::string> lineForms;
        // Log lines the build wants written (the caller writes them outside any lock).
        std::vector<std::pair<int, std::string>> buildWarnings;

        // The catalogue fillers, one per language and group (src/messages/).
        void loadConsoleEn();
        void loadWebEn();
        void loadErrorsEn();
        void loadConsoleDe();
        void loadWebDe();
        void loadErrorsDe();
        void loadConsoleEs();
        void loadWebEs();
        void loadErrorsEs();
        void loadConsoleFr();
        void loadWebFr();
        void loadErrorsFr();
        void loadConsoleIt();
        void loadWebIt();
        void loadErrorsIt();
        void loadConsoleJa();
        void loadWebJa();
        void loadErrorsJa();
        void loadPlacesJa();
        void loadConsoleNl();
        void loadWebNl();
        void loadErrorsNl();
        void loadConsoleRu();
        void loadWebRu();
        void loadErrorsRu();
        void loadConsoleZhCn();
        void loadWebZhCn();
        void loadErrorsZhCn();
        void loadPlacesZhCn();
        void loadConsoleZhTw();
        void loadWebZhTw();
        void loadErrorsZhTw();
        void loadPlacesZhTw();
    };

    // The reference stays valid for the life of the process.
    static const std::string& getMessage(const char* key);
    static const std::string& getMessage(const std::string& key) { return getMessage(key.c_str()); }
    // The text of the key with its one "%s" filled by `value`. A translation that lacks the
    // place, or has more than one, still gives its text rather than failing.
    static std::string fill(const char* key, const std::string& value);
    // The same for a text with a "%s" for each of `values`, in order.
    static std::string fill(const char* key, const std::vector<std::string>& values);
    // The text without the line end that some texts end in: for a line of an error, which
    // ends each line itself.
    static std::string getLine(const char* key);
    // Where a caller writes a value next to a looked-up text in English: after the text (which
    // then ends in a blank or ": ") or before it (the text begins with a blank).
    enum class Side { After, Before };
    // The text of `key` split at the place of the value: what stands before the value and what
    // after it. Without a place for the key in the current language the split is the English
    // join of `side`: (text, "") or ("", text).
    static std::pair<std::string, std::string> aroundValue(const char* key, Side side = Side::After);
    // The text of `key` with `value` at its place: before + value + after.
    static std::string placeValue(const char* key, const std::string& value, Side side = Side::After);
    // A line that English writes as the text of `firstKey`, `value` and a second piece: the
    // text of `secondKey`, or `secondText` when `secondKey` is null. A language may arrange
    // such a line as one sentence of its own (a form in lineForms, whose "{first}",
    // "{first-before}", "{value}", "{second}" and "{second-placed}" stand for the first text,
    // the first text up to its value place, the value, the second piece and the second text
    // with the value at its place); without a form the line is the English join.
    static std::string lineAround(const char* firstKey, const std::string& value, const char* secondKey,
                                  const std::string& secondText = std::string());
    static const std::string& getLocale();
    static void setLocale(const std::string& name);
    static std::vector<std::pair<std::string, std::string>> getLanguages();
    static void instance();

    // Drops the current catalogue, so the next lookup builds a new one (tests only).
    static void resetForTest();

    // Called with every key that a lookup finds missing, after its warning is logged and
    // outside the catalogue's lock (tests use it to fail on texts the user would see as
    // "_(non_localized)"). Null switches it off.
    typedef void (*MissingKeyObserver)(const char* key);
    static void setMissingKeyObserver(MissingKeyObserver observer);
};

#endif
