#!/usr/bin/python3
# Reads the running shell's accessible tree from outside, through AT-SPI as
# a screen reader does, and checks the role and name of the controls that
# one stage shows:  atspi_names.py STAGE   (desktop | settings | dialog)
# Prints what is missing; the exit status is the count of missing controls.
import sys
import time

import pyatspi

EXPECTED = {
    "desktop": [
        ("frame", "桌面"), ("push button", "B站助手"), ("push button", "应用商店"),
        ("push button", "天气"), ("frame", "Dock栏"), ("push button", "视频播放器"),
        ("push button", "浏览器"), ("push button", "系统设置"), ("push button", "我的文件"),
        ("frame", "状态栏"), ("push button", "菜单"),
    ],
    "settings": [
        ("frame", "设置界面"), ("heading", "设置界面"), ("push button", "关闭"),
        ("push button", "最小化"), ("page tab", "关于"), ("page tab", "个性化"),
        ("page tab", "隐私与安全"),
    ],
    "dialog": [
        ("dialog", "消息窗口"), ("push button", "确定"), ("push button", "取消"),
    ],
}


def shown(app):
    found = []

    def walk(node, depth):
        if node is None or depth > 40:
            return
        try:
            showing = node.getState().contains(pyatspi.STATE_SHOWING)
            found.append((node.getRoleName(), node.name, node.description, showing))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass

    walk(app, 0)
    return found


def main():
    stage = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    app = None
    for _ in range(100):
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.name == "PelorixOS":
                app = candidate
        if app is not None:
            break
        time.sleep(0.1)
    if app is None:
        print("FAIL: the shell is not on the accessibility bus")
        return 99
    nodes = shown(app)
    missing = 0
    for role, name in EXPECTED[stage]:
        if not any(r == role and n == name and s for r, n, _, s in nodes):
            print(f"missing: {role} {name!r}")
            missing += 1
    if stage == "dialog":
        if not any(r == "push button" and n == "确定" and d == "真的要退出吗？" for r, n, d, _ in nodes):
            print("missing: the dialog's text as its buttons' description")
            missing += 1
    print(f"{stage}: {len(EXPECTED[stage]) - missing} of {len(EXPECTED[stage])} controls read")
    return missing


if __name__ == "__main__":
    sys.exit(main())
