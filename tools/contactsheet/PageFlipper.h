#pragma once

#include "engine/object/Component.h"

#include <functional>

namespace contactsheet {

/// Turns the pages in a window: the arrow keys (and Page Up / Page Down) call `flip` with −1 or
/// +1, Escape calls `quit`.
class PageFlipper : public engine::Cloneable<PageFlipper> {
public:
    std::function<void(int)> flip;
    std::function<void()> quit;

protected:
    void Update() override;
};

} // namespace contactsheet
