// Commands that reach the platform services: the network switch and the simulated clocks.
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"

namespace engine {

void ScriptRunner::RegisterPlatformCommands() {
    using K = ArgKind;
    RegisterCommand("network", {"on|off", {K::OnOff}}, [](ScriptRunner&, const ScriptCommand& c) {
        if (!Platform::IsInstalled()) {
            return CommandResult::Fail("network: no platform services are installed");
        }
        Platform::Get().Network().Force(c.OnOff(0));
        return CommandResult::Ok();
    });
    RegisterCommand("time-passes", {"SECONDS", {K::Duration}}, [](ScriptRunner& r, const ScriptCommand& c) {
        SimulatedTimeline* timeline = r.App().Timeline();
        if (!timeline) {
            return CommandResult::Fail("time-passes needs a headless run (the clocks are real otherwise)");
        }
        timeline->Advance(c.Number(0));
        return CommandResult::Ok();
    });
    RegisterCommand("device-clock-shift", {"SECONDS", {K::Number}},
                    [](ScriptRunner& r, const ScriptCommand& c) {
                        SimulatedTimeline* timeline = r.App().Timeline();
                        if (!timeline) {
                            return CommandResult::Fail(
                                "device-clock-shift needs a headless run (the clocks are real otherwise)");
                        }
                        timeline->ShiftDevice(c.Number(0));
                        return CommandResult::Ok();
                    });
}

} // namespace engine
