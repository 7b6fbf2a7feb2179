#pragma once

#include <string>

class RPG;

// Opens the player's GLUT window recording the session into `scriptPath` as a replay script.
// False, with why, when the script cannot be written.
bool openRecordingWindow(RPG* rpg, const std::string& archivePath, const std::string& scriptPath,
                         std::string* error);
