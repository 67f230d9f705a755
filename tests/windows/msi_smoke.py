#!/usr/bin/env python3
"""The installer as a user meets it, in a fresh Wine prefix on a private Xvfb:
msiexec /i ... /qn installs the program for the user (folder, Start-menu entry,
installed programs); the installed program starts with Windows' own platform,
computes the worked example from key presses and shows the results as on Linux
(docs/main_result.png, pixel for pixel); it writes nothing to the registry;
msiexec /x ... /qn leaves nothing behind. Every wait has a deadline; on failure
the pictures seen are kept in --keep."""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET


# What to keep when a check fails (the screen as it was).
ON_FAILURE = []


def fail(message):
    for keep in ON_FAILURE:
        keep()
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def wait_for(what, check, seconds):
    """Polls `check` until it gives something true, at most `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("no " + what + " within %d s" % seconds)
        time.sleep(0.1)


def widget_rect(ui_file, name):
    """A widget's rectangle in its window, from the form's nested geometries."""
    def find(node, x0, y0):
        for widget in node.findall("widget"):
            rect = widget.find("property[@name='geometry']/rect")
            x, y = x0, y0
            if rect is not None:
                x += int(rect.find("x").text)
                y += int(rect.find("y").text)
                if widget.get("name") == name:
                    return (x, y, int(rect.find("width").text), int(rect.find("height").text))
            found = find(widget, x, y)
            if found:
                return found
        return None
    return find(ET.parse(ui_file).getroot().find("widget"), 0, 0)


# Keys Wine itself rewrites whenever a program starts or the prefix is used;
# nothing of them comes from the program.
WINE_CHURN = re.compile(
    r"^(Software\\\\Wine\\\\|Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\"
    r"|System\\\\CurrentControlSet\\\\Control\\\\(Session Manager|DeviceClasses|Class)"
    r"|System\\\\CurrentControlSet\\\\Enum\\\\|Hardware\\\\|Software\\\\Microsoft\\\\Windows NT\\\\"
    r"CurrentVersion\\\\(Perflib|Fonts|NetworkCards)|Volatile Environment|Software\\\\Microsoft\\\\Windows\\\\"
    r"CurrentVersion\\\\(Run|Installer\\\\Folders|Fonts))", re.IGNORECASE)


def registry(prefix):
    """The prefix's registry as {key: set of value lines}, Wine's own churn left out."""
    keys = {}
    for hive in ("system.reg", "user.reg"):
        key = None
        with open(os.path.join(prefix, hive), encoding="utf-8", errors="replace") as reg:
            for line in reg:
                line = line.rstrip("\n")
                header = re.match(r"^\[(.*)\](?: \d+)?$", line)
                if header:
                    key = hive + ":" + header.group(1)
                    keys.setdefault(key, set())
                elif key and line and not line.startswith("#"):
                    keys[key].add(line)
    # A key without values is a folder Windows Installer leaves for its own
    # bookkeeping; what a program keeps is in values.
    return {k: v for k, v in keys.items()
            if v and not WINE_CHURN.match(k.split(":", 1)[1])}


def registry_changes(before, after):
    changes = []
    for key in sorted(set(before) | set(after)):
        if key not in before:
            changes.append("new key " + key)
        elif key not in after:
            changes.append("key gone " + key)
        elif before[key] != after[key]:
            changes.append("changed %s: %s" % (key, sorted(before[key] ^ after[key])[:4]))
    return changes


def differing_pixels(a, b, crop):
    """How many pixels of the crop (w, h, x, y) differ between two pictures."""
    geometry = "%dx%d+%d+%d" % crop
    result = subprocess.run(
        ["compare", "-metric", "AE", "(", a, "-crop", geometry, "+repage", ")",
         "(", b, "-crop", geometry, "+repage", ")", "null:"],
        capture_output=True, text=True)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        fail("compare: " + result.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--msi", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--folder", default="Vornisk")
    parser.add_argument("--exe", default="vornisk.exe")
    parser.add_argument("--product", default="Vornisk")
    parser.add_argument("--keep", required=True, help="where the pictures seen are left")
    args = parser.parse_args()
    reference = os.path.join(args.source, "docs", "main_result.png")
    form = os.path.join(args.source, "forms", "TForm_Main.ui")
    os.makedirs(args.keep, exist_ok=True)

    work = tempfile.mkdtemp(prefix="vornisk-msi-")
    prefix = os.path.join(work, "prefix")
    xvfb = None
    program = None
    # A Ukrainian user's Windows: the decimal comma comes from the system's locale.
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="uk_UA.UTF-8", LANG="uk_UA.UTF-8")
    for name in list(env):
        if name.startswith("QT_"):
            del env[name]
    try:
        # A screen of our own, its number chosen by the server.
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24",
                                 "-nolisten", "tcp"], pass_fds=[write],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            display = numbers.readline().strip()
        if not display:
            fail("Xvfb gave no display")
        env["DISPLAY"] = ":" + display
        ON_FAILURE.append(lambda: subprocess.run(
            ["import", "-window", "root", os.path.join(args.keep, "screen.png")], env=env))

        def run(*command, timeout=300):
            return subprocess.run(list(command), env=env, timeout=timeout,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

        def settle():
            # The server writes the registry out when its last program has gone.
            run("wineserver", "--wait")

        run("wineboot", "--init")
        settle()
        untouched = registry(prefix)

        installed = run("wine", "msiexec", "/i", os.path.abspath(args.msi), "/qn")
        settle()
        if installed.returncode != 0:
            fail("msiexec /i exited with %d:\n%s" % (installed.returncode, installed.stdout))
        folders = glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local",
                                         "Programs", args.folder))
        if len(folders) != 1 or not os.path.isfile(os.path.join(folders[0], args.exe)):
            fail("no %s in the user's programs folder after installing" % args.exe)
        folder = folders[0]
        entries = glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming",
                                         "Microsoft", "Windows", "Start Menu", "Programs",
                                         args.product + ".lnk"))
        if not entries:
            fail("no Start-menu entry after installing")
        after_install = registry(prefix)
        listed = [k for k, v in after_install.items()
                  if "Uninstall" in k and any(args.product in line for line in v)]
        if not listed:
            fail("the program is not listed among the installed programs")
        print("installed into", folder, "listed under", listed[0], flush=True)

        # The installed program, as the Start-menu entry starts it.
        program = subprocess.Popen(["wine", os.path.join(folder, args.exe)], cwd=folder, env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

        def main_window():
            found = run("xdotool", "search", "--onlyvisible", "--name", "^" + args.product + "$")
            ids = found.stdout.split()
            return ids[0] if found.returncode == 0 and ids else None

        window = wait_for("main window", main_window, 120)
        shot = os.path.join(args.keep, "main_window.png")

        def grab():
            subprocess.run(["import", "-window", window, shot], env=env, check=True)
            return shot

        size = subprocess.run(["identify", "-format", "%wx%h", grab()], capture_output=True,
                              text=True).stdout
        reference_size = subprocess.run(["identify", "-format", "%wx%h", reference],
                                        capture_output=True, text=True).stdout
        if size != reference_size:
            fail("the main window is %s, on Linux %s" % (size, reference_size))
        width, height = (int(n) for n in size.split("x"))

        def shown_windows():
            found = run("xdotool", "search", "--onlyvisible", "--name", "")
            return set(found.stdout.split())

        def click(name):
            x, y, w, h = widget_rect(form, name)
            run("xdotool", "mousemove", "--window", window, str(x + w // 2), str(y + h // 2),
                "click", "1")

        # An identification (in Latin letters: xdotool types those on any keyboard
        # layout; the results panel does not show it).
        click("Edit23")
        run("xdotool", "type", "--delay", "20", "Ivanenko I. I.")
        # The kind from the list: a click opens it (a window of its own); Home and
        # Return pick the first item, "зовнішня", and close it. Then Calculate.
        before = shown_windows()
        click("ComboBox1")
        popup = wait_for("open list", lambda: shown_windows() - before, 30)
        run("xdotool", "key", "Home", "Return")
        wait_for("list closed", lambda: not (shown_windows() & popup), 30)
        click("BitBtn1")

        # The results panel (the right-hand group box) as on Linux.
        rx, ry, rw, rh = widget_rect(form, "GroupBox7")
        results = (rw, rh, rx, ry)
        deadline = time.monotonic() + 60
        while True:
            left = differing_pixels(grab(), reference, results)
            if left == 0 or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        whole = differing_pixels(shot, reference, (width, height, 0, 0))
        print("pixels differing from docs/main_result.png: results %d of %d, whole window %d of %d"
              % (left, rw * rh, whole, width * height), flush=True)
        if left != 0:
            fail("the results differ from Linux's in %d pixels (see %s)" % (left, shot))

        # The setup sheet saved through Windows' own file dialog (Ctrl+Shift+S):
        # Qt's file dialog would keep its history in the registry.
        sheet = os.path.join(prefix, "drive_c", "vornisk-sheet.pdf")
        before = shown_windows()
        run("xdotool", "key", "--clearmodifiers", "ctrl+shift+s")
        dialog = wait_for("file dialog", lambda: shown_windows() - before, 60)
        # The suggested name, whole, gives way to the path typed.
        run("xdotool", "key", "--clearmodifiers", "ctrl+a")
        run("xdotool", "type", "--delay", "20", "C:\\vornisk-sheet.pdf")
        subprocess.run(["import", "-window", "root", os.path.join(args.keep, "file_dialog.png")],
                       env=env)
        run("xdotool", "key", "Return")
        wait_for("file dialog closed", lambda: not (shown_windows() & dialog), 60)
        wait_for("saved sheet", lambda: os.path.isfile(sheet) and os.path.getsize(sheet) > 0, 60)
        print("saved", sheet, flush=True)

        # Closed as a user closes it: Alt+F4.
        run("xdotool", "key", "--window", window, "alt+F4")
        try:
            program.wait(timeout=60)
        except subprocess.TimeoutExpired:
            fail("the program did not end after Alt+F4")
        program = None
        settle()
        written = registry_changes(after_install, registry(prefix))
        if written:
            fail("the program wrote to the registry:\n  " + "\n  ".join(written))

        removed = run("wine", "msiexec", "/x", os.path.abspath(args.msi), "/qn")
        settle()
        if removed.returncode != 0:
            fail("msiexec /x exited with %d:\n%s" % (removed.returncode, removed.stdout))
        if os.path.exists(folder):
            left_over = [os.path.relpath(os.path.join(d, f), folder)
                         for d, _, files in os.walk(folder) for f in files]
            fail("left after uninstalling: %s %s" % (folder, left_over))
        if any(os.path.exists(entry) for entry in entries):
            fail("the Start-menu entry is left after uninstalling")
        left_keys = registry_changes(untouched, registry(prefix))
        if left_keys:
            fail("left in the registry after uninstalling:\n  " + "\n  ".join(left_keys))
        print("installed, computed, closed and removed: nothing left", flush=True)
    finally:
        if program is not None:
            program.kill()
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
