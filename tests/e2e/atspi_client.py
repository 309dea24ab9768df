#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A small screen-reader stand-in for the end-to-end tests: reads the game's accessible tree
# from the desktop's accessibility bus and acts on it as an assistive tool would.
#
#   atspi_client.py tree                       every object: role, name, states, value
#   atspi_client.py press NAME [WINDOW]        does the object's first action (press/toggle)
#   atspi_client.py value NAME                 the object's value (its number, or its text)
#   atspi_client.py extents NAME ROLE          where the object of that role stands: x y w h
#   atspi_client.py listen SECONDS NAME        presses NAME and prints every notification
#                                              that the game shows in the next SECONDS
import sys

import pyatspi
from gi.repository import GLib

APP = "farrowind"


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP:
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    return sorted(pyatspi.stateToString(s) for s in node.getState().getStates())


def value_of(node):
    try:
        return str(node.queryValue().currentValue)
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def find(name, window=None):
    app = application()
    if app is None:
        return None
    best = None
    for top in app:
        if top is None or (window is not None and top.name != window):
            continue
        for node, _ in walk(top):
            if node.name != name:
                continue
            shown = "showing" in states(node)
            if shown:
                return node
            best = best or node
    return best


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "toggle", "Toggle", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    command = argv[1]
    if command == "tree":
        app = application()
        if app is None:
            print("no application", APP, file=sys.stderr)
            return 1
        for node, depth in walk(app):
            print("\t".join([str(depth), node.getRoleName(), node.name, ",".join(states(node)), value_of(node)]))
        return 0
    if command == "press":
        node = find(argv[2], argv[3] if len(argv) > 3 else None)
        if node is None:
            print("not found:", argv[2], file=sys.stderr)
            return 1
        # Qt's bridge answers every action call with false; what the action did is checked
        # by the caller.
        press(node)
        return 0
    if command == "value":
        node = find(argv[2])
        if node is None:
            print("not found:", argv[2], file=sys.stderr)
            return 1
        print(value_of(node))
        return 0
    if command == "extents":
        app = application()
        node = None
        for top in app or []:
            for candidate, _ in walk(top):
                if node is None and candidate.name == argv[2] and candidate.getRoleName() == argv[3]:
                    node = candidate
        if node is None:
            print("not found:", argv[3], argv[2], file=sys.stderr)
            return 1
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
        return 0
    if command == "listen":
        seconds = float(argv[2])
        node = find(argv[3])
        if node is None:
            print("not found:", argv[3], file=sys.stderr)
            return 1
        loop = GLib.MainLoop()

        def heard(event):
            source = event.source
            if source is not None and source.getRoleName() == "notification" and event.detail1 == 1:
                print(source.name, flush=True)

        pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
        GLib.timeout_add(100, lambda: press(node) or False)
        GLib.timeout_add(int(seconds * 1000), loop.quit)
        loop.run()
        pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:showing")
        return 0
    print("unknown command", command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
