#include "ui/graphics_backend.hpp"

GraphicsBackend::~GraphicsBackend() = default;

void GraphicsBackend::setRPG(RPG* database) {
    rpg = database;
    loadTextureManager();
}
