// The module-file reader: the built module's description note, and damaged copies of the
// file, which give an error or no description but never a read outside the bytes.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "tools/tarvik/module_file.h"

namespace {

using tarvik_tool::module_description;

std::string module_bytes()
{
    std::ifstream in(TARVIK_MODULE_PATH, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ModuleFile, TheBuiltModuleCarriesItsDescription)
{
    std::string error;
    auto description = tarvik_tool::module_file_description(TARVIK_MODULE_PATH, &error);
    ASSERT_TRUE(description) << error;
    EXPECT_EQ(*description, "Visual Basic Tarvik Custom Control");
    EXPECT_FALSE(tarvik_tool::module_file_description(TARVIK_BINARY_DIR "/no-such-module.so", &error));
    EXPECT_EQ(error, "cannot be read");
}

TEST(ModuleFile, DamagedFilesGiveAnErrorOrNothing)
{
    const std::string bytes = module_bytes();
    ASSERT_GT(bytes.size(), 4096u);
    std::string error;
    EXPECT_FALSE(module_description("not a module at all, just text", &error));
    EXPECT_EQ(error, "not a 64-bit little-endian ELF file");
    // Cut anywhere: the section table (at the end) or the note goes missing.
    for (std::size_t cut : { std::size_t { 0 }, std::size_t { 63 }, std::size_t { 64 }, bytes.size() / 2, bytes.size() - 1 }) {
        SCOPED_TRACE(cut);
        error.clear();
        EXPECT_FALSE(module_description(std::string_view(bytes).substr(0, cut), &error));
        EXPECT_FALSE(error.empty());
    }
    // Every 4-byte word of the header and the note's own bytes set to all ones, one at a
    // time: sizes and offsets that point far past the end.
    std::size_t note = bytes.find(std::string_view("Tarvik\0\0Visual", 14));
    ASSERT_NE(note, std::string::npos);
    std::vector<std::size_t> words;
    for (std::size_t at = 0; at < 64; at += 4)
        words.push_back(at);
    for (std::size_t at = note - 12; at < note; at += 4)
        words.push_back(at);
    for (std::size_t at : words) {
        std::string damaged = bytes;
        damaged.replace(at, 4, "\xff\xff\xff\xff");
        auto found = module_description(damaged, &error);
        if (found) {
            EXPECT_EQ(*found, "Visual Basic Tarvik Custom Control") << "word at " << at;
        }
    }
}

} // namespace
