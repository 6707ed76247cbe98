// menu_caps.h -- where the menu picture draws its key caps, and the key each one is
//
// The picture's generator draws them from this table; the browser takes a tap on one as its key.
#pragma once

#include <array>
#include <string_view>

#include "platform/web/keymap.h"

namespace platform::web {

struct MenuCap {
  int row;  // of the menu's six rows, from 0
  int x;
  int width;
  std::string_view legend;
  DosKey key;  // the key as the keyboard gives it
};

inline constexpr int kMenuCapHeight = 44;

constexpr int MenuRowY(int row) {
  return 96 + row * 58;
}

// "O" twice: the menu asks for it twice for the preference question.
inline constexpr std::array<MenuCap, 7> kMenuCaps = {{
    {0, 52, 44, "J", {'j', 36}},
    {1, 52, 44, "O", {'o', 24}},
    {1, 102, 44, "O", {'o', 24}},
    {2, 52, 44, "R", {'r', 19}},
    {3, 52, 44, "V", {'v', 47}},
    {4, 52, 44, "A", {'a', 30}},
    {5, 52, 64, "Esc", {27, 1}},
}};

}  // namespace platform::web
