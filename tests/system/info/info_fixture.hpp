#pragma once

#include "data/archive_writer.hpp"
#include "data/enemy.hpp"
#include "data/enemy_formation.hpp"
#include "data/enemy_formation_set.hpp"
#include "data/general_data.hpp"
#include "data/hero.hpp"
#include "data/textbox.hpp"
#include "world/map_list.hpp"

#include <string>
#include <vector>

// A small, complete game in which every reference points somewhere: one map (4 x 3 tiles) with
// an NPC, a placement, a door that leads back to itself and a battle zone; one of each picture
// and palette; a hero, an enemy, a formation, a formation set and two text boxes. Tests change
// one field to make one problem.
struct InfoFixture {
    InfoFixture();

    // Lumps in a fixed order; callers may append more before taking the bytes.
    ArchiveWriter archive();
    std::vector<unsigned char> bytes() { return archive().bytes(); }

    Map& map() { return *maps[0]; }

    GeneralData general;
    bool withHero = true;
    bool withMasterPalette = true;
    bool withFont = true;
    Hero hero;
    MapList maps;
    EnemyFormationSet formationSet;
    EnemyFormation formation;
    Enemy enemy;
    Textbox textboxes[2];
    int tilesets = 1;
};

// Writes `bytes` to a file of that name in the test's temporary directory; returns its path.
std::string writeTempFile(const std::string& name, const std::vector<unsigned char>& bytes);
