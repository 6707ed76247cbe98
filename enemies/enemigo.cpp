// enemigo.cpp -- to come
