// Loading a form from its text file and binary side file.
//
// Only the blocks of a class the host has registered become live controls (wherever they sit:
// inside containers, in control arrays); every other block, property and line is kept in the
// form's document (form_document.h) as it stands, so that a save writes it back unchanged. A
// live control's lines are checked first (its property names, value kinds and ranges), so a
// malformed file creates nothing; a line naming a property its class does not have is kept,
// with a load warning. A blob that is missing, runs past its file, or that the control reads
// past or rejects (any answer to VBM_LOADPROPERTY but 0 and -1) is reported as a load warning
// naming the side file, the control, the property and the offset; the control is then made
// afresh without that property, so it keeps nothing of the broken bytes. Loading never writes
// either file; it finishes a committed save that was cut short (form_commit.h) and says so in
// a load warning.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "base/same_bytes.h"
#include "base/text.h"
#include "host/control_window.h"
#include "host/file_io.h"
#include "host/form_binary.h"
#include "host/form_commit.h"
#include "host/form_document.h"
#include "host/form_files.h"
#include "host/form_io.h"
#include "host/form_lock.h"
#include "host/form_side_file.h"
#include "host/form_text.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/name_set.h"
#include "host/names.h"
#include "host/property_engine.h"
#include "host/twips.h"

namespace host {

namespace {

constexpr std::size_t max_form_file_bytes = 16u * 1024 * 1024;
// The blob bytes handed to a form's controls may exceed the size of the side files they come
// from (references that share a blob) by at most this much: the controls copy what they are
// given, so memory stays in proportion to the files.
constexpr std::size_t max_shared_blob_bytes = 16u * 1024 * 1024;
// How many controls ahead the make loop fetches what it reads of a control.
constexpr std::size_t fetch_ahead = 4;

std::string hex_offset(std::uint32_t offset)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", offset);
    return text;
}

// A name as a message shows it: as it stands when it is plain ASCII, else escaped.
std::string shown(std::string_view name)
{
    for (char c : name) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return excerpt(name);
    }
    return std::string(name);
}

// Side files, read once each. A side file must be a regular file in the form's folder: a
// symbolic link is followed only to a file in that folder. A reference's name finds its file
// without regard to case (form_side_file.h).
class SideFiles {
public:
    SideFiles(const FormPaths& paths, const CurrentFiles& current)
        : m_paths(paths)
        , m_current(current)
    {
    }

    // The file a reference names, as the messages name it.
    std::string path_of(std::string_view name) const
    {
        return m_paths.frx.substr(0, m_paths.frx.size() - m_paths.frx_name.size()) + std::string(name);
    }

    // The whole file, or the reason it cannot be had.
    const Result<FileBytes>& file(std::string_view name)
    {
        // The form's own side file, unless the folder holds it under no one name.
        if (base::equal_ignoring_case(name, m_paths.frx_name) && (m_current.frx_removed || m_current.frx != m_paths.frx || name_exists(m_paths.frx)))
            return own();
        auto path = side_file_path(m_paths, name);
        if (!path)
            return m_failures.emplace_back(path.status());
        auto found = m_files.find(*path);
        if (found == m_files.end())
            found = m_files.emplace(*path, counted(read(*path))).first;
        return found->second;
    }

    // Bytes of side files read so far.
    std::size_t bytes_read() const { return m_bytes_read; }

    // The form's own side file for its document: its bytes, or nothing with the reason when
    // it is there but could not be read (nothing when it is not there).
    std::optional<FileBytes> take_own(std::string& problem)
    {
        const bool removed = m_current.frx_removed;
        Result<FileBytes>& own_file = own();
        if (own_file)
            return std::move(own_file.value());
        if (!removed && !m_own_missing && name_exists(m_current.frx))
            problem = own_file.error();
        return std::nullopt;
    }

private:
    Result<FileBytes>& own()
    {
        if (!m_own) {
            if (m_current.frx_removed)
                m_own = Result<FileBytes>(Status::failure(ERR_LOAD, "cannot read " + m_paths.frx + ": the form's last save removed it"));
            else
                m_own = counted(read(m_current.frx, &m_own_missing));
        }
        return *m_own;
    }

    Result<FileBytes> counted(Result<FileBytes> bytes)
    {
        if (bytes)
            m_bytes_read += bytes->bytes().size();
        return bytes;
    }

    // `missing`, when given, is set when nothing has the name.
    Result<FileBytes> read(const std::string& path, bool* missing = nullptr) const
    {
        bool none = false;
        auto bytes = read_regular_file(path, max_form_file_bytes, Links::refuse, &none);
        if (missing)
            *missing = none;
        std::error_code error;
        if (bytes || none || !std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return bytes;
        std::error_code folder_error;
        auto target = std::filesystem::canonical(path, error);
        auto folder = std::filesystem::canonical(m_paths.folder, folder_error);
        if (error == std::errc::too_many_symbolic_link_levels)
            return Status::failure(ERR_LOAD, "cannot read " + path + ": it is a symbolic link in a loop of links");
        if (error)
            return Status::failure(ERR_LOAD, "cannot read " + path + ": it is a symbolic link to nothing (" + error.message() + ")");
        if (folder_error || target.parent_path() != folder)
            return Status::failure(ERR_LOAD, "cannot read " + path + ": it is a symbolic link that leads out of the form's folder");
        return read_regular_file(target.string(), max_form_file_bytes, Links::refuse);
    }

    const FormPaths& m_paths;
    const CurrentFiles& m_current;
    std::optional<Result<FileBytes>> m_own;
    bool m_own_missing = false; // the read of m_own found nothing of its name
    std::map<std::string, Result<FileBytes>> m_files; // by path
    std::deque<Result<FileBytes>> m_failures; // names that match more than one file
    std::size_t m_bytes_read = 0;
};

bool is_placement(Standard standard)
{
    return standard == Standard::left || standard == Standard::top || standard == Standard::width || standard == Standard::height;
}

// A value of an optional '-' and 1 to 9 digits (most of a form's values), read as
// parse_form_value reads it, without making a FormValue: false for any other value. `end` is
// the end of the text that holds the value: 1 to 4 digits with 4 bytes from their start in
// the text (most values) are read in one step, the bytes after them left out.
[[gnu::always_inline]] inline bool plain_number(std::string_view text, const char* end, std::int32_t& number)
{
    if (text.size() - 1 < 4 && end - text.data() >= 4) {
        std::uint32_t bytes;
        std::memcpy(&bytes, text.data(), 4);
        // Each byte less '0' (a borrow reaches only the bytes after one that is no digit),
        // then the value's bytes checked for 0 to 9 at once.
        const std::uint32_t kept = ~0u >> (32 - 8 * text.size());
        bytes = (bytes - 0x30303030u) & kept;
        if (((bytes | (bytes + 0x76767676u)) & 0x80808080u & kept) == 0) {
            // The first digit is the lowest byte: moved up to make four digits with zeros
            // before, then pairs of digits and the two pairs combined.
            bytes <<= 8 * (4 - text.size());
            bytes = (bytes & 0x000F000Fu) * 10 + ((bytes >> 8) & 0x000F000Fu);
            number = static_cast<std::int32_t>((bytes & 0xFFu) * 100 + (bytes >> 16));
            return true;
        }
        // A sign, or no number: read the general way.
    }
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = text.size() - (negative ? 1 : 0);
    if (digits == 0 || digits > 9)
        return false;
    std::int32_t value = 0;
    for (std::size_t at = negative ? 1 : 0; at < text.size(); ++at) {
        const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned { '0' };
        if (digit > 9)
            return false;
        value = value * 10 + static_cast<std::int32_t>(digit);
    }
    number = negative ? -value : value;
    return true;
}

// What check_property accepts of a property's value without a second look, from a table
// made once a model: a number in a range, or a quoted text. Anything else (a reference, a
// value of another kind, a property a form file does not keep) goes to check_property,
// which gives the message.
struct ValueRule {
    enum class Accepts : std::uint8_t { nothing,
        number,
        text };
    Accepts accepts = Accepts::nothing;
    std::int32_t low = INT32_MIN, high = INT32_MAX;
};

ValueRule value_rule(const PropertyEntry& entry)
{
    using Accepts = ValueRule::Accepts;
    switch (entry.standard) {
    case Standard::ctl_name:
    case Standard::hwnd:
    case Standard::parent:
        return {};
    case Standard::tag:
        return { Accepts::text };
    case Standard::index:
        return { Accepts::number, 0, INT16_MAX };
    case Standard::left:
    case Standard::top:
        return { Accepts::number };
    case Standard::width:
    case Standard::height:
        return { Accepts::number, 0, INT32_MAX };
    case Standard::none:
        break;
    }
    if (entry.has(PF_fSaveMsg) || !entry.has(PF_fSaveData))
        return {};
    if (entry.type() == DT_HSZ)
        return { Accepts::text };
    if (entry.type() == DT_SHORT || entry.type() == DT_BOOL)
        return { Accepts::number, INT16_MIN, INT16_MAX };
    if (entry.type() == DT_ENUM)
        return { Accepts::number, 0, entry.info->enumMax };
    return { Accepts::number };
}

// The rules of a model's properties, by their position in its list.
class ValueRules {
public:
    // Makes the rules of `model` the ones of().
    void use(const Host::ModelEntry& model)
    {
        if (&model == m_model)
            return;
        m_model = &model;
        m_rules.clear();
        for (const PropertyEntry& each : model.properties)
            m_rules.push_back(value_rule(each));
    }
    const ValueRule& of(const PropertyEntry& entry) const { return m_rules[entry.index]; }

private:
    const Host::ModelEntry* m_model = nullptr;
    std::vector<ValueRule> m_rules;
};

// What a line at one position of a block names, as found for the block before it of the
// same class: its property (null when it names none), the rule of its value and whether it
// is the Index, at hand together.
struct LineGuess {
    const PropertyEntry* entry = nullptr;
    ValueRule rule;
    bool index = false;
};

// A live control's property line with what it names, and its kind of value and its number;
// a text or a reference is read from the line again when it is given to the control.
struct LiveProperty {
    const FormProperty* line;
    const PropertyEntry* entry;
    FormValue::Kind kind;
    std::int32_t number;
};

// A live control's block; its property lines are a stretch of the load's list of them.
struct LiveBlockLines {
    const FormBlock* block;
    const Host::ModelEntry* model;
    std::size_t first, count;
};

class Loader {
public:
    enum class Locking { none,
        take };
    Loader(Host& host, const FormPaths& paths, Mode mode, Locking locking)
        : m_host(host)
        , m_paths(paths)
        , m_path(paths.frm)
        , m_mode(mode)
        , m_locking(locking)
        , m_side(paths, m_current)
    {
    }

    // A load without the lock whose files were replaced while it read them.
    bool raced() const { return m_raced; }

    Result<std::unique_ptr<Form>> load()
    {
        FormLock lock(m_path);
        if (m_locking == Locking::take) {
            // A folder that takes no lock file (read-only) is read without it.
            if (Status locked = lock.take(); !locked && lock.busy())
                return Status::failure(ERR_LOAD, "cannot read " + m_path + ": " + locked.message);
        }
        // Without the lock the files are read where they are and checked afterwards. A
        // reader that cannot take the lock (a folder it may not write) reads by the recovery
        // rule, and its read stands only when the files it took are still the form's after it.
        if (m_locking == Locking::take)
            m_current = current_files(m_paths, lock.held());
        auto still_in_place = [&](const FileIdentity* read) {
            if (m_locking == Locking::none)
                return !commit_record_exists(m_paths) && (!read || identity_of(m_current.frm) == *read);
            return lock.held() || (current_files(m_paths, false).same_as(m_current) && (!read || identity_of(m_current.frm) == *read));
        };
        // The text file is read from a hold kept open until the check: a save's fresh file
        // often gets the file number of the one it replaced, which would pass the check.
        const FileHold held(m_current.frm);
        auto bytes = held.read(max_form_file_bytes);
        if (!bytes) {
            m_raced = !still_in_place(nullptr);
            return bytes.status();
        }
        const FileIdentity identity = bytes->identity();
        auto form = build(std::move(bytes.value()));
        m_raced = !still_in_place(&identity);
        return form;
    }

private:
    Result<std::unique_ptr<Form>> build(FileBytes bytes)
    {
        auto document = std::make_unique<FormDocument>();
        document->frm = std::move(bytes);
        if (Status status = parse_form_text(document->frm.text(), m_path, document->text, registered_classes(m_host)); !status)
            return status;
        const FormText& text = document->text;
        if (Status status = check_form(text.form); !status)
            return status;
        std::vector<LiveBlockLines> blocks;
        if (Status status = check_controls(text, blocks); !status)
            return status;

        auto form = std::make_unique<Form>(m_host, std::string(text.form.name), m_mode);
        if (!m_current.recovered.empty())
            form->add_load_warning(m_current.recovered);
        for (std::string& warning : m_warnings)
            form->add_load_warning(std::move(warning));
        apply_form_properties(*form, text.form);
        if (Status status = form->create_window(); !status)
            return status;
        m_scale = PlaceScale(screen_scale()); // once: every control's window is placed by it
        document->live.reserve(blocks.size());
        form->reserve_controls(blocks.size());
        reserve_instances(blocks.size());
        std::size_t values = 0; // the values a save of these controls writes, at most
        for (std::size_t at = 0; at < blocks.size(); ++at) {
            // What the check wrote of a control a few ahead has left the cache by the time
            // its turn comes (each control's window takes more memory than the cache holds
            // of a large form): its block and its lines are fetched early.
            if (at + fetch_ahead < blocks.size()) {
                __builtin_prefetch(blocks[at + fetch_ahead].block);
                __builtin_prefetch(m_properties.data() + blocks[at + fetch_ahead].first);
            }
            const LiveBlockLines& block = blocks[at];
            const HCTL hctl = load_control(*form, block);
            if (!hctl)
                return m_refused;
            LiveControl& live = document->live.emplace_back();
            live.hctl = hctl;
            live.block = block.block;
            values += block.model->properties.size();
        }
        // What a save right after this load writes: the values a later save compares with.
        document->saved.reserve(values);
        document->saved.record_all(std::span<LiveControl>(document->live), m_path);
        document->frx_name = m_paths.frx_name;
        document->frx = m_side.take_own(document->frx_problem);
        document->caption = form->caption();
        document->client_width = form->client_width();
        document->client_height = form->client_height();
        form->set_document(std::move(document));
        form->set_changed(false);
        return form;
    }

    Status error_at(int line, const std::string& message) const
    {
        return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(line) + ": " + message);
    }

    static std::string kind_name(const FormProperty& property, const FormValue& value)
    {
        switch (value.kind) {
        case FormValue::Kind::number:
            return "a number";
        case FormValue::Kind::decimal:
            return "a decimal number";
        case FormValue::Kind::text:
            return "a quoted text";
        case FormValue::Kind::blob:
            return "a side-file reference";
        case FormValue::Kind::other:
            break;
        }
        return excerpt(property.value);
    }

    // A number, or a text (which a blob may hold).
    Status expect(const FormProperty& property, const FormValue& value, bool number) const
    {
        bool is_number = value.kind == FormValue::Kind::number;
        bool is_text = value.kind == FormValue::Kind::text || value.kind == FormValue::Kind::blob;
        if (number ? is_number : is_text)
            return Status::success();
        return error_at(property.line, shown(property.name) + ": expected " + (number ? "a number" : "a quoted text") + ", found " + kind_name(property, value));
    }

    Status check_blob_name(const FormProperty& property, const FormValue& value) const
    {
        if (value.kind != FormValue::Kind::blob)
            return Status::success();
        const std::string& name = value.text;
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..")
            return error_at(property.line, shown(property.name) + ": the side file " + excerpt(name) + " must be a file name beside the form file");
        return Status::success();
    }

    // The form's own properties that the host reads: Caption, ClientWidth, ClientHeight.
    Status check_form(const FormBlock& block)
    {
        for (const char* name : { "Caption", "ClientWidth", "ClientHeight" }) {
            const FormProperty* property = block.property(name);
            if (!property)
                continue;
            FormValue value = property->read();
            bool caption = name[0] == 'C' && name[1] == 'a';
            if (Status status = expect(*property, value, !caption); !status)
                return status;
            if (Status status = check_blob_name(*property, value); !status)
                return status;
            if (!caption && value.number < 0)
                return error_at(property->line, std::string(name) + ": invalid property value " + std::to_string(value.number) + " (expected 0 or more)");
        }
        return Status::success();
    }

    // Every live control's lines in one pass, as the walk of the form's blocks meets them:
    // each line's property (which a line names in the same place as in the block before it
    // of the same class, most often, so that is tried first), the property given once, its
    // value's kind and range (by the table of ValueRules, else check_property); then its
    // name, a name and unique, in one look (an error in its lines gives way to the name's:
    // the name is the first thing wrong in a block). A block that repeats the block before
    // it (its same_lines, all that block's lines found) names the same properties, each
    // once: only its values are checked. Messages are made only for a warning or an error.
    Status check_controls(const FormText& text, std::vector<LiveBlockLines>& out)
    {
        NameSet names;
        out.reserve(text.form.blocks.size()); // most controls stand in the form itself
        names.reserve(text.form.blocks.size());
        m_properties.reserve(2 * text.form.blocks.size());
        ValueRules rules;
        const Host::ModelEntry* guessed_model = nullptr;
        std::vector<LineGuess> guesses; // by line position, from the last block of guessed_model
        std::uint32_t repeated = 0; // the same_lines of the block before, when all its lines were found
        Status failed; // why a block's lines were refused
        const char* const text_end = text.text.data() + text.text.size();
        LiveBlocks walk(m_host, text);
        for (LiveBlock live; walk.next(live);) {
            const FormBlock& block = *live.block;
            const std::size_t first = m_properties.size();
            const NameSet::Key key = NameSet::key_of(block.name, text.text); // used once the lines are checked
            names.expect(key);
            if (live.model != guessed_model) {
                guessed_model = live.model;
                guesses.clear();
                rules.use(*live.model);
                repeated = 0;
            }
            if (guesses.size() < block.properties.size())
                guesses.resize(block.properties.size());
            std::int32_t index = -1;
            const bool checked = block.same_lines != 0 && block.same_lines == repeated ? check_values(block, guesses.data(), text_end, index, failed)
                                                                                       : check_lines(block, *live.model, rules, guesses, text_end, index, failed);
            if (!checked)
                return name_first(block, std::move(failed));
            const std::size_t count = m_properties.size() - first;
            repeated = count == block.properties.size() ? block.same_lines : 0;
            if (const NameSet::Added added = names.add_control(block.name, key, index); added != NameSet::Added::added)
                return name_refused(block, added, index);
            out.push_back({ &block, live.model, first, count });
            if (repeated != 0) {
                if (Status status = check_repeats(walk, names, text, guesses.data(), out); !status)
                    return status;
            }
        }
        return Status::success();
    }

    // The blocks right after the one checked last that repeat it, in a loop of their own:
    // each names its properties (those of `guesses`), each found once, so only its values
    // and its name are checked.
    [[gnu::noinline]] Status check_repeats(LiveBlocks& walk, NameSet& names, const FormText& text, const LineGuess* guesses, std::vector<LiveBlockLines>& out)
    {
        const LiveBlockLines checked = out.back(); // a copy: `out` grows
        const std::uint32_t repeated = checked.block->same_lines;
        const char* const text_end = text.text.data() + text.text.size();
        Status failed;
        while (const FormBlock* same = walk.next_repeat(repeated)) {
            const NameSet::Key key = NameSet::key_of(same->name, text.text);
            names.expect(key);
            const std::size_t first = m_properties.size();
            std::int32_t index = -1;
            if (!check_values(*same, guesses, text_end, index, failed))
                return name_first(*same, std::move(failed));
            if (const NameSet::Added added = names.add_control(same->name, key, index); added != NameSet::Added::added)
                return name_refused(*same, added, index);
            out.push_back({ same, checked.model, first, checked.count });
        }
        return Status::success();
    }

    // Why a checked control's name was not added: no name, or taken already.
    Status name_refused(const FormBlock& block, NameSet::Added added, std::int32_t index) const
    {
        if (added == NameSet::Added::not_a_name)
            return not_a_name(block);
        return error_at(block.line, "a second control named " + std::string(block.name) + (index >= 0 ? "(" + std::to_string(index) + ")" : std::string()));
    }

    // The lines of a block: each one's property found (from `guesses` when it names the
    // same, else by its name, `guesses` then updated), given once, and its value checked.
    // False with `failed` when a line is refused.
    bool check_lines(const FormBlock& block, const Host::ModelEntry& model, const ValueRules& rules, std::vector<LineGuess>& guesses, const char* text_end, std::int32_t& index, Status& failed)
    {
        const std::size_t first = m_properties.size();
        for (std::size_t at = 0; at < block.properties.size(); ++at) {
            const FormProperty& property = block.properties[at];
            LineGuess& guess = guesses[at];
            // find_property answers the first entry of a name; a guess is one of its answers.
            if (!guess.entry || (!base::same_bytes(guess.entry->name, property.name) && !base::equal_ignoring_case(guess.entry->name, property.name))) {
                const PropertyEntry* found = model.find_property(property.name);
                guess = found ? LineGuess { found, rules.of(*found), found->standard == Standard::index } : LineGuess {};
            }
            if (!guess.entry) {
                m_warnings.push_back(m_path + ":" + std::to_string(property.line) + ": class " + model.class_name + " has no property " + excerpt(property.name) + "; the line is kept as it stands");
                continue;
            }
            for (std::size_t earlier_at = first; earlier_at < m_properties.size(); ++earlier_at) {
                const LiveProperty& earlier = m_properties[earlier_at];
                if (earlier.entry == guess.entry) {
                    failed = error_at(property.line, guess.entry->name + " is given twice in " + std::string(block.name) + " (first on line " + std::to_string(earlier.line->line) + ")");
                    return false;
                }
            }
            if (!check_value(block, property, guess, text_end, index, failed))
                return false;
        }
        return true;
    }

    // The lines of a block that repeats the one before it, whose properties `guesses` holds
    // (each found, none twice): only their values are checked.
    [[gnu::always_inline]] bool check_values(const FormBlock& block, const LineGuess* guesses, const char* text_end, std::int32_t& index, Status& failed)
    {
        for (const FormProperty& property : block.properties) {
            if (!check_value(block, property, *guesses++, text_end, index, failed))
                return false;
        }
        return true;
    }

    // A line's value by its rule (else check_property, which gives the message); the line
    // is kept.
    [[gnu::always_inline]] bool check_value(const FormBlock& block, const FormProperty& property, const LineGuess& guess, const char* text_end, std::int32_t& index, Status& failed)
    {
        LiveProperty checked { &property, guess.entry, FormValue::Kind::number, 0 };
        if (!plain_number(property.value, text_end, checked.number) || guess.rule.accepts != ValueRule::Accepts::number || checked.number < guess.rule.low || checked.number > guess.rule.high) {
            if (Status status = check_other_value(block, property, *guess.entry, guess.rule, checked); !status) {
                failed = std::move(status);
                return false;
            }
        }
        if (guess.index)
            index = checked.number;
        m_properties.push_back(checked);
        return true;
    }

    Status not_a_name(const FormBlock& block) const
    {
        return error_at(block.line, "the control name " + excerpt(block.name) + " is not a name (a letter, then letters, digits and underscores, at most 40)");
    }

    // The error of a block's lines, unless its name is no name: that error comes first.
    Status name_first(const FormBlock& block, Status lines) const
    {
        return NameSet::key_of(block.name).identifier ? std::move(lines) : not_a_name(block);
    }

    // A value that is no plain number its rule accepts: read, and a text its rule accepts
    // kept, else checked by check_property.
    Status check_other_value(const FormBlock& block, const FormProperty& property, const PropertyEntry& entry, const ValueRule& rule, LiveProperty& checked) const
    {
        FormValue value = property.read();
        if (value.kind != FormValue::Kind::text || rule.accepts != ValueRule::Accepts::text) {
            if (Status status = check_property(block, property, entry, value); !status)
                return status;
        }
        checked.kind = value.kind;
        checked.number = value.number;
        return Status::success();
    }

    Status check_property(const FormBlock& block, const FormProperty& property, const PropertyEntry& entry, const FormValue& value) const
    {
        if (Status status = check_blob_name(property, value); !status)
            return status;
        auto label = [&] { return std::string(block.name) + "." + entry.name; }; // made for an error only
        switch (entry.standard) {
        case Standard::ctl_name:
        case Standard::hwnd:
        case Standard::parent:
            return error_at(property.line, label() + ": the property is not kept in form files");
        case Standard::tag:
            return expect(property, value, false);
        case Standard::index:
            if (Status status = expect(property, value, true); !status)
                return status;
            if (value.number < 0 || value.number > INT16_MAX)
                return error_at(property.line, label() + ": invalid property value " + std::to_string(value.number) + " (expected 0 to 32767)");
            return Status::success();
        case Standard::left:
        case Standard::top:
            return expect(property, value, true);
        case Standard::width:
        case Standard::height:
            if (Status status = expect(property, value, true); !status)
                return status;
            if (value.number < 0)
                return error_at(property.line, label() + ": invalid property value " + std::to_string(value.number) + " (expected 0 or more)");
            return Status::success();
        case Standard::none:
            break;
        }
        if (entry.has(PF_fSaveMsg)) {
            if (value.kind != FormValue::Kind::blob)
                return error_at(property.line, label() + ": expected a \"<file>.frx\":<offset> reference, found " + kind_name(property, value));
            return Status::success();
        }
        if (!entry.has(PF_fSaveData))
            return error_at(property.line, label() + ": the property is not kept in form files");
        if (entry.type() == DT_HSZ)
            return expect(property, value, false);
        if (Status status = expect(property, value, true); !status)
            return status;
        std::int32_t number = value.number;
        std::int32_t low = INT32_MIN, high = INT32_MAX;
        if (entry.type() == DT_SHORT || entry.type() == DT_BOOL)
            low = INT16_MIN, high = INT16_MAX;
        else if (entry.type() == DT_ENUM)
            low = 0, high = entry.info->enumMax;
        if (number < low || number > high)
            return error_at(property.line, label() + ": invalid property value " + std::to_string(number) + " (expected " + std::to_string(low) + " to " + std::to_string(high) + ")");
        return Status::success();
    }

    // The start of a warning about a blob; made only when there is one to give.
    std::string where(std::string_view control, std::string_view property_name, const FormValue& value) const
    {
        return m_side.path_of(value.text) + ": control " + std::string(control) + ", property " + std::string(property_name) + " at offset " + hex_offset(value.offset) + ": ";
    }

    // A stored property left out of the load, and why.
    void unloaded(Form& form, std::string_view control, std::string_view property_name, const FormValue& value, const std::string& why) const
    {
        form.add_load_warning(where(control, property_name, value) + why);
        form.add_unloaded_property(std::string(control), std::string(property_name));
    }

    // The bytes a blob reference names, or a warning already recorded. Past the budget of
    // shared bytes the load fails (m_refused says why).
    std::optional<std::span<const std::uint8_t>> blob(Form& form, std::string_view control, std::string_view property_name, const FormValue& value)
    {
        const auto& file = m_side.file(value.text);
        if (!file) {
            unloaded(form, control, property_name, value, file.error());
            return std::nullopt;
        }
        auto bytes = blob_at(file->bytes(), value.offset);
        if (!bytes) {
            unloaded(form, control, property_name, value, bytes.error());
            return std::nullopt;
        }
        m_handed += bytes->size();
        if (m_handed > m_side.bytes_read() + max_shared_blob_bytes) {
            m_refused = Status::failure(ERR_LOAD, "cannot load " + m_path + ": its controls name " + std::to_string(m_handed) + " bytes of side-file data, more than " + std::to_string(max_shared_blob_bytes) + " bytes beyond the side files' own size (many references share one blob); control " + std::string(control) + ", property " + std::string(property_name) + " at offset " + hex_offset(value.offset));
            return std::nullopt;
        }
        return bytes.value();
    }

    void apply_form_properties(Form& form, const FormBlock& block)
    {
        std::int32_t width = form.client_width(), height = form.client_height();
        if (const FormProperty* caption = block.property("Caption")) {
            if (auto text = text_value(form, block.name, *caption, caption->read()))
                form.set_caption(*text);
        }
        if (const FormProperty* property = block.property("ClientWidth"))
            width = property->read().number;
        if (const FormProperty* property = block.property("ClientHeight"))
            height = property->read().number;
        form.set_client_size(width, height);
    }

    std::optional<std::string> text_value(Form& form, std::string_view owner, const FormProperty& property, const FormValue& value)
    {
        if (value.kind == FormValue::Kind::text)
            return value.text;
        auto bytes = blob(form, owner, property.name, value);
        if (!bytes)
            return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }

    // Makes the control and gives it its properties; when a blob proves broken, makes it
    // again without that property. 0 when the load stops (m_refused says why).
    HCTL load_control(Form& form, const LiveBlockLines& block)
    {
        m_skipped.clear();
        for (;;) {
            const HCTL hctl = make_control(form, block, m_skipped);
            if (!m_refused)
                return 0;
            if (hctl != 0)
                return hctl;
        }
    }

    // Answers the control when it is done; 0 when it was broken and must be made again, or
    // when the load stops (m_refused says why).
    HCTL make_control(Form& form, const LiveBlockLines& lines, std::vector<const PropertyEntry*>& skipped)
    {
        const FormBlock& block = *lines.block;
        const std::string_view name = block.name;
        std::int32_t index = -1;
        Placement placement; // check_property saw these are numbers, sizes not below 0
        bool given_after = false; // a property given once the control is made
        const std::span<const LiveProperty> properties(m_properties.data() + lines.first, lines.count);
        for (const LiveProperty& property : properties) {
            const std::int32_t number = property.number;
            switch (property.entry->standard) {
            case Standard::index:
                index = number;
                break;
            case Standard::left:
                placement.left = number;
                break;
            case Standard::top:
                placement.top = number;
                break;
            case Standard::width:
                placement.width = number;
                break;
            case Standard::height:
                placement.height = number;
                break;
            default:
                given_after = true;
                break;
            }
        }
        // The window is made where the file puts it, rather than moved there property by property.
        Instance* made = make_instance(form, *lines.model, name, index, placement, m_scale, m_refused); // check_controls saw every name
        if (!made) {
            m_refused.message = m_path + ":" + std::to_string(block.line) + ": " + m_refused.message;
            return 0;
        }
        if (!given_after)
            return made->hctl;
        return give_properties(form, lines, made->hctl, skipped);
    }

    // Gives the made control its properties but for its place and index; answers as
    // make_control does. Out of line: most controls of a form have none to give.
    [[gnu::noinline]] HCTL give_properties(Form& form, const LiveBlockLines& lines, HCTL hctl, std::vector<const PropertyEntry*>& skipped)
    {
        const FormBlock& block = *lines.block;
        const std::string_view name = block.name;
        const std::span<const LiveProperty> properties(m_properties.data() + lines.first, lines.count);
        for (const LiveProperty& property : properties) {
            const PropertyEntry& entry = *property.entry;
            if (entry.standard == Standard::index || is_placement(entry.standard) || std::ranges::find(skipped, &entry) != skipped.end())
                continue;
            Instance* instance = find_instance(hctl);
            if (!instance) {
                m_refused = Status::failure(ERR_LOAD, m_path + ":" + std::to_string(block.line) + ": control " + std::string(name) + " went away while it was loaded");
                return 0;
            }
            if (entry.has(PF_fSaveMsg) && entry.standard == Standard::none) {
                if (!load_message_property(form, hctl, name, entry, property.line->read())) {
                    skipped.push_back(&entry);
                    destroy_instance(hctl);
                    return 0;
                }
                if (!m_refused)
                    return hctl;
                continue;
            }
            Value value;
            if (property.kind == FormValue::Kind::number) {
                value = property.number;
            } else {
                auto text = text_value(form, name, *property.line, property.line->read());
                if (!m_refused)
                    return hctl;
                if (!text) {
                    skipped.push_back(&entry);
                    continue; // the warning is recorded; the property keeps its default
                }
                value = *text;
            }
            Status status = entry.standard != Standard::none ? write_standard_property(*instance, entry, value)
                                                             : write_data_property(*instance, entry, value);
            if (!status) {
                m_refused = Status::failure(ERR_LOAD, m_path + ":" + std::to_string(property.line->line) + ": " + status.message);
                return 0;
            }
        }
        return hctl;
    }

    bool load_message_property(Form& form, HCTL hctl, std::string_view control, const PropertyEntry& entry, const FormValue& value)
    {
        auto bytes = blob(form, control, entry.name, value);
        if (!bytes)
            return true; // the warning is recorded (or the load refused); nothing reached the control
        FormFileReadSession session;
        session.bytes = *bytes;
        HFORMFILE file = open_read_session(session);
        win16::LONG answer = call_control(hctl, VBM_LOADPROPERTY, entry.index, win16::MAKELPARAM(file, 0));
        close_session(file);
        if (session.short_read) {
            unloaded(form, control, entry.name, value, "the control read " + std::to_string(session.requested) + " bytes, the blob holds " + std::to_string(bytes->size()));
            return false;
        }
        if (is_error_answer(answer)) {
            unloaded(form, control, entry.name, value, "the control rejected the bytes (error " + std::to_string(answer) + ")");
            return false;
        }
        return true;
    }

    Host& m_host;
    const FormPaths& m_paths;
    std::string m_path;
    Mode m_mode;
    Locking m_locking;
    bool m_raced = false;
    CurrentFiles m_current { m_paths.frm, m_paths.frx, false, {}, {} };
    SideFiles m_side;
    std::vector<std::string> m_warnings; // found before the form was made
    PlaceScale m_scale { ScreenScale {} };
    std::vector<LiveProperty> m_properties; // the live controls' property lines, block by block
    std::vector<const PropertyEntry*> m_skipped; // the control being made's broken blobs: rarely any
    std::size_t m_handed = 0; // blob bytes handed to the controls so far
    Status m_refused; // why the load stops, once it must (a control that cannot be made, too)
};

} // namespace

// A load reads without the lock first: a save replaces the text file last and keeps its
// commit record until every file is in place, so when, after reading, there is no record and
// the text file read is still in place, the load read one save's files. Otherwise (a save was
// under way, or one was cut short after its commit) it is made again under the lock, which
// also finishes a save that was cut short.
Result<std::unique_ptr<Form>> read_form_files(Host& host, const std::string& path, Mode mode)
{
    const FormPaths paths = form_paths(path);
    Loader loader(host, paths, mode, Loader::Locking::none);
    auto form = loader.load();
    if (!loader.raced())
        return form;
    // Under the lock the first try stands; a reader that cannot take it tries again while
    // a saver keeps changing the files, for as long as a saver waits for the lock: a count
    // of tries would run out early on a busy machine.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(lock_wait_ms());
    for (int attempt = 0; std::chrono::steady_clock::now() < give_up; ++attempt) {
        Loader locked(host, paths, mode, Loader::Locking::take);
        form = locked.load();
        if (!locked.raced())
            return form;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempt, 20)));
    }
    return Status::failure(ERR_LOAD, "cannot read " + path + ": another program kept saving it while it was read; try again");
}

} // namespace host
