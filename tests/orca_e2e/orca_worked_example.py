#!/usr/bin/env python3
"""Runs the real program under Orca and checks what Orca says at each step of
the worked example, as a blind engineer hears it: the keyboard driven through
xdotool, Orca's words read from its debug log (its "SPEECH OUTPUT" lines), its
speech sent to speech-dispatcher with libao's null driver, so nothing sounds.

Orca starts before the program, as it does on a blind user's desktop; so
whatever appears later (the results) reaches Orca through events only.

Meant to run inside `xvfb-run -a dbus-run-session --` (see run_orca_e2e.sh).
Usage: orca_worked_example.py PROGRAM AT_SPI_BUS_LAUNCHER
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

TIMEOUT = 20.0  # seconds for Orca to say what a step should make it say
HERE = os.path.dirname(os.path.abspath(__file__))

# The program runs in the C locale, whose decimal separator is a point; Orca
# speaks English around the program's Ukrainian ("text", "push button").
RESULTS_SAID = (
    "Розраховано. Допуск T = 0.100 мм. Допуск на остаточний розмір еталону Tе = 0.013 мм. "
    "Попередній розрахунковий розмір еталону D'e = 34.550 мм. "
    "Розмір еталону після корегування De = 34.528 мм. Величина поправки Δпопр = 0.022 мм. "
    "Середнє арифметичне значення оброблюваного розміру D̄ = 34.547 мм. "
    "Налагоджувальний розмір Dналаг = 34.524 мм. "
    "Середньоквадратичне відхилення Sфакт = 0.0082 мм. "
    "Похибка налагодження εналаг = 0.0198 мм.")
RESULT_TEXTS = ["= 0.100 мм", "= 0.013 мм", "= 34.550 мм", "= 34.528 мм", "= 0.022 мм",
                "= 34.547 мм", "= 34.524 мм", "= 0.0082 мм", "= 0.0198 мм"]
DIAGRAM_SAID = ("Vornisk. Графічне представлення результатів dialog Зовнішня поверхня. "
                "Dнм = 34.500 мм, Dнб = 34.600 мм, Dналаг = 34.524 мм, D'e = 34.550 мм, "
                "De = 34.528 мм. Точок D'e: 6, точок De: 6.")
IDENTIFICATION = "Інженер"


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
        time.sleep(0.05)


class Said:
    """One expected utterance: the whole of it, or a pattern it must match."""

    def __init__(self, text=None, like=None):
        self.text, self.pattern = text, re.compile(like) if like else None

    def matches(self, utterance):
        if self.pattern is not None:
            return self.pattern.search(utterance) is not None
        return utterance == self.text

    def __repr__(self):
        return repr(self.text) if self.pattern is None else f"/{self.pattern.pattern}/"


def said(text):
    return Said(text=text)


def like(pattern):
    return Said(like=pattern)


class OrcaLog:
    """What Orca says, read from its debug log as it grows."""

    SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{|\[|$)")

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.heard = []  # every utterance so far
        self.start = 0   # where the current step began

    def lines(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return []
        text = self.partial + data.decode("utf-8", "replace")
        lines = text.split("\n")
        self.partial = lines.pop()
        return lines

    def update(self):
        lines = self.lines()
        for line in lines:
            spoken = self.SPOKEN.search(line)
            if spoken:
                self.heard.append(spoken.group(1))
        return lines

    def wait_for_line(self, what, text):
        wait_for(what, lambda: any(text in line for line in self.update()))

    def step(self):
        self.update()
        self.start = len(self.heard)

    def since_step(self):
        return self.heard[self.start:]

    def expect(self, what, expected, never=()):
        """Waits until Orca has said each of `expected` in this order since the step
        began, and nothing of `never` before the last of them."""
        def found():
            self.update()
            position = self.start
            for item in expected:
                while position < len(self.heard) and not item.matches(self.heard[position]):
                    position += 1
                if position == len(self.heard):
                    return None
                position += 1
            return self.heard[self.start:position]
        try:
            heard = wait_for(f"Orca to say {expected}", found)
        except Failure as failure:
            raise Failure(f"{what}: {failure}; Orca said {self.since_step()}") from None
        wrong = [u for u in heard if any(item.matches(u) for item in never)]
        if wrong:
            raise Failure(f"{what}: Orca said {wrong}, which it must not; it said {heard}")
        print(f"ok: {what}: {heard}")
        return heard


class Session:
    """The helpers a desktop gives a screen reader, each started here and stopped
    at the end by its own handle: the accessibility bus, speech-dispatcher with
    nowhere to speak, a window manager, Orca with its debug log, the program."""

    def __init__(self, folder, launcher):
        self.folder = folder
        self.processes = []
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        home = os.path.join(folder, "home")
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                        XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"),
                        LC_ALL="C.UTF-8", LANG="C.UTF-8")
        os.makedirs(os.path.join(home, "data", "orca"))
        # libao reads its driver from the user's ~/.libao.
        with open(os.path.join(home, ".libao"), "w", encoding="utf-8") as ao:
            ao.write("default_driver=null\n")
        # Orca opens its debug log fully buffered; its customizations make it line by line.
        with open(os.path.join(home, "data", "orca", "orca-customizations.py"), "w",
                  encoding="utf-8") as custom:
            custom.write("import orca.debug\n"
                         "orca.debug.debugFile.reconfigure(line_buffering=True)\n")
        self.launcher = launcher
        self.display = xdisplay.Display()

    def start(self, name, command, env=None):
        output = open(os.path.join(self.folder, name + ".out"), "wb")
        process = subprocess.Popen(command, env=env or self.env, stdout=output,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.processes.append((name, process))
        return process

    def check_alive(self):
        for name, process in self.processes:
            if process.poll() is not None and name != "program":
                raise Failure(f"{name} ended with code {process.returncode}; "
                              f"see {os.path.join(self.folder, name + '.out')}")

    def bus_name_owned(self, name):
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
            env=self.env, capture_output=True, text=True)
        return "boolean true" in reply.stdout

    def window_manager_running(self):
        root = self.display.screen().root
        check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        return root.get_full_property(check, X.AnyPropertyType) is not None

    def start_desktop(self):
        self.start("at-spi-bus-launcher", [self.launcher, "--launch-immediately"])
        wait_for("the accessibility bus", lambda: self.bus_name_owned("org.a11y.Bus"))

        speechd = os.path.join(self.folder, "speechd")
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w", encoding="utf-8") as conf:
            conf.write(f'AudioOutputMethod "libao"\nLogLevel 3\nLogDir "{self.folder}"\n')
        self.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                         "--config-dir", speechd])
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        wait_for("speech-dispatcher", lambda: self.check_alive() or os.path.exists(socket))

        self.start("openbox", ["openbox"])
        wait_for("the window manager", lambda: self.check_alive() or self.window_manager_running())

    def start_orca(self, log):
        self.start("orca", [sys.executable, os.path.join(HERE, "start_orca.py"),
                            f"--debug-file={log.path}"])
        wait_for("Orca to start", lambda: self.check_alive() or any(
            "ORCA: Startup complete" in line for line in log.update()))

    def map_keys(self, text):
        """Gives each character of `text` a key of its own before the program
        starts. Otherwise xdotool maps a spare key for each character and takes
        it back at once, and a program that reads the new map late types
        nothing or the wrong letter."""
        first = self.display.display.info.min_keycode
        count = self.display.display.info.max_keycode - first + 1
        mapping = self.display.get_keyboard_mapping(first, count)
        spare = [first + i for i, symbols in enumerate(mapping) if not any(symbols)]
        characters = list(dict.fromkeys(text))
        if len(spare) < len(characters):
            raise Failure("not enough spare keys for the identification")
        for character, keycode in zip(characters, reversed(spare)):
            keysym = 0x1000000 + ord(character)
            self.display.change_keyboard_mapping(keycode, [(keysym, keysym)])
        self.display.sync()

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "40"] + list(keys), env=self.env,
                       check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], env=self.env, check=True)

    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def worked_example(session, log):
    """Each step of the worked example, and what Orca says after it."""
    step = log.step

    step()
    program = session.start("program", [PROGRAM], env=dict(session.env, QT_QPA_PLATFORM="xcb"))
    log.expect("start: the focus in D'e 1, its value whole",
               [said("Vornisk."), like(r"^D'e 1, мм text\.$"), said("34,55.")])

    step()
    session.keys("ctrl+a")
    session.type("34.5a")
    session.keys("shift+Tab")
    log.expect("a bad value, then Shift+Tab to Calculate", [said("Розрахувати push button.")])
    step()
    session.keys("space")
    log.expect("Space: the first bad control takes the focus and says why",
               [like(r"^D'e 1, мм text\.$"), said("34.5a selected."),
                said("недопустимий символ у позиції 5.")])

    step()
    session.keys("ctrl+a")
    session.type("34,55")
    session.keys(*["shift+Tab"] * 9)
    log.expect("the list of surface kinds gets the focus, still without a kind",
               [said("Вид поверхні: combo box."), said("вид поверхні не вибрано.")])
    step()
    session.keys("Down")
    log.expect("Down picks the kind, and says it", [said("зовнішня.")])
    step()
    session.keys("Return", "Tab")
    log.expect("Return, then Tab", [like(r"^Найменший діаметр за кресленням, мм text\.$"),
                                    said("34,50 selected.")])
    step()
    session.keys("shift+Tab")
    log.expect("back to the list: it reads its kind, and no stale reason",
               [said("Вид поверхні: combo box."), said("зовнішня.")],
               never=[said("вид поверхні не вибрано.")])

    step()
    session.keys("Tab", "Tab", "Tab")
    log.expect("Tab to the identification", [
        said("Ідентифікаційні дані користувача програми text."), said("поле порожнє.")])
    session.type(IDENTIFICATION)
    step()
    session.keys("Tab")
    log.expect("Tab to kTe, its value whole", [said("Коефіцієнт kTe text."),
                                                said("0,13 selected.")])
    step()
    session.keys("shift+Tab")
    log.expect("back to the identification, read whole",
               [said("Ідентифікаційні дані користувача програми text."),
                said(f"{IDENTIFICATION} selected.")])
    for what, name, value in [
            ("kTe", "Коефіцієнт kTe", "0,13"),
            ("K", "Коефіцієнт K", "1,1"),
            ("the etalon's error", "Похибка виготовлення еталону, мм", "0,015"),
            ("the tool's error", "Похибка регулювання інструменту, мм", "0,010")]:
        step()
        session.keys("Tab")
        log.expect(f"Tab to {what}, its value whole", [said(f"{name} text."),
                                                      said(f"{value} selected.")])
    step()
    session.keys("Tab")
    log.expect("Tab to Calculate", [said("Розрахувати push button.")])

    step()
    session.keys("space")
    log.expect("Space: the results take the focus, the success and the nine results are read",
               [said("Розрахунки panel."), said(RESULTS_SAID)],
               never=[like(r"^D'e 1, мм")])
    step()
    session.keys("Tab")
    log.expect("Tab from the results", [said("Графічне представлення результатів push button.")])
    step()
    session.keys("shift+Tab")
    log.expect("Shift+Tab back to the results", [said("Розрахунки panel."), said(RESULTS_SAID)])
    flat_review(session, log)

    step()
    session.keys("Tab")
    log.expect("Tab to the diagram button", [said("Графічне представлення результатів push button.")])
    step()
    session.keys("space")
    log.expect("Space: the diagram window says its name and summary", [said(DIAGRAM_SAID)])
    step()
    session.keys("alt+F4")
    log.expect("Alt+F4 closes it, and the focus returns",
               [said("Графічне представлення результатів push button.")])

    step()
    session.keys("Tab")
    log.expect("Tab on: Calculate is disabled, so D'e 1",
               [like(r"^D'e 1, мм text\.$"), said("34,55 selected.")])
    step()
    session.type("34.5a")
    session.keys("Return")
    log.expect("a bad value, then Enter in that edit: what the press found is said",
               [said("notification Не розраховано. D'e 1, мм: недопустимий символ у позиції 5.")])

    session.keys("alt+F4")
    code = wait_for("the program to end", lambda: program.poll() is not None and (program.returncode,))
    if code != (0,):
        raise Failure(f"the program ended with code {code[0]}")
    print("ok: Alt+F4 on the main window ends the program with code 0")


def flat_review(session, log):
    """Flat review (the keypad) from the results: each result is found on some line,
    although Orca met the labels hidden when the program started."""
    log.step()
    session.keys("KP_Up")
    log.expect("flat review: the current line", [like(re.escape(RESULT_TEXTS[0]))])
    missing = [text for text in RESULT_TEXTS if not any(text in u for u in log.since_step())]
    lines = 0
    while missing:
        if lines == 30:
            raise Failure(f"flat review: not found {missing}; Orca said {log.since_step()}")
        count = len(log.heard)
        session.keys("KP_Page_Up")
        wait_for("the next flat review line", lambda: log.update() is not None
                 and len(log.heard) > count)
        lines += 1
        missing = [text for text in RESULT_TEXTS if not any(text in u for u in log.since_step())]
    print(f"ok: flat review found the nine results within {lines + 1} lines")


def main():
    global PROGRAM
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    PROGRAM, launcher = sys.argv[1:]
    started = time.monotonic()
    folder = tempfile.mkdtemp(prefix="vornisk-orca-")
    session = Session(folder, launcher)
    log = OrcaLog(os.path.join(folder, "orca.log"))
    try:
        session.start_desktop()
        session.start_orca(log)
        session.map_keys(IDENTIFICATION)
        worked_example(session, log)
    except (Failure, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        print(f"      the logs stay in {folder}", file=sys.stderr)
        return 1
    finally:
        session.stop()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
