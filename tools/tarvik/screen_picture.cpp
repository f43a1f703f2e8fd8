// Screen pictures through the sim's painting and its PNG writer.
#include "tools/tarvik/screen_picture.h"

#include "platform/sim/screen_inspect.h"

namespace tarvik_tool {

namespace {

// Turns screen pixels into a PNG file for both save_screen overloads, which differ just in the
// pixels they fetch; a failed write becomes one line on err and a false answer, so the caller need
// not report it again.
bool save(const sim::PixelImage& image, const std::string& path, std::ostream& err)
{
    if (base::Status written = sim::write_png(image, path, 1); !written) {
        err << "tarvik: cannot write the picture: " << written.message << "\n";
        return false;
    }
    return true;
}

} // namespace

bool save_screen(const std::string& path, std::ostream& err) { return save(sim::screen_pixels(), path, err); }

bool save_screen(const sim::TrackRecord& track, const std::string& path, std::ostream& err)
{
    return save(sim::screen_pixels(track), path, err);
}

} // namespace tarvik_tool
