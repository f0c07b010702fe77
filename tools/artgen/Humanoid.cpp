#include "tools/artgen/Humanoid.h"

namespace artgen {

Humanoid::Humanoid(const Look& look_) : look(look_) {}

Json Humanoid::Build() {
    Rig();
    DeclareSlots();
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
        if (look.props) {
            look.props(*this, skin, outfit);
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
        doc.Bone("hand" + n, "lowerArm" + n, LowerArm(), 0, -(armRot + bend));
        doc.Bone("thigh" + n, "hip", s * look.hipW * 0.22, 2, -90 + s * 3);
        doc.Bone("shin" + n, "thigh" + n, Thigh(), 0, -s * 3);
        doc.Bone("foot" + n, "shin" + n, Shin(), 0, 90);
    }
}

void Humanoid::DeclareSlots() {
    const std::vector<std::pair<const char*, const char*>> back = {
        {"propBack", "torso"}, {"propBack2", "root"},  {"capeBack", "torso"}, {"hoodBack", "neck"},
        {"hairBack", "hairB"}, {"hairBack2", "hairB"}, {"hairBack3", "hairB"}};
    for (const auto& [name, bone] : back) {
        doc.Slot(name, bone);
    }
    for (const char* n : {"L", "R"}) {
        const std::string s = n;
        doc.Slot("thigh" + s, "thigh" + s);
        doc.Slot("shin" + s, "shin" + s);
        doc.Slot("pantThigh" + s, "thigh" + s);
        doc.Slot("pantShin" + s, "shin" + s);
        doc.Slot("boot" + s, "shin" + s);
        doc.Slot("shoe" + s, "foot" + s);
        doc.Slot("shoeTrim" + s, "foot" + s);
    }
    const std::vector<std::pair<const char*, const char*>> middle = {
        {"hipCloth", "hip"},     {"skirt", "hip"},        {"skirtDetail", "hip"},  {"neck", "neck"},
        {"torso", "torso"},      {"top", "torso"},        {"pattern1", "torso"},   {"pattern2", "torso"},
        {"pattern3", "torso"},   {"pattern4", "torso"},   {"pattern5", "torso"},   {"pattern6", "torso"},
        {"topDetail1", "torso"}, {"topDetail2", "torso"}, {"topDetail3", "torso"}, {"collar", "torso"},
        {"belt", "hip"},         {"belt2", "hip"},        {"neckAcc", "neck"},     {"neckAcc2", "neck"},
        {"propFront", "torso"},  {"propFront2", "torso"}, {"propFront3", "torso"}};
    for (const auto& [name, bone] : middle) {
        doc.Slot(name, bone);
    }
    for (const char* n : {"L", "R"}) {
        const std::string s = n;
        doc.Slot("upperArm" + s, "upperArm" + s);
        doc.Slot("sleeveUpper" + s, "upperArm" + s);
        doc.Slot("lowerArm" + s, "lowerArm" + s);
        doc.Slot("sleeveLower" + s, "lowerArm" + s);
        doc.Slot("propHandBack" + s, "hand" + s);
        doc.Slot("hand" + s, "hand" + s);
        doc.Slot("glove" + s, "hand" + s);
        doc.Slot("propHand" + s, "hand" + s);
        doc.Slot("propHand2" + s, "hand" + s);
        doc.Slot("propHand3" + s, "hand" + s);
    }
    const std::vector<std::pair<const char*, const char*>> head = {
        {"propHatBack", "hatB"}, {"earsBack", "head"}, {"earsBack2", "head"}, {"earL", "head"},
        {"earR", "head"},        {"earringL", "head"}, {"earringR", "head"},  {"head", "head"},
        {"screen", "head"},      {"blushL", "head"},   {"blushR", "head"},    {"freckles", "head"},
        {"eyeWhiteL", "eyes"},   {"irisL", "eyes"},    {"pupilL", "eyes"},    {"shineL", "eyes"},
        {"shine2L", "eyes"},     {"lashL", "eyes"},    {"eyeWhiteR", "eyes"}, {"irisR", "eyes"},
        {"pupilR", "eyes"},      {"shineR", "eyes"},   {"shine2R", "eyes"},   {"lashR", "eyes"},
        {"browL", "head"},       {"browR", "head"},    {"nose", "head"},      {"beard", "head"},
        {"mouth", "mouth"},      {"teeth", "mouth"},   {"mustache", "head"},  {"hairFront", "head"},
        {"hairFront2", "head"},  {"hairAcc", "head"},  {"hairAcc2", "head"},  {"faceAcc", "eyes"},
        {"faceAcc2", "eyes"},    {"faceAcc3", "eyes"}, {"hat", "hatB"},       {"hat2", "hatB"},
        {"hat3", "hatB"},        {"propHat", "hatB"},  {"propHat2", "hatB"},  {"propHat3", "hatB"},
        {"propHat4", "hatB"},    {"propHat5", "hatB"}, {"pet", "torso"},      {"pet2", "torso"},
        {"pet3", "torso"}};
    for (const auto& [name, bone] : head) {
        doc.Slot(name, bone);
    }
}

void Humanoid::Body(const std::string& skin, const Outfit&) {
    const Rgb sk = look.skin;
    const double t = look.limb, H = look.headR, T = look.torsoH;
    for (const char* n : {"L", "R"}) {
        const std::string s = n;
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
