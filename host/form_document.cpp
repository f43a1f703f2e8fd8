// A loaded form's files and its live controls; see form_document.h.
#include "host/form_document.h"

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

void gather(const Host& host, const FormBlock& block, std::vector<LiveBlock>& out)
{
    for (const FormBlock& inner : block.blocks) {
        const Host::ModelEntry* model = inner.recorded ? host.find_model(inner.short_class()) : nullptr;
        if (model)
            out.push_back({ &inner, model });
        gather(host, inner, out); // the parser limits the depth
    }
}

} // namespace

std::vector<LiveBlock> live_blocks(const Host& host, const FormText& text)
{
    std::vector<LiveBlock> blocks;
    gather(host, text.form, blocks);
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
