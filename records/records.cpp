// records.cpp -- to come
