/*
 * Turns one frame's key presses into at most one page step: keys pressed together are summed, so
 * opposite directions cancel and two forward keys still flip once, while Escape skips paging
 * altogether.
 */
#include "tools/contactsheet/PageFlipper.h"

#include "engine/input/Input.h"
#include "engine/object/World.h"

namespace contactsheet {

void PageFlipper::Update() {
    const engine::Input& input = GetWorld().Service<engine::Input>();
    if (input.GetKeyDown("escape")) {
        if (quit) {
            quit();
        }
        return;
    }
    int step = 0;
    for (const char* key : {"right", "down", "pagedown", "space"}) {
        step += input.GetKeyDown(key) ? 1 : 0;
    }
    for (const char* key : {"left", "up", "pageup", "backspace"}) {
        step -= input.GetKeyDown(key) ? 1 : 0;
    }
    if (step != 0 && flip) {
        flip(step > 0 ? 1 : -1);
    }
}

} // namespace contactsheet
