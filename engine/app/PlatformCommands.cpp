// Commands that reach the platform services: the network switch and the simulated clocks.
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"

namespace engine {

// The constructor calls this, perhaps before any platform or timeline is in place. Each handler
// therefore looks its service up when it runs: a script using these commands still loads without
// them, and fails on the line that needs them.
void ScriptRunner::RegisterPlatformCommands() {
    using K = ArgKind;
    RegisterCommand("network", {"on|off", {K::OnOff}}, [](ScriptRunner&, const ScriptCommand& c) {
        if (!Platform::IsInstalled()) {
            return CommandResult::Fail("network: no platform services are installed");
        }
        Platform::Get().Network().Force(c.OnOff(0));
        return CommandResult::Ok();
    });
    // The Duration kind refuses a negative value while the script is read, so this command can
    // only ask to move time forwards.
    RegisterCommand("time-passes", {"SECONDS", {K::Duration}}, [](ScriptRunner& r, const ScriptCommand& c) {
        SimulatedTimeline* timeline = r.App().Timeline();
        if (!timeline) {
            return CommandResult::Fail("time-passes needs a headless run (the clocks are real otherwise)");
        }
        // The timeline logs why it refused; the command fails so the script stops there.
        return timeline->Advance(c.Number(0))
                   ? CommandResult::Ok()
                   : CommandResult::Fail("time-passes: the clocks cannot move that far");
    });
    // Takes a Number, not a Duration, so the shift may be negative: `device-clock-shift -3600`
    // loads, while `time-passes -3600` is refused before any command runs.
    RegisterCommand(
        "device-clock-shift", {"SECONDS", {K::Number}}, [](ScriptRunner& r, const ScriptCommand& c) {
            SimulatedTimeline* timeline = r.App().Timeline();
            if (!timeline) {
                return CommandResult::Fail(
                    "device-clock-shift needs a headless run (the clocks are real otherwise)");
            }
            return timeline->ShiftDevice(c.Number(0))
                       ? CommandResult::Ok()
                       : CommandResult::Fail("device-clock-shift: the device clock cannot move that far");
        });
}

} // namespace engine
