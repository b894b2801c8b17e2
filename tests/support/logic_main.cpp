// tests/support/logic_main.cpp -- links the whole of the libraries documented as free of GL (the
// logic, the drivers' clock and script, the recorder's core) without OpenGL, so that a stray GL call,
// or a call into the drawing code, fails the build.
int main() { return 0; }
