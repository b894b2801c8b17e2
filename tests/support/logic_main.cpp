// tests/support/logic_main.cpp -- links the whole logic library without OpenGL, so a stray GL
// call in logic code fails the build.
int main() { return 0; }
