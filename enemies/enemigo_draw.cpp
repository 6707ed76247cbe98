// enemigo_draw.cpp -- to come
