// A loaded form's files and its live controls; see form_document.h.
#include "host/form_document.h"

#include "base/same_bytes.h"
#include "host/model_entry.h"

namespace host {

const LiveControl* FormDocument::live_control(HCTL hctl) const
{
    for (const LiveControl& control : live) {
        if (control.hctl == hctl)
            return &control;
    }
    return nullptr;
}

void LiveBlocks::look_up(const FormBlock& block)
{
    // A class with no model is remembered too: m_model stays null, and a following block of that
    // class costs no second search.
    if (!m_looked_up || !base::same_bytes(block.class_name, m_class)) {
        m_class = block.class_name;
        m_model = m_host.find_model(block.short_class());
        m_looked_up = true;
    }
    // Set even when the model was kept, so next() can skip this call for later blocks with the
    // same nonzero value.
    m_same_lines = block.same_lines;
}

std::vector<LiveBlock> live_blocks(const Host& host, const FormText& text)
{
    std::vector<LiveBlock> blocks;
    blocks.reserve(text.form.blocks.size()); // most controls stand in the form itself
    LiveBlocks walk(host, text);
    // Each entry points into the text's own blocks, so the list is usable only while `text` lives
    // unchanged.
    for (LiveBlock live; walk.next(live);)
        blocks.push_back(live);
    return blocks;
}

RecordBlock registered_classes(const Host& host)
{
    // Holds the host by reference, so the host must outlive the result.
    return [&host](std::string_view class_name) { return host.find_model(short_class_of(class_name)) != nullptr; };
}

std::string block_path(const FormBlock& block)
{
    std::string path(block.name);
    // Works outward, putting each name in front: Picture1, Frame1/Picture1, Form1/Frame1/Picture1.
    for (const FormBlock* outer = block.parent; outer; outer = outer->parent)
        path = std::string(outer->name) + "/" + path;
    return path;
}

} // namespace host
