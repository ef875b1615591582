"""Keys sent through the X server (python3-xlib's XTest), timed until the
caret's line shows the change on screen (XGetImage polled). Shared by
typing.sh and preview.sh."""
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

screen = display.Display()
root = screen.screen().root
# "a" and a backspace in turn, so that the line keeps its length.
keycodes = [screen.keysym_to_keycode(XK.string_to_keysym(name)) for name in ("a", "BackSpace")]


def pixels(rect):
    x, y, width, height = rect
    return root.get_image(x, y, width, height, X.ZPixmap, 0xffffffff).data


def focus(window):
    screen.set_input_focus(window, X.RevertToParent, X.CurrentTime)
    screen.sync()
    time.sleep(0.2)


def press(rect, index):
    """Milliseconds from sending key `index` to the changed line on screen."""
    before = pixels(rect)
    keycode = keycodes[index % 2]
    begun = time.perf_counter()
    xtest.fake_input(screen, X.KeyPress, keycode)
    xtest.fake_input(screen, X.KeyRelease, keycode)
    screen.sync()
    while pixels(rect) == before:
        if time.perf_counter() - begun > 2:
            raise SystemExit("the line did not change")
    elapsed = (time.perf_counter() - begun) * 1000
    time.sleep(0.03)  # whatever the key set off afterwards settles
    return elapsed
