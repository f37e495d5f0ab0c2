"""Walks the window's tree as a screen reader sees it (AT-SPI) and checks what it is told.

Run by atspi-tree.sh with the program already started on the accessibility bus."""
import sys
import time

import pyatspi

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def main_frame(deadline):
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child is not None and "Zelvador Database" in (child.name or ""):
                    return child
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def role(node):
    return node.getRoleName()


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


frame = main_frame(time.time() + 20)
if frame is None:
    print("the window never appeared on the accessibility bus")
    sys.exit(1)
nodes = list(descendants(frame))
for node in nodes:
    if node.getState().contains(pyatspi.STATE_FOCUSABLE) and role(node) not in ("list item", "menu item"):
        check(node.name, f"a focusable {role(node)} has no name")
by_role = {}
for node in nodes:
    by_role.setdefault(role(node), []).append(node)
check([n.name for n in by_role.get("combo box", [])] == ["CD"], "the CD selector is not named CD")
check("Titles" in [n.name for n in by_role.get("list", [])], "no list named Titles")
check("Description" in [n.name for n in by_role.get("text", [])], "no text named Description")
check(any(n.name for n in by_role.get("separator", [])), "no named separator between the list and the details")
toolbars = by_role.get("tool bar", [])
check([t.name for t in toolbars] == ["File commands"], f"the tool bar is named {[t.name for t in toolbars]}")
check(len(toolbars) == 1 and [(role(c), c.name) for c in toolbars[0] if showing(c)] ==
      [("push button", "Open"), ("push button", "Save"), ("push button", "Exit")],
      f"the tool buttons are not in one tool bar: {[[(role(c), c.name) for c in t] for t in toolbars]}")
filters = [n for n in by_role.get("panel", []) if n.name == "Filter"]
check(len(filters) == 1 and [c.name for c in filters[0]] == ["Games", "Applications", "Various", "Search result"],
      "the four boxes are not in the Filter group")
details = [n for n in by_role.get("panel", []) if n.name == "Title information"]
check(len(details) == 1, "no Title information group")
if details:
    values = [c for c in details[0] if not (c.name or "").endswith(":")]
    check(len(values) == 6, f"{len(values)} detail values, not 6")
    for value in values:
        captions = [name for name in labelled_by(value) if name.endswith(":")]
        check(len(captions) == 1, f"the detail value {value.name!r} is labelled by {labelled_by(value)}")


def action_names(node):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i).lower() for i in range(actions.nActions)]


def press(node):
    actions = node.queryAction()
    names = action_names(node)
    # A modal box keeps the call waiting until it closes: the short timeout lets the walk go on.
    try:
        actions.doAction(names.index("press") if "press" in names else 0)
    except Exception:
        pass


def about_box(deadline):
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child is not None and child.name == "About Zelvador Database":
                    return child
        time.sleep(0.2)
    return None


# The About box's link: focusable, and pressed as a link is.
about = [n for n in by_role.get("menu item", []) if n.name == "About"]
check(len(about) == 1, "no About on the menu bar")
if about:
    pyatspi.setTimeout(500, 500)
    press(about[0])
    box = about_box(time.time() + 10)
    check(box is not None, "About did not show its box")
    if box is not None:
        inside = list(descendants(box))
        links = [n for n in inside if role(n) == "link"]
        check(len(links) == 1, f"the About box has {len(links)} links")
        for link in links:
            check(link.getState().contains(pyatspi.STATE_FOCUSABLE), "the About link takes no focus")
            check("press" in action_names(link), f"the About link cannot be pressed: {action_names(link)}")
        ok = [n for n in inside if role(n) == "push button" and n.name == "OK"]
        if ok:
            press(ok[0])
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
