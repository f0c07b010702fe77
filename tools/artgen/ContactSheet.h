#pragma once

#include <string>
#include <vector>

namespace artgen {

/// What to draw: skeleton files (paths under `assetsDir`), one row per file and skin, one
/// column per animation, each posed a little way in.
struct SheetRequest {
    std::string assetsDir;
    std::vector<std::string> files;
    int cellWidth = 170, cellHeight = 210;
    std::string outPng;
};

/// Renders the sheet with the engine's mesh builder and software rasterizer, labels it with
/// ImageMagick's convert (run without a shell) and writes a PNG. Returns an error message, or
/// empty on success.
std::string RenderContactSheet(const SheetRequest& request);

} // namespace artgen
