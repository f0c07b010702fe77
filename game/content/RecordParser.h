#pragma once

#include "game/content/ContentCatalogue.h"
#include "game/content/ContentJson.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace game {

/// Supplies the data behind a file path found in a record. A path reaches it only after its
/// syntax was checked (AssetPathProblem). A failure throws contentjson::ContentError at `field`.
class ArtResolver {
public:
    virtual ~ArtResolver() = default;
    /// A skeleton, backdrop or crosshair file.
    virtual std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string& path,
                                                                 const contentjson::JsonPath& field) = 0;
    /// A song score, as a clip named `clipName` (rendered later, when its data is loaded).
    virtual std::shared_ptr<engine::AudioClip> Music(const std::string& path, const std::string& clipName,
                                                     const contentjson::JsonPath& field) = 0;
    /// A chart file.
    virtual Song Chart(const std::string& path, const contentjson::JsonPath& field) = 0;
};

/// The six catalogue files, in the order they are read and indexed.
enum class RecordKind { Characters, Songs, Weeks, Guns, Skins, Quests };
inline constexpr RecordKind AllRecordKinds[] = {RecordKind::Characters, RecordKind::Songs,
                                                RecordKind::Weeks,      RecordKind::Guns,
                                                RecordKind::Skins,      RecordKind::Quests};
/// "catalogue/songs.json" and so on, relative to assets/.
const char* RecordFileName(RecordKind kind);

/// Reads one catalogue document `{"records": [...]}` of `kind` into the matching list of `out`
/// (the others are left alone). Every field is checked for type; unknown fields, enumeration
/// names that are not members and bad paths are refused. Throws ContentError with the field path
/// ("records[12] (Song12).Datas[1].SongData: ...").
void ParseRecords(RecordKind kind, const contentjson::Json& document, ArtResolver& art,
                  ContentCatalogue& out);

/// Fuzzing entry point: reads `size` bytes as each of the six catalogue documents, with art that
/// never touches the disk. Always returns 0 (the libFuzzer convention).
int FuzzCatalogueRecords(const std::uint8_t* data, std::size_t size);

} // namespace game
