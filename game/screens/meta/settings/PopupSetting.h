#pragma once

#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
} // namespace engine

namespace game {

/// The settings: music and sound volume, vibration, whether the gun is drawn in a match, hit
/// sounds, reduced flashing and the colour-blind lane palette. Every change takes effect and is
/// saved at once; there is no cancel.
class PopupSetting : public engine::Cloneable<PopupSetting, UIPanel> {
public:
    // Parts, bound by name when the popup wakes.
    engine::Handle<engine::Image>
        imgSliderMusic; ///< "Music/sliderMusic/imgSliderMusic", filled to the volume
    engine::Handle<engine::Image> imgSliderSound; ///< "Sound/sliderSound/imgSliderSound"
    engine::Handle<engine::Slider> sliderMusic;   ///< "Music/sliderMusic"
    engine::Handle<engine::Slider> sliderSound;   ///< "Sound/sliderSound"
    engine::Handle<engine::GameObject> imgHaptic; ///< "Haptic/OnClickHaptic"
    /// The vibration switch's looks below imgHaptic: [0] "Off", [1] "On".
    std::vector<engine::Handle<engine::GameObject>> sprHaptic;
    engine::Handle<engine::GameObject> imgGun; ///< "Gun/OnClickGun"
    /// The show-gun switch's looks below imgGun: [0] "Off", [1] "On".
    std::vector<engine::Handle<engine::GameObject>> sprGun;
    /// The match switches kept in the preference store beside the record (MatchSettings), each
    /// with its looks [0] "Off", [1] "On": "HitSounds/OnClickHitSounds",
    /// "ReduceFlashing/OnClickReduceFlashing", "ColourBlind/OnClickColourBlind".
    std::vector<engine::Handle<engine::GameObject>> sprHitSounds;
    std::vector<engine::Handle<engine::GameObject>> sprReduceFlashing;
    std::vector<engine::Handle<engine::GameObject>> sprColourBlind;

    // The timing rows: audio offset and note speed (kept in the preference store under their own
    // keys, not in the save record), and the way to the calibration screen.
    engine::Handle<engine::Text> txtOffset;    ///< "Offset/Value": "+15 ms"
    engine::Handle<engine::Text> txtNoteSpeed; ///< "NoteSpeed/Value": "1.2x"

    UI_PANEL GetID() const override { return UI_PANEL::PopupSetting; }
    /// Opens the popup showing the current settings.
    static void Show();
    /// The base appearance (Show gives no timed close), then Init.
    void OnAppear(float dismissTimer = 0) override;
    /// Sliders, fills and switches from the record; nothing is saved or dispatched.
    void Init();

    /// The music slider moved: store, save and announce the new level (Setting::MUSIC).
    void OnUpdateMusic();
    /// The sound slider moved: the same for Setting::SOUND.
    void OnUpdateSound();
    /// Vibration on or off.
    void OnClickHaptic();
    /// Gun shown or hidden in matches; reports the "UseGun" user property.
    void OnClickGun();
    /// The match switches: hit sounds, reduced flashing, the colour-blind lane palette.
    void OnClickHitSounds();
    void OnClickReduceFlashing();
    void OnClickColourBlind();

    /// The offset and note speed rows from the preferences.
    void InitTiming();
    /// The offset's arrows: `steps` of 5 ms (negative: earlier), kept within -200..200 ms, saved.
    void OnClickOffset(int steps);
    /// The note speed's arrows: `steps` of 0.1x, kept within 0.5x..2.0x, saved.
    void OnClickNoteSpeed(int steps);
    /// Opens the calibration screen over the settings.
    void OnClickCalibrate();

protected:
    void Awake() override;

private:
    void BindTiming();
};

} // namespace game
