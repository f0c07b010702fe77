#pragma once

#include "engine/render/FontRasterizer.h"
#include "engine/render/Painter.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

/// A label in a UI rect: TrueType text with a size, colour, alignment, optional outline and
/// word wrapping at the rect's width. Rasterised once per distinct look and cached.
class Text : public Cloneable<Text, Graphic> {
public:
    // Shipped in the assets (fonts/), found through the font root (see ResolveFontPath).
    static constexpr const char* RegularFont = "fonts/DejaVuSans.ttf";
    static constexpr const char* BoldFont = "fonts/DejaVuSans-Bold.ttf";

    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    /// A TrueType font file (default the regular sans).
    std::string font = RegularFont;
    /// Line height in design pixels (default 24).
    int fontSize = 24;
    HorizontalAlign alignment = HorizontalAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    /// Breaks lines to fit the rect's width (default true); otherwise only at '\n'.
    bool wrap = true;
    /// Outline width in design pixels; 0 for none.
    int outlineWidth = 0;
    Color outlineColor = Color::Black();

    void Draw(const UiDrawContext& context) const override;
    /// Rasterises the text as it would be drawn now, drawing nothing (see Painter::PrepareText).
    void Prepare(Painter& painter) const;

    /// Prepare for every text under `root` (its own included, active or not).
    static void PrepareAll(Painter& painter, const GameObject& root);

private:
    // What Draw asks the painter for (kept between calls: assigning reuses its strings' buffers).
    const TextRequest& Request() const;

    std::string text;
};

} // namespace engine
