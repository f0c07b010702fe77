// The settings popup made from its template: every change applied and saved at once.
#include "game/screens/meta/settings/PopupSetting.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/screens/meta/settings/RegisterSettingsComponents.h"
#include "game/screens/meta/wheel/tests/MetaPanelFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <cstdio>

namespace game {
namespace {

// Opens the settings popup on the fixture's record and catches the user properties that OnClickGun
// reports. The inherited levels and Saved show what was dispatched and what was written.
class Settings : public testing::MetaPanelTest {
protected:
    std::vector<std::string> RegisterPanels() override {
        RegisterSettingsComponents();
        return {"PopupSetting.json", "PopupRate.json"};
    }
    void SetUp() override {
        MetaPanelTest::SetUp();
        MetaRoutes::Current().setCloudUserProperties = [this](const std::string& name,
                                                              const std::string& value) {
            properties.emplace_back(name, value);
        };
    }
    void TearDown() override {
        // The route set in SetUp captures this fixture; resetting it keeps a later call from
        // reaching a destroyed object.
        MetaRoutes::Current() = {};
        MetaPanelTest::TearDown();
    }
    PopupSetting& Open() {
        PopupSetting::Show();
        PopupSetting* popup = Panel<PopupSetting>(UI_PANEL::PopupSetting);
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    static bool LookShown(const std::vector<engine::Handle<engine::GameObject>>& looks, int index) {
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (looks[i]->IsActiveSelf() != (static_cast<int>(i) == index)) {
                return false;
            }
        }
        // An empty list would pass the loop untested, so the count is checked as well.
        return looks.size() == 2;
    }
    static void Click(const engine::Handle<engine::GameObject>& part) {
        ASSERT_TRUE(part);
        part->GetComponent<engine::Button>()->onClick.Invoke();
    }

    std::vector<std::pair<std::string, std::string>> properties;
};

// The two levels differ, so a slider wired to the wrong field would show. ShowGun is not set here
// and is expected to be on already. Nothing is dispatched or saved because Init uses
// SetValueWithoutNotify, which leaves the sliders' listeners silent.
TEST_F(Settings, OpeningShowsTheRecordWithoutChangingIt) {
    record->Music = 0.25f;
    record->Sound = 0.75f;
    record->Haptic = false;
    PopupSetting& popup = Open();
    EXPECT_FLOAT_EQ(popup.sliderMusic->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(popup.imgSliderMusic->GetFillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(popup.sliderSound->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(popup.imgSliderSound->GetFillAmount(), 0.75f);
    EXPECT_TRUE(LookShown(popup.sprHaptic, 0));
    EXPECT_TRUE(LookShown(popup.sprGun, 1));
    EXPECT_TRUE(levels.empty());
    EXPECT_EQ(Saved(), "");
}

TEST_F(Settings, EveryStepOfAVolumeDragIsSavedAndReachesTheAudioObject) {
    // The audio object as the scene holds it: five sources, listening for level changes.
    engine::GameObject& audioObject = world.CreateObject("AudioAssistant");
    for (int i = 0; i < 5; ++i) {
        audioObject.AddComponent<engine::AudioSource>();
    }
    audioObject.AddComponent<AudioAssistant>();
    ASSERT_TRUE(AudioAssistant::instance);
    PopupSetting& popup = Open();

    // A pointer to member names the slider, so one loop can drive both.
    struct Step {
        engine::Handle<engine::Slider> PopupSetting::*slider;
        float value;
        Setting setting;
    };
    // Three music steps end at zero, then comes one sound step, which must leave the music level
    // at 0; the checks after the loop confirm it.
    const Step drag[] = {{&PopupSetting::sliderMusic, 0.7f, Setting::MUSIC},
                         {&PopupSetting::sliderMusic, 0.3f, Setting::MUSIC},
                         {&PopupSetting::sliderMusic, 0.0f, Setting::MUSIC},
                         {&PopupSetting::sliderSound, 0.4f, Setting::SOUND}};
    std::vector<Setting> expected;
    for (const Step& step : drag) {
        (popup.*step.slider)->SetValue(step.value);
        expected.push_back(step.setting);
        // The listener runs inside SetValue, so the change has been announced by now. Comparing
        // the whole history catches a doubled announcement as well as a missing one.
        EXPECT_EQ(levels, expected);
        const GameData& r = *record;
        EXPECT_FLOAT_EQ(step.setting == Setting::MUSIC ? r.Music : r.Sound, step.value);
        char stored[64];
        // %g rounds to six significant digits: 0.7f widens to a double slightly below 0.7 but
        // still prints as 0.7, which gives "Music":0.7 as the text to look for.
        std::snprintf(stored, sizeof stored, "\"%s\":%g", step.setting == Setting::MUSIC ? "Music" : "Sound",
                      static_cast<double>(step.value));
        EXPECT_NE(Saved().find(stored), std::string::npos) << stored << " in " << Saved();
    }
    EXPECT_FLOAT_EQ(popup.imgSliderMusic->GetFillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(popup.imgSliderSound->GetFillAmount(), 0.4f);
    AudioAssistant& audio = *AudioAssistant::instance;
    // Music governs both bgMusic and songMusic, Sound both sfx and sfx2. No volume is set directly
    // by the test, so these values show that the dispatch reached the audio object.
    EXPECT_FLOAT_EQ(audio.bgMusic->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.songMusic->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.sfx->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(audio.sfx2->Volume(), 0.4f);
}

// Both switches start on, so the first click must store false and show look 0. The clicks go
// through the buttons, which also tests the bindings made in Awake.
TEST_F(Settings, TheSwitchesFlipTheirSettingShowTheirLookAndSave) {
    PopupSetting& popup = Open();
    Click(popup.imgHaptic);
    EXPECT_FALSE(record->Haptic);
    EXPECT_TRUE(LookShown(popup.sprHaptic, 0));
    EXPECT_NE(Saved().find("\"Haptic\":false"), std::string::npos);
    Click(popup.imgHaptic);
    EXPECT_TRUE(record->Haptic);
    EXPECT_TRUE(LookShown(popup.sprHaptic, 1));
    EXPECT_NE(Saved().find("\"Haptic\":true"), std::string::npos);

    Click(popup.imgGun);
    EXPECT_FALSE(record->ShowGun);
    EXPECT_TRUE(LookShown(popup.sprGun, 0));
    EXPECT_NE(Saved().find("\"ShowGun\":false"), std::string::npos);
    Click(popup.imgGun);
    EXPECT_TRUE(record->ShowGun);
    // Only the gun reports a property, once for each click and in click order; the two clicks on
    // the haptic switch add nothing.
    EXPECT_EQ(properties,
              (std::vector<std::pair<std::string, std::string>>{{"UseGun", "false"}, {"UseGun", "true"}}));
    EXPECT_TRUE(levels.empty()) << "switches announce no volume change";
}

} // namespace
} // namespace game
