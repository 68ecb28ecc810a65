#ifndef VN_PACKAGES_DEBVERSION_H
#define VN_PACKAGES_DEBVERSION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Version.h"

// The version of a Debian package, ordered by dpkg's rules. The fields are read as a Version
// reads them; the comparison works on dpkg's reading of the full text (toString) of each side,
// which is found when the text is set, not at every comparison.
class DebVersion : public Version {
public:
    // dpkg's view of a version text.
    struct Triple {
        unsigned long epoch = 0;
        std::string upstream;
        std::string revision;
    };

    explicit DebVersion(const std::string& text);
    DebVersion(const DebVersion& other);
    DebVersion& operator=(const DebVersion& other);
    // Inline, as the value's own destructor: versions are dropped by the hundred thousand.
    ~DebVersion() override = default;

    // The part comparisons of the rpm rules mean nothing here: each raises
    // "err_no_debpartver" (3,1,1,3).
    int compareEpoch(const Version& other) const override;
    int compareVersion(const Version& other) const override;
    int compareRelease(const Version& other) const override;
    int compareStrings(const char* a, const char* b) const override;

    // -1, 0 or 1 by dpkg's order of the two full texts. When a side cannot be parsed or says
    // nothing ("<unknown>"), one line on standard error and -255: such a version is "less"
    // than anything, itself included.
    int compare(const Version& other) const override;

    // Splits `text` as dpkg does into `out`; "" on success, else the reason.
    static std::string parseTriple(const std::string& text, Triple& out);
    // dpkg's comparison of two upstream versions or two revisions: <0, 0, >0.
    static int compareFragments(const char* a, const char* b);

    // dpkg's reading of one full text: the parts, or why the text cannot be compared.
    class Reading {
    public:
        // The blank triple. Only the first byte of the buffer is set: read() fills it.
        Reading() { shortParts[0] = '\0'; }
        explicit Reading(const std::string& fullText) { read(fullText); }
        void read(const std::string& fullText) { read(fullText.data(), fullText.size()); }
        void read(const char* fullText, size_t length);

        // Null, or the reason the text fails dpkg's parse.
        const char* failure() const { return why; }
        // The blank triple ("<unknown>") and a triple of only empty parts say nothing.
        bool informative() const { return epoch != 0 || base()[upstreamAt] || base()[revisionAt]; }
        unsigned long getEpoch() const { return epoch; }
        const char* upstream() const { return base() + upstreamAt; }
        const char* revision() const { return base() + revisionAt; }

    private:
        const char* base() const { return longParts.empty() ? shortParts : longParts.c_str(); }

        // The text, cut by NULs into upstream version and revision, found by offset (so a
        // copy of the reading stays valid). Most texts fit the inline buffer: a reading then
        // costs no allocation.
        char shortParts[48];
        std::string longParts;
        uint32_t upstreamAt = 0;
        uint32_t revisionAt = 0;
        unsigned long epoch = 0;
        const char* why = nullptr;
    };

protected:
    void fieldsChanged() override;

private:
    // Where a text of the usual shape is cut: Version::parse would give the epoch, the version
    // text[versionAt, headEnd) and the release text[releaseAt, releaseAt + releaseLength), and
    // dpkg reads the same parts. `usual` false: any other text, read by Version::parse; all
    // parts empty then.
    struct Shape {
        bool usual = false;
        bool hasEpoch = false;
        uint32_t epoch = 0;
        uint32_t versionAt = 0;
        uint32_t headEnd = 0;
        uint32_t releaseAt = 0;
        uint32_t releaseLength = 0;
    };
    // `readable`: how many bytes from `text` on may be read (at least `length`); the bytes past
    // the text's end are read but mean nothing.
    static Shape shapeOf(const char* text, size_t length, size_t readable);
    // `readable`: the bytes of the text's buffer (see shapeOf).
    DebVersion(const std::string& text, size_t readable);
    DebVersion(const std::string& text, size_t readable, const Shape& shape);

    // dpkg's reading of one side as ranges of text, for a comparison.
    struct View;
    View view() const;
    // Points into `r`.
    static View viewOf(const Reading& r);
    static int compareViews(const View& a, const View& b);

    // Most full texts read straight out of the fields: an epoch of digits, a version and a
    // release without blanks, and no colon a reading could take for an epoch. Then the
    // reading is kept as places in the fields (valid in copies too), and making a version
    // copies nothing. Every other text is read from toString() into `reading`, made only
    // for such a text (a version of the usual shape then neither makes nor drops one).
    bool direct = false;
    // Upstream version: version[0, upstreamLength). Revision: the release, or, when there is
    // none, version after revisionAt (revisionAt 0: none).
    uint32_t upstreamLength = 0;
    uint32_t revisionAt = 0;
    std::unique_ptr<Reading> reading;
};

#endif
