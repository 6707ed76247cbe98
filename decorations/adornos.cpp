// adornos.cpp -- to come
