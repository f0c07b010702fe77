// One save of the game's document through the preference store against the least a durable
// write can cost: the same bytes written, flushed and renamed into the same folder.
// Set LANEFIRE_BENCH_DIR to measure on a given disk (a tmpfs /tmp makes fsync free).

#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t documentBytes = 20 * 1024;

std::string Document() {
    std::string text = "{\"ListUnlockSong\": [";
    while (text.size() < documentBytes - 2) {
        text += "true, ";
    }
    text.resize(documentBytes - 2);
    return text + "]}";
}

class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("LANEFIRE_BENCH_DIR");
        std::string pattern =
            ((base != nullptr ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
             "lanefire-store-bench-XXXXXX")
                .string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void StoreSetString(benchmark::State& state) {
    ScratchDir scratch;
    engine::PreferenceStore store(scratch.path);
    const std::string document = Document();
    store.SetString("GameData", document); // the folder exists, as after a first save
    for (auto _ : state) {
        if (!store.SetString("GameData", document)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(StoreSetString)->UseRealTime();

void BareWriteFsyncRename(benchmark::State& state) {
    ScratchDir scratch;
    const auto folder = scratch.path / "prefs";
    std::filesystem::create_directories(folder);
    const std::string document = Document();
    const std::string temp = (folder / "GameData.tmp").string();
    const std::string target = (folder / "GameData").string();
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 &&
                  ::write(fd, document.data(), document.size()) == static_cast<ssize_t>(document.size()) &&
                  ::fsync(fd) == 0;
        ok = (fd >= 0 && ::close(fd) == 0) && ok && ::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) {
            state.SkipWithError("bare write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BareWriteFsyncRename)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
