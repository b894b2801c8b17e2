// web/page/controls.js -- buttons for the show's keys (the #keys bar, one <button data-key> per key),
// for viewers without a keyboard. A tap presses its key as a keyboard does: the key's events go to
// the document, where the program's key handling passes them to the show's key table. Shown at once
// on a touch screen; elsewhere behind the "Keys" button.

// The browser's key code for Escape, which the page's driver hands to the show as its Escape key.
const escapeKeyCode = 27;

// Escape comes as a key down alone; a character comes with its key press, as a keyboard's does.
function keyEvent(type, key, code) {
    const init = {key, keyCode: code, charCode: type === "keypress" ? code : 0, which: code, bubbles: true,
                  cancelable: true};
    const event = new KeyboardEvent(type, init);
    // Engines whose KeyboardEvent takes no legacy codes get them on the event itself.
    for (const name of ["keyCode", "charCode", "which"])
        if (event[name] !== init[name])
            Object.defineProperty(event, name, {value: init[name]});
    document.dispatchEvent(event);
}

export function pressKey(key) {
    if (key === "Escape") {
        keyEvent("keydown", key, escapeKeyCode);
        keyEvent("keyup", key, escapeKeyCode);
        return;
    }
    const character = key.charCodeAt(0);
    const down = key.toUpperCase().charCodeAt(0);  // a key down names the key, as an upper-case letter
    keyEvent("keydown", key, down);
    keyEvent("keypress", key, character);
    keyEvent("keyup", key, down);
}

const pressedForAtLeastMs = 150;  // a quick tap still shows that it was taken

// `onPress(key)` runs before each press (the tap is a gesture, which lets the page resume its sound).
export function setUpControls(onPress) {
    const bar = document.getElementById("keys");
    const toggle = document.getElementById("keysButton");
    const canvas = document.getElementById("canvas");
    const show = (shown) => {
        document.body.classList.toggle("keys-shown", shown);
        toggle.setAttribute("aria-expanded", String(shown));
    };
    toggle.addEventListener("click", () => show(!document.body.classList.contains("keys-shown")));
    const coarse = window.matchMedia("(pointer: coarse)");
    show(coarse.matches);
    coarse.addEventListener("change", () => show(coarse.matches));

    for (const button of bar.querySelectorAll("button[data-key]")) {
        let since = 0, timer = 0;
        const hold = () => {
            clearTimeout(timer);
            since = performance.now();
            button.classList.add("pressed");
        };
        const release = () => {
            clearTimeout(timer);
            timer = setTimeout(() => button.classList.remove("pressed"),
                               Math.max(0, pressedForAtLeastMs - (performance.now() - since)));
        };
        button.addEventListener("pointerdown", hold);
        button.addEventListener("pointerup", release);
        button.addEventListener("pointercancel", release);
        button.addEventListener("pointerleave", release);
        // One press per tap (or click, or Enter on the focused button).
        button.addEventListener("click", () => {
            if (!button.classList.contains("pressed")) {
                hold();
                release();
            }
            onPress(button.dataset.key);
            pressKey(button.dataset.key);
            // Back to the picture: a keyboard's space or Enter must not press the control again.
            canvas.focus({preventScroll: true});
        });
    }
}

// The controls act only while the show runs.
export function enableControls(enabled) {
    for (const button of document.querySelectorAll("#keys button[data-key]"))
        button.disabled = !enabled;
}
