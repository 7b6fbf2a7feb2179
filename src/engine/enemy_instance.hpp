#pragma once

#include "data/enemy.hpp"
#include "world/point2d.hpp"

// One enemy of the battle on show: a copy of its database record, placed at the screen
// position of its formation slot. Usable wherever an Enemy is expected.
class EnemyInstance : public Enemy {
  public:
    EnemyInstance() = default;
    EnemyInstance(const EnemyInstance&) = default;
    EnemyInstance(const Enemy& enemy, Point2D position) : Enemy(enemy), position(position) {}

    Point2D getPos() const { return position; }
    void setPos(Point2D value) { position = value; }

    bool operator==(const EnemyInstance&) const = default;

    Point2D position;
};
