#pragma once

#include "engine/enemy_instance.hpp"
#include "engine/sparse_grid.hpp"
#include "world/geometry.hpp"
#include "world/npc.hpp"
#include "world/npc_presence.hpp"
#include "world/point2d.hpp"

#include <deque>
#include <memory>
#include <vector>

class RPG;
class Map;

// The game engine: which screen is on, the current map and who stands on each of its tiles,
// the party's walk, the tags, the text box and the battle on show. The window drives it from
// its tick and key handlers and reads the members to draw. The database is only read, apart
// from the current map's NPC placements, which walk.
class State {
  public:
    enum Mode {
        BATTLE = 0,
        NO_GAME = 1,
        MAP = 3,
        TEXTBOX = 5,
        TITLE = 6,
    };

    // Entries of tileOccupants other than the party are placement indexes of the current map.
    static constexpr short partyEntry = -1;
    static constexpr short noDoor = -1;
    static constexpr int trailLength = 4;
    static constexpr int tilePixels = geometry::tileSize;

    State();
    // Copies the game; the copy has no battle enemies and starts the blink at colour 14.
    State(const State& other);
    State& operator=(const State&) = delete;
    ~State();

    void setRPG(RPG* database);
    // The window's start-up with a database: title screen on the start map, the party on the
    // start point with its first step completed. Without a database: NO_GAME.
    void startGame(RPG* database);
    // Enters currentMap: new grids, placements back to their start, a new battle countdown, and
    // the party's entry on the tile it stands on (or, mid-step, the tile it steps onto): the
    // caller places the party first.
    void initMap();

    int getSelectedColor() const { return selectedColor; }
    void toggleSelectedColor();
    int getMenuItem() const { return menuItem; }
    void setMenuItem(int item) { menuItem = item; }
    int getBackdrop() const { return backdrop; }

    // Walking.
    bool moveMap(int who, int direction, int& x, int& y);
    void move(short x, short y);
    bool standing() const;
    bool moved();
    void clearTrail();
    void updateMap();
    // An arrow key in MAP mode: a step in `direction` when the party stands, and a turn.
    void walk(int direction);
    // The map half of the window's tick, every second tick in MAP mode: one update and, after a
    // completed step, the door with its transfer and the step-on checks.
    void tickMap();

    // NPCs and text boxes.
    void useNPC(NPC::Activation activation);
    void showTextbox(int n);
    void useTextbox();

    // Tags and doors.
    bool checkTag(int n) const;
    // Placement `placement` of `map` as the tags stand now (npcPresence).
    NPCPresence npcPresence(const Map& map, int placement) const;
    void setTag(int n);
    bool useDoor();

    // Battles.
    void loadBattle(int formation);
    void resetBattleTrigger();
    // Enemy i of the battle on show, or null when i is not below the number of enemies.
    EnemyInstance* getEnemyInstance(int i);
    const EnemyInstance* getEnemyInstance(int i) const;
    // The action key in BATTLE mode: back to the map, or on with the text box chain that
    // started the battle.
    void endBattle();

    int mode = NO_GAME;
    int currentMap = 0;
    int currentTextbox = 0;
    Point2D partyPosition;
    short partyDirection = 0;
    short partyFrame = 0;
    unsigned short partySpeed = 4;
    Point2D cameraPosition;
    double zoom = 1.0;
    bool moving = false;
    std::deque<Point2D> trail;
    RPG* rpg = nullptr;
    Point2D mapSize;
    // [x][y]: the occupants of each tile in arrival order.
    SparseGrid<std::vector<short>> tileOccupants;
    // [x][y]: the door number on each tile, or noDoor.
    SparseGrid<short> tileDoors{noDoor};
    // The placements of the current map that stand for an NPC definition, in slot order: the
    // ones that move and meet the party (set when the map is entered; slots never change).
    std::vector<short> placedNPCs;
    // Bit k holds tag k + 2.
    std::vector<bool> tags;
    std::vector<std::unique_ptr<EnemyInstance>> enemies;
    int selectedColor = 14;
    int menuItem = 1;
    int backdrop = 0;
    int battleTrigger = 0;
    // The text box that follows the battle on show when a text box started it; -1 for the map.
    int textboxAfterBattle = -1;

    // The occupants of tile (x, y): none outside the grid.
    const std::vector<short>& occupantsAt(int x, int y) const { return tileOccupants.at(x, y); }
    // Adds `entry` last to tile (x, y); outside the grid nothing happens.
    void addOccupant(int x, int y, short entry);
    // Takes every `entry` off tile (x, y); whether there was one.
    bool removeOccupant(int x, int y, short entry);

  private:
    Map* currentMapRecord() const;
    bool blocks(const Map& map, short entry) const;
    int doorAt(int x, int y) const { return tileDoors.at(x, y); }
    int partyTileX() const { return partyPosition.x / tilePixels; }
    int partyTileY() const { return partyPosition.y / tilePixels; }
    void decideNPCMove(Map& map, int placement, int r);
    void glideParty();
    void checkRandomBattle();
};
