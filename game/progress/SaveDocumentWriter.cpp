#include "game/progress/SaveDocumentWriter.h"

#include "engine/base/Log.h"
#include "game/progress/FloatText.h"

#include <fmt/format.h>

#include <string_view>

namespace game {
namespace {

// Written by hand rather than through a JSON library, because the member order, the float form and
// the date form are part of the document's contract.
class Writer {
public:
    std::string Finish() { return std::move(out) + '}'; }

    void Int(std::string_view name, int value) { Member(name) += fmt::format("{}", value); }
    void Bool(std::string_view name, bool value) { Member(name) += value ? "true" : "false"; }
    void Float(std::string_view name, float value) { Member(name) += FormatFloat(value); }
    void Date(std::string_view name, const DateTime& value) { Member(name) += Quoted(value.ToIsoString()); }

    template <NamedEnum E> void Enum(std::string_view name, E value, E fallback) {
        if (!IsDefined(value)) {
            Undefined(name, value);
            value = fallback;
        }
        Member(name) += fmt::format("{}", static_cast<std::int32_t>(value));
    }

    void Bools(std::string_view name, const std::vector<bool>& list) {
        std::string& text = Member(name) += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            text += i ? "," : "";
            text += list[i] ? "true" : "false";
        }
        text += ']';
    }
    void Ints(std::string_view name, const std::vector<int>& list) {
        std::string& text = Member(name) += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            text += i ? "," : "";
            text += fmt::format("{}", list[i]);
        }
        text += ']';
    }
    template <NamedEnum E> void Enums(std::string_view name, const std::vector<E>& list) {
        std::string& text = Member(name) += '[';
        bool first = true;
        for (E value : list) {
            if (!IsDefined(value)) {
                Undefined(name, value);
                continue;
            }
            text += first ? "" : ",";
            text += fmt::format("{}", static_cast<std::int32_t>(value));
            first = false;
        }
        text += ']';
    }

    void Quests(std::string_view name, const std::vector<QuestData>& list) {
        std::string& text = Member(name) += '[';
        bool first = true;
        for (const QuestData& quest : list) {
            if (!IsDefined(quest.ID) || !IsDefined(quest.Status)) {
                Undefined(name, IsDefined(quest.ID) ? static_cast<std::int32_t>(quest.Status)
                                                    : static_cast<std::int32_t>(quest.ID));
                continue;
            }
            text += fmt::format("{}{{\"ID\":{},\"Progress\":{},\"Status\":{}}}", first ? "" : ",",
                                static_cast<std::int32_t>(quest.ID), quest.Progress,
                                static_cast<std::int32_t>(quest.Status));
            first = false;
        }
        text += ']';
    }

    // A map keyed by an enumeration: an object whose member names are the keys' member names.
    template <NamedEnum E, class V, class WriteValue>
    void Map(std::string_view name, const EnumMap<E, V>& map, WriteValue writeValue) {
        std::string& text = Member(name) += '{';
        bool first = true;
        for (const auto& [key, value] : map) {
            if (!IsDefined(key)) {
                Undefined(name, key);
                continue;
            }
            text += first ? "" : ",";
            text += Quoted(ToString(key)) + ':' + writeValue(value);
            first = false;
        }
        text += '}';
    }

private:
    std::string& Member(std::string_view name) {
        out += out.empty() ? "{" : ",";
        out += Quoted(name) + ':';
        return out;
    }

    template <class E> static void Undefined(std::string_view field, E value) {
        engine::Log::Error(fmt::format("save: {} holds {}, which names no member; it is not written", field,
                                       static_cast<std::int32_t>(value)));
    }

    // Member names and dates are plain ASCII; escaping keeps the document valid whatever they hold.
    static std::string Quoted(std::string_view text) {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
                quoted += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                quoted += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
            } else {
                quoted += c;
            }
        }
        return quoted + '"';
    }

    std::string out;
};

} // namespace

std::string WriteSaveDocument(const GameData& data) {
    Writer w;
    w.Int("Gold", data.Gold);
    w.Bools("ListUnlockSong", data.ListUnlockSong);
    w.Ints("ListScoreStoryEasy", data.ListScoreStoryEasy);
    w.Ints("ListScoreStoryNormal", data.ListScoreStoryNormal);
    w.Ints("ListScoreStoryHard", data.ListScoreStoryHard);
    w.Ints("ListScoreFreeEasy", data.ListScoreFreeEasy);
    w.Ints("ListScoreFreeNormal", data.ListScoreFreeNormal);
    w.Ints("ListScoreFreeHard", data.ListScoreFreeHard);
    w.Int("EndlessScore", data.EndlessScore);
    w.Ints("ListPerfectStoryEasy", data.ListPerfectStoryEasy);
    w.Ints("ListPerfectStoryNormal", data.ListPerfectStoryNormal);
    w.Ints("ListPerfectStoryHard", data.ListPerfectStoryHard);
    w.Ints("ListPerfectFreeEasy", data.ListPerfectFreeEasy);
    w.Ints("ListPerfectFreeNormal", data.ListPerfectFreeNormal);
    w.Ints("ListPerfectFreeHard", data.ListPerfectFreeHard);
    w.Date("TimeLuckyWheel", data.TimeLuckyWheel);
    w.Enum("CurrentGun", data.CurrentGun, Vexa_Gun::Default);
    w.Enums("UnlockedGuns", data.UnlockedGuns);
    w.Map("GunAds", data.GunAds, [](int value) { return fmt::format("{}", value); });
    w.Enum("CurrentBF", data.CurrentBF, Vexa_Skin::BF_Default);
    w.Enum("CurrentGF", data.CurrentGF, Vexa_Skin::GF_Default);
    w.Enums("UnlockedSkins", data.UnlockedSkins);
    w.Int("LifeCount", data.LifeCount);
    w.Int("DailyRewardCount", data.DailyRewardCount);
    w.Date("TimeClaimDailyReward", data.TimeClaimDailyReward);
    w.Float("Music", data.Music);
    w.Float("Sound", data.Sound);
    w.Bool("Haptic", data.Haptic);
    w.Bool("ShowGun", data.ShowGun);
    w.Int("PlayCount", data.PlayCount);
    w.Bool("IsShowRate", data.IsShowRate);
    w.Bool("RequestedPN", data.RequestedPN);
    w.Bool("EnablePN", data.EnablePN);
    w.Map("AndroidPNIndexes", data.AndroidPNIndexes, [](int value) { return fmt::format("{}", value); });
    w.Int("ImpressionInter", data.ImpressionInter);
    w.Int("ImpressionReward", data.ImpressionReward);
    w.Int("ImpressionBanner", data.ImpressionBanner);
    w.Bool("TrackedLevelEngagePassed", data.TrackedLevelEngagePassed);
    w.Bool("TrackedImpdauInter", data.TrackedImpdauInter);
    w.Bool("TrackedImpdauReward", data.TrackedImpdauReward);
    w.Bool("TrackedImpdauBanner", data.TrackedImpdauBanner);
    w.Quests("QuestDatas", data.QuestDatas);
    w.Map("CharDatas", data.CharDatas, [](const CharacterData& c) {
        return fmt::format("{{\"Progress1\":{},\"Progress2\":{},\"CurrentSelect\":{}}}", c.Progress1,
                           c.Progress2, c.CurrentSelect);
    });
    w.Int("LastDayLogin", data.LastDayLogin);
    return w.Finish();
}

} // namespace game
