/*
 * Tests a live skeleton from pose to mesh: bone world transforms, skin lookup per slot, and the
 * final vertices. Expected positions are derived from the rig's own numbers. A pose or scale
 * change is followed by UpdateWorldTransform before bones are read or a mesh is built.
 */
#include "engine/skeleton/Skeleton.h"
#include "TestSkeletons.h"
#include "engine/skeleton/SkeletonMeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

TEST(Skeleton, TwoBoneChainWorldTransformMatchesClosedForm) {
    auto r = LoadSkeletonData(R"({"bones": [{"name": "upper", "x": 10, "scaleX": 2},
                                           {"name": "lower", "parent": "upper", "x": 5, "rotation": 30}]})",
                              "chain.json");
    ASSERT_TRUE(r) << r.error;
    Skeleton skeleton(r.data);
    for (float rot = 0; rot < 360; rot += 15) {
        skeleton.GetPose().bones[0].rotation = rot;
        skeleton.UpdateWorldTransform();
        // For a quarter turn the origin is (10,0) + (0,10) = (10,10): the parent's scale of 2 has
        // already stretched the offset 5 to 10.
        const BoneWorld& lower = skeleton.BoneWorlds()[1];
        // upper = T(10,0) R(rot) S(2,1); lower's origin is upper applied to (5,0).
        const Vector2 origin = Vector2{10, 0} + Rotate({10, 0}, rot);
        EXPECT_NEAR(lower.worldX, origin.x, 1e-4f) << rot;
        EXPECT_NEAR(lower.worldY, origin.y, 1e-4f) << rot;
        // A point one unit along lower's x: R(rot) S(2,1) R(30) (1,0).
        const Vector2 along = lower.Apply({1, 0}) - origin;
        const Vector2 r30 = Rotate({1, 0}, 30);
        // The parent's scale acts after the child's rotation, so (0.866, 0.5) becomes (1.732,
        // 0.5). This shear changes the direction as well as the length, so adding up angles and
        // multiplying scales would not reproduce it.
        const Vector2 expected = Rotate({r30.x * 2, r30.y}, rot);
        EXPECT_NEAR(along.x, expected.x, 1e-4f) << rot;
        EXPECT_NEAR(along.y, expected.y, 1e-4f) << rot;
    }
}

TEST(Skeleton, SkinByNameSwitchesAttachmentsAndUnknownSkinIsRefused) {
    auto data = testdata::LoadRig();
    Skeleton skeleton(data);
    // Kept as pointers so that later checks can compare identity, not just equal contents. No skin
    // has been set yet, and the default one's attachments are already in use.
    const Attachment* defaultTorso = skeleton.SlotAttachment(0);
    const Attachment* hand = skeleton.SlotAttachment(2);
    ASSERT_NE(defaultTorso, nullptr);
    EXPECT_EQ(defaultTorso->vertices.front().color, Color(1, 0, 0));

    EXPECT_TRUE(skeleton.SetSkin("outfit1"));
    const Attachment* outfitTorso = skeleton.SlotAttachment(0);
    ASSERT_NE(outfitTorso, nullptr);
    EXPECT_NE(outfitTorso, defaultTorso);
    EXPECT_EQ(outfitTorso->vertices.front().color, Color(0, 0, 1));
    EXPECT_EQ(skeleton.SlotAttachment(2), hand); // not in outfit1: the default skin's

    EXPECT_FALSE(skeleton.SetSkin("outfit9"));
    // A refused name leaves the current skin in place.
    EXPECT_EQ(skeleton.GetSkin()->name, "outfit1");
    EXPECT_TRUE(skeleton.SetSkin("default"));
    EXPECT_EQ(skeleton.SlotAttachment(0), defaultTorso);
}

TEST(SkeletonMesh, SlotsInOrderTintedAndFringesOutwardsEvenWhenMirrored) {
    auto data = testdata::LoadRig();
    // A scale of -1 reverses the triangles' winding and mirrors x, while y stays as it was, so
    // both passes expect the same height.
    for (float flip : {1.0f, -1.0f}) {
        Skeleton skeleton(data);
        skeleton.scaleX = flip;
        skeleton.UpdateWorldTransform();
        Mesh mesh;
        BuildSkeletonMesh(skeleton, 2.0f, mesh);
        // Vertices are appended slot by slot, so these sizes give each slot's range in the mesh:
        // the hand starts at torso + mouth.
        const std::size_t torso = skeleton.SlotAttachment(0)->vertices.size();
        const std::size_t mouth = skeleton.SlotAttachment(1)->vertices.size();
        const std::size_t hand = skeleton.SlotAttachment(2)->vertices.size();
        ASSERT_EQ(mesh.vertices.size(), torso + mouth + hand);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(),
                                [&](std::uint32_t i) { return i < mesh.vertices.size(); }));
        // Torso: 10 wide with a 1-wide outline, so the outer fringe reaches 5 + 0.5 + feather.
        float reach = 0;
        for (std::size_t i = 0; i < torso; ++i) {
            reach = std::max(reach, std::fabs(mesh.vertices[i].position.x));
        }
        // 5 + 0.5 + 2, where 2 is the feather passed to BuildSkeletonMesh. Fringes turned inwards
        // by the mirroring would fall short of this.
        EXPECT_NEAR(reach, 7.5f, 1e-4f) << flip;
        // The arm slot is half transparent; its hand sits at arm + 10 along the arm, turned 90°: up.
        float top = -1e9f;
        for (std::size_t i = torso + mouth; i < mesh.vertices.size(); ++i) {
            // Slot alpha is 128/255, about 0.502, and fringe vertices are lower still.
            EXPECT_LE(mesh.vertices[i].color.a, 0.51f);
            top = std::max(top, mesh.vertices[i].position.y);
        }
        // body y + hand offset + radius + feather, the feather lengthened by the 32-gon's miter
        EXPECT_NEAR(top, 10 + 10 + 2 + 2 / std::cos(3.14159265f / 32), 1e-3f);
    }
}
