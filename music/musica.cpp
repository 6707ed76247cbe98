// musica.cpp -- to come
