#pragma once

#include "game/songs/SongImporter.h"

#include "engine/base/Task.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace game::songs {

/// An import run off the frame through the engine's tasks, so the frames keep coming while a long
/// file is analysed. With threads it runs on one worker from start to end. Without threads (the
/// browser build), and in headless runs, it goes a slice of work per frame: each slice a task that
/// the main loop runs between frames, or, headless, that the next look waits for, so how far it
/// gets by a given frame is the same on every machine (as for a clip's loading, see
/// AudioClip::SetLoadsAwaitedOnLook).
class BackgroundImport {
public:
    /// Units of work a slice does (a unit is a block of audio of some thousands of frames, or one
    /// step of the rest).
    static constexpr int SliceUnits = 8;

    BackgroundImport() = default;
    ~BackgroundImport();
    BackgroundImport(const BackgroundImport&) = delete;
    BackgroundImport& operator=(const BackgroundImport&) = delete;

    /// Starts importing `path` (ImportSong's arguments); one import at a time.
    void Start(const std::string& path, const std::string& audioPath, const std::filesystem::path& dataDir);
    bool Running() const { return job != nullptr; }
    ImportProgress Progress() const { return job ? job->Progress() : ImportProgress{}; }
    /// Main thread, once a frame: moves a sliced import on; returns what the import did once,
    /// on the first look after it finished.
    std::optional<ImportOutcome> Poll();
    /// Asks the import to stop: it ends as failed ("cancelled"), with nothing stored.
    void Cancel();

private:
    void StartSlice();

    std::shared_ptr<ImportJob> job;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<std::atomic<bool>> sliceDone;
    engine::Task task;
    bool sliced = false;
};

} // namespace game::songs
