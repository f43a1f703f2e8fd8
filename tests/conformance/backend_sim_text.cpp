// The conformance backend's text on the sim: the sim's font engine.
#include "platform/sim/text/font_engine.h"
#include "tests/conformance/backend.h"

namespace conformance {
namespace {

// Answers text measurements by mapping the scenario's font choice to a sim font specification and
// asking the font engine about it. Each query builds the specification anew, so no font is kept
// selected between calls.
sim::text::FontSpec spec_of(TextFont font)
{
    switch (font) {
    case TextFont::menu:
        return sim::text::menu_font();
    case TextFont::dialog:
        return sim::text::dialog_font();
    case TextFont::check_marks:
        break;
    }
    // Check marks leave the switch to end here, so every path returns a font.
    return sim::text::marlett_font(sim::text::menu_check_size());
}

} // namespace

TextFontFacts text_font(TextFont font)
{
    const sim::text::FontSpec spec = spec_of(font);
    const sim::text::FontMetrics& m = sim::text::metrics(spec);
    // The check-mark size stays 0 for the other fonts.
    return TextFontFacts { sim::text::face_name(spec.face), m.height, m.ascent, m.descent, m.internal_leading,
        font == TextFont::menu ? sim::text::menu_check_size() : 0 };
}

int char_width(TextFont font, unsigned char character) { return sim::text::advance(spec_of(font), character); }

int text_width(TextFont font, const std::string& text) { return sim::text::extent(spec_of(font), text).width; }

} // namespace conformance
