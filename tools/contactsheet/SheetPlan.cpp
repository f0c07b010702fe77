#include "tools/contactsheet/SheetPlan.h"

#include "tools/contactsheet/SkeletonCache.h"

#include "engine/render/DesignSpace.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace contactsheet {
namespace {

// The poses every character and player skin is expected to have, in the order the game uses them.
const std::vector<std::string> Poses = {"idle", "ooo", "aaa", "eee", "iii", "sad"};
// Characters are about 250 pixels tall: at this scale one fits a 180×204 art area, arms up and all.
constexpr float CharacterScale = 0.7f;
// The game shows BF at this scale, so his skins are drawn that much larger.
constexpr float BfScale = 0.35f;
constexpr float PoseTime = 0.2f;
// Stages are in world units; 30 pixels a unit fits x ±4.3, y −5.2..10 into a page quarter.
constexpr float StageScale = 30;
// What the world camera shows by default: its centre and size in world units.
constexpr float StageCenterY = 2.4f;
constexpr float StageShownWidth = 8.1f;
constexpr float StageShownHeight = 14.4f;
constexpr float DateScale = 0.47f; // a 540×960 backdrop in a page quarter

// The JSON files of a folder under the assets, as paths relative to the assets, sorted.
std::vector<std::string> ListFiles(const std::string& assetsDir, const std::string& folder,
                                   std::vector<std::string>& problems) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir + "/" + folder, error)) {
        if (entry.path().extension() == ".json") {
            files.push_back(folder + "/" + entry.path().filename().string());
        }
    }
    if (error) {
        problems.push_back(
            fmt::format("{}/{}: cannot list the folder: {}", assetsDir, folder, error.message()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string FileName(const std::string& file) {
    return std::filesystem::path(file).filename().string();
}

// Fills pages of `columns`×`rows` cells with `cells` in order, titled "<title> i/n".
void Paginate(const std::string& title, int columns, int rows, bool fullBleed, std::vector<SheetCell> cells,
              std::vector<SheetPage>& pages) {
    const std::size_t perPage = static_cast<std::size_t>(columns * rows);
    const std::size_t count = (cells.size() + perPage - 1) / perPage;
    for (std::size_t i = 0; i < count; ++i) {
        SheetPage page;
        page.title = count > 1 ? fmt::format("{} {}/{}", title, i + 1, count) : title;
        page.columns = columns;
        page.rows = rows;
        page.fullBleed = fullBleed;
        const auto from = cells.begin() + static_cast<std::ptrdiff_t>(i * perPage);
        const auto to =
            cells.begin() + static_cast<std::ptrdiff_t>(std::min(cells.size(), (i + 1) * perPage));
        page.cells.assign(from, to);
        pages.push_back(std::move(page));
    }
}

// The skins a character is shown in: its outfits when it has any, else "default" (which, in a
// file with outfits, holds only the body the outfits are worn over).
std::vector<std::string> ShownSkins(const engine::SkeletonData& data) {
    std::vector<std::string> skins;
    for (const engine::Skin& skin : data.skins) {
        if (skin.name != "default") {
            skins.push_back(skin.name);
        }
    }
    if (skins.empty()) {
        skins.push_back("default");
    }
    return skins;
}

// The six poses, then any other animation the file has, so nothing in it goes unseen.
std::vector<std::string> ShownPoses(const engine::SkeletonData& data) {
    std::vector<std::string> poses = Poses;
    for (const engine::Animation& a : data.animations) {
        if (std::find(poses.begin(), poses.end(), a.name) == poses.end()) {
            poses.push_back(a.name);
        }
    }
    return poses;
}

SheetCell ErrorCell(const std::string& file) {
    return {FileName(file) + "\n(does not load)", {}};
}

// One cell per skin and pose of every figure file in `folder`, feet at the bottom of the cell.
std::vector<SheetCell> FigureCells(SkeletonCache& cache, const std::string& folder,
                                   float scaleOf(const std::string&), std::vector<std::string>& problems) {
    std::vector<SheetCell> cells;
    for (const std::string& file : ListFiles(cache.AssetsDir(), folder, problems)) {
        std::string error;
        auto data = cache.Get(file, error);
        if (!data) {
            problems.push_back(error);
            cells.push_back(ErrorCell(file));
            continue;
        }
        for (const std::string& skin : ShownSkins(*data)) {
            for (const std::string& pose : ShownPoses(*data)) {
                const bool missing = data->FindAnimation(pose) == nullptr;
                if (missing && skin == ShownSkins(*data).front()) {
                    problems.push_back(fmt::format("{}: no animation \"{}\"", file, pose));
                }
                SheetLayer layer{file, skin, missing ? "" : pose, PoseTime, scaleOf(file), {0.5f, 0}, {0, 6}};
                cells.push_back({fmt::format("{}\n{} · {}{}", FileName(file), skin, pose,
                                             missing ? " (missing)" : fmt::format(" @{:.2f}s", PoseTime)),
                                 {layer}});
            }
        }
    }
    return cells;
}

float CharacterScaleOf(const std::string&) {
    return CharacterScale;
}
float PlayerSkinScaleOf(const std::string& file) {
    return FileName(file).starts_with("BF_") ? CharacterScale * BfScale : CharacterScale;
}

float HalfOf(SkeletonCache& cache, const std::string& file, const std::string& animation) {
    std::string error;
    auto data = cache.Get(file, error);
    const engine::Animation* a = data ? data->FindAnimation(animation) : nullptr;
    return a ? a->duration / 2 : 0;
}

std::vector<SheetCell> GunCells(SkeletonCache& cache, std::vector<std::string>& problems) {
    std::vector<SheetCell> cells;
    for (const std::string& file : ListFiles(cache.AssetsDir(), "skeletons/guns", problems)) {
        const std::string cross = "skeletons/crosshairs/" + FileName(file);
        std::string error;
        for (const std::string& f : {file, cross}) {
            if (!cache.Get(f, error)) {
                problems.push_back(error);
            }
        }
        const float actionTime = HalfOf(cache, file, "action");
        for (const auto& [animation, time] :
             {std::pair<std::string, float>{"idle", PoseTime}, {"action", actionTime}}) {
            // Guns point up with the grip at the origin and their glow reaching about 50 units
            // below it; the crosshair, about 100 across, above.
            SheetLayer gun{file, "default", animation, time, 0.55f, {0.5f, 0}, {0, 34}};
            SheetLayer reticle{cross, "default", "", 0, 0.5f, {0.5f, 1}, {0, -32}};
            cells.push_back(
                {fmt::format("{}\n{} @{:.2f}s", FileName(file), animation, time), {gun, reticle}});
        }
    }
    return cells;
}

// Each effect along its action: a quarter, half and three quarters through.
std::vector<SheetCell> EffectCells(SkeletonCache& cache, std::vector<std::string>& problems) {
    std::vector<SheetCell> cells;
    for (const std::string& file : ListFiles(cache.AssetsDir(), "skeletons/effects", problems)) {
        std::string error;
        if (!cache.Get(file, error)) {
            problems.push_back(error);
            cells.push_back(ErrorCell(file));
            continue;
        }
        const float half = HalfOf(cache, file, "action");
        for (float t : {half / 2, half, half * 1.5f}) {
            cells.push_back({fmt::format("{}\naction @{:.2f}s", FileName(file), t),
                             {{file, "default", "action", t, 1, {0.5f, 0.5f}, {0, 0}}}});
        }
    }
    return cells;
}

std::vector<SheetCell> BackdropCells(SkeletonCache& cache, const std::string& folder, float scale,
                                     float centerY, engine::Vector2 shown, std::size_t limit,
                                     std::vector<std::string>& problems) {
    std::vector<SheetCell> cells;
    for (const std::string& file : ListFiles(cache.AssetsDir(), folder, problems)) {
        if (cells.size() == limit) {
            break;
        }
        std::string error;
        auto data = cache.Get(file, error);
        if (!data) {
            problems.push_back(error);
            cells.push_back(ErrorCell(file));
            continue;
        }
        const bool animated = data->FindAnimation("idle") != nullptr;
        cells.push_back({fmt::format("{}  {}", FileName(file),
                                     animated ? fmt::format("idle @{:.2f}s", PoseTime) : "static"),
                         {{file,
                           "default",
                           animated ? "idle" : "",
                           PoseTime,
                           scale,
                           {0.5f, 0.5f},
                           {0, -centerY * scale}}},
                         shown});
    }
    return cells;
}

} // namespace

std::vector<SheetPage> PlanContactSheet(SkeletonCache& cache, const PlanOptions& options,
                                        std::vector<std::string>& problems) {
    std::vector<SheetPage> pages;
    Paginate("Characters", 3, 4, false,
             FigureCells(cache, "skeletons/characters", CharacterScaleOf, problems), pages);
    Paginate("Player skins", 3, 4, false, FigureCells(cache, "skeletons/skins", PlayerSkinScaleOf, problems),
             pages);
    Paginate("Guns and crosshairs", 4, 4, false, GunCells(cache, problems), pages);
    Paginate("Effects", 3, 4, false, EffectCells(cache, problems), pages);
    Paginate("Stages", 2, 2, true,
             BackdropCells(cache, "backgrounds/stages", StageScale, StageCenterY,
                           {StageShownWidth * StageScale, StageShownHeight * StageScale}, SIZE_MAX, problems),
             pages);
    Paginate("Date backdrops", 2, 2, true,
             BackdropCells(cache, "backgrounds/dates", DateScale, 0,
                           {engine::DesignWidth * DateScale, engine::DesignHeight * DateScale},
                           static_cast<std::size_t>(options.dateBackdrops), problems),
             pages);
    return pages;
}

} // namespace contactsheet
