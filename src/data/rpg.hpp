#pragma once

#include "data/archinym.hpp"
#include "data/binsize.hpp"
#include "data/browse.hpp"
#include "data/def_pass.hpp"
#include "data/enemy.hpp"
#include "data/enemy_formation.hpp"
#include "data/enemy_formation_set.hpp"
#include "data/general_data.hpp"
#include "data/hero.hpp"
#include "data/item.hpp"
#include "data/shop.hpp"
#include "data/tag.hpp"
#include "data/textbox.hpp"
#include "data/vehicle.hpp"
#include "io/lump.hpp"
#include "pictures/backdrop.hpp"
#include "pictures/font.hpp"
#include "pictures/hero_graphics.hpp"
#include "pictures/master_palette.hpp"
#include "pictures/palette_graphics.hpp"
#include "pictures/tuvo_palette.hpp"
#include "pictures/walkabout_graphics.hpp"
#include "world/map_list.hpp"
#include "world/maptile_set.hpp"
#include "world/point2d.hpp"

#include <memory>
#include <vector>

// The whole game database. It owns every record the loader creates; a record's number is its
// position in its list. The getters never create records: out of range they give null (or, for
// palettes, the all-zero default palette).
class RPG {
  public:
    template <class T> using Records = std::vector<std::unique_ptr<T>>;

    RPG();
    RPG(const RPG&) = delete;
    RPG& operator=(const RPG&) = delete;

    Map* getMap(unsigned int i);
    const Map* getMap(unsigned int i) const;
    MaptileNode* getMaptile(unsigned int i);
    const MaptileNode* getMaptile(unsigned int i) const;
    Hero* getHero(int i) const;
    Enemy* getEnemy(int i) const;
    EnemyFormation* getEnemyFormation(int i) const;
    EnemyFormationSet* getEnemyFormationSet(int i) const;
    Backdrop* getBackdrop(int i) const;
    Textbox* getTextbox(int i) const;
    // Size 0 small, 1 medium, 2 large; null for any other size.
    PaletteGraphics* getEnemyGraphics(int picture, int size) const;
    // Never null.
    TuvoPalette* getPalette(int i) const;
    // Null when the set does not exist or the direction or frame is not one it has.
    PaletteGraphics* getWalkabout(int sprite, int direction, int frame) const;
    Font* getFont() const { return font.get(); }
    MasterPalette* getMasterPalette() const { return masterPalette.get(); }
    int getTitleBackdrop() const { return general.titleBackdrop; }
    int getStartMap() const { return general.startMap; }
    // The start tile in pixels, each coordinate kept to 16 bits.
    Point2D getStartPoint() const;

    std::unique_ptr<Archinym> archinym;
    std::unique_ptr<Browse> browse;
    std::unique_ptr<Binsize> binsize;
    Records<DefPass> defPasses;
    MapList maps;
    MaptileSet tilesets;
    Records<Hero> heroes;
    Records<Enemy> enemies;
    Records<EnemyFormationSet> formationSets;
    Records<EnemyFormation> formations;
    std::unique_ptr<Font> font;
    Records<Item> items;
    Records<TuvoPalette> palettes;
    std::unique_ptr<MasterPalette> masterPalette;
    Records<Backdrop> backdrops;
    Records<HeroGraphics> heroGraphics;
    Records<PaletteGraphics> smallEnemyGraphics;
    Records<PaletteGraphics> mediumEnemyGraphics;
    Records<PaletteGraphics> largeEnemyGraphics;
    Records<WalkaboutGraphics> walkabouts;
    Records<Textbox> textboxes;
    Records<Shop> shops;
    Records<Tag> tags;
    Records<Vehicle> vehicles;
    GeneralData general;
    std::unique_ptr<TuvoPalette> defaultPalette;
};

// Map `number` for filling or writing it: created when no lump described it yet, as a lump that
// names a map makes it. `number` is a map number a lump may carry.
Map& mapOf(RPG& rpg, int number);

// Reads the whole archive from the lump's current position into the database.
Lump& operator>>(Lump& lump, RPG& rpg);
