#include "engine/skeleton/AttachmentSprites.h"
#include "engine/base/tests/AllocationCounter.h"
#include "engine/object/World.h"
#include "engine/render/Painter.h"
#include "engine/render/raster/SoftwareRasterDevice.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

std::string AssetPath(const std::string& relative) {
    const char* root = std::getenv("LANEFIRE_SOURCE_DIR");
    return std::string(root ? root : LANEFIRE_SOURCE_DIR) + "/assets/" + relative;
}

struct Difference {
    double meanPerChannel = 0;     // 0..255
    double overTwentyFraction = 0; // pixels whose largest channel difference is over 20 (edges)
};

Difference Compare(const Bitmap& a, const Bitmap& b) {
    Difference d;
    const std::size_t pixels = a.rgba.size() / 4;
    std::size_t over = 0;
    double sum = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        over += worst > 20 ? 1 : 0;
    }
    d.meanPerChannel = sum / double(pixels * 3);
    d.overTwentyFraction = double(over) / double(pixels);
    return d;
}

// The game's characters, posed through their idle animation and drawn at the size a match shows
// them (about 200 pixels tall), come out from sprites as they do from their triangles.
TEST(AttachmentSprites, CharactersLookAsTheirTrianglesDo) {
    for (const char* file : {"skeletons/skins/BF_Default.json", "skeletons/skins/GF_Default.json",
                             "skeletons/characters/Odessa.json"}) {
        SCOPED_TRACE(file);
        const SkeletonLoadResult loaded = LoadSkeletonFile(AssetPath(file));
        ASSERT_TRUE(loaded) << loaded.error;
        World world;
        GameObject& go = world.CreateObject("Character");
        auto made = std::make_unique<SkeletonAnimation>();
        made->skeletonData = loaded.data;
        made->startingAnimation = loaded.data->FindAnimation("idle") ? "idle" : "";
        auto& view = static_cast<SkeletonAnimation&>(go.AddComponent(std::move(made)));
        float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
        for (const MeshVertex& v : view.GetMesh().vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        ASSERT_GT(maxY, minY);
        const float k = 200 / (maxY - minY);
        // Skeleton units (y up) to a 320×280 frame, centred.
        const Affine2 toScreen{k, 0, 0, -k, 160 - k * (minX + maxX) / 2, 140 + k * (minY + maxY) / 2};
        SoftwareRasterDevice device(320, 280);
        TextureCache textures(device);
        for (int frame = 0; frame < 40; ++frame) {
            world.Step(1.0 / 60);
            view.RefreshMesh();
            AttachmentSpriteCache::Shared().NextFrame();
            Bitmap drawn[2];
            for (const SkeletonDrawMode mode : {SkeletonDrawMode::Triangles, SkeletonDrawMode::Sprites}) {
                SetSkeletonDrawMode(mode);
                device.Clear(Color::Hex(0x4a7fc0));
                Painter painter(device, textures, nullptr);
                DrawSkeletonMesh(view, painter, toScreen, 1);
                painter.Flush();
                drawn[mode == SkeletonDrawMode::Sprites ? 1 : 0] = device.ReadFrame();
            }
            SetSkeletonDrawMode(SkeletonDrawMode::Sprites);
            if (frame < AttachmentSpriteCache::StableFrames) {
                continue; // sprites are made once the size has held for a while
            }
            const Difference d = Compare(drawn[0], drawn[1]);
            EXPECT_LT(d.meanPerChannel, 1.5) << "frame " << frame;
            EXPECT_LT(d.overTwentyFraction, 0.04) << "frame " << frame;
        }
        AttachmentSpriteCache::Shared().Clear();
    }
}

TEST(AttachmentSprites, ASpriteIsTheShapeWithClearEdgesCarryingItsColour) {
    Attachment square;
    const Color red{1, 0, 0, 1};
    for (const Vector2 p : {Vector2{0, 0}, Vector2{10, 0}, Vector2{10, 10}, Vector2{0, 10}}) {
        square.vertices.push_back({p, {}, red});
    }
    square.indices = {0, 1, 2, 0, 2, 3};
    AttachmentSpriteSize size;
    ASSERT_TRUE(AttachmentSpriteSize::For(2, 2, 0, 1, size));
    AttachmentSprite sprite;
    ASSERT_TRUE(RasterizeAttachment(square, size, sprite));
    const Bitmap& b = *sprite.bitmap;
    // 20×20 texels of square and one clear texel round it.
    EXPECT_EQ(b.width, 22);
    EXPECT_EQ(b.height, 22);
    EXPECT_FLOAT_EQ(sprite.left, -0.5f);
    EXPECT_FLOAT_EQ(sprite.right, 10.5f);
    EXPECT_FLOAT_EQ(sprite.top, 10.5f);
    EXPECT_FLOAT_EQ(sprite.bottom, -0.5f);
    auto at = [&](int x, int y) {
        return b.rgba.data() + (std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * 4;
    };
    EXPECT_EQ(at(10, 10)[0], 255);
    EXPECT_EQ(at(10, 10)[3], 255);
    EXPECT_EQ(at(0, 10)[3], 0);   // the clear border...
    EXPECT_EQ(at(0, 10)[0], 255); // ...carries the red of the edge, so sampling it does not darken
    EXPECT_EQ(at(1, 10)[3], 255);
}

TEST(AttachmentSprites, SizesRoundUpInSteps) {
    struct Case {
        float x, y;
        bool ok;
    };
    for (const Case c : {Case{1, 1, true}, Case{0.3f, 3.7f, true}, Case{0, 1, false}, Case{1, -2, false},
                         Case{NAN, 1, false}, Case{1e9f, 1, false}}) {
        AttachmentSpriteSize size;
        ASSERT_EQ(AttachmentSpriteSize::For(c.x, c.y, 1, 1, size), c.ok) << c.x << " " << c.y;
        if (c.ok) {
            EXPECT_GE(size.TexelsX(), c.x * 0.9999f); // never magnified...
            EXPECT_LT(size.TexelsX(), c.x * 1.19f);   // ...and shrunk by at most one step
            EXPECT_GE(size.TexelsY(), c.y * 0.9999f);
            EXPECT_LT(size.TexelsY(), c.y * 1.19f);
        }
    }
    AttachmentSpriteSize a, b;
    ASSERT_TRUE(AttachmentSpriteSize::For(1.0f, 1.0f, 1, 1, a));
    ASSERT_TRUE(AttachmentSpriteSize::For(1.05f, 1.0f, 1, 1, b));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.fringe, 8); // one skeleton unit is one texel at one texel per unit
}

TEST(AttachmentSprites, MadeOnlyOnceTheSizeHolds) {
    auto data = std::make_shared<SkeletonData>();
    Attachment dot;
    for (const Vector2 p : {Vector2{0, 0}, Vector2{4, 0}, Vector2{0, 4}}) {
        dot.vertices.push_back({p, {}, Color::White()});
    }
    dot.indices = {0, 1, 2};
    data->attachments.push_back(dot);
    std::shared_ptr<const SkeletonData> shared = data;
    AttachmentSpriteCache cache;
    AttachmentSpriteSize size;
    // A size that changes every frame (an effect popping up) never gets a sprite.
    for (int frame = 0; frame < 30; ++frame) {
        cache.NextFrame();
        ASSERT_TRUE(AttachmentSpriteSize::For(1 + 0.3f * float(frame), 1, 1, 1, size));
        EXPECT_EQ(cache.Get(shared, 0, 0, nullptr, size), nullptr);
    }
    EXPECT_EQ(cache.Size(), 0u);
    // One that holds gets it after StableFrames frames, and keeps it.
    ASSERT_TRUE(AttachmentSpriteSize::For(2, 2, 1, 1, size));
    for (int frame = 1; frame <= AttachmentSpriteCache::StableFrames + 2; ++frame) {
        cache.NextFrame();
        const AttachmentSprite* sprite = cache.Get(shared, 0, 0, nullptr, size);
        EXPECT_EQ(sprite != nullptr, frame >= AttachmentSpriteCache::StableFrames) << frame;
    }
    EXPECT_EQ(cache.Size(), 1u);
    // Gone with its data.
    shared.reset();
    data.reset();
    auto otherData = std::make_shared<SkeletonData>();
    otherData->attachments.push_back(dot);
    std::shared_ptr<const SkeletonData> other = otherData;
    for (int frame = 1; frame <= AttachmentSpriteCache::StableFrames; ++frame) {
        cache.NextFrame();
        cache.Get(other, 0, 0, nullptr, size);
    }
    EXPECT_EQ(cache.Size(), 1u); // the new one only
}

// A dancer whose poses scale her body up to twice its size, and a slot shown only while she
// sings: poses a view reaches only long after it is set up.
const char* DancerJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 10},
    {"name": "head", "parent": "body", "y": 12}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "torso"},
    {"name": "head", "bone": "head", "attachment": "face"},
    {"name": "note", "bone": "head"}
  ],
  "skins": {
    "default": {
      "body": {"torso": {"type": "rect", "width": 10, "height": 20, "radius": 3, "fill": "#ff0000",
                          "outline": "#000000", "outlineWidth": 1}},
      "head": {"face": {"type": "circle", "r": 5, "fill": "#ffcc99"},
               "wink": {"type": "ellipse", "rx": 5, "ry": 3, "segments": 16, "fill": "#ffcc99"}},
      "note": {"quaver": {"type": "circle", "cx": 8, "cy": 6, "r": 2, "fill": "#202020"}}
    }
  },
  "animations": {
    "idle": {"duration": 1, "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}},
    "jump": {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 2, "y": 1.6}]}}},
    "sing": {"duration": 1, "slots": {"note": {"attachment": [{"time": 0.2, "name": "quaver"}]},
                                        "head": {"attachment": [{"time": 0.4, "name": "wink"}]}}}
  }
})";

// Once a view has been drawn for a while, drawing it in poses it has not shown yet (its body
// grown, a slot first shown, another attachment swapped in) takes no sprite making at all: the
// sprites of every pose its animations reach were made while it was set up.
TEST(AttachmentSprites, PosesFirstShownLateDrawWithoutAllocating) {
    const SkeletonLoadResult loaded = LoadSkeletonData(DancerJson, "dancer.json");
    ASSERT_TRUE(loaded) << loaded.error;
    struct Case {
        const char* name;
        float scale; // screen pixels per skeleton unit
    };
    // The third is the first again: a cleared cache makes them all again.
    for (const Case c : {Case{"near", 6}, Case{"far", 2.5f}, Case{"near again", 6}}) {
        SCOPED_TRACE(c.name);
        AttachmentSpriteCache::Shared().Clear();
        World world;
        GameObject& go = world.CreateObject("Dancer");
        auto made = std::make_unique<SkeletonAnimation>();
        made->skeletonData = loaded.data;
        made->startingAnimation = "idle";
        auto& view = static_cast<SkeletonAnimation&>(go.AddComponent(std::move(made)));
        const Affine2 toScreen{c.scale, 0, 0, -c.scale, 160, 260};
        SoftwareRasterDevice device(320, 280);
        TextureCache textures(device);
        Painter painter(device, textures, nullptr);
        SetSkeletonDrawMode(SkeletonDrawMode::Sprites);
        std::size_t spritesBefore = 0;
        auto drawFrames = [&](int frames, std::size_t& allocations) {
            for (int frame = 0; frame < frames; ++frame) {
                world.Step(1.0 / 60);
                view.RefreshMesh();
                AttachmentSpriteCache::Shared().NextFrame();
                device.Clear(Color::Hex(0x4a7fc0));
                {
                    AllocationCounter counter;
                    DrawSkeletonMesh(view, painter, toScreen, 1);
                    allocations += counter.Count();
                }
                painter.Flush();
            }
        };
        std::size_t setUp = 0;
        drawFrames(60, setUp); // settles, then the sprites of every pose are made
        EXPECT_GT(setUp, 0u);
        spritesBefore = AttachmentSpriteCache::Shared().Size();
        for (const char* animation : {"jump", "sing", "idle"}) {
            SCOPED_TRACE(animation);
            view.GetAnimationState().SetAnimation(0, animation, false);
            std::size_t allocations = 0;
            drawFrames(90, allocations); // well past the time a new size waits for its sprite
            EXPECT_EQ(allocations, 0u);
        }
        EXPECT_EQ(AttachmentSpriteCache::Shared().Size(), spritesBefore);
    }
    AttachmentSpriteCache::Shared().Clear();
}

} // namespace
} // namespace engine
