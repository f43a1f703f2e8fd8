// A loaded form's files as they were read, kept with the form so that a save changes only
// what the form's live controls changed: the text's bytes and its parsed view, the own side
// file's bytes, and for each live control the block it came from and what a save right after
// the load would have written for it.
//
// Live controls are those of a class the host has registered; every other block, property
// and line of the file is kept as it stands.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/control_values.h"
#include "host/file_io.h"
#include "host/form_text.h"
#include "host/program.h"

namespace host {

struct LiveControl {
    HCTL hctl = 0;
    const FormBlock* block = nullptr;
    SavedRecords::Range baseline; // in the document's `saved`
};

struct FormDocument {
    FileBytes frm;
    FormText text; // views into frm
    std::string frx_name; // the form's own side file, as its folder holds it
    std::optional<FileBytes> frx; // its bytes, when it was there and could be read
    std::string frx_problem; // why it could not be read, when it was there
    std::vector<LiveControl> live; // in the order of the file
    SavedRecords saved; // what a save right after the load (or the last save) wrote for them
    // The form's own values as loaded.
    std::string caption;
    std::int32_t client_width = 0, client_height = 0;

    FormDocument() = default;
    FormDocument(const FormDocument&) = delete;
    FormDocument& operator=(const FormDocument&) = delete;

    std::span<const std::uint8_t> frx_bytes() const { return frx ? frx->bytes() : std::span<const std::uint8_t>(); }
    std::string_view bytes_of(std::uint32_t start, std::uint32_t end) const { return frm.text().substr(start, end - start); }
    const LiveControl* live_control(HCTL hctl) const;
};

// The blocks of the text whose class the host has registered, in the order of the file
// (depth first), with their models.
struct LiveBlock {
    const FormBlock* block;
    const Host::ModelEntry* model;
};
std::vector<LiveBlock> live_blocks(const Host& host, const FormText& text);

// The same blocks one at a time, without a list: a load checks each as it comes.
class LiveBlocks {
public:
    LiveBlocks(const Host& host, const FormText& text)
        : m_host(host)
        , m_next(text.form.blocks.data())
        , m_end(text.form.blocks.data() + text.form.blocks.size())
    {
    }

    // The next live block, or false after the last.
    bool next(LiveBlock& live)
    {
        const FormBlock* next = m_next; // kept in registers while blocks are passed over
        const FormBlock* end = m_end;
        for (;;) {
            while (next != end && !next->recorded && next->blocks.empty())
                ++next; // another control's block, with none inside it
            if (next == end) {
                if (m_depth == 0)
                    return false;
                // On after the block whose blocks these are, among those of its parent.
                const FormBlock* outer = end[-1].parent;
                next = outer + 1;
                end = outer->parent->blocks.data() + outer->parent->blocks.size();
                --m_depth;
                continue;
            }
            const FormBlock& inner = *next++;
            if (!inner.blocks.empty()) { // its blocks come next, then those after it
                next = inner.blocks.data();
                end = next + inner.blocks.size();
                ++m_depth;
            }
            if (!inner.recorded)
                continue;
            // Blocks of one same_lines are of one class: the model of the one before.
            if (inner.same_lines == 0 || inner.same_lines != m_same_lines)
                look_up(inner);
            if (m_model) {
                m_next = next;
                m_end = end;
                live = { &inner, m_model };
                return true;
            }
        }
    }

    // The next block when it stands right after the one `next` gave last among the same
    // blocks and has `same_lines` (not 0): it repeats that one, of its class and with no
    // blocks inside it, so it is live with the same model. Else null, nothing passed.
    const FormBlock* next_repeat(std::uint32_t same_lines)
    {
        if (m_next == m_end || m_next->same_lines != same_lines)
            return nullptr;
        return m_next++;
    }

private:
    // The model of the block's class; the last one is kept, for a form's controls come in
    // runs of one class, and a class written the same finds the same model.
    void look_up(const FormBlock& block);

    const Host& m_host;
    const FormBlock* m_next; // the next block to look at
    const FormBlock* m_end; // after the last of the blocks it is one of
    std::size_t m_depth = 0; // of those blocks below the form's own
    std::string_view m_class; // of the last model looked up
    const Host::ModelEntry* m_model = nullptr;
    bool m_looked_up = false;
    std::uint32_t m_same_lines = 0; // of the block m_model was looked up for
};

// What a parse for a load records: the blocks of the classes the host has registered.
RecordBlock registered_classes(const Host& host);

// Where a block sits: the names of the blocks around it, from the form down, joined by '/'
// ("Form1/Frame1/Picture1").
std::string block_path(const FormBlock& block);

} // namespace host
