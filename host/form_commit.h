// Saving a form's two files (.frm text, .frx side file) as one step, and finding them again
// after a save that was cut short. The protocol is described in docs/FORM_FILES.md:
//
//   1. take the form's lock (form_lock.h); refuse targets that are not regular files (or new
//      names); finish a save a killed process left committed, or undo one whose files a
//      power cut kept from the disk;
//   2. keep a file whose place holds its new bytes already (read now, under the lock); when at
//      most one file changes, write it under a fresh name, sync the kept file and it, rename
//      it into place and sync the folder: that rename alone is the commit, with no record;
//   otherwise:
//      write each new file under a fresh, unpredictable name beside its target, made with
//      O_EXCL and without following links, and start its writes to the disk;
//   3. commit: write the record <form>.commit naming the new files with their sizes and
//      hashes under such a name and rename it into place; fsync the new files, the record and
//      the folder;
//   4. rename the new files over the old ones (the side file first; a form without one has
//      the old side file removed), fsync the folder, remove the record.
//
// Before step 3's rename, the old pair is the form; after it, the new pair is, wherever step
// 4 stopped: a load finds the record and takes each new file from its fresh name while that
// still exists. A record whose files do not hold what it says of them (a power cut before the
// syncs of step 3 ended) is undone: nothing was renamed into place yet.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/program.h"

namespace host {

struct FormPaths {
    explicit FormPaths(const std::string& frm_path);
    std::string frm;
    std::string frx; // frm with the extension .frx
    std::string frx_name; // its file name, as the text file's references name it
    std::string folder;
    std::string record; // frm + ".commit"
};

// Makes the two files the form's, or leaves the old ones as they were and says what failed.
// No frx: the form keeps nothing in a side file, and an old one goes.
Status save_form_pair(const FormPaths& paths, std::span<const std::uint8_t> frm, std::optional<std::span<const std::uint8_t>> frx);

// Where the form's files are now. With a committed save that was cut short, `recovered` says
// so, and when `finish` is set (the caller holds the lock) the save is finished first.
struct CurrentFiles {
    std::string frm;
    std::string frx;
    bool frx_removed = false; // the committed save removes the side file
    std::string recovered; // empty when nothing had to be recovered
    std::string commit; // the fresh names the record gives, empty without one: which save it is

    // The same files of the same save: a read made between two equal answers read one form.
    bool same_as(const CurrentFiles& other) const { return frm == other.frm && frx == other.frx && frx_removed == other.frx_removed && commit == other.commit; }
};
CurrentFiles current_files(const FormPaths& paths, bool finish);
// Whether a save has committed and not finished, or is finishing now.
bool commit_record_exists(const FormPaths& paths);

} // namespace host
