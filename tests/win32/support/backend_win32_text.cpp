// The conformance backend's text on Win32: fonts created as the platform's menus and
// dialogs create them, measured on a screen DC.
#include <cstdio>

#include "platform/win32/win32.h"
#include "tests/conformance/backend.h"

namespace conformance {
namespace {

// The caller owns the font and must delete it after selecting it out of any DC.
HFONT create_font(TextFont font)
{
    LOGFONTA logical {};
    switch (font) {
    case TextFont::menu: {
        NONCLIENTMETRICSA metrics {};
        metrics.cbSize = sizeof metrics;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        logical = metrics.lfMenuFont;
        break;
    }
    case TextFont::dialog:
        // A negative height asks for the character height without internal leading. 8 points at 96
        // dpi are 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so the height is -11 whatever
        // the screen's dpi.
        logical.lfHeight = -::MulDiv(8, 96, 72);
        std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "MS Sans Serif");
        break;
    case TextFont::check_marks:
        logical.lfHeight = -::GetSystemMetrics(SM_CYMENUCHECK);
        // Marlett is a symbol font; with another character set the font mapper could choose a text
        // font.
        logical.lfCharSet = SYMBOL_CHARSET;
        std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "Marlett");
        break;
    }
    return ::CreateFontIndirectA(&logical);
}

// A screen DC with the font selected, for the length of one measurement.
class FontDc {
public:
    explicit FontDc(TextFont font)
        : m_dc(::GetDC(nullptr))
        , m_font(create_font(font))
    {
        m_old = ::SelectObject(m_dc, m_font);
    }
    // The font has to be selected out before it is deleted, and the DC is released last.
    ~FontDc()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_font);
        ::ReleaseDC(nullptr, m_dc);
    }
    // A copy would delete the font and release the DC a second time.
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old = nullptr;
};

} // namespace

// Reports the face GDI actually selected, which may differ from the one requested. The check mark
// width applies to the menu font and is 0 for the others.
TextFontFacts text_font(TextFont font)
{
    FontDc dc(font);
    char face[LF_FACESIZE] = {};
    ::GetTextFaceA(dc.dc(), sizeof face, face);
    TEXTMETRICA tm {};
    ::GetTextMetricsA(dc.dc(), &tm);
    return TextFontFacts { face, static_cast<int>(tm.tmHeight), static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent),
        static_cast<int>(tm.tmInternalLeading), font == TextFont::menu ? ::GetSystemMetrics(SM_CXMENUCHECK) : 0 };
}

int char_width(TextFont font, unsigned char character)
{
    // First and last character are the same, so a single width is written.
    FontDc dc(font);
    INT width = 0;
    ::GetCharWidth32A(dc.dc(), character, character, &width);
    return width;
}

int text_width(TextFont font, const std::string& text)
{
    FontDc dc(font);
    SIZE size {};
    ::GetTextExtentPoint32A(dc.dc(), text.data(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

} // namespace conformance
