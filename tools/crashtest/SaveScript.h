#pragma once

#include <string>

namespace crashtest {

/// The automation script of run `run` (0-based): save-heavy menu actions — settings toggles, a
/// life bought, the wheel spun, the daily reward claimed, the quests opened — with time passing
/// between them, and with `win` first a whole free-play song won by the bot. Each run starts
/// two simulated days after the previous one began, so the daily rewards and the free spin are
/// due again. Closing buttons are tapped (a tap never fails) because which popups a step opens
/// depends on the record; a click that misses ends the run early, which is harmless here.
std::string SaveHeavyScript(int run, bool win);

} // namespace crashtest
