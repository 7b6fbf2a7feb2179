/*
 * Builds a small game in memory and turns it into an archive. The constructor sets up records that
 * refer to each other correctly, and archive() writes them out as they stand when it is called, so
 * a test must change its field before that. The with... flags leave out whole lumps. Zones,
 * formation set entries and enemy slots store the number of their target plus one, so that 0 can
 * mean none.
 */
#include "info_fixture.hpp"

#include "data/door_lumps.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::vector<unsigned char> zeros(std::size_t count) {
    return std::vector<unsigned char>(count, 0);
}

} // namespace

InfoFixture::InfoFixture() {
    general.startMap = 0;
    // The start tile has to lie on the 4 x 3 map below: x from 0 to 3, y from 0 to 2.
    general.startX = 1;
    general.startY = 2;
    general.titleBackdrop = 0;

    Map& first = *maps[0];
    first.tileset = 0;
    first.tilemap.base.resize(4, 3);
    first.zones.resize(4, 3);
    // Rows are indexed by y and then x, so this is tile (2, 1).
    first.zones.row(1)[2] = 1; // formation set 0
    first.npcs.push_back(std::make_unique<NPC>());
    // For an NPC text box 0 means none, so box 1 is the lowest number that makes a real reference.
    first.npcs[0]->textbox = 1;
    NPCLocation& placement = *first.npcLocations[0];
    placement.setX(3);
    placement.setY(0);
    placement.setID(0);
    first.doors[0].setX(0);
    first.doors[0].setY(0);
    // Links of disabled doors are not checked, so the door must be enabled for its link to count.
    first.doors[0].setEnabled(true);
    first.doors[0].links.emplace_back(0, 0, 0, 0);

    formationSet.battleFrequency = 10;
    formationSet.formations[0] = 1; // formation 0
    formation.enemies[0] = 1;       // enemy 0
    formation.backdrop = 0;

    textboxes[0].nextTextbox = 1;
    // With -1 the step to box 1 is one that play follows, which makes nextTextbox a checked
    // reference.
    textboxes[0].jumpAfterConditional = -1;
    textboxes[1].nextTextbox = -1;
}

ArchiveWriter InfoFixture::archive() {
    ArchiveWriter writer;
    writer.addLump("GAME.GEN", [&](Lump& lump) { lump << general; });
    if (withMasterPalette) {
        writer.addLump("GAME.MAS", zeros(1550));
    }
    if (withFont) {
        writer.addLump("GAME.FNT", zeros(2055));
    }
    writer.addLump("GAME.MXS", zeros(64000));
    writer.addLump("GAME.PT4", zeros(1600));
    writer.addLump("GAME.PT1", zeros(578));
    writer.addLump("GAME.PAL", zeros(32));
    // With no tilesets the lump is still written, but empty, so the map's tileset 0 then refers to
    // nothing.
    writer.addLump("GAME.TIL", zeros(64000ull * tilesets));
    if (withHero) {
        writer.addLump("GAME.DT0", [&](Lump& lump) { lump << hero; });
    }
    writer.addLump("GAME.DT1", [&](Lump& lump) { lump << enemy; });
    writer.addLump("GAME.FOR", [&](Lump& lump) { lump << formation; });
    writer.addLump("GAME.EFS", [&](Lump& lump) { lump << formationSet; });
    writer.addLump("GAME.SAY", [&](Lump& lump) {
        for (Textbox& box : textboxes) {
            lump << box;
        }
    });
    writer.addLump("GAME.MAP", [&](Lump& lump) {
        for (auto& map : maps.maps) {
            lump << *map;
        }
    });
    writer.addLump("GAME.MN", [&](Lump& lump) { writeMapNames(lump, maps); });
    writer.addLump("GAME.DOX", [&](Lump& lump) { writeDoorLocations(lump, maps); });
    for (unsigned i = 0; i < maps.getSize(); ++i) {
        Map& map = *maps.at(i);
        // Map numbers have at least two digits in these names: map 0 gives GAME.T00, map 12 gives
        // GAME.T12.
        std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        writer.addLump("GAME.T" + number, [&](Lump& lump) { lump << map.tilemap.base; });
        writer.addLump("GAME.E" + number, [&](Lump& lump) { lump << map.zones; });
        // The constructor gives the map no passability, so by default there is no such lump and a
        // test can append its own GAME.P00 without making a duplicate.
        if (map.passability.getWidth() > 0) {
            writer.addLump("GAME.P" + number, [&](Lump& lump) { lump << map.passability; });
        }
        writer.addLump("GAME.N" + number, [&](Lump& lump) {
            // The header carries the length of the records after it, at 30 bytes for each NPC.
            lump.writeBSAVE(static_cast<short>(30 * map.npcs.size()));
            for (auto& npc : map.npcs) {
                lump << *npc;
            }
        });
        writer.addLump("GAME.L" + number, [&](Lump& lump) {
            lump.writeBSAVE(3000);
            writePlacements(lump, map.npcLocations);
        });
        writer.addLump("GAME.D" + number,
                       [&](Lump& lump) { writeDoorLinks(lump, map, DoorLinkForm::Short); });
    }
    return writer;
}

std::string writeTempFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = testing::TempDir() + name;
    // Truncating replaces a file of the same name left by an earlier run.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}
