#pragma once

// One placement of an NPC definition on a map: where it stands now and where it starts.
class NPCLocation {
  public:
    // Each setter sets both the initial and the current value.
    void setX(short value) { x = startX = value; }
    void setY(short value) { y = startY = value; }
    void setDirection(short value) { direction = startDirection = value; }
    void setFrame(short value) { frame = startFrame = value; }
    void setID(short value) { id = value; }
    // Index into Map::npcs; negative for an empty slot.
    short getID() const { return id; }
    // Back to the initial tile, facing and frame, with no step in progress.
    void reset();

    bool operator==(const NPCLocation&) const = default;

    short x = 0;
    short y = 0;
    short direction = 0;
    short frame = 0;
    short stepsLeft = 0;
    short startX = 0;
    short startY = 0;
    // A placement no lump filled is an empty slot, so play skips it.
    short id = -1;
    short startDirection = 0;
    short startFrame = 0;
};
