// pantalla_draw.cpp -- to come
