// The stage of the match screen: the song's background, the opponent, the player's character and
// the girlfriend, and the swaps of mash-up songs.
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/ImportedSongPlay.h"
#include "game/gameplay/PlayerRecord.h"
#include "game/gameplay/panels/MatchRandom.h"
#include "game/gameplay/panels/PlayScreen.h"

#include "game/gameplay/MatchSettings.h"

#include "engine/object/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace game {

namespace {

void PlayIdle(engine::SkeletonComponent& view) {
    // Checked by name, so a skeleton without "idle" is left as it is.
    if (view.skeletonData && view.skeletonData->FindAnimation("idle")) {
        view.GetAnimationState().SetAnimation(0, "idle", true);
    }
}

} // namespace

void PlayScreen::GetSongData() {
    ConfigManager* config = Singleton<ConfigManager>::Instance();
    if (!config) {
        return;
    }
    // Only story mode looks up a week; in other modes currentWeek keeps the value it had.
    if (Context::modePlay == MODE_PLAY::STORY_MODE) {
        currentWeek = config->GetWeek(Context::selectedWeek);
    }
    // An active imported song takes precedence over the selected one. Either way currentSong is a
    // borrowed pointer, which this screen must not free.
    currentSong =
        ImportedSongPlay::Active() ? ImportedSongPlay::song.get() : config->GetSong(Context::selectedSong);
    if (currentSong) {
        currentSong->LoadCharts(); // its tempo sets the dancers' pace below
    }
    // Stays null for the tutorial, which makes InitEnemy hide the opponent.
    currentEnemy =
        currentSong && Context::selectedSong != Vexa_Song::Tutorial ? currentSong->EnemyData() : nullptr;
    ShowBackground(currentSong);
    // Starts the mash-up swaps from the song being played, so the first random pick differs from
    // it.
    tempRandom = currentSong;
}

void PlayScreen::ShowBackground(const SongConfig* song) {
    // A song without a backdrop leaves the previous one standing.
    if (!song || !song->Background) {
        return;
    }
    if (GameplayController* controller = GameplayController::Instance.Get()) {
        controller->SetStageBackground(song->Background);
    } else if (engine::SkeletonAnimation* stage = Background.Get()) {
        stage->SetSkeletonData(song->Background);
        // The new data has to be set before this and the idle started after it, since the idle
        // plays on the state built here.
        stage->Initialize(true);
        PlayIdle(*stage);
    }
}

void PlayScreen::InitEnemy() {
    Character* enemy = Enemy.Get();
    if (!enemy) {
        return;
    }
    // Also switches the object back on when ChangeEnemy brings an opponent after a song that had
    // none.
    enemy->GetGameObject().SetActive(currentEnemy != nullptr);
    if (currentEnemy) {
        enemy->Init(currentEnemy, 1, -1);
    }
}

void PlayScreen::ShowBoyfriend() {
    ConfigManager* config = Singleton<ConfigManager>::Instance();
    Character* player = Player.Get();
    if (!config || !player || !currentSong) {
        return;
    }
    // The second argument is 1 for BF and -1 for another character in the player's place;
    // RandomPlayer passes -1 for its picks too. A character without a config leaves the current
    // one on stage.
    if (currentSong->DefaultBF == Vexa_Character::BF) {
        player->Init(config->GetCharacter(Vexa_Character::BF), 1, -1);
    } else if (const CharacterConfig* other = config->GetCharacter(currentSong->DefaultBF)) {
        player->Init(other, -1, -1);
    }
}

void PlayScreen::ShowGirlfriend(bool on) {
    engine::SkeletonGraphic* gf = skeGirlfriend.Get();
    if (!gf) {
        return;
    }
    if (!on) {
        gf->GetGameObject().SetActive(false);
        return;
    }
    ConfigManager* config = Singleton<ConfigManager>::Instance();
    const SkinConfig* skin = config ? config->GetSkin(PlayerRecord().CurrentGF) : nullptr;
    // Without a skin the girlfriend stays as she is, neither shown nor hidden.
    if (!skin) {
        return;
    }
    gf->GetGameObject().SetActive(true);
    gf->ClearState();
    gf->SetSkeletonData(skin->SkeletonData);
    gf->Initialize(true);
    PlayIdle(*gf);
    const auto diff = static_cast<std::size_t>(Context::selectedDiff);
    if (currentSong && diff < currentSong->Datas.size()) {
        // The dance follows the song's tempo but never drops below normal speed: 180 bpm gives 1.5
        // * 0.923, about 1.38, while 120 bpm gives 0.923 and is raised to 1. The size check above
        // covers songs that lack the selected difficulty.
        gf->timeScale = std::max(currentSong->Datas[diff].SongData.bpm / 120.0f * 0.923f, 1.0f);
    }
}

void PlayScreen::ShowGirlfriendNextStatus() {
    // Climbs from 0 to 1 to 2 and stays at 2 however often it is called.
    if (nextIdleIndexGF <= 1) {
        ++nextIdleIndexGF;
    }
    if (Character* enemy = Enemy.Get()) {
        enemy->Init(currentEnemy, 1, nextIdleIndexGF);
    }
}

void PlayScreen::RandomCharacterFromSong() {
    ConfigManager* config = Singleton<ConfigManager>::Instance();
    if (!config || config->Songs.size() < 2) {
        return;
    }
    const int count = static_cast<int>(config->Songs.size());
    // Content always has another singer to swap in; the cap keeps bad content from hanging a match.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // The range starts at 1, so the first song in the list is never drawn; with fewer than two
        // songs there would be nothing to pick.
        const SongConfig* pick = config->Songs[static_cast<std::size_t>(MatchRandomRange(1, count))].get();
        const CharacterConfig* enemy = pick ? pick->EnemyData() : nullptr;
        // Besides the song shown last, another song with the same opponent is refused, so a swap
        // always brings a different singer. If no attempt succeeds, tempRandom and the backdrop
        // stay unchanged.
        if (!pick || pick == tempRandom || !enemy || !enemy->SkeletonData ||
            (tempRandom && pick->Enemy == tempRandom->Enemy)) {
            continue;
        }
        tempRandom = pick;
        ShowBackground(pick);
        return;
    }
}

// Shares tempRandom with RandomEnemy, so a pick for one side also differs from the last pick for
// the other. The picked song's opponent takes the player's place.
void PlayScreen::RandomPlayer() {
    RandomCharacterFromSong();
    ConfigManager* config = Singleton<ConfigManager>::Instance();
    if (Character* player = Player.Get(); player && config && tempRandom) {
        if (const CharacterConfig* cfg = config->GetCharacter(tempRandom->Enemy)) {
            player->Init(cfg, -1, -1);
        }
    }
}

void PlayScreen::RandomEnemy() {
    RandomCharacterFromSong();
    if (Character* enemy = Enemy.Get(); enemy && tempRandom) {
        if (const CharacterConfig* cfg = tempRandom->EnemyData()) {
            enemy->Init(cfg, 1, -1);
        }
    }
}

void PlayScreen::ChangeEnemy() {
    // Reads the selection in Context afresh, so the next song must be selected before this call.
    // The player's character, the girlfriend and the tally are not touched.
    GetSongData();
    InitEnemy();
}

void PlayScreen::Shake() {
    engine::SkeletonAnimation* stage = Background.Get();
    if (!stage || MatchSettings::Current().reduceFlashing) {
        return;
    }
    engine::Transform& t = stage->GetTransform();
    // The completion runs later, when the backdrop may already be gone, so it holds a handle and
    // checks it instead of keeping the reference.
    engine::Handle<engine::Transform> handle(&t);
    engine::Tween::PunchScale(t, {0.01f, 0.01f, 0.01f}, 0.05f, 0, 0.01f).OnComplete([handle] {
        if (engine::Transform* back = handle.Get()) {
            // Punches can overlap when notes come quickly; returning to 1 keeps leftover scale
            // from adding up.
            back->SetLocalScale({1, 1, 1});
        }
    });
}

} // namespace game
