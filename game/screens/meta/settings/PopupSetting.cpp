/*
 * Connects the popup's sliders, switches and arrow buttons to three stores: the save record,
 * MatchSettings and TimingSettings. Awake finds the parts and binds the handlers, and has to run
 * before OnAppear, which fills the parts from the stores. After that control runs the other way: a
 * handler changes one store and redraws its own part, so the popup keeps no copy of a setting.
 * Changes to the save record need a call to Database::SaveData here, while for the other two
 * stores the code only calls their setters.
 */
#include "game/screens/meta/settings/PopupSetting.h"

#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/TimingSettings.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/calibration/PopupCalibration.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Null until a GameManager exists and holds its Data, so callers test the result before use. They
// fetch it afresh for each action rather than keep it.
GameData* Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

void SetFill(const engine::Handle<engine::Image>& fill, float value) {
    if (engine::Image* image = fill.Get()) {
        image->SetFillAmount(value);
    }
}

// One volume change: the fill, the record, the save, then the audio object hears of it.
void ApplyLevel(const engine::Handle<engine::Slider>& slider, const engine::Handle<engine::Image>& fill,
                float GameData::*level, Setting which) {
    // The value comes from the slider itself, not from the listener's argument. With the slider or
    // the record missing nothing changes, not even the fill, so the bar cannot show a level that
    // was not stored.
    const engine::Slider* s = slider.Get();
    GameData* data = Record();
    if (!s || !data) {
        return;
    }
    SetFill(fill, s->GetValue());
    // The member pointer picks the field: OnUpdateMusic passes &GameData::Music, so a slider at
    // 0.3 gives Music = 0.3. This must come before the dispatch, which tells only which level
    // changed and not its value.
    data->*level = s->GetValue();
    Database::SaveData();
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateSoundMusic.Dispatch(which);
    }
}

} // namespace

void PopupSetting::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // A failed cast also gives null, so a missing manager, a missing panel and a panel of another
    // type all end in the same log line.
    auto* panel = gui ? dynamic_cast<PopupSetting*>(gui->NewPanel(UI_PANEL::PopupSetting)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupSetting] no PopupSetting panel to show");
        return;
    }
    panel->OnAppear();
}

void PopupSetting::Awake() {
    UIPanel::Awake();
    sliderMusic = parts::Part<engine::Slider>(*this, "Music/sliderMusic");
    sliderSound = parts::Part<engine::Slider>(*this, "Sound/sliderSound");
    imgSliderMusic = parts::Part<engine::Image>(*this, "Music/sliderMusic/imgSliderMusic");
    imgSliderSound = parts::Part<engine::Image>(*this, "Sound/sliderSound/imgSliderSound");
    imgHaptic = parts::PartObject(*this, "Haptic/OnClickHaptic");
    // The order of the names fixes the indices: ShowLook is given 0 for off and 1 for on
    // throughout this class, so swapping them would invert the switch.
    sprHaptic = parts::Looks(*this, "Haptic/OnClickHaptic", {"Off", "On"});
    imgGun = parts::PartObject(*this, "Gun/OnClickGun");
    sprGun = parts::Looks(*this, "Gun/OnClickGun", {"Off", "On"});
    if (engine::Slider* s = sliderMusic.Get()) {
        s->onValueChanged.AddListener([this](float) { OnUpdateMusic(); });
    }
    if (engine::Slider* s = sliderSound.Get()) {
        s->onValueChanged.AddListener([this](float) { OnUpdateSound(); });
    }
    sprHitSounds = parts::Looks(*this, "HitSounds/OnClickHitSounds", {"Off", "On"});
    sprReduceFlashing = parts::Looks(*this, "ReduceFlashing/OnClickReduceFlashing", {"Off", "On"});
    sprColourBlind = parts::Looks(*this, "ColourBlind/OnClickColourBlind", {"Off", "On"});
    parts::Bind(*this, "HitSounds/OnClickHitSounds", [this] { OnClickHitSounds(); });
    parts::Bind(*this, "ReduceFlashing/OnClickReduceFlashing", [this] { OnClickReduceFlashing(); });
    parts::Bind(*this, "ColourBlind/OnClickColourBlind", [this] { OnClickColourBlind(); });
    parts::Bind(*this, "Haptic/OnClickHaptic", [this] { OnClickHaptic(); });
    parts::Bind(*this, "Gun/OnClickGun", [this] { OnClickGun(); });
    BindTiming();
    parts::Bind(*this, "Close", [this] {
        AudioAssistant::Shot(TYPE_SOUND::TOUCH);
        Close();
    });
}

void PopupSetting::OnAppear(float dismissTimer) {
    UIPanel::OnAppear(dismissTimer);
    Init();
    InitTiming();
}

// The three match switches are drawn before the record is tested, because MatchSettings does not
// depend on it. Without a record the remaining parts are left as they were.
void PopupSetting::Init() {
    const MatchSettings& match = MatchSettings::Current();
    parts::ShowLook(sprHitSounds, match.hitSounds ? 1 : 0);
    parts::ShowLook(sprReduceFlashing, match.reduceFlashing ? 1 : 0);
    parts::ShowLook(sprColourBlind, match.colourBlind ? 1 : 0);
    const GameData* data = Record();
    if (!data) {
        return;
    }
    SetFill(imgSliderMusic, data->Music);
    SetFill(imgSliderSound, data->Sound);
    if (engine::Slider* s = sliderMusic.Get()) {
        // A plain SetValue would run the listener added in Awake, and with it ApplyLevel, which
        // saves and dispatches; merely opening the popup must do neither.
        s->SetValueWithoutNotify(data->Music);
    }
    if (engine::Slider* s = sliderSound.Get()) {
        s->SetValueWithoutNotify(data->Sound);
    }
    parts::ShowLook(sprHaptic, data->Haptic ? 1 : 0);
    parts::ShowLook(sprGun, data->ShowGun ? 1 : 0);
}

void PopupSetting::OnUpdateMusic() {
    ApplyLevel(sliderMusic, imgSliderMusic, &GameData::Music, Setting::MUSIC);
}

void PopupSetting::OnUpdateSound() {
    ApplyLevel(sliderSound, imgSliderSound, &GameData::Sound, Setting::SOUND);
}

void PopupSetting::OnClickHaptic() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    GameData* data = Record();
    if (!data) {
        return;
    }
    data->Haptic = !data->Haptic;
    parts::ShowLook(sprHaptic, data->Haptic ? 1 : 0);
    Database::SaveData();
}

void PopupSetting::OnClickHitSounds() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    const bool on = !MatchSettings::Current().hitSounds;
    MatchSettings::SetHitSounds(on);
    parts::ShowLook(sprHitSounds, on ? 1 : 0);
    if (on) {
        AudioAssistant::HitSound(TYPE_SOUND::HIT_PERFECT); // what the player will hear
    }
}

void PopupSetting::OnClickReduceFlashing() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    const bool on = !MatchSettings::Current().reduceFlashing;
    MatchSettings::SetReduceFlashing(on);
    parts::ShowLook(sprReduceFlashing, on ? 1 : 0);
}

void PopupSetting::OnClickColourBlind() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    const bool on = !MatchSettings::Current().colourBlind;
    MatchSettings::SetColourBlind(on);
    parts::ShowLook(sprColourBlind, on ? 1 : 0);
}

void PopupSetting::OnClickGun() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    GameData* data = Record();
    if (!data) {
        return;
    }
    data->ShowGun = !data->ShowGun;
    const char* useGun = data->ShowGun ? "true" : "false";
    // The route is an optional function. When it is unset the value only goes to the log, and the
    // flip is shown and saved all the same. Hiding a shown gun reports the text "false", not a
    // bool.
    if (const auto& set = MetaRoutes::Current().setCloudUserProperties) {
        set("UseGun", useGun);
    } else {
        engine::Log::Info(std::string("[PopupSetting] user property UseGun = ") + useGun);
    }
    parts::ShowLook(sprGun, data->ShowGun ? 1 : 0);
    Database::SaveData();
}

void PopupSetting::BindTiming() {
    txtOffset = parts::Part<engine::Text>(*this, "Offset/Value");
    txtNoteSpeed = parts::Part<engine::Text>(*this, "NoteSpeed/Value");
    parts::Bind(*this, "Offset/OnClickOffsetDown", [this] { OnClickOffset(-1); });
    parts::Bind(*this, "Offset/OnClickOffsetUp", [this] { OnClickOffset(1); });
    parts::Bind(*this, "NoteSpeed/OnClickNoteSpeedDown", [this] { OnClickNoteSpeed(-1); });
    parts::Bind(*this, "NoteSpeed/OnClickNoteSpeedUp", [this] { OnClickNoteSpeed(1); });
    parts::Bind(*this, "Calibrate/OnClickCalibrate", [this] { OnClickCalibrate(); });
}

void PopupSetting::InitTiming() {
    char text[16];
    if (engine::Text* t = txtOffset.Get()) {
        t->SetText(TimingSettings::FormatOffset(TimingSettings::OffsetMs(), text));
    }
    if (engine::Text* t = txtNoteSpeed.Get()) {
        t->SetText(TimingSettings::FormatNoteSpeed(TimingSettings::NoteSpeedPercent(), text));
    }
}

void PopupSetting::OnClickOffset(int steps) {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // The sign of steps gives the direction: with the 5 ms step, a press of the down arrow (-1) at
    // 15 ms gives 15 - 5 = 10 ms.
    TimingSettings::SetOffsetMs(TimingSettings::OffsetMs() + steps * TimingSettings::OffsetStepMs);
    // Reads the stored value back instead of showing the sum, so a limit applied by the setter
    // also shows in the row.
    InitTiming();
}

void PopupSetting::OnClickNoteSpeed(int steps) {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    TimingSettings::SetNoteSpeedPercent(TimingSettings::NoteSpeedPercent() +
                                        steps * TimingSettings::NoteSpeedStepPercent);
    InitTiming();
}

void PopupSetting::OnClickCalibrate() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (PopupCalibration* calibration = PopupCalibration::Show()) {
        // This popup may be gone when calibration closes, so the callback holds a handle and not a
        // bare this; Get then gives null and nothing runs. Otherwise the rows are redrawn, as the
        // offset may have changed meanwhile.
        calibration->onClosed = [self = engine::Handle<PopupSetting>(this)] {
            if (PopupSetting* settings = self.Get()) {
                settings->InitTiming();
            }
        };
    }
}

} // namespace game
