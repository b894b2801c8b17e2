// web/page/window_size.js -- the size of the show's window, which the program reads from
// Module.windowSize on every frame, reshaping the show when it changes.
// - In a window (No to the question): the settings' size, 800 x 600 as the programs' window (or
//   ?size=WxH), its picture scaled to fit the page (fit.js).
// - In full screen (Yes, or a start from a phone's home screen, which is full screen already): the
//   room the picture has on the screen, as a native program's full screen gives the show the
//   screen: the whole screen, less the key controls where they are shown. In device pixels, so the
//   picture is sharp on a dense screen, up to pixelRatioCap device pixels per CSS pixel, and at
//   most maxSide a side.
// Leaving full screen gives the show its window's size back.

// Measured in headless Chromium (software WebGL): a drive frame costs about in proportion to its
// pixels; twice the CSS size in each direction keeps a phone's full screen near a desktop
// window's cost (see the README's web section).
export const pixelRatioCap = 2;
const maxSide = 4096;  // WebGL's smallest allowed maximum renderbuffer size

let fullScreenWanted = false;

function inFullScreen() {
    return !!document.fullscreenElement ||
           (fullScreenWanted && window.matchMedia("(display-mode: fullscreen)").matches);
}

function update() {
    if (!window.Module)
        return;
    if (!inFullScreen()) {
        window.Module.windowSize = null;
        return;
    }
    const stage = document.getElementById("stage");
    const ratio = Math.min(window.devicePixelRatio || 1, pixelRatioCap);
    let width = stage.clientWidth * ratio, height = stage.clientHeight * ratio;
    const over = Math.max(width, height) / maxSide;
    if (over > 1) {
        width /= over;
        height /= over;
    }
    width = Math.round(width);
    height = Math.round(height);
    window.Module.windowSize = width >= 16 && height >= 16 ? {width, height} : null;
}

// The viewer answered Yes: the show's window follows the screen while the page is full screen.
export function wantFullScreen() {
    fullScreenWanted = true;
    update();
}

export function watchWindowSize() {
    document.addEventListener("fullscreenchange", update);
    new ResizeObserver(update).observe(document.getElementById("stage"));
    window.addEventListener("resize", update);
}
