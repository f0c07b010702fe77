/*
 * Turns the roster's JSON into looks, props and backdrop palettes, stopping at the first bad value
 * with the place it was found. LoadRoster reads the file and passes each entry through ReadLook,
 * which layers the entry over its optional base and the humanoid defaults, then reads the groups
 * of fields, the skins and the props. The looks come out unscaled, each with its build beside it.
 * BuildLooks later applies the builds to copies and draws the random variation, so the order of
 * entries matters as well as their content.
 */
#include "tools/artgen/Roster.h"

#include "tools/artgen/Props.h"

#include <set>

namespace artgen {

namespace {

const std::vector<std::pair<const char*, HairStyle>> HairStyles = {
    {"short", HairStyle::Short},       {"spiky", HairStyle::Spiky},       {"bob", HairStyle::Bob},
    {"long", HairStyle::Long},         {"ponytail", HairStyle::Ponytail}, {"bun", HairStyle::Bun},
    {"curly", HairStyle::Curly},       {"mohawk", HairStyle::Mohawk},     {"bald", HairStyle::Bald},
    {"pigtails", HairStyle::Pigtails}, {"wavy", HairStyle::Wavy},         {"buzz", HairStyle::Buzz},
    {"swoop", HairStyle::Swoop}};
const std::vector<std::pair<const char*, TopStyle>> Tops = {
    {"tee", TopStyle::Tee},     {"hoodie", TopStyle::Hoodie}, {"jacket", TopStyle::Jacket},
    {"dress", TopStyle::Dress}, {"tank", TopStyle::Tank},     {"sweater", TopStyle::Sweater},
    {"suit", TopStyle::Suit},   {"robe", TopStyle::Robe},     {"overalls", TopStyle::Overalls},
    {"gown", TopStyle::Gown},   {"vest", TopStyle::Vest},     {"armor", TopStyle::Armor}};
const std::vector<std::pair<const char*, BottomStyle>> Bottoms = {{"pants", BottomStyle::Pants},
                                                                  {"shorts", BottomStyle::Shorts},
                                                                  {"skirt", BottomStyle::Skirt},
                                                                  {"longSkirt", BottomStyle::LongSkirt},
                                                                  {"none", BottomStyle::None}};
const std::vector<std::pair<const char*, Pattern>> Patterns = {
    {"none", Pattern::None},       {"stripes", Pattern::Stripes}, {"dots", Pattern::Dots},
    {"stars", Pattern::Stars},     {"circuit", Pattern::Circuit}, {"flowers", Pattern::Flowers},
    {"sparkle", Pattern::Sparkle}, {"check", Pattern::Check}};
const std::vector<std::pair<const char*, Extra>> Extras = {{"scarf", Scarf},
                                                           {"necklace", Necklace},
                                                           {"glasses", Glasses},
                                                           {"bowtie", Bowtie},
                                                           {"belt", Belt},
                                                           {"cap", Cap},
                                                           {"beanie", Beanie},
                                                           {"hairBow", HairBow},
                                                           {"hairFlower", HairFlower},
                                                           {"earrings", Earrings},
                                                           {"headband", Headband},
                                                           {"tie", Tie},
                                                           {"gloves", Gloves},
                                                           {"sunglasses", Sunglasses},
                                                           {"boots", Boots},
                                                           {"crown", Crown},
                                                           {"shawl", Shawl},
                                                           {"backpack", Backpack}};

const std::vector<std::pair<const char*, int>> Motifs = {{"hearts", 0},  {"stars", 1},  {"notes", 2},
                                                         {"bubbles", 3}, {"leaves", 4}, {"sparks", 5}};

// Each hand is paired with itself, so reading it through Choice limits the text to these two while
// still giving a string.
const std::vector<std::pair<const char*, std::string>> Hands = {{"L", "L"}, {"R", "R"}};

// The game dates a character in these three skins; one that cannot be dated has "default" alone.
const std::vector<std::string> DatableSkins = {"basic", "outfit1", "outfit2"};

// A size or a factor: a number above 0.
double Positive(DataFields& f, const std::string& key) {
    // Zero has to be refused as well as negatives: gameScale is read through here and then divided
    // by.
    const double v = f.Number(key);
    if (v <= 0) {
        f.PlaceOf(key).Fail("expected a number above 0");
    }
    return v;
}

// Fills `place` as well as returning the list, because callers build the place of each item from
// it for their own errors.
const DataJson& List(DataFields& f, const std::string& key, DataPlace& place) {
    const DataJson& list = f.Require(key, &place);
    if (!list.is_array()) {
        place.Fail("expected a list");
    }
    return list;
}

std::optional<std::pair<double, double>> Jitter(DataFields& f, const std::string& key) {
    DataPlace place;
    // The range is optional. Leaving it out gives nullopt, for which BuildLooks uses a factor of 1
    // and takes nothing from the generator.
    const DataJson* range = f.Find(key, &place);
    if (!range) {
        return std::nullopt;
    }
    // The order of the tests matters: the kind and size are settled before an element is touched,
    // and each element is known to be a number before it is converted. [0.9, 1.1] and [1, 1] pass;
    // [1.1, 0.9] and [0, 1] fail.
    if (!range->is_array() || range->size() != 2 || !(*range)[0].is_number() || !(*range)[1].is_number() ||
        !((*range)[0].get<double>() > 0) || !((*range)[0].get<double>() <= (*range)[1].get<double>())) {
        place.Fail("expected [lo, hi] with 0 < lo <= hi");
    }
    return std::make_pair((*range)[0].get<double>(), (*range)[1].get<double>());
}

Outfit ReadOutfit(DataFields f) {
    Outfit o;
    o.top = f.Choice("top", Tops);
    o.topColor = Color(f, "topColor");
    o.trimColor = Color(f, "trimColor");
    o.pattern = f.Choice("pattern", Patterns);
    o.patternColor = Color(f, "patternColor");
    o.bottom = f.Choice("bottom", Bottoms);
    o.bottomColor = Color(f, "bottomColor");
    o.shoeColor = Color(f, "shoeColor");
    DataPlace place;
    const DataJson& extras = List(f, "extras", place);
    for (std::size_t i = 0; i < extras.size(); ++i) {
        // Extras are flags combined into one value, so their order in the list makes no difference
        // and naming one twice is the same as naming it once.
        o.extras |= DataFields::ChoiceAt(extras[i], place.Item(i), Extras);
    }
    o.extraColor = Color(f, "extraColor");
    f.Done();
    return o;
}

// Skins as [name, outfit], each outfit over the humanoid's outfit defaults.
std::vector<std::pair<std::string, Outfit>> ReadSkins(DataFields& f, const HumanoidData& humanoid) {
    DataPlace place;
    const DataJson& list = List(f, "skins", place);
    std::vector<std::pair<std::string, Outfit>> skins;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        DataFields skin({{&list[i], place.Item(i)}});
        // The name is read while the skin's own object is the only source. Adding the outfit
        // defaults first would let a name among them stand in for one the skin lacks.
        const std::string name = skin.Text("name");
        skin.AddFallback(humanoid.OutfitDefaults(), humanoid.outfitPlace);
        skins.emplace_back(name, ReadOutfit(std::move(skin)));
        names.push_back(name);
    }
    // Compares whole lists, so the order counts too: an empty list, a repeated name or "outfit1"
    // before "basic" all fail. ReadSkinColor relies on the names being distinct when it counts
    // them.
    if (names != std::vector<std::string>{"default"} && names != DatableSkins) {
        place.Fail("expected one skin named \"default\", or the three \"basic\", \"outfit1\", \"outfit2\"");
    }
    return skins;
}

// "#rrggbb" for every skin, or {"skin": "#rrggbb", ..., "other": "#rrggbb"}.
SkinColor ReadSkinColor(const DataJson& value, const DataPlace& place, const Look& look) {
    // A plain value becomes `other` with no entries by skin, which makes it the colour of every
    // skin.
    if (!value.is_object()) {
        return {ColorAt(value, place), {}};
    }
    SkinColor color;
    bool other = false;
    for (const auto& [key, item] : value.items()) {
        if (key == "other") {
            color.other = ColorAt(item, place.Member(key));
            other = true;
            continue;
        }
        bool known = false;
        // Checks against the skins already stored in the look, so they must have been read before
        // any colour is.
        for (const auto& skin : look.skins) {
            known = known || skin.first == key;
        }
        if (!known) {
            place.Member(key).Fail("\"" + key + "\" is not a skin of " + look.name);
        }
        color.bySkin[key] = ColorAt(item, place.Member(key));
    }
    // Each key was checked to be one of the look's skins and is held once, so equal counts mean
    // that every skin has a colour. With three skins, naming two without "other" fails (2 < 3);
    // naming all three needs no "other".
    if (!other && color.bySkin.size() < look.skins.size()) {
        place.Member("other").Fail("is missing (the colour of the skins not named)");
    }
    return color;
}

std::vector<PropUse> ReadProps(DataFields& f, const Look& look) {
    DataPlace place;
    const DataJson& list = List(f, "props", place);
    std::vector<PropUse> props;
    for (std::size_t i = 0; i < list.size(); ++i) {
        DataFields entry({{&list[i], place.Item(i)}});
        DataPlace at;
        const std::string name = DataFields::TextAt(entry.Require("prop", &at), at);
        PropUse use;
        use.kind = FindPropKind(name);
        if (!use.kind) {
            at.Fail("\"" + name + "\" is not a prop");
        }
        // The hand is asked for only when the kind is held; for other kinds use.hand keeps its
        // initial value.
        if (use.kind->held) {
            use.hand = entry.Choice("hand", Hands);
        }
        // The colours are gathered in the order the kind lists its fields, not the order of the
        // JSON, because the kind's draw function takes them by position.
        for (const std::string& color : use.kind->colors) {
            DataPlace colorPlace;
            const DataJson& value = entry.Require(color, &colorPlace);
            use.colors.push_back(ReadSkinColor(value, colorPlace, look));
        }
        entry.Done();
        props.push_back(std::move(use));
    }
    return props;
}

// Reads one look from up to three layers: its own object, then the base it names, then the
// humanoid's look defaults. The base has to be added before the defaults, so that its settings are
// the ones found first. Every group below is read through these layers.
RosterLook ReadLook(const DataJson& value, const DataPlace& place, const DataJson& bases,
                    const DataPlace& basesPlace, const HumanoidData& humanoid) {
    DataFields f({{&value, place}});
    RosterLook entry;
    Look& l = entry.look;
    l.name = f.Text("name");
    DataPlace basePlace;
    if (const DataJson* base = f.Find("base", &basePlace)) {
        const std::string name = DataFields::TextAt(*base, basePlace);
        // Tested before bases is indexed by this name, which happens both in the loop below and
        // when the base is added as a fallback.
        if (!bases.contains(name)) {
            basePlace.Fail("\"" + name + "\" names no base");
        }
        // A look's own: a base giving them would be passed over.
        for (const char* own : {"name", "base"}) {
            if (bases[name].contains(own)) {
                basesPlace.Member(name).Member(own).Fail("is not a setting of a base");
            }
        }
        f.AddFallback(bases[name], basesPlace.Member(name));
    }
    f.AddFallback(humanoid.LookDefaults(), humanoid.lookPlace);

    DataFields body = f.Group("body");
    l.headR = Positive(body, "headR");
    l.headAspect = Positive(body, "headAspect");
    l.torsoH = Positive(body, "torsoH");
    l.shoulderW = Positive(body, "shoulderW");
    l.hipW = Positive(body, "hipW");
    l.legLen = Positive(body, "legLen");
    l.armLen = Positive(body, "armLen");
    l.limb = Positive(body, "limb");
    l.robot = body.Bool("robot");
    body.Done();

    DataFields palette = f.Group("palette");
    l.skin = Color(palette, "skin");
    l.hair = Color(palette, "hair");
    l.eyes = Color(palette, "eyes");
    l.lips = Color(palette, "lips");
    palette.Done();

    DataFields hair = f.Group("hair");
    l.hairStyle = hair.Choice("style", HairStyles);
    l.hairVolume = Positive(hair, "volume");
    l.hairLength = Positive(hair, "length");
    hair.Done();

    DataFields face = f.Group("face");
    l.eyeSize = Positive(face, "eyeSize");
    l.lashes = face.Bool("lashes");
    l.freckles = face.Bool("freckles");
    l.blush = face.Bool("blush");
    // A tilt may be zero or negative, so unlike the sizes it isn't read through Positive.
    l.browTilt = face.Number("browTilt");
    face.Done();

    DataFields motion = f.Group("motion");
    l.energy = Positive(motion, "energy");
    l.cheerIdle = motion.Bool("cheerIdle");
    motion.Done();

    DataFields build = f.Group("build");
    entry.build.height = Positive(build, "height");
    entry.build.width = Positive(build, "width");
    entry.build.head = Positive(build, "head");
    // The two jitters are the only optional settings of a build.
    entry.build.legJitter = Jitter(build, "legJitter");
    entry.build.torsoJitter = Jitter(build, "torsoJitter");
    build.Done();

    // The game draws the skeleton at gameScale, so it is made that much larger.
    l.rootScale = 1.0 / Positive(f, "gameScale");
    // Skins must come before props: a prop's colours may be given by skin, and ReadSkinColor
    // checks those names against l.skins. It also uses l.name in its message, which was read at
    // the top.
    l.skins = ReadSkins(f, humanoid);
    l.props = ReadProps(f, l);
    f.Done();
    return entry;
}

// Keeps the order of the list, which BuildLooks depends on when it draws the variation.
std::vector<RosterLook> ReadLooks(DataFields& f, const std::string& key, const DataJson& bases,
                                  const DataPlace& basesPlace, const HumanoidData& humanoid) {
    DataPlace place;
    const DataJson& list = List(f, key, place);
    std::vector<RosterLook> looks;
    for (std::size_t i = 0; i < list.size(); ++i) {
        looks.push_back(ReadLook(list[i], place.Item(i), bases, basesPlace, humanoid));
    }
    return looks;
}

std::vector<std::pair<std::string, DatePalette>> ReadDates(DataFields& f) {
    DataPlace place;
    const DataJson& list = List(f, "dates", place);
    std::vector<std::pair<std::string, DatePalette>> dates;
    for (std::size_t i = 0; i < list.size(); ++i) {
        DataFields entry({{&list[i], place.Item(i)}});
        const std::string name = entry.Text("name");
        DatePalette palette;
        palette.top = Color(entry, "top");
        palette.bottom = Color(entry, "bottom");
        palette.accent = Color(entry, "accent");
        palette.accent2 = Color(entry, "accent2");
        palette.motif = entry.Choice("motif", Motifs);
        entry.Done();
        // Compares with the entries accepted so far, so the error points at the later of two
        // entries with the same name.
        for (const auto& other : dates) {
            if (other.first == name) {
                entry.PlaceOf("name").Fail("\"" + name + "\" has a backdrop already");
            }
        }
        dates.emplace_back(name, palette);
    }
    return dates;
}

} // namespace

Roster LoadRoster(const std::string& file, const HumanoidData& humanoid) {
    const DataJson text = ReadDataFile(file);
    const DataPlace top{file, ""};
    DataFields f({{&text, top}});
    f.Text("comment");
    DataPlace basesPlace;
    const DataJson& bases = f.Require("bases", &basesPlace);
    // ReadLook looks bases up by name, so anything but an object is refused here, even if no look
    // names a base.
    if (!bases.is_object()) {
        basesPlace.Fail("expected an object of bases");
    }
    Roster roster;
    roster.characters = ReadLooks(f, "characters", bases, basesPlace, humanoid);
    roster.playerSkins = ReadLooks(f, "playerSkins", bases, basesPlace, humanoid);
    roster.dates = ReadDates(f);
    f.Done();
    // Each look is written to a file of its name, so a second one would overwrite the first.
    std::set<std::string> names;
    // One set serves both lists, so a player skin can't share a name with a character either. The
    // address of the list tells which field the error should name.
    for (const auto* list : {&roster.characters, &roster.playerSkins}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!names.insert((*list)[i].look.name).second) {
                top.Member(list == &roster.characters ? "characters" : "playerSkins")
                    .Item(i)
                    .Member("name")
                    .Fail("\"" + (*list)[i].look.name + "\" is in the roster twice");
            }
        }
    }
    return roster;
}

std::string RosterFile() {
    // The directory is joined to the file name as adjacent string literals, so ARTGEN_DATA_DIR
    // must be defined as a quoted string.
    return ARTGEN_DATA_DIR "/roster.json";
}

const Roster& CommittedRoster() {
    // Loaded once, on the first call, and shared by reference from then on. If loading throws, the
    // static stays uninitialised and the next call tries again.
    static const Roster roster = LoadRoster(RosterFile(), CommittedHumanoid());
    return roster;
}

// Takes the generator by value, so the caller's own copy doesn't advance and the same generator
// always gives the same looks. All entries share this one sequence: adding an entry with jitter,
// or moving one, changes the variation of those after it.
std::vector<Look> BuildLooks(const std::vector<RosterLook>& entries, Rng rng) {
    std::vector<Look> out;
    for (const RosterLook& entry : entries) {
        // Works on a copy, because the committed roster is shared: scaling it in place would
        // compound with every call.
        Look l = entry.look;
        const BodyBuild& b = entry.build;
        // Small differences so no two share a silhouette exactly.
        const double legs = b.legJitter ? rng.Range(b.legJitter->first, b.legJitter->second) : 1.0;
        // The build's height and the drawn factor multiply: a leg length of 100 with height 1.1
        // and a draw of 0.95 becomes 104.5.
        l.legLen *= b.height * legs;
        // Drawn after the legs. Swapping the two draws would change every look that has both
        // jitters.
        const double torso = b.torsoJitter ? rng.Range(b.torsoJitter->first, b.torsoJitter->second) : 1.0;
        l.torsoH *= b.height * torso;
        // The arms follow the height alone and take no draw of their own.
        l.armLen *= b.height;
        l.shoulderW *= b.width;
        l.hipW *= b.width;
        l.headR *= b.head;
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<Look> CharacterLooks(Rng rng) {
    // The characters and the player skins are built by separate calls, each from its own copy of
    // the generator it is given, so a change to one list leaves the variation of the other alone.
    return BuildLooks(CommittedRoster().characters, rng);
}

std::vector<Look> PlayerSkinLooks(Rng rng) {
    return BuildLooks(CommittedRoster().playerSkins, rng);
}

} // namespace artgen
