#pragma once

#include "game/screens/meta/calibration/CalibrationRun.h"
#include "game/ui/Forward.h"
#include "game/ui/UIPanel.h"

#include <functional>
#include <optional>

namespace game {

/// Calibration: a steady beat the player taps along with. START plays four counts to get into it
/// and eight to tap with; the median of how late (or early) the taps come becomes the audio
/// offset. The arrows set the offset by hand; DONE closes.
class PopupCalibration : public engine::Cloneable<PopupCalibration, UIPanel> {
public:
    engine::Handle<engine::Text> txtCount;  ///< "Count": the beat, big
    engine::Handle<engine::Text> txtStatus; ///< "Status": what to do, or the result
    engine::Handle<engine::Text> txtOffset; ///< "Offset/Value"
    /// Hidden while the beat runs, so every tap is a tap along with it.
    engine::Handle<engine::GameObject> objControls; ///< "Controls"

    /// Called when the popup closes (the settings show the new offset).
    std::function<void()> onClosed;

    UI_PANEL GetID() const override { return UI_PANEL::PopupCalibration; }
    /// Opens the popup; the result, or null when there is no template.
    static PopupCalibration* Show();
    void OnAppear(float dismissTimer = 0) override;
    void Close() override;

    /// START: a new run from the first count.
    void OnClickStart();
    /// The arrows: `steps` of 5 ms, within -200..200 ms, saved.
    void OnClickOffset(int steps);
    void OnClickDone();

    bool Running() const { return run.has_value(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowOffset();
    void Finish();

    std::optional<CalibrationRun> run;
    double startedAt = 0;
};

} // namespace game
