// The commit record of a form save (<form>.commit): which fresh files make the new form and,
// from the second version on, the size and a hash of each, so that a recovery can tell a file
// that reached the disk from one a power cut left empty or short (docs/FORM_FILES.md).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

// A 64-bit hash of the bytes, to recognise a file's content again (not against tampering:
// a record is believed only for files a save made).
std::uint64_t content_hash(std::span<const std::uint8_t> bytes);

struct RecordedFile {
    std::string name; // the fresh name, in the form's folder
    std::uint64_t size = 0; // with the hash: only in records of the second version
    std::uint64_t hash = 0;
};

struct CommitRecord {
    // 1: names only (older saves; every file was synced before the record named it);
    // 2: names, sizes and hashes.
    int version = 2;
    RecordedFile frm;
    std::optional<RecordedFile> frx; // none: the side file goes
};

// The record's text: four lines, the header, "frm ...", "frx ..." or "frx -", "end".
std::string record_text(const CommitRecord& record);
// The record a text holds, of either version; none when the text is not one.
std::optional<CommitRecord> parse_record(std::string_view text);

} // namespace host
