#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The imported songs' folders: DATA-DIR/songs/<id>/, each written whole or not at all.
namespace game::songs {

/// One file of a song folder: `text`, or a copy of the file at `copyFrom` when it is set.
struct StoredFile {
    std::string name;
    std::string text;
    std::string copyFrom;
};

/// DATA-DIR/songs.
std::filesystem::path SongsFolder(const std::filesystem::path& dataDir);

/// 16 hex digits of a 64-bit FNV-1a hash over the files' bytes, in order (and their sizes, so
/// moving bytes from one file to the next changes it).
std::string ContentHash(const std::vector<std::string>& files);

/// A complete song folder with this id exists.
bool IsStored(const std::filesystem::path& dataDir, const std::string& id);

/// Writes `files` into a hidden folder beside the songs, flushes every file and the folder to
/// disk and renames it to songs/<id>; on any failure the hidden folder is removed and the error
/// returned (empty on success). A reader never sees a half-written song.
std::string StoreAtomically(const std::filesystem::path& dataDir, const std::string& id,
                            const std::vector<StoredFile>& files);

} // namespace game::songs
