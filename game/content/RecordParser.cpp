/*
 * Turns a parsed catalogue document into typed records, one kind at a time. ParseRecords picks the
 * list and the matching reader function, and ReadList runs that function over the entries,
 * wrapping each in an ObjectReader that carries its path. The reader functions pull fields by name
 * through small helpers for enumerations, amounts and paths, and leave loading files to the
 * ArtResolver. Finish then refuses fields nobody asked for, so a new field must be read there
 * before a document may use it. The first problem throws and ends the parse.
 */
#include "game/content/RecordParser.h"

#include "game/content/AssetPath.h"
#include "game/core/Enums.h"

#include <limits>

namespace game {
namespace {

using namespace contentjson;

template <NamedEnum E> E ToMember(const Json& value, const JsonPath& path) {
    const std::string& name = ToString(value, path);
    const std::optional<E> member = FromString<E>(name);
    // TOTAL is a count marker, never a piece of content.
    if (!member || name == "TOTAL") {
        std::string known;
        for (const EnumMember& m : Members<E>()) {
            if (m.name != "TOTAL") {
                known += (known.empty() ? "" : ", ") + std::string(m.name);
            }
        }
        Fail(path, "\"" + name + "\" is not one of " + known);
    }
    return *member;
}

// The fallback covers only an absent member; a present one with an unknown name still fails.
template <NamedEnum E> E Member(ObjectReader& reader, std::string_view key, E fallback) {
    const Json* value = reader.Find(key);
    return value ? ToMember<E>(*value, reader.PathOf(key)) : fallback;
}

int Amount(ObjectReader& reader, std::string_view key) {
    const Json* value = reader.Find(key);
    // Negative amounts are refused, and the upper limit makes the cast to int lossless.
    return value ? static_cast<int>(ToInteger(*value, reader.PathOf(key), 0, std::numeric_limits<int>::max()))
                 : 0;
}

// A path field: absent gives empty; present must be a string naming a file inside assets/.
std::string ArtPath(ObjectReader& reader, std::string_view key, bool required) {
    // Require throws for a missing path, so a null here means an optional field was left out.
    const Json* value = required ? &reader.Require(key) : reader.Find(key);
    if (!value) {
        return {};
    }
    std::string path = ToString(*value, reader.PathOf(key));
    if (std::string problem = AssetPathProblem(path); !problem.empty()) {
        Fail(reader.PathOf(key), problem);
    }
    return path;
}

std::shared_ptr<const engine::SkeletonData> SkeletonField(ObjectReader& reader, std::string_view key,
                                                          ArtResolver& art) {
    const std::string path = ArtPath(reader, key, false);
    // An absent field gives a null skeleton without calling the resolver.
    return path.empty() ? nullptr : art.Skeleton(path, reader.PathOf(key));
}

CharacterConfig ReadCharacter(ObjectReader& reader, ArtResolver& art) {
    CharacterConfig c;
    // The field's current value is passed as its own fallback, so the default is set in the config
    // struct and not repeated here.
    c.ID = Member(reader, "ID", c.ID);
    c.BG = SkeletonField(reader, "BG", art);
    c.SkeletonData = SkeletonField(reader, "SkeletonData", art);
    c.CanDate = reader.Bool("CanDate", c.CanDate);
    return c;
}

std::vector<SongDiff> ReadDatas(ObjectReader& reader, ArtResolver& art) {
    const JsonPath path = reader.PathOf("Datas");
    const Json& datas = ToArray(reader.Require("Datas"), path);
    const auto difficulties = Members<Difficult>();
    if (datas.size() != difficulties.size()) {
        Fail(path, "must hold 3 entries (EASY, NORMAL, HARD), not " + std::to_string(datas.size()));
    }
    std::vector<SongDiff> out;
    for (std::size_t d = 0; d < datas.size(); ++d) {
        // Kept in a named variable because the reader holds a reference to it, and it in turn
        // points to `path`.
        const JsonPath entryPath = path.Item(d);
        ObjectReader entry(datas[d], entryPath);
        SongDiff diff;
        diff.Reward = Amount(entry, "Reward");
        diff.Diff = ToMember<Difficult>(entry.Require("Diff"), entry.PathOf("Diff"));
        // Position and name must agree: with NORMAL as member 1, HARD in second place fails at
        // Datas[1].Diff, and so does a repeated difficulty.
        if (static_cast<std::int32_t>(diff.Diff) != difficulties[d].value) {
            Fail(entry.PathOf("Diff"), "entry " + std::to_string(d) + " must be " +
                                           std::string(difficulties[d].name) + ", not " +
                                           std::string(ToString(diff.Diff)));
        }
        diff.SongData = art.Chart(ArtPath(entry, "SongData", true), entry.PathOf("SongData"));
        // The song's reader tracks only the song's own members, so each entry needs its own
        // Finish.
        entry.Finish();
        out.push_back(std::move(diff));
    }
    return out;
}

SongConfig ReadSong(ObjectReader& reader, ArtResolver& art) {
    SongConfig s;
    s.ID = Member(reader, "ID", s.ID);
    s.Name = reader.String("Name", "");
    // ID has to be read before this line, because the clip is named after it.
    s.Music = art.Music(ArtPath(reader, "Music", true), std::string(ToString(s.ID)), reader.PathOf("Music"));
    s.Price = Amount(reader, "Price");
    s.Enemy = Member(reader, "Enemy", s.Enemy);
    s.Datas = ReadDatas(reader, art);
    s.Background = SkeletonField(reader, "Background", art);
    s.EnemyShakeCamera = reader.Bool("EnemyShakeCamera", s.EnemyShakeCamera);
    s.HotIndex = reader.Integer("HotIndex", s.HotIndex);
    s.DefaultBF = Member(reader, "DefaultBF", s.DefaultBF);
    s.IsMashup = reader.Bool("IsMashup", s.IsMashup);
    s.ShowGF = reader.Bool("ShowGF", s.ShowGF);
    return s;
}

WeekConfig ReadWeek(ObjectReader& reader, ArtResolver& art) {
    WeekConfig w;
    w.ID = Member(reader, "ID", w.ID);
    w.Name = reader.String("Name", "");
    w.Cover = Member(reader, "Cover", w.Cover);
    w.Background = SkeletonField(reader, "Background", art);
    const JsonPath path = reader.PathOf("ListSongs");
    const Json& songs = ToArray(reader.Require("ListSongs"), path);
    if (songs.empty()) {
        Fail(path, "a week needs at least one song");
    }
    for (std::size_t i = 0; i < songs.size(); ++i) {
        // Songs are kept as identifiers, not records; CheckContentContract is what checks that
        // each identifier has a record.
        w.ListSongs.push_back(ToMember<Vexa_Song>(songs[i], path.Item(i)));
    }
    return w;
}

GunConfig ReadGun(ObjectReader& reader, ArtResolver& art) {
    GunConfig g;
    g.ID = Member(reader, "ID", g.ID);
    g.Name = reader.String("Name", "");
    g.SkeletonData = SkeletonField(reader, "SkeletonData", art);
    g.Price = Amount(reader, "Price");
    g.PriceAds = Amount(reader, "PriceAds");
    g.LiveAdd = Amount(reader, "LiveAdd");
    g.GoldAdd = Amount(reader, "GoldAdd");
    g.Crosshair = SkeletonField(reader, "Crosshair", art);
    return g;
}

SkinConfig ReadSkin(ObjectReader& reader, ArtResolver& art) {
    SkinConfig s;
    s.ID = Member(reader, "ID", s.ID);
    s.Type = Member(reader, "Type", s.Type);
    // The identifier's prefix says whose skin it is; a mismatch would list it on the wrong tab.
    const std::string_view prefix = ToString(s.Type);
    // The underscore is part of the comparison so that one type name can't match the start of a
    // longer one: for a type named AB, AB_1 passes and ABC_1 fails. A short identifier gives a
    // shorter substr, which simply differs. Leaving Type out doesn't skip the check, as the
    // default type is compared.
    if (ToString(s.ID).substr(0, prefix.size() + 1) != std::string(prefix) + "_") {
        Fail(reader.PathOf("Type"),
             std::string(prefix) + " does not match the skin " + std::string(ToString(s.ID)));
    }
    s.Name = reader.String("Name", "");
    s.SkeletonData = SkeletonField(reader, "SkeletonData", art);
    s.Price = Amount(reader, "Price");
    s.PriceAds = Amount(reader, "PriceAds");
    s.CanBuy = reader.Bool("CanBuy", s.CanBuy);
    return s;
}

// Takes a resolver it doesn't use so that ReadList can call it like the other reader functions.
QuestConfig ReadQuest(ObjectReader& reader, ArtResolver&) {
    QuestConfig q;
    q.ID = Member(reader, "ID", q.ID);
    q.Content = reader.String("Content", "");
    q.Require = Amount(reader, "Require");
    q.GoldReward = Amount(reader, "GoldReward");
    return q;
}

template <class T, class Read>
void ReadList(const Json& document, ArtResolver& art, RecordList<T>& out, Read read) {
    const JsonPath root;
    ObjectReader file(document, root);
    const JsonPath recordsPath = root.Member("records");
    const Json& records = ToArray(file.Require("records"), recordsPath);
    file.Finish();
    // Cleared only after the document's outer shape has passed, so a bad shape leaves the old list
    // in place. A bad record throws later, when the list already holds the records before it, so a
    // list is complete only if no exception was thrown.
    out.clear();
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Json& value = records[i];
        // Name the record by its identifier in messages when it has a readable one.
        std::string_view label;
        if (value.is_object()) {
            if (auto id = value.find("ID"); id != value.end() && id->is_string()) {
                // A view into the document's own string, which outlives this iteration.
                label = id->get_ref<const std::string&>();
            }
        }
        // Labelled returns a copy whose parent is still recordsPath, not the temporary from Item,
        // so the stored link stays valid.
        const JsonPath recordPath = recordsPath.Item(i).Labelled(label);
        ObjectReader reader(value, recordPath);
        // The reader functions would fall back to a default identifier; this makes a missing ID an
        // error instead.
        reader.Require("ID");
        T record = read(reader, art);
        reader.Finish();
        out.push_back(std::make_shared<const T>(std::move(record)));
    }
}

// Art for the fuzzer: no disk, no threads; every path gives nothing.
class NoArt final : public ArtResolver {
public:
    std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string&, const JsonPath&) override {
        return nullptr;
    }
    std::shared_ptr<engine::AudioClip> Music(const std::string&, const std::string&,
                                             const JsonPath&) override {
        return nullptr;
    }
    Song Chart(const std::string&, const JsonPath&) override { return Song{}; }
};

} // namespace

const char* RecordFileName(RecordKind kind) {
    switch (kind) {
    case RecordKind::Characters:
        return "catalogue/characters.json";
    case RecordKind::Songs:
        return "catalogue/songs.json";
    case RecordKind::Weeks:
        return "catalogue/weeks.json";
    case RecordKind::Guns:
        return "catalogue/guns.json";
    case RecordKind::Skins:
        return "catalogue/skins.json";
    case RecordKind::Quests:
        return "catalogue/quests.json";
    }
    return "catalogue/unknown.json";
}

void ParseRecords(RecordKind kind, const Json& document, ArtResolver& art, ContentCatalogue& out) {
    switch (kind) {
    case RecordKind::Characters:
        // The list passed here sets the record type, so it has to be paired with the reader
        // function that returns that type.
        return ReadList(document, art, out.Characters, ReadCharacter);
    case RecordKind::Songs:
        return ReadList(document, art, out.Songs, ReadSong);
    case RecordKind::Weeks:
        return ReadList(document, art, out.Weeks, ReadWeek);
    case RecordKind::Guns:
        return ReadList(document, art, out.Guns, ReadGun);
    case RecordKind::Skins:
        return ReadList(document, art, out.Skins, ReadSkin);
    case RecordKind::Quests:
        return ReadList(document, art, out.Quests, ReadQuest);
    }
}

int FuzzCatalogueRecords(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NoArt art;
    try {
        const Json document = Parse(text, JsonPath{});
        // The text is parsed once and tried as each kind. The inner try keeps a refusal by one
        // kind from ending the others, while the outer one covers text that is not JSON.
        // Exceptions of other types are not caught and reach the fuzzer.
        for (RecordKind kind : AllRecordKinds) {
            ContentCatalogue catalogue;
            try {
                ParseRecords(kind, document, art, catalogue);
            } catch (const ContentError&) {
                // Refusing bad records is the expected outcome for most inputs.
            }
        }
    } catch (const ContentError&) {
    }
    return 0;
}

} // namespace game
