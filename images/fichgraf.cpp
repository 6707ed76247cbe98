// fichgraf.cpp -- to come
