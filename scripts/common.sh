# scripts/common.sh -- shared steps of scripts/run.sh and scripts/test.sh: packages, configure, build.
# shellcheck shell=bash
#
# Sourced, not run. BUILD_DIR (default: build/ in the repository) and JOBS (default: the number of
# processors) may be set by the caller.

ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT_DIR/build}
JOBS=${JOBS:-$(nproc)}

# What the build needs: compiler, CMake, GL/GLU/GLUT/EGL, SDL2 with the mixer, and what the asset
# tool uses (FreeType with the DejaVu font, LAME); the software GL driver to run; Xvfb for machines
# without a display and for the recorder, ffmpeg for the recorder's video.
# shellcheck disable=SC2034  # used by the scripts that source this file
SHOW_PACKAGES=(
    cmake g++ make pkg-config
    freeglut3-dev libglu1-mesa-dev libgl-dev libegl-dev libgl1-mesa-dri
    libsdl2-dev libsdl2-mixer-dev
    libfreetype-dev fonts-dejavu-core libmp3lame-dev
    xvfb xauth ffmpeg
)

say() { printf '== [%ds] %s\n' "$SECONDS" "$*"; }

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "need root for: $*  (run as root or install sudo)" >&2
        return 1
    fi
}

# Installs the Debian packages given that are not installed yet; does nothing when all are.
install_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "packages: all installed"
        return 0
    fi
    say "installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure [cmake options...]
configure() {
    say "configuring $BUILD_DIR"
    cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# configure_preset <preset> <dir> [cmake options...]: a build of one of CMakePresets.json's configure
# presets, in <dir> instead of the preset's own folder; the output goes to <dir>.configure.log, shown
# on failure.
configure_preset() {
    local preset=$1 dir=$2
    shift 2
    (cd "$ROOT_DIR" && cmake --preset "$preset" -B "$dir" "$@") >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log" >&2; return 1; }
}

# build [targets...]: everything by default, which includes the asset pack (models/, sound/).
build() {
    say "building with $JOBS jobs"
    if [ $# -gt 0 ]; then
        cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"
    else
        cmake --build "$BUILD_DIR" -j "$JOBS"
    fi
}

XVFB_PID=""

# Starts Xvfb on a display number it picks itself (-displayfd), with GLX, and exports DISPLAY;
# its log goes to $BUILD_DIR/xvfb.log. stop_xvfb ends it (also from an EXIT trap).
start_xvfb() {
    local number_file
    number_file=$(mktemp)
    say "starting Xvfb"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp \
        3>"$number_file" >"$BUILD_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local tries=0
    # Xvfb writes the number once it accepts connections.
    until [ -s "$number_file" ]; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null || [ $tries -ge 300 ]; then
            echo "Xvfb did not start; its log:" >&2
            cat "$BUILD_DIR/xvfb.log" >&2 || true
            rm -f "$number_file"
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
    DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
    export DISPLAY
    rm -f "$number_file"
    say "Xvfb on $DISPLAY"
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}

# The whole show under sanitizers: a recorder built with them plays a script on its fixed clock.

# Mesa's software GL driver, which it loads with dlopen.
GL_DRIVER=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/dri/swrast_dri.so

# recorder_work_dir <dir>: a working directory for a recorder with the pack's models/ and sound/,
# and in <dir>/bin the tools the recorder starts (Xvfb, ffmpeg), which start without LD_PRELOAD.
recorder_work_dir() {
    local work=$1 tool
    mkdir -p "$work/bin"
    ln -sfn "$BUILD_DIR/models" "$work/models"
    ln -sfn "$BUILD_DIR/sound" "$work/sound"
    for tool in Xvfb ffmpeg; do
        printf '#!/bin/sh\nunset LD_PRELOAD\nexec %s "$@"\n' "$(command -v "$tool")" >"$work/bin/$tool"
        chmod +x "$work/bin/$tool"
    done
}
#
# sanitized_show <recorder> <work dir> <script file or ""> [recorder options...]: runs the recorder
# (a path) in <work dir>, which gets models/ and sound/ from $BUILD_DIR, at 320 x 240; the default
# script is the whole show. Any sanitizer report fails it, except leaks inside the libraries named
# in scripts/sanitizers/lsan.supp. The report and the show's console go to <work dir>/sanitizer.log.
#
# Mesa loads its GL driver with dlopen and unloads it when the display closes, before the leak check
# at exit, and ThreadSanitizer ends the process when a library it ignores is unloaded: the driver is
# preloaded (after the sanitizer's runtime, which must come first) so that it stays mapped and its
# reports carry its name. Xvfb and ffmpeg, which the recorder starts, are not built with sanitizers:
# they start without the preload.
sanitized_show() {
    local recorder=$1 work=$2 script=$3
    shift 3
    recorder_work_dir "$work"
    # GCC links the sanitizer's runtime as a shared library, which must come first; clang links it
    # into the program itself.
    local preload=$GL_DRIVER runtime
    runtime=$(ldd "$recorder" | grep -oE 'lib[at]san\.so' | head -1 || true)
    [ -z "$runtime" ] || preload="$(gcc -print-file-name="$runtime"):$GL_DRIVER"
    local args=(--size 320x240 --out "$work/show.mp4")
    [ -z "$script" ] || args+=(--script "$(realpath "$script")")
    local status=0
    (cd "$work" && PATH="$work/bin:$PATH" LD_PRELOAD="$preload" \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ASAN_OPTIONS=detect_leaks=1:exitcode=86 \
        LSAN_OPTIONS="suppressions=$ROOT_DIR/scripts/sanitizers/lsan.supp:print_suppressions=0" \
        TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:exitcode=86:suppressions=$ROOT_DIR/scripts/sanitizers/tsan.supp" \
        "$recorder" "${args[@]}" "$@") >"$work/sanitizer.log" 2>&1 || status=$?
    if [ $status -ne 0 ] || grep -qE '^(==[0-9]+==ERROR|WARNING: ThreadSanitizer|SUMMARY: )|runtime error:' "$work/sanitizer.log"; then
        grep -vE '^frame [0-9]+ of' "$work/sanitizer.log" | tail -40 >&2
        echo "$(basename "$recorder"): status $status, or a sanitizer report (all of it in $work/sanitizer.log)" >&2
        return 1
    fi
    grep -E '^recorded ' "$work/sanitizer.log"
}
