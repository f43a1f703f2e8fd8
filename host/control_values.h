// What a save writes for one control: its saved properties, in the order of its class's
// property list, each a number, a text or bytes of the side file. A load records the same
// values right after making a control (SavedRecords), so a later save knows which changed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/library_internal.h"
#include "host/api/control_api.h"
#include "host/model_entry.h"
#include "host/program.h"

namespace host {

struct Instance;
struct FormFileWriteSession;

struct SavedValue {
    enum class Kind : std::uint8_t { number,
        text,
        bytes }; // a blob of the side file: what the control wrote, or a text that cannot stand on a line
    const PropertyEntry* entry = nullptr;
    Kind kind = Kind::number;
    std::int32_t number = 0;
    std::string text;
    std::vector<std::uint8_t> bytes;
    std::string comment; // written after the value: an enum value's name

    // Comments aside: they follow the value.
    bool same_as(const SavedValue& other) const
    {
        return entry == other.entry && kind == other.kind && number == other.number && text == other.text && bytes == other.bytes;
    }
};

// A text as a save keeps it: on its line, or as bytes of the side file when it cannot stand
// on one line. `entry` is null for the form's own Caption.
SavedValue saved_text(const PropertyEntry* entry, const std::string& text);

// The control's saved properties, as a save writes them.
Result<std::vector<SavedValue>> saved_values(HCTL hctl, const std::string& path);

// One step of the walk over a model's saved properties, decided once from its entry: a load
// walks thousands of controls of one model.
struct SaveStep {
    enum class Op : std::uint8_t { standard, // Left, Top, Width, Height: always
        index, // when set
        numbers, // standard numbers read at once (slot: a bit for each, Index when set)
        tag, // when set
        message, // the control writes it (PF_fSaveMsg)
        data, // in the record (PF_fSaveData)
        run, // the model's run of data numbers starts here; the steps of its numbers follow
        none }; // nothing saved: CtlName, hWnd, Parent
    Op op = Op::none;
    std::uint8_t slot = 0; // standard, index: where SavedRecords::Range keeps the number; numbers: their bits
    const PropertyEntry* entry = nullptr;
};

// The saved values of many controls, kept compactly for a later save to compare with value
// by value: each control's standard numbers (Index, Left, Top, Width, Height) in its range,
// its other values as a stretch of one array of entries (with the bytes of every text and
// blob in another). Controls of a model whose other values are equal byte for byte share one
// stretch: most of a form's controls keep their class's defaults.
class SavedRecords {
public:
    SavedRecords();
    ~SavedRecords();
    SavedRecords(const SavedRecords&) = delete;
    SavedRecords& operator=(const SavedRecords&) = delete;

    // One control's values.
    struct Range {
        std::uint32_t first = 0, count = 0; // its stretch of the entries
        std::uint8_t numbers_held = 0; // a bit for each standard number held
        std::int32_t numbers[5] = {}; // by standard_slot

        void hold(int slot, std::int32_t number)
        {
            numbers[slot] = number;
            numbers_held |= static_cast<std::uint8_t>(1u << slot);
        }
        bool holds_number(int slot) const { return slot >= 0 && (numbers_held >> slot & 1u) != 0; }
    };

    // Records a control's values as visit_saved_values hands them; on an error the control
    // gets an empty range.
    Range record(HCTL hctl, const std::string& path);
    // Records each of `controls` (objects that name the control by `hctl` and take its range
    // in `baseline`) as record() does, one after another, in one session for their writes: a
    // load records every control it made.
    template <typename Live>
    void record_all(std::span<Live> controls, const std::string& path)
    {
        if (!controls.empty())
            record_all(&controls.front().hctl, &controls.front().baseline, sizeof(Live), controls.size(), path);
    }
    Range add(std::span<const SavedValue> values);
    // Room for `values` values without growing.
    void reserve(std::size_t values) { m_entries.reserve(values); }

    // Whether the control's values hold one for `entry`, and whether it equals `value`.
    bool has(Range range, const PropertyEntry& entry) const;
    bool holds(Range range, const SavedValue& value) const;

private:
    // 16 bytes: a form of many controls keeps a dozen of them for each.
    struct Entry {
        std::uint16_t property; // its position in its class's list
        SavedValue::Kind kind;
        std::int32_t number;
        std::uint32_t start, size; // in m_bytes: the text or the blob; start not_kept: bytes not kept
    };
    static constexpr std::uint32_t not_kept = UINT32_MAX;
    // The data numbers a model saves one after another (its saved properties [begin, end)),
    // all read from the record's bytes [low, high): a control whose bytes there equal those of
    // the control that made the shared stretch holds the same values, compared in one go.
    struct Run {
        std::uint32_t begin = 0, end = 0; // begin == end: none
        std::uint32_t low = 0, high = 0;
    };
    // A model whose steps are its standard numbers and Tag, one value saved by message, then
    // its run of data numbers or nothing: the usual shape of a custom control. A control of it
    // without a Tag is asked for that value and compared with the shared stretch directly,
    // without the walk of visit_saved_values; the walk goes on from where they differ.
    struct Direct {
        std::size_t message = SIZE_MAX; // the message step's place in the steps; SIZE_MAX: another shape
        std::uint16_t property = 0; // its property's index
        std::uint8_t slots = 0; // the numbers step's
        std::uint32_t value_start = 0, value_size = 0; // the shared stretch's value for it, in m_bytes
    };
    // The last stretch recorded for a model, which the next control of the model may share.
    struct Shared {
        const void* model = nullptr;
        Run run;
        std::vector<SaveStep> steps; // the model's saved properties as steps, its run marked
        bool recorded = false; // first and count name a stretch
        std::uint32_t first = 0, count = 0;
        std::uint32_t run_at = not_kept; // where the run's values start in the stretch; not_kept: not there
        std::string run_bytes; // the record's bytes [low, high) its control had
        Direct direct;
        bool direct_ready = false; // the stretch is one the direct way can share
    };
    static Run run_of(std::span<const PropertyEntry* const> saved);
    static std::vector<SaveStep> steps_of(std::span<const PropertyEntry* const> saved, const Run& run);
    BASE_LIBRARY_INTERNAL static Direct direct_of(std::span<const SaveStep> steps, const Run& run);
    BASE_LIBRARY_INTERNAL bool direct_ready(const Shared& shared) const;
    BASE_LIBRARY_INTERNAL Shared& shared_of(const Host::ModelEntry& model);
    class Held;
    // `count` controls, the handle of each `stride` bytes after the one before, and so its range.
    void record_all(const HCTL* hctl, Range* range, std::size_t stride, std::size_t count, const std::string& path);
    void record_one(HCTL hctl, const std::string& path, Held& held, Range& range);
    BASE_LIBRARY_INTERNAL Range walk_all(HCTL hctl, const Instance& instance, Shared& shared, const std::string& path, Held& held);
    BASE_LIBRARY_INTERNAL Range diverge_directly(HCTL hctl, const Instance& instance, Shared& shared, const std::string& path, const Range& range, FormFileWriteSession& session, bool kept);
    class Recorder;

    const Entry* find(Range range, const PropertyEntry& entry) const;
    void push(const PropertyEntry& entry, SavedValue::Kind kind, std::int32_t number, std::string_view bytes);
    // Whether entry `at` holds this value.
    bool equals(std::uint32_t at, const PropertyEntry& entry, SavedValue::Kind kind, std::int32_t number, std::string_view bytes) const;

    std::vector<Entry> m_entries;
    std::string m_bytes;
    std::vector<Shared> m_shared; // one a model
    std::size_t m_last = 0; // the last used: the controls of a model mostly come together
    std::string m_run_bytes; // a recorder's copy of its control's run bytes
};

} // namespace host
