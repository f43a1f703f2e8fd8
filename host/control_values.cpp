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
        m_session.start();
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

namespace {

// The session of one recording. The kept one keeps the room of its bytes from load to load:
// growing a fresh one for every control (to 128 KiB for a large menu) cost more than the copy
// into the records. A recording while it is in use (a control that loads a form while it
// saves) gets one of its own.
struct KeptSession {
    FormFileWriteSession session;
    bool busy = false;
};
constinit KeptSession s_kept;

class SessionLease {
public:
    SessionLease()
    {
        if (s_kept.busy) {
            m_own = std::make_unique<KeptSession>();
            m_kept = m_own.get();
        }
        m_kept->busy = true;
    }
    ~SessionLease() { m_kept->busy = false; }
    SessionLease(const SessionLease&) = delete;
    SessionLease& operator=(const SessionLease&) = delete;
    FormFileWriteSession& operator*() const { return m_kept->session; }

private:
    KeptSession* m_kept = &s_kept;
    std::unique_ptr<KeptSession> m_own; // made when the kept one is busy
};

// A control's standard numbers, by the bits of a numbers step.
void hold_numbers(SavedRecords::Range& range, std::uint8_t slots, const Instance& instance)
{
    constexpr std::uint8_t placement = 0x1E; // the bits of Left, Top, Width and Height
    if (slots & 1u && instance.index >= 0)
        range.hold(0, instance.index);
    if ((slots & placement) == placement) { // Left, Top, Width, Height: the usual
        range.numbers[1] = instance.left;
        range.numbers[2] = instance.top;
        range.numbers[3] = instance.width;
        range.numbers[4] = instance.height;
        range.numbers_held |= placement;
        return;
    }
    for (int slot = 1; slot < 5; ++slot) {
        if (slots >> slot & 1u)
            range.hold(slot, instance.*standard_numbers[slot]);
    }
}

} // namespace

// Appends what visit_saved_values hands it to the records. The bytes a control writes are
// copied into the records from the session, which keeps its size from load to load.
//
// While the values other than the standard numbers equal those of the model's shared stretch
// one by one, nothing is appended; at the first that differs (or at the end, when there are
// fewer) the stretch's equal start is copied and the rest appended after it. The model's run
// of data numbers is passed over whole where the stretch holds it at the same place and the
// record's bytes under it are those of the stretch's control.
class SavedRecords::Recorder {
public:
    // `range` holds the numbers already read.
    Recorder(SavedRecords& records, Shared& shared, FormFileWriteSession& session, const Range& range = {})
        : m_records(records)
        , m_range(range)
        , m_shared(shared)
        , m_template(shared.recorded ? &shared : nullptr)
        , m_session(session)
        , m_bytes_mark(records.m_bytes.size())
    {
        m_range.first = static_cast<std::uint32_t>(records.m_entries.size());
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    FormFileWriteSession& session()
    {
        m_session.start();
        return m_session;
    }
    // Records the values of `steps` on, after those handed so far; on an error the control
    // gets an empty range and the records are as they were.
    Range walk(HCTL hctl, const Instance* instance, const std::string& path, std::span<const SaveStep> steps)
    {
        if (!steps.empty() && !visit_saved_values(hctl, instance, path, steps, *this)) {
            m_records.m_entries.resize(m_range.first);
            m_records.m_bytes.resize(m_bytes_mark);
            Range empty;
            empty.first = m_range.first;
            return empty;
        }
        if (shares()) {
            m_range.first = m_shared.first;
            m_range.count = m_shared.count;
            return m_range;
        }
        finish();
        m_range.count = static_cast<std::uint32_t>(m_records.m_entries.size() - m_range.first);
        share(m_range.first, m_range.count);
        m_shared.direct_ready = m_records.direct_ready(m_shared);
        if (m_shared.direct_ready) {
            const Entry& value = m_records.m_entries[m_shared.first];
            m_shared.direct.value_start = value.start;
            m_shared.direct.value_size = value.size;
        }
        return m_range;
    }
    NameCopy& name() { return m_name; }
    void standard(std::uint8_t slot, const PropertyEntry&, std::int32_t number) { m_range.hold(slot, number); }
    void numbers(std::uint8_t slots, const Instance& instance) { hold_numbers(m_range, slots, instance); }
    void number(const PropertyEntry& entry, std::int32_t number) { value(entry, SavedValue::Kind::number, number, {}); }
    void text(const PropertyEntry& entry, const std::string& text)
    {
        value(entry, fits_on_a_line(text) ? SavedValue::Kind::text : SavedValue::Kind::bytes, 0, text);
    }
    void bytes(const PropertyEntry& entry, std::span<const std::uint8_t> bytes) { value(entry, SavedValue::Kind::bytes, 0, chars_of(bytes)); }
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

    SavedRecords& m_records;
    Range m_range;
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
    FormFileWriteSession& m_session;
    std::size_t m_bytes_mark; // the size of the records' bytes before
    NameCopy m_name;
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

SavedRecords::Shared& SavedRecords::shared_of(const Host::ModelEntry& model)
{
    for (std::size_t i = 0; i < m_shared.size(); ++i) {
        if (m_shared[i].model == &model) {
            m_last = i;
            return m_shared[i];
        }
    }
    m_last = m_shared.size();
    Shared& shared = m_shared.emplace_back();
    shared.model = &model;
    shared.run = run_of(model.saved_properties());
    shared.steps = steps_of(model.saved_properties(), shared.run);
    shared.direct = direct_of(shared.steps, shared.run);
    return shared;
}

// The session of a run of records: held open while the controls of the direct shape are
// asked, with a handle of its own for each; closed while any other is walked, whose walk opens
// the sessions it needs.
class SavedRecords::Held {
public:
    Held() = default;
    ~Held() { release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    FormFileWriteSession& session() const { return *m_lease; }
    // The handle for the next control's call.
    HFORMFILE handle()
    {
        m_file = m_file ? renew_session(m_file) : open_write_session(*m_lease);
        return m_file;
    }
    void release()
    {
        if (m_file)
            close_session(m_file);
        m_file = 0;
    }

private:
    SessionLease m_lease;
    HFORMFILE m_file = 0;
};

// The walk over every step, for a control that cannot be recorded directly.
[[gnu::noinline]] SavedRecords::Range SavedRecords::walk_all(HCTL hctl, const Instance& instance, Shared& shared, const std::string& path, Held& held)
{
    held.release();
    Recorder recorder(*this, shared, held.session());
    return recorder.walk(hctl, &instance, path, shared.steps);
}

// The walk from the message on, after what the direct call wrote into `session` (kept: as
// the control's value).
[[gnu::noinline]] SavedRecords::Range SavedRecords::diverge_directly(HCTL hctl, const Instance& instance, Shared& shared, const std::string& path, const Range& range, FormFileWriteSession& session, bool kept)
{
    Recorder recorder(*this, shared, session, range);
    if (kept) {
        session.settle();
        recorder.bytes(*shared.steps[shared.direct.message].entry, session.bytes);
    }
    return recorder.walk(hctl, &instance, path, std::span<const SaveStep>(shared.steps).subspan(shared.direct.message + 1));
}

// A control of a model of the direct shape, without a Tag, while the shared stretch is one it
// can share: the numbers, then the one call, as the walk makes them (a failure is an empty
// record, whatever its message), the control's writes compared with the shared value as they
// come, then the run. The walk goes on from the message where they differ.
[[gnu::always_inline]] inline void SavedRecords::record_one(HCTL hctl, const std::string& path, Held& held, Range& range)
{
    range = {};
    range.first = static_cast<std::uint32_t>(m_entries.size());
    const Instance* instance = find_instance(hctl);
    if (!instance)
        return; // the control went away: nothing to record
    Shared& shared = m_last < m_shared.size() && m_shared[m_last].model == instance->model ? m_shared[m_last] : shared_of(*instance->model);
    if (!shared.direct_ready || !instance->tag.empty()) [[unlikely]] {
        range = walk_all(hctl, *instance, shared, path, held);
        return;
    }
    hold_numbers(range, shared.direct.slots, *instance);
    FormFileWriteSession& session = held.session();
    session.start({ reinterpret_cast<const std::uint8_t*>(m_bytes.data()) + shared.direct.value_start, shared.direct.value_size });
    const win16::LONG answer = call_control(*instance, VBM_SAVEPROPERTY, shared.direct.property, win16::MAKELPARAM(held.handle(), 0));
    instance = is_error_answer(answer) ? nullptr : find_instance(hctl);
    if (!instance) {
        const std::uint32_t first = range.first;
        range = {};
        range.first = first;
        return;
    }
    const bool kept = answer != -1 || session.written() > 0; // else the control keeps nothing for it
    const Run& run = shared.run;
    if (kept && session.repeated_all()
        && (run.begin == run.end || (run.high <= instance->record.size() && base::same_bytes(reinterpret_cast<const char*>(instance->record.data()) + run.low, shared.run_bytes.data(), run.high - run.low)))) {
        range.first = shared.first;
        range.count = shared.count;
        return;
    }
    range = diverge_directly(hctl, *instance, shared, path, range, session, kept);
}

void SavedRecords::record_all(const HCTL* hctl, Range* range, std::size_t stride, std::size_t count, const std::string& path)
{
    Held held;
    const auto* hctl_at = reinterpret_cast<const char*>(hctl);
    auto* range_at = reinterpret_cast<char*>(range);
    for (std::size_t i = 0; i < count; ++i, hctl_at += stride, range_at += stride)
        record_one(*reinterpret_cast<const HCTL*>(hctl_at), path, held, *reinterpret_cast<Range*>(range_at));
}

SavedRecords::Range SavedRecords::record(HCTL hctl, const std::string& path)
{
    Range range;
    record_all(&hctl, &range, 0, 1, path);
    return range;
}

// The shared stretch holds the message's value first and the run's numbers after it, as a
// control of the model without a Tag makes it.
bool SavedRecords::direct_ready(const Shared& shared) const
{
    if (shared.direct.message == SIZE_MAX)
        return false;
    const std::uint32_t numbers = shared.run.end - shared.run.begin;
    if (shared.count != 1 + numbers || (numbers > 0 && shared.run_at != 1))
        return false;
    const Entry& first = m_entries[shared.first];
    return first.property == shared.direct.property && first.kind == SavedValue::Kind::bytes && first.start != not_kept;
}

SavedRecords::Direct SavedRecords::direct_of(std::span<const SaveStep> steps, const Run& run)
{
    using Op = SaveStep::Op;
    Direct direct;
    std::size_t at = 0;
    for (; at < steps.size() && (steps[at].op == Op::numbers || steps[at].op == Op::tag); ++at) {
        if (steps[at].op == Op::numbers)
            direct.slots = steps[at].slot;
    }
    if (at == steps.size() || steps[at].op != Op::message)
        return {};
    const std::size_t message = at++;
    if (at < steps.size() && (steps[at].op != Op::run || steps.size() - at - 1 != run.end - run.begin))
        return {};
    direct.message = message;
    direct.property = steps[message].entry->index;
    return direct;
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
