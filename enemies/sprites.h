// sprites.h -- the three pictures of an enemy
#pragma once

#include "board/sprite.h"

namespace enemigo {

extern const pantalla::Sprite EnemySprite;
extern const pantalla::Sprite BusyEnemySprite;
extern const pantalla::Sprite SmashedEnemySprite;

}  // namespace enemigo
