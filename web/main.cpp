// main.cpp -- the game in a browser: the whole program, on the page's canvas
#include "shell/juego.h"

int main() {
  return juego::Program();
}
