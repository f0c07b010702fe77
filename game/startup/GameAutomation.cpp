/*
 * Connects scripts to the running game through commands that start a match, import a song or
 * switch the bot, and through functions that write game state into a JSON dump. RegisterAutomation
 * hands them to the runner. CheckStartArguments vets the words of `start` beforehand, which lets
 * Start unwrap parsed values without testing them again. The command handlers go through
 * WaitForGame first, while the dump functions do not wait and report null for what does not exist
 * yet. The dump functions share one document, and DumpMySongs extends the match object DumpFields
 * writes, so DumpFields has to run first.
 */
#include "game/startup/GameAutomation.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EnumText.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/ImportedSongPlay.h"
#include "game/gameplay/TimingSettings.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/screens/menus/FreePlayScreen.h"
#include "game/screens/menus/MainScreen.h"
#include "game/screens/menus/MenuActions.h"
#include "game/screens/menus/PlayModeScreen.h"
#include "game/screens/story/StoryModeScreen.h"
#include "game/songs/MySongs.h"
#include "game/songs/SongImporter.h"
#include "game/startup/Monkey.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIPanel.h"

#include "engine/app/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

namespace game {
namespace {

// A member name, or a number naming a member (count markers such as TOTAL excluded).
template <NamedEnum E> std::optional<E> ParseMember(std::string_view text, int count) {
    // A marker such as TOTAL does parse as a name, so its value is compared with count as well; it
    // then fails the number parse below and ends as nullopt.
    if (std::optional<E> named = FromString<E>(text); named && static_cast<int>(*named) < count) {
        return named;
    }
    int number = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check refuses trailing text: with a count of 20, "12" gives member 12, while "12x",
    // "-1", "20" and an empty word give nullopt. A number too big for int is refused through ec.
    if (ec == std::errc() && end == text.data() + text.size() && number >= 0 && number < count) {
        return static_cast<E>(number);
    }
    return std::nullopt;
}

// Start-up is over once the main screen has been shown; a script may have moved on from it since.
bool MainScreenShown() {
    return MainScreen::Instance.Get() != nullptr;
}

// Game commands act on the menus and the match, which exist once the splash start-up is done.
engine::CommandResult WaitForGame(engine::ScriptRunner& runner) {
    // Static, so the wait is shared by the game commands: once one has seen the main screen, later
    // ones skip the loop even if that screen is gone by then.
    static bool ready = false;
    for (int i = 0; !ready && i <= StartupFrameLimit; ++i) {
        if (MainScreenShown()) {
            ready = true;
            break;
        }
        // The main screen can appear only if frames go on running, so the command drives them
        // itself, one at a time, and stops as soon as the runner reports that the game has quit.
        if (!runner.RunFrames(1)) {
            return engine::CommandResult::Fail("the game quit before its start-up finished");
        }
    }
    if (!ready) {
        return engine::CommandResult::Fail("the main screen was not shown within " +
                                           std::to_string(StartupFrameLimit / 60) +
                                           " game seconds of start-up (see the log above)");
    }
    return engine::CommandResult::Ok();
}

// Brings the game up, then branches on the mode word. The optionals are dereferenced unchecked
// because CheckStartArguments has already accepted the same words; a new mode or argument must be
// added there too.
engine::CommandResult Start(engine::ScriptRunner& runner, const engine::ScriptCommand& c) {
    if (engine::CommandResult wait = WaitForGame(runner); !wait.ok) {
        return wait;
    }
    const std::string& mode = c.args.at(0);
    if (mode == "mine") {
        // The ID was not checked when the script was read, so an unknown one comes back here as
        // the problem text. This branch returns before the Clear below, which is meant for the
        // other modes.
        const std::string problem =
            FreePlayScreen::StartMySong(c.args.at(1), *FromString<Difficult>(c.args.at(2)));
        return problem.empty() ? engine::CommandResult::Ok() : engine::CommandResult::Fail(problem);
    }
    // Drops the imported song left by an earlier `start mine`; otherwise a catalogue or endless
    // match would begin with that state still set, and the dump would report its id and speed.
    ImportedSongPlay::Clear();
    if (mode == "endless") {
        PlayModeScreen::StartEndless();
        return engine::CommandResult::Ok();
    }
    // The same steps as the menus' play and start buttons, quest and analytics included.
    const Difficult diff = *FromString<Difficult>(c.args.at(2));
    if (mode == "free") {
        // ParseMember takes a name or a number, so a song can be given either way; SongCount
        // bounds the number just as it did in the check.
        if (std::string problem =
                FreePlayScreen::StartSong(*ParseMember<Vexa_Song>(c.args.at(1), SongCount), diff);
            !problem.empty()) {
            return engine::CommandResult::Fail(problem);
        }
    } else if (!StoryModeScreen::StartWeek(*ParseMember<Vexa_Week>(c.args.at(1), WeekCount), diff)) {
        return engine::CommandResult::Fail(
            "week " + c.args.at(1) +
            " cannot start: no songs in the catalogue, or a chart that cannot be read");
    }
    return engine::CommandResult::Ok();
}

// The same import as the My songs tab's Import button with a typed path.
engine::CommandResult Import(engine::ScriptRunner& runner, const engine::ScriptCommand& c) {
    if (engine::CommandResult wait = WaitForGame(runner); !wait.ok) {
        return wait;
    }
    const songs::ImportOutcome outcome = songs::ImportSong(c.args.at(0), "", songs::MySongs::DataDir());
    // The outcome's message serves both ways: as the command's error on failure, and as a log line
    // on success.
    if (!outcome.ok) {
        return engine::CommandResult::Fail(outcome.message);
    }
    engine::Log::Info(outcome.message);
    return engine::CommandResult::Ok();
}

engine::CommandResult Autoplay(engine::ScriptRunner& runner, const engine::ScriptCommand& c) {
    if (engine::CommandResult wait = WaitForGame(runner); !wait.ok) {
        return wait;
    }
    GameplayController* controller = GameplayController::Instance.Get();
    // The switch is applied to the controller that exists now. Without one the command fails
    // instead of remembering the setting for a later match.
    if (!controller) {
        return engine::CommandResult::Fail("the gameplay scene has no match controller");
    }
    controller->SetAutoplay(c.OnOff(0));
    return engine::CommandResult::Ok();
}

// Gives the member's name as a JSON string, or its number when the value has no name: an unnamed 7
// is dumped as 7. Readers of the dump must therefore accept both types.
template <NamedEnum E> nlohmann::json Name(E value) {
    const std::string_view name = ToString(value);
    return name.empty() ? nlohmann::json(static_cast<int>(value)) : nlohmann::json(std::string(name));
}

void DumpFields(nlohmann::json& doc) {
    // A dump only reads: it looks managers up and never makes one.
    GUIManager* gui = Singleton<GUIManager>::Existing();
    UIPanel* screen = gui ? gui->GetCurrentScreen() : nullptr;
    doc["screen"] = screen ? Name(screen->GetID()) : nlohmann::json(nullptr);
    nlohmann::json popups = nlohmann::json::array();
    if (gui) {
        for (const auto& popup : gui->ShowingPopups()) {
            // The list holds handles, and one whose panel is gone yields null and is left out.
            if (UIPanel* p = popup.Get()) {
                popups.push_back(Name(p->GetID()));
            }
        }
    }
    doc["popups"] = popups;
    doc["context"] = {{"isPlaying", Context::isPlaying},
                      {"modePlay", Name(Context::modePlay)},
                      {"selectedSong", Name(Context::selectedSong)},
                      {"selectedWeek", Name(Context::selectedWeek)},
                      {"selectedDiff", Name(Context::selectedDiff)},
                      {"IsHot", Context::IsHot},
                      {"FistTimeInFree", Context::FistTimeInFree},
                      {"WillShowDateUnlock", Name(Context::WillShowDateUnlock)}};
    // The match object depends on a play screen, not on Context::isPlaying, so it is also present
    // with isPlaying false. Without a play screen the whole entry is null.
    PlayScreen* play = PlayScreen::Instance.Get();
    if (play) {
        const MatchTally& t = play->tally;
        doc["match"] = {{"score", t.score},
                        {"move", t.move},
                        {"heart", t.heart},
                        {"maxMove", t.maxMove},
                        {"perfectCount", t.perfectCount},
                        {"isLose", t.isLose},
                        {"isPlaying", Context::isPlaying}};
        const GameplayController* controller = GameplayController::Instance.Get();
        // A missing controller and a controller without a target both end as an empty optional,
        // and so as null in the dump.
        const std::optional<float> x = controller ? controller->TargetX() : std::nullopt;
        const std::optional<int> lane = controller ? controller->TargetLane() : std::nullopt;
        doc["match"]["targetX"] = x ? nlohmann::json(*x) : nlohmann::json(nullptr);
        doc["match"]["targetLane"] = lane ? nlohmann::json(*lane) : nlohmann::json(nullptr);
        // The match clock and where the song as heard puts it (null while the song is silent).
        doc["match"]["clock"] = controller ? nlohmann::json(controller->time) : nlohmann::json(nullptr);
        const std::optional<double> songClock = controller ? controller->SongClock() : std::nullopt;
        doc["match"]["songClock"] = songClock ? nlohmann::json(*songClock) : nlohmann::json(nullptr);
    } else {
        doc["match"] = nullptr;
    }
    std::optional<std::string> saved;
    if (engine::Platform::IsInstalled()) {
        saved = engine::Platform::Get().Prefs().GetString(Database::Key);
    }
    // The saved text goes in as one JSON string, not parsed into fields; null means no platform is
    // installed or nothing is stored under the key.
    doc["save"] = saved ? nlohmann::json(*saved) : nlohmann::json(nullptr);
}

// The player's timing preferences, merged into the dump's "settings" beside what other parts put
// there.
void DumpTimingSettings(nlohmann::json& doc) {
    // An existing settings object is kept so that its other keys survive; a missing or non-object
    // value is replaced, since keys cannot be set on it.
    if (!doc.contains("settings") || !doc["settings"].is_object()) {
        doc["settings"] = nlohmann::json::object();
    }
    doc["settings"]["offsetMs"] = TimingSettings::OffsetMs();
    // Dividing by 100.0 turns the percentage into a factor and keeps the fraction: 150 becomes
    // 1.5.
    doc["settings"]["noteSpeed"] = TimingSettings::NoteSpeedPercent() / 100.0;
}

// The player's imported songs (as the My songs tab lists them), and what a match plays: the
// imported song's id (null for a catalogue song) and the practice speed (1: normal).
void DumpMySongs(nlohmann::json& doc) {
    // Read only: each song found by its folder's name (List would also tidy up after imports).
    nlohmann::json list = nlohmann::json::array();
    const std::filesystem::path dataDir = songs::MySongs::DataDir();
    std::error_code ec;
    // With an empty data folder the path below would be just "songs", relative to the working
    // directory, so the listing is skipped.
    if (!dataDir.empty()) {
        // Passing ec keeps a missing folder from throwing: the iterator starts at its end and the
        // list stays empty.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir / "songs", ec)) {
            if (auto song = songs::MySongs::Find(dataDir, entry.path().filename().string())) {
                // Each inner pair starts with a string, so the JSON library builds one object with
                // two keys, not nested arrays.
                list.push_back({{"id", song->id}, {"title", song->title}});
            }
        }
    }
    // Directory order is unspecified; sorting keeps dumps comparable between runs. Ids compare as
    // text, so "10" comes before "9".
    std::sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return a["id"].get<std::string>() < b["id"].get<std::string>();
    });
    doc["mySongs"] = list;
    // Relies on DumpFields having filled in match; when that is null there is no match to extend.
    if (doc.contains("match") && doc["match"].is_object()) {
        // An active state with an empty id means a catalogue song at a practice speed: mySong is
        // null, yet speed is still the chosen one.
        const bool active = ImportedSongPlay::Active();
        doc["match"]["mySong"] = active && !ImportedSongPlay::id.empty()
                                     ? nlohmann::json(ImportedSongPlay::id)
                                     : nlohmann::json(nullptr);
        doc["match"]["speed"] = active ? ImportedSongPlay::speed : 1.0;
    }
}

} // namespace

// Tests the mode first, then the word count, then the id and the difficulty, and returns the first
// problem found. The count is passed separately because absent words arrive as empty text.
std::string CheckStartArguments(std::string_view mode, std::string_view id, std::string_view diff,
                                std::size_t count) {
    if (mode == "endless") {
        return count == 1 ? "" : "start endless takes no more words";
    }
    if (mode == "mine") {
        if (count != 3) {
            return "start mine needs ID and DIFF";
        }
        // The id is not looked up here: an `import` earlier in the same script may be what creates
        // the song.
        return FromString<Difficult>(diff) ? "" : "'" + std::string(diff) + "' is not EASY, NORMAL or HARD";
    }
    if (mode != "free" && mode != "story") {
        return "start takes free, story, mine or endless, not '" + std::string(mode) + "'";
    }
    if (count != 3) {
        return "start " + std::string(mode) + " needs " + (mode == "free" ? "SONG" : "WEEK") + " and DIFF";
    }
    const bool known = mode == "free" ? ParseMember<Vexa_Song>(id, SongCount).has_value()
                                      : ParseMember<Vexa_Week>(id, WeekCount).has_value();
    if (!known) {
        return "'" + std::string(id) + "' is no " + (mode == "free" ? "Vexa_Song" : "Vexa_Week") +
               " member name or number";
    }
    if (!FromString<Difficult>(diff)) {
        return "'" + std::string(diff) + "' is not EASY, NORMAL or HARD";
    }
    return {};
}

void RegisterAutomation(engine::ScriptRunner& runner) {
    // Three words are allowed but one is required, since `endless` stands alone; the check
    // function enforces the exact count for each mode.
    runner.RegisterCommand(
        "start",
        engine::ArgSpec("free SONG DIFF | story WEEK DIFF | mine ID DIFF | endless",
                        {engine::ArgKind::Word, engine::ArgKind::Word, engine::ArgKind::Word}, 1,
                        [](const engine::ScriptCommand& c) {
                            return CheckStartArguments(c.args.at(0), c.args.size() > 1 ? c.args[1] : "",
                                                       c.args.size() > 2 ? c.args[2] : "", c.args.size());
                        }),
        Start);
    runner.RegisterCommand("import", engine::ArgSpec("PATH", {engine::ArgKind::Word}), Import);
    runner.RegisterCommand("autoplay", engine::ArgSpec("on|off", {engine::ArgKind::OnOff}), Autoplay);
    runner.AddDumpProvider(DumpFields);
    RegisterMonkey(runner);
    runner.AddDumpProvider(DumpTimingSettings);
    // Must stay after DumpFields, which assigns match afresh and would wipe the mySong and speed
    // keys.
    runner.AddDumpProvider(DumpMySongs);
}

} // namespace game
