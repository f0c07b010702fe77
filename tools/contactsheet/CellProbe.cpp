/*
 * Counts, for each rectangle, the pixels of a finished frame that stand out from a background
 * colour, and reports the rectangles with too few.
 */
#include "tools/contactsheet/CellProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace contactsheet {

std::vector<std::size_t> BlankAreas(const engine::Bitmap& frame, const std::vector<engine::Rect>& areas,
                                    engine::Color empty, int minPixels) {
    const int er = static_cast<int>(std::lround(empty.r * 255));
    const int eg = static_cast<int>(std::lround(empty.g * 255));
    const int eb = static_cast<int>(std::lround(empty.b * 255));
    std::vector<std::size_t> blank;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const engine::Rect& a = areas[i];
        // Skipped areas still use up their index, so the results match positions in the caller's
        // list.
        if (a.width <= 0 || a.height <= 0) {
            continue;
        }
        // Clamping keeps reads inside the bitmap.
        const int x0 = std::clamp(static_cast<int>(a.x), 0, frame.width);
        const int x1 = std::clamp(static_cast<int>(a.XMax()), 0, frame.width);
        const int y0 = std::clamp(static_cast<int>(a.y), 0, frame.height);
        const int y1 = std::clamp(static_cast<int>(a.YMax()), 0, frame.height);
        int drawn = 0;
        // Counting can stop between rows once the threshold is met.
        for (int y = y0; y < y1 && drawn < minPixels; ++y) {
            const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * frame.width + x0) * 4;
            for (int x = x0; x < x1; ++x, p += 4) {
                // The three channel differences are summed and alpha is ignored: 4+4+4 still
                // counts as empty, 13 does not.
                if (std::abs(p[0] - er) + std::abs(p[1] - eg) + std::abs(p[2] - eb) > 12) {
                    ++drawn;
                }
            }
        }
        if (drawn < minPixels) {
            blank.push_back(i);
        }
    }
    return blank;
}

} // namespace contactsheet
