#pragma once

namespace game {

/// Base of a module's route set: the struct of `std::function` entries through which the module
/// calls what is built above it (see game/README.md). `T` is the set's own type; there is one
/// set per type for the whole process, reached as `T::Current()` and filled when the game is
/// wired. Tests reset a whole set with `T::Current() = {}`.
///
///     struct UiRoutes : Routes<UiRoutes> {
///         std::function<void()> showMainScreen;
///     };
template <class T> struct Routes {
    /// The process-wide set.
    static T& Current() {
        static T set;
        return set;
    }
};

} // namespace game
