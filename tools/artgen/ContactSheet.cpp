/*
 * Draws skeleton files as a grid of posed thumbnails and saves it as a PNG, with a row for each
 * file and skin, the setup pose first and then one column per animation. Files are loaded first
 * because the row and column counts fix the sheet's size. Each row is then posed twice: once to
 * measure its bounds, and again to draw at the scale those bounds give. The raster goes to a
 * temporary PPM, and ImageMagick's convert adds the labels gathered during drawing and writes the
 * PNG.
 */
#include "tools/artgen/ContactSheet.h"

#include "engine/render/raster/SoftwareRasterDevice.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonMeshBuilder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace artgen {

namespace {

// Chooses a moment, in seconds, at which the pose shows some movement. Short animations are
// clamped to their length: an "idle" of 0.1 is sampled at 0.05, and an "action" of 0.25 at 0.12.
float SampleTime(const engine::Animation& a) {
    if (a.name == "idle") {
        return std::min(0.25f, a.duration * 0.5f);
    }
    if (a.name == "sad") {
        return 0.4f;
    }
    return std::min(0.12f, a.duration);
}

// Leaves in `mesh` the triangles of one pose; a null `anim` gives the setup pose. The skeleton is
// shared by all the poses of a row, so it is reset first and gets a new AnimationState, which
// keeps one column's pose from leaking into the next. World transforms are updated after the
// animation is applied and before the mesh is built, so that the mesh sees the animated bones.
void Pose(engine::Skeleton& skeleton, const std::shared_ptr<const engine::SkeletonData>& data,
          const std::string& skin, const engine::Animation* anim, engine::Mesh& mesh, float feather) {
    skeleton.SetToSetupPose();
    skeleton.SetSkin(skin);
    engine::AnimationState state(data);
    if (anim) {
        state.SetAnimation(0, anim->name, true);
        state.Update(SampleTime(*anim));
        state.Apply(skeleton);
    }
    skeleton.UpdateWorldTransform();
    mesh.Clear();
    engine::BuildSkeletonMesh(skeleton, feather, mesh);
}

// Fills `rect` (sheet pixels) with `color`.
void FillRect(engine::SoftwareRasterDevice& device, const engine::Rect& rect, engine::Color color) {
    const engine::RenderVertex corners[4] = {{{rect.XMin(), rect.YMin()}, color, {}},
                                             {{rect.XMax(), rect.YMin()}, color, {}},
                                             {{rect.XMax(), rect.YMax()}, color, {}},
                                             {{rect.XMin(), rect.YMax()}, color, {}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    device.DrawTriangles(0, corners, quad);
}

// Draws `mesh` (skeleton units, y up) mapped by sheet = (x * scale + ox, oy - y * scale).
void DrawMesh(engine::SoftwareRasterDevice& device, const engine::Mesh& mesh, float scale, float ox, float oy,
              std::vector<engine::RenderVertex>& scratch) {
    scratch.clear();
    for (const engine::MeshVertex& v : mesh.vertices) {
        scratch.push_back({{v.position.x * scale + ox, oy - v.position.y * scale}, v.color, {}});
    }
    device.DrawTriangles(0, scratch, mesh.indices);
}

// Binary PPM (P6) of the frame: its colour bytes without alpha.
bool WritePpm(const engine::SoftwareRasterDevice& device, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", device.Width(), device.Height());
    const std::uint8_t* rgba = device.Bytes();
    // The cast comes first so that the product is computed in size_t rather than int.
    std::vector<std::uint8_t> rgb(std::size_t(device.Width()) * device.Height() * 3);
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    // fclose is called before `ok` is looked at, so the file is closed even after a short write,
    // and an error while flushing also counts as failure.
    return std::fclose(f) == 0 && ok;
}

// A label as ImageMagick's -annotate takes it literally: "%" starts an escape and a leading "@"
// reads the text from a file, so both are escaped (labels come from file and animation names).
std::string LiteralLabel(const std::string& label) {
    std::string out = !label.empty() && label[0] == '@' ? "\\" : "";
    for (char c : label) {
        out += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return out;
}

// Runs `args` (args[0] found on the PATH) with no shell between, so no name in them can change
// the command; its exit status, or -1 when it cannot be started.
int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        // These pointers borrow the strings in `args`, which must stay alive and unchanged until
        // the spawn call returns.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    // A child that was ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Works in three stages: load every file and list the rows, draw the cells while collecting label
// arguments, then hand both to convert. The first file that fails to load ends the call with its
// error, before anything is drawn or written.
std::string RenderContactSheet(const SheetRequest& req) {
    struct Row {
        std::shared_ptr<const engine::SkeletonData> data;
        std::string file, skin;
    };
    std::vector<Row> rows;
    // Starts at one for the setup pose, which is also why each file counts its animations plus
    // one.
    std::size_t columns = 1;
    for (const std::string& file : req.files) {
        engine::SkeletonLoadResult loaded = engine::LoadSkeletonFile(req.assetsDir + "/" + file);
        if (!loaded) {
            return loaded.error;
        }
        columns = std::max(columns, loaded.data->animations.size() + 1);
        for (const engine::Skin& skin : loaded.data->skins) {
            if (skin.name == "default" && loaded.data->skins.size() > 1) {
                continue; // datable characters: default only holds the shared body parts
            }
            rows.push_back({loaded.data, file, skin.name});
        }
    }
    const int cw = req.cellWidth, ch = req.cellHeight, labelH = 14;
    // Each row is a label strip with a cell below it. With the default cell size, 2 rows and 3
    // animations give 4 * 170 = 680 by 2 * (210 + 14) = 448 pixels.
    engine::SoftwareRasterDevice sheet(int(columns) * cw, int(rows.size()) * (ch + labelH));
    sheet.Clear(engine::Color::Hex(0x1b1733));
    // convert handles its arguments in order: the input image, the text settings, one -annotate
    // per cell, and the output name, which has to be appended last.
    std::vector<std::string> convert = {"convert", req.outPng + ".ppm", "-fill", "white", "-pointsize", "11"};
    engine::Mesh mesh;
    std::vector<engine::RenderVertex> scratch;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        engine::Skeleton skeleton(row.data);
        // One scale for the whole row, from the bounds of every pose in it (an effect's setup
        // pose may be invisible and draw nothing).
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float hi[2] = {-lo[0], -lo[1]};
        for (std::size_t c = 0; c <= row.data->animations.size(); ++c) {
            // The feather is 0 here because its real width depends on the scale being worked out.
            Pose(skeleton, row.data, row.skin, c == 0 ? nullptr : &row.data->animations[c - 1], mesh, 0);
            for (const auto& v : mesh.vertices) {
                lo[0] = std::min(lo[0], v.position.x);
                hi[0] = std::max(hi[0], v.position.x);
                lo[1] = std::min(lo[1], v.position.y);
                hi[1] = std::max(hi[1], v.position.y);
            }
        }
        // The limits are still crossed when no pose produced a vertex. A 2 by 2 box around the
        // origin then stands in, so the scale stays finite.
        if (lo[0] > hi[0]) {
            lo[0] = lo[1] = -1;
            hi[0] = hi[1] = 1;
        }
        // The tighter direction decides, and 0.8 leaves a margin. Bounds of 340 by 420 in a 170 by
        // 210 cell give 0.5 * 0.8 = 0.4.
        const float scale = std::min(cw / (hi[0] - lo[0]), ch / (hi[1] - lo[1])) * 0.8f;
        const float cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
        for (std::size_t c = 0; c < columns; ++c) {
            const engine::Animation* anim = nullptr;
            if (c > 0) {
                // A row with fewer animations than the widest one leaves its remaining cells as
                // bare background.
                if (c - 1 >= row.data->animations.size()) {
                    break;
                }
                anim = &row.data->animations[c - 1];
            }
            // One sheet pixel expressed in skeleton units, so edges are feathered equally whatever
            // the row's scale.
            Pose(skeleton, row.data, row.skin, anim, mesh, 1.0f / scale);
            const int x = int(c) * cw, y = int(r) * (ch + labelH) + labelH;
            const engine::Rect cell{float(x), float(y), float(cw), float(ch)};
            // Keeps a pose from spilling into neighbouring cells or the label strips.
            sheet.SetClipRect(cell);
            FillRect(sheet, cell, (c + r) % 2 ? engine::Color::Hex(0x2a2347) : engine::Color::Hex(0x241e3e));
            // The offsets put the centre of the row's bounds in the middle of the cell; `cy` is
            // added because y is flipped.
            DrawMesh(sheet, mesh, scale, x + cw / 2.0f - cx * scale, y + ch / 2.0f + cy * scale, scratch);
            // A path without a slash works too: npos + 1 wraps to 0, so the whole name is kept.
            const std::string label =
                c == 0 ? row.file.substr(row.file.find_last_of('/') + 1) + " " + row.skin : anim->name;
            // `y` is the top of the cell, so 3 pixels above it places the text in the label strip.
            convert.insert(convert.end(),
                           {"-annotate", "+" + std::to_string(x + 3) + "+" + std::to_string(y - 3),
                            LiteralLabel(label)});
        }
    }
    const std::string ppm = req.outPng + ".ppm";
    if (!WritePpm(sheet, ppm)) {
        return "cannot write " + ppm;
    }
    convert.push_back(req.outPng);
    const int status = Run(convert);
    // The temporary image is removed whether or not convert succeeded.
    std::remove(ppm.c_str());
    if (status != 0) {
        return status < 0 ? "cannot run ImageMagick's convert" : "convert failed writing " + req.outPng;
    }
    return {};
}

} // namespace artgen
