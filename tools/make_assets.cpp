// tools/make_assets.cpp -- writes the asset pack without its paths (models/, sound/) into a directory.
//
// Usage: make_assets <outdir>. The paths (models/street_2.ase, models/street.ase, models/cam.ASE)
// follow the show's drive and are written by make_paths; this tool links no code of the show, so an
// edit of the show does not run it again. Files whose bytes are already on disk are left untouched.
// Any fault ends the tool with status 1.
#include <cstdio>

#include "tools/pack/pack.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <outdir>\n");
        return 2;
    }
    pack::writePack("make_assets", argv[1], pack::makePackWithoutPaths());
    return 0;
}
