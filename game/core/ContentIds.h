/*
 * Defines the content enums from X-macro lists, each pairing a name with an explicit value, and
 * the counts other code uses for sizes and checks. Character and song counts follow their TOTAL
 * member, but WeekCount and GunCount are literals, so adding a week or gun means changing the
 * number too. Values do not carry over between enums: BF is 0 as a character but 1 as a skin type.
 * Nor can a matching skin be found by adding one: GF_Neo is 2 and BF_Neo 3, but BF_Alter is 7 and
 * GF_Alter 8.
 */
#pragma once

#include "game/core/EnumText.h"

// The content identifiers. Which characters, songs, weeks and guns exist is content, authored
// together with the catalogue: the fixed members (BF, GF, Tutorial, Week0, Default, TOTAL) and the
// counts are binding, the numbered names in between stand until the content names them. Renaming
// a member here renames it everywhere, including the text written into analytics and the save
// document, so names must be settled before the first save document ships.

namespace game {

/// Every character that can appear on stage: BF is the player, GF the companion on stage; TOTAL counts.
#define GAME_VEXA_CHARACTER_MEMBERS(X)                                                                       \
    X(BF, 0)                                                                                                 \
    X(GF, 1)                                                                                                 \
    X(Marlo, 2)                                                                                              \
    X(Juniper, 3)                                                                                            \
    X(Brass, 4)                                                                                              \
    X(Nyx, 5)                                                                                                \
    X(Rook, 6)                                                                                               \
    X(Sable, 7)                                                                                              \
    X(Pip, 8)                                                                                                \
    X(Tamsin, 9)                                                                                             \
    X(Odessa, 10)                                                                                            \
    X(Kit, 11)                                                                                               \
    X(Vesper, 12)                                                                                            \
    X(Bramble, 13)                                                                                           \
    X(Ziggy, 14)                                                                                             \
    X(Coral, 15)                                                                                             \
    X(Hex, 16)                                                                                               \
    X(Lumen, 17)                                                                                             \
    X(Moss, 18)                                                                                              \
    X(Quill, 19)                                                                                             \
    X(Rhea, 20)                                                                                              \
    X(Sprocket, 21)                                                                                          \
    X(Thistle, 22)                                                                                           \
    X(Wren, 23)                                                                                              \
    X(Yara, 24)                                                                                              \
    X(TOTAL, 25)
// The values run from 0 without gaps and TOTAL comes right after the last one, which is what makes
// it equal to the number of characters. A new character takes 25 and moves TOTAL to 26, and
// CharacterCount follows by itself. Inserting one in the middle would shift the values after it.
// TOTAL is a member like the others, so code that walks the enum has to stop before it. The song
// list is built the same way, with TOTAL at 50.
GAME_NAMED_ENUM(Vexa_Character, GAME_VEXA_CHARACTER_MEMBERS)

/// Every song; Tutorial is unlocked from the start; TOTAL counts.
#define GAME_VEXA_SONG_MEMBERS(X)                                                                            \
    X(Tutorial, 0)                                                                                           \
    X(StreetlightHum, 1)                                                                                     \
    X(PaperLantern, 2)                                                                                       \
    X(CopperKettle, 3)                                                                                       \
    X(RooftopRadio, 4)                                                                                       \
    X(VelvetStatic, 5)                                                                                       \
    X(LemonCircuit, 6)                                                                                       \
    X(TinCanTango, 7)                                                                                        \
    X(NeonPuddles, 8)                                                                                        \
    X(MidnightLaundry, 9)                                                                                    \
    X(GutterSparkle, 10)                                                                                     \
    X(PocketLightning, 11)                                                                                   \
    X(MarbleRun, 12)                                                                                         \
    X(CactusCartwheel, 13)                                                                                   \
    X(GlassHarbor, 14)                                                                                       \
    X(SugarVoltage, 15)                                                                                      \
    X(PinwheelPanic, 16)                                                                                     \
    X(TumbleweedDisco, 17)                                                                                   \
    X(FerrisWheelFever, 18)                                                                                  \
    X(DandelionDynamo, 19)                                                                                   \
    X(MothAndMirror, 20)                                                                                     \
    X(CobaltChase, 21)                                                                                       \
    X(RustBeltBallad, 22)                                                                                    \
    X(HazelnutHeist, 23)                                                                                     \
    X(OverdriveGarden, 24)                                                                                   \
    X(LighthouseLoop, 25)                                                                                    \
    X(CrookedCompass, 26)                                                                                    \
    X(BubblegumRiot, 27)                                                                                     \
    X(SatelliteSweetheart, 28)                                                                               \
    X(WildfireHop, 29)                                                                                       \
    X(ClockworkKisses, 30)                                                                                   \
    X(GravelGroove, 31)                                                                                      \
    X(EmberAlley, 32)                                                                                        \
    X(HollowMoon, 33)                                                                                        \
    X(FireflyFreeway, 34)                                                                                    \
    X(IronPetal, 35)                                                                                         \
    X(QuicksilverQuarrel, 36)                                                                                \
    X(RaindropRacket, 37)                                                                                    \
    X(TidepoolTantrum, 38)                                                                                   \
    X(CometTailCrush, 39)                                                                                    \
    X(MoonlitMonorail, 40)                                                                                   \
    X(ThunderInATeacup, 41)                                                                                  \
    X(SaltwaterSparks, 42)                                                                                   \
    X(PepperParade, 43)                                                                                      \
    X(OrbitOverture, 44)                                                                                     \
    X(WinterArcade, 45)                                                                                      \
    X(CinderSkyline, 46)                                                                                     \
    X(HoneycombHeartbeat, 47)                                                                                \
    X(LastLightStampede, 48)                                                                                 \
    X(FinaleInFeedback, 49)                                                                                  \
    X(TOTAL, 50)
GAME_NAMED_ENUM(Vexa_Song, GAME_VEXA_SONG_MEMBERS)

/// The story weeks (18, no count marker).
#define GAME_VEXA_WEEK_MEMBERS(X)                                                                            \
    X(Week0, 0)                                                                                              \
    X(Week1, 1)                                                                                              \
    X(Week2, 2)                                                                                              \
    X(Week3, 3)                                                                                              \
    X(Week4, 4)                                                                                              \
    X(Week5, 5)                                                                                              \
    X(Week6, 6)                                                                                              \
    X(Week7, 7)                                                                                              \
    X(Week8, 8)                                                                                              \
    X(Week9, 9)                                                                                              \
    X(Week10, 10)                                                                                            \
    X(Week11, 11)                                                                                            \
    X(Week12, 12)                                                                                            \
    X(Week13, 13)                                                                                            \
    X(Week14, 14)                                                                                            \
    X(Week15, 15)                                                                                            \
    X(Week16, 16)                                                                                            \
    X(Week17, 17)
GAME_NAMED_ENUM(Vexa_Week, GAME_VEXA_WEEK_MEMBERS)

/// The guns (28, no count marker); Default is owned from the start.
#define GAME_VEXA_GUN_MEMBERS(X)                                                                             \
    X(Default, 0)                                                                                            \
    X(Popper, 1)                                                                                             \
    X(Sparkler, 2)                                                                                           \
    X(Zapper, 3)                                                                                             \
    X(BubbleGun, 4)                                                                                          \
    X(Slingshot, 5)                                                                                          \
    X(Boomstick, 6)                                                                                          \
    X(Ricochet, 7)                                                                                           \
    X(Blaster, 8)                                                                                            \
    X(Twinkle, 9)                                                                                            \
    X(Thunderbolt, 10)                                                                                       \
    X(Comet, 11)                                                                                             \
    X(Nova, 12)                                                                                              \
    X(Pulsar, 13)                                                                                            \
    X(Quasar, 14)                                                                                            \
    X(Meteor, 15)                                                                                            \
    X(Aurora, 16)                                                                                            \
    X(Tempest, 17)                                                                                           \
    X(Cyclone, 18)                                                                                           \
    X(Vortex, 19)                                                                                            \
    X(Phoenix, 20)                                                                                           \
    X(Starfall, 21)                                                                                          \
    X(Prism, 22)                                                                                             \
    X(Railgun, 23)                                                                                           \
    X(Glimmer, 24)                                                                                           \
    X(Harmonic, 25)                                                                                          \
    X(Crescendo, 26)                                                                                         \
    X(Fortissimo, 27)
GAME_NAMED_ENUM(Vexa_Gun, GAME_VEXA_GUN_MEMBERS)

/// Whose skin a skin is.
#define GAME_VEXA_SKIN_TYPE_MEMBERS(X) X(GF, 0) X(BF, 1)
GAME_NAMED_ENUM(Vexa_SkinType, GAME_VEXA_SKIN_TYPE_MEMBERS)

/// The stage skins of the two fixed characters; the name's prefix tells whose skin it is.
#define GAME_VEXA_SKIN_MEMBERS(X)                                                                            \
    X(GF_Default, 0)                                                                                         \
    X(BF_Default, 1)                                                                                         \
    X(GF_Neo, 2)                                                                                             \
    X(BF_Neo, 3)                                                                                             \
    X(GF_Origin, 4)                                                                                          \
    X(BF_Origin, 5)                                                                                          \
    X(GF_Sexy, 6)                                                                                            \
    X(BF_Alter, 7)                                                                                           \
    X(GF_Alter, 8)                                                                                           \
    X(BF_Dark, 9)                                                                                            \
    X(GF_Dark, 10)                                                                                           \
    X(BF_Box, 11)
GAME_NAMED_ENUM(Vexa_Skin, GAME_VEXA_SKIN_MEMBERS)

/// The daily quests, each advanced by one event of the game.
#define GAME_VEXA_DAILY_QUEST_MEMBERS(X)                                                                     \
    X(Online, 0)                                                                                             \
    X(PlayFreeMode, 1) X(PlayStoryMode, 2) X(GainSRank, 3) X(SpinWheel, 4) X(Login, 5) X(PlayUndress, 6)
GAME_NAMED_ENUM(Vexa_DailyQuest, GAME_VEXA_DAILY_QUEST_MEMBERS)

/// Number of characters with a value below TOTAL (25).
inline constexpr int CharacterCount = static_cast<int>(Vexa_Character::TOTAL);
/// Number of songs with a value below TOTAL (50).
inline constexpr int SongCount = static_cast<int>(Vexa_Song::TOTAL);
/// Number of story weeks (18).
inline constexpr int WeekCount = 18;
/// Number of guns (28).
inline constexpr int GunCount = 28;

} // namespace game
