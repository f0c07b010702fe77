#include "engine/ui/Text.h"

namespace engine {

void Text::Draw(const UiDrawContext& ctx) const {
    if (text.empty()) {
        return;
    }
    TextRequest request;
    request.fontPath = font;
    request.pixelSize = fontSize;
    request.outlinePixels = outlineWidth;
    request.wrapWidth = wrap ? 1 : 0;
    request.align = alignment;
    request.text = text;
    ctx.painter.DrawText(std::move(request), ctx.rect, ctx.toScreen, verticalAlignment,
                         DrawColor(color, ctx.alpha), DrawColor(outlineColor, ctx.alpha));
}

} // namespace engine
