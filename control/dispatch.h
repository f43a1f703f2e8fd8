// The control procedure's dispatch: one row per host message that the control handles, and
// the rule that turns the handler's result into the answer to the host.
#pragma once

#include <span>

#include "control/tarvik.h"

namespace tarvik {

// How a row's answer is formed.
enum class AnswerRule {
    handler_result, // the handler's result; -1 sends the message on to default processing
    zero, // 0 after the handler has run (if there is one), never default processing
};

// A handler receives the message's arguments undecoded; each decodes what it uses.
using MessageHandler = win16::LONG (*)(TARVIK& control, win16::HWND hwnd, std::uint16_t wparam, win16::LPARAM lparam);

struct DispatchRow {
    std::uint16_t message;
    MessageHandler handler; // null: no handler
    AnswerRule rule;
};

// Only -1 in both 16-bit halves means "not handled"; 0x0000FFFF is an answer.
constexpr bool is_not_handled(win16::LONG answer) { return answer == NOT_HANDLED; }

// The control procedure's rows.
std::span<const DispatchRow> dispatch_table();
// The row of dispatch_table() for `msg`, null when it has none; what the control procedure
// serves by.
const DispatchRow* dispatch_row(std::uint16_t msg);

// Serves one message for one instance: loads the working copy, dispatches by the rows,
// runs default processing (the host's VBDefControlProc for the control procedure) for an
// unhandled message while the copy is loaded, writes the copy back. Without the object,
// without a row for the message or without a record for hctl, only default processing runs
// (and a message without a row leaves the working copy as it was).
win16::LONG serve_message(TARVIK* control, std::span<const DispatchRow> rows, PCTLPROC default_processing, HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam);

} // namespace tarvik
