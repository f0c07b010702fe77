/*
 * Exercises ConfigManager on small catalogues built in memory. The helpers make immutable shared
 * records, and Create hands them to a manager component in a fresh world, which has indexed them
 * by the time it returns. The tests then check the derived lists, the lookups by ID with their
 * fallback when indexing stops at a duplicate, and the links that records follow through the
 * singleton instance. That last path needs a live manager before a record is asked for its enemy
 * or its songs.
 */
#include "game/content/ConfigManager.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// An empty skeleton is enough, because the dating list only needs the pointer to be set.
std::shared_ptr<const engine::SkeletonData> SomeSkeleton() {
    return std::make_shared<const engine::SkeletonData>();
}

// Songs by position, whatever the content names them.
Vexa_Song SongAt(int index) {
    // The cast checks no range, so index has to stay below SongCount. SongAt(4) is the member
    // whose value is 4, wherever its record sits in a list.
    return static_cast<Vexa_Song>(index);
}

// Takes the record by value and moves it into shared, read-only storage, so a test can go on using
// its own copy after passing it in.
template <class T> std::shared_ptr<const T> Make(T record) {
    return std::make_shared<const T>(std::move(record));
}

SkinConfig Skin(Vexa_Skin id, Vexa_SkinType type, bool canBuy) {
    SkinConfig skin;
    skin.ID = id;
    skin.Type = type;
    skin.CanBuy = canBuy;
    return skin;
}

// Without a skeleton the pointer stays null, which is how the tests make a character that allows
// dating but cannot be listed.
CharacterConfig Character(Vexa_Character id, bool canDate, bool withSkeleton) {
    CharacterConfig character;
    character.ID = id;
    character.CanDate = canDate;
    character.SkeletonData = withSkeleton ? SomeSkeleton() : nullptr;
    return character;
}

SongConfig SongWithName(Vexa_Song id, std::string name) {
    SongConfig song;
    song.ID = id;
    song.Name = std::move(name);
    return song;
}

// Each call adds a new object with its own manager to the world. Passing a named catalogue copies
// the lists but not the records, since those are held by shared pointers.
ConfigManager& Create(engine::World& world, ContentCatalogue lists) {
    return world.CreateObject("ConfigManager").AddComponent<ConfigManager>(std::move(lists));
}

} // namespace

TEST(ConfigManager, SkinListsKeepBuyableSkinsOfEachTypeInOrder) {
    engine::World world;
    ContentCatalogue lists;
    lists.Skins = {Make(Skin(Vexa_Skin::BF_Default, Vexa_SkinType::BF, true)),
                   Make(Skin(Vexa_Skin::GF_Neo, Vexa_SkinType::GF, true)),
                   Make(Skin(Vexa_Skin::BF_Box, Vexa_SkinType::BF, false)),
                   Make(Skin(Vexa_Skin::BF_Dark, Vexa_SkinType::BF, true))};
    // BF_Box is the only skin not for sale, so the BF list is BF_Default then BF_Dark, in
    // catalogue order.
    ConfigManager& manager = Create(world, lists);
    EXPECT_EQ(manager.GetListBFSkins(), (std::vector<Vexa_Skin>{Vexa_Skin::BF_Default, Vexa_Skin::BF_Dark}));
    EXPECT_EQ(manager.GetListGFSkins(), (std::vector<Vexa_Skin>{Vexa_Skin::GF_Neo}));

    // A manager with no content gives empty lists, and takes nothing from the filled manager in
    // the same world.
    ConfigManager& empty = Create(world, {});
    EXPECT_TRUE(empty.GetListBFSkins().empty());
    EXPECT_TRUE(empty.GetListGFSkins().empty());
}

TEST(ConfigManager, DatingListNeedsCanDateAndSkeletonAndIsBuiltOnce) {
    engine::World world;
    ContentCatalogue lists;
    // Each exclusion has its own record: Juniper lacks a skeleton and Brass may not be dated.
    // Marlo and Nyx pass both conditions.
    lists.Characters = {Make(Character(Vexa_Character::Marlo, true, true)),
                        Make(Character(Vexa_Character::Juniper, true, false)),
                        Make(Character(Vexa_Character::Brass, false, true)),
                        Make(Character(Vexa_Character::Nyx, true, true))};
    ConfigManager& manager = Create(world, lists);
    // The optional is still empty here, so the list is built by the first call and not when the
    // manager is created.
    EXPECT_FALSE(manager.listDateChar.has_value());
    // Both results are bound as references. A copy would have its own address and make the
    // identity check below fail.
    const RecordList<CharacterConfig>& first = manager.ListDateCharacter();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->ID, Vexa_Character::Marlo);
    EXPECT_EQ(first[1]->ID, Vexa_Character::Nyx);

    // Built once: the same object comes back, and later changes to the lists do not show.
    manager.Characters.push_back(Make(Character(Vexa_Character::Rook, true, true)));
    const RecordList<CharacterConfig>& second = manager.ListDateCharacter();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.size(), 2u);
}

TEST(ConfigManager, LookupsFindRecordsAndReturnNoneForMissingIds) {
    engine::World world;
    ContentCatalogue lists;
    // The song with value 4 sits at index 1, and value 3 has no record. Finding one and not the
    // other shows that lookups go by ID and not by list position.
    lists.Songs = {Make(SongWithName(Vexa_Song::Tutorial, "First")), Make(SongWithName(SongAt(4), "Four"))};
    lists.Characters = {Make(Character(Vexa_Character::Marlo, true, true))};
    ConfigManager& manager = Create(world, lists);
    // ASSERT ends the test on null, so the next line never dereferences a missing record.
    ASSERT_NE(manager.GetSong(SongAt(4)), nullptr);
    EXPECT_EQ(manager.GetSong(SongAt(4))->Name, "Four");
    EXPECT_EQ(manager.GetSong(SongAt(3)), nullptr);
    EXPECT_EQ(manager.GetCharacter(Vexa_Character::Yara), nullptr);
    EXPECT_EQ(manager.GetWeek(Vexa_Week::Week0), nullptr);
    EXPECT_EQ(manager.GetGun(Vexa_Gun::Default), nullptr);
    EXPECT_EQ(manager.GetSkin(Vexa_Skin::GF_Default), nullptr);
    EXPECT_EQ(manager.GetQuest(Vexa_DailyQuest::Online), nullptr);
    // The map holds the very records of the list.
    EXPECT_EQ(manager.GetCharacter(Vexa_Character::Marlo), manager.Characters[0].get());
}

// The two duplicated IDs resolve in opposite ways. BF was indexed before the stop, so its first
// record wins; Tutorial was never indexed, so the search from the end of the list finds its last
// record.
TEST(ConfigManager, DuplicateStopsIndexingAndLookupsFallBackToTheLastMatch) {
    engine::World world;
    // The capture has to exist before Create, because the duplicate is met and logged while the
    // manager is being set up.
    engine::LogCapture log;
    ContentCatalogue lists;
    lists.Characters = {Make(Character(Vexa_Character::BF, false, false)),
                        Make(Character(Vexa_Character::GF, false, false)),
                        Make(Character(Vexa_Character::BF, true, false)),
                        Make(Character(Vexa_Character::Marlo, true, false))};
    lists.Songs = {Make(SongWithName(Vexa_Song::Tutorial, "old")),
                   Make(SongWithName(Vexa_Song::Tutorial, "new"))};
    ConfigManager& manager = Create(world, lists);

    // Characters stop at the second BF; songs and the lists after them are never indexed.
    EXPECT_EQ(manager.DicCharacter.size(), 2u);
    EXPECT_TRUE(manager.DicSong.empty());
    EXPECT_FALSE(log.Lines().empty());

    EXPECT_EQ(manager.GetCharacter(Vexa_Character::BF), manager.Characters[0].get()); // from the map
    // Marlo comes after the duplicate and is missing from the map, so this record can only come
    // from searching the list.
    EXPECT_EQ(manager.GetCharacter(Vexa_Character::Marlo), manager.Characters[3].get());
    EXPECT_EQ(manager.GetSong(Vexa_Song::Tutorial)->Name, "new"); // last match from the end
}

TEST(ConfigManager, RecordsReachTheCatalogueThroughTheInstance) {
    engine::World world;
    ContentCatalogue lists;
    SongConfig song = SongWithName(SongAt(2), "Two");
    song.Enemy = Vexa_Character::Nyx;
    lists.Songs = {Make(song), Make(SongWithName(SongAt(7), "Seven"))};
    lists.Characters = {Make(Character(Vexa_Character::Nyx, true, true))};
    WeekConfig week;
    // The order is the reverse of the catalogue's, so GetSongConfig(0) giving "Seven" shows that
    // the index counts within the week's own list.
    week.ListSongs = {SongAt(7), SongAt(2)};
    lists.Weeks = {Make(week)};
    ConfigManager& manager = Create(world, lists);
    // The records below are given no manager and find one through the instance, so the remaining
    // checks mean something only if the instance is this manager.
    ASSERT_EQ(Singleton<ConfigManager>::Instance(), &manager);

    EXPECT_EQ(manager.GetSong(SongAt(2))->EnemyData(), manager.GetCharacter(Vexa_Character::Nyx));
    EXPECT_EQ(manager.GetSong(SongAt(7))->EnemyData(), nullptr); // BF has no record here
    const WeekConfig* stored = manager.GetWeek(Vexa_Week::Week0);
    EXPECT_EQ(stored->GetSongConfig(0)->Name, "Seven");
    EXPECT_EQ(stored->GetSongConfig(1)->Name, "Two");
}

// The ID defaults are the members with value 0, and other tests rely on them: the week above is
// never given an ID and is still found as Week0. CanDate and ShowGF start as true, so a record has
// to switch them off explicitly.
TEST(ConfigManager, RecordDefaults) {
    const CharacterConfig character;
    EXPECT_EQ(character.ID, Vexa_Character::BF);
    EXPECT_TRUE(character.CanDate);
    const SongConfig song;
    EXPECT_EQ(song.ID, Vexa_Song::Tutorial);
    EXPECT_TRUE(song.ShowGF);
    EXPECT_EQ(song.DefaultBF, Vexa_Character::BF);
    const SkinConfig skin;
    EXPECT_EQ(skin.ID, Vexa_Skin::GF_Default);
    EXPECT_EQ(skin.Type, Vexa_SkinType::GF);
    EXPECT_FALSE(skin.CanBuy);
    EXPECT_EQ(GunConfig{}.ID, Vexa_Gun::Default);
    EXPECT_EQ(QuestConfig{}.ID, Vexa_DailyQuest::Online);
    EXPECT_EQ(WeekConfig{}.ID, Vexa_Week::Week0);
}
