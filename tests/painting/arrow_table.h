// The four 15 x 15 arrow pictures as black columns per row; every other pixel is light grey.
// The down arrow is the up arrow upside down, the right arrow the left one mirrored.
#pragma once

#include <array>
#include <utility>
#include <vector>

namespace painting_test {

using Spans = std::vector<std::pair<int, int>>; // inclusive column ranges

inline const std::array<Spans, 15>& up_arrow_rows()
{
    static const std::array<Spans, 15> rows = { {
        {},
        { { 7, 7 } },
        { { 6, 8 } },
        { { 5, 9 } },
        { { 4, 10 } },
        { { 3, 11 } },
        { { 2, 12 } },
        { { 6, 8 } },
        { { 6, 8 } },
        { { 6, 8 } },
        { { 6, 8 } },
        { { 6, 8 } },
        { { 6, 8 } },
        { { 6, 8 } },
        {},
    } };
    return rows;
}

inline const std::array<Spans, 15>& left_arrow_rows()
{
    static const std::array<Spans, 15> rows = { {
        {},
        {},
        { { 6, 6 } },
        { { 5, 6 } },
        { { 4, 6 } },
        { { 3, 6 } },
        { { 2, 13 } },
        { { 1, 13 } },
        { { 2, 13 } },
        { { 3, 6 } },
        { { 4, 6 } },
        { { 5, 6 } },
        { { 6, 6 } },
        {},
        {},
    } };
    return rows;
}

enum class Arrow { up,
    down,
    left,
    right };

inline bool black_in(const std::array<Spans, 15>& rows, int column, int row)
{
    for (auto [first, last] : rows[static_cast<std::size_t>(row)])
        if (column >= first && column <= last)
            return true;
    return false;
}

// True when the arrow's pixel at (column, row), row 0 at the top, is black.
inline bool arrow_black(Arrow arrow, int column, int row)
{
    switch (arrow) {
    case Arrow::up: return black_in(up_arrow_rows(), column, row);
    case Arrow::down: return black_in(up_arrow_rows(), column, 14 - row);
    case Arrow::left: return black_in(left_arrow_rows(), column, row);
    case Arrow::right: return black_in(left_arrow_rows(), 14 - column, row);
    }
    return false;
}

} // namespace painting_test
