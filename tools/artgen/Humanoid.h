#pragma once

#include "tools/artgen/HumanoidData.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/SkeletonDoc.h"

namespace artgen {

/// Builds a cartoon person (or robot) from a Look: a rig of bones, shapes for every skin, and
/// the idle, singing and sad animations, drawn in the slots of `body`.
class Humanoid {
public:
    Humanoid(const Look& look, const HumanoidData& body);

    /// The finished skeleton document; throws DataError when a slot of `body` names a bone the
    /// rig does not have.
    Json Build();

    /// For prop drawing: the document, the look and the rig's measures.
    SkeletonDoc& Doc() { return doc; }
    const Look& GetLook() const { return look; }
    void Put(const std::string& skin, const std::string& slot, const Shape& shape,
             const std::string& attachment = "") {
        doc.Put(skin, slot, shape, attachment);
    }
    double HeadR() const { return look.headR; }
    double HeadRy() const { return look.headR * look.headAspect; }
    /// Distance from the hand bone to the palm centre, along the arm.
    double UpperArm() const { return look.armLen * 0.5; }
    double LowerArm() const { return look.armLen * 0.5; }
    double Thigh() const { return look.legLen * 0.5; }
    double Shin() const { return look.legLen * 0.5 - 6; }

private:
    void Rig();
    void DeclareSlots();
    void Body(const std::string& skin, const Outfit& outfit);
    void Clothes(const std::string& skin, const Outfit& outfit);
    void Extras(const std::string& skin, const Outfit& outfit);
    void Face();
    void RobotFace();
    void Mouths(double w);
    void Hair();
    void Animations();

    Look look;
    const HumanoidData& body;
    SkeletonDoc doc;
};

} // namespace artgen
