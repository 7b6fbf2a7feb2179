#pragma once

#include "engine/state.hpp"
#include "ui/graphics_backend.hpp"
#include "ui/scene_recorder.hpp"

#include <memory>
#include <string>

struct Enemy;
class Map;
class RPG;
class Textbox;

// A window that runs the game: it owns the game State and a graphics back end, advances the
// game on a fixed-interval tick and draws the scene of the current mode. The tick, the key
// handling, the view fitting and the scenes live here, apart from any windowing library, so a
// test window with a fake clock and a recording back end runs exactly what the real one runs.
class Window {
  public:
    // The tick runs at most once per this many milliseconds of getTime().
    static constexpr int tickInterval = 56;

    // Special key codes as the windowing library delivers them.
    enum SpecialKey { KEY_LEFT = 100, KEY_UP = 101, KEY_RIGHT = 102, KEY_DOWN = 103 };

    Window();
    virtual ~Window();

    // The tick: at most once per tickInterval, advances the game by the mode and draws a frame
    // if the picture would change (see sceneChanged).
    virtual void main();
    // Milliseconds of an ever-increasing clock.
    virtual int getTime() = 0;
    virtual void keyboard(unsigned char key, int x, int y) = 0;
    virtual void specialKeys(int key, int x, int y) = 0;
    virtual void reshape(int width, int height) = 0;
    virtual void draw() = 0;
    virtual void mouseDragged(int x, int y) = 0;
    virtual void mouseMoved(int x, int y) = 0;
    virtual void mousePressed(int button, int state, int x, int y) = 0;
    virtual void mouseScrolled(int, int, int, int) = 0;

    void setID(int value) { id = value; }
    int getID() const { return id; }

    // Milliseconds until the next tick is due; 0 when it is due now.
    int millisecondsUntilTick();
    // Whether no tick can change anything until a key comes or another game starts: the title
    // and an empty window move nothing by themselves once the frames they owe are drawn. A loop
    // may sleep then instead of ticking.
    bool waitsForInput() const;

    // The key handlers' logic; both end with the tick.
    void keyPressed(unsigned char key);
    void specialKeyPressed(int key);
    // Fits the 320 x 200 picture into a window of this size, keeping its aspect; ends with the
    // tick.
    void fitView(int width, int height);

    // Whether the frame the scene would draw now differs from the last one the tick drew: it
    // records the scene's draw calls (without drawing) and compares them, with the view, the
    // zoom and the notice, to those of that frame. A frame still owed (the first two, the first
    // after a reshape) counts as a change. Remembers the recording as drawn when it says yes.
    bool sceneChanged();

    // Switches to another database (not null; it must outlive the window or the next switch)
    // between two ticks, keeping the author's place: the map and the party's tile and facing,
    // the tags, the zoom and the view mode; a text box or battle on show is closed, and the title
    // shows the new game's title. Gives "" or, when the party had to go back to the game's start
    // (its map is gone, or its tile lies outside the map now), one line that says why.
    std::string reloadGame(RPG* database);

    // The scene of the current mode (nothing in NO_GAME).
    void drawScene();
    void drawMap();
    void drawNPCLayer(int centreTileX, int centreTileY, int scrollX, int scrollY, int halfColumns,
                      int halfRows, int footOffset, int depth, Map* map);
    void drawHeroLayer(int centreTileX, int centreTileY, int scrollX, int scrollY, int halfColumns,
                       int halfRows, int footOffset, int depth);
    void drawTextbox(int index);
    void drawEnemyFormation();
    void drawEnemy(Enemy* enemy, int x, int y);
    void drawBackdrop(int index);
    void drawString(const char* text, int x, int y, int color);

    std::unique_ptr<GraphicsBackend> backend;
    int id = 0;
    // 0 top-down, 1 isometric.
    int viewMode = 0;
    RPG* rpg = nullptr;
    int lastTick = 0;
    // Ticks in MAP mode since the last map update: 1, 2, then back to 0.
    int tickCount = 0;
    // Frames the tick draws whatever the scene: the first one is cleared to white, so the
    // second (cleared to black) is owed as well; a reshape owes one.
    int framesOwed = 2;
    // What the last frame drawn by the tick showed, and the back end that records the next.
    FrameSignature shown;
    std::unique_ptr<GraphicsBackend> recorder = std::make_unique<SceneRecorder>();
    State state;
    // A short explanation shown over the picture when the game could not be opened or holds
    // nothing to play; empty otherwise.
    std::string notice;

  protected:
    // Start-up once the back end exists: attaches the database (or stays in NO_GAME without
    // one), then the top-down view over the whole window.
    void openGame(RPG* database, int width, int height);

  private:
    void advanceTileAnimation();
    void changeZoom(double zoom, bool growing);
    void applyProjection();
    void changeMap(int number);
    void drawPartySprite(int x, int y, int depth);
    void drawTextboxChoices(const Textbox& textbox);
};
