// web/page/fit.js -- the picture at the largest size that fits: the shape of the show's window (4:3),
// in the space the controls and the status line leave, refitted whenever that space or the window's
// size changes (a rotation, a resize, the key bar or the console shown or hidden, full screen).
export function fitPicture() {
    const stage = document.getElementById("stage");
    const frame = document.getElementById("frame");
    const canvas = document.getElementById("canvas");
    function fit() {
        const aspect = canvas.width > 0 && canvas.height > 0 ? canvas.width / canvas.height : 4 / 3;
        // Whole CSS pixels: a picture never wider than its room, so the page never scrolls sideways.
        const width = Math.max(0, Math.floor(Math.min(stage.clientWidth, stage.clientHeight * aspect)));
        const height = Math.floor(width / aspect);
        frame.style.width = width + "px";
        frame.style.height = height + "px";
    }
    new ResizeObserver(fit).observe(stage);
    // The program sets the window's size on the canvas once it starts.
    new MutationObserver(fit).observe(canvas, {attributes: true, attributeFilter: ["width", "height"]});
    window.addEventListener("resize", fit);
    window.addEventListener("orientationchange", fit);
    fit();
}
