#!/usr/bin/python3
# A screen reader (any program of the user on the accessibility bus) tries
# to get past the lock: logged in, it opens the settings on the password
# page and keeps every node it can reach, locks from the menu bar, rolls
# the cover up, then presses every node that offers an action and writes
# into every editable one, those it kept and those the tree offers now.
#   atspi_locked.py KEY_FILE
# Exit status 0 when nothing changed: the key file is as it was and the
# login panel still asks for the password.
import subprocess
import sys
import time

import pyatspi


def app_root():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.name == "PelorixOS":
                return candidate
        time.sleep(0.1)
    return None


def nodes(root):
    found = []

    def walk(node, depth):
        if node is None or depth > 40:
            return
        try:
            found.append(node)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass

    walk(root, 0)
    return found


def find(root, role, name):
    for node in nodes(root):
        try:
            if node.getRoleName() == role and node.name == name:
                return node
        except Exception:
            pass
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "Toggle"):
            action.doAction(i)
            return True
    return False


def showing(root, role, name):
    node = find(root, role, name)
    try:
        return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def main():
    key_file = sys.argv[1]
    with open(key_file, "rb") as f:
        key = f.read()
    app = app_root()
    if app is None:
        print("FAIL: the shell is not on the accessibility bus")
        return 1
    # Logged in: the settings on the password page, every control shown.
    for role, name in (("push button", "系统设置"), ("page tab", "隐私与安全"),
                       ("link", "设定系统密码")):
        node = find(app, role, name)
        if node is None or not press(node):
            print(f"FAIL: could not press {role} {name!r} before the lock")
            return 1
        time.sleep(0.6)
    kept = nodes(app)
    # Each press as the tree offered it then, by its index.
    offered = []
    for node in kept:
        try:
            action = node.queryAction()
            offered += [(node, i) for i in range(action.nActions)
                        if action.getName(i) in ("Press", "Toggle")]
        except Exception:
            pass
    if not any(n.name == "新密码" for n in kept):
        print("FAIL: the new-password box was not reached before the lock")
        return 1
    for name in ("菜单", "锁定屏幕"):
        node = find(app, "push button", name)
        if node is None or not press(node):
            print(f"FAIL: could not press {name!r} to lock")
            return 1
        time.sleep(0.6)
    time.sleep(1)
    subprocess.run(["xdotool", "key", "Return"], check=False)
    time.sleep(1.5)
    if not showing(app, "password text", "密码"):
        print("FAIL: the login panel did not show")
        return 1

    pressed = written = 0
    for node, index in offered:
        try:
            node.queryAction().doAction(index)
            pressed += 1
        except Exception:
            pass
        time.sleep(0.02)
    for node in kept + nodes(app):
        try:
            if press(node):
                pressed += 1
        except Exception:
            pass
        try:
            node.queryEditableText().setTextContents("111111")
            written += 1
        except Exception:
            pass
        time.sleep(0.02)
    time.sleep(1)
    with open(key_file, "rb") as f:
        after = f.read()
    failed = 0
    if after != key:
        print(f"FAIL: key.ini changed: {key.hex()} -> {after.hex()}")
        failed += 1
    if not showing(app, "password text", "密码"):
        print("FAIL: the login panel no longer asks")
        failed += 1
    for role, name in (("frame", "设置界面"), ("frame", "Dock栏"), ("frame", "菜单栏")):
        if showing(app, role, name):
            print(f"FAIL: {name} shows behind the lock")
            failed += 1
    print(f"locked: {pressed} presses and {written} texts tried, {failed} got through")
    return failed


if __name__ == "__main__":
    sys.exit(main())
