/*
 * Looks at the live game and its save file without changing them and describes the first fault as
 * text, with an empty string meaning that all is well. Panels are examined twice: as objects under
 * the GUI manager's layers, which finds copies that its lists do not hold, and as entries of those
 * lists. The numbers are likewise checked both in memory and as stored on disk.
 */
#include "game/startup/MonkeyInvariants.h"

#include "game/core/EnumText.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/progress/GameManager.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIPanel.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <fstream>
#include <map>
#include <sstream>

namespace game {
namespace {

// An identifier without a name is shown as its number, so the message still says which one it was.
std::string Name(UI_PANEL id) {
    const std::string_view name = ToString(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

// Either the component or its whole object may be on its way out; both must be staying for the
// panel to count.
bool Live(const UIPanel& panel) {
    return !panel.IsBeingDestroyed() && !panel.GetGameObject().IsBeingDestroyed();
}

} // namespace

std::string MonkeyInvariants::NoDuplicates(const std::vector<engine::Handle<UIPanel>>& list,
                                           std::string_view what) {
    std::map<UI_PANEL, const UIPanel*> seen;
    for (const engine::Handle<UIPanel>& handle : list) {
        const UIPanel* panel = handle.Get();
        if (!panel) {
            continue;
        }
        // emplace keeps the first panel stored for an identifier, so on a repeat it->second tells
        // the same panel listed again from a second panel sharing its identifier.
        auto [it, fresh] = seen.emplace(panel->GetID(), panel);
        if (!fresh) {
            return std::string(what) + " holds " + Name(panel->GetID()) +
                   (it->second == panel ? " twice" : " twice, as two different panels");
        }
    }
    return {};
}

std::string MonkeyInvariants::OnePanelEach(const GUIManager& gui) {
    std::map<UI_PANEL, std::vector<const UIPanel*>> byId;
    for (const engine::Transform* layer :
         {gui.LayerScreen.Get(), gui.LayerPopup.Get(), gui.LayerNotify.Get()}) {
        if (!layer) {
            continue;
        }
        std::vector<UIPanel*> panels;
        // The true takes in inactive panels, so a hidden second copy is found as well.
        layer->GetGameObject().GetComponentsInChildren(panels, true);
        for (const UIPanel* panel : panels) {
            // NONE is shared by panels without an identifier, so counting them would report
            // unrelated ones as copies.
            if (panel->GetID() != UI_PANEL::NONE && Live(*panel)) {
                byId[panel->GetID()].push_back(panel);
            }
        }
    }
    for (const auto& [id, panels] : byId) {
        if (panels.size() > 1) {
            std::string where;
            for (const UIPanel* panel : panels) {
                where += (where.empty() ? "" : ", ") + panel->GetGameObject().Path();
            }
            return std::to_string(panels.size()) + " live " + Name(id) + " panels (" + where + ")";
        }
    }
    if (std::string broke = NoDuplicates(gui.ScreenStack(), "the screen stack"); !broke.empty()) {
        return broke;
    }
    return NoDuplicates(gui.ShowingPopups(), "the open popups");
}

std::string MonkeyInvariants::SaveReadable(const std::filesystem::path& file, bool mustExist) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is treated like a missing one.
    if (!in) {
        return mustExist ? file.string() + ": the stored record is gone" : std::string();
    }
    std::ostringstream text;
    text << in.rdbuf();
    const SaveDocumentRead read = ReadSaveDocument(text.str());
    if (!read.record) {
        return file.string() + ": not a readable save record: " + read.error;
    }
    if (read.record->Gold < 0) {
        return file.string() + ": stores Gold " + std::to_string(read.record->Gold);
    }
    return {};
}

std::string MonkeyInvariants::NumbersNotNegative() {
    // Without a manager or a loaded record there is no gold to judge, and without a play screen no
    // score; both cases pass.
    if (GameManager* manager = Singleton<GameManager>::Existing(); manager && manager->Data) {
        if (manager->Data->Gold < 0) {
            return "the player's gold is " + std::to_string(manager->Data->Gold);
        }
    }
    if (PlayScreen* play = PlayScreen::Instance.Get(); play && play->tally.score < 0) {
        return "the match score is " + std::to_string(play->tally.score);
    }
    return {};
}

} // namespace game
