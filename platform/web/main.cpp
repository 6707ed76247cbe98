// main.cpp -- the game in a browser, on the page's canvas
#include "platform/program.h"

int main() {
  return platform::Game();
}
