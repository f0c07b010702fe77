/*
 * Turns one planned page into UI objects: a grid of panels, each with its posed skeletons, an
 * optional frame and a caption. Everything hangs from a single root, so the caller can remove the
 * page in one step. Panels, art and captions sit in three sibling layers created in that order,
 * which keeps each kind together across cells. A layer that fails colours its cell's caption,
 * while the returned probe areas let the caller test the drawn pixels for cells that stayed blank.
 */
#include "tools/contactsheet/PageBuilder.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/DesignSpace.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "tools/contactsheet/SkeletonCache.h"

#include <fmt/format.h>

#include <algorithm>

namespace contactsheet {
namespace {

constexpr float TitleHeight = 30;
constexpr float CaptionHeight = 28;
constexpr float Gap = 2; // between neighbouring cell panels
constexpr engine::Color Ink = engine::Color::Hex(0xf7f5ff);
constexpr engine::Color Alarm = engine::Color::Hex(0xff6b6b);
constexpr engine::Color FrameColor = engine::Color::Hex(0xffb347);
constexpr engine::Color Shadow = engine::Color::Hex(0x120e24);

// A rect given from the parent's top-left corner, y down, as on a sketch of the page.
engine::UiPlacement TopLeft(const engine::Rect& r) {
    // The anchor is the parent's top-left corner and the position is the rect's centre, with y
    // negated because UI y grows upward. A rect at (0, 30) of 270×100 is placed at (135, -80).
    return {{0, 1}, {0, 1}, {0.5f, 0.5f}, {r.x + r.width / 2, -(r.y + r.height / 2)}, {r.width, r.height}};
}

engine::Text& AddText(engine::World& world, engine::Transform* parent, const std::string& text,
                      const engine::Rect& rect, int size, engine::Color color) {
    engine::GameObject& go = engine::CreateUiObject(world, "Caption", parent, TopLeft(rect));
    engine::Text& label = go.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = size;
    label.wrap = false;
    label.SetColor(color);
    return label;
}

// Builds one posed skeleton; false with a line in `problems` when it cannot be shown as asked.
bool AddSkeleton(engine::World& world, engine::Transform* art, const SheetLayer& layer, SkeletonCache& cache,
                 std::vector<std::string>& problems) {
    std::string error;
    auto data = cache.Get(layer.file, error);
    if (!data) {
        return false; // reported once by the plan
    }
    bool ok = true;
    // An unknown skin is reported, but the object is still built, so the cell is marked as failed
    // without being left out.
    if (!data->FindSkin(layer.skin)) {
        problems.push_back(fmt::format("{}: no skin \"{}\"", layer.file, layer.skin));
        ok = false;
    }
    // Both anchors are the same point and the size is zero, so the layer is placed by a point and
    // sized by the local scale below.
    engine::GameObject& go = engine::CreateUiObject(
        world, data->sourceName, art, {layer.anchor, layer.anchor, {0.5f, 0.5f}, layer.offset, {0, 0}});
    go.GetTransform().SetLocalScale({layer.scale, layer.scale, 1});
    auto& skeleton = go.AddComponent<engine::SkeletonGraphic>();
    skeleton.initialSkinName = layer.skin;
    // The fringe is in skeleton units: one screen pixel wide at this scale.
    skeleton.feather = 1 / layer.scale;
    // The data is handed over here, so the skin check and the source name above have to read it
    // first.
    skeleton.SetSkeletonData(std::move(data));
    skeleton.Initialize(true);
    if (!layer.animation.empty()) {
        if (skeleton.GetAnimationState().SetAnimation(0, layer.animation, true)) {
            // Moves the looping animation from its start to the moment the plan asks for.
            skeleton.GetAnimationState().Update(layer.time);
        } else {
            ok = false; // the plan has reported it
        }
    }
    skeleton.timeScale = 0; // each cell stays at its pose
    // The animation has advanced since Initialize, so the mesh is rebuilt for the pose at that
    // moment.
    skeleton.RefreshMesh();
    return ok;
}

// Four thin bars around `size` centred on the art area.
void AddFrame(engine::World& world, engine::Transform* art, engine::Vector2 size) {
    const engine::Color c = FrameColor.WithAlpha(0.8f);
    const float w = 1;
    // Each row is a bar's centre, measured from the middle of the art, and its size. A 100×60
    // frame gets horizontal bars at y ±30 and vertical ones at x ±50.
    const engine::Vector2 bars[4][2] = {{{0, size.y / 2}, {size.x, w}},
                                        {{0, -size.y / 2}, {size.x, w}},
                                        {{-size.x / 2, 0}, {w, size.y}},
                                        {{size.x / 2, 0}, {w, size.y}}};
    for (const auto& [at, extent] : bars) {
        engine::GameObject& bar =
            engine::CreateUiObject(world, "Frame", art, engine::UiPlacement::At({0.5f, 0.5f}, at, extent));
        bar.AddComponent<engine::Image>().SetColor(c);
    }
}

// Inside the panel's rounded corners, below a caption drawn over the art and inside the frame.
engine::Rect ProbeArea(const engine::Rect& art, engine::Vector2 frame, bool captionOver) {
    // The inset is 8 from the cell's edge. The panel itself starts 1 inside the cell, which leaves
    // 7, just past its corner radius of 6.
    constexpr float Inset = Gap + 6;
    // A caption over the art starts 2 below the top and is 18 high, so the area begins at 20.
    engine::Vector2 lo{art.x + Inset, art.y + (captionOver ? 20 : Inset)};
    engine::Vector2 hi{art.XMax() - Inset, art.YMax() - Inset};
    // Staying 3 inside the frame keeps its bars out of the count; otherwise they could make a
    // blank cell look drawn. For art 270 wide at x 0 and a frame 100 wide, the area runs from 88
    // to 182.
    if (frame.x > 0) {
        const engine::Vector2 c = art.Center();
        lo = {std::max(lo.x, c.x - frame.x / 2 + 3), std::max(lo.y, c.y - frame.y / 2 + 3)};
        hi = {std::min(hi.x, c.x + frame.x / 2 - 3), std::min(hi.y, c.y + frame.y / 2 - 3)};
    }
    return engine::Rect::FromMinMax(lo, hi);
}

engine::GameObject& AddLayer(engine::World& world, engine::Transform* parent, const char* name) {
    return engine::CreateUiObject(world, name, parent, engine::UiPlacement::Fill());
}

} // namespace

// The objects belong to the world, and the returned root is the handle for removing them. Columns
// and rows must be at least 1, since the cell size divides by them.
BuiltPage BuildPage(engine::World& world, engine::Transform* canvas, const SheetPage& page,
                    const std::string& footer, SkeletonCache& cache, std::vector<std::string>& problems) {
    BuiltPage built;
    engine::GameObject& root = AddLayer(world, canvas, "Page");
    built.root = &root;
    engine::Transform* panels = &AddLayer(world, &root.GetTransform(), "Panels").GetTransform();
    engine::Transform* arts = &AddLayer(world, &root.GetTransform(), "Art").GetTransform();
    engine::Transform* captions = &AddLayer(world, &root.GetTransform(), "Captions").GetTransform();

    // At 540×960, two columns and three rows give cells of 270×310, because the title strip takes
    // 30 off the height.
    const float cellW = engine::DesignWidth / static_cast<float>(page.columns);
    const float cellH = (engine::DesignHeight - TitleHeight) / static_cast<float>(page.rows);
    // Full-bleed art takes the whole cell with the caption on top of it; otherwise the caption
    // gets its own band above the art.
    const float band = page.fullBleed ? 0 : CaptionHeight;
    for (std::size_t i = 0; i < page.cells.size(); ++i) {
        const SheetCell& cell = page.cells[i];
        // Cells fill row by row: with 3 columns, cell 5 lands in column 2 of row 1.
        const int column = static_cast<int>(i) % page.columns;
        const int row = static_cast<int>(i) / page.columns;
        const engine::Rect rect{static_cast<float>(column) * cellW,
                                TitleHeight + static_cast<float>(row) * cellH, cellW, cellH};
        // Half the gap comes off each side, so neighbouring panels end up a full gap apart.
        const engine::Rect inner{rect.x + Gap / 2, rect.y + Gap / 2, rect.width - Gap, rect.height - Gap};
        engine::GameObject& panel =
            engine::CreateUiObject(world, "Cell" + std::to_string(i), panels, TopLeft(inner));
        engine::Image& image = panel.AddComponent<engine::Image>();
        image.SetColor(PanelColor);
        image.shape = engine::Image::Shape::RoundedRectangle;
        image.cornerRadius = 6;

        const engine::Rect artRect{rect.x, rect.y + band, rect.width, rect.height - band};
        engine::GameObject& art =
            engine::CreateUiObject(world, "Cell" + std::to_string(i), arts, TopLeft(artRect));
        // A cell without layers starts out as failed, which gives its caption the alarm colour.
        bool ok = !cell.layers.empty();
        for (const SheetLayer& layer : cell.layers) {
            // AddSkeleton stands first so that it runs for each layer; with `ok` in front, one
            // failure would skip the layers after it.
            ok = AddSkeleton(world, &art.GetTransform(), layer, cache, problems) && ok;
        }
        if (cell.frame.x > 0) {
            AddFrame(world, &art.GetTransform(), cell.frame);
        }
        engine::Text& caption =
            AddText(world, captions, cell.caption,
                    {rect.x + 4, rect.y + 2, rect.width - 8, page.fullBleed ? 18 : band - 2},
                    page.fullBleed ? 12 : 11, ok ? Ink : Alarm);
        if (page.fullBleed) {
            caption.outlineWidth = 1;
            caption.outlineColor = Shadow;
        }
        // A cell with nothing to draw has said why in its caption already.
        built.probeAreas.push_back(cell.layers.empty() ? engine::Rect{}
                                                       : ProbeArea(artRect, cell.frame, page.fullBleed));
        // Added for cells without layers too, so captions stay in step with probeAreas, where such
        // cells hold an empty rect that BlankAreas skips.
        built.captions.push_back(cell.caption);
    }

    // The title ends at 388, where the page number begins; that one ends at 532, leaving the same
    // margin of 8 on both sides of a 540 page.
    engine::Text& title = AddText(world, captions, page.title, {8, 0, 380, TitleHeight}, 17, Ink);
    title.font = engine::Text::BoldFont;
    title.alignment = engine::HorizontalAlign::Left;
    engine::Text& pageNumber =
        AddText(world, captions, footer, {388, 0, 144, TitleHeight}, 12, Ink.WithAlpha(0.7f));
    pageNumber.alignment = engine::HorizontalAlign::Right;
    return built;
}

} // namespace contactsheet
