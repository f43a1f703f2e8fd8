// The module's version resource as the platform reads it from tarvik.dll: the description
// and the project's version.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The path selects the string table for language 0409 and code page 04B0, so strings stored under
// another table come back as "(none)".
std::string version_string(const std::vector<char>& info, const char* name)
{
    void* value = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) || !value)
        return "(none)";
    // VerQueryValueA returns a pointer into info, so the text is copied before the buffer can go
    // away.
    return std::string(static_cast<const char*>(value));
}

TEST(ModuleVersion, TheDllDescribesItself)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(TARVIK_MODULE_PATH, &ignored);
    // A size of 0 is how the call reports failure; stopping here keeps an empty buffer from being
    // queried.
    ASSERT_GT(size, 0u) << "no version resource in " << TARVIK_MODULE_PATH << ", error " << GetLastError();
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(TARVIK_MODULE_PATH, 0, size, info.data()));
    EXPECT_EQ(version_string(info, "FileDescription"), "Visual Basic Tarvik Custom Control");
    EXPECT_EQ(version_string(info, "FileVersion"), TARVIK_VERSION);
    EXPECT_EQ(version_string(info, "OriginalFilename"), "tarvik.dll");
}

} // namespace
