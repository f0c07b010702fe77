// The checks a monkey run makes after every step: they must see each fault they name, and only it.

#include "game/startup/MonkeyInvariants.h"

#include "game/progress/GameManager.h"
#include "game/progress/SaveDocumentWriter.h"
#include "game/ui/tests/GuiTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace game::testing {
namespace {

// Goes through the game's own writer, so the cases below follow the save format when it changes.
std::string Fresh(int gold) {
    GameData data;
    data.Gold = gold;
    return WriteSaveDocument(data);
}

TEST(MonkeySaveCheck, ReadsTheStoredRecordAndItsGold) {
    struct Case {
        const char* what;
        std::optional<std::string> text; // none: no file
        bool mustExist;
        const char* problem; // a piece of the message, or "" when it holds
    };
    // The cut case keeps only the first 30 characters of a good document, and the wrong-type case
    // is well-formed text whose Gold is no number. Both must fail in reading, while -5 reads well
    // and fails only on its value.
    const Case cases[] = {
        {"no record yet", std::nullopt, false, ""},
        {"the record vanished", std::nullopt, true, "is gone"},
        {"a whole record", Fresh(40), true, ""},
        {"cut short", Fresh(40).substr(0, 30), true, "not a readable save record"},
        {"gold of the wrong type", R"({"Gold": "lots"})", true, "Gold"},
        {"negative gold", Fresh(-5), true, "stores Gold -5"},
    };
    // The file has a folder of its own, because the clean-up below removes the whole parent
    // folder.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "monkey-save-check" / "GameData";
    for (const Case& c : cases) {
        // Without this, the file of the previous case would still be there for a case that needs
        // none.
        std::filesystem::remove_all(file.parent_path());
        if (c.text) {
            std::filesystem::create_directories(file.parent_path());
            // The temporary stream is closed at the end of this statement, so the text is on disk
            // before SaveReadable opens the file.
            std::ofstream(file, std::ios::binary) << *c.text;
        }
        const std::string why = MonkeyInvariants::SaveReadable(file, c.mustExist);
        // The passing cases need an exact comparison: searching for an empty piece succeeds in any
        // message and would hide a false alarm.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(why, "") << c.what;
        } else {
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.what << ": " << why;
        }
    }
    std::filesystem::remove_all(file.parent_path());
}

class MonkeyPanelCheck : public GuiTest {
protected:
    MonkeyPanelCheck() {
        for (const char* id : {"MainScreen", "PlayModeScreen", "PopupSetting"}) {
            AddPanel(id);
        }
    }
};

TEST_F(MonkeyPanelCheck, OneOfEachShownPanelHolds) {
    TestPanel::Show(UI_PANEL::MainScreen);
    TestPanel::Show(UI_PANEL::PlayModeScreen);
    TestPanel::Show(UI_PANEL::PopupSetting);
    // Showing the main screen a second time must not leave two live copies of it.
    TestPanel::Show(UI_PANEL::MainScreen);
    EXPECT_EQ(MonkeyInvariants::OnePanelEach(*gui), "");
}

TEST_F(MonkeyPanelCheck, ASecondLiveCopyOfAPanelIsReportedUntilItIsDestroyed) {
    UIPanel* popup = TestPanel::Show(UI_PANEL::PopupSetting);
    // The copy is placed under the popup layer because OnePanelEach only searches the manager's
    // layers.
    engine::GameObject& copy = world.Instantiate(popup->GetGameObject(), gui->LayerPopup.Get());
    copy.SetActive(false); // hidden copies count too: the manager would never reach them
    const std::string why = MonkeyInvariants::OnePanelEach(*gui);
    EXPECT_NE(why.find("2 live PopupSetting panels"), std::string::npos) << why;
    world.Destroy(copy);
    EXPECT_EQ(MonkeyInvariants::OnePanelEach(*gui), "") << "a copy on its way out is not live";
}

TEST_F(MonkeyPanelCheck, ListsWithAPanelTwiceAreReported) {
    UIPanel* main = TestPanel::Show(UI_PANEL::MainScreen);
    UIPanel* playMode = TestPanel::Show(UI_PANEL::PlayModeScreen);
    // This copy needs no layer: NoDuplicates looks at nothing but the list it is given.
    UIPanel* other = world.Instantiate(main->GetGameObject()).GetComponent<UIPanel>();
    engine::GameObject& gone = world.Instantiate(playMode->GetGameObject());
    // The handle is taken while the panel exists and the object is destroyed at once afterwards,
    // which gives the list an entry that no longer leads to a panel.
    engine::Handle<UIPanel> dead(gone.GetComponent<UIPanel>());
    world.DestroyImmediate(gone);
    using List = std::vector<engine::Handle<UIPanel>>;
    struct Case {
        const char* what;
        List list;
        const char* problem;
    };
    // In the second case the dead handle appears twice, so it also shows that empty entries are
    // not taken for copies of each other.
    const Case cases[] = {
        {"each once", List{main, playMode}, ""},
        {"a destroyed entry", List{main, dead, playMode, dead}, ""},
        {"the same panel twice", List{main, playMode, main}, "the stack holds MainScreen twice"},
        {"two panels of one id", List{main, other}, "twice, as two different panels"},
    };
    for (const Case& c : cases) {
        const std::string why = MonkeyInvariants::NoDuplicates(c.list, "the stack");
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(why, "") << c.what;
        } else {
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.what << ": " << why;
        }
    }
}

TEST_F(MonkeyPanelCheck, NegativeGoldInTheLiveRecordIsReported) {
    GameManager* manager = Singleton<GameManager>::Instance();
    manager->Data = GameData{};
    // Zero is the lowest value allowed, so it must pass.
    manager->Data->Gold = 0;
    EXPECT_EQ(MonkeyInvariants::NumbersNotNegative(), "");
    manager->Data->Gold = -120;
    EXPECT_EQ(MonkeyInvariants::NumbersNotNegative(), "the player's gold is -120");
    // Takes the record away again, so the negative gold does not outlast the test.
    manager->Data.reset();
}

} // namespace
} // namespace game::testing
