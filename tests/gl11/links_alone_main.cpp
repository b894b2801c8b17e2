// tests/gl11/links_alone_main.cpp -- links every object of gl11 with OpenGL ES alone, so that a call
// from the layer into any other library of the house fails the build.
int main() { return 0; }
