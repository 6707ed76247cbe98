// pantalla.cpp -- to come
