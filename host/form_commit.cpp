// The commit protocol of a form's two files; see form_commit.h and docs/FORM_FILES.md.
#include "host/form_commit.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <vector>

#if !defined(_WIN32)
#include <csignal>
#include <unistd.h>
#endif

#include "host/file_io.h"
#include "host/file_system.h"
#include "host/form_lock.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char* record_header = "tarvik form commit 1";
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
    std::random_device device;
    unsigned long long number = (static_cast<unsigned long long>(device()) << 32) ^ device();
    char digits[random_digits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", number);
    return target + "." + digits + ".tmp";
}

bool is_fresh_name_of(const std::string& name, const std::string& target)
{
    std::string stem = file_name(target) + ".";
    if (name.size() != stem.size() + random_digits + 4 || name.compare(0, stem.size(), stem) != 0 || name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    for (std::size_t i = stem.size(); i < stem.size() + random_digits; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// A new file under a fresh name beside its target, synced; removed when the object goes
// unless it was kept.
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
        if (!m_path.empty() && !m_kept)
            (void)file_system().remove(m_path);
    }
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    // The error's text is the reason alone.
    Status write(std::span<const std::uint8_t> bytes)
    {
        int file = -1;
        // A name that exists already (planted there) is never opened: another name is drawn.
        for (int attempt = 0; attempt < 4 && file < 0; ++attempt) {
            m_path = fresh_name(m_target);
            file = file_system().create_exclusive(m_path);
            if (file < 0 && errno != EEXIST)
                break;
        }
        if (file < 0) {
            std::string why = reason();
            m_path.clear();
            return Status::failure(ERR_SAVE, why);
        }
        bool written = (m_like.empty() || file_system().keep_mode_and_owner(file, m_like)) && file_system().write_all(file, bytes) && file_system().sync(file);
        std::string why = reason();
        bool closed = file_system().close(file);
        if (!written || !closed)
            return Status::failure(ERR_SAVE, written ? reason() : why);
        return Status::success();
    }

    const std::string& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    std::string m_target;
    std::string m_like;
    std::string m_path;
    bool m_kept = false;
};

// What a commit record names: the new files, by their fresh names in the form's folder.
struct Record {
    std::string frm;
    std::string frx; // empty: the side file goes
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
std::optional<Record> read_record(const FormPaths& paths, std::string& damaged)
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
    // Four lines: the header, "frm <name>", "frx <name>" or "frx -", "end".
    std::string_view text = bytes->text();
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() <= 4) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            break; // a record always ends with a line break
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() != 4 || !text.empty() || lines[0] != record_header || !lines[1].starts_with("frm ") || !lines[2].starts_with("frx ") || lines[3] != "end") {
        damaged = paths.record + ": not a commit record";
        return std::nullopt;
    }
    Record record { std::string(lines[1].substr(4)), std::string(lines[2].substr(4)) };
    if (record.frx == "-")
        record.frx.clear();
    if (!is_fresh_name_of(record.frm, paths.frm) || (!record.frx.empty() && !is_fresh_name_of(record.frx, paths.frx))) {
        damaged = paths.record + ": names files that are not this form's";
        return std::nullopt;
    }
    for (const std::string& name : { record.frm, record.frx }) {
        if (name.empty())
            continue;
        if (std::string why = not_made_by_a_save(in_folder(paths, name), paths.frm); !why.empty()) {
            damaged = paths.record + ": names a file that no save made (" + why + ")";
            return std::nullopt;
        }
    }
    return record;
}

// Puts the files of a committed save in place and removes the record; each step is done only
// when it is not done yet, so a finish that stops anywhere can be run again.
Status finish(const FormPaths& paths, const Record& record)
{
    auto failed = [&](const std::string& what) { return Status::failure(ERR_SAVE, what + ": " + reason()); };
    FileSystem& files = file_system();
    if (!files.sync_folder(paths.folder))
        return failed("cannot sync the folder " + paths.folder);
    if (!record.frx.empty()) {
        std::string fresh = in_folder(paths, record.frx);
        if (exists(fresh) && !files.rename(fresh, paths.frx))
            return failed("cannot rename " + fresh + " to " + paths.frx);
    } else if (exists(paths.frx) && !files.remove(paths.frx)) {
        return failed("cannot remove the old side file " + paths.frx);
    }
    std::string fresh = in_folder(paths, record.frm);
    if (exists(fresh) && !files.rename(fresh, paths.frm))
        return failed("cannot rename " + fresh + " to " + paths.frm);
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
    std::error_code error;
    std::vector<std::string> leftovers;
    for (fs::directory_iterator entry(paths.folder, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (is_fresh_name_of(name, paths.frm) || is_fresh_name_of(name, paths.frx))
            leftovers.push_back(entry->path().string());
    }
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

CurrentFiles current_files(const FormPaths& paths, bool finish_it)
{
    CurrentFiles current { paths.frm, paths.frx, false, {}, {} };
    std::string damaged;
    auto record = read_record(paths, damaged);
    if (!record) {
        if (!damaged.empty()) {
            current.recovered = "ignored a damaged commit record (" + damaged + ")";
            if (finish_it)
                (void)file_system().remove(paths.record);
        }
        return current;
    }
    current.commit = record->frm + " " + record->frx;
    current.recovered = "a save of " + paths.frm + " was cut short after it was committed; the saved form was loaded";
    if (finish_it) {
        Status finished = finish(paths, *record);
        if (finished) {
            remove_leftovers(paths);
            return current;
        }
        current.recovered += ", but the save could not be finished (" + finished.message + ")";
    }
    if (std::string fresh = in_folder(paths, record->frm); exists(fresh))
        current.frm = fresh;
    if (record->frx.empty())
        current.frx_removed = true;
    else if (std::string fresh = in_folder(paths, record->frx); exists(fresh))
        current.frx = fresh;
    return current;
}

Status save_form_pair(const FormPaths& paths, std::span<const std::uint8_t> frm, std::optional<std::span<const std::uint8_t>> frx)
{
    const std::string unchanged = "; the form's files are as they were";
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
        if (Status finished = finish(paths, *pending); !finished)
            return failure("an earlier save that was cut short could not be finished: " + finished.message);
    } else if (!damaged.empty() && !file_system().remove(paths.record)) {
        return failure("cannot remove the damaged commit record " + paths.record + ": " + reason());
    }
    remove_leftovers(paths);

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
    if (!file_system().sync_folder(paths.folder))
        return failure("cannot sync the folder " + paths.folder + ": " + reason() + unchanged);
    std::string text = std::string(record_header) + "\nfrm " + file_name(frm_file.path()) + "\nfrx " + (frx ? file_name(frx_file.path()) : "-") + "\nend\n";
    if (Status written = record_file.write(bytes_of(text)); !written)
        return failure("cannot write its commit record: " + written.message + unchanged);
    if (!file_system().rename(record_file.path(), paths.record))
        return failure("cannot rename the commit record into place: " + reason() + unchanged);
    // Committed: the record names the new files, which stay for a load to find.
    record_file.keep();
    frm_file.keep();
    frx_file.keep();
    Record record { file_name(frm_file.path()), frx ? file_name(frx_file.path()) : std::string() };
    if (Status finished = finish(paths, record); !finished)
        return failure("the new form is saved, but " + finished.message + "; the next load or save of the form finishes it");
    return Status::success();
}

} // namespace host
