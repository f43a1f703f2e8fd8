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

namespace {

// The model of the last class looked up: a form's controls come in runs of one class, and a
// class written the same finds the same model.
struct LastModel {
    std::string_view class_name;
    const Host::ModelEntry* model = nullptr;
    bool looked_up = false;
};

void gather(const Host& host, const FormBlock& block, std::vector<LiveBlock>& out, LastModel& last)
{
    for (const FormBlock& inner : block.blocks) {
        const Host::ModelEntry* model = nullptr;
        if (inner.recorded) {
            if (!last.looked_up || !base::same_bytes(inner.class_name, last.class_name))
                last = { inner.class_name, host.find_model(inner.short_class()), true };
            model = last.model;
        }
        if (model)
            out.push_back({ &inner, model });
        if (!inner.blocks.empty())
            gather(host, inner, out, last); // the parser limits the depth
    }
}

} // namespace

std::vector<LiveBlock> live_blocks(const Host& host, const FormText& text)
{
    std::vector<LiveBlock> blocks;
    blocks.reserve(text.form.blocks.size()); // most controls stand in the form itself
    LastModel last;
    gather(host, text.form, blocks, last);
    return blocks;
}

RecordBlock registered_classes(const Host& host)
{
    return [&host](std::string_view class_name) { return host.find_model(short_class_of(class_name)) != nullptr; };
}

std::string block_path(const FormBlock& block)
{
    std::string path(block.name);
    for (const FormBlock* outer = block.parent; outer; outer = outer->parent)
        path = std::string(outer->name) + "/" + path;
    return path;
}

} // namespace host
