#include "game/songs/BackgroundImport.h"

#include "engine/audio/AudioClip.h"

namespace game::songs {

BackgroundImport::~BackgroundImport() {
    Cancel();
    task = {}; // waits for a running slice
}

void BackgroundImport::Start(const std::string& path, const std::string& audioPath,
                             const std::filesystem::path& dataDir) {
    task = {};
    job = std::make_shared<ImportJob>(path, audioPath, dataDir);
    cancel = std::make_shared<std::atomic<bool>>(false);
    // Headless frames do not follow the wall clock: slices keep what a frame sees the same.
    sliced = !engine::HaveThreads || engine::AudioClip::LoadsAwaitedOnLook();
    if (sliced) {
        StartSlice();
        return;
    }
    task = engine::Task([job = job, stop = engine::StopToken(cancel)](engine::StopToken) {
        while (!job->Step(SliceUnits, stop)) {
        }
    });
}

void BackgroundImport::StartSlice() {
    sliceDone = std::make_shared<std::atomic<bool>>(false);
    task = engine::Task([job = job, done = sliceDone, stop = engine::StopToken(cancel)](engine::StopToken) {
        job->Step(SliceUnits, stop);
        done->store(true, std::memory_order_release);
    });
}

std::optional<ImportOutcome> BackgroundImport::Poll() {
    if (!job) {
        return std::nullopt;
    }
    if (sliced) {
        if (engine::AudioClip::LoadsAwaitedOnLook()) {
            task.Join();
        }
        if (!sliceDone->load(std::memory_order_acquire)) {
            return std::nullopt;
        }
        if (!job->Finished()) {
            StartSlice();
            return std::nullopt;
        }
    } else if (!job->Finished()) {
        return std::nullopt;
    }
    task.Join();
    task = {};
    ImportOutcome outcome = job->Outcome();
    job.reset();
    return outcome;
}

void BackgroundImport::Cancel() {
    if (!cancel) {
        return;
    }
    cancel->store(true, std::memory_order_relaxed);
    if (sliced && job) {
        // A slice under way may or may not have looked at the request yet; in slices the cancel
        // takes effect now, so the frame that sees it does not depend on a thread's timing.
        if (task.Joinable()) {
            task.Join();
        }
        job->Step(SliceUnits, engine::StopToken(cancel));
        sliceDone->store(true, std::memory_order_release);
    }
}

} // namespace game::songs
