#pragma once

#include "game/core/EnumText.h"

// The shared enumerations of the game. Values are stored and compared as written here; member
// names are written as text (analytics values, save-document keys), so they must not be renamed.

namespace game {

/// Song difficulty.
#define GAME_DIFFICULT_MEMBERS(X) X(EASY, 0) X(NORMAL, 1) X(HARD, 2)
GAME_NAMED_ENUM(Difficult, GAME_DIFFICULT_MEMBERS)

/// How the current match was entered: one free-play song, a story week, or an endless run.
#define GAME_MODE_PLAY_MEMBERS(X) X(FREE_PLAY, 0) X(STORY_MODE, 1) X(ENDLESS_MODE, 2)
GAME_NAMED_ENUM(MODE_PLAY, GAME_MODE_PLAY_MEMBERS)

/// The application's scenes, by their place in the scene list.
#define GAME_SCENE_INDEX_MEMBERS(X) X(NONE, -1) X(Splash, 0) X(Gameplay, 1)
GAME_NAMED_ENUM(SCENE_INDEX, GAME_SCENE_INDEX_MEMBERS)

/// Kind of panel; decides its layer and stacking.
#define GAME_PANEL_TYPE_MEMBERS(X)                                                                           \
    X(NONE, 0) X(UI, 1) X(SCREEN, 2) X(POPUP, 3) X(NOTIFICATION, 4) X(LOADING, 5)
GAME_NAMED_ENUM(PANEL_TYPE, GAME_PANEL_TYPE_MEMBERS)

/// Short sound effects: buttons, countdown, results, gun.
#define GAME_TYPE_SOUND_MEMBERS(X)                                                                           \
    X(NONE, -1)                                                                                              \
    X(CONFIRM, 0)                                                                                            \
    X(TOUCH, 1)                                                                                              \
    X(GAME_OVER, 2)                                                                                          \
    X(WIN, 3)                                                                                                \
    X(THREE, 4)                                                                                              \
    X(TWO, 5)                                                                                                \
    X(ONE, 6)                                                                                                \
    X(GO, 7)                                                                                                 \
    X(RELOAD, 8)                                                                                             \
    X(SHOT1, 9)                                                                                              \
    X(SHOT2, 10)                                                                                             \
    X(SHOT3, 11)                                                                                             \
    X(HIT_PERFECT, 12)                                                                                       \
    X(HIT_GOOD, 13)                                                                                          \
    X(HIT_MISS, 14)                                                                                          \
    X(HOLD_TICK, 15)
GAME_NAMED_ENUM(TYPE_SOUND, GAME_TYPE_SOUND_MEMBERS)

/// Which volume setting changed.
#define GAME_SETTING_MEMBERS(X) X(MUSIC, 0) X(SOUND, 1)
GAME_NAMED_ENUM(Setting, GAME_SETTING_MEMBERS)

/// State of one daily quest; quests sort by this value.
#define GAME_QUEST_STATUS_MEMBERS(X) X(CLAIMED, 0) X(DONE, 1) X(DOING, 2)
GAME_NAMED_ENUM(QuestStatus, GAME_QUEST_STATUS_MEMBERS)

/// Kinds of local reminder; TOTAL is a count marker.
#define GAME_PUSH_NOTIFICATION_TYPE_MEMBERS(X) X(NONE, 0) X(LUCKY_WHEEL, 1) X(REMIND_COMEBACK, 2) X(TOTAL, 3)
GAME_NAMED_ENUM(PushNotificationType, GAME_PUSH_NOTIFICATION_TYPE_MEMBERS)

/// How a self-disposing object ends.
#define GAME_TYPE_DESTROY_MEMBERS(X) X(DISABLE, 0) X(DESPAWN, 1) X(DESTROY, 2)
GAME_NAMED_ENUM(TYPE_DESTROY, GAME_TYPE_DESTROY_MEMBERS)

/// A bit set of ad kinds; members combine with `|`. ToString names single members only.
#define GAME_TYPE_ADS_FLAGS_MEMBERS(X) X(Inter, 1) X(Banner, 2) X(Reward, 4) X(Inter_Reward, 8) X(MRec, 16)
GAME_NAMED_ENUM(TypeAdsFlags, GAME_TYPE_ADS_FLAGS_MEMBERS)

constexpr TypeAdsFlags operator|(TypeAdsFlags a, TypeAdsFlags b) {
    return static_cast<TypeAdsFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr TypeAdsFlags operator&(TypeAdsFlags a, TypeAdsFlags b) {
    return static_cast<TypeAdsFlags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
/// True when every bit of `flag` is set in `set`.
constexpr bool HasFlag(TypeAdsFlags set, TypeAdsFlags flag) {
    return (set & flag) == flag;
}

/// The two tabs of the skin shop.
#define GAME_SKIN_TAB_MEMBERS(X) X(Tab_GF, 0) X(Tab_BF, 1)
GAME_NAMED_ENUM(SkinTab, GAME_SKIN_TAB_MEMBERS)

} // namespace game
