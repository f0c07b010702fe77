#pragma once

#include "game/core/PanelIds.h"

#include <string>

namespace engine {
class SkeletonGraphic;
class Text;
} // namespace engine

namespace game {

struct GameData;
class ConfigManager;
class UIPanel;

/// Steps the three shop screens and their cells share.
struct ShopActions {
    /// The live player record, or null before start-up has made it.
    static GameData* Record();
    /// The content catalogue, or null while the application quits.
    static ConfigManager* Catalogue();
    /// A new panel `id` (replacing the current screen), not yet shown; null, with a line in the log
    /// naming `name`, when there is no interface or no such panel.
    static UIPanel* NewPanel(UI_PANEL id, const char* name);
    /// True when the device reports some network; otherwise "No Internet!" for 2 s and false.
    static bool CheckNetwork();
    /// The record's gold into `label` as a decimal integer (nothing without either).
    static void ShowGold(engine::Text* label);
    /// Saves the record at once and tells every listener that gold changed (labels, buy buttons).
    static void SaveAfterSpending();
    /// One analytics event `name` with the single parameter `param` = `value`.
    static void LogEvent(const std::string& name, const std::string& param, const std::string& value);
    /// Plays `name` once on track 0 of `view`, then loops "idle" from `idleDelay` s after it began;
    /// a skeleton without `name` keeps what it plays.
    static void Celebrate(engine::SkeletonGraphic* view, const char* name, float idleDelay);
};

} // namespace game
