#pragma once

#include "engine/base/Math.h"

#include <string>
#include <vector>

namespace contactsheet {

class SkeletonCache;

/// One skeleton drawn in a cell, posed at a fixed time into an animation.
struct SheetLayer {
    /// The skeleton file, relative to the assets folder ("skeletons/guns/Nova.json").
    std::string file;
    /// Skin to show (default "default").
    std::string skin = "default";
    /// Animation to pose; empty for the setup pose.
    std::string animation;
    /// Seconds into the animation (default 0.2).
    float time = 0.2f;
    /// Design pixels per skeleton unit.
    float scale = 1;
    /// Where the skeleton's origin goes: 0..1 across the cell's art area from its bottom left,
    /// then `offset` design pixels (y up).
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 offset{0, 0};
};

/// One labelled cell of a page.
struct SheetCell {
    /// The caption over the cell (may hold '\n').
    std::string caption;
    std::vector<SheetLayer> layers;
    /// A thin outline of this size (design pixels) centred on the art area, over the art: the part
    /// the game shows. Zero for none.
    engine::Vector2 frame{0, 0};
};

/// One 540×960 page: a title and a grid of cells filled row by row from the top left.
struct SheetPage {
    std::string title;
    int columns = 3;
    int rows = 4;
    /// Cells whose art fills the whole cell (stages, backdrops): the caption is drawn over the art
    /// instead of in a band above it.
    bool fullBleed = false;
    std::vector<SheetCell> cells;
};

/// Which assets go on the sheet and how many date backdrops (default 8).
struct PlanOptions {
    int dateBackdrops = 8;
};

/// Every page of the contact sheet for the art under `assetsDir`: characters in each skin and pose,
/// the BF and GF skins, guns with their crosshairs, effects, stages and some date backdrops.
/// Files that do not load, and poses a file lacks, add a line each to `problems`; a file that
/// does not load still gets one cell, so the gap shows on the page.
std::vector<SheetPage> PlanContactSheet(SkeletonCache& cache, const PlanOptions& options,
                                        std::vector<std::string>& problems);

} // namespace contactsheet
