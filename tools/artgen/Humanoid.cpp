/*
 * Assembles a whole figure from a Look. Build lays out the bones, declares the slots on them, puts
 * the bare body and the face under shared names, then dresses the figure once per skin and adds
 * the animations. The steps all write to the member doc, and their order matters: slots are
 * checked against bones that must already exist. Bones and limb shapes take their lengths from the
 * same helpers, so they stay in step when the Look changes.
 */
#include "tools/artgen/Humanoid.h"

#include "tools/artgen/Props.h"

namespace artgen {

// The look is copied, but body stays a reference, so the HumanoidData must outlive this object.
Humanoid::Humanoid(const Look& look_, const HumanoidData& body_) : look(look_), body(body_) {}

Json Humanoid::Build() {
    Rig();
    DeclareSlots();
    // front() needs at least one skin in the look. The bare body is put once, under "default";
    // clothes, extras and props repeat per skin.
    Body("default", look.skins.front().second);
    if (look.robot) {
        RobotFace();
    } else {
        Face();
        Hair();
    }
    for (const auto& [skin, outfit] : look.skins) {
        Clothes(skin, outfit);
        Extras(skin, outfit);
        for (const PropUse& prop : look.props) {
            std::vector<Rgb> colors;
            for (const SkinColor& color : prop.colors) {
                colors.push_back(color.For(skin));
            }
            prop.kind->draw(*this, skin, outfit, prop.hand, colors);
        }
    }
    Animations();
    return doc.ToJson();
}

void Humanoid::Rig() {
    const double L = look.legLen, T = look.torsoH, Hy = HeadRy();
    doc.Bone("root", "", 0, 0, 0, look.rootScale, look.rootScale);
    doc.Bone("hip", "root", 0, L);
    doc.Bone("torso", "hip", 0, 0);
    doc.Bone("neck", "torso", 0, T - 2);
    doc.Bone("head", "neck", 0, 6 + Hy * 0.92);
    doc.Bone("eyes", "head", 0, -Hy * 0.08);
    doc.Bone("mouth", "head", 0, -Hy * 0.47);
    doc.Bone("hairB", "head", 0, Hy * 0.3);
    doc.Bone("hatB", "head", 0, Hy * 0.55);
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        const std::string n = side == 0 ? "L" : "R";
        const double armRot = side == 0 ? -100 : -80, bend = side == 0 ? 8 : -8;
        doc.Bone("upperArm" + n, "torso", s * (look.shoulderW / 2 - look.limb * 0.45), T - 9, armRot);
        doc.Bone("lowerArm" + n, "upperArm" + n, UpperArm(), 0, bend);
        // Undoes the turns of both arm bones so the hand starts unrotated: on the left, -100 + 8 +
        // 92 = 0. The foot's 90 does the same for the leg: -93 + 3 + 90 = 0.
        doc.Bone("hand" + n, "lowerArm" + n, LowerArm(), 0, -(armRot + bend));
        doc.Bone("thigh" + n, "hip", s * look.hipW * 0.22, 2, -90 + s * 3);
        doc.Bone("shin" + n, "thigh" + n, Thigh(), 0, -s * 3);
        doc.Bone("foot" + n, "shin" + n, Shin(), 0, 90);
    }
}

void Humanoid::DeclareSlots() {
    for (const SlotSpec& slot : body.slots) {
        if (!doc.HasBone(slot.bone)) {
            slot.place.Item(1).Fail("\"" + slot.bone + "\" is not a bone of the rig");
        }
        doc.Slot(slot.name, slot.bone);
    }
}

void Humanoid::Body(const std::string& skin, const Outfit&) {
    const Rgb sk = look.skin;
    const double t = look.limb, H = look.headR, T = look.torsoH;
    for (const char* n : {"L", "R"}) {
        const std::string s = n;
        // Limb shapes run along their bone's +x axis from its origin, so they turn with the bone.
        Put(skin, "thigh" + s, Toon(Shape::Capsule(0, 0, Thigh(), 0, t + 2), sk));
        Put(skin, "shin" + s, Toon(Shape::Capsule(0, 0, Shin(), 0, t), sk));
        Put(skin, "upperArm" + s, Toon(Shape::Capsule(0, 0, UpperArm(), 0, t), sk));
        Put(skin, "lowerArm" + s, Toon(Shape::Capsule(0, 0, LowerArm(), 0, t * 0.92), sk));
        Put(skin, "hand" + s, Toon(Shape::Circle(0, 0, t * 0.64), sk));
    }
    const double hw = look.hipW / 2, sw = look.shoulderW / 2;
    Put(skin, "torso",
        Toon(Shape::Poly({-hw, -4, hw, -4, sw + 1, T - 6, sw - 8, T + 2, -(sw - 8), T + 2, -sw - 1, T - 6}),
             sk)
            .Smooth(2));
    Put(skin, "neck", Toon(Shape::Rect(0, 0, H * 0.38, 18, 5), sk.Shade(-0.08)));
}

} // namespace artgen
