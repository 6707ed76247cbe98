// sprites.cpp -- to come
