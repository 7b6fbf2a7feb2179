#pragma once

#include "scene/scene.hpp"

#include <string>

struct Enemy;
class Map;
class RPG;
class State;
class Textbox;

// Builds the draw commands of a frame from the game alone: the database, the game state and the
// projection. It reads them and changes nothing, so the same game gives the same scene. The
// routines are those of the window's scenes (the walking map, text boxes, battles, backdrops
// and text); each adds its commands after those added before.
class SceneBuilder {
  public:
    SceneBuilder(const RPG* rpg, const State& state, const Projection& projection);

    // The scene of the state's mode: nothing in NO_GAME or in an unknown mode.
    void frame();
    void map();
    void npcLayer(int centreTileX, int centreTileY, int scrollX, int scrollY, int halfColumns,
                  int halfRows, int footOffset, int depth, const Map* map);
    void heroLayer(int centreTileX, int centreTileY, int scrollX, int scrollY, int halfColumns,
                   int halfRows, int footOffset, int depth);
    void textbox(int index);
    void enemyFormation();
    void enemy(const Enemy* enemy, int x, int y);
    void backdrop(int index);
    void string(const char* text, int x, int y, int color);
    // Every cell of the map at 20 units a tile from (0, 0), with every placed NPC at its
    // placement, whether its tags let it show or not: the whole map, as no view shows it, for
    // the people who make it.
    void wholeMap(const Map& map);

    // The scene built so far, with `notice`; the builder starts empty again.
    Scene take(const std::string& notice = "");

  private:
    void add(Drawable::GraphicType type, int x, int y, int z, int width, int height, int index,
             int first = 0, int second = 0, int third = 0);
    void groundCell(const Map& map, int x, int y, int mapX, int mapY);
    void overheadCell(const Map& map, int x, int y, int mapX, int mapY);
    void figures(const Map& map, int centreTileX, int centreTileY, int scrollX, int scrollY,
                 int halfColumns, int halfRows, bool walking);
    void partySprite(int x, int y, int depth);
    void textboxChoices(const Textbox& textbox);
    void hudOn() { ++hud; }
    void hudOff() { hud = hud > 0 ? hud - 1 : 0; }

    const RPG* rpg;
    const State& state;
    Scene scene;
    int hud = 0;
    // Set while the whole map is built: the NPCs' tags are not asked.
    bool everyNPC = false;
};

// The frame of the state's mode in the projection, with the notice over it.
Scene buildScene(const RPG* rpg, const State& state, const Projection& projection,
                 const std::string& notice);
