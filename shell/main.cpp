// main.cpp -- the game binary: the whole program, on the SDL window
#include "shell/juego.h"

int main() {
  return juego::Program();
}
