/*
 * Checks the record's lookups and their side effects, the quest sort value, the outfit threshold
 * and the enumeration map. Creating a character entry saves the whole record, so the fixture
 * provides a platform that counts writes and a manager holding the record. The last two tests work
 * on plain values and need neither.
 */
#include "ProgressTestSupport.h"

#include "game/progress/SaveDocumentWriter.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

namespace {

// A world with the catalogue and a manager that holds `record` (not started: no start-up runs).
class GameDataTest : public ::testing::Test {
protected:
    // The manager starts with an empty optional, so a default record is put in before any test
    // uses it. Counting begins last, so the tests start from zero writes.
    void SetUp() override {
        world.CreateScene("Splash", 0);
        engine::GameObject& holder = world.CreateObject("Managers");
        holder.AddComponent<ConfigManager>(TestCatalogue(3));
        manager = &holder.AddComponent<GameManager>();
        manager->Data.emplace();
        platform.CountWrites();
    }

    GameData& Data() { return *manager->Data; }

    // Declared before the world so that it is destroyed after it, because members are torn down in
    // reverse order.
    TestPlatform platform;
    engine::World world;
    GameManager* manager = nullptr;
};

} // namespace

TEST_F(GameDataTest, CharacterEntriesAreCreatedAndSavedOnFirstAccessOnly) {
    EXPECT_EQ(Data().GetCharSelectIndex(Vexa_Character::Marlo), 0);
    EXPECT_TRUE(Data().CharDatas.Empty()) << "asking for the worn look creates nothing";
    EXPECT_EQ(platform.writes["GameData"], 0);

    // This access adds the entry first and saves afterwards, as the stored document already equals
    // the record that contains it.
    CharacterData& marlo = Data().GetCharData(Vexa_Character::Marlo);
    EXPECT_EQ(marlo, CharacterData{});
    EXPECT_EQ(platform.writes["GameData"], 1);
    EXPECT_EQ(platform.Prefs().GetString(Database::Key), WriteSaveDocument(Data()));

    // Changing the entry through the reference alters the record at once but saves nothing: the
    // count is still 1 after the next access.
    marlo.CurrentSelect = 2;
    EXPECT_EQ(&Data().GetCharData(Vexa_Character::Marlo), &marlo);
    EXPECT_EQ(platform.writes["GameData"], 1) << "an existing entry is not saved again";
    EXPECT_EQ(Data().GetCharSelectIndex(Vexa_Character::Marlo), 2);
}

TEST_F(GameDataTest, LookupsOfQuestsAndGunOffers) {
    // Login appears at index 0 and 2 to show which duplicate is returned. A quest that is absent
    // gives null, so callers have to check.
    Data().QuestDatas = {QuestData(Vexa_DailyQuest::Login), QuestData(Vexa_DailyQuest::Online),
                         QuestData(Vexa_DailyQuest::Login)};
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login), &Data().QuestDatas[2]) << "the last entry wins";
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::GainSRank), nullptr);

    Data().GunAds.Add(Vexa_Gun::Comet, 3);
    EXPECT_EQ(Data().GetGunAdsWatched(Vexa_Gun::Comet), 3);
    EXPECT_EQ(Data().GetGunAdsWatched(Vexa_Gun::Nova), 0);
    // Asking for the count of an absent gun returns 0 without inserting an entry, which would
    // otherwise end up in the saved document.
    EXPECT_FALSE(Data().GunAds.Contains(Vexa_Gun::Nova));
}

TEST_F(GameDataTest, QuestPercentCompleteOrdersReadyFirstAndClaimedLast) {
    struct Case {
        Vexa_DailyQuest id; // Require: SpinWheel 3, PlayUndress 2 (see DefaultQuests)
        int progress;
        QuestStatus status;
        float percent;
    };
    // Only a quest in progress reports its real share, here 1 / 2 = 0.5. A finished one gives 2
    // rather than 3 / 3 = 1, and a claimed one gives -1 whatever its progress, so sorting from
    // high to low puts them first and last.
    const Case cases[] = {
        {Vexa_DailyQuest::SpinWheel, 3, QuestStatus::DONE, 2.0f},
        {Vexa_DailyQuest::SpinWheel, 0, QuestStatus::DOING, 0.0f},
        {Vexa_DailyQuest::PlayUndress, 1, QuestStatus::DOING, 0.5f},
        {Vexa_DailyQuest::SpinWheel, 2, QuestStatus::CLAIMED, -1.0f},
    };
    for (const Case& c : cases) {
        QuestData quest(c.id);
        quest.Progress = c.progress;
        quest.Status = c.status;
        EXPECT_FLOAT_EQ(quest.GetPercentComplete(), c.percent) << ToString(c.id) << " " << c.progress;
        EXPECT_EQ(quest.GetConfig()->ID, c.id);
    }
    QuestData fresh;
    EXPECT_EQ(fresh.ID, Vexa_DailyQuest::Online);
    EXPECT_EQ(fresh.Status, QuestStatus::DOING);
}

TEST(CharacterData, FullyUnlockedNeedsBothOutfits) {
    // Each of the first two values must reach 5 on its own; a 4 in either is enough to refuse, and
    // going past 5 still counts.
    EXPECT_FALSE((CharacterData{5, 4, 0}.IsFullyUnlocked()));
    EXPECT_FALSE((CharacterData{4, 5, 0}.IsFullyUnlocked()));
    EXPECT_TRUE((CharacterData{5, 5, 0}.IsFullyUnlocked()));
    EXPECT_TRUE((CharacterData{9, 6, 2}.IsFullyUnlocked()));
}

// Order matters because the save document lists map entries as they were inserted. `Add` leaves an
// existing key alone, so Nova stays 1, and indexing a missing key starts from 0, so Default
// becomes 3. Comet loses its place when removed and returns at the end.
TEST(EnumMap, KeepsInsertionOrderThroughRemovals) {
    EnumMap<Vexa_Gun, int> map;
    EXPECT_TRUE(map.Add(Vexa_Gun::Nova, 1));
    EXPECT_FALSE(map.Add(Vexa_Gun::Nova, 9));
    map[Vexa_Gun::Comet] = 2;
    map[Vexa_Gun::Default] += 3;
    EXPECT_TRUE(map.Remove(Vexa_Gun::Comet));
    EXPECT_FALSE(map.Remove(Vexa_Gun::Comet));
    map[Vexa_Gun::Comet] = 4;
    std::vector<std::pair<Vexa_Gun, int>> entries(map.begin(), map.end());
    EXPECT_EQ(entries, (std::vector<std::pair<Vexa_Gun, int>>{
                           {Vexa_Gun::Nova, 1}, {Vexa_Gun::Default, 3}, {Vexa_Gun::Comet, 4}}));
}
