#pragma once

#include "game/core/EnumText.h"

// Animation kinds of the tween component and of the panel base. They belong to those classes
// (`UITweener::ANIM`, `UIPanel::ANIM_IN`, `UIPanel::ANIM_OUT`), which live in the UI layer; they are
// declared here so that everything below the UI can name them, and the classes alias them:
//     class UITweener { public: using ANIM = UITweenerAnim::ANIM; ... };
//     class UIPanel { public: using ANIM_IN = UIPanelAnim::ANIM_IN; using ANIM_OUT = UIPanelAnim::ANIM_OUT;
//     };

namespace game {

namespace UITweenerAnim {
/// One step of a configurable tween.
#define GAME_UITWEENER_ANIM_MEMBERS(X)                                                                       \
    X(NONE, 0) X(MOVE_LEFT, 1) X(MOVE_RIGHT, 2) X(MOVE_UP, 3) X(MOVE_DOWN, 4) X(SCALE, 5) X(FADE, 6)
GAME_NAMED_ENUM(ANIM, GAME_UITWEENER_ANIM_MEMBERS)
} // namespace UITweenerAnim

namespace UIPanelAnim {
/// How a panel enters.
#define GAME_UIPANEL_ANIM_IN_MEMBERS(X)                                                                      \
    X(NONE, 0)                                                                                               \
    X(FROM_TOP, 1) X(FROM_LEFT, 2) X(FROM_RIGHT, 3) X(FROM_BOT, 4) X(FADE_ALPHA, 5) X(FROM_SCALE, 6)
GAME_NAMED_ENUM(ANIM_IN, GAME_UIPANEL_ANIM_IN_MEMBERS)

/// How a panel leaves.
#define GAME_UIPANEL_ANIM_OUT_MEMBERS(X)                                                                     \
    X(NONE, 0) X(TO_TOP, 1) X(TO_LEFT, 2) X(TO_RIGHT, 3) X(TO_BOT, 4) X(FADE_ALPHA, 5) X(TO_SCALE, 6)
GAME_NAMED_ENUM(ANIM_OUT, GAME_UIPANEL_ANIM_OUT_MEMBERS)
} // namespace UIPanelAnim

} // namespace game
