// The contact sheet: every skeleton and backdrop under assets/, posed and labelled, drawn by the
// engine's own scene renderer into 540×960 pages.
//   lanefire-contactsheet [--assets DIR] [--out DIR] [--headless] [--dates N]
// Headless it writes DIR/page-NN-<section>.png for every page; in a window the arrow keys turn the
// pages and Escape quits. Exits 1 when some art does not load or a cell draws nothing.

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tools/contactsheet/CellProbe.h"
#include "tools/contactsheet/PageBuilder.h"
#include "tools/contactsheet/PageFlipper.h"
#include "tools/contactsheet/SheetPlan.h"
#include "tools/contactsheet/SkeletonCache.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// The source folder macro is joined to "/assets" as a string literal, so the default does not
// depend on the working directory.
struct Arguments {
    std::string assets = LANEFIRE_SOURCE_DIR "/assets";
    std::string out = "/tmp/contactsheet";
    bool headless = false;
    contactsheet::PlanOptions plan;
};

// An option that needs a value but comes last fails its `i + 1 < argc` test and falls through to
// the refusal, like an unknown one.
bool Parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            args.headless = true;
        } else if (arg == "--assets" && i + 1 < argc) {
            args.assets = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            args.out = argv[++i];
        } else if (arg == "--dates" && i + 1 < argc) {
            args.plan.dateBackdrops = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

// "Player skins 2/6" → "player-skins".
std::string Slug(const std::string& title) {
    // Digits and slashes are skipped, so the example reaches "player-skins-" after its second
    // space, and the loop at the end trims the hyphen. The casts matter because isalpha and
    // tolower are undefined for negative char values.
    std::string slug;
    for (char c : title) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (c == ' ' && !slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    return slug;
}

// Holds the planned pages and one canvas, with one page built at a time. The world and the cache
// are kept by reference and must outlive it.
class Sheet {
public:
    Sheet(engine::World& world_, std::vector<contactsheet::SheetPage> pages_,
          contactsheet::SkeletonCache& cache_)
        : world(world_), pages(std::move(pages_)), cache(cache_) {
        engine::GameObject& go =
            world.CreateObject("ContactSheet", std::make_unique<engine::RectTransform>(), nullptr);
        go.AddComponent<engine::Canvas>();
        canvas = &go.GetTransform();
    }

    std::size_t PageCount() const { return pages.size(); }
    std::size_t Current() const { return current; }

    /// Replaces the shown page with page `index`.
    const contactsheet::BuiltPage& Show(std::size_t index, std::vector<std::string>& problems) {
        // The root is null until the first page has been shown.
        if (built.root) {
            built.root->SetActive(false); // gone from this frame on; destroyed at its end
            world.Destroy(*built.root);
        }
        current = index;
        // The returned reference is to this member, so the next call overwrites what an earlier
        // caller still holds.
        built =
            contactsheet::BuildPage(world, canvas, pages[index],
                                    fmt::format("page {} of {}", index + 1, pages.size()), cache, problems);
        return built;
    }

    // Pages of one section share a slug, and the number keeps their names apart: index 0 titled
    // "Player skins 2/6" gives page-01-player-skins.png.
    std::string FileName(std::size_t index) const {
        return fmt::format("page-{:02}-{}.png", index + 1, Slug(pages[index].title));
    }

private:
    engine::World& world;
    std::vector<contactsheet::SheetPage> pages;
    contactsheet::SkeletonCache& cache;
    engine::Transform* canvas = nullptr;
    contactsheet::BuiltPage built;
    std::size_t current = 0;
};

// Draws every page once and writes it; cells that show nothing are problems.
int WritePages(engine::Application& app, engine::SdlVideo& video, Sheet& sheet, const std::string& out,
               std::vector<std::string>& problems) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        problems.push_back(fmt::format("{}: cannot make the folder: {}", out, error.message()));
        return 0;
    }
    int written = 0;
    for (std::size_t i = 0; i < sheet.PageCount(); ++i) {
        const contactsheet::BuiltPage& page = sheet.Show(i, problems);
        // The page exists as objects after Show, but it has to be drawn by a frame before the
        // screenshot and the pixel check can see it.
        app.RunFrame();
        const std::string path = out + "/" + sheet.FileName(i);
        std::string shotError;
        // A page that cannot be saved is not counted as written, and its cells are not checked.
        if (!video.Screenshot(path, shotError)) {
            problems.push_back(shotError);
            continue;
        }
        ++written;
        // Each cell has a panel of PanelColor behind its art, so pixels of another colour inside
        // the probe area are taken as drawn.
        if (auto frame = video.ReadFrame()) {
            for (std::size_t cell :
                 contactsheet::BlankAreas(*frame, page.probeAreas, contactsheet::PanelColor)) {
                // probeAreas and captions have one entry per cell in the same order, so the index
                // fits both. Line breaks become spaces to keep each problem on one line.
                std::string caption = page.captions[cell];
                std::replace(caption.begin(), caption.end(), '\n', ' ');
                problems.push_back(
                    fmt::format("{}: cell {} ({}) draws nothing", sheet.FileName(i), cell + 1, caption));
            }
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: lanefire-contactsheet [--assets DIR] [--out DIR] [--headless] [--dates N]\n");
        // Bad usage exits with 2, which keeps it apart from the 1 returned for a failed start or
        // for problems with the art.
        return 2;
    }
    engine::SdlVideoOptions options;
    options.title = "Lanefire contact sheet";
    options.headless = args.headless;
    std::string error;
    engine::SdlApp made = engine::CreateSdlApplication(options, error);
    if (!made) {
        engine::Log::Error("contactsheet: " + error);
        return 1;
    }
    engine::Application& app = *made.app;
    engine::SdlBackend& sdl = *made.sdl;

    std::vector<std::string> problems;
    // Declared before the sheet, which keeps a reference to it; planning and page building use the
    // same cache.
    contactsheet::SkeletonCache cache(args.assets);
    Sheet sheet(app.GetWorld(), contactsheet::PlanContactSheet(cache, args.plan, problems), cache);
    if (sheet.PageCount() == 0) {
        problems.push_back(args.assets + ": nothing to show");
    } else if (args.headless) {
        const int written = WritePages(app, sdl.Video(), sheet, args.out, problems);
        std::printf("contactsheet: wrote %d of %zu pages to %s\n", written, sheet.PageCount(),
                    args.out.c_str());
    } else {
        sheet.Show(0, problems);
        auto& flipper = app.GetWorld().CreateObject("PageFlipper").AddComponent<contactsheet::PageFlipper>();
        // The callbacks refer to locals of main, so they may run only while main is still inside
        // Run.
        flipper.flip = [&](int step) {
            const auto count = static_cast<long>(sheet.PageCount());
            // Adding count keeps the dividend from going negative for steps down to -count. From
            // page 0 of 5, step -1 gives (0 - 1 + 5) % 5 = 4, whereas plain -1 % 5 is -1 in C++
            // and would become a huge index.
            const long next = (static_cast<long>(sheet.Current()) + step + count) % count;
            sheet.Show(static_cast<std::size_t>(next), problems);
        };
        flipper.quit = [&] { app.RequestQuit(); };
        app.Run();
    }
    // Planning, page building and writing all add to this one list, which is printed at the end
    // and decides the exit code.
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "contactsheet: %s\n", problem.c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "contactsheet: %zu problems\n", problems.size());
    }
    return problems.empty() ? 0 : 1;
}
