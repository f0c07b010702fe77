// lanefire-artpreview: a contact sheet of skeleton files, to look at the generated art.
//   lanefire-artpreview [--assets DIR] [--cell WxH] --out sheet.png FILE...   (FILE relative to DIR)
#include "tools/artgen/ContactSheet.h"

#include <cstdio>
#include <string>

// Exits with 0 when the sheet was rendered, 1 when rendering failed and 2 when the command line
// was wrong.
int main(int argc, char** argv) {
    artgen::SheetRequest req;
    req.assetsDir = "assets";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            req.assetsDir = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            req.outPng = argv[++i];
        } else if (arg == "--cell" && i + 1 < argc) {
            // Both numbers must parse before either is compared with 16, so "170" alone is refused
            // and "170x210" gives cells 170 wide and 210 high.
            if (std::sscanf(argv[++i], "%dx%d", &req.cellWidth, &req.cellHeight) != 2 || req.cellWidth < 16 ||
                req.cellHeight < 16) {
                std::fprintf(stderr, "lanefire-artpreview: --cell expects WxH, e.g. 170x210\n");
                return 2;
            }
        } else {
            req.files.push_back(arg);
        }
    }
    // Checked after the loop so that options and files may come in any order.
    if (req.outPng.empty() || req.files.empty()) {
        std::fprintf(stderr,
                     "usage: lanefire-artpreview [--assets DIR] [--cell WxH] --out sheet.png FILE...\n");
        return 2;
    }
    // An empty string means success; otherwise it holds the message to print.
    const std::string error = artgen::RenderContactSheet(req);
    if (!error.empty()) {
        std::fprintf(stderr, "lanefire-artpreview: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
