// enemy_squares.cpp -- the board squares where a screenshot of a game shows an enemy
// Usage: enemy_squares SCREENSHOT.png (640 x 480, as F12 writes it). Prints "ROW COLUMN LOOK" a
// square, row by row, both from 1; LOOK is walking, busy or smashed.
#include <cstdio>
#include <string>

#include "platform/core/picture.h"
#include "tools/measure/enemy_scan.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: enemy_squares SCREENSHOT.png\n");
    return 2;
  }
  picture::Image screen;
  std::string error;
  if (!picture::ReadPng(argv[1], platform::kScreenWidth, platform::kScreenHeight, screen, error)) {
    std::fprintf(stderr, "enemy_squares: %s\n", error.c_str());
    return 1;
  }
  for (const enemy_scan::Square& square : enemy_scan::Find(screen)) {
    const std::string_view look = enemy_scan::Name(square.look);
    std::printf("%d %d %.*s\n", square.row, square.column, static_cast<int>(look.size()),
                look.data());
  }
  return 0;
}
