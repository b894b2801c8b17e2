// web/page/lifecycle.js -- the show's music through what the browser does to the page: it plays once
// the viewer has answered (a gesture, which browsers ask for before sound), pauses while the page is
// hidden (another tab, a locked phone) and resumes where it was, and stops when the show has ended.
// The music's audio context is the one the program's sound layer opens (Module.teaserSound).
let wanted = false;  // answered and not yet ended
let ended = false;

function context() {
    const sound = window.Module && window.Module.teaserSound;
    return sound ? sound.context : null;
}

export function resumeSound() {
    const audio = context();
    if (wanted && !document.hidden && audio && audio.state === "suspended")
        audio.resume().catch(() => {});
}

function suspendSound() {
    const audio = context();
    if (audio && audio.state === "running")
        audio.suspend().catch(() => {});
}

// The program has opened its sound: it plays only as the page wants it to.
export function soundOpened() {
    if (!wanted || document.hidden)
        suspendSound();
    else
        resumeSound();
}

// The viewer has answered: the music may play.
export function soundWanted() {
    if (ended)
        return;
    wanted = true;
    resumeSound();
}

// The show has ended: the music stops for good.
export function stopSound() {
    ended = true;
    wanted = false;
    suspendSound();
}

export function watchVisibility() {
    document.addEventListener("visibilitychange", () => {
        if (document.hidden)
            suspendSound();
        else
            resumeSound();
    });
}
