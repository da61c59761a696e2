#!/usr/bin/python3
"""What a screen reader reads of a running Sonvane, through the desktop's
accessibility bus (AT-SPI), as Orca reads it.  Run with the system's Python,
which has pyatspi:

    atspi_reader.py tree TITLE                 the window's tree as JSON lines
    atspi_reader.py act TITLE NAME ACTION      runs a named object's action
    atspi_reader.py set TITLE NAME VALUE       sets a named object's value

Exits 2 while the window is not on the bus, 3 when the object or its
action is not there: the caller polls until it is.
"""

import json
import sys

import pyatspi


def window(title):
    """The shown window `title` of the application Sonvane, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "Sonvane":
            continue
        for j in range(app.childCount):
            w = app.getChildAtIndex(j)
            if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
                return w
    return None


def describe(node, depth):
    states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    d = {"depth": depth, "name": node.name, "role": node.getRoleName(), "description": node.description,
         "states": states}
    try:
        v = node.queryValue()
        d["value"] = [v.currentValue, v.minimumValue, v.maximumValue]
    except NotImplementedError:
        pass
    try:
        a = node.queryAction()
        d["actions"] = [a.getName(i) for i in range(a.nActions)]
    except NotImplementedError:
        d["actions"] = []
    return d


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, name):
    return next((n for n, _ in walk(root) if n.name == name), None)


def main(argv):
    command, title = argv[1], argv[2]
    root = window(title)
    if root is None:
        return 2
    if command == "tree":
        for node, depth in walk(root):
            print(json.dumps(describe(node, depth)))
        return 0
    node = find(root, argv[3])
    if node is None:
        return 3
    if command == "act":
        actions = node.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == argv[4]:
                return 0 if actions.doAction(i) else 3
        return 3
    if command == "set":
        node.queryValue().currentValue = float(argv[4])
        return 0
    return 1


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as e:  # the application went, or answered nothing yet
        print("reader:", e, file=sys.stderr)
        sys.exit(4)
