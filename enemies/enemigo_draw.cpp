// enemigo_draw.cpp -- an enemy's walking, busy or smashed picture on its square
#include "board/sprite.h"
#include "enemies/enemigo.h"
#include "enemies/record.h"
#include "enemies/sprites.h"

namespace enemigo {

namespace {

// Smashed wins over busy.
const pantalla::Sprite& EnemyPicture(const EnemyRecord& record) {
  if (record.smashed) return SmashedEnemySprite;
  if (record.busy) return BusyEnemySprite;
  return EnemySprite;
}

void DrawEnemyAt(const EnemyRecord& record, std::uint16_t row, std::uint16_t column,
                 std::uint16_t originX, std::uint16_t originY) {
  // The board's opaque sprite drawing serves the enemies too.
  pantalla::DrawSprite(pantalla::SquarePixel(originX, column), pantalla::SquarePixel(originY, row),
                       EnemyPicture(record));
}

}  // namespace

void DrawEnemy(Enemy& enemy, std::uint16_t originX, std::uint16_t originY) {
  DrawEnemyAt(*enemy, enemy->row, enemy->column, originX, originY);
}

}  // namespace enemigo
