/*
 * Describes a label as a TextRequest and hands it to the painter, either to draw it or to prepare
 * it ahead of time. Draw and Prepare share Request, so both ask for the same look.
 */
#include "engine/ui/Text.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

const TextRequest& Text::Request() const {
    // All labels on a thread share this object, so each field must be set on every call, and the
    // returned reference holds this label's data only until the next Request on that thread.
    thread_local TextRequest request;
    request.fontPath = font;
    request.pixelSize = fontSize;
    request.outlinePixels = outlineWidth;
    // Only on or off is stored here; the width itself reaches the painter separately, through the
    // rect in Draw and as a number in Prepare.
    request.wrapWidth = wrap ? 1 : 0;
    request.align = alignment;
    request.text = text;
    return request;
}

void Text::Draw(const UiDrawContext& ctx) const {
    if (text.empty()) {
        return;
    }
    ctx.painter.DrawText(Request(), ctx.rect, ctx.toScreen, verticalAlignment, DrawColor(color, ctx.alpha),
                         DrawColor(outlineColor, ctx.alpha));
}

void Text::Prepare(Painter& painter) const {
    if (text.empty()) {
        return;
    }
    const auto* rect = dynamic_cast<const RectTransform*>(&GetGameObject().GetTransform());
    painter.PrepareText(Request(), rect ? rect->GetRect().width : 0);
}

void Text::PrepareAll(Painter& painter, const GameObject& root) {
    std::vector<Text*> texts;
    root.GetComponentsInChildren(texts, true);
    for (const Text* text : texts) {
        text->Prepare(painter);
    }
}

} // namespace engine
