// TARVIKCTLPROC, the one procedure through which the host sends every message for every
// instance: a table of the handled messages and the algorithm that serves one message.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "control/dispatch.h"

namespace tarvik {
namespace {

// The message crackers: each turns the raw arguments into the handler's typed ones.
win16::LONG on_destroy(TARVIK& control, win16::HWND, std::uint16_t, win16::LPARAM)
{
    control.FREEMENULIST();
    // The null list reaches the record at once, so no later message finds the freed block.
    control.dirty = 1;
    control.STOREDATA();
    // Passes the message on: under the handler_result rule this makes serve_message() call the
    // default procedure as well, after the record has been stored.
    return NOT_HANDLED;
}

win16::LONG on_popup_choice(TARVIK& control, win16::HWND, std::uint16_t wparam, win16::LPARAM)
{
    control.FIRECLICK(wparam);
    return 0;
}

win16::LONG on_get_property(TARVIK& control, win16::HWND, std::uint16_t wparam, win16::LPARAM lparam)
{
    return control.GETPROPERTY(wparam, lparam);
}

win16::LONG on_set_property(TARVIK& control, win16::HWND hwnd, std::uint16_t wparam, win16::LPARAM lparam)
{
    return control.SETPROPERTY(hwnd, wparam, lparam);
}

// The form file handle travels in the low word of lparam; the high word is ignored.
HFORMFILE form_file_of(win16::LPARAM lparam) { return win16::LOWORD(static_cast<win16::DWORD>(lparam)); }

win16::LONG on_save_property(TARVIK& control, win16::HWND, std::uint16_t wparam, win16::LPARAM lparam)
{
    return control.SAVEPROPERTY(wparam, form_file_of(lparam));
}

win16::LONG on_load_property(TARVIK& control, win16::HWND, std::uint16_t wparam, win16::LPARAM lparam)
{
    return control.LOADPROPERTY(wparam, form_file_of(lparam));
}

win16::LONG on_get_property_hsz(TARVIK& control, win16::HWND, std::uint16_t wparam, win16::LPARAM lparam)
{
    return control.GETPROPERTYHSZ(wparam, lparam);
}

win16::LONG on_init_prop_popup(TARVIK& control, win16::HWND, std::uint16_t wparam, win16::LPARAM)
{
    return control.INITPROPPOPUP(wparam);
}

win16::LONG on_query_prop_editor(TARVIK& control, win16::HWND, std::uint16_t wparam, win16::LPARAM)
{
    return control.QUERYPROPEDITOR(wparam);
}

// The first row with a matching message wins, so a message should have one row. A row without a
// handler, as for VBN_COMMAND, answers 0 and thereby keeps the message from default processing.
constexpr DispatchRow DISPATCH_TABLE[] = {
    { win16::WM_DESTROY, on_destroy, AnswerRule::handler_result },
    { WM_POPUPCHOICE, on_popup_choice, AnswerRule::zero },
    { VBM_GETPROPERTY, on_get_property, AnswerRule::handler_result },
    { VBM_SETPROPERTY, on_set_property, AnswerRule::handler_result },
    { VBM_SAVEPROPERTY, on_save_property, AnswerRule::handler_result },
    { VBM_LOADPROPERTY, on_load_property, AnswerRule::handler_result },
    { VBM_GETPROPERTYHSZ, on_get_property_hsz, AnswerRule::zero },
    { VBM_INITPROPPOPUP, on_init_prop_popup, AnswerRule::handler_result },
    { VBM_QUERYPROPEDITOR, on_query_prop_editor, AnswerRule::handler_result },
    { VBN_COMMAND, nullptr, AnswerRule::zero },
};

// Each row by the low six bits of its message, in which the rows' messages all differ: a
// message finds its only possible row in one step instead of a walk of the table.
constexpr std::size_t ROW_KEYS = 64;
constexpr std::size_t row_key(std::uint16_t msg) { return msg % ROW_KEYS; }
constexpr std::int8_t NO_ROW = -1;

constexpr std::array<std::int8_t, ROW_KEYS> index_rows()
{
    std::array<std::int8_t, ROW_KEYS> index {};
    index.fill(NO_ROW);
    for (std::size_t row = 0; row < std::size(DISPATCH_TABLE); ++row)
        index[row_key(DISPATCH_TABLE[row].message)] = static_cast<std::int8_t>(row);
    return index;
}

constexpr std::array<std::int8_t, ROW_KEYS> ROW_INDEX = index_rows();

constexpr bool every_row_indexed()
{
    for (std::size_t row = 0; row < std::size(DISPATCH_TABLE); ++row) {
        if (ROW_INDEX[row_key(DISPATCH_TABLE[row].message)] != static_cast<std::int8_t>(row))
            return false;
    }
    return true;
}
static_assert(every_row_indexed(), "two rows' messages share their low six bits: widen the row key");

// Serves one message by its row (null: no row).
//
// A message without a row goes to default processing alone, without a load or a write-back
// of the working copy: only handlers read the copy, each after its own message's load, and
// the write-back would write nothing (the load clears dirty, and every message served inside
// default processing ends with its own write-back, which leaves dirty clear). So the records
// and the answers are those of a load and a write-back around it; and a message without a
// row that arrives while a handler runs no longer replaces that handler's copy.
[[gnu::always_inline]] inline win16::LONG serve_by_row(TARVIK* control, const DispatchRow* row, PCTLPROC default_processing, HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    if (control == nullptr || row == nullptr)
        return default_processing(hctl, hwnd, msg, wparam, lparam);

    win16::LONG answer = NOT_HANDLED;
    control->LOADDATA(hctl);
    if (control->loaded) {
        win16::LONG result = row->handler != nullptr ? row->handler(*control, hwnd, wparam, lparam) : 0;
        answer = row->rule == AnswerRule::zero ? 0 : result;
    }
    if (is_not_handled(answer))
        answer = default_processing(hctl, hwnd, msg, wparam, lparam);
    control->STOREDATA();
    return answer;
}

// The control procedure's message with a row, kept out of line so that the procedure
// passes a message without one on with a jump, without first saving what a row needs. The
// row comes last, so the procedure's arguments stay where they are.
[[gnu::noinline]] win16::LONG serve_own_row(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam, const DispatchRow* row)
{
    return serve_by_row(library_object(), row, VBDefControlProc, hctl, hwnd, msg, wparam, lparam);
}

} // namespace

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const DispatchRow> dispatch_table() { return DISPATCH_TABLE; }

const DispatchRow* dispatch_row(std::uint16_t msg)
{
    const std::int8_t row = ROW_INDEX[row_key(msg)];
    return row != NO_ROW && DISPATCH_TABLE[row].message == msg ? &DISPATCH_TABLE[row] : nullptr;
}

win16::LONG serve_message(TARVIK* control, std::span<const DispatchRow> rows, PCTLPROC default_processing, HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    auto row = std::find_if(rows.begin(), rows.end(), [msg](const DispatchRow& r) { return r.message == msg; });
    return serve_by_row(control, row != rows.end() ? &*row : nullptr, default_processing, hctl, hwnd, msg, wparam, lparam);
}

} // namespace tarvik

TARVIK_EXPORT win16::LONG TARVIKCTLPROC(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    // Most messages (the window's creation, sizing, painting) have no row: they go straight on.
    const tarvik::DispatchRow* row = tarvik::dispatch_row(msg);
    if (row == nullptr)
        return VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
    return tarvik::serve_own_row(hctl, hwnd, msg, wparam, lparam, row);
}
