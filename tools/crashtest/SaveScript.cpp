#include "tools/crashtest/SaveScript.h"

#include <fmt/format.h>

namespace crashtest {

std::string SaveHeavyScript(int run, bool win) {
    // Positions of closing buttons in the 540x960 design space, from the panel templates.
    std::string script = fmt::format("time-passes {}\nwait 0.5\n", (run + 1) * 172800);
    if (win) {
        // Tutorial is the shortest song; the win is stored as the win screen opens.
        script += "start free Tutorial EASY\nautoplay on\nwait 68\nquit\n";
        return script;
    }
    // Short waits: each step only needs its popup open; the spin needs its few seconds to land.
    script += R"(click OnClickSetting
frames 6
click OnClickHaptic
frames 2
click OnClickGun
wait 0.3
tap 475 65
wait 0.3
time-passes 600
click OnClickBuyLife
frames 6
click ButtonBuy
frames 12
tap 270 770
wait 2
tap 466 194
wait 0.3
click OnClickLucky
frames 6
click ButtonFree
wait 5
tap 270 770
wait 0.3
tap 490 40
wait 0.3
time-passes 600
click OnClickReward
frames 6
click btnClaim
wait 0.5
tap 270 770
wait 0.3
tap 512 188
wait 0.3
click OnClickQuest
frames 12
time-passes 3600
frames 6
quit
)";
    return script;
}

} // namespace crashtest
