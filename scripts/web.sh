#!/usr/bin/env bash
# scripts/web.sh -- installs what the web build needs, builds the web folder and serves it.
#
# The folder ($BUILD_DIR/web/site) holds the page, both programs as WebAssembly with their
# JavaScript, and the asset pack as one data file: any static web server can serve it. This script
# serves it on 127.0.0.1 and prints the address; WEB_PORT sets the port (8080), and WEB_SERVE=0
# only builds. The asset pack, the overlay's font, the icons and the preview picture come from the
# native build in $BUILD_DIR.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WEB_PACKAGES=(emscripten python3)
WEB_DIR=${WEB_DIR:-$BUILD_DIR/web}
WEB_PORT=${WEB_PORT:-8080}

# web_build: the native build's pack, font and icons, then the web build beside it.
web_build() {
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        configure -DTEASER_BUILD_TESTS=OFF -DTEASER_BUILD_BENCH=OFF
    fi
    build asset_pack overlay_font program_icons title_picture
    say "configuring the web build in $WEB_DIR"
    # emcc's link step runs node tools that look for Debian's node modules on NODE_PATH; emcmake's
    # own emulator flag is one this node refuses.
    emcmake cmake -S "$ROOT_DIR" -B "$WEB_DIR" -DCMAKE_BUILD_TYPE=Release -DTEASER_PACK_DIR="$BUILD_DIR" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >"$WEB_DIR.configure.log" 2>&1 ||
        { cat "$WEB_DIR.configure.log" >&2; return 1; }
    say "building the web folder"
    cmake --build "$WEB_DIR" -j "$JOBS"
    say "the web folder: $WEB_DIR/site"
}

# web_driver_modules: puppeteer-core from npm into $BUILD_DIR/web-node, for the page's tests and
# its benchmark rows, which drive the system's chromium with it; sets WEB_NODE_MODULES.
PUPPETEER=puppeteer-core@24.43.1
web_driver_modules() {
    local dir="$BUILD_DIR/web-node"
    WEB_NODE_MODULES="$dir/node_modules"
    [ -d "$WEB_NODE_MODULES/puppeteer-core" ] && return 0
    say "installing $PUPPETEER"
    mkdir -p "$dir"
    # No lock file: it would record the registry's addresses.
    (cd "$dir" && npm install --no-audit --no-fund --no-package-lock --no-save "$PUPPETEER" >npm.log 2>&1) ||
        { cat "$dir/npm.log" >&2; return 1; }
}

main() {
    install_packages "${SHOW_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    web_build
    [ "${WEB_SERVE:-1}" != 0 ] || return 0
    say "serving $WEB_DIR/site on 127.0.0.1:$WEB_PORT (Ctrl-C ends it)"
    echo "  teaser:        http://127.0.0.1:$WEB_PORT/"
    echo "  teaser_accum:  http://127.0.0.1:$WEB_PORT/?variant=accum"
    exec python3 -m http.server "$WEB_PORT" --bind 127.0.0.1 --directory "$WEB_DIR/site"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main "$@"
fi
