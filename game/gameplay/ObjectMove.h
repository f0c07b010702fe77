#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/content/NoteGeometry.h"

#include <array>

namespace engine {
class BoxCollider2D;
class GameObject;
class Transform;
} // namespace engine

namespace game {

/// How a note of one lane looks: the fill, its gradient toward the top and the outline.
struct NoteLook {
    engine::Color color = engine::Color::White();
    engine::Color gradientTo = engine::Color::White();
    engine::Color outline = engine::Color::Black();
    /// Rotation of the arrow drawing, degrees counter-clockwise (0 points up).
    float rotation = 0;
};

/// A falling note, taken from the object pool by the gameplay controller and released at the
/// top of its lane. Player notes are visible, touch the target and score; opponent notes are
/// invisible and make a character sing as they pass the target line.
class ObjectMove : public engine::Cloneable<ObjectMove> {
public:
    /// Heights of the note's life, in world units.
    static constexpr float PerfectFromY = -3.6f; ///< contact at or above: 500, below: 250
    static constexpr float PassY = -3.5f;        ///< opponent notes sing below it
    static constexpr float MissY = -4.5f;        ///< player notes untouched below it are missed
    static constexpr float HoldHalfWidth = 0.5f; ///< the target must stay this close to hold
    static constexpr float HoldTickSeconds = 0.1f;
    static constexpr int PerfectScore = 500;
    static constexpr int GoodScore = 250;
    static constexpr int HoldTickScore = 30;
    /// Opacity of a hold trail's lane colour at the note (it fades to a third toward its end).
    static constexpr float TrailAlpha = 0.8f;

    /// The note image per lane (index: the lane).
    std::array<NoteLook, LaneTable::Capacity> spr;
    /// Lane colours told apart without red and green (orange, sky blue, yellow, pink purple),
    /// used instead of spr's colours when the colour-blind setting is on, taken again from the
    /// first past the fourth lane; spr's rotations stay.
    static constexpr std::array<engine::Color, 4> ColourBlindColors{
        engine::Color::Hex(0xe69f00), engine::Color::Hex(0x56b4e9), engine::Color::Hex(0xf0e442),
        engine::Color::Hex(0xcc79a7)};
    /// The colour-blind colour of `lane` (0 and up).
    static constexpr engine::Color ColourBlindColor(std::size_t lane) {
        return ColourBlindColors[lane % ColourBlindColors.size()];
    }
    /// The look a note of `lane` (signed lane value) is drawn with under the current settings.
    NoteLook LookOf(int lane) const;
    /// Shows the note image.
    engine::Handle<engine::ShapeRenderer> img;
    /// Base movement per second along the note's own vertical axis; negative so the note falls
    /// (default -5, the magnitude the charts are timed with).
    float speedMoveDefault = -5.0f;
    /// Trigger collider, enabled only for player notes.
    engine::Handle<engine::BoxCollider2D> box;
    /// The hold trail; its vertical scale is the hold length in beats.
    engine::Handle<engine::Transform> transTrail;
    /// The hold trail's picture, tinted with the lane's colour (optional).
    engine::Handle<engine::ShapeRenderer> trailImg;
    /// The motion streak behind a falling note; drawn for player notes only (optional).
    engine::Handle<engine::TrailRenderer> trail;
    /// Hit effect template per lane (index: the lane), taken from the object pool on a hit.
    std::array<engine::Handle<engine::GameObject>, LaneTable::Capacity> effectArrow;

    float speedReal = 0;
    engine::Handle<engine::Transform> tf;
    /// Lane value from the scheduler: the lane, or minus the lane for notes that move the player's
    /// character.
    int type = 0;
    /// A player note.
    bool ishit = false;
    /// The note can still be hit, missed or sung.
    bool active = false;
    /// A player hold note from arming until its hold ends or it is missed.
    bool isBonusScore = false;
    /// For a player note: the y below which the hold stops scoring.
    float y = 0;
    /// Seconds since the last hold tick.
    float time = 0;
    /// Hold length in beats (0 for a tap).
    float _time = 0;
    /// The target that holds this note.
    engine::Handle<engine::Transform> transTarget;
    bool playedSound = false;

    /// Arms a note just taken from the pool and placed at its lane's release point: `typ` the
    /// lane value, `scale` the hold length in beats, `speed` the chart's speed factor, `isHit`
    /// a player note.
    void SetActive(int typ, float scale, float speed, bool isHit);

    /// Points the references at the clone's own parts.
    /// The fields a prefab sets by name (besides the lane looks `spr<lane>Color`...); reading a
    /// prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("img", img);
        field("box", box);
        field("transTrail", transTrail);
        field("trailImg", trailImg);
        field("trail", trail);
        field("speedMoveDefault", speedMoveDefault);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Despawn();
    void ShowImage(bool visible);
    /// A hit's offset from the note's beat for the results, ms (late positive; 0 for a note judged
    /// in the first frame it touched a target waiting for it).
    double HitOffsetMs(const engine::Collider2D& target) const;

    float lastStepSeconds = 0; // game seconds the note fell in its last frame
};

} // namespace game
