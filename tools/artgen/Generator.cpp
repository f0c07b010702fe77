/*
 * Runs every builder and collects the compact JSON under paths relative to the asset folder,
 * without touching the disk. Each random family of art draws from a fork of the seed keyed by its
 * own name, and guns, stages and dates fork again per item. Effects take no random input.
 */
#include "tools/artgen/Generator.h"

#include "tools/artgen/Backdrops.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Guns.h"
#include "tools/artgen/Humanoid.h"
#include "tools/artgen/Roster.h"

namespace artgen {

FileSet GenerateAll(std::uint64_t seed) {
    FileSet files;
    Rng rng(seed);
    for (const Look& look : CharacterLooks(rng.Fork(NameHash("characters")))) {
        files["skeletons/characters/" + look.name + ".json"] =
            WriteCompact(Humanoid(look, CommittedHumanoid()).Build());
    }
    for (const Look& look : PlayerSkinLooks(rng.Fork(NameHash("skins")))) {
        files["skeletons/skins/" + look.name + ".json"] =
            WriteCompact(Humanoid(look, CommittedHumanoid()).Build());
    }
    Rng guns = rng.Fork(NameHash("guns"));
    for (std::size_t i = 0; i < GunNames().size(); ++i) {
        const std::string& name = GunNames()[i];
        // Guns use fork keys from 1 and crosshairs from 101, so the two ranges stay apart for up
        // to 100 guns.
        files["skeletons/guns/" + name + ".json"] = WriteCompact(BuildGun(int(i), guns.Fork(i + 1)));
        files["skeletons/crosshairs/" + name + ".json"] =
            WriteCompact(BuildCrosshair(int(i), guns.Fork(i + 101)));
    }
    for (const std::string& name : EffectNames()) {
        files["skeletons/effects/" + name + ".json"] = WriteCompact(BuildEffect(name));
    }
    Rng stages = rng.Fork(NameHash("stages"));
    std::string index;
    for (std::size_t i = 0; i < StageNames().size(); ++i) {
        const std::string& name = StageNames()[i];
        files["backgrounds/stages/" + name + ".json"] = WriteCompact(BuildStage(int(i), stages.Fork(i + 1)));
        // The index lists the stage names one per line, in StageNames() order.
        index += name + "\n";
    }
    files["backgrounds/stages/index.txt"] = index;
    Rng dates = rng.Fork(NameHash("dates"));
    for (const auto& [member, palette] : DatePalettes()) {
        // Keyed by name rather than position, so reordering the roster leaves each member's key
        // the same.
        files["backgrounds/dates/" + member + ".json"] =
            WriteCompact(BuildDateBackdrop(palette, dates.Fork(NameHash(member.c_str()))));
    }
    return files;
}

// main deletes these folders whole before writing, so every path built above must start with one
// of them, and hand-made files do not belong inside.
const std::vector<std::string>& OwnedFolders() {
    static const std::vector<std::string> folders = {"skeletons", "backgrounds"};
    return folders;
}

} // namespace artgen
