#pragma once

#include "engine/base/Math.h"

#include <array>
#include <string>

namespace game {

/// How a rank is drawn wherever the game shows one (the win screen, the free-play list): its
/// letter on a badge of its colour.
struct RankLook {
    std::string letter;
    engine::Color color = engine::Color::White();
};

/// The looks of ranks 0..6: 0 is no rank yet, 1..6 the ranks a win earns, D up to S.
inline const std::array<RankLook, 7> RankLooks{{{"-", engine::Color::Hex(0x6c6c8a)},
                                                {"D", engine::Color::Hex(0x8d99ae)},
                                                {"C", engine::Color::Hex(0x2ec4b6)},
                                                {"B", engine::Color::Hex(0x4dabf7)},
                                                {"A", engine::Color::Hex(0x9b5de5)},
                                                {"A+", engine::Color::Hex(0xff6b6b)},
                                                {"S", engine::Color::Hex(0xffc53d)}}};

} // namespace game
