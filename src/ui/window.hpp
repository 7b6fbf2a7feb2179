#pragma once

#include "engine/state.hpp"
#include "scene/scene.hpp"
#include "ui/graphics_backend.hpp"
#include "ui/input/command.hpp"

#include <functional>
#include <memory>
#include <string>

struct Enemy;
class Map;
class RPG;
class SceneBuilder;

// A window that runs the game: it owns the game State and a graphics back end, advances the
// game on a fixed-interval tick and draws the scene of the current mode. The tick, the key
// handling, the view fitting and the decision whether a frame changed live here, apart from any
// windowing library, so a test window with a fake clock and a recording back end runs exactly
// what the real one runs. The scenes themselves are built by the scene builder; the drawing
// routines here hand the part of the scene they name to the back end.
class Window {
  public:
    // The tick runs at most once per this many milliseconds of getTime().
    static constexpr int tickInterval = 56;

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

    // What the player asks for, from any input source (the key handlers turn their keys into
    // commands): acts on it by the mode and ends with the tick.
    virtual void perform(Command command);
    // Fits the 320 x 200 picture into a window of this size, keeping its aspect; ends with the
    // tick.
    void fitView(int width, int height);

    // Whether the frame the scene would draw now differs from the last one the tick drew: it
    // builds the frame and compares its picture with that one's. A frame still owed (the first
    // two, the first after a reshape) counts as a change. Keeps the new frame as the one shown
    // when it says yes.
    bool sceneChanged();

    // Switches to another database (not null; it must outlive the window or the next switch)
    // between two ticks, keeping the author's place: the map and the party's tile and facing,
    // the tags, the zoom and the view mode; a text box or battle on show is closed, and the title
    // shows the new game's title. Gives "" or, when the party had to go back to the game's start
    // (its map is gone, or its tile lies outside the map now), one line that says why.
    std::string reloadGame(RPG* database);

    // The projection the map is drawn in: the view mode, the zoom and the viewport.
    Projection projection() const;
    // The frame of the current mode as the game stands now, with the notice.
    Scene buildFrame() const;

    // Renders the scene of the current mode (nothing in NO_GAME): the frame the tick has just
    // found changed while it draws, else the game as it stands.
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
    // The last frame the tick drew.
    Scene shown;
    // The viewport of the window's picture (see fitView).
    Viewport viewport;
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
    void performOnMap(Command command);
    // Builds one part of a scene with the window's game and projection and renders it.
    void renderPart(const std::function<void(SceneBuilder&)>& part);

    // Set while draw() runs for the tick: drawScene() renders `shown` then.
    bool drawingShown = false;
};
