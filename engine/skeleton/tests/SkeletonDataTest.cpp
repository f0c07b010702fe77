/*
 * Tests the data side of skeletons: loading JSON, evaluating key curves and turning shapes into
 * triangles. The loader tests check the shared rig document field by field, then feed a table of
 * documents with one fault each through a parameterised test, then damaged bytes. The curve and
 * tessellator tests compare results with values worked out by hand, such as a shape's area or its
 * distance from the centre. Tests share no mutable state, so they can run alone or in any order.
 */
#include "TestSkeletons.h"
#include "engine/skeleton/Curve.h"
#include "engine/skeleton/ShapeTessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace engine;

TEST(SkeletonData, LoadsBonesSlotsSkinsAndAnimations) {
    auto data = testdata::LoadRig();
    // ASSERT stops the test here, since the lines below dereference `data` and index its bones;
    // the EXPECT checks let it go on.
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are held as indices into `bones`: arm is bone 2 and its parent, body, is bone 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[2].setup.rotation, 90);
    // The arm slot's colour is "#ffffff80", and hex 80 is 128 of 255, about 0.502.
    EXPECT_FLOAT_EQ(data->slots[2].color.a, 128 / 255.0f);
    ASSERT_NE(data->FindSkin("outfit1"), nullptr);
    EXPECT_EQ(data->skins[0].name, "default");
    EXPECT_FLOAT_EQ(data->FindAnimation("slide")->duration, 2);    // the last key
    EXPECT_FLOAT_EQ(data->FindAnimation("flash")->duration, 0.5f); // given
    EXPECT_EQ(data->FindAnimation("nope"), nullptr);
}

// One row of the error table. `label` becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores, as gtest requires.
struct BrokenCase {
    const char* label;
    std::string json;
    const char* fragment; // the field and the problem the message must name
};

class SkeletonDataErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SkeletonDataErrors, NameTheFileAndField) {
    SkeletonLoadResult r = LoadSkeletonData(GetParam().json, "chars/bf.json");
    ASSERT_FALSE(r);
    // `rfind` with position 0 can match only at the start, so this is a "starts with" test: the
    // name passed to the loader must lead the message.
    EXPECT_EQ(r.error.rfind("chars/bf.json: ", 0), 0u) << r.error;
    // A substring match, so a row may give just the field path, as "bones[0].parent" does, and
    // leave the wording free.
    EXPECT_NE(r.error.find(GetParam().fragment), std::string::npos) << r.error;
}

// Wraps bone objects into a whole document. `rest` is pasted after the bones array, so it must
// bring its own leading comma or the JSON itself would be broken and the row would test the wrong
// error.
static std::string Doc(const std::string& bones, const std::string& rest = "") {
    return "{\"bones\": [" + bones + "]" + rest + "}";
}

// Each row breaks one rule, and its fragment shows how paths are written: names joined by dots,
// array positions in brackets. A parent must come before its child even if it exists later in the
// list. Key times may not go back: 1 then 0.5 is reported at key [1], the later one. 1e20 would
// fit in a float, so the accepted range is narrower than the type's. The last lambda turns the
// label into the test name.
INSTANTIATE_TEST_SUITE_P(
    Table, SkeletonDataErrors,
    ::testing::Values(
        BrokenCase{"MissingParent", Doc(R"({"name":"a"},{"name":"b","parent":"zz"})"),
                   "bones[1].parent: unknown bone \"zz\""},
        BrokenCase{"ChildBeforeParent", Doc(R"({"name":"b","parent":"a"},{"name":"a"})"), "bones[0].parent"},
        BrokenCase{"NoBones", "{\"slots\": []}", "bones: missing"},
        BrokenCase{"DuplicateBone", Doc(R"({"name":"a"},{"name":"a"})"), "bones[1].name: duplicate"},
        BrokenCase{"BadNumber", Doc(R"({"name":"a","x":"left"})"), "bones[0].x: expected a number"},
        BrokenCase{"HugeNumber", Doc(R"({"name":"a","y":1e20})"), "bones[0].y: number out of range"},
        BrokenCase{"UnknownSlotBone", Doc(R"({"name":"a"})", R"(,"slots":[{"name":"s","bone":"b"}])"),
                   "slots[0].bone: unknown bone \"b\""},
        BrokenCase{"BadColour", Doc(R"({"name":"a"})", R"(,"slots":[{"name":"s","bone":"a","color":"#12"}])"),
                   "slots[0].color"},
        BrokenCase{"SetupAttachmentInNoSkin",
                   Doc(R"({"name":"a"})", R"(,"slots":[{"name":"s","bone":"a","attachment":"hat"}])"),
                   "slots[0].attachment: no skin has an attachment \"hat\""},
        BrokenCase{"SkinUnknownSlot", Doc(R"({"name":"a"})", R"(,"skins":{"basic":{"hat":{}}})"),
                   "skins.basic.hat: unknown slot"},
        BrokenCase{
            "SkinUnknownAttachmentType",
            Doc(R"({"name":"a"})",
                R"(,"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"x":{"type":"star"}}}})"),
            "skins.default.s.x.type: unknown attachment type"},
        BrokenCase{
            "PolygonTooFewPoints",
            Doc(R"({"name":"a"})",
                R"(,"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"x":{"type":"polygon","points":[0,0,1,1]}}}})"),
            "skins.default.s.x.points"},
        BrokenCase{
            "PerPointColoursCount",
            Doc(R"({"name":"a"})",
                R"(,"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"x":{"type":"polygon","points":[0,0,1,0,0,1],"colors":["#ffffff"]}}}})"),
            "skins.default.s.x.colors: expected one colour per point"},
        BrokenCase{"AnimationUnknownBone",
                   Doc(R"({"name":"a"})", R"(,"animations":{"idle":{"bones":{"leg":{}}}})"),
                   "animations.idle.bones.leg: unknown bone"},
        BrokenCase{"AnimationUnknownTimeline",
                   Doc(R"({"name":"a"})", R"(,"animations":{"idle":{"bones":{"a":{"shear":[{"time":0}]}}}})"),
                   "animations.idle.bones.a.shear: unknown bone timeline"},
        BrokenCase{"KeysOutOfOrder",
                   Doc(R"({"name":"a"})",
                       R"(,"animations":{"idle":{"bones":{"a":{"rotate":[{"time":1},{"time":0.5}]}}}})"),
                   "animations.idle.bones.a.rotate[1].time: keys must be in time order"},
        BrokenCase{"BadCurve",
                   Doc(R"({"name":"a"})",
                       R"(,"animations":{"idle":{"bones":{"a":{"rotate":[{"time":0,"curve":[2,0,1,1]}]}}}})"),
                   "animations.idle.bones.a.rotate[0].curve: x1 and x2"},
        BrokenCase{
            "AttachmentKeyUnknownName",
            Doc(R"({"name":"a"})",
                R"(,"slots":[{"name":"s","bone":"a"}],"animations":{"idle":{"slots":{"s":{"attachment":[{"time":0,"name":"o"}]}}}})"),
            "animations.idle.slots.s.attachment[0].name: no skin has an attachment \"o\""},
        BrokenCase{"NonObjectRoot", "[1, 2, 3]", "expected an object at the top level"},
        BrokenCase{"TruncatedJson", std::string(testdata::RigJson).substr(0, 200), "not valid JSON"},
        BrokenCase{"Empty", "", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SkeletonData, AnyBytesGiveDataOrAnErrorNeverACrash) {
    const std::string valid = testdata::RigJson;
    // The full length is left out, and the document's last character is its closing brace, so each
    // prefix tried is incomplete and must be refused. The step of 7 keeps the number of loads
    // down.
    for (std::size_t cut = 0; cut < valid.size(); cut += 7) {
        EXPECT_FALSE(LoadSkeletonData(valid.substr(0, cut), "cut.json")) << cut;
    }
    // A fixed seed makes the same mutants on each run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    const std::string alphabet = "{}[]\",:0123456789.-e#abcfnrtu \n\\";
    for (int i = 0; i < 2000; ++i) {
        std::string doc = valid;
        for (int m = 0; m < 3; ++m) {
            // Up to three bytes change, fewer if a position repeats or the same character is
            // drawn. The alphabet is mostly JSON syntax and digits, so many mutants get past the
            // first bytes.
            doc[rng() % doc.size()] = alphabet[rng() % alphabet.size()];
        }
        SkeletonLoadResult r = LoadSkeletonData(doc, "mutant.json");
        // A mutant may still be a valid document, so success is accepted as well as an error that
        // leads with the name.
        EXPECT_TRUE(r || r.error.rfind("mutant.json: ", 0) == 0) << r.error;
    }
    // Nesting this deep would exhaust the stack of a parser that recursed without a limit.
    EXPECT_FALSE(LoadSkeletonData(std::string(100000, '['), "deep.json"));
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    EXPECT_FALSE(LoadSkeletonData(std::string("\0\xff\xfe{", 4), "binary.json"));
}

TEST(Curve, BezierMatchesClosedForms) {
    const Curve identity = Curve::Bezier(1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f); // x(s) = y(s) = s
    const Curve easeInOut = Curve::Bezier(0.42f, 0, 0.58f, 1);
    // Twenty additions of 0.05f can land slightly above 1, so the bound has some slack to keep the
    // end point in the loop.
    for (float t = 0; t <= 1.0001f; t += 0.05f) {
        EXPECT_NEAR(identity.Apply(t), t, 1e-4f) << t;
        // Symmetric control points give a curve symmetric about (0.5, 0.5).
        EXPECT_NEAR(easeInOut.Apply(t) + easeInOut.Apply(1 - t), 1.0f, 1e-4f) << t;
    }
    EXPECT_LT(easeInOut.Apply(0.2f), 0.2f); // slow start
    // A stepped curve holds the earlier key's value until the very end of the interval, then
    // jumps.
    EXPECT_FLOAT_EQ(Curve{CurveType::Stepped}.Apply(0.99f), 0);
    EXPECT_FLOAT_EQ(Curve{CurveType::Stepped}.Apply(1), 1);
}

namespace {

// Signed: positive when `b` lies counter-clockwise from `a` with y up. Its size is twice the area
// of the triangle the two vectors span.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Area covered by the opaque triangles (the fill), counted once each.
float OpaqueArea(const Attachment& a) {
    float area = 0;
    for (std::size_t i = 0; i < a.indices.size(); i += 3) {
        const ShapeVertex& p = a.vertices[a.indices[i]];
        const ShapeVertex& q = a.vertices[a.indices[i + 1]];
        const ShapeVertex& r = a.vertices[a.indices[i + 2]];
        // Fringe triangles have at least one transparent corner, so asking for three opaque ones
        // leaves them out of the sum.
        if (p.color.a > 0 && q.color.a > 0 && r.color.a > 0) {
            // `fabs` makes the winding irrelevant. Overlapping triangles both count, so covering a
            // region twice raises the total.
            area += std::fabs(Cross(q.position - p.position, r.position - p.position)) * 0.5f;
        }
    }
    return area;
}

} // namespace

// The corner at (1,1) is concave, so a plain fan is not enough: from (0,2) in the reversed order,
// its triangles add up to 0.5 + 0.5 + 1 + 2 = 4 instead of 3.
TEST(ShapeTessellator, ConcaveFillCoversExactlyItsAreaInEitherWinding) {
    // An L shape of area 3, given clockwise and counter-clockwise.
    std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (int pass = 0; pass < 2; ++pass) {
        Attachment a;
        TessellateClosedShape(l, std::vector<Color>(l.size(), Color::White()), {}, a);
        EXPECT_NEAR(OpaqueArea(a), 3.0f, 1e-4f);
        // Every fringe vertex is transparent and points away from the shape's centre region.
        for (const ShapeVertex& v : a.vertices) {
            if (v.extrude != Vector2{0, 0}) {
                EXPECT_EQ(v.color.a, 0);
            }
        }
        // The second pass sees the same outline with the opposite winding.
        std::reverse(l.begin(), l.end());
    }
}

TEST(ShapeTessellator, FringesPointOutwardsAndOutlineIsCentredOnTheEdge) {
    const std::vector<Vector2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Attachment a;
    TessellateClosedShape(square, std::vector<Color>(4, Color::White()), {true, Color::Black(), 0.5f}, a);
    for (const ShapeVertex& v : a.vertices) {
        // The larger of |x| and |y| is constant along a centred square's outline: 1 on the edge
        // itself.
        const float r = std::max(std::fabs(v.position.x), std::fabs(v.position.y));
        if (v.extrude != Vector2{0, 0}) {
            // A positive dot product with the position means the vertex is pushed away from the
            // centre.
            const bool outwards = v.extrude.x * v.position.x + v.extrude.y * v.position.y > 0;
            EXPECT_EQ(outwards, r > 1) << v.position.x << "," << v.position.y; // outer fringe out, inner in
        }
        // The outline is 0.5 wide and centred on the edge, so its borders lie at 1 - 0.25 and 1 +
        // 0.25. Positions are checked before any extrusion is applied.
        EXPECT_TRUE(std::fabs(r - 1) < 1e-5f || std::fabs(r - 0.75f) < 1e-5f || std::fabs(r - 1.25f) < 1e-5f)
            << r;
    }
}
