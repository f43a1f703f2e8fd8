// System metrics of the virtual screen. The screen size comes from sim::set_screen; the
// non-client sizes are those the platform reports with its default theme at 96 pixels per
// inch (caption 19 = an 18-pixel title bar and its 1-pixel line, dialog frame 3, border 1,
// resizing frame 4, menu bar 19, scroll bars 17). Unknown indices answer 0
// (WindowRulesTest.SystemMetrics and WindowRulesTest.ClientAreasFollowTheFrameStyles).
#include "platform/api/window.h"
#include "platform/sim/sim.h"

namespace win16 {

namespace {

struct Metric {
    int index;
    int value;
};

constexpr Metric s_fixed_metrics[] = {
    { SM_CXBORDER, 1 },
    { SM_CYBORDER, 1 },
    { SM_CYCAPTION, 19 },
    { SM_CXDLGFRAME, 3 },
    { SM_CYDLGFRAME, 3 },
    { SM_CXFRAME, 4 },
    { SM_CYFRAME, 4 },
    { SM_CYMENU, 19 },
    { SM_CXVSCROLL, 17 },
    { SM_CYHSCROLL, 17 },
};

} // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return sim::screen_width();
    case SM_CYSCREEN:
        return sim::screen_height();
    default:
        break;
    }
    for (const auto& metric : s_fixed_metrics) {
        if (metric.index == index)
            return metric.value;
    }
    return 0;
}

} // namespace win16
