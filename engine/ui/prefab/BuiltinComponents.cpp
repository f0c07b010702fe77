/*
 * Registers the engine's UI and world components with a prefab registry, mostly with a callback
 * that copies named JSON fields into the component. An absent field leaves the component's own
 * default in place, and a bad one is reported through the PrefabFields object rather than by a
 * return value or exception. Small readers shared by several callbacks handle sprites, gradients,
 * selectable controls and skeletons. Bitmaps and skeletons stay in caches keyed by full path, so
 * what the validating run loads is found again when the prefab is instantiated.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <map>

namespace engine {

namespace {

// A function-local static is built on first use, so the loader can be installed or queried during
// start-up without depending on the order in which source files initialise.
PrefabBitmapLoader& BitmapLoader() {
    static PrefabBitmapLoader loader;
    return loader;
}

// Assets shared by every object that names them: loaded once per full path.
template <class T> std::map<std::string, std::shared_ptr<const T>>& AssetCache() {
    // Each asset type gets its own map, so a bitmap and a skeleton can never collide on a path.
    // The map holds a strong reference: an asset stays in memory after its last user is gone,
    // until the map is cleared.
    static std::map<std::string, std::shared_ptr<const T>> cache;
    return cache;
}

// Sets only the bitmap of `out`, and leaves it alone when the field is absent or fails. A failed
// load is not cached, so the next object naming that path tries again.
void ReadSprite(const PrefabFields& f, Sprite& out) {
    std::string path;
    if (!f.ReadAsset("sprite", path)) {
        return;
    }
    auto& cache = AssetCache<Bitmap>();
    auto it = cache.find(path);
    if (it == cache.end()) {
        // Only a cache miss needs the loader. This test must come before the call below, since the
        // loader may be empty.
        if (!BitmapLoader()) {
            f.Fail("sprite", "images cannot be loaded here (no image loader installed)");
            return;
        }
        std::string error;
        std::optional<Bitmap> bitmap = BitmapLoader()(path, error);
        if (!bitmap) {
            f.Fail("sprite", error);
            return;
        }
        // The pixels are moved into one shared constant bitmap; emplace returns the new entry's
        // iterator, so hits and misses both end at the assignment below.
        it = cache.emplace(path, std::make_shared<const Bitmap>(std::move(*bitmap))).first;
    }
    out.bitmap = it->second;
}

// The two fields are independent: giving only \"gradientTo\" changes the end colour but leaves the
// direction, and so whether a gradient is used, as it was.
void ReadGradient(const PrefabFields& f, Gradient& g) {
    using D = Gradient::Direction;
    f.ReadEnum("gradient", g.direction,
               {{"none", D::None}, {"vertical", D::Vertical}, {"horizontal", D::Horizontal}});
    f.Read("gradientTo", g.to);
}

// The colour sits behind a getter and setter, so it is read into a local copy and set only when
// the field was present and valid.
void ReadGraphic(Graphic& c, const PrefabFields& f) {
    Color color = c.GetColor();
    if (f.Read("color", color)) {
        c.SetColor(color);
    }
    f.Read("raycastTarget", c.raycastTarget);
}

// A control's fields (its own and the base's, by its Fields list), and the base's transition.
template <class C> void ReadSelectable(C& c, const PrefabFields& f) {
    using T = Selectable::Transition;
    // The transition is read by name here because ReadField has no case for enumerations; a
    // control's Fields list covers the remaining settings.
    f.ReadEnum("transition", c.transition, {{"none", T::None}, {"tint", T::Tint}, {"scale", T::Scale}});
    ReadPrefabFields(c, f);
}

void ReadRenderer(Renderer2D& c, const PrefabFields& f) {
    f.Read("sortingLayer", c.sortingLayer);
    f.Read("sortingOrder", c.sortingOrder);
}

// Reads a range written as a two-number vector: [0.6, 1.4] becomes {0.6, 1.4}. A single number is
// refused by the vector read, and `out` then keeps its value.
bool ReadRange(const PrefabFields& f, std::string_view key, FloatRange& out) {
    Vector2 v;
    if (!f.Read(key, v)) {
        return false;
    }
    out = {v.x, v.y};
    return true;
}

// Works in two stages: first it loads or reuses the data and reads the plain fields, then it
// checks the skin and animation names against that data. The checks see the final values, so a
// name the component had by default is tested too.
void ReadSkeleton(SkeletonComponent& c, const PrefabFields& f) {
    std::string path;
    if (f.ReadAsset("data", path)) {
        auto& cache = AssetCache<SkeletonData>();
        auto it = cache.find(path);
        if (it == cache.end()) {
            SkeletonLoadResult r = LoadSkeletonFile(path);
            if (!r) {
                // After a failed load `it` still equals end, so no data is set below. The
                // animation check may then fail as well, but the load error is the one kept,
                // because Fail records only the first.
                f.Fail("data", r.error);
            } else {
                it = cache.emplace(path, r.data).first;
            }
        }
        if (it != cache.end()) {
            c.SetSkeletonData(it->second);
        }
    }
    f.Read("skin", c.initialSkinName);
    f.Read("animation", c.startingAnimation);
    f.Read("loop", c.startingLoop);
    f.Read("timeScale", c.timeScale);
    // An empty skin or animation name means none was asked for and skips its lookup.
    if (c.skeletonData) {
        if (!c.initialSkinName.empty() && !c.skeletonData->FindSkin(c.initialSkinName)) {
            f.Fail("skin", "the skeleton has no skin \"" + c.initialSkinName + "\"");
        }
        if (!c.startingAnimation.empty() && !c.skeletonData->FindAnimation(c.startingAnimation)) {
            f.Fail("animation", "the skeleton has no animation \"" + c.startingAnimation + "\"");
        }
    } else if (!c.startingAnimation.empty()) {
        f.Fail("animation", "an animation needs skeleton data");
    }
}

void RegisterUi(PrefabRegistry& r) {
    r.Register<Canvas>("Canvas", [](Canvas& c, const PrefabFields& f) {
        f.Read("sortingLayer", c.sortingLayer);
        f.Read("sortingOrder", c.sortingOrder);
    });
    r.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& c, const PrefabFields& f) {
        // This pattern recurs below for state behind setters: start from the current value, read
        // over it, and call the setter only on success, so an absent field triggers no setter
        // work.
        float alpha = c.GetAlpha();
        if (f.Read("alpha", alpha)) {
            c.SetAlpha(alpha);
        }
        f.Read("interactable", c.interactable);
        f.Read("blocksRaycasts", c.blocksRaycasts);
        f.Read("ignoreParentGroups", c.ignoreParentGroups);
    });
    r.Register<RectMask>("RectMask");
    r.Register<Image>("Image", [](Image& c, const PrefabFields& f) {
        using S = Image::Shape;
        using M = Image::FillMethod;
        ReadGraphic(c, f);
        f.ReadEnum("shape", c.shape,
                   {{"rect", S::Rectangle}, {"rounded", S::RoundedRectangle}, {"circle", S::Circle}});
        f.Read("cornerRadius", c.cornerRadius);
        ReadGradient(f, c.gradient);
        f.Read("outlineWidth", c.outlineWidth);
        f.Read("outlineColor", c.outlineColor);
        f.Read("fill", c.filled);
        f.ReadEnum("fillMethod", c.fillMethod,
                   {{"horizontal", M::Horizontal}, {"vertical", M::Vertical}, {"radial", M::Radial360}});
        f.Read("fillOrigin", c.fillOrigin);
        f.Read("fillClockwise", c.fillClockwise);
        float amount = c.GetFillAmount();
        if (f.Read("fillAmount", amount)) {
            c.SetFillAmount(amount);
        }
        ReadSprite(f, c.sprite);
    });
    r.Register<Text>("Text", [](Text& c, const PrefabFields& f) {
        using H = HorizontalAlign;
        using V = VerticalAlign;
        ReadGraphic(c, f);
        std::string text = c.GetText();
        if (f.Read("text", text)) {
            c.SetText(text);
        }
        // The field is read as text first to tell the two built-in names from a file. A file name
        // is then read again as an asset, which turns it into a checked full path. A value that is
        // not text leaves `font` empty and reaches the last branch, but its type error was
        // recorded first and stands.
        if (f.Has("font")) {
            std::string font;
            f.Read("font", font);
            if (font == "regular") {
                c.font = Text::RegularFont;
            } else if (font == "bold") {
                c.font = Text::BoldFont;
            } else if (font.ends_with(".ttf") || font.ends_with(".otf")) {
                f.ReadAsset("font", c.font);
            } else {
                f.Fail("font", "\"" + font + "\" is not regular, bold or a font file");
            }
        }
        f.Read("size", c.fontSize);
        // Tests the resulting size, whether it came from the prefab or the default: 512 passes, 0
        // and 513 fail.
        if (c.fontSize <= 0 || c.fontSize > 512) {
            f.Fail("size", "must be 1 to 512");
        }
        f.ReadEnum("align", c.alignment, {{"left", H::Left}, {"center", H::Center}, {"right", H::Right}});
        f.ReadEnum("valign", c.verticalAlignment,
                   {{"top", V::Top}, {"middle", V::Middle}, {"bottom", V::Bottom}});
        f.Read("wrap", c.wrap);
        f.Read("outlineWidth", c.outlineWidth);
        f.Read("outlineColor", c.outlineColor);
    });
    r.Register<Button>("Button", [](Button& c, const PrefabFields& f) { ReadSelectable(c, f); });
    r.Register<Slider>("Slider", [](Slider& c, const PrefabFields& f) {
        ReadSelectable(c, f);
        float value = c.GetValue();
        if (f.Read("value", value)) {
            // The initial value is applied last, after the slider's listed fields, and through the
            // call without notification, since loading a prefab is not a change made by the user.
            c.SetValueWithoutNotify(value);
        }
    });
    r.Register<Toggle>("Toggle", [](Toggle& c, const PrefabFields& f) {
        ReadSelectable(c, f);
        bool on = c.IsOn();
        if (f.Read("isOn", on)) {
            c.SetIsOnWithoutNotify(on);
        }
    });
    r.Register<ScrollList>("ScrollList", [](ScrollList& c, const PrefabFields& f) {
        using A = ScrollList::Axis;
        f.ReadEnum("axis", c.axis, {{"vertical", A::Vertical}, {"horizontal", A::Horizontal}});
        f.Read("spacing", c.spacing);
        f.Read("padding", c.padding);
        f.Read("decelerationRate", c.decelerationRate);
        f.Read("wheelStep", c.wheelStep);
    });
}

void RegisterWorld(PrefabRegistry& r) {
    r.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& c, const PrefabFields& f) {
        ReadRenderer(c, f);
        ReadSprite(f, c.sprite);
        f.Read("color", c.color);
        f.Read("flipX", c.flipX);
        f.Read("flipY", c.flipY);
    });
    r.Register<ShapeRenderer>("ShapeRenderer", [](ShapeRenderer& c, const PrefabFields& f) {
        using K = ShapeRenderer::Kind;
        ReadRenderer(c, f);
        f.ReadEnum("kind", c.kind,
                   {{"rect", K::Rectangle},
                    {"rounded", K::RoundedRectangle},
                    {"circle", K::Circle},
                    {"polygon", K::Polygon},
                    {"line", K::Line}});
        f.Read("size", c.size);
        f.Read("cornerRadius", c.cornerRadius);
        // Raw marks the field as read without checking its kind, so the shape of the list is
        // checked here. A given list replaces the existing points instead of adding to them. The
        // loop stops at the first bad entry: [[0, 0], [1, \"a\"]] stores (0, 0), then fails.
        if (const nlohmann::json* pts = f.Raw("points")) {
            c.points.clear();
            bool ok = pts->is_array();
            for (std::size_t i = 0; ok && i < pts->size(); ++i) {
                const auto& p = (*pts)[i];
                ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
                if (ok) {
                    c.points.push_back({p[0].get<float>(), p[1].get<float>()});
                }
            }
            if (!ok) {
                f.Fail("points", "is not a list of [x, y] points");
            }
        }
        f.Read("lineWidth", c.lineWidth);
        f.Read("color", c.color);
        ReadGradient(f, c.gradient);
        f.Read("outlineWidth", c.outlineWidth);
        f.Read("outlineColor", c.outlineColor);
    });
    r.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, const PrefabFields& f) {
        f.Read("size", c.size);
        f.Read("offset", c.offset);
        f.Read("isTrigger", c.isTrigger);
    });
    r.Register<SkeletonAnimation>("SkeletonAnimation",
                                  [](SkeletonAnimation& c, const PrefabFields& f) { ReadSkeleton(c, f); });
    r.Register<SkeletonGraphic>("SkeletonGraphic",
                                [](SkeletonGraphic& c, const PrefabFields& f) { ReadSkeleton(c, f); });
    r.Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& c, const PrefabFields& f) {
        f.Read("playOnAwake", c.playOnAwake);
        f.Read("looping", c.looping);
        f.Read("duration", c.duration);
        f.Read("emissionRate", c.emissionRate);
        f.Read("burstCount", c.burstCount);
        ReadRange(f, "lifetime", c.lifetime);
        ReadRange(f, "startSpeed", c.startSpeed);
        f.Read("direction", c.direction);
        f.Read("coneAngle", c.coneAngle);
        f.Read("spawnArea", c.spawnArea);
        f.Read("gravity", c.gravity);
        f.Read("drag", c.drag);
        ReadRange(f, "startSize", c.startSize);
        f.Read("endSizeFactor", c.endSizeFactor);
        f.Read("startColor", c.startColor);
        f.Read("endColor", c.endColor);
        ReadRange(f, "startRotation", c.startRotation);
        ReadRange(f, "angularVelocity", c.angularVelocity);
        f.Read("maxParticles", c.maxParticles);
        f.ReadEnum("shape", c.shape,
                   {{"softCircle", ParticleShape::SoftCircle},
                    {"square", ParticleShape::Square},
                    {"streak", ParticleShape::Streak}});
        // There is no unsigned Read, so the seed travels through int and back. The bits survive
        // both casts: −1 in the prefab becomes 4294967295, and seeds above 2147483647 have to be
        // written as negative numbers.
        int seed = static_cast<int>(c.seed);
        if (f.Read("seed", seed)) {
            c.seed = static_cast<std::uint32_t>(seed);
        }
        // Runs after both counts are read and tests their final values; zero is allowed for
        // either.
        if (c.maxParticles < 0 || c.burstCount < 0) {
            f.Fail("maxParticles", "counts cannot be negative");
        }
    });
    r.Register<TrailRenderer>("TrailRenderer", [](TrailRenderer& c, const PrefabFields& f) {
        f.Read("time", c.time);
        f.Read("startWidth", c.startWidth);
        f.Read("endWidth", c.endWidth);
        f.Read("startColor", c.startColor);
        f.Read("endColor", c.endColor);
    });
    r.Register<AudioSource>("AudioSource", [](AudioSource& c, const PrefabFields& f) {
        std::string path;
        // ReadAsset has to stand first in the condition. It then also runs while the prefab loads,
        // which checks the path and marks the field as read; with the order swapped, \"clip\"
        // would be reported as an unknown field during validation.
        if (f.ReadAsset("clip", path) && f.Instantiating()) {
            // Clips load lazily on a worker thread; only the real source gets one.
            c.SetClip(path.ends_with(".wav") ? WavClip(path) : Synth::SongClip(path, path));
        }
        float volume = c.Volume();
        if (f.Read("volume", volume)) {
            c.SetVolume(volume);
        }
        // One variable serves both switches. A value left from \"loop\" cannot leak into the mute
        // setting, because each setter runs only when its own Read succeeded.
        bool flag = false;
        if (f.Read("loop", flag)) {
            c.SetLoop(flag);
        }
        if (f.Read("mute", flag)) {
            c.SetMute(flag);
        }
        f.Read("playOnAwake", c.playOnAwake);
        AudioBus bus = c.Bus();
        if (f.ReadEnum("bus", bus, {{"music", AudioBus::Music}, {"sound", AudioBus::Sound}})) {
            c.SetBus(bus);
        }
    });
}

} // namespace

// Clearing the bitmap cache makes later reads go through the new loader instead of returning
// images made by the previous one. Cached skeletons do not come from this loader and are kept.
void SetPrefabBitmapLoader(PrefabBitmapLoader loader) {
    BitmapLoader() = std::move(loader);
    AssetCache<Bitmap>().clear();
}

// The image loader is looked up when a sprite is read, not here, so it may be installed before or
// after this call, as long as that is before the first prefab with a sprite loads.
void RegisterBuiltinComponents(PrefabRegistry& registry) {
    RegisterUi(registry);
    RegisterWorld(registry);
}

} // namespace engine
