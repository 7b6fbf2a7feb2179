#include "scene/scene_builder.hpp"

#include "data/rpg.hpp"
#include "engine/state.hpp"
#include "world/geometry.hpp"

namespace {

constexpr int tileSize = geometry::tileSize;

constexpr int groundDepth = -100;
constexpr int frontGroundDepth = -10;
constexpr int middleDepth = -90;
constexpr int partyDepth = -50;
constexpr int overheadDepth = -10;

int npcDepth(const Map& map) {
    return -20 * map.getDrawOrder() - 40;
}

// Where the view stands over the map, recomputed every frame from the camera and the zoom.
struct MapView {
    int centreTileX;
    int centreTileY;
    int scrollX;
    int scrollY;
    int halfColumns;
    int halfRows;
};

// The tile under the camera and the remaining pixel scroll, kept in -9..10.
void centreOn(short camera, int& centreTile, int& scroll) {
    centreTile = camera / tileSize + 1;
    scroll = camera % tileSize;
    if (scroll > tileSize / 2) {
        centreTile += 1;
        scroll -= tileSize;
    }
}

MapView viewOf(const State& state, const Projection& projection) {
    MapView view{};
    centreOn(state.cameraPosition.x, view.centreTileX, view.scrollX);
    centreOn(state.cameraPosition.y, view.centreTileY, view.scrollY);
    view.halfColumns = projection.halfColumns();
    view.halfRows = projection.halfRows();
    return view;
}

enum class Edge { INSIDE, OUTSIDE, STOP, SKIP };

// Places grid coordinate `mapped` (a map column or row) against a map side of `size` tiles by
// the map's edge mode: wrapped into the map (mode 1), outside (mode 2, and any unknown mode),
// or, for mode 0, the end of the line (STOP) or a jump ahead to map coordinate 0 (SKIP).
Edge placeOnMap(int& mapped, int size, int edgeMode) {
    if (mapped >= 0 && mapped < size) {
        return Edge::INSIDE;
    }
    switch (edgeMode) {
    case 0:
        return mapped >= size ? Edge::STOP : Edge::SKIP;
    case 1:
        if (size <= 0) {
            return Edge::OUTSIDE;
        }
        mapped = ((mapped % size) + size) % size;
        return Edge::INSIDE;
    default:
        return Edge::OUTSIDE;
    }
}

// Visits the view's grid cells with the map cell each shows: visit(x, y, mapX, mapY, inside).
// Cells beyond the edge are passed as outside (mode 2 and unknown modes) or not at all.
template <class Visit> void forEachCell(const Map& map, const MapView& view, Visit visit) {
    const int width = map.tilemap.getWidth();
    const int height = map.tilemap.getHeight();
    const int edgeMode = map.getEdgeMode();
    for (int k = -1; k < 2 * view.halfColumns; ++k) {
        int mapX = k - view.halfColumns + view.centreTileX;
        Edge column = placeOnMap(mapX, width, edgeMode);
        if (column == Edge::STOP) {
            break;
        }
        if (column == Edge::SKIP) {
            k += -mapX - 1;
            continue;
        }
        for (int l = -1; l < 2 * view.halfRows; ++l) {
            int mapY = l - view.halfRows + view.centreTileY;
            Edge row = column == Edge::OUTSIDE ? Edge::OUTSIDE : placeOnMap(mapY, height, edgeMode);
            if (row == Edge::STOP) {
                break;
            }
            if (row == Edge::SKIP) {
                l += -mapY - 1;
                continue;
            }
            visit(tileSize * k - view.scrollX, tileSize * l - view.scrollY, mapX, mapY,
                  row == Edge::INSIDE);
        }
    }
}

// The remaining distance of a placement's step, back along its way: it already stands on the
// step's target.
void stepOffset(const NPC& npc, const NPCLocation& placement, int& dx, int& dy) {
    dx = 0;
    dy = 0;
    if (npc.getSpeed() <= 0) {
        return;
    }
    int remaining = placement.stepsLeft * npc.getSpeed();
    switch (placement.direction) {
    case geometry::UP:
        dy = remaining;
        break;
    case geometry::RIGHT:
        dx = -remaining;
        break;
    case geometry::DOWN:
        dy = -remaining;
        break;
    case geometry::LEFT:
        dx = remaining;
        break;
    default:
        break;
    }
}

} // namespace

void SceneBuilder::groundCell(const Map& map, int x, int y, int mapX, int mapY) {
    const int tileset = map.getTileset();
    int depth =
        (map.passability.getTile(mapX, mapY) & geometry::frontBit) ? frontGroundDepth : groundDepth;
    add(Drawable::MAPTILE, x, y, depth, tileSize, tileSize, map.tilemap.getTile(mapX, mapY, 0),
        tileset, 0);
    int middle = map.tilemap.getTile(mapX, mapY, 1);
    if (middle > 0) {
        add(Drawable::MAPTILE, x, y, middleDepth, tileSize, tileSize, middle, tileset, 1);
    }
}

void SceneBuilder::overheadCell(const Map& map, int x, int y, int mapX, int mapY) {
    int overhead = map.tilemap.getTile(mapX, mapY, 2);
    if (overhead > 0) {
        add(Drawable::MAPTILE, x, y, overheadDepth, tileSize, tileSize, overhead, map.getTileset(),
            1);
    }
}

void SceneBuilder::map() {
    const Map* map = rpg ? rpg->getMap(static_cast<unsigned>(state.currentMap)) : nullptr;
    if (!map) {
        return;
    }
    const MapView view = viewOf(state, scene.projection);
    // Only mode 2 fills the area beyond the edge; other unknown modes leave it clear.
    const bool knownEdge = map->getEdgeMode() >= 0 && map->getEdgeMode() <= 2;
    forEachCell(*map, view, [&](int x, int y, int mapX, int mapY, bool inside) {
        if (inside) {
            groundCell(*map, x, y, mapX, mapY);
        } else if (knownEdge) {
            add(Drawable::MAPTILE, x, y, groundDepth, tileSize, tileSize,
                static_cast<int>(map->getDefaultTile()), map->getTileset(), 0);
        }
    });
    figures(*map, view.centreTileX, view.centreTileY, view.scrollX, view.scrollY, view.halfColumns,
            view.halfRows, true);
    forEachCell(*map, view, [&](int x, int y, int mapX, int mapY, bool inside) {
        if (inside) {
            overheadCell(*map, x, y, mapX, mapY);
        }
    });
}

void SceneBuilder::figures(const Map& map, int centreTileX, int centreTileY, int scrollX,
                           int scrollY, int halfColumns, int halfRows, bool withParty) {
    const int footOffset = map.getFootOffset();
    auto party = [&] {
        if (withParty) {
            heroLayer(centreTileX, centreTileY, scrollX, scrollY, halfColumns, halfRows, footOffset,
                      partyDepth);
        }
    };
    // Draw order 0 puts the NPCs in front of the party, any other behind it.
    if (map.getDrawOrder() == 0) {
        party();
    }
    npcLayer(centreTileX, centreTileY, scrollX, scrollY, halfColumns, halfRows, footOffset,
             npcDepth(map), &map);
    if (map.getDrawOrder() != 0) {
        party();
    }
}

void SceneBuilder::npcLayer(int centreTileX, int centreTileY, int scrollX, int scrollY,
                            int halfColumns, int halfRows, int footOffset, int depth,
                            const Map* map) {
    if (!map) {
        return;
    }
    for (unsigned i = 0; i < NPCLocationList::slotCount; ++i) {
        const NPCPresence presence = state.npcPresence(*map, static_cast<int>(i));
        if (!presence.present() || (!presence.drawn && !everyNPC)) {
            continue;
        }
        const NPCLocation* placement = presence.placement;
        const NPC* npc = presence.npc;
        int dx = 0;
        int dy = 0;
        stepOffset(*npc, *placement, dx, dy);
        int x = (placement->x + halfColumns - centreTileX) * tileSize - scrollX + dx;
        int y = (placement->y + halfRows - centreTileY) * tileSize - scrollY + dy + footOffset;
        add(Drawable::WALKABOUT, x, y, depth, tileSize, tileSize,
            static_cast<int>(npc->getPicture()), static_cast<int>(npc->getPalette()),
            static_cast<int>(placement->direction), static_cast<int>(placement->frame));
    }
}

void SceneBuilder::heroLayer(int centreTileX, int centreTileY, int scrollX, int scrollY,
                             int halfColumns, int halfRows, int footOffset, int depth) {
    int x = state.partyPosition.x + (halfColumns - centreTileX) * tileSize - scrollX;
    int y = state.partyPosition.y + (halfRows - centreTileY) * tileSize + footOffset - scrollY;
    partySprite(x, y, depth);
}

void SceneBuilder::partySprite(int x, int y, int depth) {
    // Without hero 0 the party has no sprite to show.
    const Hero* hero = rpg ? rpg->getHero(0) : nullptr;
    if (!hero) {
        return;
    }
    add(Drawable::WALKABOUT, x, y, depth, tileSize, tileSize, hero->getWalkaboutSprite(),
        hero->getWalkaboutPalette(), static_cast<int>(state.partyDirection),
        static_cast<int>(state.partyFrame));
}

void SceneBuilder::wholeMap(const Map& map) {
    const int width = map.tilemap.getWidth();
    const int height = map.tilemap.getHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            groundCell(map, x * tileSize, y * tileSize, x, y);
        }
    }
    // With the centre and the scroll at 0 a placement is drawn at its own tile.
    everyNPC = true;
    figures(map, 0, 0, 0, 0, 0, 0, false);
    everyNPC = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            overheadCell(map, x * tileSize, y * tileSize, x, y);
        }
    }
}
