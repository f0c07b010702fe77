#include "engine/ui/Text.h"

#include "engine/render/Painter.h"

namespace engine {

namespace {
// Kept between draws: assigning into it reuses its strings' buffers (a fresh one allocates).
const TextRequest& RequestFor(const Text& t, const std::string& text) {
    thread_local TextRequest request;
    request.fontPath = t.font;
    request.pixelSize = t.fontSize;
    request.outlinePixels = t.outlineWidth;
    request.wrapWidth = t.wrap ? 1 : 0;
    request.align = t.alignment;
    request.text = text;
    return request;
}
} // namespace

void Text::Draw(const UiDrawContext& ctx) const {
    if (text.empty()) {
        return;
    }
    ctx.painter.DrawText(RequestFor(*this, text), ctx.rect, ctx.toScreen, verticalAlignment,
                         DrawColor(color, ctx.alpha), DrawColor(outlineColor, ctx.alpha));
}

void Text::Prepare(Painter& painter, const Rect& rect) const {
    if (!text.empty()) {
        painter.PrepareText(RequestFor(*this, text), rect);
    }
}

} // namespace engine
