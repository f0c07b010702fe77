/*
 * Draws a tessellated attachment into a bitmap of its own and keeps the result by skeleton data,
 * attachment and size. Requests take one of two paths: Get counts frames until a size has held
 * still, while Plan queues work that MakePlanned does a few sprites at a time; both end in Make,
 * which rasterises and records the outcome. Both paths measure time by the frame counter, so
 * NextFrame has to run between frames or nothing falls due and the budget is not renewed. Entries
 * are keyed by the raw data address, and a weak owner beside it tells when that address has passed
 * to other data.
 */
#include "engine/skeleton/AttachmentSprites.h"

#include "engine/render/raster/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

/// Keeps step indices well inside what a key holds and what a sprite may cost.
constexpr int MinStep = -8 * AttachmentSpriteSize::ScaleStepsPerOctave;
// With 4 steps per octave the indices run from -32 to 24, which is 1/256 to 64 texels per unit.
constexpr int MaxStep = 6 * AttachmentSpriteSize::ScaleStepsPerOctave;

// Needs a positive, finite value, which For checks first. For 3 texels per unit, log2 gives 1.585,
// times 4 is 6.34, so the step is 7; exactly 2 gives 3.999 after the allowance and stays at step
// 4.
int StepFor(float units) {
    // Rounded up (a tiny allowance keeps an exact step from going to the next one).
    return static_cast<int>(std::ceil(std::log2(units) * AttachmentSpriteSize::ScaleStepsPerOctave - 1e-3f));
}

// The inverse of StepFor up to its rounding: step 4 gives 2 texels per unit, and step 7, reached
// from 3, gives about 3.36.
float StepTexels(int step) {
    return std::exp2(static_cast<float>(step) / AttachmentSpriteSize::ScaleStepsPerOctave);
}

/// Straight-alpha pixels from the same drawing over opaque black and over opaque white: over black
/// each channel is the premultiplied colour, and white shows through by 1 − alpha.
void Unblend(const raster::RasterImage& overBlack, const raster::RasterImage& overWhite, Bitmap& out) {
    // Both images and the bitmap must have the same dimensions, because one index walks all three.
    const std::size_t n = overBlack.pixels.size();
    std::uint8_t* dst = out.rgba.data();
    for (std::size_t i = 0; i < n; ++i) {
        const raster::Pixel b = overBlack.pixels[i];
        const raster::Pixel w = overWhite.pixels[i];
        // The mean difference over the three channels, with 1 added so that the division by 3
        // rounds to nearest. Half-covered red is (128,0,0) over black and (255,127,127) over
        // white: each channel differs by 127, so alpha comes out as 128.
        const int through = (int(raster::RedOf(w)) - int(raster::RedOf(b)) + int(raster::GreenOf(w)) -
                             int(raster::GreenOf(b)) + int(raster::BlueOf(w)) - int(raster::BlueOf(b)) + 1) /
                            3;
        const int alpha = std::clamp(255 - through, 0, 255);
        std::uint8_t* p = dst + i * 4;
        // A clear texel has no colour to recover, and straight would divide by zero. BleedColour
        // fills in its colour afterwards.
        if (alpha == 0) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 becomes 128. The cap
        // at 255 catches a channel that rounding left slightly above alpha.
        auto straight = [alpha](std::uint32_t premultiplied) {
            return static_cast<std::uint8_t>(
                std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha));
        };
        p[0] = straight(raster::RedOf(b));
        p[1] = straight(raster::GreenOf(b));
        p[2] = straight(raster::BlueOf(b));
        p[3] = static_cast<std::uint8_t>(alpha);
    }
}

/// Gives each clear texel the mean colour of its coloured neighbours (alpha stays 0), so that
/// sampling between a shape's edge and the clear around it fades the edge colour, not black.
void BleedColour(Bitmap& bitmap) {
    const int w = bitmap.width;
    const int h = bitmap.height;
    const std::vector<std::uint8_t> source = bitmap.rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = bitmap.rgba.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            // Texels with any alpha keep their colour; only fully clear ones are filled.
            if (p[3] != 0) {
                continue;
            }
            std::uint32_t sum[3] = {0, 0, 0};
            std::uint32_t weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const std::uint8_t* q =
                        source.data() + (std::size_t(ny) * std::size_t(w) + std::size_t(nx)) * 4;
                    for (int c = 0; c < 3; ++c) {
                        // Weighting by alpha lets strongly covered neighbours dominate and clear
                        // ones count for nothing, so colour spreads one texel and no further. Red
                        // 200 at alpha 255 beside red 100 at alpha 51 gives 56100 / 306, about
                        // 183.
                        sum[c] += std::uint32_t(q[c]) * q[3];
                    }
                    weight += q[3];
                }
            }
            // Without a coloured neighbour the weight is zero; the texel stays as it is and the
            // division is avoided.
            if (weight > 0) {
                for (int c = 0; c < 3; ++c) {
                    p[c] = static_cast<std::uint8_t>((sum[c] + weight / 2) / weight);
                }
            }
        }
    }
}

} // namespace

bool AttachmentSpriteSize::For(float unitsX, float unitsY, float feather, float boneScale,
                               AttachmentSpriteSize& out) {
    // The comparisons are negated so that NaN fails them as well. The units go into a logarithm
    // and boneScale is a divisor, so none of them may be zero.
    if (!(unitsX > 0) || !(unitsY > 0) || !(boneScale > 1e-6f) || !std::isfinite(unitsX) ||
        !std::isfinite(unitsY) || !std::isfinite(feather) || !std::isfinite(boneScale)) {
        return false;
    }
    const int sx = StepFor(unitsX);
    const int sy = StepFor(unitsY);
    // Refused sizes return before anything is written to out.
    if (sx < MinStep || sy < MinStep || sx > MaxStep || sy > MaxStep) {
        return false;
    }
    out.scaleX = sx;
    out.scaleY = sy;
    // Dividing by boneScale turns skeleton units into attachment units, and the geometric mean of
    // the two axes turns those into texels. A feather of 1 on a bone scaled by 0.5, at 2 texels
    // per unit both ways, gives 4 texels.
    const float fringeTexels = feather * std::sqrt(StepTexels(sx) * StepTexels(sy)) / boneScale;
    // Kept in eighths of a texel and capped at 16 texels, so 4 texels are stored as 32. Whole
    // numbers let sizes be compared and hashed exactly.
    out.fringe = std::clamp(static_cast<int>(std::lround(fringeTexels * 8)), 0, 8 * 16);
    return true;
}

float AttachmentSpriteSize::TexelsX() const {
    return StepTexels(scaleX);
}

float AttachmentSpriteSize::TexelsY() const {
    return StepTexels(scaleY);
}

bool RasterizeAttachment(const Attachment& attachment, const AttachmentSpriteSize& size,
                         AttachmentSprite& out) {
    const float sx = size.TexelsX();
    const float sy = size.TexelsY();
    const float fringe = size.FringeTexels();
    // Texture space: texels, y down. The fringe moves along the edge normal as seen in texture
    // space (the inverse transpose of the scaling), as far as the view's feather.
    std::vector<raster::RasterVertex> corners(attachment.vertices.size());
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < attachment.vertices.size(); ++i) {
        const ShapeVertex& v = attachment.vertices[i];
        Vector2 p{v.position.x * sx, -v.position.y * sy};
        if (v.extrude.x != 0 || v.extrude.y != 0) {
            // Dividing by the scale, rather than multiplying, keeps the normal at right angles to
            // an edge that is stretched unevenly.
            const Vector2 n{v.extrude.x / sx, -v.extrude.y / sy};
            const float nlen = n.Length();
            if (nlen > 1e-12f) {
                // The direction comes from texture space but the distance from the original
                // extrude length, so a lengthened mitre still moves further than a plain edge
                // normal.
                p = p + n * (v.extrude.Length() * fringe / nlen);
            }
        }
        corners[i] = {p.x, p.y, raster::PackColor(v.color), 0, 0};
        // The first vertex seeds the box; starting from the zeros above would stretch it to the
        // origin for a shape that lies elsewhere.
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // One clear texel all round, so the quad's own edges sample nothing but clear.
    const float ox = std::floor(minX) - 1;
    const float oy = std::floor(minY) - 1;
    // For x from 2.3 to 7.6 the left edge ox is 1 and the width is 8 + 1 - 1 = 8, so the bitmap
    // covers 1 to 9.
    const float w = std::ceil(maxX) + 1 - ox;
    const float h = std::ceil(maxY) + 1 - oy;
    // The negated comparisons also turn away NaN, and this has to come before the casts to int.
    // The caller's sprite is still untouched here.
    if (attachment.vertices.empty() || !(w <= AttachmentSpriteCache::MaxSide) ||
        !(h <= AttachmentSpriteCache::MaxSide)) {
        return false;
    }
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    for (raster::RasterVertex& c : corners) {
        c.x -= ox;
        c.y -= oy;
    }
    // Unblend needs the same triangles in the same order over both backgrounds; any difference
    // between the two drawings would be read as transparency.
    raster::RasterImage overBlack(width, height, raster::PackPixel(0, 0, 0, 255));
    raster::RasterImage overWhite(width, height, raster::PackPixel(255, 255, 255, 255));
    const raster::PixelBox all{0, 0, width, height};
    for (std::size_t t = 0; t + 2 < attachment.indices.size(); t += 3) {
        const std::uint32_t a = attachment.indices[t];
        const std::uint32_t b = attachment.indices[t + 1];
        const std::uint32_t c = attachment.indices[t + 2];
        // A triangle naming a vertex that does not exist is skipped and the rest are still drawn.
        if (a >= corners.size() || b >= corners.size() || c >= corners.size()) {
            continue;
        }
        raster::DrawTriangle(overBlack, all, corners[a], corners[b], corners[c], nullptr);
        raster::DrawTriangle(overWhite, all, corners[a], corners[b], corners[c], nullptr);
    }
    auto bitmap = std::make_shared<Bitmap>(width, height);
    Unblend(overBlack, overWhite, *bitmap);
    BleedColour(*bitmap);
    out.bitmap = std::move(bitmap);
    // Back to attachment units, undoing the scale and the flip of y. With oy = -5, h = 8 and sy =
    // 2, top is 2.5 and bottom is -1.5.
    out.left = ox / sx;
    out.right = (ox + w) / sx;
    out.top = -oy / sy;
    out.bottom = -(oy + h) / sy;
    return true;
}

// Mixes in every field that Key compares, so equal keys hash alike. Get also uses this hash to
// pick a pending slot.
std::size_t AttachmentSpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.data);
    for (const int v : {k.attachment, k.size.scaleX, k.size.scaleY, k.size.fringe}) {
        h = h * 1000003u ^ std::hash<int>()(v);
    }
    return h;
}

const AttachmentSpriteCache::Entry&
AttachmentSpriteCache::Make(const std::shared_ptr<const SkeletonData>& data, const Key& key) {
    // Callers come here only for a key that is absent or merely planned; making a finished entry
    // again would count its texels twice. The reference stays valid while later entries are added.
    Entry& entry = entries.try_emplace(key).first->second; // a planned one is made in its place
    entry.owner = data;
    entry.planned = false;
    // A refusal is stored too, with cached false, so an attachment that is too big is not
    // rasterised again on every request.
    entry.cached =
        RasterizeAttachment(data->attachments[std::size_t(key.attachment)], key.size, entry.sprite);
    if (entry.cached) {
        texels += std::size_t(entry.sprite.bitmap->width) * std::size_t(entry.sprite.bitmap->height);
        made.push_back(&entry.sprite); // node-based map: the address stays
    }
    return entry;
}

const AttachmentSprite* AttachmentSpriteCache::Get(const std::shared_ptr<const SkeletonData>& data, int slot,
                                                   int attachment, const Skin* skin,
                                                   const AttachmentSpriteSize& size) {
    if (!data || attachment < 0 || std::size_t(attachment) >= data->attachments.size()) {
        return nullptr;
    }
    const Key key{data.get(), attachment, size};
    auto it = entries.find(key);
    if (it != entries.end() && it->second.owner.expired()) {
        // The data this was made from has gone and new data took its address.
        DropExpired();
        // DropExpired has erased the entry that the iterator pointed to, so it must not be used
        // again.
        it = entries.end();
    }
    if (it != entries.end() && !it->second.planned) {
        return it->second.cached ? &it->second.sprite : nullptr;
    }
    // Keys that share a slot push each other out, and the one that lost its place starts counting
    // afresh.
    Pending& wait = pending[KeyHash()(key) % pending.size()];
    // The run goes on if the key was last seen in this frame or the one before; a skipped frame
    // restarts it. Several requests in one frame count once, since frame numbers are compared.
    if (!(wait.key == key) || wait.last + 1 < frame) {
        wait = {key, frame, frame};
    }
    wait.last = frame;
    // First asked for in frame 5, a sprite falls due in frame 14, where 14 - 5 + 1 reaches 10.
    if (wait.last - wait.first + 1 < StableFrames) {
        return nullptr;
    }
    wait = {};
    DropExpired();
    const Entry& entry = Make(data, key);
    // Either skin may be null. If both are the same one, the second pass finds its sprites already
    // made.
    for (const Skin* s : {skin, data->skins.empty() ? nullptr : &data->DefaultSkin()}) {
        if (!s) {
            continue;
        }
        for (const auto& [packed, other] : s->entries) {
            // The upper 32 bits of a skin entry's key hold the slot.
            if (int(packed >> 32) != slot || other < 0 || std::size_t(other) >= data->attachments.size()) {
                continue;
            }
            const auto found = entries.find(Key{data.get(), other, size});
            if (found == entries.end() || found->second.planned) {
                Make(data, Key{data.get(), other, size});
            }
        }
    }
    return entry.cached ? &entry.sprite : nullptr;
}

void AttachmentSpriteCache::Plan(const std::shared_ptr<const SkeletonData>& data, int attachment,
                                 const AttachmentSpriteSize& size) {
    if (!data || attachment < 0 || std::size_t(attachment) >= data->attachments.size()) {
        return;
    }
    const Key key{data.get(), attachment, size};
    auto it = entries.find(key);
    if (it != entries.end() && it->second.owner.expired()) {
        DropExpired();
        it = entries.end();
    }
    if (it != entries.end()) {
        return;
    }
    // The placeholder stops the same key from being queued twice. Get still counts frames for it
    // and may make it before its turn.
    Entry& entry = entries[key];
    entry.owner = data;
    entry.planned = true;
    planned.push_back(key);
}

bool AttachmentSpriteCache::MadeOrPlanned(const SkeletonData* data, int attachment,
                                          const AttachmentSpriteSize& size) const {
    const auto it = entries.find(Key{data, attachment, size});
    // An expired entry belongs to data that has gone, even if new data now sits at the same
    // address.
    return it != entries.end() && !it->second.owner.expired();
}

void AttachmentSpriteCache::MakePlanned(int perFrame) {
    // The budget belongs to the frame, not the call: repeated calls within one frame share
    // perFrame.
    if (plannedFrame != frame) {
        plannedFrame = frame;
        madeThisFrame = 0;
    }
    while (plannedTaken < planned.size() && madeThisFrame < perFrame) {
        const Key key = planned[plannedTaken++];
        const auto it = entries.find(key);
        if (it == entries.end() || !it->second.planned) {
            continue; // made already, or its data has gone
        }
        // Holds the data alive while Make reads the attachment from it.
        const std::shared_ptr<const SkeletonData> data = it->second.owner.lock();
        if (!data) {
            continue;
        }
        Make(data, key);
        ++madeThisFrame;
    }
    // The queue is emptied only once every key has been taken; until then plannedTaken marks the
    // front, which avoids shifting the vector.
    if (plannedTaken == planned.size()) {
        planned.clear();
        plannedTaken = 0;
    }
}

const AttachmentSprite* AttachmentSpriteCache::Find(const SkeletonData* data, int attachment,
                                                    const AttachmentSpriteSize& size) const {
    const auto it = entries.find(Key{data, attachment, size});
    return it != entries.end() && it->second.cached && !it->second.owner.expired() ? &it->second.sprite
                                                                                   : nullptr;
}

std::span<const AttachmentSprite* const> AttachmentSpriteCache::TakeMade() {
    // The list is cleared one call late, when nothing new has come, so the span handed out last
    // time is not emptied while in use.
    if (madeTaken >= made.size()) {
        made.clear();
        madeTaken = 0;
        return {};
    }
    // The span looks into made, so it has to be used before another sprite is made or the cache is
    // cleared.
    const std::span<const AttachmentSprite* const> out(made.data() + madeTaken, made.size() - madeTaken);
    madeTaken = made.size();
    return out;
}

void AttachmentSpriteCache::DropExpired() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            if (it->second.cached && it->second.sprite.bitmap) {
                // Takes off what Make added, keeping texels equal to the sum over the entries that
                // remain.
                texels -= std::size_t(it->second.sprite.bitmap->width) *
                          std::size_t(it->second.sprite.bitmap->height);
            }
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Pointers obtained from Get, Find or TakeMade are dead after this, and the raised count lets
// their holders notice. The frame counter runs on.
void AttachmentSpriteCache::Clear() {
    ++clears;
    entries.clear();
    planned.clear();
    plannedTaken = 0;
    made.clear();
    madeTaken = 0;
    std::fill(pending.begin(), pending.end(), Pending{});
    texels = 0;
}

AttachmentSpriteCache& AttachmentSpriteCache::Shared() {
    static AttachmentSpriteCache cache;
    return cache;
}

} // namespace engine
