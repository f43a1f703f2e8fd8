// The commit protocol of a form's two files; see form_commit.h and docs/FORM_FILES.md.
#include "host/form_commit.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <vector>

#if !defined(_WIN32)
#include <csignal>
#include <unistd.h>
#endif

#include "host/commit_record.h"
#include "host/file_io.h"
#include "host/file_system.h"
#include "host/form_lock.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t max_record_bytes = 4096;
constexpr std::size_t random_digits = 16;

std::string file_name(const std::string& path) { return fs::path(path).filename().string(); }
std::string reason() { return std::strerror(errno); }

// Whether anything (a symbolic link too) has that name. An lstat on the path as given: a
// load asks this once per read, so no std::filesystem path is made for it.
bool exists(const std::string& path)
{
#if defined(_WIN32)
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
#else
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
#endif
}

std::span<const std::uint8_t> bytes_of(const std::string& text) { return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() }; }

// "<target>.<16 random hex digits>.tmp"
std::string fresh_name(const std::string& target)
{
    // Made once a thread: opening the system's source costs more than drawing from it.
    thread_local std::random_device device;
    unsigned long long number = (static_cast<unsigned long long>(device()) << 32) ^ device();
    char digits[random_digits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", number);
    return target + "." + digits + ".tmp";
}

// The last part of a path, without making a std::filesystem path of it.
std::string_view last_part(const std::string& path)
{
#if defined(_WIN32)
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    return std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
}

bool is_fresh_name_of(std::string_view name, const std::string& target)
{
    const std::string_view stem = last_part(target);
    if (name.size() != stem.size() + 1 + random_digits + 4 || !name.starts_with(stem) || name[stem.size()] != '.' || !name.ends_with(".tmp"))
        return false;
    for (std::size_t i = stem.size() + 1; i < stem.size() + 1 + random_digits; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// A new file under a fresh name beside its target, written and left open until it is synced;
// removed when the object goes unless it was kept.
class FreshFile {
public:
    // The file takes the permission bits and owner of `like` (the file it replaces).
    explicit FreshFile(std::string target, std::string like = {})
        : m_target(std::move(target))
        , m_like(std::move(like))
    {
    }
    ~FreshFile()
    {
        if (m_file >= 0)
            (void)file_system().close(m_file);
        if (!m_path.empty() && !m_kept)
            (void)file_system().remove(m_path);
    }
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    // Makes the file and writes the bytes, and starts their way to the disk; the error's text
    // is the reason alone.
    Status write(std::span<const std::uint8_t> bytes)
    {
        // A name that exists already (planted there) is never opened: another name is drawn.
        for (int attempt = 0; attempt < 4 && m_file < 0; ++attempt) {
            m_path = fresh_name(m_target);
            m_file = file_system().create_exclusive(m_path);
            if (m_file < 0 && errno != EEXIST)
                break;
        }
        if (m_file < 0) {
            std::string why = reason();
            m_path.clear();
            return Status::failure(ERR_SAVE, why);
        }
        if (!(m_like.empty() || file_system().keep_mode_and_owner(m_file, m_like)) || !file_system().write_all(m_file, bytes))
            return Status::failure(ERR_SAVE, reason());
        file_system().start_sync(m_file);
        return Status::success();
    }

    // The file closed, its bytes on the disk first when `sync` is set (a close can report a
    // failed write too).
    enum class Sync { no,
        yes };
    Status close(Sync sync)
    {
        bool synced = sync == Sync::no || file_system().sync(m_file);
        int why = errno;
        bool closed = file_system().close(m_file);
        m_file = -1;
        if (!synced || !closed)
            return Status::failure(ERR_SAVE, std::strerror(synced ? errno : why));
        return Status::success();
    }

    const std::string& path() const { return m_path; }
    void keep(bool kept = true) { m_kept = kept; }

private:
    std::string m_target;
    std::string m_like;
    std::string m_path;
    int m_file = -1;
    bool m_kept = false;
};

std::string in_folder(const FormPaths& paths, const std::string& name) { return (fs::path(paths.folder) / name).string(); }

// Why the file at `path` cannot be one a save made (empty when it can): a save makes its
// files itself, as regular files of one name, owned by the saving user (or given the form's
// owner). A link, a second name or another user's file was put there by someone else, and a
// load must neither read it as the form nor rename it into the form's place.
std::string not_made_by_a_save(const std::string& path, const std::string& form)
{
#if defined(_WIN32)
    (void)path;
    (void)form;
    return {};
#else
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : path + ": " + reason();
    if (S_ISLNK(status.st_mode))
        return path + " is a symbolic link";
    if (!S_ISREG(status.st_mode))
        return path + " is not a regular file";
    if (status.st_nlink != 1)
        return path + " has other names (hard links)";
    struct stat form_status { };
    bool form_owner = ::lstat(form.c_str(), &form_status) == 0 && form_status.st_uid == status.st_uid;
    if (status.st_uid != ::geteuid() && !form_owner)
        return path + " belongs to another user";
    return {};
#endif
}

// The record of a committed save, if there is one; `damaged` says why one was not taken.
std::optional<CommitRecord> read_record(const FormPaths& paths, std::string& damaged)
{
    if (!exists(paths.record))
        return std::nullopt;
    if (std::string why = not_made_by_a_save(paths.record, paths.frm); !why.empty()) {
        damaged = why;
        return std::nullopt;
    }
    auto bytes = read_regular_file(paths.record, max_record_bytes, Links::refuse);
    if (!bytes) {
        damaged = bytes.error();
        return std::nullopt;
    }
    auto record = parse_record(bytes->text());
    if (!record) {
        damaged = paths.record + ": not a commit record";
        return std::nullopt;
    }
    if (!is_fresh_name_of(record->frm.name, paths.frm) || (record->frx && !is_fresh_name_of(record->frx->name, paths.frx))) {
        damaged = paths.record + ": names files that are not this form's";
        return std::nullopt;
    }
    for (const RecordedFile* file : { &record->frm, record->frx ? &*record->frx : nullptr }) {
        if (!file)
            continue;
        if (std::string why = not_made_by_a_save(in_folder(paths, file->name), paths.frm); !why.empty()) {
            damaged = paths.record + ": names a file that no save made (" + why + ")";
            return std::nullopt;
        }
    }
    return record;
}

// Whether the file at `path` holds what the record says of it.
bool holds(const std::string& path, const RecordedFile& file)
{
    auto bytes = read_regular_file(path, static_cast<std::size_t>(std::min<std::uint64_t>(file.size, SIZE_MAX)), Links::refuse);
    return bytes && bytes->bytes().size() == file.size && content_hash(bytes->bytes()) == file.hash;
}

// Where one of a record's files is now: under its fresh name, or in its place once renamed;
// empty when neither holds what the record says (a power cut kept the name of a fresh file
// and not its bytes, or lost its name). A record of the first version says nothing of the
// bytes: its files were synced before it was written, so a fresh name that is gone was
// renamed.
std::string now_at(const std::string& fresh, const std::string& place, const RecordedFile& file, int version)
{
    if (version == 1)
        return exists(fresh) ? fresh : place;
    if (holds(fresh, file))
        return fresh;
    return holds(place, file) ? place : std::string();
}

// Where a record's files are now; `whole` is false when one is nowhere, and the save is undone.
struct Located {
    std::string frm;
    std::string frx; // empty: the save removes the side file
    bool whole = true;
};

Located locate(const FormPaths& paths, const CommitRecord& record)
{
    Located located;
    located.frm = now_at(in_folder(paths, record.frm.name), paths.frm, record.frm, record.version);
    if (record.frx)
        located.frx = now_at(in_folder(paths, record.frx->name), paths.frx, *record.frx, record.version);
    located.whole = !located.frm.empty() && (!record.frx || !located.frx.empty());
    return located;
}

enum class Synced { no,
    yes };

// Puts the files of a committed save in place and removes the record; each step is done only
// when it is not done yet, so a finish that stops anywhere can be run again. A save's files
// are synced before it is finished; a finish of a cut-short save syncs them first itself (the
// save may have been cut before its syncs), so that no rename reaches the disk before the
// bytes it puts in place.
Status finish(const FormPaths& paths, const CommitRecord& record, const Located& located, Synced synced)
{
    auto failed = [&](const std::string& what) { return Status::failure(ERR_SAVE, what + ": " + reason()); };
    FileSystem& files = file_system();
    const bool frx_fresh = record.frx && located.frx != paths.frx, frm_fresh = located.frm != paths.frm;
    if (synced == Synced::no) {
        for (const std::string* path : { frx_fresh ? &located.frx : nullptr, frm_fresh ? &located.frm : nullptr, &paths.record }) {
            if (path && !files.sync_file(*path))
                return failed("cannot sync " + *path);
        }
        if (!files.sync_folder(paths.folder))
            return failed("cannot sync the folder " + paths.folder);
    }
    if (frx_fresh && !files.rename(located.frx, paths.frx))
        return failed("cannot rename " + located.frx + " to " + paths.frx);
    if (!record.frx && !files.remove(paths.frx) && errno != ENOENT)
        return failed("cannot remove the old side file " + paths.frx);
    if (frm_fresh && !files.rename(located.frm, paths.frm))
        return failed("cannot rename " + located.frm + " to " + paths.frm);
    if (!files.sync_folder(paths.folder))
        return failed("cannot sync the folder " + paths.folder);
    // The record's removal needs no sync of its own: a record that comes back after a power
    // cut names fresh files that are gone, so the form is read from its place, where the sync
    // above put the new files; the next save's syncs take the removal to the disk.
    if (!files.remove(paths.record))
        return failed("cannot remove the commit record " + paths.record);
    return Status::success();
}

// Removes the fresh files of saves that were killed before they committed. Only a lock
// holder writes fresh files, so the caller, holding the lock, finds nothing but leftovers.
void remove_leftovers(const FormPaths& paths)
{
    std::vector<std::string> leftovers;
    auto look_at = [&](std::string_view name) {
        if (is_fresh_name_of(name, paths.frm) || is_fresh_name_of(name, paths.frx))
            leftovers.push_back(in_folder(paths, std::string(name)));
    };
    for_each_name_in(paths.folder, look_at);
    for (const std::string& leftover : leftovers)
        (void)file_system().remove(leftover);
}

// Why a save may not put a new file at `path` (empty when it may): a save replaces a regular
// file or makes a new name, and changes nothing else (a device, FIFO or folder stays what it
// is; a symbolic link is not replaced by a file, nor followed).
std::string not_replaceable(const std::string& path)
{
#if defined(_WIN32)
    std::error_code error;
    auto type = fs::symlink_status(path, error).type();
    if (type == fs::file_type::not_found || type == fs::file_type::regular)
        return {};
    return path + (type == fs::file_type::directory ? " is a directory" : " is not a regular file");
#else
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : path + ": " + reason();
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return path + " is a directory";
    if (S_ISLNK(status.st_mode))
        return path + " is a symbolic link (save to the file it leads to)";
    return path + " is not a regular file (a FIFO, socket or device)";
#endif
}

// While a save runs, a write past the process's file-size limit fails with EFBIG (and the
// save cleans up after itself) instead of ending the process with SIGXFSZ.
class FileSizeSignalIgnored {
public:
#if defined(_WIN32)
    FileSizeSignalIgnored()
    {
    } // the system has no such signal
    ~FileSizeSignalIgnored() { }
#else
    FileSizeSignalIgnored()
    {
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_set = ::sigaction(SIGXFSZ, &ignore, &m_before) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_set)
            (void)::sigaction(SIGXFSZ, &m_before, nullptr);
    }

private:
    struct sigaction m_before { };
    bool m_set = false;
#endif
};

} // namespace

// The names are made from the text of the path, as std::filesystem::path would make them (the
// extension is from the name's last dot, unless the name starts with it or is ".."), without
// its cost: a form load makes them every time.
FormPaths::FormPaths(const std::string& frm_path)
    : frm(frm_path)
    , record(frm_path + ".commit")
{
#if defined(_WIN32)
    const std::size_t slash = frm_path.find_last_of("/\\");
#else
    const std::size_t slash = frm_path.find_last_of('/');
#endif
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = frm_path.find_last_of('.');
    const bool extension = dot != std::string::npos && dot > name && frm_path.compare(name, std::string::npos, "..") != 0;
    frx = (extension ? frm_path.substr(0, dot) : frm_path) + ".frx";
    frx_name = frx.substr(name);
    folder = slash == std::string::npos ? std::string(".") : frm_path.substr(0, slash == 0 ? 1 : slash);
}

bool commit_record_exists(const FormPaths& paths) { return exists(paths.record); }

namespace {

// Removes the record of a save whose files did not all reach the disk, and those files: the
// form is the old one, which that save never replaced.
Status undo(const FormPaths& paths)
{
    if (!file_system().remove(paths.record) && errno != ENOENT)
        return Status::failure(ERR_SAVE, "cannot remove the commit record " + paths.record + ": " + reason());
    remove_leftovers(paths);
    return Status::success();
}

} // namespace

CurrentFiles current_files(const FormPaths& paths, bool finish_it)
{
    CurrentFiles current { paths.frm, paths.frx, false, {}, {} };
    std::string damaged;
    auto record = read_record(paths, damaged);
    if (!record) {
        if (!damaged.empty()) {
            current.recovered = "ignored a damaged commit record (" + damaged + ")";
            // A power cut can leave the record's name without its bytes, beside the files.
            if (finish_it)
                (void)undo(paths);
        }
        return current;
    }
    current.commit = record->frm.name + " " + (record->frx ? record->frx->name : std::string());
    const Located located = locate(paths, *record);
    if (!located.whole) {
        current.recovered = "a save of " + paths.frm + " was cut short before its new files were on the disk; the form was loaded as it was before that save";
        if (finish_it)
            (void)undo(paths);
        return current;
    }
    current.recovered = "a save of " + paths.frm + " was cut short after it was committed; the saved form was loaded";
    if (finish_it) {
        Status finished = finish(paths, *record, located, Synced::no);
        if (finished) {
            remove_leftovers(paths);
            return current;
        }
        current.recovered += ", but the save could not be finished (" + finished.message + ")";
    }
    current.frm = located.frm;
    if (record->frx)
        current.frx = located.frx;
    else
        current.frx_removed = true;
    return current;
}

namespace {

// What a failed save's message ends with when neither of the form's files was touched.
const std::string unchanged = "; the form's files are as they were";

// A save that changes one file at most (the other's place holds its new bytes already): the
// changed one is written under a fresh name, synced, renamed into place, and the folder
// synced. That one rename makes the new form the form, so no record is written. The files
// kept are synced before it (another program may have written one that is not on the disk
// yet), so that no power cut leaves the renamed file beside an older one. The error's text
// follows "cannot save <form>: ".
Status save_one_file(const FormPaths& paths, const std::string* changed, std::span<const std::uint8_t> bytes, std::initializer_list<const std::string*> kept)
{
    auto failed = [](const std::string& what) { return Status::failure(ERR_SAVE, what + unchanged); };
    std::optional<FreshFile> fresh;
    if (changed) {
        fresh.emplace(*changed, exists(*changed) ? *changed : paths.frm);
        if (Status written = fresh->write(bytes); !written)
            return failed((changed == &paths.frx ? "cannot write its side file beside " + paths.frx : std::string("cannot write the new form file beside it")) + ": " + written.message);
    }
    for (const std::string* path : kept) {
        if (path && !file_system().sync_file(*path))
            return failed("cannot sync " + *path + ": " + reason());
    }
    if (fresh) {
        if (Status synced = fresh->close(FreshFile::Sync::yes); !synced)
            return failed("cannot sync its new file: " + synced.message);
        if (!file_system().rename(fresh->path(), *changed))
            return failed("cannot rename " + fresh->path() + " to " + *changed + ": " + reason());
        fresh->keep();
    }
    if (!file_system().sync_folder(paths.folder)) {
        const std::string why = reason();
        if (!fresh)
            return failed("cannot sync the folder " + paths.folder + ": " + why);
        return Status::failure(ERR_SAVE, "the new form is saved, but the folder " + paths.folder + " could not be synced: " + why);
    }
    return Status::success();
}

} // namespace

Status save_form_pair(const FormPaths& paths, std::span<const std::uint8_t> frm, std::optional<std::span<const std::uint8_t>> frx)
{
    auto failure = [&](const std::string& what) { return Status::failure(ERR_SAVE, "cannot save " + paths.frm + ": " + what); };
    FileSizeSignalIgnored file_size_signal;
    FormLock lock(paths.frm);
    if (Status locked = lock.take(); !locked)
        return failure(locked.message + unchanged);
    for (const std::string& target : { paths.frm, paths.frx }) {
        if (std::string why = not_replaceable(target); !why.empty())
            return failure(why + unchanged);
    }
    std::string damaged;
    if (auto pending = read_record(paths, damaged)) {
        const Located located = locate(paths, *pending);
        if (Status done = located.whole ? finish(paths, *pending, located, Synced::no) : undo(paths); !done)
            return failure("an earlier save that was cut short could not be finished: " + done.message);
    } else if (!damaged.empty() && !file_system().remove(paths.record)) {
        return failure("cannot remove the damaged commit record " + paths.record + ": " + reason());
    }
    remove_leftovers(paths);

    // A file whose place holds its new bytes already is kept as it is (read now, under the
    // lock); when at most one file changes, its rename alone is the commit.
    const bool frm_kept = holds_exactly(paths.frm, frm);
    const bool frx_kept = frx ? holds_exactly(paths.frx, *frx) : !exists(paths.frx);
    if (frx_kept || (frm_kept && frx)) {
        const std::string* changed = !frm_kept ? &paths.frm : !frx_kept ? &paths.frx
                                                                        : nullptr;
        Status saved = save_one_file(paths, changed, changed == &paths.frx ? *frx : frm, { frm_kept ? &paths.frm : nullptr, frx_kept && frx ? &paths.frx : nullptr });
        return saved ? saved : failure(saved.message);
    }

    // A new side file is made like the form file it goes with.
    FreshFile frx_file(paths.frx, exists(paths.frx) ? paths.frx : paths.frm);
    FreshFile frm_file(paths.frm, paths.frm);
    FreshFile record_file(paths.frm);
    if (frx) {
        if (Status written = frx_file.write(*frx); !written)
            return failure("cannot write its side file beside " + paths.frx + ": " + written.message + unchanged);
    }
    if (Status written = frm_file.write(frm); !written)
        return failure("cannot write the new form file beside it: " + written.message + unchanged);
    CommitRecord record { 2, { file_name(frm_file.path()), frm.size(), content_hash(frm) }, std::nullopt };
    if (frx)
        record.frx = RecordedFile { file_name(frx_file.path()), frx->size(), content_hash(*frx) };
    // Closed before its rename, which some systems refuse for an open file; synced by name below.
    if (Status written = record_file.write(bytes_of(record_text(record))); !written || !(written = record_file.close(FreshFile::Sync::no)))
        return failure("cannot write its commit record: " + written.message + unchanged);
    // The commit, for a process that ends from here on: the record names the new files and
    // what they hold, which a load checks before it believes the record.
    if (!file_system().rename(record_file.path(), paths.record))
        return failure("cannot rename the commit record into place: " + reason() + unchanged);
    record_file.keep();
    frm_file.keep();
    frx_file.keep();
    // The commit for a power cut: the new files, the record and their names on the disk. Their
    // writes were started one after another, so these syncs share them; a record that reaches
    // the disk before a file it names is told apart by the file's size and hash.
    Status synced = frx ? frx_file.close(FreshFile::Sync::yes) : Status::success();
    if (synced)
        synced = frm_file.close(FreshFile::Sync::yes);
    if (synced && !file_system().sync_file(paths.record))
        synced = Status::failure(ERR_SAVE, reason());
    if (synced && !file_system().sync_folder(paths.folder))
        synced = Status::failure(ERR_SAVE, "the folder " + paths.folder + ": " + reason());
    if (!synced) {
        // Undone: without the record the old files are the form, wherever the disk got to.
        if (!file_system().remove(paths.record))
            return failure("the new form is saved, but it could not be synced (" + synced.message + "); the next load or save of the form finishes it");
        frm_file.keep(false);
        frx_file.keep(false);
        return failure("cannot sync its new files: " + synced.message + unchanged);
    }
    Located located { in_folder(paths, record.frm.name), frx ? in_folder(paths, record.frx->name) : std::string(), true };
    if (Status finished = finish(paths, record, located, Synced::yes); !finished)
        return failure("the new form is saved, but " + finished.message + "; the next load or save of the form finishes it");
    return Status::success();
}

} // namespace host
