// retardo.cpp -- to come
