/*
 * Writes the figure's six animations: "idle", the four singing poses "iii", "eee", "aaa" and
 * "ooo", and "sad". The singing poses are listed as offsets per bone, which PoseAnimation turns
 * into timed keys; idle and sad write their own keys. The mouth helper then picks the face
 * attachments for the animation. The look's energy scales many of the movements, while smaller
 * ones, such as hair and eyes, keep fixed sizes.
 */
#include "tools/artgen/Humanoid.h"

#include <map>

namespace artgen {

namespace {

// Offsets from the setup pose for one bone.
struct BonePose {
    // Field order matters, as poses are brace-initialised: {5} is a rotation, {0, 0, 5} a move
    // along y, and scale needs all five values. Scales are factors, so 1 means unchanged.
    double rot = 0, x = 0, y = 0, sx = 1, sy = 1;
};
using Pose = std::map<std::string, BonePose>;

// A singing pose: it snaps in, overshoots a little and settles, so it reads on a beat and still
// loops without a jump (the first and last keys match the held pose closely).
void PoseAnimation(AnimationDoc& a, const Pose& pose, double duration) {
    // Channels left at their defaults get no timeline. For a rotation of 10 over 0.4 seconds the
    // keys are 8.5 at 0, 11 at 0.07, 9.7 at 0.24 and 9 at 0.4. The duration must stay above about
    // 0.12, or the key at 60% would no longer come after the one at 0.07.
    for (const auto& [bone, p] : pose) {
        if (p.rot != 0) {
            a.Rotate(bone, {{0, p.rot * 0.85},
                            {0.07, p.rot * 1.1},
                            {duration * 0.6, p.rot * 0.97},
                            {duration, p.rot * 0.9}});
        }
        if (p.x != 0 || p.y != 0) {
            a.Translate(bone, {{0, p.x * 0.85, p.y * 0.85},
                               {0.07, p.x * 1.15, p.y * 1.15},
                               {duration * 0.6, p.x, p.y},
                               {duration, p.x * 0.9, p.y * 0.9}});
        }
        if (p.sx != 1 || p.sy != 1) {
            // Only the difference from 1 is scaled: a factor of 1.05 starts at 1.0425, peaks at
            // 1.06 and ends at 1.05.
            a.Scale(bone, {{0, 1 + (p.sx - 1) * 0.85, 1 + (p.sy - 1) * 0.85},
                           {0.07, 1 + (p.sx - 1) * 1.2, 1 + (p.sy - 1) * 1.2},
                           {duration, p.sx, p.sy}});
        }
    }
}

} // namespace

void Humanoid::Animations() {
    const double e = look.energy;
    const bool teeth = !look.robot;
    // Robots get no teeth key, and neither do the "o" and "sad" mouths. The names built here must
    // match attachments put in the "mouth" and "teeth" slots.
    auto mouth = [&](AnimationDoc& a, const std::string& shape) {
        a.Attach("mouth", {{0, "mouth_" + shape}});
        if (teeth && shape != "o" && shape != "sad") {
            a.Attach("teeth", {{0, "teeth_" + shape}});
        }
    };
    if (look.cheerIdle) {
        AnimationDoc& a = doc.Animation("idle", 1.0);
        // The hip dips twice per loop while the arms swing once, in opposite phase. At time 0 the
        // left upper arm stands at -100 - 125 = -225 degrees, which is up and to the left; the
        // right one is raised at 0.5. First and last keys are equal, so the loop closes.
        a.Translate("hip", {{0, 0, 0}, {0.25, 0, -6}, {0.5, 0, 0}, {0.75, 0, -6}, {1, 0, 0}});
        a.Scale("torso", {{0, 1, 1}, {0.25, 1.03, 0.97}, {0.5, 1, 1}, {0.75, 1.03, 0.97}, {1, 1, 1}});
        a.Rotate("upperArmL", {{0, -125}, {0.5, -55}, {1, -125}});
        a.Rotate("lowerArmL", {{0, -20}, {0.5, 10}, {1, -20}});
        a.Rotate("upperArmR", {{0, 55}, {0.5, 125}, {1, 55}});
        a.Rotate("lowerArmR", {{0, -10}, {0.5, 20}, {1, -10}});
        a.Rotate("head", {{0, 6}, {0.5, -6}, {1, 6}});
        a.Rotate("hairB", {{0, -4}, {0.25, 3}, {0.5, 4}, {0.75, -3}, {1, -4}});
        a.Rotate("thighL", {{0, 0}, {0.25, -8}, {0.5, 0}, {0.75, -8}, {1, 0}});
        a.Rotate("shinL", {{0, 0}, {0.25, 14}, {0.5, 0}, {0.75, 14}, {1, 0}});
        a.Rotate("thighR", {{0, 0}, {0.25, 8}, {0.5, 0}, {0.75, 8}, {1, 0}});
        a.Rotate("shinR", {{0, 0}, {0.25, -14}, {0.5, 0}, {0.75, -14}, {1, 0}});
        mouth(a, "i");
    } else {
        AnimationDoc& a = doc.Animation("idle", 1.0);
        a.Translate("hip", {{0, 0, 0}, {0.5, 0, -2 * e}, {1, 0, 0}});
        a.Scale("torso", {{0, 1, 1}, {0.5, 1.01, 1.03}, {1, 1, 1}});
        a.Rotate("head", {{0, -2 * e}, {0.5, 2 * e}, {1, -2 * e}});
        a.Translate("head", {{0, 0, 0}, {0.5, 0, 1.5}, {1, 0, 0}});
        a.Rotate("upperArmL", {{0, 0}, {0.5, -4 * e}, {1, 0}});
        a.Rotate("upperArmR", {{0, 0}, {0.5, 4 * e}, {1, 0}});
        a.Rotate("lowerArmL", {{0, 0}, {0.5, 5}, {1, 0}});
        a.Rotate("lowerArmR", {{0, 0}, {0.5, -5}, {1, 0}});
        a.Rotate("hairB", {{0, 2}, {0.5, -2}, {1, 2}});
        a.Rotate("hatB", {{0, -1}, {0.5, 1}, {1, -1}});
    }
    const double d = 0.4;
    {
        // Lane 0, left: lean and point left.
        Pose p{{"torso", {7 * e}},  {"head", {9 * e}},   {"upperArmL", {-72 * e}}, {"lowerArmL", {-14}},
               {"upperArmR", {18}}, {"lowerArmR", {30}}, {"hip", {0, -3 * e, 0}},  {"thighL", {-6}},
               {"thighR", {-3}},    {"hairB", {6}},      {"eyes", {0, -2, 0}}};
        // With energy 1 the left upper arm turns from -100 to -172 degrees within the torso,
        // almost level, and the torso's own 7 degrees lean the same way.
        AnimationDoc& a = doc.Animation("iii", d);
        PoseAnimation(a, p, d);
        mouth(a, "i");
    }
    {
        // Lane 3, right: the mirror.
        Pose p{{"torso", {-7 * e}},  {"head", {-9 * e}},   {"upperArmR", {72 * e}}, {"lowerArmR", {14}},
               {"upperArmL", {-18}}, {"lowerArmL", {-30}}, {"hip", {0, 3 * e, 0}},  {"thighL", {3}},
               {"thighR", {6}},      {"hairB", {-6}},      {"eyes", {0, 2, 0}}};
        AnimationDoc& a = doc.Animation("eee", d);
        PoseAnimation(a, p, d);
        mouth(a, "e");
    }
    {
        // Lane 2, up: reach high, stretch tall.
        Pose p{{"upperArmR", {140 + 15 * e}},
               {"lowerArmR", {-15}},
               {"upperArmL", {-28 * e}},
               {"lowerArmL", {-20}},
               {"head", {-3, 0, 3}},
               {"hip", {0, 0, 4 * e}},
               {"torso", {0, 0, 0, 0.98, 1.05}},
               {"thighL", {-4}},
               {"thighR", {4}},
               {"eyes", {0, 0, 2}}};
        // With energy 1 the right upper arm ends at -80 + 155 = 75 degrees, close to straight up.
        AnimationDoc& a = doc.Animation("aaa", d);
        PoseAnimation(a, p, d);
        mouth(a, "a");
    }
    {
        // Lane 1, down: a squat with both hands in.
        const double k = std::min(e, 1.2);
        // Thigh, shin and foot turns cancel out (-25 + 45 - 20 = 0), so the feet stay flat at any
        // k; change the three together. The cap at 1.2 limits the hip drop to 7.2 and the knee
        // bend to 54 degrees however high the energy is.
        Pose p{{"hip", {0, 0, -6 * k}},
               {"thighL", {-25 * k}},
               {"shinL", {45 * k}},
               {"footL", {-20 * k}},
               {"thighR", {25 * k}},
               {"shinR", {-45 * k}},
               {"footR", {20 * k}},
               {"upperArmL", {32}},
               {"lowerArmL", {45}},
               {"upperArmR", {-32}},
               {"lowerArmR", {-45}},
               {"head", {0, 0, -3}},
               {"torso", {0, 0, 0, 1.03, 0.97}},
               {"eyes", {0, 0, -2}}};
        AnimationDoc& a = doc.Animation("ooo", d);
        PoseAnimation(a, p, d);
        mouth(a, "o");
    }
    {
        AnimationDoc& a = doc.Animation("sad", 0.6);
        const std::vector<std::pair<std::string, BonePose>> p = {{"head", {-6, 0, -5}},
                                                                 {"upperArmL", {10}},
                                                                 {"upperArmR", {-10}},
                                                                 {"hip", {0, 0, -2}},
                                                                 {"torso", {0, 0, 0, 1, 0.96}}};
        // Unlike the singing poses, this one eases in from the setup pose, arrives at 0.2 and
        // holds to the end without overshoot. The y and sy values decide whether a move or scale
        // key is written at all.
        for (const auto& [bone, bp] : p) {
            if (bp.rot != 0) {
                a.Rotate(bone, {{0, 0}, {0.2, bp.rot}, {0.6, bp.rot}});
            }
            if (bp.y != 0) {
                a.Translate(bone, {{0, 0, 0}, {0.2, bp.x, bp.y}, {0.6, bp.x, bp.y}});
            }
            if (bp.sy != 1) {
                a.Scale(bone, {{0, 1, 1}, {0.2, bp.sx, bp.sy}, {0.6, bp.sx, bp.sy}});
            }
        }
        a.Scale("eyes", {{0, 1, 1}, {0.2, 1, 0.55}, {0.6, 1, 0.6}});
        mouth(a, "sad");
    }
}

} // namespace artgen
