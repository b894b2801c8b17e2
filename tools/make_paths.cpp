// tools/make_paths.cpp -- writes the asset pack's paths (models/street_2.ase, models/street.ase,
// models/cam.ASE) into a directory.
//
// Usage: make_paths <outdir>. The camera path is designed on the show's own drive script, so this
// tool links the show's code and runs again whenever it changes; it takes a moment, and files whose
// bytes are already on disk are left untouched. Any fault ends the tool with status 1.
#include <cstdio>

#include "tools/pack/pack.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_paths <outdir>\n");
        return 2;
    }
    pack::writePack("make_paths", argv[1], pack::makePaths());
    return 0;
}
