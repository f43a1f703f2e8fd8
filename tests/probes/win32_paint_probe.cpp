// Measures what painting menus and dialogs uses: the system colours, whether menus are flat,
// the menu and message fonts, the menu check-mark size and the dialog frame metrics.
// Build: x86_64-w64-mingw32-g++ -O1 -static -o win32_paint_probe.exe win32_paint_probe.cpp -lgdi32 -luser32
// Run:   wine win32_paint_probe.exe
#include <windows.h>

#include <cstdio>

// Each setting is asked for through GetSysColor, SystemParametersInfoA or GetSystemMetrics and
// printed straight away, so the groups don't depend on one another. The one exception is the three
// font lines, which read a structure that must be filled first. Nothing is drawn and no GDI object
// is created, so there is nothing to release at the end.
int main()
{
    // The position in this array is the index passed to GetSysColor, so the order is fixed and the
    // length must match the loop bound: 31 names for indices 0 to 30. Windows defines no constant
    // for index 25, so that entry is just its number.
    static const char* const names[] = { "SCROLLBAR", "BACKGROUND", "ACTIVECAPTION", "INACTIVECAPTION", "MENU", "WINDOW",
        "WINDOWFRAME", "MENUTEXT", "WINDOWTEXT", "CAPTIONTEXT", "ACTIVEBORDER", "INACTIVEBORDER", "APPWORKSPACE",
        "HIGHLIGHT", "HIGHLIGHTTEXT", "BTNFACE", "BTNSHADOW", "GRAYTEXT", "BTNTEXT", "INACTIVECAPTIONTEXT",
        "BTNHIGHLIGHT", "3DDKSHADOW", "3DLIGHT", "INFOTEXT", "INFOBK", "25", "HOTLIGHT", "GRADIENTACTIVECAPTION",
        "GRADIENTINACTIVECAPTION", "MENUHILIGHT", "MENUBAR" };
    for (int i = 0; i < 31; ++i) {
        COLORREF c = GetSysColor(i);
        printf("color %2d %-24s RGB(%3d, %3d, %3d)\n", i, names[i], GetRValue(c), GetGValue(c), GetBValue(c));
    }
    BOOL flat = FALSE;
    SystemParametersInfoA(SPI_GETFLATMENU, 0, &flat, 0);
    printf("flat menus %d\n", flat);
    NONCLIENTMETRICSA metrics {};
    // The size must be set before the call, since Windows uses it to tell which layout of the
    // structure the caller has.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // A negative height is the character height in pixels; a positive one is the height of the
    // whole cell.
    printf("menu font \"%s\" height %ld weight %ld quality %d\n", metrics.lfMenuFont.lfFaceName, metrics.lfMenuFont.lfHeight,
        metrics.lfMenuFont.lfWeight, metrics.lfMenuFont.lfQuality);
    printf("caption font \"%s\" height %ld weight %ld\n", metrics.lfCaptionFont.lfFaceName, metrics.lfCaptionFont.lfHeight,
        metrics.lfCaptionFont.lfWeight);
    printf("message font \"%s\" height %ld\n", metrics.lfMessageFont.lfFaceName, metrics.lfMessageFont.lfHeight);
    BOOL smoothing = FALSE;
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    printf("font smoothing %d\n", smoothing);
    BOOL gradient = FALSE;
    SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    printf("gradient captions %d\n", gradient);
    printf("check mark %d x %d, menu check %d x %d, caption %d, small caption %d, size %d x %d\n", GetSystemMetrics(SM_CXMENUCHECK),
        GetSystemMetrics(SM_CYMENUCHECK), GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK),
        GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYSMCAPTION), GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE));
    printf("dialog frame %d, border %d, edge %d, vscroll %d x %d\n", GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CXBORDER),
        GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL));
    return 0;
}
