#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/Bitmap.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

/// An attachment rasterised once in its own bone's frame: drawn as one textured quad, moved with
/// the bone, instead of its tens of tiny triangles every frame.
struct AttachmentSprite {
    /// Straight-alpha pixels; the colour of each fully clear texel is taken from its neighbours,
    /// so bilinear sampling at an edge does not darken it.
    std::shared_ptr<const Bitmap> bitmap;
    /// The bitmap's corners in the attachment's units (y up): left, top, right, bottom edges.
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// How sprites are sized: each axis of an attachment's screen mapping is rounded up to a step of
/// 2^(1/ScaleStepsPerOctave), so a sprite is never magnified and is shrunk by at most that step.
struct AttachmentSpriteSize {
    int scaleX = 0; ///< step index of texels per attachment unit across
    int scaleY = 0; ///< ... and up
    int fringe = 0; ///< the edge fringe in 1/8 texel
    static constexpr int ScaleStepsPerOctave = 4;
    /// The size for a mapping of `unitsX`/`unitsY` texels per attachment unit along its axes, with
    /// a fringe `feather` skeleton units wide on a bone scaled by `boneScale` (the fringe in texels
    /// follows from the rounded scale, so it changes only when the sprite's scale does); false when
    /// the mapping is degenerate or too fine to cache.
    static bool For(float unitsX, float unitsY, float feather, float boneScale, AttachmentSpriteSize& out);
    float TexelsX() const;
    float TexelsY() const;
    float FringeTexels() const { return float(fringe) / 8; }
    bool operator==(const AttachmentSpriteSize&) const = default;
};

/// Sprites of attachments by skeleton data, attachment and size. A sprite is made once the same
/// attachment has been asked for at the same size in StableFrames frames in a row, so a view that
/// keeps changing size (an effect popping up) draws its triangles rather than rasterising a
/// sprite for every size it passes through. Sprites are kept while the data lives; sprites of data that has
/// gone are dropped the next time one is made.
class AttachmentSpriteCache {
public:
    /// The sprite of `attachment` (shown on `slot` with `skin`), made now if it is due; null when
    /// it is not made yet or the attachment is too big to cache at this size (draw its triangles
    /// instead). When it is made, the sprites of every other attachment the skin (and the default
    /// skin) can show on that slot are made at the same size too: an animation that swaps them
    /// (a mouth, blinking eyes) then finds them ready.
    const AttachmentSprite* Get(const std::shared_ptr<const SkeletonData>& data, int slot, int attachment,
                                const Skin* skin, const AttachmentSpriteSize& size);
    /// Puts `attachment` at `size` on the list of sprites to make a few a frame (MakePlanned),
    /// unless it is made or planned already. Until it is made it is drawn as if not planned.
    void Plan(const std::shared_ptr<const SkeletonData>& data, int attachment,
              const AttachmentSpriteSize& size);
    /// Whether the sprite is made (or known too big) or planned.
    bool MadeOrPlanned(const SkeletonData* data, int attachment, const AttachmentSpriteSize& size) const;
    /// Makes planned sprites, in the order planned, up to `perFrame` in a frame (NextFrame).
    void MakePlanned(int perFrame);
    /// Sprites planned and not made yet.
    std::size_t PlannedLeft() const { return planned.size() - plannedTaken; }
    /// The sprite if it is made already; never makes one.
    const AttachmentSprite* Find(const SkeletonData* data, int attachment,
                                 const AttachmentSpriteSize& size) const;
    /// The sprites made since the last call (to upload them before they are drawn).
    std::span<const AttachmentSprite* const> TakeMade();
    /// Sprites made (or known too big) and planned.
    std::size_t Size() const { return entries.size(); }
    /// Texels held by every sprite.
    std::size_t Texels() const { return texels; }
    void Clear();
    /// How many times Clear has been called: what was worked out from the sprites held before
    /// one is stale after it.
    std::uint64_t Clears() const { return clears; }

    /// Largest side of a sprite, in texels.
    static constexpr int MaxSide = 1024;
    /// Frames in a row an attachment is drawn at one size before its sprite is made.
    static constexpr int StableFrames = 10;
    /// Starts a frame (the draw walk calls it once a frame).
    void NextFrame() { ++frame; }

    /// The process-wide cache the draw walk uses.
    static AttachmentSpriteCache& Shared();

private:
    struct Key {
        const SkeletonData* data;
        int attachment;
        AttachmentSpriteSize size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<const SkeletonData> owner;
        AttachmentSprite sprite;
        bool cached = false;  // false: too big, drawn as triangles (or planned)
        bool planned = false; // not made yet
    };
    void DropExpired();
    const Entry& Make(const std::shared_ptr<const SkeletonData>& data, const Key& key);

    std::unordered_map<Key, Entry, KeyHash> entries;
    // Sizes asked for that have no sprite yet, by hash slot (a newer one takes the slot): fixed,
    // so that counting them allocates nothing.
    struct Pending {
        Key key{nullptr, -1, {}};
        std::uint64_t first = 0; // the frames it was first and last asked for in a row
        std::uint64_t last = 0;
    };
    std::uint64_t frame = 0;
    std::vector<const AttachmentSprite*> made;
    std::size_t madeTaken = 0;
    std::vector<Pending> pending = std::vector<Pending>(2048);
    std::vector<Key> planned; // in the order planned
    std::size_t plannedTaken = 0;
    std::uint64_t plannedFrame = 0; // the frame of the last MakePlanned, and how many it made then
    int madeThisFrame = 0;
    std::size_t texels = 0;
    std::uint64_t clears = 0;
};

/// Rasterises `attachment` at `size` (exposed for tests). The fringe vertices are pushed out by
/// the size's fringe width in texels. Not cached: false when it would be bigger than MaxSide.
bool RasterizeAttachment(const Attachment& attachment, const AttachmentSpriteSize& size,
                         AttachmentSprite& out);

} // namespace engine
