#pragma once

namespace engine {

/// The screen the game is laid out for, in design pixels (portrait). The backend scales it
/// uniformly to fit the window and letterboxes the rest.
inline constexpr float DesignWidth = 540.0f;
inline constexpr float DesignHeight = 960.0f;

} // namespace engine
