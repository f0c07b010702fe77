#pragma once

#include <array>
#include <string>

namespace songgen {

/// What the README tells about one song's music and charts.
struct SongStats {
    std::string style, key, form;
    int tempo = 0;
    double seconds = 0;
    std::array<int, 3> playerNotes{};
    std::array<double, 3> perMinute{};
    std::array<double, 3> speed{};
};

} // namespace songgen
