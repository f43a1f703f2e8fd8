// A control's saved properties, as a save writes them; see control_values.h.
//
// The host writes the standard properties (Left, Top, Width, Height; Index and Tag when set)
// and the data properties with PF_fSaveData itself, an enum value with its name as the
// comment; for a property with PF_fSaveMsg it sends VBM_SAVEPROPERTY with a form-file handle
// in lParam's low 16 bits and keeps what the control writes. Texts that cannot stand on one
// line (a line break in a Tag) become bytes of the side file too.
#include "host/control_values.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/same_bytes.h"
#include "host/control_window.h"
#include "host/form_io.h"
#include "host/form_text.h"
#include "host/instance_table.h"
#include "host/property_engine.h"

namespace host {

namespace {

// "2 - Centered" -> "Centered".
std::string enum_comment(const std::string& name)
{
    std::size_t dash = name.find(" - ");
    return dash == std::string::npos ? name : name.substr(dash + 3);
}

// A control's name, kept across its save call, which may end the control. A load keeps one
// for every control it records: a short name is copied into a buffer of its own.
class NameCopy {
public:
    void assign(const std::string& name)
    {
        m_size = name.size();
        if (m_size <= sizeof m_short)
            std::memcpy(m_short, name.data(), m_size);
        else
            m_long = name;
    }
    std::string text() const { return m_size <= sizeof m_short ? std::string(m_short, m_size) : m_long; }

private:
    char m_short[64];
    std::size_t m_size = 0;
    std::string m_long;
};

// Builds the values a save writes.
struct SavedList {
    std::vector<SavedValue> values;

    void number(const PropertyEntry& entry, std::int32_t number)
    {
        SavedValue& value = values.emplace_back();
        value.entry = &entry;
        value.number = number;
        if (entry.type() == DT_ENUM && number >= 0 && static_cast<std::size_t>(number) < entry.enum_names.size())
            value.comment = enum_comment(entry.enum_names[static_cast<std::size_t>(number)]);
    }
    void standard(std::uint8_t, const PropertyEntry& entry, std::int32_t n) { number(entry, n); }
    void text(const PropertyEntry& entry, const std::string& text) { values.push_back(saved_text(&entry, text)); }
    void bytes(const PropertyEntry& entry, std::vector<std::uint8_t>& bytes)
    {
        SavedValue& value = values.emplace_back();
        value.entry = &entry;
        value.kind = SavedValue::Kind::bytes;
        value.bytes = std::move(bytes);
    }
    NameCopy& name() { return m_name; }
    // StepsOf has no steps of these.
    void numbers(std::uint8_t, const Instance&) const { }
    std::size_t run(const Instance&) const { return 0; }
    // Each value takes the bytes its session gathered.
    FormFileWriteSession& session()
    {
        m_session.bytes.clear();
        return m_session;
    }

private:
    FormFileWriteSession m_session;
    NameCopy m_name;
};

std::string_view chars_of(std::span<const std::uint8_t> bytes) { return { reinterpret_cast<const char*>(bytes.data()), bytes.size() }; }

// Where a standard number goes in SavedRecords::Range::numbers, -1 for any other property.
int standard_slot(const PropertyEntry& entry)
{
    switch (entry.standard) {
    case Standard::index:
        return 0;
    case Standard::left:
        return 1;
    case Standard::top:
        return 2;
    case Standard::width:
        return 3;
    case Standard::height:
        return 4;
    default:
        return -1;
    }
}

// The instance's standard numbers, by standard_slot.
constexpr std::int32_t Instance::*standard_numbers[] = { &Instance::index, &Instance::left, &Instance::top, &Instance::width, &Instance::height };

SaveStep step_of(const PropertyEntry& entry)
{
    using Op = SaveStep::Op;
    if (const int slot = standard_slot(entry); slot >= 0)
        return { entry.standard == Standard::index ? Op::index : Op::standard, static_cast<std::uint8_t>(slot), &entry };
    if (entry.standard == Standard::tag)
        return { Op::tag, 0, &entry };
    if (entry.standard != Standard::none)
        return { Op::none, 0, &entry };
    if (entry.has(PF_fSaveMsg))
        return { Op::message, 0, &entry };
    return { entry.has(PF_fSaveData) ? Op::data : Op::none, 0, &entry };
}

// A model's saved properties as steps, each decided when it is reached (a save walks each
// control once).
struct StepsOf {
    std::span<const PropertyEntry* const> saved;

    std::size_t size() const { return saved.size(); }
    SaveStep operator[](std::size_t at) const { return step_of(*saved[at]); }
};

// Hands the control's saved properties to `sink` one at a time, in the order of its class's
// list, as `steps` (StepsOf, or the steps a model keeps) name them: standard(slot, entry, n)
// for Left, Top, Width, Height and a set Index, number(entry, n) for a data number,
// text(entry, text) before it is told apart from bytes (saved_text), bytes(entry, bytes) with
// what the control wrote into the sink's empty session(); run(instance) at a run step answers
// how many of the steps after it to pass over. An error names the file being saved (`path`);
// the sink may then hold some of the values. `instance` is find_instance(hctl).
template <typename Steps, typename Sink>
Status visit_saved_values(HCTL hctl, const Instance* instance, const std::string& path, const Steps& steps, Sink& sink)
{
    using Op = SaveStep::Op;
    if (!instance)
        return Status::failure(ERR_SAVE, "cannot save " + path + ": the control went away");
    NameCopy& name = sink.name(); // the control's, from before it was first called
    bool named = false;
    bool called = false; // the control was called: it may have gone meanwhile
    for (std::size_t at = 0; at < steps.size(); ++at) {
        if (called) {
            instance = find_instance(hctl);
            if (!instance)
                return Status::failure(ERR_SAVE, "cannot save " + path + ": control " + name.text() + " went away while it was saved");
            called = false;
        }
        const SaveStep step = steps[at];
        const PropertyEntry& entry = *step.entry;
        switch (step.op) {
        case Op::index:
            if (instance->index < 0)
                continue;
            [[fallthrough]];
        case Op::standard:
            sink.standard(step.slot, entry, instance->*standard_numbers[step.slot]);
            continue;
        case Op::numbers:
            sink.numbers(step.slot, *instance);
            continue;
        case Op::tag:
            if (!instance->tag.empty())
                sink.text(entry, instance->tag);
            continue;
        case Op::run:
            at += sink.run(*instance);
            continue;
        case Op::none:
            continue;
        case Op::message: {
            if (!named) {
                name.assign(instance->name);
                named = true;
            }
            FormFileWriteSession& session = sink.session();
            HFORMFILE file = open_write_session(session);
            win16::LONG answer = call_control(*instance, VBM_SAVEPROPERTY, entry.index, win16::MAKELPARAM(file, 0));
            called = true;
            close_session(file);
            if (is_error_answer(answer))
                return Status::failure(ERR_SAVE, "cannot save " + path + ": control " + name.text() + ", property " + entry.name + ": error " + std::to_string(answer) + " from the control");
            if (answer == -1 && session.bytes.empty())
                continue; // the control keeps nothing for it
            sink.bytes(entry, session.bytes);
            continue;
        }
        case Op::data:
            break;
        }
        if (auto number = read_data_number(*instance, entry)) {
            sink.number(entry, *number);
            continue;
        }
        auto value = read_data_property(*instance, entry);
        if (!value)
            return Status::failure(ERR_SAVE, "cannot save " + path + ": " + value.error());
        if (auto* number = std::get_if<std::int32_t>(&value.value()))
            sink.number(entry, *number);
        else
            sink.text(entry, std::get<std::string>(value.value()));
    }
    return Status::success();
}

} // namespace

SavedValue saved_text(const PropertyEntry* entry, const std::string& text)
{
    SavedValue value;
    value.entry = entry;
    if (fits_on_a_line(text)) {
        value.kind = SavedValue::Kind::text;
        value.text = text;
    } else {
        value.kind = SavedValue::Kind::bytes;
        value.bytes.assign(text.begin(), text.end());
    }
    return value;
}

Result<std::vector<SavedValue>> saved_values(HCTL hctl, const std::string& path)
{
    SavedList list;
    const Instance* instance = find_instance(hctl);
    if (instance)
        list.values.reserve(instance->model->properties.size());
    if (Status status = visit_saved_values(hctl, instance, path, StepsOf { instance ? instance->model->saved_properties() : std::span<const PropertyEntry* const> {} }, list); !status)
        return status;
    return std::move(list.values);
}

inline bool SavedRecords::equals(std::uint32_t at, const PropertyEntry& entry, SavedValue::Kind kind, std::int32_t number, std::string_view bytes) const
{
    const Entry& kept = m_entries[at];
    return kept.property == entry.index && kept.kind == kind && kept.number == number && kept.start != not_kept && kept.size == bytes.size()
        && base::same_bytes(m_bytes.data() + kept.start, bytes.data(), bytes.size());
}

// Appends what visit_saved_values hands it to the records. The bytes a control writes are
// copied into the records from one session buffer, which keeps its size from load to load:
// growing a fresh one for every control (to 128 KiB for a large menu) cost more than the copy.
//
// While the values other than the standard numbers equal those of the model's shared stretch
// one by one, nothing is appended; at the first that differs (or at the end, when there are
// fewer) the stretch's equal start is copied and the rest appended after it. The model's run
// of data numbers is passed over whole where the stretch holds it at the same place and the
// record's bytes under it are those of the stretch's control.
class SavedRecords::Recorder {
public:
    Recorder(SavedRecords& records, Range& range, Shared& shared)
        : m_records(records)
        , m_range(range)
        , m_shared(shared)
        , m_template(shared.recorded ? &shared : nullptr)
    {
        Buffer& kept = session_buffer();
        if (kept.busy) {
            m_own = std::make_unique<Buffer>();
            m_buffer = m_own.get();
        } else
            m_buffer = &kept;
        m_buffer->busy = true;
    }
    ~Recorder() { m_buffer->busy = false; }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    FormFileWriteSession& session()
    {
        m_buffer->session.bytes.clear();
        return m_buffer->session;
    }
    NameCopy& name() { return m_buffer->name; }
    void standard(std::uint8_t slot, const PropertyEntry&, std::int32_t number) { m_range.hold(slot, number); }
    static constexpr std::uint8_t placement = 0x1E; // the bits of Left, Top, Width and Height
    void numbers(std::uint8_t slots, const Instance& instance)
    {
        if (slots & 1u && instance.index >= 0)
            m_range.hold(0, instance.index);
        if ((slots & placement) == placement) { // Left, Top, Width, Height: the usual
            m_range.numbers[1] = instance.left;
            m_range.numbers[2] = instance.top;
            m_range.numbers[3] = instance.width;
            m_range.numbers[4] = instance.height;
            m_range.numbers_held |= placement;
            return;
        }
        for (int slot = 1; slot < 5; ++slot) {
            if (slots >> slot & 1u)
                m_range.hold(slot, instance.*standard_numbers[slot]);
        }
    }
    void number(const PropertyEntry& entry, std::int32_t number) { value(entry, SavedValue::Kind::number, number, {}); }
    void text(const PropertyEntry& entry, const std::string& text)
    {
        value(entry, fits_on_a_line(text) ? SavedValue::Kind::text : SavedValue::Kind::bytes, 0, text);
    }
    void bytes(const PropertyEntry& entry, std::vector<std::uint8_t>& bytes) { value(entry, SavedValue::Kind::bytes, 0, chars_of(bytes)); }
    // At the model's run: passes over its numbers when the record's bytes under it are those
    // of the shared stretch's control and the stretch holds them at this place.
    std::size_t run(const Instance& instance)
    {
        const Run& run = m_shared.run;
        if (run.high > instance.record.size())
            return 0;
        const std::string_view bytes(reinterpret_cast<const char*>(instance.record.data()) + run.low, run.high - run.low);
        m_run_at = m_values;
        const std::uint32_t numbers = run.end - run.begin;
        if (m_template && m_matched == m_template->run_at && base::same_bytes(bytes, m_template->run_bytes)) {
            m_matched += numbers;
            m_values += numbers;
            m_run = RunState::shared;
            return numbers;
        }
        m_records.m_run_bytes.assign(bytes);
        m_run = RunState::own;
        return 0;
    }

    // Makes the stretch just recorded (`first`, `count`) the model's shared one.
    void share(std::uint32_t first, std::uint32_t count)
    {
        m_shared.recorded = true;
        m_shared.first = first;
        m_shared.count = count;
        m_shared.run_at = m_run == RunState::none ? not_kept : m_run_at;
        if (m_run == RunState::own)
            m_shared.run_bytes.swap(m_records.m_run_bytes);
    }

    // Whether every value equalled the shared stretch, all of it.
    bool shares() const { return m_template && m_matched == m_template->count; }
    // Copies the equal start of the shared stretch, unless it is shared whole.
    void finish()
    {
        if (m_template && !shares())
            diverge();
    }

private:
    void value(const PropertyEntry& entry, SavedValue::Kind kind, std::int32_t number, std::string_view bytes)
    {
        ++m_values;
        if (m_template) {
            if (m_matched < m_template->count && m_records.equals(m_template->first + m_matched, entry, kind, number, bytes)) {
                ++m_matched;
                return;
            }
            diverge();
        }
        m_records.push(entry, kind, number, bytes);
    }
    void diverge()
    {
        for (std::uint32_t i = 0; i < m_matched; ++i) {
            const Entry copy = m_records.m_entries[m_template->first + i];
            m_records.m_entries.push_back(copy); // its bytes stay where they are
        }
        m_template = nullptr;
    }

    struct Buffer {
        FormFileWriteSession session;
        NameCopy name;
        bool busy = false; // a recorder uses it (a load during a load gets a buffer of its own)
    };
    static Buffer& session_buffer()
    {
        static Buffer buffer;
        return buffer;
    }

    SavedRecords& m_records;
    Range& m_range;
    Shared& m_shared;
    const Shared* m_template; // null once a value differed
    std::uint32_t m_matched = 0;
    std::uint32_t m_values = 0; // values handed so far: where the next goes in the stretch
    // Whether the run was reached, with bytes the shared stretch's control had or others.
    enum class RunState : std::uint8_t { none,
        shared,
        own };
    RunState m_run = RunState::none;
    std::uint32_t m_run_at = 0;
    std::unique_ptr<Buffer> m_own; // made when the kept one is busy
    Buffer* m_buffer = nullptr;
};

namespace {

// The byte buffer of the last records to go, for the next ones: a form is loaded and saved
// again and again, and a fresh buffer the size of a large menu costs a page fault a page.
// Kept up to a size that costs little to hold.
constexpr std::size_t max_spare_bytes = 1024 * 1024;

std::string& spare_bytes()
{
    static auto* spare = new std::string(); // never destroyed: records may outlive other statics
    return *spare;
}

} // namespace

SavedRecords::SavedRecords()
    : m_bytes(std::move(spare_bytes()))
{
    m_bytes.clear();
    spare_bytes() = std::string();
}

SavedRecords::~SavedRecords()
{
    if (m_bytes.capacity() <= max_spare_bytes && m_bytes.capacity() > spare_bytes().capacity())
        spare_bytes() = std::move(m_bytes);
}

void SavedRecords::push(const PropertyEntry& entry, SavedValue::Kind kind, std::int32_t number, std::string_view bytes)
{
    if (m_bytes.size() + bytes.size() >= not_kept) {
        m_entries.push_back({ entry.index, kind, number, not_kept, 0 }); // past 32-bit offsets: never equal
        return;
    }
    m_entries.push_back({ entry.index, kind, number, static_cast<std::uint32_t>(m_bytes.size()), static_cast<std::uint32_t>(bytes.size()) });
    if (!bytes.empty())
        m_bytes.append(bytes);
}

SavedRecords::Range SavedRecords::record(HCTL hctl, const std::string& path)
{
    const std::size_t entries = m_entries.size(), bytes = m_bytes.size();
    Range range;
    range.first = static_cast<std::uint32_t>(entries);
    const Instance* instance = find_instance(hctl);
    if (!instance)
        return range; // the control went away: nothing to record
    Shared* shared = m_last < m_shared.size() && m_shared[m_last].model == instance->model ? &m_shared[m_last] : nullptr;
    for (std::size_t i = 0; !shared && i < m_shared.size(); ++i) {
        if (m_shared[i].model == instance->model) {
            shared = &m_shared[i];
            m_last = i;
        }
    }
    if (!shared) {
        m_last = m_shared.size();
        shared = &m_shared.emplace_back();
        shared->model = instance->model;
        shared->run = run_of(instance->model->saved_properties());
        shared->steps = steps_of(instance->model->saved_properties(), shared->run);
    }
    Recorder recorder(*this, range, *shared);
    if (!visit_saved_values(hctl, instance, path, std::span<const SaveStep>(shared->steps), recorder)) {
        m_entries.resize(entries);
        m_bytes.resize(bytes);
        return { static_cast<std::uint32_t>(entries), 0 };
    }
    if (recorder.shares()) {
        range.first = shared->first;
        range.count = shared->count;
        return range;
    }
    recorder.finish();
    range.count = static_cast<std::uint32_t>(m_entries.size() - entries);
    recorder.share(range.first, range.count);
    return range;
}

SavedRecords::Run SavedRecords::run_of(std::span<const PropertyEntry* const> saved)
{
    // A data property of a number type: its value is its record bytes, at most four of them.
    static constexpr std::uint8_t zeros[4] = {};
    auto in_run = [](const PropertyEntry& entry) {
        return entry.standard == Standard::none && !entry.has(PF_fSaveMsg) && entry.has(PF_fSaveData) && decode_number(entry.type(), zeros).has_value();
    };
    Run best;
    for (std::uint32_t at = 0; at < saved.size();) {
        std::uint32_t end = at;
        Run run { at, at, UINT32_MAX, 0 };
        for (; end < saved.size() && in_run(*saved[end]); ++end) {
            const std::uint32_t offset = saved[end]->info->offsetData;
            run.low = std::min(run.low, offset);
            run.high = std::max(run.high, offset + 4);
        }
        run.end = end;
        if (end - at > best.end - best.begin)
            best = run;
        at = end == at ? at + 1 : end;
    }
    return best;
}

// The standard numbers of a stretch without a call of the control are read in one step: only
// the control's save call can change them (it runs control code), and where a number is read
// in the stretch changes no value.
std::vector<SaveStep> SavedRecords::steps_of(std::span<const PropertyEntry* const> saved, const Run& run)
{
    using Op = SaveStep::Op;
    std::vector<SaveStep> steps;
    std::size_t numbers = SIZE_MAX; // the stretch's numbers step
    for (std::uint32_t at = 0; at < saved.size(); ++at) {
        if (at == run.begin && run.begin != run.end)
            steps.push_back({ Op::run, 0, saved[at] });
        SaveStep step = step_of(*saved[at]);
        if (step.op == Op::standard || step.op == Op::index) {
            if (numbers == SIZE_MAX) {
                numbers = steps.size();
                steps.push_back({ Op::numbers, 0, saved[at] });
            }
            steps[numbers].slot |= static_cast<std::uint8_t>(1u << step.slot);
            continue;
        }
        if (step.op == Op::message)
            numbers = SIZE_MAX;
        if (step.op != Op::none)
            steps.push_back(step);
    }
    return steps;
}

SavedRecords::Range SavedRecords::add(std::span<const SavedValue> values)
{
    Range range;
    range.first = static_cast<std::uint32_t>(m_entries.size());
    for (const SavedValue& value : values) {
        if (const int slot = standard_slot(*value.entry); slot >= 0 && value.kind == SavedValue::Kind::number) {
            range.hold(slot, value.number);
            continue;
        }
        std::string_view bytes = value.kind == SavedValue::Kind::bytes ? chars_of(value.bytes) : std::string_view(value.text);
        push(*value.entry, value.kind, value.number, bytes);
    }
    range.count = static_cast<std::uint32_t>(m_entries.size() - range.first);
    return range;
}

const SavedRecords::Entry* SavedRecords::find(Range range, const PropertyEntry& entry) const
{
    for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
        if (m_entries[i].property == entry.index)
            return &m_entries[i];
    }
    return nullptr;
}

bool SavedRecords::has(Range range, const PropertyEntry& entry) const
{
    return range.holds_number(standard_slot(entry)) || find(range, entry) != nullptr;
}

bool SavedRecords::holds(Range range, const SavedValue& value) const
{
    if (!value.entry)
        return false;
    if (const int slot = standard_slot(*value.entry); range.holds_number(slot))
        return value.kind == SavedValue::Kind::number && value.number == range.numbers[slot] && value.text.empty() && value.bytes.empty();
    const Entry* kept = find(range, *value.entry);
    if (!kept || kept->kind != value.kind || kept->number != value.number || kept->start == not_kept)
        return false;
    const std::string_view bytes = std::string_view(m_bytes).substr(kept->start, kept->size);
    // A value keeps its bytes in one of its two members, the other is empty.
    if (value.kind == SavedValue::Kind::bytes)
        return value.text.empty() && bytes == chars_of(value.bytes);
    return value.bytes.empty() && bytes == value.text;
}

} // namespace host
