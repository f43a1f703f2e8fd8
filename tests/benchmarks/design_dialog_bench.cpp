// The design dialog with 667 lines: filling the list from a control's menu, one keystroke in
// the caption field (the edit control's EN_CHANGE reaches the dialog procedure, which
// rewrites the selected line), and OK (building the menu from the lines and validating it).
// Each beside a baseline:
//   fill       the same 667 lines added to the list box bare, and the first selected;
//   keystroke  the list-box work one commit needs at least: the line taken out, put back and
//              selected;
//   ok         OK as the dialog did it before, with the pairwise validation (the ratio is the
//              speed-up of the validation change), and OK beside building the list alone.
// The dialog runs in the sim from the control's own resource script; every body runs while
// the dialog initialises, with TARVIK's procedure handling every message.
#include <functional>
#include <string>

#include "control/tarvik.h"
#include "control/designer/designer.h"
#include "control/designer/list_line.h"
#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"
#include "tests/benchmarks/bench_support.h"
#include "tests/benchmarks/menu_plan.h"
#include "tests/benchmarks/pairwise_validation.h"

extern "C" const SimResourceDirectory SIM_RESOURCES;

namespace {

using namespace win16;
using tarvik::TARVIK;

constexpr int EDITED_LINE = 333;

HINSTANCE bench_instance() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7B00)); }

std::function<void(HWND)>& dialog_body()
{
    static std::function<void(HWND)> body;
    return body;
}

LRESULT body_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    const LRESULT answer = TARVIK::DLGPROC(dialog, message, wparam, lparam);
    if (message == WM_INITDIALOG) {
        dialog_body()(dialog);
        EndDialog(dialog, 0);
    }
    return answer;
}

// Runs `body` in the DESIGN dialog; answers an error, or empty.
std::string with_dialog(const std::function<void(HWND)>& body)
{
    sim::reset();
    if (base::Status registered = sim::register_module_resources(bench_instance(), &SIM_RESOURCES); !registered)
        return registered.message;
    LIBMAIN(bench_instance(), 0, 0, nullptr);
    tarvik::set_designer_control(0);
    dialog_body() = body;
    const int result = DialogBoxParam(bench_instance(), "DESIGN", nullptr, body_procedure, 0);
    dialog_body() = nullptr;
    sim::unregister_module_resources(bench_instance());
    return result == 0 ? std::string() : "the DESIGN dialog did not run";
}

int line_count(HWND dialog) { return static_cast<int>(SendDlgItemMessage(dialog, IDC_LIST, LB_GETCOUNT, 0, 0)); }

std::string line_text(HWND dialog, int index)
{
    char text[tarvik::LINE_BUFFER_SIZE] = {};
    SendDlgItemMessage(dialog, IDC_LIST, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

LRESULT list_message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    return SendDlgItemMessage(dialog, IDC_LIST, message, wparam, lparam);
}

void run(benchmark::State& state, const std::function<void(HWND)>& body)
{
    const std::string error = with_dialog(body);
    if (!error.empty())
        state.SkipWithError(error.c_str());
    if (!sim::failures().empty())
        state.SkipWithError(sim::failures().front().c_str());
    if (!sim::message_boxes().empty())
        state.SkipWithError(("the dialog showed \"" + sim::message_boxes().front().text + "\"").c_str());
    if (sim::accounting().heap_blocks != 0)
        state.SkipWithError("heap blocks were left behind");
}

void fill(benchmark::State& state)
{
    const std::vector<tarvik::MenuItem> list = bench::shaped_list(bench::MenuShape::deep);
    run(state, [&](HWND dialog) {
        TARVIK::FILLLIST(dialog, list.data());
        std::vector<std::string> lines;
        for (int i = 0; i < line_count(dialog); ++i)
            lines.push_back(line_text(dialog, i));
        if (lines.size() != list.size() - 1) {
            state.SkipWithError("the list was not filled");
            return;
        }
        auto filling = [&] {
            list_message(dialog, LB_RESETCONTENT, 0, 0);
            return bench::timed([&] { TARVIK::FILLLIST(dialog, list.data()); });
        };
        const HWND list_box = GetDlgItem(dialog, IDC_LIST);
        auto bare = [&] {
            list_message(dialog, LB_RESETCONTENT, 0, 0);
            return bench::timed([&] {
                for (const std::string& line : lines)
                    SendMessage(list_box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
                SendMessage(list_box, LB_SETCURSEL, 0, 0);
            });
        };
        bench::alternate(state, "fill", filling, "bare", bare);
    });
}

void keystroke(benchmark::State& state)
{
    const std::vector<tarvik::MenuItem> list = bench::shaped_list(bench::MenuShape::deep);
    run(state, [&](HWND dialog) {
        TARVIK::FILLLIST(dialog, list.data());
        list_message(dialog, LB_SETCURSEL, EDITED_LINE, 0);
        TARVIK::LOADFIELDS(dialog);
        HWND caption = GetDlgItem(dialog, IDC_CAPTION);
        const std::string before = line_text(dialog, EDITED_LINE);
        // A typed letter rewrites the line; a backspace brings it back.
        SendMessage(caption, WM_CHAR, 'x', 0);
        const std::string typed = line_text(dialog, EDITED_LINE);
        SendMessage(caption, WM_CHAR, '\b', 0);
        if (typed == before || line_text(dialog, EDITED_LINE) != before || line_count(dialog) != tarvik::MAX_MENU_ITEMS) {
            state.SkipWithError("a keystroke did not rewrite the line");
            return;
        }
        bool letter = true;
        auto typing = [&] {
            const WPARAM key = letter ? 'x' : '\b';
            letter = !letter;
            return bench::timed([&] { SendMessage(caption, WM_CHAR, key, 0); });
        };
        auto bare = [&] {
            const std::string line = line_text(dialog, EDITED_LINE);
            return bench::timed([&] {
                list_message(dialog, LB_DELETESTRING, EDITED_LINE, 0);
                list_message(dialog, LB_INSERTSTRING, EDITED_LINE, reinterpret_cast<LPARAM>(line.c_str()));
                list_message(dialog, LB_SETCURSEL, EDITED_LINE, 0);
            });
        };
        bench::alternate(state, "keystroke", typing, "bare", bare);
    });
}

// OK pressed, timed. With no designer control OK builds and validates, finds no record to
// store into and frees the candidate, keeping the dialog open.
double timed_ok(HWND dialog)
{
    const WORD ok_button = window_handle_to_word(GetDlgItem(dialog, IDOK));
    return bench::timed([&] { TARVIK::DLGPROC(dialog, WM_COMMAND, IDOK, MAKELPARAM(ok_button, 0)); });
}

// The candidate built from the lines, timed, and freed.
double timed_build(HWND dialog)
{
    HGLOBAL candidate = 0;
    const double seconds = bench::timed([&] { candidate = TARVIK::BUILDLIST(dialog); });
    GlobalFree(candidate);
    return seconds;
}

void ok(benchmark::State& state)
{
    const std::vector<tarvik::MenuItem> list = bench::shaped_list(bench::MenuShape::deep);
    run(state, [&](HWND dialog) {
        TARVIK::FILLLIST(dialog, list.data());
        bool valid = true;
        auto pairwise_ok = [&] {
            return bench::timed([&] {
                const HGLOBAL candidate = TARVIK::BUILDLIST(dialog);
                valid &= bench::pairwise_validation(tarvik::menu_list(candidate)).message == nullptr;
                GlobalFree(candidate);
            });
        };
        bench::alternate(state, "pairwise_ok", pairwise_ok, "ok", [&] { return timed_ok(dialog); });
        if (!valid)
            state.SkipWithError("the lines did not make a valid menu");
    });
}

// OK beside building the candidate alone: what validating it adds to reading the lines.
void ok_against_build(benchmark::State& state)
{
    const std::vector<tarvik::MenuItem> list = bench::shaped_list(bench::MenuShape::deep);
    run(state, [&](HWND dialog) {
        TARVIK::FILLLIST(dialog, list.data());
        bench::alternate(
            state, "ok", [&] { return timed_ok(dialog); }, "build", [&] { return timed_build(dialog); });
    });
}

// The two halves of OK apart: building the candidate, and validating it.
void ok_parts(benchmark::State& state)
{
    const std::vector<tarvik::MenuItem> list = bench::shaped_list(bench::MenuShape::deep);
    run(state, [&](HWND dialog) {
        TARVIK::FILLLIST(dialog, list.data());
        const HGLOBAL kept = TARVIK::BUILDLIST(dialog);
        std::int16_t verdict = 1;
        auto validating = [&] { return bench::timed([&] { verdict &= TARVIK::VALIDATEMENU(dialog, tarvik::menu_list(kept)); }); };
        bench::alternate(
            state, "build", [&] { return timed_build(dialog); }, "validate", validating);
        GlobalFree(kept);
        if (verdict != 1)
            state.SkipWithError("the lines did not make a valid menu");
    });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("dialog/fill", fill)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("dialog/keystroke", keystroke)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("dialog/ok", ok)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("dialog/ok_against_build", ok_against_build)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("dialog/ok_parts", ok_parts)->Unit(benchmark::kMicrosecond);
    return bench::run_benchmarks(argc, argv);
}
