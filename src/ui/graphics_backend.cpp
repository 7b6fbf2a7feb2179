#include "ui/graphics_backend.hpp"

GraphicsBackend::~GraphicsBackend() = default;

void GraphicsBackend::setRPG(RPG* database) {
    rpg = database;
    loadTextureManager();
}

void GraphicsBackend::render(const Scene& scene) {
    int hud = 0;
    for (const DrawCommand& command : scene.commands) {
        for (; hud < command.hud; ++hud) {
            toggleHUDOn();
        }
        for (; hud > command.hud; --hud) {
            toggleHUDOff();
        }
        // Surplus trailing numbers are never read: draw() takes as many as the type has.
        draw(command.type, command.x, command.y, command.z, command.width, command.height,
             command.index, command.first, command.second, command.third);
    }
    for (; hud > 0; --hud) {
        toggleHUDOff();
    }
}
