/*
 * Starts value tweens that write into a text, an image fill or a rectangle's size, and formats
 * whole numbers for display. The tweens hold their widget through a Handle and look it up at each
 * update, so an update that finds no widget does nothing. The caller gets the TweenHandle back.
 */
#include "game/ui/Utils.h"

#include "engine/object/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {

engine::TweenHandle Utils::ChangeText(engine::Text& text, int start, int end, float duration, float delay) {
    text.GetWorld().Service<engine::TweenManager>().SetDefaultTimeMode(engine::TimeMode::Unscaled);
    engine::Handle<engine::Text> target(&text);
    return engine::Tween::Value(static_cast<float>(start), static_cast<float>(end), duration,
                                [target](float v) {
                                    if (engine::Text* t = target.Get()) {
                                        // Truncation toward zero keeps fractions out of the text:
                                        // halfway from 0 to 5 the value 2.5 is written as 2.
                                        t->SetText(std::to_string(static_cast<long>(std::trunc(v))));
                                    }
                                })
        .SetTarget(text)
        .SetDelay(delay);
}

engine::TweenHandle Utils::ChangeImageFill(engine::Image& image, float start, float end, float duration,
                                           float delay) {
    engine::Handle<engine::Image> target(&image);
    return engine::Tween::Value(start, end, duration,
                                [target](float v) {
                                    if (engine::Image* i = target.Get()) {
                                        i->SetFillAmount(v);
                                    }
                                })
        .SetTarget(image)
        .SetDelay(delay);
}

engine::TweenHandle Utils::ChangeImageWidth(engine::RectTransform& image, float end, float duration) {
    engine::Handle<engine::RectTransform> target(&image);
    // The size is read once, when the call is made. Its height is written back with every new
    // width, so a height change made during the tween is overwritten.
    const engine::Rect r = image.GetRect();
    return engine::Tween::Value(engine::Vector3{r.width, r.height, 0}, engine::Vector3{end, r.height, 0},
                                duration,
                                [target](engine::Vector3 v) {
                                    if (engine::RectTransform* t = target.Get()) {
                                        t->SetSize({v.x, v.y});
                                    }
                                })
        .SetTarget(image);
}

std::string Utils::ToFormatString(long s) {
    const bool negative = s < 0;
    // Through unsigned so the most negative value has a magnitude too.
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(s) : static_cast<unsigned long>(s);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i is the number of digits still to write. For 1234567 a comma goes in at
        // i = 1 (6 left) and i = 4 (3 left); i > 0 keeps 100000 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

} // namespace game
