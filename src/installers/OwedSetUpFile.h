#ifndef VN_INSTALLERS_OWEDSETUPFILE_H
#define VN_INSTALLERS_OWEDSETUPFILE_H

#include <string>
#include <vector>

#include "OwedSetUp.h"

// The bytes of the record of owed set-ups. One XML file, written whole (a temporary file of
// its directory renamed over it, on disk when the write returns), readable by its owner only,
// every value kept byte for byte whatever a description held (the declaration names the
// encoding that keeps them):
//
//   <owed-setup>
//     <release product= id= name= version= build= [run=] [owed="patches"]>
//       <component name= operation=/>...
//       <package name= version= [put="no"]/>...
//       <action stage= sequence-order= exec-cmd=/>...
//     </release>...
//   </owed-setup>
//
// Records of the two earlier versions still read: entries without "run" (last version's), and
// the first version's one run kept flat at the top (its packages go to every release, its
// actions to the first).
//
// Root runs the commands the record holds, so the record is read only as the effective user's
// own file in a directory of that user's own that no one else can write (through a link, if
// the directory is one): anything else, like a file that cannot be parsed, is refused with the
// way on, and is never read, written or replaced. Nothing is read or written through a link.
class OwedSetUpFile {
public:
    // No entries when there is no file. (4,1,1,2) "err_owed_setup_damaged" naming the file, or
    // "err_owed_setup_directory_untrusted" naming its directory, with a line saying why.
    static std::vector<OwedSetUp::Entry> read(const std::string& path);
    // No entries: no file. (4,1,1,2), as read(), and with the reason when it cannot be written.
    static void write(const std::vector<OwedSetUp::Entry>& entries, const std::string& path);
};

#endif
