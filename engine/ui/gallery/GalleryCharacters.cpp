/*
 * Puts two animated singers on a small stage panel, both drawn from one skeleton description
 * embedded as JSON. BuildCharacters creates the stage, parses the text once and hands the shared
 * result to AddSinger for each skin. The skeleton's slots name their attachments, and the chosen
 * skin decides which shapes fill them, so one set of bones and one idle animation serve both
 * figures.
 */
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/gallery/GalleryParts.h"

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine::gallery {
namespace {

// A small round singer in design pixels (y up, feet at 0): body, head, eyes and a mouth, with a
// bobbing idle. Skin "outfit1" swaps the body colour and puts on a cap.
const char* SingerJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 34},
    {"name": "head", "parent": "body", "y": 44}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "head", "bone": "head", "attachment": "head"},
    {"name": "eyeL", "bone": "head", "attachment": "eye"},
    {"name": "eyeR", "bone": "head", "attachment": "eye"},
    {"name": "mouth", "bone": "head", "attachment": "mouth"},
    {"name": "hat", "bone": "head", "attachment": "hat"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"type": "rect", "width": 56, "height": 62, "radius": 24,
                        "gradient": {"top": "#ff8e8e", "bottom": "#e0475a"}, "outline": "#3a1f66", "outlineWidth": 3}},
      "head": {"head": {"type": "circle", "r": 30, "segments": 48,
                        "gradient": {"top": "#ffe3c4", "bottom": "#f6b98a"}, "outline": "#3a1f66", "outlineWidth": 3}},
      "eyeL": {"eye": {"type": "ellipse", "cx": -11, "cy": 4, "rx": 4, "ry": 6, "fill": "#2a1b40"}},
      "eyeR": {"eye": {"type": "ellipse", "cx": 11, "cy": 4, "rx": 4, "ry": 6, "fill": "#2a1b40"}},
      "mouth": {"mouth": {"type": "ellipse", "cy": -12, "rx": 7, "ry": 4, "fill": "#8a2140"}}
    },
    "outfit1": {
      "body": {"body": {"type": "rect", "width": 56, "height": 62, "radius": 24,
                        "gradient": {"top": "#7ff0e4", "bottom": "#1e9f93"}, "outline": "#1b3a4a", "outlineWidth": 3}},
      "hat": {"hat": {"type": "polygon", "points": [-30, 18, 30, 18, 18, 44, -18, 44],
                      "gradient": {"top": "#c49bff", "bottom": "#7b3fe0"}, "outline": "#2a1b40", "outlineWidth": 3}}
    }
  },
  "animations": {
    "idle": {"bones": {
      "body": {"translate": [{"time": 0}, {"time": 0.5, "y": 4}, {"time": 1}]},
      "head": {"rotate": [{"time": 0, "angle": -6}, {"time": 0.5, "angle": 6}, {"time": 1, "angle": -6}]}
    }}
  }
})";

// `data` is a shared pointer taken by value, so each singer holds its own reference and the
// skeleton data outlives the loader's result. `x` is the singer's centre line, measured from the
// left edge of the parent.
void AddSinger(World& world, Transform* parent, std::shared_ptr<const SkeletonData> data, const char* skin,
               float x) {
    // Anchored to the parent's bottom left with the pivot at bottom centre, so the position marks
    // the feet. The 130-pixel height starting at 26 ends at 156, exactly the height of the stage.
    GameObject& go = CreateUiObject(world, std::string("Singer_") + skin, parent,
                                    {{0, 0}, {0, 0}, {0.5f, 0}, {x, 26}, {80, 130}});
    SkeletonGraphic& s = go.AddComponent<SkeletonGraphic>();
    // Skin and animation names are set before Initialize so that they are in place when it runs.
    s.initialSkinName = skin;
    s.startingAnimation = "idle";
    s.SetSkeletonData(std::move(data));
    s.Initialize(true);
    s.RefreshMesh();
}

} // namespace

void BuildCharacters(World& world, Transform* canvas) {
    GameObject& stage = CreateUiObject(world, "Stage", canvas, TopLeft(340, 432, 180, 156));
    Image& floor = AddPanel(stage, Panel.WithAlpha(0.85f), 18);
    floor.gradient.direction = Gradient::Direction::Vertical;
    floor.gradient.to = Color::Hex(0x3b3470).WithAlpha(0.85f);
    // The floor is decoration and should not take the pointer.
    floor.raycastTarget = false;
    SkeletonLoadResult loaded = LoadSkeletonData(SingerJson, "gallery-singer.json");
    // On a parse failure the error is logged and the stage stays empty, while the rest of the
    // gallery still gets built.
    if (!loaded) {
        Log::Error(loaded.error);
        return;
    }
    // At 80 pixels wide, the singers cover 10 to 90 and 90 to 170 of the 180-pixel stage, so their
    // rects touch without overlapping.
    AddSinger(world, &stage.GetTransform(), loaded.data, "default", 50);
    AddSinger(world, &stage.GetTransform(), loaded.data, "outfit1", 130);
}

} // namespace engine::gallery
