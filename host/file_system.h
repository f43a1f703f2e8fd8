// The file-system calls of a form save, one call a step, behind a seam: a test puts its own
// FileSystem in place to fail a save at any step, or to end the process there.
//
// Every call answers false (create_exclusive: -1) with errno set when it fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Makes a new file and opens it for writing; refuses a name that exists, a symbolic link
    // included (the link is not followed). Answers the descriptor.
    virtual int create_exclusive(const std::string& path);
    virtual bool write_all(int file, std::span<const std::uint8_t> bytes);
    virtual bool sync(int file); // the file's bytes on the disk
    // Starts writing the file's bytes to the disk and returns at once, so that the syncs of
    // files written one after another share their disk writes. Only a hint: sync() still
    // makes the bytes durable, and a system without such a call does nothing here.
    virtual void start_sync(int file);
    // sync() of the file at `path`, which exists already; a symbolic link is not followed.
    virtual bool sync_file(const std::string& path);
    virtual bool close(int file);
    virtual bool rename(const std::string& from, const std::string& to); // replaces `to`
    virtual bool remove(const std::string& path);
    virtual bool sync_folder(const std::string& folder); // the folder's entries on the disk
    // Gives the open file the permission bits and the owner of the file at `like`, so that a
    // file replacing it changes nothing but its bytes. The owner is kept where the system
    // lets this process give a file away (root; a group of its own), else the file stays the
    // process's own. Nothing to do when `like` does not exist.
    virtual bool keep_mode_and_owner(int file, const std::string& like);
};

// The one in use: the real one unless a test put its own in place.
FileSystem& file_system();

} // namespace host
