/*
 * Checks the generated art from two sides. Some tests run the generator in memory and compare its
 * files with the committed assets, with another seed's output, or with the area their own outlines
 * enclose. The others load the committed assets through the engine, pose them and build meshes, as
 * proof that the expected skins and animations exist and draw something. The name lists near the
 * top are written by hand, so a file that goes missing is noticed instead of silently dropping out
 * of the checks.
 */
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonMeshBuilder.h"
#include "tools/artgen/Generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The environment variable wins over the path compiled in under the same name, so a built test can
// be pointed at another source tree.
fs::path AssetsDir() {
    const char* env = std::getenv("LANEFIRE_SOURCE_DIR");
    return fs::path(env ? env : LANEFIRE_SOURCE_DIR) / "assets";
}

// Reads in binary mode, since newline translation would spoil the byte comparison. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// What each kind of file must offer the game.
struct Kind {
    std::string folder;
    // File names without ".json", looked up in `folder`, which is relative to the assets
    // directory.
    std::vector<std::string> members;
    std::vector<std::string> skins;
    // The first entry is the one played before drawing. An empty list means the file is drawn in
    // its setup pose.
    std::vector<std::string> animations;
};

// The characters whose files carry the three skins basic, outfit1 and outfit2.
const std::vector<std::string> Datable = {
    "Marlo", "Juniper", "Nyx", "Rook", "Sable", "Tamsin", "Odessa",   "Kit",     "Vesper", "Bramble",
    "Ziggy", "Coral",   "Hex", "Moss", "Quill", "Rhea",   "Sprocket", "Thistle", "Wren",   "Yara"};
// Used for two folders: each name needs both a gun and a crosshair file.
const std::vector<std::string> Guns = {
    "Default",  "Popper",  "Sparkler", "Zapper",      "BubbleGun", "Slingshot", "Boomstick",
    "Ricochet", "Blaster", "Twinkle",  "Thunderbolt", "Comet",     "Nova",      "Pulsar",
    "Quasar",   "Meteor",  "Aurora",   "Tempest",     "Cyclone",   "Vortex",    "Phoenix",
    "Starfall", "Prism",   "Railgun",  "Glimmer",     "Harmonic",  "Crescendo", "Fortissimo"};
const std::vector<std::string> AllCharacters = {
    "BF",     "GF",     "Marlo", "Juniper",  "Brass",   "Nyx",   "Rook",  "Sable", "Pip",
    "Tamsin", "Odessa", "Kit",   "Vesper",   "Bramble", "Ziggy", "Coral", "Hex",   "Lumen",
    "Moss",   "Quill",  "Rhea",  "Sprocket", "Thistle", "Wren",  "Yara"};
// "idle" must stay in front, because the drawing test plays the first animation of a list.
const std::vector<std::string> Sing = {"idle", "ooo", "aaa", "eee", "iii"};

// Stages are not listed here; the loading test adds them from their index file.
std::vector<Kind> Kinds() {
    return {
        {"skeletons/characters", Datable, {"basic", "outfit1", "outfit2"}, Sing},
        {"skeletons/characters", {"GF", "Brass", "Pip", "Lumen"}, {"default"}, Sing},
        {"skeletons/skins",
         {"BF_Default", "BF_Neo", "BF_Origin", "BF_Alter", "BF_Dark", "BF_Box"},
         {"default"},
         {"idle", "ooo", "aaa", "eee", "iii", "sad"}},
        {"skeletons/skins",
         {"GF_Default", "GF_Neo", "GF_Origin", "GF_Sexy", "GF_Alter", "GF_Dark"},
         {"default"},
         Sing},
        {"skeletons/guns", Guns, {"default"}, {"action", "idle"}},
        {"skeletons/crosshairs", Guns, {"default"}, {}},
        {"skeletons/effects", {"hit", "hit_perfect", "score", "bonus"}, {"default"}, {"action", "idle"}},
        {"backgrounds/dates", AllCharacters, {"default"}, {}},
    };
}

// Compares in both directions: each generated file must be committed unchanged, and each file in
// the owned folders must still be generated.
TEST(Artgen, RegeneratesTheCommittedFilesByteForByte) {
    const artgen::FileSet files = artgen::GenerateAll(artgen::CommittedSeed);
    ASSERT_FALSE(files.empty());
    std::size_t bytes = 0;
    for (const auto& [path, text] : files) {
        const fs::path committed = AssetsDir() / path;
        ASSERT_TRUE(fs::exists(committed)) << path << " is generated but not committed: run lanefire-artgen";
        // Compares inside EXPECT_TRUE so that a mismatch prints the short message and not two
        // whole files.
        EXPECT_TRUE(ReadAll(committed) == text)
            << path << " differs from the generator's output: run lanefire-artgen";
        bytes += text.size();
    }
    for (const std::string& folder : artgen::OwnedFolders()) {
        for (const auto& entry : fs::recursive_directory_iterator(AssetsDir() / folder)) {
            if (entry.is_regular_file()) {
                // The generator's paths use forward slashes, so the path on disk is brought to the
                // same form before the lookup.
                const std::string rel = fs::relative(entry.path(), AssetsDir()).generic_string();
                EXPECT_TRUE(files.count(rel)) << rel << " is committed but no longer generated";
            }
        }
    }
    EXPECT_LT(bytes, 12u * 1000 * 1000) << "generated art should stay small";
}

TEST(Artgen, OtherSeedsGiveOtherArtButTheSameFiles) {
    const artgen::FileSet a = artgen::GenerateAll(artgen::CommittedSeed), b = artgen::GenerateAll(12345);
    // Equal sizes, together with each path of `a` being found in `b`, mean that both sets hold the
    // same paths.
    ASSERT_EQ(a.size(), b.size());
    std::size_t differing = 0;
    for (const auto& [path, text] : a) {
        ASSERT_TRUE(b.count(path)) << path;
        // The comparison adds 0 or 1. One differing file is enough for the test, as some may not
        // depend on the seed.
        differing += b.at(path) != text;
    }
    EXPECT_GT(differing, 0u);
}

TEST(Artgen, EveryFileLoadsWithItsSkinsAndAnimationsAndDrawsInEverySkin) {
    std::vector<Kind> kinds = Kinds();
    std::vector<std::string> stages;
    // Holds one stage name per line. If the file cannot be read, the list stays empty and the
    // count check below fails.
    std::istringstream index(ReadAll(AssetsDir() / "backgrounds/stages/index.txt"));
    for (std::string line; std::getline(index, line);) {
        stages.push_back(line);
    }
    EXPECT_GE(stages.size(), 18u);
    kinds.push_back({"backgrounds/stages", stages, {"default"}, {"idle"}});
    for (const Kind& kind : kinds) {
        for (const std::string& member : kind.members) {
            const std::string file = kind.folder + "/" + member + ".json";
            SCOPED_TRACE(file);
            engine::SkeletonLoadResult loaded = engine::LoadSkeletonFile((AssetsDir() / file).string());
            // A file that fails to load ends the whole test, so the files after it are not tried
            // in that run.
            ASSERT_TRUE(loaded) << loaded.error;
            for (const std::string& anim : kind.animations) {
                EXPECT_NE(loaded.data->FindAnimation(anim), nullptr) << "no animation " << anim;
            }
            for (const std::string& skinName : kind.skins) {
                ASSERT_NE(loaded.data->FindSkin(skinName), nullptr) << "no skin " << skinName;
                // Skeleton and animation state are made anew for each skin, so nothing of the
                // previous pose or skin carries over.
                engine::Skeleton skeleton(loaded.data);
                ASSERT_TRUE(skeleton.SetSkin(skinName));
                engine::AnimationState state(loaded.data);
                // Calling front() on an empty list would be undefined, so kinds without animations
                // skip this. The 0.2 seconds move the pose off the first key.
                if (!kind.animations.empty()) {
                    state.SetAnimation(0, kind.animations.front(), true);
                    state.Update(0.2f);
                }
                // The order matters: the animation sets the bones' local pose, the world
                // transforms are computed from it, and the mesh is built from those.
                state.Apply(skeleton);
                skeleton.UpdateWorldTransform();
                engine::Mesh mesh;
                engine::BuildSkeletonMesh(skeleton, 1, mesh);
                // Three indices make a triangle, so more than 30 means at least eleven triangles.
                EXPECT_GT(mesh.indices.size(), 30u) << "skin " << skinName << " draws almost nothing";
            }
        }
    }
}

TEST(Artgen, OutfitsOfADatableCharacterDrawDifferently) {
    for (const std::string& member : Datable) {
        SCOPED_TRACE(member);
        engine::SkeletonLoadResult loaded =
            engine::LoadSkeletonFile((AssetsDir() / "skeletons/characters" / (member + ".json")).string());
        ASSERT_TRUE(loaded) << loaded.error;
        // A set drops duplicates, so it reaches size 3 only if each outfit differs from both
        // others.
        std::set<std::vector<float>> looks;
        for (const char* skin : {"basic", "outfit1", "outfit2"}) {
            engine::Skeleton skeleton(loaded.data);
            skeleton.SetSkin(skin);
            skeleton.UpdateWorldTransform();
            engine::Mesh mesh;
            engine::BuildSkeletonMesh(skeleton, 1, mesh);
            // Position and colour of each vertex in order. No animation is applied, so the pose is
            // the same for the three skins and a difference comes from the skin itself.
            std::vector<float> signature;
            for (const engine::MeshVertex& v : mesh.vertices) {
                signature.insert(signature.end(),
                                 {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b});
            }
            looks.insert(signature);
        }
        EXPECT_EQ(looks.size(), 3u);
    }
}

// A self-crossing outline cannot be ear-clipped and is fanned instead, which paints far outside
// the shape (hair over the eyes, say). Catch it by comparing the filled area with the outline's.
TEST(Artgen, NoPolygonCrossesItself) {
    const artgen::FileSet files = artgen::GenerateAll(artgen::CommittedSeed);
    for (const auto& [path, text] : files) {
        // The length is tested first, because size() - 5 would wrap around on a shorter path and
        // make substr throw.
        if (path.size() < 5 || path.substr(path.size() - 5) != ".json") {
            continue;
        }
        const nlohmann::json doc = nlohmann::json::parse(text);
        for (const auto& [skin, slots] : doc["skins"].items()) {
            for (const auto& [slot, attachments] : slots.items()) {
                for (const auto& [name, shape] : attachments.items()) {
                    if (shape["type"] != "polygon") {
                        continue;
                    }
                    // Without its outline the shape yields fill triangles and their fringe, so no
                    // stroke is counted as filled area.
                    nlohmann::json fill = shape;
                    fill.erase("outline");
                    fill.erase("outlineWidth");
                    // The smallest document that can carry the shape: one bone, one slot, one
                    // skin. The brace depth matters, as an extra level turns an object into an
                    // array holding that object.
                    const nlohmann::json one = {
                        {"bones", {{{"name", "root"}}}},
                        {"slots", {{{"name", "s"}, {"bone", "root"}, {"attachment", "a"}}}},
                        {"skins", {{"default", {{"s", {{"a", fill}}}}}}}};
                    const engine::SkeletonLoadResult loaded = engine::LoadSkeletonData(one.dump(), path);
                    ASSERT_TRUE(loaded) << loaded.error;
                    const engine::Attachment& a = loaded.data->attachments.front();
                    double filled = 0;
                    // Written as i + 2 < size so that an empty index list ends the loop at once;
                    // size - 2 would wrap around.
                    for (std::size_t i = 0; i + 2 < a.indices.size(); i += 3) {
                        const auto& p0 = a.vertices[a.indices[i]];
                        const auto& p1 = a.vertices[a.indices[i + 1]];
                        const auto& p2 = a.vertices[a.indices[i + 2]];
                        if (p0.extrude.Length() + p1.extrude.Length() + p2.extrude.Length() > 0) {
                            continue; // the anti-aliasing fringe
                        }
                        filled +=
                            std::abs((p1.position.x - p0.position.x) * (p2.position.y - p0.position.y) -
                                     (p2.position.x - p0.position.x) * (p1.position.y - p0.position.y)) /
                            2;
                    }
                    const auto& pts = shape["points"];
                    // The points are a flat list x0, y0, x1, y1 and so on, so there are half as
                    // many points as numbers.
                    const std::size_t n = pts.size() / 2;
                    double outline = 0;
                    for (std::size_t i = 0; i < n; ++i) {
                        const std::size_t j = (i + 1) % n;
                        // The shoelace sum, twice the signed area. A square with sides of 2 gives
                        // 8, so area 4. With two corners swapped into a bow tie the halves cancel
                        // to 0, while a fan over the same points fills 4.
                        outline += pts[2 * i].get<double>() * pts[2 * j + 1].get<double>() -
                                   pts[2 * j].get<double>() * pts[2 * i + 1].get<double>();
                    }
                    // Allows 5 percent and a small constant for rounding. The check is one-sided:
                    // filling less than the outline encloses does not fail.
                    EXPECT_LE(filled, std::abs(outline) / 2 * 1.05 + 1e-3)
                        << path << ": " << skin << "/" << slot << "/" << name << " crosses itself";
                }
            }
        }
    }
}

} // namespace
