// Whole-file reads and atomic writes; a test can make the n-th write of a save fail.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/file_io.h"
#include "host/testing.h"

namespace host {

namespace {

constexpr std::size_t chunk_bytes = 4096;
int s_fail_countdown = 0;  // 0: no fault armed
unsigned s_counter = 0;

bool write_fails()
{
    return s_fail_countdown > 0 && --s_fail_countdown == 0;
}

std::string reason() { return std::strerror(errno); }

} // namespace

Result<std::vector<std::uint8_t>> read_whole_file(const std::string& path, std::size_t max_bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Status::failure(ERR_LOAD, "cannot read " + path + ": " + reason());
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[chunk_bytes];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + got > max_bytes) {
            std::fclose(file);
            return Status::failure(ERR_LOAD, "cannot read " + path + ": the file is larger than " + std::to_string(max_bytes) + " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return Status::failure(ERR_LOAD, "cannot read " + path + ": read error");
    return bytes;
}

PendingFile::~PendingFile()
{
    if (!m_temporary.empty())
        std::remove(m_temporary.c_str());
}

Status PendingFile::write(std::span<const std::uint8_t> bytes)
{
    m_temporary = m_target + ".tmp" + std::to_string(++s_counter);
    std::FILE* file = std::fopen(m_temporary.c_str(), "wb");
    if (!file) {
        std::string why = reason();
        m_temporary.clear();
        return Status::failure(ERR_SAVE, "cannot write " + m_target + ": " + why);
    }
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t count = std::min(chunk_bytes, bytes.size() - done);
        if (write_fails() || std::fwrite(bytes.data() + done, 1, count, file) != count) {
            std::fclose(file);
            return Status::failure(ERR_SAVE, "cannot write " + m_target + ": the write failed");
        }
        done += count;
    }
    if (write_fails() || std::fflush(file) != 0) {
        std::fclose(file);
        return Status::failure(ERR_SAVE, "cannot write " + m_target + ": the write failed");
    }
    if (std::fclose(file) != 0)
        return Status::failure(ERR_SAVE, "cannot write " + m_target + ": " + reason());
    return Status::success();
}

Status PendingFile::commit()
{
    std::error_code error;
    std::filesystem::rename(m_temporary, m_target, error);
    if (error)
        return Status::failure(ERR_SAVE, "cannot write " + m_target + ": " + error.message());
    m_temporary.clear();
    return Status::success();
}

namespace testing {

void fail_nth_save_write(int n) { s_fail_countdown = n > 0 ? n : 0; }

} // namespace testing

} // namespace host
