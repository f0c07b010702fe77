#include "game/progress/SaveDocumentReader.h"

#include "game/progress/FloatText.h"
#include "game/progress/SaveLimits.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>

namespace game {
namespace {

// Ordered, because map members are read back in the order the document lists them.
using Json = nlohmann::ordered_json;

// Thrown inside the reader only, to leave the nested reads at the first fault.
struct Fault {
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw Fault{fmt::format("{}: {}", path, what)};
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected, const Json& found) {
    Fail(path, fmt::format("expected {}, found {}", expected, found.type_name()));
}

template <class E> constexpr std::string_view Noun() {
    if constexpr (std::is_same_v<E, Vexa_Gun>) {
        return "gun";
    } else if constexpr (std::is_same_v<E, Vexa_Skin>) {
        return "skin";
    } else if constexpr (std::is_same_v<E, Vexa_Character>) {
        return "character";
    } else if constexpr (std::is_same_v<E, Vexa_DailyQuest>) {
        return "daily quest";
    } else if constexpr (std::is_same_v<E, QuestStatus>) {
        return "quest status";
    } else if constexpr (std::is_same_v<E, PushNotificationType>) {
        return "notification type";
    } else {
        return "member";
    }
}

// A short, printable form of a value for messages: outside text may hold anything.
std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) {
        auto byte = static_cast<unsigned char>(c);
        shown +=
            (byte >= 0x20 && byte < 0x7f && c != '"') ? std::string(1, c) : fmt::format("\\x{:02x}", byte);
    }
    return text.size() > 40 ? shown + "..." : shown;
}

// Every reader is declared first, so that each can read any other kind nested in it.
void Read(const Json& value, const std::string& path, int& out);
void Read(const Json& value, const std::string& path, bool& out);
void Read(const Json& value, const std::string& path, float& out);
void Read(const Json& value, const std::string& path, DateTime& out);
template <class T>
concept SaveRecord = requires(T& r) {
    T::SaveMembers([](const char*, auto&) {}, r);
};
template <SaveRecord R> void Read(const Json& value, const std::string& path, R& out);
template <NamedEnum E> void Read(const Json& value, const std::string& path, E& out);
template <class T> void Read(const Json& value, const std::string& path, std::vector<T>& out);
template <NamedEnum K, class V> void Read(const Json& value, const std::string& path, EnumMap<K, V>& out);

void Read(const Json& value, const std::string& path, int& out) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            Fail(path, fmt::format("{} is out of range for a 32-bit integer", number));
        }
        out = static_cast<int>(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(path, fmt::format("{} is out of range for a 32-bit integer", number));
        }
        out = static_cast<int>(number);
    } else {
        WrongType(path, "an integer", value);
    }
}

void Read(const Json& value, const std::string& path, bool& out) {
    if (!value.is_boolean()) {
        WrongType(path, "true or false", value);
    }
    out = value.get<bool>();
}

void Read(const Json& value, const std::string& path, float& out) {
    if (!value.is_number()) {
        WrongType(path, "a number", value);
    }
    auto number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        Fail(path, fmt::format("{} is out of range for a 32-bit float", number));
    }
    out = static_cast<float>(number);
}

void Read(const Json& value, const std::string& path, DateTime& out) {
    if (!value.is_string()) {
        WrongType(path, "a date text", value);
    }
    auto date = DateTime::Parse(value.get_ref<const std::string&>());
    if (!date) {
        Fail(path, fmt::format("\"{}\" is not a date of the form yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm]",
                               Shown(value.get_ref<const std::string&>())));
    }
    out = *date;
}

template <NamedEnum E> void Read(const Json& value, const std::string& path, E& out) {
    int number = 0;
    Read(value, path, number);
    if (!IsDefined(static_cast<E>(number))) {
        Fail(path, fmt::format("{} names no {}", number, Noun<E>()));
    }
    out = static_cast<E>(number);
}

template <class T> void Member(const Json& object, const std::string& prefix, const char* name, T& out) {
    if (auto it = object.find(name); it != object.end()) {
        Read(*it, prefix + name, out);
    }
}

// A record nested in the document (a quest, a character's progress): an object of its members.
template <SaveRecord R> void Read(const Json& value, const std::string& path, R& out) {
    if (!value.is_object()) {
        WrongType(path, "an object", value);
    }
    R::SaveMembers([&](const char* name, auto& member) { Member(value, path + ".", name, member); }, out);
}

template <class T> void Read(const Json& value, const std::string& path, std::vector<T>& out) {
    if (!value.is_array()) {
        WrongType(path, "a list", value);
    }
    std::vector<T> list;
    list.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        T element{};
        Read(value[i], fmt::format("{}[{}]", path, i), element);
        list.push_back(std::move(element));
    }
    out = std::move(list);
}

template <NamedEnum K, class V> void Read(const Json& value, const std::string& path, EnumMap<K, V>& out) {
    if (!value.is_object()) {
        WrongType(path, "an object", value);
    }
    EnumMap<K, V> map;
    for (const auto& [name, entry] : value.items()) {
        std::optional<K> key = FromString<K>(name);
        if (!key) {
            Fail(path, fmt::format("\"{}\" names no {}", Shown(name), Noun<K>()));
        }
        V read{};
        Read(entry, fmt::format("{}.{}", path, name), read);
        map.Add(*key, std::move(read));
    }
    out = std::move(map);
}

GameData ReadRecord(const Json& doc) {
    GameData d;
    const std::string top;
    GameData::SaveMembers([&](const char* name, auto& member) { Member(doc, top, name, member); }, d);
    return d;
}

// ---- Ranges -------------------------------------------------------------------------------
//
// A value can have the right type and still be one the game never writes. Each member's rule is
// written down here, once; `Mend` holds the value to its range and keeps the rest of the record
// (the original document is kept aside); `Damaged` treats the document as a damaged one (kept
// aside, the last good copy used; with none, the record held to its ranges).
//
// | Member                                   | Range                        | Outside it                   |
// |------------------------------------------|------------------------------|------------------------------|
// | Gold                                     | ≥ 0                          | Damaged: a negative balance  |
// |                                          |                              | is a wrapped or edited one;  |
// |                                          |                              | the last good copy holds the |
// |                                          |                              | real one (without it: 0)     |
// | ListScore* (six lists), each entry       | ≥ 0                          | Mend to 0 (no best yet)      |
// | ListPerfect* (six lists), each entry     | 0 .. 6                       | Mend to the nearer bound     |
// | CurrentGun                               | Default or in UnlockedGuns   | Mend to Default              |
// | GunAds, each value                       | ≥ 0                          | Mend to 0                    |
// | CurrentBF, CurrentGF                     | a skin of that character     | Mend to BF_Default /         |
// |                                          | (BF_… / GF_…), owned         | GF_Default: another's skin   |
// |                                          |                              | is drawn at the wrong size   |
// | LifeCount                                | 3 .. 9999 (starts at 3, only | Mend to the nearer bound: no |
// |                                          | grows, by one at a time)     | match starts without hearts, |
// |                                          |                              | no life is priced below 2000 |
// | DailyRewardCount                         | ≥ 0                          | Mend to 0: the week row      |
// |                                          |                              | starts at day 1 again        |
// | TimeLuckyWheel, TimeClaimDailyReward     | not later than now (when     | Mend to now: a time the game |
// |                                          | known)                       | never wrote would lock the   |
// |                                          |                              | free spin until that date    |
// | Music, Sound                             | 0 .. 1                       | Mend to the nearer bound     |
// | PlayCount                                | ≥ 0                          | Mend to 0                    |
// | QuestDatas[i].Progress                   | ≥ 0                          | Mend to 0                    |
// | CharDatas.<name>.Progress1, Progress2    | ≥ 0                          | Mend to 0                    |
// | CharDatas.<name>.CurrentSelect           | 0 .. 2, and an outfit whose  | Mend to 0 (the basic look)   |
// |                                          | progress reached 5           |                              |
// | LastDayLogin                             | -1, or 1 .. 366              | Mend to -1: today's quests   |
// |                                          |                              | start again                  |
//
// Members not in the table (flags, enumerations checked on reading, the values that are stored
// but never read) have no range beyond their type.

enum class OutOfRange { Mend, Damaged };

struct RangeCheck : SaveRangeCheck {
    // Holds `value` to [low, high]; says what happened under `path`.
    template <class T> void Hold(const std::string& path, T& value, T low, T high, OutOfRange rule) {
        if (value >= low && value <= high) {
            return;
        }
        const T to = value < low ? low : high;
        const std::string bound =
            value < low ? fmt::format("below {}", Text(low)) : fmt::format("above {}", Text(high));
        if (rule == OutOfRange::Damaged) {
            damaged.push_back(fmt::format("{}: {} is {}", path, Text(value), bound));
        } else {
            mended.push_back(fmt::format("{}: {} is {}, mended to {}", path, Text(value), bound, Text(to)));
        }
        value = to;
    }
    void AtLeast(const std::string& path, int& value, int low, OutOfRange rule = OutOfRange::Mend) {
        Hold(path, value, low, std::numeric_limits<int>::max(), rule);
    }
    void Each(const std::string& path, std::vector<int>& list, int low, int high) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            Hold(fmt::format("{}[{}]", path, i), list[i], low, high, OutOfRange::Mend);
        }
    }
    void NotLater(const std::string& path, DateTime& value, const std::optional<DateTime>& now) {
        if (now && value - *now > DateTime::Ticks(0)) {
            mended.push_back(fmt::format("{}: {} is later than now, mended to {}", path, value.ToIsoString(),
                                         now->ToIsoString()));
            value = *now;
        }
    }

    static std::string Text(int value) { return std::to_string(value); }
    static std::string Text(float value) { return FormatFloat(value); }
};

void CheckRanges(GameData& d, const std::optional<DateTime>& now, RangeCheck& check) {
    constexpr int intMax = std::numeric_limits<int>::max();
    check.AtLeast("Gold", d.Gold, 0, OutOfRange::Damaged);
    for (auto [name, list] : {std::pair{"ListScoreStoryEasy", &d.ListScoreStoryEasy},
                              {"ListScoreStoryNormal", &d.ListScoreStoryNormal},
                              {"ListScoreStoryHard", &d.ListScoreStoryHard},
                              {"ListScoreFreeEasy", &d.ListScoreFreeEasy},
                              {"ListScoreFreeNormal", &d.ListScoreFreeNormal},
                              {"ListScoreFreeHard", &d.ListScoreFreeHard}}) {
        check.Each(name, *list, 0, intMax);
    }
    for (auto [name, list] : {std::pair{"ListPerfectStoryEasy", &d.ListPerfectStoryEasy},
                              {"ListPerfectStoryNormal", &d.ListPerfectStoryNormal},
                              {"ListPerfectStoryHard", &d.ListPerfectStoryHard},
                              {"ListPerfectFreeEasy", &d.ListPerfectFreeEasy},
                              {"ListPerfectFreeNormal", &d.ListPerfectFreeNormal},
                              {"ListPerfectFreeHard", &d.ListPerfectFreeHard}}) {
        check.Each(name, *list, 0, SaveLimits::MaxPerfectRank);
    }
    if (d.CurrentGun != Vexa_Gun::Default &&
        std::find(d.UnlockedGuns.begin(), d.UnlockedGuns.end(), d.CurrentGun) == d.UnlockedGuns.end()) {
        check.mended.push_back(
            fmt::format("CurrentGun: {} is not owned, mended to Default", ToString(d.CurrentGun)));
        d.CurrentGun = Vexa_Gun::Default;
    }
    for (auto& [gun, watched] : d.GunAds) {
        check.AtLeast(fmt::format("GunAds.{}", ToString(gun)), watched, 0);
    }
    for (auto [member, worn, prefix, basic] :
         {std::tuple{"CurrentBF", &d.CurrentBF, "BF_", Vexa_Skin::BF_Default},
          {"CurrentGF", &d.CurrentGF, "GF_", Vexa_Skin::GF_Default}}) {
        const bool owned = *worn == basic || std::find(d.UnlockedSkins.begin(), d.UnlockedSkins.end(),
                                                       *worn) != d.UnlockedSkins.end();
        const bool theirs = ToString(*worn).starts_with(prefix);
        if (!owned || !theirs) {
            check.mended.push_back(fmt::format("{}: {} is {}, mended to {}", member, ToString(*worn),
                                               theirs ? "not owned" : "another character's skin",
                                               ToString(basic)));
            *worn = basic;
        }
    }
    check.Hold("LifeCount", d.LifeCount, SaveLimits::StartLifeCount, SaveLimits::MaxLifeCount,
               OutOfRange::Mend);
    check.AtLeast("DailyRewardCount", d.DailyRewardCount, 0);
    check.NotLater("TimeLuckyWheel", d.TimeLuckyWheel, now);
    check.NotLater("TimeClaimDailyReward", d.TimeClaimDailyReward, now);
    check.Hold("Music", d.Music, 0.0f, 1.0f, OutOfRange::Mend);
    check.Hold("Sound", d.Sound, 0.0f, 1.0f, OutOfRange::Mend);
    check.AtLeast("PlayCount", d.PlayCount, 0);
    for (std::size_t i = 0; i < d.QuestDatas.size(); ++i) {
        check.AtLeast(fmt::format("QuestDatas[{}].Progress", i), d.QuestDatas[i].Progress, 0);
    }
    for (auto& [character, data] : d.CharDatas) {
        const std::string path = fmt::format("CharDatas.{}.", ToString(character));
        check.AtLeast(path + "Progress1", data.Progress1, 0);
        check.AtLeast(path + "Progress2", data.Progress2, 0);
        check.Hold(path + "CurrentSelect", data.CurrentSelect, 0, SaveLimits::MaxCharSelect,
                   OutOfRange::Mend);
        const int progress = data.CurrentSelect == 1   ? data.Progress1
                             : data.CurrentSelect == 2 ? data.Progress2
                                                       : 0;
        if (data.CurrentSelect != 0 && progress < CharacterData::ProgressToUnlock) {
            check.mended.push_back(
                fmt::format("{}CurrentSelect: outfit {} is not unlocked ({} of {}), mended to 0", path,
                            data.CurrentSelect, progress, CharacterData::ProgressToUnlock));
            data.CurrentSelect = 0;
        }
    }
    if (d.LastDayLogin != SaveLimits::NoDayYet) {
        int day = d.LastDayLogin;
        check.Hold("LastDayLogin", day, 1, SaveLimits::MaxDayOfYear, OutOfRange::Mend);
        if (day != d.LastDayLogin) {
            check.mended.back() =
                fmt::format("LastDayLogin: {} is no day of the year, mended to -1", d.LastDayLogin);
            d.LastDayLogin = SaveLimits::NoDayYet;
        }
    }
}

} // namespace

SaveRangeCheck HoldToRanges(GameData& record, std::optional<DateTime> now) {
    RangeCheck check;
    CheckRanges(record, now, check);
    return check;
}

SaveDocumentRead ReadSaveDocument(std::string_view text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return {std::nullopt,
                fmt::format("the text is not valid JSON (at byte {} of {})", e.byte, text.size())};
    } catch (const Json::exception& e) {
        return {std::nullopt, fmt::format("the text is not valid JSON ({})", e.what())};
    }
    if (!doc.is_object()) {
        return {std::nullopt, fmt::format("the document is {}, not an object", doc.type_name())};
    }
    try {
        return {ReadRecord(doc), {}};
    } catch (const Fault& fault) {
        return {std::nullopt, fault.message};
    }
}

} // namespace game
