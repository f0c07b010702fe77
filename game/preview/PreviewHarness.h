#pragma once

#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/platform/SimulatedClocks.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace game {

class ConfigManager;
class GUIManager;
struct GameData;

/// What every panel preview program stands up before it draws: `PROGRAM ASSETS_DIR OUT_PREFIX`
/// from the command line, a headless platform over a scratch data folder on a simulated clock
/// that starts now, a headless application, bitmaps read from files and the UI components
/// registered. Going, it uninstalls the platform and removes the scratch folder.
class PreviewHarness {
public:
    /// Reads the command line of `program` and opens everything; see Ok().
    PreviewHarness(int argc, char** argv, const char* program);
    ~PreviewHarness();
    PreviewHarness(const PreviewHarness&) = delete;
    PreviewHarness& operator=(const PreviewHarness&) = delete;

    /// No step has failed so far.
    bool Ok() const { return exitCode == 0; }
    /// What main returns: 0; 1 after a failure (printed); 2 for a wrong command line.
    int ExitCode() const { return exitCode; }

    engine::Application& App() { return *made.app; }
    engine::World& World();
    engine::SimulatedTimeline& Timeline() { return timeline; }
    /// The ASSETS_DIR argument.
    const std::string& Assets() const { return assets; }

    /// The catalogue read from ASSETS_DIR in a "Catalogue" object, or an empty one when not
    /// `load`; null (the loader's error printed, ExitCode() 1) when it does not load.
    ConfigManager* AddCatalogue(bool load = true);
    /// A disabled game manager in a "Progress" object, with its new default record.
    GameData& AddRecord();
    /// The GUI manager with the panel templates of ASSETS_DIR. Prints the template problems whose
    /// line names one of `only` (every problem when `only` is empty): panels whose components
    /// this program did not register are expected to complain.
    GUIManager& LoadPanels(std::initializer_list<std::string_view> only = {});
    /// A stand-in screen behind popups on the screen layer: a purple gradient, with `title` near
    /// the top at `titleSize` pixels when it is not empty.
    engine::GameObject& AddBackdrop(std::string_view title = {}, int titleSize = 54);
    /// Writes the last frame to OUT_PREFIX-`name`.png; false (printed, ExitCode() 1) when it cannot.
    bool Shot(const std::string& name);

private:
    std::string assets;
    std::string out;
    engine::SimulatedTimeline timeline;
    std::string scratch;
    engine::SdlApp made;
    int exitCode = 0;
};

} // namespace game
