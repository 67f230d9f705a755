#!/usr/bin/env python3
"""The program as a native Wayland client of a weston that draws into a
virtual X screen, so that the compositor has a pointer and a keyboard: the
title bar's maximise button, weston's own keys for maximised and full screen,
a drag of the window's corner, then the same on the diagram window, which
must be a child of the main window. Nothing of it may end the program.

The program's protocol log (WAYLAND_DEBUG) shows every frame it gives the
compositor: each picture, and its window geometry, must have the window's own
size, except while the compositor holds it maximised or full screen, where
they have the compositor's. Weston's own log shows where its pointer is.

Meant to run inside `xvfb-run`, on an X screen larger than weston's window
(see run_wayland_e2e.sh).
Usage: compositor_requests.py PROGRAM FORM_UI RUNTIME_DIR
"""

import os
import re
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

try:
    from Xlib import X, XK, display as xdisplay
    from Xlib.ext import xtest
except ImportError as missing:
    print(f"FAIL: {missing}; install python3-xlib", file=sys.stderr)
    sys.exit(1)

TIMEOUT = 30.0  # seconds for any one thing to happen, also under the sanitizers
OUTPUT = (1600, 1000)
SOCKET = "wayland-vornisk-input"
MAIN_CLIENT = (873, 680)
DIAGRAM_CLIENT = (1078, 652)
ATTEMPTS = 3  # of each request on each window

LINE = re.compile(r"^\[\s*[\d.]+\]\s+(->\s+)?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.02)


class Toplevel:
    def __init__(self, xdg_surface, surface):
        self.xdg_surface = xdg_surface
        self.surface = surface
        self.parent = None
        self.geometry = None
        self.commits = []  # size of the picture of each frame given to the compositor: what is seen
        self.geometries = []  # and its window geometry, as far as the picture holds it
        self.configures = []  # sizes the compositor asked for
        self.serials = {}  # configure serial -> the size it asked for
        self.acked = (0, 0)  # the size asked by the last configure the window took
        self.acked_at_commit = []  # that size, at each frame
        self.requests = []  # the program's own requests by name


class GrowingLog:
    """A log another process is still writing: each call gives the lines
    completed since the last."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.rest = b""

    def new_lines(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            data = log.read()
        self.offset += len(data)
        lines = (self.rest + data).split(b"\n")
        self.rest = lines.pop()
        return [raw.decode("utf-8", "replace") for raw in lines]


class ProtocolLog:
    """Reads the program's WAYLAND_DEBUG log as it grows."""

    def __init__(self, path, program):
        self.path = path
        self.program = program
        self.log = GrowingLog(path)
        self.xdg_surfaces = {}  # xdg_surface id -> wl_surface id
        self.toplevels = {}  # live xdg_toplevel id -> Toplevel
        self.created = []  # every Toplevel in the order made
        self.buffer_sizes = {}  # wl_buffer -> (width, height)
        self.attached = {}  # wl_surface -> wl_buffer attached since its last commit
        self.sent_commits = {}  # wl_surface -> commits sent
        self.popups = []  # wl_surface of each popup made
        self.errors = []

    def update(self):
        if self.program.poll() is not None:
            raise Failure(f"the program ended with {self.program.returncode}: "
                          + "; ".join(self.errors or self.tail()))
        for line in self.log.new_lines():
            self.parse(line)
        return self

    def tail(self):
        with open(self.path, "rb") as log:
            return log.read().decode("utf-8", "replace").splitlines()[-5:]

    def parse(self, line):
        if "error" in line and "@" in line and "->" not in line:
            self.errors.append(line.strip())
        match = LINE.match(line)
        if not match:
            return
        request, interface, number, name, args = match.groups()
        number = int(number)
        ids = [int(n) for n in re.findall(r"@(\d+)", args)]
        if request:
            self.request(interface, number, name, args, ids)
        else:
            self.event(interface, number, name, args, ids)

    def request(self, interface, number, name, args, ids):
        if interface == "xdg_wm_base" and name == "get_xdg_surface":
            self.xdg_surfaces[ids[0]] = ids[1]
        elif interface == "xdg_surface" and name == "get_popup":
            self.popups.append(self.xdg_surfaces.get(number))
        elif interface == "xdg_surface" and name == "get_toplevel":
            toplevel = Toplevel(number, self.xdg_surfaces.get(number))
            self.toplevels[ids[0]] = toplevel
            self.created.append(toplevel)
        elif interface == "xdg_surface" and name == "ack_configure":
            for toplevel in self.toplevels.values():
                if toplevel.xdg_surface == number:
                    toplevel.acked = toplevel.serials.get(int(args), (0, 0))
        elif interface == "xdg_surface" and name == "set_window_geometry":
            size = tuple(int(v) for v in args.split(",")[2:4])
            for toplevel in self.toplevels.values():
                if toplevel.xdg_surface == number:
                    toplevel.geometry = size
        elif interface == "xdg_toplevel" and number in self.toplevels:
            toplevel = self.toplevels[number]
            toplevel.requests.append(name)
            if name == "set_parent" and ids:
                toplevel.parent = self.toplevels.get(ids[0])
            if name == "destroy":
                del self.toplevels[number]
        elif interface == "wl_shm_pool" and name == "create_buffer":
            self.buffer_sizes[ids[0]] = tuple(int(v) for v in args.split(",")[2:4])
        elif interface == "wl_surface" and name == "attach" and not args.startswith("nil"):
            self.attached[number] = ids[0]
        elif interface == "wl_surface" and name == "commit":
            self.sent_commits[number] = self.sent_commits.get(number, 0) + 1
            if number in self.attached:
                picture = self.buffer_sizes.get(self.attached.pop(number), (0, 0))
                for toplevel in self.toplevels.values():
                    if toplevel.surface == number and toplevel.geometry:
                        # A compositor takes no more of the geometry than the picture covers.
                        toplevel.commits.append(picture)
                        toplevel.acked_at_commit.append(toplevel.acked)
                        toplevel.geometries.append(tuple(map(min, toplevel.geometry, picture)))

    def event(self, interface, number, name, args, ids):
        if interface == "xdg_toplevel" and name == "configure" and number in self.toplevels:
            size = tuple(int(v) for v in args.split(",")[0:2])
            self.toplevels[number].configures.append(size)
        elif interface == "xdg_surface" and name == "configure":
            for toplevel in self.toplevels.values():
                if toplevel.xdg_surface == number and toplevel.configures:
                    toplevel.serials[int(args)] = toplevel.configures[-1]


class WestonLog:
    """Reads weston's own protocol log: the commits it has read from the
    program (the client that names itself org.vornisk.Vornisk), and where its
    pointer is, as each client is told."""

    LINE = re.compile(r"\[proto\] client (\S+) (rq|ev) (\w+)@(\d+)\.(\w+)\((.*)\)")

    def __init__(self, path):
        self.log = GrowingLog(path)
        self.client = None
        self.received = {}  # wl_surface -> commits read
        self.requests = []  # (interface, name) of each request of the program read
        self.over = {}  # client -> wl_surface the pointer is over
        self.pointer = []  # (client, wl_surface, x, y) of each enter or motion sent

    def update(self):
        for line in self.log.new_lines():
            match = self.LINE.search(line)
            if not match:
                continue
            client, kind, interface, number, name, args = match.groups()
            if kind == "ev":
                self.event(client, interface, name, args)
                continue
            if self.client is None and name == "set_app_id" and "org.vornisk.Vornisk" in args:
                self.client = client
            if client == self.client:
                self.requests.append((interface, name))
                if interface == "wl_surface" and name == "commit":
                    self.received[int(number)] = self.received.get(int(number), 0) + 1
        return self

    def event(self, client, interface, name, args):
        if interface != "wl_pointer":
            return
        parts = [p.strip() for p in args.split(",")]
        if name == "enter":
            self.over[client] = int(parts[1].split("@")[1])
            self.pointer.append((client, self.over[client], float(parts[2]), float(parts[3])))
        elif name == "motion" and client in self.over:
            self.pointer.append((client, self.over[client], float(parts[1]), float(parts[2])))
        elif name == "leave":
            self.over.pop(client, None)

    def pointer_moved(self, mark):
        """The last place the pointer was reported at since `mark` reports."""
        self.update()
        return self.pointer[-1] if len(self.pointer) > mark else None

    def seen(self, mark):
        return ", ".join(f"{'the program' if c == self.client else 'client ' + c} "
                         f"surface {s} at ({x:.0f}, {y:.0f})" for c, s, x, y in self.pointer[mark:])


class Input:
    """A pointer and a keyboard for weston, through the X server it draws into.
    The X server's events reach weston in the order they are made, so a click
    or a chord needs no pause between its parts."""

    def __init__(self):
        self.display = xdisplay.Display()
        screen = self.display.screen()
        self.screen = (screen.width_in_pixels, screen.height_in_pixels)
        self.at = None

    def move(self, x, y):
        self.at = (x, y)
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()

    def button(self, down):
        xtest.fake_input(self.display, X.ButtonPress if down else X.ButtonRelease, 1)
        self.display.sync()

    def click(self, x, y):
        self.move(x, y)
        self.button(True)
        self.button(False)

    def compositor_window(self, size):
        """Whether weston's window of `size` is shown on the X screen."""
        for window in self.display.screen().root.query_tree().children:
            geometry = window.get_geometry()
            if (geometry.width, geometry.height) == size \
                    and window.get_attributes().map_state == X.IsViewable:
                return window
        return None

    def keys(self, chord):
        codes = [self.display.keysym_to_keycode(XK.string_to_keysym(k)) for k in chord.split("+")]
        for code in codes:
            xtest.fake_input(self.display, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()

    def type(self, text):
        for char in text:
            self.keys(char)


class Session:
    def __init__(self, weston, pointer):
        self.log = None  # the program's, once it runs
        self.weston = weston
        self.input = pointer

    def received(self, toplevel):
        """Whether the compositor has read every frame the window sent: its
        next decision (a key's toggle) rests on the last one."""
        sent = self.log.sent_commits.get(toplevel.surface, 0)
        return self.weston.update().received.get(toplevel.surface, 0) >= sent

    def mapped(self, toplevel, what):
        return wait_for(f"{what} to be shown", lambda: self.log.update() and toplevel.commits
                        and self.received(toplevel) and toplevel)

    def point(self, x, y):
        """Moves the pointer to (x, y), from one pixel away so that the last move
        always reports, and waits until weston has told a client where it is:
        (client, wl_surface, x, y) within that surface."""
        for place in ((x + 1, y + 1), (x, y)):
            if self.input.at == place:
                continue
            mark = len(self.weston.update().pointer)
            self.input.move(*place)
            try:
                reported = wait_for(f"weston to report the pointer at {place}",
                                    lambda: self.weston.pointer_moved(mark))
            except Failure as failure:
                raise Failure(f"{failure}; it reported {self.weston.seen(0)[-400:] or 'nothing'}") \
                    from None
        return reported

    def follow(self, centre):
        """Brings the X pointer into weston's window from outside it: a pointer
        already inside when the window maps may never be followed."""
        wait_for("weston's window on the X screen",
                 lambda: self.input.compositor_window(OUTPUT))
        # Its first report, wherever it puts the pointer at the start: from then
        # on weston has a pointer and a surface under it to tell.
        wait_for("weston's first pointer report", lambda: self.weston.update().pointer)
        mark = len(self.weston.pointer)
        self.input.move(*centre)
        try:
            wait_for(f"weston's pointer at {centre}", lambda: any(
                (x, y) == centre for _, _, x, y in self.weston.update().pointer[mark:]))
        except Failure as failure:
            raise Failure(f"{failure}; it reported {self.weston.seen(mark) or 'nothing'}") from None

    def locate(self, toplevel, candidates):
        """Where the window's surface begins on the screen: the pointer is moved
        over each candidate in turn until the compositor tells the program
        where it is within the surface."""
        seen = []
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            for x, y in candidates:
                client, surface, local_x, local_y = self.point(x, y)
                if client == self.weston.client and surface == toplevel.surface:
                    return (x - local_x, y - local_y)
                seen.append(f"({x}, {y}): client {client} surface {surface}")
        raise Failure("the pointer found the window nowhere on the screen in "
                      f"{TIMEOUT:.0f} s: " + "; ".join(dict.fromkeys(seen)))

    def drag(self, start, by, steps=6):
        """A drag with the first button, once the window has taken the press as
        the start of a resize and the compositor has read that request."""
        self.point(*start)
        mark = len(self.weston.update().requests)
        self.input.button(True)
        wait_for("the window to ask the compositor to resize it from the press",
                 lambda: ("xdg_toplevel", "resize") in self.weston.update().requests[mark:])
        for step in range(1, steps + 1):
            self.input.move(start[0] + by[0] * step / steps, start[1] + by[1] * step / steps)
        self.input.button(False)

    def choose_first(self, place, what):
        """Opens a list as a hand does, holding the button until it is shown:
        the compositor takes the list's grab only while the button is down.
        Then its first item is chosen from the keyboard, and the list closed
        before anything else is clicked, which it would take as a dismissal."""
        popups = len(self.log.update().popups)
        mark = len(self.weston.update().requests)
        self.point(*place)
        self.input.button(True)
        wait_for(f"{what} to take the pointer", lambda: self.log.update()
                 and len(self.log.popups) > popups
                 and ("xdg_popup", "grab") in self.weston.update().requests[mark:])
        surface = self.log.popups[-1]
        self.input.button(False)
        wait_for(f"{what} to be shown", lambda: self.log.update()
                 and self.log.sent_commits.get(surface, 0) > 0
                 and self.weston.update().received.get(surface, 0) >= self.log.sent_commits[surface])
        self.input.keys("Down")
        self.input.keys("Return")
        wait_for(f"{what} to close",
                 lambda: ("xdg_popup", "destroy") in self.weston.update().requests[mark:])

    def refused(self, toplevel, what, act, designed, enlarged_allowed):
        """Does `act`, then waits until the window has given the compositor a
        frame of its own size again after the compositor's answer; checks the
        frames in between."""
        mark_commits = len(toplevel.commits)
        mark_configures = len(toplevel.configures)
        mark_requests = len(toplevel.requests)
        act()

        def answered():
            self.log.update()
            new_configures = toplevel.configures[mark_configures:]
            asked = [c for c in new_configures if c != (0, 0) and c != designed]
            return asked and toplevel.commits[mark_commits:] \
                and toplevel.commits[-1] == designed and self.received(toplevel) \
                and (not enlarged_allowed or "unset_maximized" in toplevel.requests[mark_requests:]
                     or "unset_fullscreen" in toplevel.requests[mark_requests:])

        try:
            wait_for(f"{what}: the compositor's request and the window back at its size",
                     answered)
        except Failure as failure:
            raise Failure(f"{failure}; since the request, the window asked "
                          f"{toplevel.requests[mark_requests:]}, was asked "
                          f"{toplevel.configures[mark_configures:]}, sent frames of "
                          f"{toplevel.commits[mark_commits:]}, the compositor read "
                          f"{self.weston.received.get(toplevel.surface, 0)} of "
                          f"{self.log.sent_commits.get(toplevel.surface, 0)} commits") from None
        frames = toplevel.commits[mark_commits:]
        asked = set(toplevel.configures[mark_configures:])
        # The picture is what the user sees; its geometry is what the
        # compositor places, and checks against a maximised size. While the
        # window has taken the compositor's size, a smaller picture is shown
        # full screen on black (Qt draws one as it takes the title bar away).
        for frame, geometry, taken in zip(frames, toplevel.geometries[mark_commits:],
                                          toplevel.acked_at_commit[mark_commits:]):
            held = enlarged_allowed and taken in asked and taken != (0, 0)
            fits = held and frame[0] <= taken[0] and frame[1] <= taken[1]
            if frame != designed and not fits or geometry != frame:
                raise Failure(f"{what}: a frame of {frame[0]} x {frame[1]} (window geometry "
                              f"{geometry[0]} x {geometry[1]}) was shown; the window is "
                              f"{designed[0]} x {designed[1]}")
        larger = sum(1 for frame in frames if frame != designed)
        print(f"ok: {what}: refused; {len(frames)} frames, {larger} at the compositor's size")


def client_centre(form, name, margins):
    """Screen-independent place of a control of the main window's layout:
    its centre within the surface, title bar and border included."""
    def walk(widget, x0, y0):
        for child in widget.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            x = x0 + (int(rect.find("x").text) if rect is not None else 0)
            y = y0 + (int(rect.find("y").text) if rect is not None else 0)
            if child.get("name") == name and rect is not None:
                return (x + int(rect.find("width").text) // 2,
                        y + int(rect.find("height").text) // 2)
            found = walk(child, x, y)
            if found:
                return found
        return None

    place = walk(ElementTree.parse(form).getroot().find("widget"), 0, 0)
    if place is None:
        raise Failure(f"no {name} in {form}")
    return (place[0] + margins[0], place[1] + margins[1])


def check_window(session, toplevel, name, client, origin_hint):
    designed = toplevel.commits[0]
    left = (designed[0] - client[0]) // 2
    top = designed[1] - client[1] - left
    if not (0 <= left <= 20 and 0 <= top <= 60):
        raise Failure(f"{name}: a first frame of {designed}, for a window of {client}")
    origin = session.locate(toplevel, origin_hint)
    # Qt's own title bar on weston: the maximise button 40 pixels left of the
    # right edge, halfway down the bar.
    maximise = (origin[0] + designed[0] - 40, origin[1] + top // 2)
    for attempt in range(1, ATTEMPTS + 1):
        session.refused(toplevel, f"{name}, maximise button {attempt}",
                        lambda: session.input.click(*maximise), designed, True)
    for attempt in range(1, ATTEMPTS + 1):
        session.refused(toplevel, f"{name}, weston's maximise key {attempt}",
                        lambda: session.input.keys("Super_L+Shift_L+m"), designed, True)
    for attempt in range(1, ATTEMPTS + 1):
        session.refused(toplevel, f"{name}, weston's full-screen key {attempt}",
                        lambda: session.input.keys("Super_L+Shift_L+f"), designed, True)
    origin = session.locate(toplevel, [(origin[0] + designed[0] // 2,
                                        origin[1] + designed[1] // 2)])
    corner = (origin[0] + designed[0] - 2, origin[1] + designed[1] - 2)
    session.refused(toplevel, f"{name}, corner dragged", lambda: session.drag(corner, (90, 60)),
                    designed, False)
    return origin, designed, (left, top)


def run(program, form, runtime):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    weston_log = os.path.join(runtime, "weston-input.log")
    pointer = Input()
    # Weston's window at the screen's top left, the pointer outside it.
    if pointer.screen[0] <= OUTPUT[0] or pointer.screen[1] <= OUTPUT[1]:
        raise Failure(f"an X screen of {pointer.screen}: it must be larger than weston's {OUTPUT}")
    pointer.move((OUTPUT[0] + pointer.screen[0]) // 2, (OUTPUT[1] + pointer.screen[1]) // 2)
    weston = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={OUTPUT[0]}",
         f"--height={OUTPUT[1]}", f"--socket={SOCKET}", "--idle-time=0", "--no-config",
         f"--log={weston_log}", "--logger-scopes=log,proto"],
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program_process = None
    try:
        wait_for("weston's socket", lambda: weston.poll() is None
                 and os.path.exists(os.path.join(runtime, SOCKET)))
        session = Session(WestonLog(weston_log), pointer)
        centre = (OUTPUT[0] // 2, OUTPUT[1] // 2)
        session.follow(centre)
        log_path = os.path.join(runtime, "program.log")
        with open(log_path, "wb") as out:
            program_process = subprocess.Popen(
                [program], env=dict(env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET,
                                    WAYLAND_DEBUG="client", LC_ALL="C.UTF-8"),
                stdout=subprocess.DEVNULL, stderr=out)
        log = session.log = ProtocolLog(log_path, program_process)

        main = wait_for("the main window's toplevel", lambda: log.update().created
                        and log.created[0])
        session.mapped(main, "the main window")
        origin, designed, margins = check_window(session, main, "main window", MAIN_CLIENT,
                                                 [centre])

        # A calculation, so that the diagram button opens the diagram.
        def place(name):
            x, y = client_centre(form, name, margins)
            return (origin[0] + x, origin[1] + y)

        session.choose_first(place("ComboBox1"), "the surface kind's list")
        session.input.click(*place("Edit23"))
        session.input.type("e2e")
        # The program takes the clicks in order: Calculate enables the diagram button.
        session.input.click(*place("BitBtn1"))
        session.input.click(*place("BitBtn2"))
        diagram = wait_for("the diagram window's toplevel",
                           lambda: log.update() and len(log.created) > 1 and log.created[1])
        session.mapped(diagram, "the diagram window")
        if diagram.parent is not main:
            raise Failure("the diagram window is not a child of the main window "
                          f"(its requests: {diagram.requests})")
        print("ok: the diagram window is a child of the main window")
        grid = [(OUTPUT[0] * i // 4, OUTPUT[1] * j // 4) for j in (2, 1, 3) for i in (2, 1, 3)]
        d_origin, d_designed, d_margins = check_window(session, diagram, "diagram window",
                                                       DIAGRAM_CLIENT, grid)

        # The diagram's close button, 17 pixels left of its right edge: the
        # main window carries on; then its own close button ends the program.
        session.input.click(d_origin[0] + d_designed[0] - 17, d_origin[1] + d_margins[1] // 2)
        wait_for("the diagram window to close",
                 lambda: log.update() and "destroy" in diagram.requests)
        origin = session.locate(main, [(origin[0] + designed[0] // 2,
                                        origin[1] + designed[1] // 2)])
        session.input.click(origin[0] + designed[0] - 17, origin[1] + margins[1] // 2)
        try:
            code = program_process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after its main window was closed")
        if code != 0 or log.errors:
            raise Failure(f"the program ended with {code}: {'; '.join(log.errors)}")
        print("ok: closed from its title bar, exit 0")
    finally:
        for process in (program_process, weston):
            if process is not None and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    started = time.monotonic()
    try:
        run(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
