// Fuzz target: the scenario-file parser of the `tarvik` command.
//
// Input: a scenario file. The parser answers a scenario or an error, never both; an error
// names the file and a line of it; a scenario's lines are in file order with at least one
// statement each; every value a statement carries writes back as a literal that reads as
// the same value.
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tools/tarvik/scenario.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/value_literal.h"

namespace {

using tarvik_tool::StatementKind;

void check_value_round_trip(const host::Value& value, int line)
{
    const std::string written = tarvik_tool::literal(value);
    const auto back = tarvik_tool::parse_value(written);
    FUZZ_CHECK(back.ok(), "line %d: the literal %s reads back: %s", line, written.c_str(), back.error().c_str());
    FUZZ_CHECK(tarvik_tool::same_value(*back, value), "line %d: the literal %s reads back as %s", line, written.c_str(), host::describe(*back).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int line_count = static_cast<int>(tarvik_tool::lines_of(text).size());
    const auto scenario = tarvik_tool::parse_scenario(text, "fuzz.scn");
    if (!scenario) {
        const std::string& error = scenario.error();
        FUZZ_CHECK(error.rfind("fuzz.scn:", 0) == 0, "an error naming the file, found '%s'", error.c_str());
        const std::size_t colon = error.find(':', 9);
        FUZZ_CHECK(colon != std::string::npos && error.compare(colon, 2, ": ") == 0 && colon + 2 < error.size(),
            "an error of the form file:line: message, found '%s'", error.c_str());
        const auto line = tarvik_tool::parse_int(std::string_view(error).substr(9, colon - 9));
        FUZZ_CHECK(line && *line >= 1 && *line <= line_count, "an error on one of the %d lines, found '%s'", line_count, error.c_str());
        return 0;
    }
    int previous = 0;
    for (const tarvik_tool::ScenarioLine& line : scenario->lines) {
        FUZZ_CHECK(line.number > previous && line.number <= line_count, "line %d after line %d of %d", line.number, previous, line_count);
        FUZZ_CHECK(!line.statements.empty(), "line %d holds a statement", line.number);
        previous = line.number;
        for (const tarvik_tool::Statement& statement : line.statements) {
            switch (statement.kind) {
            case StatementKind::set_property:
            case StatementKind::expect_property:
                check_value_round_trip(statement.value, line.number);
                [[fallthrough]];
            case StatementKind::print:
            case StatementKind::edit:
                FUZZ_CHECK(!statement.property.control.empty() && !statement.property.property.empty(),
                    "line %d: a property reference with both names", line.number);
                break;
            case StatementKind::user:
                FUZZ_CHECK(statement.action.has_value(), "line %d: a user statement carries its action", line.number);
                break;
            case StatementKind::expect_menu:
                FUZZ_CHECK(!statement.menu_lines.empty() && line.statements.size() == 1, "line %d: expect menu alone, with its rendering", line.number);
                break;
            default:
                break;
            }
        }
    }
    return 0;
}
