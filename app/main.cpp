// app/main.cpp -- program entry (the foundation work fills this in).
int main() { return 0; }
