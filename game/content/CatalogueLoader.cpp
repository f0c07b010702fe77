#include "game/content/CatalogueLoader.h"

#include "engine/audio/Score.h"
#include "engine/audio/Synth.h"
#include "game/content/AssetPath.h"
#include "game/content/ChartLoader.h"
#include "game/content/ContentContract.h"
#include "game/content/ParallelFor.h"
#include "game/content/RecordParser.h"

#include <map>

namespace game {
namespace {

using namespace contentjson;

enum class FileKind { Skeleton, Chart, Score };

using FileKey = std::pair<FileKind, std::string>;

struct LoadedFile {
    std::string error; ///< why the file is unusable; empty when loaded
    std::string fullPath;
    std::shared_ptr<const engine::SkeletonData> skeleton;
};

// First pass: notes every file the records name, so all of them can be loaded at once.
class CollectArt final : public ArtResolver {
public:
    std::map<FileKey, LoadedFile> files;

    std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string& path, const JsonPath&) override {
        files.try_emplace({FileKind::Skeleton, path});
        return nullptr;
    }
    std::shared_ptr<engine::AudioClip> Music(const std::string& path, const std::string&,
                                             const JsonPath&) override {
        files.try_emplace({FileKind::Score, path});
        return nullptr;
    }
    Song Chart(const std::string& path, const JsonPath&) override {
        files.try_emplace({FileKind::Chart, path});
        return Song{};
    }
};

// Second pass: hands out what was loaded, failing at the field that names a bad file.
class LoadedArt final : public ArtResolver {
public:
    explicit LoadedArt(const std::map<FileKey, LoadedFile>& files) : files(files) {}

    std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string& path,
                                                         const JsonPath& field) override {
        return Get(FileKind::Skeleton, path, field).skeleton;
    }
    std::shared_ptr<engine::AudioClip> Music(const std::string& path, const std::string& clipName,
                                             const JsonPath& field) override {
        return engine::Synth::SongClip(clipName, Get(FileKind::Score, path, field).fullPath);
    }
    // Charts are only found now and parsed when their song is played (SongConfig::LoadCharts),
    // in the order the records name them.
    Song Chart(const std::string& path, const JsonPath& field) override {
        charts.push_back({Get(FileKind::Chart, path, field).fullPath, path,
                          std::string(RecordFileName(RecordKind::Songs)) + ": " + field.Text()});
        return Song{};
    }

    std::vector<SongConfig::PendingChart> charts;

private:
    const LoadedFile& Get(FileKind kind, const std::string& path, const JsonPath& field) const {
        const LoadedFile& file = files.at({kind, path});
        if (!file.error.empty()) {
            Fail(field, file.error);
        }
        return file;
    }

    const std::map<FileKey, LoadedFile>& files;
};

void LoadOneFile(const std::string& assetsDir, const FileKey& key, LoadedFile& out) {
    const auto& [kind, path] = key;
    out.error = ResolveAssetFile(assetsDir, path, out.fullPath);
    if (!out.error.empty()) {
        return;
    }
    if (kind == FileKind::Chart) {
        return; // found; parsed when its song is played
    }
    std::string text;
    if (!ReadWholeFile(out.fullPath, text)) {
        out.error = "file " + path + " cannot be read";
        return;
    }
    switch (kind) {
    case FileKind::Skeleton: {
        engine::SkeletonLoadResult skeleton = engine::LoadSkeletonData(text, path);
        out.skeleton = std::move(skeleton.data);
        out.error = std::move(skeleton.error);
        break;
    }
    case FileKind::Chart:
        break;
    case FileKind::Score: {
        // Checked now so that a broken score stops start-up instead of a match; rendered later.
        engine::Score score;
        out.error = engine::ParseScore(text, path, score);
        break;
    }
    }
}

// Runs on a loader thread, where an escaping exception would end the process.
void LoadFile(const std::string& assetsDir, const FileKey& key, LoadedFile& out) {
    try {
        LoadOneFile(assetsDir, key, out);
    } catch (const std::exception& error) {
        out.error = "file " + key.second + " could not be loaded (" + error.what() + ")";
    }
}

// Reads the six catalogue documents; a file that is missing or not JSON is the error.
std::string ReadDocuments(const std::string& assetsDir, std::map<RecordKind, Json>& documents) {
    for (RecordKind kind : AllRecordKinds) {
        const std::string name = RecordFileName(kind);
        std::string text;
        if (!ReadWholeFile(assetsDir + "/" + name, text)) {
            return name + ": cannot be read";
        }
        try {
            documents[kind] = Parse(text, JsonPath{});
        } catch (const ContentError& error) {
            return name + ": " + error.what();
        }
    }
    return {};
}

// Parses every document with `art`; returns the first problem, prefixed with its file.
std::string ParseAll(const std::map<RecordKind, Json>& documents, ArtResolver& art, ContentCatalogue& out) {
    for (RecordKind kind : AllRecordKinds) {
        try {
            ParseRecords(kind, documents.at(kind), art, out);
        } catch (const ContentError& error) {
            return std::string(RecordFileName(kind)) + ": " + error.what();
        }
    }
    return {};
}

constexpr unsigned MaxLoadThreads = 8;

} // namespace

CatalogueLoadResult LoadCatalogue(const std::string& assetsDir) {
    CatalogueLoadResult result;
    try {
        std::map<RecordKind, Json> documents;
        if (result.error = ReadDocuments(assetsDir, documents); !result.error.empty()) {
            return result;
        }
        // Shape and contract first: they need no other file, and their messages are the clearest.
        CollectArt collect;
        ContentCatalogue shape;
        if (result.error = ParseAll(documents, collect, shape); !result.error.empty()) {
            return result;
        }
        if (result.error = CheckContentContract(shape); !result.error.empty()) {
            return result;
        }
        std::vector<std::pair<const FileKey, LoadedFile>*> pending;
        for (auto& entry : collect.files) {
            pending.push_back(&entry);
        }
        ParallelFor(pending.size(), MaxLoadThreads,
                    [&](std::size_t i) { LoadFile(assetsDir, pending[i]->first, pending[i]->second); });

        LoadedArt loaded(collect.files);
        ContentCatalogue catalogue;
        if (result.error = ParseAll(documents, loaded, catalogue); !result.error.empty()) {
            return result;
        }
        // Each song's charts, entry d for Datas[d], as the records named them.
        std::size_t next = 0;
        for (auto& song : catalogue.Songs) {
            for (std::size_t d = 0; d < song->Datas.size() && next < loaded.charts.size(); ++d) {
                song->pendingCharts.push_back(std::move(loaded.charts[next++]));
            }
        }
        result.catalogue = std::move(catalogue);
    } catch (const std::exception& error) {
        // Only resource exhaustion should get here; it is still reported, not fatal.
        result.error = std::string("catalogue: ") + error.what();
    }
    return result;
}

} // namespace game
