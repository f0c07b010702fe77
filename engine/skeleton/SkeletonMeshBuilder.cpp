#include "engine/skeleton/SkeletonMeshBuilder.h"

#include <cmath>

namespace engine {

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

void BuildSkeletonMesh(const Skeleton& skeleton, float feather, Mesh& out) {
    out.Clear();
    const SkeletonData* data = skeleton.Data();
    if (!data) {
        return;
    }
    const Pose& pose = skeleton.GetPose();
    const std::vector<BoneWorld>& worlds = skeleton.BoneWorlds();
    for (std::size_t s = 0; s < data->slots.size(); ++s) {
        const Attachment* attachment = skeleton.SlotAttachment(int(s));
        const Color tint = Multiply(skeleton.color, pose.slotColors[s]);
        if (!attachment || tint.a <= 0) {
            continue;
        }
        const BoneWorld& w = worlds[std::size_t(data->slots[s].bone)];
        // Fringe directions are normals, so they transform by the inverse transpose (up to scale);
        // the sign of the determinant keeps them pointing outwards on a mirrored bone.
        const float det = w.a * w.d - w.b * w.c;
        const float sign = det < 0 ? -1.0f : 1.0f;
        const float na = w.d * sign, nb = -w.c * sign, nc = -w.b * sign, nd = w.a * sign;
        const auto base = std::uint32_t(out.vertices.size());
        // Sized once and written in place: this runs for every vertex of every posed frame.
        out.vertices.resize(base + attachment->vertices.size());
        MeshVertex* written = out.vertices.data() + base;
        for (const ShapeVertex& v : attachment->vertices) {
            Vector2 p = w.Apply(v.position);
            if (v.extrude.x != 0 || v.extrude.y != 0) {
                const float len = v.extrude.Length();
                const Vector2 n{na * v.extrude.x + nb * v.extrude.y, nc * v.extrude.x + nd * v.extrude.y};
                const float nlen = n.Length();
                if (nlen > 1e-12f) {
                    p = p + n * (len * feather / nlen);
                }
            }
            *written++ = {p, Multiply(v.color, tint)};
        }
        const std::size_t first = out.indices.size();
        out.indices.resize(first + attachment->indices.size());
        std::uint32_t* index = out.indices.data() + first;
        for (const std::uint32_t i : attachment->indices) {
            *index++ = base + i;
        }
    }
}

} // namespace engine
