#include "engine/ui/Text.h"

namespace engine {

void Text::Draw(const UiDrawContext& ctx) const {
    if (text.empty()) {
        return;
    }
    // Kept between draws: assigning into it reuses its strings' buffers (a fresh one allocates).
    thread_local TextRequest request;
    request.fontPath = font;
    request.pixelSize = fontSize;
    request.outlinePixels = outlineWidth;
    request.wrapWidth = wrap ? 1 : 0;
    request.align = alignment;
    request.text = text;
    ctx.painter.DrawText(request, ctx.rect, ctx.toScreen, verticalAlignment, DrawColor(color, ctx.alpha),
                         DrawColor(outlineColor, ctx.alpha));
}

} // namespace engine
