// sprites.h -- the seven pictures of the board's squares
#pragma once

#include "board/sprite.h"

namespace pantalla {

extern const Sprite EmptyCellSprite;
extern const Sprite ComputerSprite;
extern const Sprite SpoiledComputerSprite2;
extern const Sprite SpoiledComputerSprite3;
extern const Sprite SpoiledComputerSprite4;
extern const Sprite GirlsSprite;
extern const Sprite BoysSprite;

}  // namespace pantalla
