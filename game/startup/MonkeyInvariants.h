#pragma once

#include "engine/object/Handle.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GUIManager;
class UIPanel;

/// The checks a monkey run makes after every step. Each returns what broke, or "" when it holds.
struct MonkeyInvariants {
    /// No panel twice in `list` (by handle or by identifier); `what` names the list in the message.
    /// Handles of destroyed panels are skipped.
    static std::string NoDuplicates(const std::vector<engine::Handle<UIPanel>>& list, std::string_view what);
    /// At most one live panel of each identifier under the manager's screen, popup and notification
    /// layers, and its screen stack and open popups without duplicates.
    static std::string OnePanelEach(const GUIManager& gui);
    /// `file` holds a save record (ReadSaveDocument reads it) with Gold >= 0. A missing file is only
    /// a fault when `mustExist` (a record was already stored once).
    static std::string SaveReadable(const std::filesystem::path& file, bool mustExist);
    /// The live record's gold and the running match's score are >= 0.
    static std::string NumbersNotNegative();
};

} // namespace game
