#ifndef VN_TESTS_WEBUI_WEBTEXTSCHECK_H
#define VN_TESTS_WEBUI_WEBTEXTSCHECK_H

// Whether a page of the web interface shows English catalogue texts where its language has
// texts of its own.
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace webtexts {

typedef std::map<std::string, std::string> TextMap;

// Markup as one mark per tag, so that a word is looked for in the texts of a page, not in its
// element and attribute names ("link").
inline std::string tagsMarked(const std::string& html) {
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(html, tag, "\x01");
}

inline bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `text` stands in `texts` as words of their own, not inside a longer name
// ("recheckContinue").
inline bool containsWords(const std::string& texts, const std::string& text) {
    for (size_t p = texts.find(text); p != std::string::npos; p = texts.find(text, p + 1)) {
        const bool before = p == 0 || !wordChar(texts[p - 1]) || !wordChar(text.front());
        const size_t end = p + text.size();
        const bool after = end == texts.size() || !wordChar(texts[end]) || !wordChar(text.back());
        if (before && after) return true;
    }
    return false;
}

// The English web texts that `page` shows although the language has its own text. Texts that
// the engine's canned data holds too are left out: the data is no catalogue text. So are texts
// that are words of the language as well (the Dutch "of" is the English "or").
inline std::vector<std::string> englishShown(const std::string& page, const TextMap& english,
                                             const TextMap& language, const std::string& data) {
    const std::string texts = tagsMarked(page);
    std::string languageTexts;
    for (const auto& l : language)
        if (l.first.compare(0, 4, "web_") == 0) languageTexts += tagsMarked(l.second) + "\x01";
    std::vector<std::string> shown;
    for (const auto& e : english) {
        const std::string& text = e.second;
        if (text.size() < 4 || language.at(e.first) == text || data.find(text) != std::string::npos) continue;
        if (containsWords(languageTexts, tagsMarked(text))) continue;
        if (containsWords(texts, tagsMarked(text))) shown.push_back(e.first + " \"" + text + "\"");
    }
    return shown;
}

// What a confirm() dialog shows for a catalogue text stored in the form of a single-quoted
// script string: a backslash and "n" is the line break, a backslash before any other
// character that character.
inline std::string dialogText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace webtexts

#endif
