/*
 * Maps prop names to drawing functions that have different signatures. The Kind overloads wrap
 * each function in a lambda with one common signature and record the names of the colours it takes
 * and whether it needs a hand. The table is built once, and FindPropKind searches it and hands out
 * pointers into it.
 */
#include "tools/artgen/Props.h"

namespace artgen {

namespace {

using Plain = void (*)(Humanoid&, const std::string&);
using OneColor = void (*)(Humanoid&, const std::string&, Rgb);
using TwoColors = void (*)(Humanoid&, const std::string&, Rgb, Rgb);
using Held = void (*)(Humanoid&, const std::string&, const std::string&, Rgb);

// The overload is chosen by the signature of the draw function, so adding a prop of a known
// signature takes just one row in the table. The lambda keeps the function pointer by value and
// drops the arguments the prop has no use for.
PropKind Kind(const char* name, Plain draw) {
    return {name,
            {},
            false,
            [draw](Humanoid& h, const std::string& skin, const Outfit&, const std::string&,
                   const std::vector<Rgb>&) { draw(h, skin); }};
}

// The caller must supply a colour for every name listed here, in the same order, because the
// lambda indexes the vector directly.
PropKind Kind(const char* name, OneColor draw, const char* color) {
    return {name,
            {color},
            false,
            [draw](Humanoid& h, const std::string& skin, const Outfit&, const std::string&,
                   const std::vector<Rgb>& c) { draw(h, skin, c[0]); }};
}

PropKind Kind(const char* name, TwoColors draw, const char* color, const char* color2) {
    return {name,
            {color, color2},
            false,
            [draw](Humanoid& h, const std::string& skin, const Outfit&, const std::string&,
                   const std::vector<Rgb>& c) { draw(h, skin, c[0], c[1]); }};
}

// Same argument count as the one-colour overload; the extra string parameter of the draw function
// tells them apart. The true flag marks a prop that can go in either hand, and here only
// microphone has it.
PropKind Kind(const char* name, Held draw, const char* color) {
    return {name,
            {color},
            true,
            [draw](Humanoid& h, const std::string& skin, const Outfit&, const std::string& hand,
                   const std::vector<Rgb>& c) { draw(h, skin, hand, c[0]); }};
}

const std::vector<PropKind>& Kinds() {
    namespace pr = props;
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid. It must remain const, as growing the vector would move the entries.
    static const std::vector<PropKind> kinds = {
        Kind("drumsticks", pr::Drumsticks),
        Kind("ukulele", pr::Ukulele),
        Kind("flowerCrown", pr::FlowerCrown, "petals"),
        Kind("captainHat", pr::CaptainHat),
        Kind("trumpet", pr::Trumpet),
        Kind("mustache", pr::Mustache, "color"),
        Kind("headphones", pr::Headphones, "color"),
        Kind("rookCap", pr::RookCap, "color"),
        Kind("microphone", pr::Microphone, "color"),
        Kind("antenna", pr::Antenna),
        Kind("skateboard", pr::Skateboard, "deck"),
        Kind("tiara", pr::Tiara),
        Kind("foxEars", pr::FoxEars, "fur"),
        Kind("violin", pr::Violin),
        Kind("cape", pr::Cape, "outside", "inside"),
        Kind("strawHat", pr::StrawHat),
        Kind("starShades", pr::StarShades, "color"),
        // Platform boots are the colour of the outfit's shoes.
        {"platformBoots",
         {},
         false,
         [](Humanoid& h, const std::string& skin, const Outfit& outfit, const std::string&,
            const std::vector<Rgb>&) { pr::PlatformBoots(h, skin, outfit.shoeColor); }},
        Kind("surfboard", pr::Surfboard, "color"),
        Kind("witchHat", pr::WitchHat, "color", "circuit"),
        Kind("lantern", pr::Lantern),
        Kind("beard", pr::Beard, "color"),
        Kind("rangerHat", pr::RangerHat, "color"),
        Kind("featherPen", pr::FeatherPen, "color"),
        Kind("telescope", pr::Telescope),
        Kind("starryShawl", pr::StarryShawl, "color"),
        Kind("wrench", pr::Wrench),
        Kind("goggles", pr::Goggles, "lens"),
        Kind("binoculars", pr::Binoculars),
        Kind("bird", pr::Bird, "color"),
        Kind("rose", pr::Rose),
        Kind("holster", pr::Holster, "leather"),
        Kind("pomPoms", pr::PomPoms, "color"),
        Kind("boxingGloves", pr::BoxingGloves, "color"),
    };
    return kinds;
}

} // namespace

// Matches the exact, case-sensitive name by linear search and returns null for an unknown one. The
// caller does not own the result.
const PropKind* FindPropKind(const std::string& name) {
    for (const PropKind& kind : Kinds()) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace artgen
