// Measures the platform's text that the sim must copy: the menu and message fonts of the
// non-client metrics, the stock GUI font, the font "MS Sans Serif" and "MS Shell Dlg" give at
// 8 points, their text metrics, GetCharWidth32 and GetTextExtentPoint32 for every printable
// character of code page 1252, kerning pairs, a few whole strings, whether text is smoothed,
// the check-mark size, and the gray levels TextOut leaves (hinting and anti-aliasing show
// there). Prints one line per fact.
// Build: x86_64-w64-mingw32-g++ -O1 -static -o win32_text_probe.exe win32_text_probe.cpp -luser32 -lgdi32
// Run:   in a 640 x 480 Wine desktop under Xvfb (see scripts/test_wine.sh)
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Prints a font as it is asked for. GDI may pick another face or size when the font is selected,
// which is what the "realised" line of measure() shows.
void describe_font(const char* label, const LOGFONTA& font)
{
    std::printf("%s: face=\"%s\" height=%ld width=%ld weight=%ld quality=%d charset=%d\n", label, font.lfFaceName, font.lfHeight,
        font.lfWidth, font.lfWeight, font.lfQuality, font.lfCharSet);
}

// Selects the font into the screen's device context and prints what GDI really uses. The font
// stays the caller's, to delete afterwards.
void measure(const char* label, HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[64] = {};
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc, &tm);
    std::printf("%s realised: face=\"%s\" tmHeight=%ld ascent=%ld descent=%ld internal=%ld external=%ld ave=%ld max=%ld\n", label, face,
        tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading, tm.tmAveCharWidth, tm.tmMaxCharWidth);
    std::printf("%s widths:", label);
    for (int c = 32; c < 256; ++c) {
        INT w = 0;
        // First and last character are the same, so exactly one width is written to w. The line
        // pairs it with the extent of the same character as a one-byte string: the entry for 'A'
        // starts with 65=, then width/extent.
        GetCharWidth32A(dc, c, c, &w);
        SIZE s {};
        char one = static_cast<char>(c);
        GetTextExtentPoint32A(dc, &one, 1, &s);
        std::printf(" %d=%d/%ld", c, w, s.cx);
    }
    std::printf("\n");
    // With no buffer, the call returns the number of pairs and copies none.
    const DWORD pairs = GetKerningPairsA(dc, 0, nullptr);
    std::printf("%s kerning pairs: %lu\n", label, pairs);
    // GetTextExtentPoint32 gives '&' and tab no special meaning, so "&Open" and "Open" show what
    // the ampersand adds when it is measured as plain text.
    const char* strings[] = { "AV", "To", "Wa", "&Open", "Open", "Save &As...\tCtrl+S", "Ctrl+S", "WWWWWWWWWW", "iiiiiiiiii",
        "The quick brown fox" };
    for (const char* text : strings) {
        SIZE s {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &s);
        // Adds up the widths one by one, six of them for "Ctrl+S", so that a difference from the
        // extent reveals spacing that single widths don't show.
        int sum = 0;
        for (const char* p = text; *p; ++p) {
            INT w = 0;
            GetCharWidth32A(dc, static_cast<unsigned char>(*p), static_cast<unsigned char>(*p), &w);
            sum += w;
        }
        std::printf("%s extent \"%s\" = %ld x %ld (sum of widths %d)\n", label, text, s.cx, s.cy, sum);
    }
    // The font must be out of the device context before main() deletes it.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

// Draws black text on white in a memory bitmap and reads the pixels back, so nothing on the screen
// can disturb the result.
void gray_levels(const char* label, HFONT font)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and a
    // bitmap compatible with that would lose the grays.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 20);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HGDIOBJ old_font = SelectObject(dc, font);
    RECT all { 0, 0, 64, 20 };
    // A new bitmap has undefined contents, so it is made white first; the transparent background
    // mode then leaves that white around the glyphs.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 1, 1, "Wag", 3);
    std::set<COLORREF> colors;
    std::printf("%s TextOut \"Wag\":\n", label);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 28; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            colors.insert(c);
            // White prints '.', pure black '#' and anything between '+', so RGB(128, 128, 128)
            // becomes '+'. Only the 28 x 16 corner is read, and the colour count covers that
            // corner alone.
            std::putchar(c == RGB(255, 255, 255) ? '.' : c == 0 ? '#'
                                                                : '+');
        }
        std::putchar('\n');
    }
    std::printf("%s distinct colours: %zu\n", label, colors.size());
    // Both old objects go back first, since a bitmap can't be properly deleted while it is
    // selected.
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// A negative height asks for a character height: 8 points at 96 dots per inch is 8 * 96 / 72 =
// 10.67, hence the -11 passed by main(). A face name longer than 31 characters is cut to fit. The
// caller must delete the font.
HFONT font_of(const char* face, int height)
{
    LOGFONTA font {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
    return CreateFontIndirectA(&font);
}

} // namespace

int main()
{
    NONCLIENTMETRICSA metrics {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        std::printf("SPI_GETNONCLIENTMETRICS failed\n");
    describe_font("lfMenuFont", metrics.lfMenuFont);
    describe_font("lfMessageFont", metrics.lfMessageFont);
    std::printf("iMenuHeight=%d iMenuWidth=%d\n", metrics.iMenuHeight, metrics.iMenuWidth);
    LOGFONTA gui {};
    // Stock objects belong to the system, so this font is only read and isn't among those deleted
    // below.
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    describe_font("DEFAULT_GUI_FONT", gui);
    BOOL smoothing = FALSE;
    UINT type = 0;
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    SystemParametersInfoA(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0);
    std::printf("font smoothing=%d type=%u\n", smoothing, type);
    std::printf("SM_CXMENUCHECK=%d SM_CYMENUCHECK=%d SM_CYMENU=%d SM_CXMENUSIZE=%d\n", GetSystemMetrics(SM_CXMENUCHECK),
        GetSystemMetrics(SM_CYMENUCHECK), GetSystemMetrics(SM_CYMENU), GetSystemMetrics(SM_CXMENUSIZE));

    HFONT menu = CreateFontIndirectA(&metrics.lfMenuFont);
    measure("menu", menu);
    gray_levels("menu", menu);
    HFONT sans = font_of("MS Sans Serif", -11);
    measure("MS Sans Serif -11", sans);
    gray_levels("MS Sans Serif -11", sans);
    HFONT shell = font_of("MS Shell Dlg", -11);
    measure("MS Shell Dlg -11", shell);
    // The height follows the menu check mark, so the widths are those of Marlett at that size.
    HFONT marlett = font_of("Marlett", -GetSystemMetrics(SM_CYMENUCHECK));
    measure("Marlett", marlett);
    DeleteObject(menu);
    DeleteObject(sans);
    DeleteObject(shell);
    DeleteObject(marlett);
    return 0;
}
