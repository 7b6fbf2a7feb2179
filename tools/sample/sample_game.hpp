#pragma once

#include "data/rpg.hpp"

#include <string>

// A small game made in code: a village with a pond, a house behind a door, a villager who talks,
// and monsters in the tall grass. Every part of the database has something in it.
void buildSampleGame(RPG& rpg);

// The sample game's font: capitals, digits and common punctuation (small letters show as
// capitals).
void buildSampleFont(Font& font);

// Draws `text` into a backdrop with the sample font, each glyph pixel `scale` pixels square,
// the text's top-left corner at (x, y) counted from the top-left of the picture.
void drawText(Backdrop& backdrop, const std::string& text, int x, int y, int scale,
              unsigned char color);
