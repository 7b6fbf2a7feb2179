#include "ui/window.hpp"

#include "data/rpg.hpp"
#include "world/geometry.hpp"

namespace {

constexpr int tileSize = geometry::tileSize;

constexpr int groundDepth = -100;
constexpr int frontGroundDepth = -10;
constexpr int middleDepth = -90;
constexpr int partyDepth = -50;
constexpr int overheadDepth = -10;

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

MapView viewOf(const State& state) {
    MapView view{};
    centreOn(state.cameraPosition.x, view.centreTileX, view.scrollX);
    centreOn(state.cameraPosition.y, view.centreTileY, view.scrollY);
    view.halfColumns = static_cast<int>(state.zoom * 320 / tileSize * 0.5 + 1);
    view.halfRows = static_cast<int>(state.zoom * 200 / tileSize * 0.5 + 1);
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

} // namespace

void Window::drawMap() {
    Map* map = rpg ? rpg->getMap(static_cast<unsigned>(state.currentMap)) : nullptr;
    if (!map) {
        return;
    }
    const MapView view = viewOf(state);
    const int tileset = map->getTileset();
    const int drawOrder = map->getDrawOrder();
    const int footOffset = map->getFootOffset();
    const bool knownEdge = map->getEdgeMode() >= 0 && map->getEdgeMode() <= 2;
    GraphicsBackend& out = *backend;

    forEachCell(*map, view, [&](int x, int y, int mapX, int mapY, bool inside) {
        if (!inside) {
            // Only mode 2 fills the area beyond the edge; other unknown modes leave it clear.
            if (knownEdge) {
                out.draw(Drawable::MAPTILE, x, y, groundDepth, tileSize, tileSize,
                         static_cast<int>(map->getDefaultTile()), tileset, 0);
            }
            return;
        }
        int depth = (map->passability.getTile(mapX, mapY) & geometry::frontBit) ? frontGroundDepth
                                                                                : groundDepth;
        out.draw(Drawable::MAPTILE, x, y, depth, tileSize, tileSize,
                 map->tilemap.getTile(mapX, mapY, 0), tileset, 0);
        int middle = map->tilemap.getTile(mapX, mapY, 1);
        if (middle > 0) {
            out.draw(Drawable::MAPTILE, x, y, middleDepth, tileSize, tileSize, middle, tileset, 1);
        }
    });

    const int npcDepth = -20 * drawOrder - 40;
    if (drawOrder != 0) {
        drawNPCLayer(view.centreTileX, view.centreTileY, view.scrollX, view.scrollY,
                     view.halfColumns, view.halfRows, footOffset, npcDepth, map);
        drawHeroLayer(view.centreTileX, view.centreTileY, view.scrollX, view.scrollY,
                      view.halfColumns, view.halfRows, footOffset, partyDepth);
    } else {
        drawHeroLayer(view.centreTileX, view.centreTileY, view.scrollX, view.scrollY,
                      view.halfColumns, view.halfRows, footOffset, partyDepth);
        drawNPCLayer(view.centreTileX, view.centreTileY, view.scrollX, view.scrollY,
                     view.halfColumns, view.halfRows, footOffset, npcDepth, map);
    }

    forEachCell(*map, view, [&](int x, int y, int mapX, int mapY, bool inside) {
        int overhead = inside ? map->tilemap.getTile(mapX, mapY, 2) : 0;
        if (overhead > 0) {
            out.draw(Drawable::MAPTILE, x, y, overheadDepth, tileSize, tileSize, overhead, tileset,
                     1);
        }
    });
}

void Window::drawNPCLayer(int centreTileX, int centreTileY, int scrollX, int scrollY,
                          int halfColumns, int halfRows, int footOffset, int depth, Map* map) {
    if (!map) {
        return;
    }
    for (unsigned i = 0; i < NPCLocationList::slotCount; ++i) {
        const NPCPresence presence = state.npcPresence(*map, static_cast<int>(i));
        if (!presence.drawn) {
            continue;
        }
        const NPCLocation* placement = presence.placement;
        const NPC* npc = presence.npc;
        // The placement already stands on the target of its step: draw it the remaining
        // distance back along its way.
        int dx = 0;
        int dy = 0;
        if (npc->getSpeed() > 0) {
            int remaining = placement->stepsLeft * npc->getSpeed();
            switch (placement->direction) {
            case 0:
                dy = remaining;
                break;
            case 1:
                dx = -remaining;
                break;
            case 2:
                dy = -remaining;
                break;
            case 3:
                dx = remaining;
                break;
            default:
                break;
            }
        }
        int x = (placement->x + halfColumns - centreTileX) * tileSize - scrollX + dx;
        int y = (placement->y + halfRows - centreTileY) * tileSize - scrollY + dy + footOffset;
        backend->draw(Drawable::WALKABOUT, x, y, depth, tileSize, tileSize,
                      static_cast<int>(npc->getPicture()), static_cast<int>(npc->getPalette()),
                      static_cast<int>(placement->direction), static_cast<int>(placement->frame));
    }
}

void Window::drawHeroLayer(int centreTileX, int centreTileY, int scrollX, int scrollY,
                           int halfColumns, int halfRows, int footOffset, int depth) {
    int x = state.partyPosition.x + (halfColumns - centreTileX) * tileSize - scrollX;
    int y = state.partyPosition.y + (halfRows - centreTileY) * tileSize + footOffset - scrollY;
    drawPartySprite(x, y, depth);
}

void Window::drawPartySprite(int x, int y, int depth) {
    // Without hero 0 the party has no sprite to show.
    const Hero* hero = rpg ? rpg->getHero(0) : nullptr;
    if (!hero) {
        return;
    }
    backend->draw(Drawable::WALKABOUT, x, y, depth, tileSize, tileSize, hero->getWalkaboutSprite(),
                  hero->getWalkaboutPalette(), static_cast<int>(state.partyDirection),
                  static_cast<int>(state.partyFrame));
}
