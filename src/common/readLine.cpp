#include "readLine.h"

LineRead readLine(FILE* file, std::string& line, size_t limit) {
    const StreamLock locked(file);
    return readLineLocked(file, line, limit);
}

LineRead readLineLocked(FILE* file, std::string& line, size_t limit) {
    line.clear();
    bool any = false;
    bool cut = false;
    // Bytes gather in a small buffer and join the line in pieces: a pool file is read one
    // line at a time, and growing the text byte by byte would cost more than the reading.
    char piece[256];
    size_t held = 0;
    auto flush = [&] {
        const size_t room = line.size() < limit ? limit - line.size() : 0;
        if (held > room) cut = true;
        line.append(piece, held < room ? held : room);
        held = 0;
    };
    for (;;) {
        const int c = ::getc_unlocked(file);
        if (c == EOF) break;
        any = true;
        if (c == '\n') break;
        piece[held++] = static_cast<char>(c);
        if (held == sizeof piece) flush();
    }
    flush();
    if (!any) return LineRead::end;
    return cut ? LineRead::tooLong : LineRead::line;
}
