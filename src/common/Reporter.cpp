/*
 * Writes a run's result as text or XML. put() chooses the form by xmlOutput and hands XML to
 * putXml(), which a caller can also use directly to add content; the copy of an error on standard
 * error comes from put() alone.
 */
#include "Reporter.h"

#include <tinyxml.h>

#include <iostream>

#include "WordWrap.h"

bool Reporter::xmlOutput = false;
std::string Reporter::statusPrefix;
bool Reporter::consoleWizard = false;

Reporter::Reporter(int status_, const std::string& message_, const std::string& errorClass_)
    : status(status_), message(message_), errorClass(errorClass_) {}

Reporter::~Reporter() = default;

std::ostream& Reporter::put(std::ostream& out) {
    if (xmlOutput) {
        if (status == reportError) {
            std::cerr << "ERROR: " << message << "\n";
            std::cerr.flush();
        }
        return putXml(out);
    }
    std::string text;
    switch (status) {
        case reportError: text = "\nERROR: "; break;
        case reportBusy: text = "\nBUSY: "; break;
        default: text = "\n"; break;
    }
    text += message + "\n";
    // The lines of a report are messages of their own, some of them a tool's: none runs on
    // into the next.
    out << (consoleWizard ? consoleLines(text) : text);
    out.flush();
    return out;
}

std::ostream& Reporter::putXml(std::ostream& out, const TiXmlElement* content) {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    TiXmlElement* root = new TiXmlElement("vantrell");
    doc.LinkEndChild(root);

    // The prefix and the word form one value: "query_" with reportError gives "query_error". An
    // unknown status leaves just the prefix.
    std::string word = statusPrefix;
    switch (status) {
        case reportOk: word += "ok"; break;
        case reportError: word += "error"; break;
        case reportBusy: word += "busy"; break;
        default: break;
    }
    root->SetAttribute("status", word);
    // The class is written only beside a message; with an empty message it is dropped.
    if (!message.empty()) {
        root->SetAttribute("error_message", message);
        if (!errorClass.empty()) root->SetAttribute("error_class", errorClass);
    }
    // Inserts a clone, so `content` stays the caller's, whereas the nodes linked above belong to
    // `doc` and are deleted with it.
    if (content) root->InsertEndChild(*content);

    out << doc << "\n";
    out.flush();
    return out;
}
