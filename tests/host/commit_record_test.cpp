// The commit record's text and the hash that tells a file's bytes from what a power cut left.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "host/commit_record.h"

namespace {

std::uint64_t hash_of(const std::vector<std::uint8_t>& bytes) { return host::content_hash(bytes); }

// Any one byte changed, in the four lanes or the tail, and any other length (a file cut short,
// or zero-filled to its size) gives another hash.
TEST(CommitRecordTest, TheHashChangesWithAnyByteAndWithTheLength)
{
    std::vector<std::uint8_t> bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::uint64_t whole = hash_of(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> changed = bytes;
        changed[i] ^= 0x01;
        EXPECT_NE(hash_of(changed), whole) << "byte " << i;
    }
    EXPECT_NE(hash_of(std::vector<std::uint8_t>(bytes.size(), 0)), whole);
    std::set<std::uint64_t> prefixes;
    for (std::size_t size = 0; size <= bytes.size(); ++size)
        prefixes.insert(hash_of({ bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size) }));
    EXPECT_EQ(prefixes.size(), bytes.size() + 1);
}

TEST(CommitRecordTest, ARecordReadsBackAsWritten)
{
    host::CommitRecord record { 2, { "Form1.frm.0123456789abcdef.tmp", 528, 0x5be1c0a3d07f19e2ULL }, host::RecordedFile { "Form1.frx.fedcba9876543210.tmp", 65372, 0x0c4d8e7f6a5b3921ULL } };
    for (bool side_file : { true, false }) {
        SCOPED_TRACE(side_file ? "with a side file" : "without");
        if (!side_file)
            record.frx.reset();
        auto read = host::parse_record(host::record_text(record));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->version, 2);
        EXPECT_EQ(read->frm.name, record.frm.name);
        EXPECT_EQ(read->frm.size, record.frm.size);
        EXPECT_EQ(read->frm.hash, record.frm.hash);
        ASSERT_EQ(read->frx.has_value(), side_file);
        if (side_file) {
            EXPECT_EQ(read->frx->name, record.frx->name);
            EXPECT_EQ(read->frx->size, record.frx->size);
            EXPECT_EQ(read->frx->hash, record.frx->hash);
        }
    }
}

TEST(CommitRecordTest, OnlyWholeRecordsOfAKnownVersionAreRead)
{
    struct Case {
        const char* text;
        int version; // 0: not a record
    };
    const Case cases[] = {
        { "tarvik form commit 1\nfrm a.tmp\nfrx b.tmp\nend\n", 1 },
        { "tarvik form commit 1\nfrm a.tmp\nfrx -\nend\n", 1 },
        { "tarvik form commit 2\nfrm a.tmp 12 00000000000000ff\nfrx -\nend\n", 2 },
        { "tarvik form commit 2\nfrm a.tmp 12 00000000000000ff\nfrx -\nend", 0 }, // cut short
        { "tarvik form commit 2\nfrm a.tmp 12 00000000000000ff\nfrx -\n", 0 },
        { "", 0 }, // a record whose bytes did not reach the disk
        { "tarvik form commit 2\nfrm a.tmp 12 00000000000000ff\nfrx -\nend\nend\n", 0 },
        { "tarvik form commit 3\nfrm a.tmp 12 00000000000000ff\nfrx -\nend\n", 0 },
        { "tarvik form commit 2\nfrm a.tmp\nfrx -\nend\n", 0 }, // no size and hash
        { "tarvik form commit 2\nfrm a.tmp 12 ff\nfrx -\nend\n", 0 }, // a short hash
        { "tarvik form commit 2\nfrm a.tmp -1 00000000000000ff\nfrx -\nend\n", 0 },
        { "tarvik form commit 2\nfrm a.tmp 12 00000000000000fg\nfrx -\nend\n", 0 },
        { "tarvik form commit 1\nfrm a b.tmp\nfrx -\nend\n", 0 },
        { "tarvik form commit 2\nfrx -\nfrm a.tmp 12 00000000000000ff\nend\n", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto record = host::parse_record(c.text);
        EXPECT_EQ(record ? record->version : 0, c.version);
    }
}

} // namespace
