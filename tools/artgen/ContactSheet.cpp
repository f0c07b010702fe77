#include "tools/artgen/ContactSheet.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonMeshBuilder.h"
#include "tools/artgen/Rasterizer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace artgen {

namespace {

float SampleTime(const engine::Animation& a) {
    if (a.name == "idle") {
        return std::min(0.25f, a.duration * 0.5f);
    }
    if (a.name == "sad") {
        return 0.4f;
    }
    return std::min(0.12f, a.duration);
}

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

} // namespace

std::string RenderContactSheet(const SheetRequest& req) {
    struct Row {
        std::shared_ptr<const engine::SkeletonData> data;
        std::string file, skin;
    };
    std::vector<Row> rows;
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
    Canvas sheet(int(columns) * cw, int(rows.size()) * (ch + labelH), engine::Color::Hex(0x1b1733));
    std::string labels;
    engine::Mesh mesh;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        engine::Skeleton skeleton(row.data);
        // One scale for the whole row, from the bounds of every pose in it (an effect's setup
        // pose may be invisible and draw nothing).
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float hi[2] = {-lo[0], -lo[1]};
        for (std::size_t c = 0; c <= row.data->animations.size(); ++c) {
            Pose(skeleton, row.data, row.skin, c == 0 ? nullptr : &row.data->animations[c - 1], mesh, 0);
            for (const auto& v : mesh.vertices) {
                lo[0] = std::min(lo[0], v.position.x);
                hi[0] = std::max(hi[0], v.position.x);
                lo[1] = std::min(lo[1], v.position.y);
                hi[1] = std::max(hi[1], v.position.y);
            }
        }
        if (lo[0] > hi[0]) {
            lo[0] = lo[1] = -1;
            hi[0] = hi[1] = 1;
        }
        const float scale = std::min(cw / (hi[0] - lo[0]), ch / (hi[1] - lo[1])) * 0.8f;
        const float cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
        for (std::size_t c = 0; c < columns; ++c) {
            const engine::Animation* anim = nullptr;
            if (c > 0) {
                if (c - 1 >= row.data->animations.size()) {
                    break;
                }
                anim = &row.data->animations[c - 1];
            }
            Pose(skeleton, row.data, row.skin, anim, mesh, 1.0f / scale);
            Canvas cell(cw, ch, (c + r) % 2 ? engine::Color::Hex(0x2a2347) : engine::Color::Hex(0x241e3e));
            cell.Draw(mesh, scale, cw / 2.0f - cx * scale, ch / 2.0f + cy * scale);
            const int x = int(c) * cw, y = int(r) * (ch + labelH) + labelH;
            sheet.Blit(cell, x, y);
            std::string label =
                c == 0 ? row.file.substr(row.file.find_last_of('/') + 1) + " " + row.skin : anim->name;
            labels +=
                " -annotate +" + std::to_string(x + 3) + "+" + std::to_string(y - 3) + " '" + label + "'";
        }
    }
    const std::string ppm = req.outPng + ".ppm";
    if (!sheet.WritePpm(ppm)) {
        return "cannot write " + ppm;
    }
    const std::string cmd =
        "convert '" + ppm + "' -fill white -pointsize 11" + labels + " '" + req.outPng + "'";
    if (std::system(cmd.c_str()) != 0) {
        return "convert failed: " + cmd.substr(0, 200);
    }
    std::remove(ppm.c_str());
    return {};
}

} // namespace artgen
