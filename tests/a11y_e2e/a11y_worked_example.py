#!/usr/bin/env python3
"""Runs the real program and performs the worked example the way a screen
reader user does: every control is found on the accessibility bus by its
accessible name or description, filled in, pressed and read back. Before it,
a press with bad inputs must say why each one is bad, and the tree must read
each formula once, without the pieces it is drawn from.

Meant to run inside `xvfb-run -a dbus-run-session --` (see run_a11y_e2e.sh).
Usage: a11y_worked_example.py PROGRAM AT_SPI_BUS_LAUNCHER
"""

import os
import subprocess
import sys
import time

TIMEOUT = 15.0  # seconds for any one thing to happen

MAIN_TITLE = "Vornisk"
DIAGRAM_TITLE = "Vornisk. Графічне представлення результатів"

# The program runs in the C locale, whose decimal separator is a point.
RESULTS = [
    ("Допуск T", "= 0.100 мм"),
    ("Допуск на остаточний розмір еталону Tе", "= 0.013 мм"),
    ("Попередній розрахунковий розмір еталону D'e", "= 34.550 мм"),
    ("Середнє арифметичне значення оброблюваного розміру D̄", "= 34.547 мм"),
    ("Середньоквадратичне відхилення Sфакт", "= 0.0082 мм"),
    ("Налагоджувальний розмір Dналаг", "= 34.524 мм"),
    ("Величина поправки Δпопр", "= 0.022 мм"),
    ("Розмір еталону після корегування De", "= 34.528 мм"),
    ("Похибка налагодження εналаг", "= 0.0198 мм"),
]
RESULTS_SAID = "Розраховано. " + " ".join(f"{name} {value}." for name, value in [
    RESULTS[0], RESULTS[1], RESULTS[2], RESULTS[7], RESULTS[6], RESULTS[3], RESULTS[5],
    RESULTS[4], RESULTS[8]])  # in the order they are shown

# The pieces formulas are drawn from; each formula's whole name reads them.
PIECES = {"D    =", "нм", "нб", "мм", "- D", "попр", "налаг", "факт", "Δ", "е", "D'e", "De",
          "D̄"} | {str(row) for row in range(1, 11)}
# Label70, "Dнм =", "Dнб =", six formula labels and four formula pictures.
SHOWN_LABELS = 13

SUMMARY = ("Зовнішня поверхня. Dнм = 34.500 мм, Dнб = 34.600 мм, Dналаг = 34.524 мм, "
           "D'e = 34.550 мм, De = 34.528 мм. Точок D'e: 6, точок De: 6.")


class Failure(Exception):
    pass


try:
    import pyatspi
    from gi.repository import GLib
    from Xlib import X, XK, Xatom, display as xdisplay, error as xerror, protocol
except ImportError as missing:
    print(f"FAIL: {missing}; install python3-pyatspi and python3-xlib", file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls `probe` until it returns something true; the tree may change
    under a probe, which then simply counts as not yet."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        # Events reach their listeners only while the main context runs.
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            result = probe()
            if result:
                return result
        except Exception as exc:  # GLib errors of objects that went away
            last_error = exc
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(0.05)


def fresh(acc):
    # Read the application's current values, not what the bus remembered.
    acc.clearCache()
    return acc


def states(acc):
    return set(fresh(acc).getState().getStates())


def descendants(root):
    return pyatspi.findAllDescendants(root, lambda a: a is not None)


def find(root, role, name=None, description=None):
    for acc in descendants(root):
        fresh(acc)
        if acc.getRole() == role and (name is None or acc.name == name) and (
                description is None or acc.description == description):
            return acc
    return None


def need(root, role, name=None, description=None):
    what = f"a {pyatspi.Atspi.role_get_name(role)} " + (
        f"named {name!r}" if name is not None else f"described {description!r}")
    return wait_for(what, lambda: find(root, role, name, description))


class XWindows:
    """Closes windows the way a window manager's close button does, since
    there is no window manager on the virtual screen."""

    def __init__(self):
        self.display = xdisplay.Display()
        self.wm_protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.wm_delete = self.display.intern_atom("WM_DELETE_WINDOW")
        self.net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self.utf8 = self.display.intern_atom("UTF8_STRING")

    def keys(self, chord):
        """Presses and releases a chord such as "Shift_L+Tab" through the
        accessibility registry, which sends it as the keyboard would."""
        codes = [self.display.keysym_to_keycode(XK.string_to_keysym(k)) for k in chord.split("+")]
        for code in codes[:-1]:
            pyatspi.Registry.generateKeyboardEvent(code, None, pyatspi.KEY_PRESS)
        pyatspi.Registry.generateKeyboardEvent(codes[-1], None, pyatspi.KEY_PRESSRELEASE)
        for code in reversed(codes[:-1]):
            pyatspi.Registry.generateKeyboardEvent(code, None, pyatspi.KEY_RELEASE)

    def titled(self, title):
        for window in self.display.screen().root.query_tree().children:
            try:
                prop = window.get_full_property(self.net_wm_name, self.utf8)
                attrs = window.get_attributes()
            except xerror.XError:
                continue
            if prop is not None and attrs.map_state == X.IsViewable:
                value = prop.value
                if isinstance(value, bytes):
                    value = value.decode("utf-8")
                if value == title:
                    return window
        return None

    def popups(self):
        """The windows shown that no window manager would place (menus,
        tooltips), by id."""
        shown = set()
        for window in self.display.screen().root.query_tree().children:
            try:
                attrs = window.get_attributes()
            except xerror.XError:
                continue
            if attrs.override_redirect and attrs.map_state == X.IsViewable:
                shown.add(window.id)
        return shown

    def clipboard(self, target):
        """What the clipboard's owner gives for `target` ("UTF8_STRING", "text/html")."""
        root = self.display.screen().root
        window = root.create_window(0, 0, 1, 1, 0, self.display.screen().root_depth)
        selection = self.display.intern_atom("CLIPBOARD")
        into = self.display.intern_atom("VORNISK_CLIPBOARD")
        window.convert_selection(selection, self.display.intern_atom(target), into, X.CurrentTime)
        self.display.flush()

        def answered():
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.SelectionNotify:
                    return event
            return None
        event = wait_for(f"the clipboard's {target}", answered)
        try:
            if event.property == X.NONE:
                return None
            value = window.get_full_property(into, X.AnyPropertyType).value
            return value.decode("utf-8") if isinstance(value, bytes) else value
        finally:
            window.destroy()
            self.display.flush()

    def transient_for(self, title):
        """The window an X window is a dialog of (WM_TRANSIENT_FOR), or None."""
        window = wait_for(f"the X window {title!r}", lambda: self.titled(title))
        prop = window.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW)
        return prop.value[0] if prop is not None and len(prop.value) else None

    def close(self, title):
        window = wait_for(f"the X window {title!r}", lambda: self.titled(title))
        event = protocol.event.ClientMessage(
            window=window, client_type=self.wm_protocols,
            data=(32, [self.wm_delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()


def set_text(acc, text):
    acc.queryEditableText().setTextContents(text)
    wait_for(f"{text!r} to be typed", lambda: fresh(acc).queryText().getText(0, -1) == text)


def said(what, acc, expected):
    """The description of `acc` as a screen reader reads it."""
    try:
        wait_for(f"{what} to be described {expected!r}", lambda: fresh(acc).description == expected)
    except Failure:
        pass
    check(f"{what} described", fresh(acc).description, expected)


def shown_labels(root):
    return [acc.name for acc in descendants(root)
            if fresh(acc).getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_IMAGE)
            and pyatspi.STATE_SHOWING in states(acc)]


def check_tree(main):
    """Each formula once, by its whole name; no piece of one; every child where its parent says."""
    labels = shown_labels(main)
    check("formula pieces in the accessible tree", [n for n in labels if n in PIECES], [])
    check("labels and pictures in the accessible tree", len(labels), SHOWN_LABELS)
    misplaced = []
    for parent in descendants(main):
        for index in range(parent.childCount):
            child = parent.getChildAtIndex(index)
            if child is None or child.getIndexInParent() != index:
                misplaced.append(f"{parent.name!r} child {index}")
    check("children that do not know their place", misplaced, [])


class Heard:
    """Events of one kind as a screen reader gets them: (source name, detail1,
    any_data, source, its role). Listened for before the program starts: a
    program hears of a listener from the bus, and until it has, it sends no
    such event."""

    def __init__(self, kind):
        self.kind = kind
        self.events = []
        pyatspi.Registry.registerEventListener(self._on_event, kind)

    def _on_event(self, event):
        source = event.source
        try:
            name, role = (source.name, source.getRole()) if source is not None else (None, None)
        except Exception:  # GLib errors of objects that went away
            name, role = None, None
        self.events.append((name, event.detail1, event.any_data, source, role))

    def since(self, mark):
        return self.events[mark:]

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on_event, self.kind)


FOCUSES = None  # Heard("object:state-changed:focused"), once main() listens
DESCRIPTIONS = None  # Heard("object:property-change:accessible-description")


def focus(acc):
    """Gives `acc` the focus, and waits until a screen reader has heard so."""
    mark = len(FOCUSES.events)
    if not acc.queryComponent().grabFocus():
        raise Failure(f"{acc.name!r} refused the focus")
    wait_for(f"{acc.name!r} to take the focus", lambda: pyatspi.STATE_FOCUSED in states(acc)
             and any(e[0] == acc.name and e[1] == 1 for e in FOCUSES.since(mark)))


def check(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")
    print(f"ok: {what}: {actual!r}")


def worked_example(app, windows):
    main = wait_for("the main window", lambda: next(
        (w for w in app if w is not None and fresh(w).name == MAIN_TITLE), None))

    check_tree(main)

    # A press at start with two more bad inputs: each bad control says why.
    user = need(main, pyatspi.ROLE_TEXT, "Ідентифікаційні дані користувача програми")
    kind = need(main, pyatspi.ROLE_COMBO_BOX, "Вид поверхні")
    row3 = need(main, pyatspi.ROLE_TEXT, "D'e 3, мм")
    factor = need(main, pyatspi.ROLE_TEXT, "Коефіцієнт kTe")
    row2 = need(main, pyatspi.ROLE_TEXT, "D'e 2, мм")
    set_text(row3, "34.5a")
    set_text(factor, "0,2")
    # Pressed from the keyboard, Calculate's description names what to put
    # right, and with a screen reader listening the focus moves to the first
    # bad control in the Tab order, whose name and reason are read.
    calculate = need(main, pyatspi.ROLE_PUSH_BUTTON, "Розрахувати")
    focus(calculate)
    described = len(DESCRIPTIONS.events)
    windows.keys("space")
    failed = ("Не розраховано. Ідентифікаційні дані користувача програми: поле порожнє. "
              "Вид поверхні: вид поверхні не вибрано. D'e 3, мм: недопустимий символ у позиції 5. "
              "Коефіцієнт kTe: значення поза межами 0,1 … 0,15.")
    wait_for("Calculate's description to change",
             lambda: any(e[0] == "Розрахувати" for e in DESCRIPTIONS.since(described)))
    said("Calculate", calculate, failed)
    # Qt 6.4 sends the object with the event where later versions send the text.
    texts = [e[2] for e in DESCRIPTIONS.since(described)
             if e[0] == "Розрахувати" and isinstance(e[2], str)]
    if texts:
        check("Calculate's description as the event brings it", texts[-1], failed)
    wait_for("D'e 3 to take the focus", lambda: pyatspi.STATE_FOCUSED in states(row3))
    check("the focus moved to D'e 3", pyatspi.STATE_FOCUSED in states(calculate), False)
    said("the empty identification", user, "поле порожнє")
    said("the surface kind", kind, "вид поверхні не вибрано")
    said("D'e 3", row3, "недопустимий символ у позиції 5")
    said("kTe", factor, "значення поза межами 0,1 … 0,15")
    said("the good D'e 2", row2, "")
    # Qt has no invalid-entry state to give; should it come, it must fit the marks.
    bad = [pyatspi.STATE_INVALID_ENTRY in states(acc) for acc in (user, row3, factor)]
    good = pyatspi.STATE_INVALID_ENTRY in states(row2)
    if any(bad) or good:
        check("invalid-entry state on the bad and not on the good", (bad, good),
              ([True] * 3, False))
    else:
        print("note: no invalid-entry state on the bus; the description says why")

    set_text(row3, "34,55")
    set_text(factor, "0,13")
    set_text(user, "Інженер")
    print("ok: inputs corrected, identification typed")

    # As a keyboard user: from the next field back to the list, one step down
    # picks its first item. A closed list is named after its chosen item.
    focus(need(main, pyatspi.ROLE_TEXT, "Найменший діаметр за кресленням, мм"))
    windows.keys("Shift_L+Tab")
    wait_for("the surface kind to take the focus", lambda: pyatspi.STATE_FOCUSED in states(kind))
    windows.keys("Down")
    wait_for("\"зовнішня\" to be picked", lambda: fresh(kind).name == "зовнішня")
    print("ok: surface kind \"зовнішня\" picked")

    # From the keyboard: Calculate disables itself, and the focus moves to
    # the results, which a screen reader then reads.
    focus(calculate)
    moved = len(FOCUSES.events)
    windows.keys("space")
    done = need(main, pyatspi.ROLE_PUSH_BUTTON, "Розраховано")
    check("Calculate disabled after the calculation",
          pyatspi.STATE_SENSITIVE not in states(done), True)
    wait_for("the focus to move on", lambda: any(e[1] == 1 for e in FOCUSES.since(moved)))
    check("focus moved to", [e[0] for e in FOCUSES.since(moved) if e[1] == 1], ["Розрахунки"])
    check("Calculate describes no failure", fresh(calculate).description, "")

    said("the identification", user, "")
    said("the surface kind", kind, "")
    said("D'e 3", row3, "")
    said("kTe, its hint again", factor, "Коефіцієнт допуску еталону: 0,1 ... 0,15")
    said("the results group", need(main, pyatspi.ROLE_PANEL, "Розрахунки"), RESULTS_SAID)

    for description, value in RESULTS:
        label = need(main, pyatspi.ROLE_LABEL, description=description)
        wait_for(f"{description} to be shown",
                 lambda: pyatspi.STATE_SHOWING in states(label) and label.name == value)
        check(description, fresh(label).name, value)

    copy_results(app, main, windows)

    diagram_button = need(main, pyatspi.ROLE_PUSH_BUTTON, "Графічне представлення результатів")
    wait_for("the diagram button to be enabled",
             lambda: pyatspi.STATE_SENSITIVE in states(diagram_button))
    diagram_button.queryAction().doAction(0)
    diagram = wait_for("the diagram window", lambda: next(
        (w for w in app if w is not None and fresh(w).name == DIAGRAM_TITLE
         and pyatspi.STATE_SHOWING in states(w)), None))
    check("diagram window summary", fresh(diagram).description, SUMMARY)
    picture = need(diagram, pyatspi.ROLE_IMAGE, "Діаграма налагодження")
    check("diagram picture summary", fresh(picture).description, SUMMARY)
    # A dialog of the main window, so that a window manager keeps it above it.
    check("the diagram window is transient for the main window",
          windows.transient_for(DIAGRAM_TITLE), windows.titled(MAIN_TITLE).id)

    windows.close(DIAGRAM_TITLE)
    wait_for("the diagram window to close", lambda: all(
        fresh(w).name != DIAGRAM_TITLE or pyatspi.STATE_SHOWING not in states(w)
        for w in app if w is not None))
    print("ok: diagram window closed")
    check("diagram button enabled after closing",
          pyatspi.STATE_SENSITIVE in states(diagram_button), True)


def copy_results(app, main, windows):
    """Right click on a result, then the menu item by its accessible name, then the clipboard.
    A popup menu is no child of the application on the bus: its items are met through the
    focus events the keyboard gives them, as a screen reader meets them."""
    label = need(main, pyatspi.ROLE_LABEL, description=RESULTS[0][0])
    box = fresh(label).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    focused = len(FOCUSES.events)
    popups = windows.popups()
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b3c")
    # Once shown, the menu takes every key; its first item is this one.
    wait_for("the context menu to be shown", lambda: windows.popups() - popups)
    windows.keys("Down")

    def items():
        return [e for e in FOCUSES.since(focused) if e[1] == 1 and e[4] == pyatspi.ROLE_MENU_ITEM]
    item = wait_for("the context menu's \"Копіювати результати\" to take the focus", lambda: next(
        (e[3] for e in items() if e[0] == "Копіювати результати"), None))
    check("the menu item the first Down reaches", [e[0] for e in items()][:1],
          ["Копіювати результати"])
    check("copy the results enabled", pyatspi.STATE_SENSITIVE in states(item), True)
    item.queryAction().doAction(0)
    text = wait_for("the results on the clipboard", lambda: (
        lambda t: t if t and "Результати" in t else None)(windows.clipboard("UTF8_STRING")))
    lines = text.split("\n")
    check("identification on the clipboard", "Ідентифікаційні дані\tІнженер" in lines, True)
    for description, value in RESULTS:
        line = next((l for l in lines if l.split("\t")[2:3] == [value]), None)
        check(f"{description} on the clipboard", line is not None and
              line.endswith("\t" + value[2:-3]), True)
    html = windows.clipboard("text/html") or ""
    check("the results as a table on the clipboard",
          "<table" in html and '<td align="left">= 0.0198 мм</td>' in html, True)


def main():
    global FOCUSES, DESCRIPTIONS
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, bus_launcher = sys.argv[1:]
    started = time.monotonic()
    windows = XWindows()
    launcher = subprocess.Popen([bus_launcher, "--launch-immediately"])
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8",
               QT_QPA_PLATFORM="xcb")
    app_process = None
    try:
        # The registry answers once the accessibility bus is up.
        wait_for("the accessibility bus", lambda: pyatspi.Registry.getDesktop(0) is not None)
        FOCUSES = Heard("object:state-changed:focused")
        DESCRIPTIONS = Heard("object:property-change:accessible-description")
        app_process = subprocess.Popen([program], env=env)

        def application():
            if app_process.poll() is not None:
                raise Failure(f"the program exited with code {app_process.returncode}")
            return next((a for a in pyatspi.Registry.getDesktop(0)
                         if a is not None and a.name == os.path.basename(program)), None)

        app = wait_for("the program on the accessibility bus", application)
        worked_example(app, windows)

        windows.close(MAIN_TITLE)
        try:
            code = app_process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after its main window was closed")
        check("exit code", code, 0)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if app_process is not None and app_process.poll() is None:
            app_process.kill()
            app_process.wait()
        launcher.terminate()
        launcher.wait()
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
