/*
 * Runs the calibration popup in two states, told apart by whether `run` holds a value: idle with
 * the controls shown, or running with them hidden. START creates the run, Update then feeds it the
 * ticks and the pointer presses frame by frame, and Finish turns it into the new audio offset and
 * goes back to idle. Times given to the run are seconds since `startedAt`.
 */
#include "game/screens/meta/calibration/PopupCalibration.h"

#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/TimingSettings.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

} // namespace

PopupCalibration* PopupCalibration::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<PopupCalibration*>(gui->NewPanel(UI_PANEL::PopupCalibration)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupCalibration] no PopupCalibration panel to show");
        return nullptr;
    }
    panel->OnAppear();
    return panel;
}

void PopupCalibration::Awake() {
    UIPanel::Awake();
    txtCount = parts::Part<engine::Text>(*this, "Count");
    txtStatus = parts::Part<engine::Text>(*this, "Status");
    txtOffset = parts::Part<engine::Text>(*this, "Controls/Offset/Value");
    objControls = parts::PartObject(*this, "Controls");
    parts::Bind(*this, "Controls/OnClickStart", [this] { OnClickStart(); });
    parts::Bind(*this, "Controls/Offset/OnClickOffsetDown", [this] { OnClickOffset(-1); });
    parts::Bind(*this, "Controls/Offset/OnClickOffsetUp", [this] { OnClickOffset(1); });
    parts::Bind(*this, "Controls/OnClickDone", [this] { OnClickDone(); });
}

void PopupCalibration::OnAppear(float dismissTimer) {
    UIPanel::OnAppear(dismissTimer);
    // Opening the popup starts from idle, whatever an earlier showing left behind.
    run.reset();
    parts::SetShown(objControls, true);
    SetText(txtCount, "");
    SetText(txtStatus, "Press START, then tap anywhere on each beat");
    ShowOffset();
}

void PopupCalibration::Close() {
    // Closing in the middle of a beat drops the run without a result, and the stored offset stays
    // as it was.
    run.reset();
    UIPanel::Close();
    if (onClosed) {
        // The callback is moved out and the member cleared before the call, so it runs once per
        // close and may itself set a new onClosed without having it wiped afterwards.
        std::function<void()> notify = std::move(onClosed);
        onClosed = nullptr;
        notify();
    }
}

void PopupCalibration::ShowOffset() {
    char text[16];
    SetText(txtOffset, TimingSettings::FormatOffset(TimingSettings::OffsetMs(), text));
}

void PopupCalibration::OnClickStart() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    run.emplace();
    // Unscaled time keeps the beat at its real pace whatever the game's time scale is. Update must
    // read the same clock, since it subtracts this value.
    startedAt = GetWorld().GetTime().UnscaledTime();
    parts::SetShown(objControls, false);
    SetText(txtCount, "");
    SetText(txtStatus, "Get ready...");
}

void PopupCalibration::OnClickOffset(int steps) {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    TimingSettings::SetOffsetMs(TimingSettings::OffsetMs() + steps * TimingSettings::OffsetStepMs);
    ShowOffset();
}

void PopupCalibration::OnClickDone() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    Close();
}

void PopupCalibration::Update() {
    if (!run) {
        return;
    }
    const double now = GetWorld().GetTime().UnscaledTime() - startedAt;
    if (std::optional<int> tick = run->DueTick(now)) {
        // The click is mixed in this frame; the tap of a player who hears it late comes later.
        AudioAssistant::Shot(TYPE_SOUND::TOUCH);
        // Records the frame time at which the click was really started, not when it was due. For a
        // tick due at 0.6 s but played at 0.61 s, a tap at 0.66 s counts as 50 ms late, not 60.
        run->Played(*tick, now);
        const bool leadIn = *tick < CalibrationRun::LeadIn;
        // Ticks 0 to 3 count down 4, 3, 2, 1, and ticks 4 to 11 count up from 1 to 8.
        SetText(txtCount,
                std::to_string(leadIn ? CalibrationRun::LeadIn - *tick : *tick - CalibrationRun::LeadIn + 1));
        SetText(txtStatus, leadIn ? "Get ready..." : "Tap on each beat");
    }
    // Presses are recorded before the check for the end, so one that arrives in the run's last
    // frame is still there when Finish reads the taps.
    if (GetWorld().Service<engine::Input>().GetPointerDown()) {
        run->Tapped(now);
    }
    if (run->Over(now)) {
        Finish();
    }
}

void PopupCalibration::Finish() {
    // Both results are read before the reset, because the reset destroys the run that holds the
    // taps.
    const std::optional<int> median = run->MedianMs();
    const int taps = static_cast<int>(run->Offsets().size());
    run.reset();
    parts::SetShown(objControls, true);
    SetText(txtCount, "");
    // With too few taps the stored offset is left alone and only the status line changes.
    if (!median) {
        SetText(txtStatus, "Only " + std::to_string(taps) + " of 8 beats tapped: try again");
        return;
    }
    TimingSettings::SetOffsetMs(*median);
    char text[16];
    // The text reads the offset back from TimingSettings, so it shows the value now in force
    // rather than the raw median, which can be as large as 300 ms (half a period) either way.
    SetText(txtStatus, std::string("Offset set to ") +
                           TimingSettings::FormatOffset(TimingSettings::OffsetMs(), text) + " (median of " +
                           std::to_string(taps) + " taps)");
    ShowOffset();
}

} // namespace game
