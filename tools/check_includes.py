#!/usr/bin/env python3
"""Holds the layer arrows by reading every #include of the tree.

  lib/ never includes app/; app/core never includes a feature; a feature
  includes another feature only through that feature's public header
  (app/features/<name>/<name>_api.h) and only when its DEPENDS lists it
  (app/features/<name>/DEPENDS: one feature a line, `#` starts a comment);
  the features form no cycle through their DEPENDS; the host includes only
  the ABI header of our tree; the GUI-free layers (lib/base, lib/net,
  lib/backend and every app/core folder but its views/ subfolders and the
  folders still listed in GUI_CORE) include nothing of Qt Gui or Widgets;
  the folders of app/core form no cycle.

Usage: check_includes.py <source root> [<Qt include dir>]
Exit status 1 with one line per wrong include (or cycle) when an arrow breaks.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = ('.h', '.cpp', '.inc')

# Core is GUI-free but for a concern's views/ subfolders and these folders,
# which still mix their widgets with their rules. A folder leaves this list
# once its widgets have moved into views/; a new folder is GUI-free.
GUI_CORE = {
    'feedback', 'honours', 'kit', 'moderation', 'moments', 'navigation', 'photoreal', 'routing',
    'shell', 'team_card', 'team_identity', 'team_look', 'theme', 'widgets', 'zrl',
}
GUI_FREE_LIB = ('lib/base/', 'lib/net/', 'lib/backend/', 'lib/deck/')


def qt_gui_headers(qt_dir):
    """Every header name of Qt Gui and Widgets ("QColor", "QtGui/qcolor.h", ...)."""
    names = set()
    if not qt_dir:
        return names
    for module in ('QtGui', 'QtWidgets', 'QtOpenGL', 'QtSvg', 'QtSvgWidgets', 'QtOpenGLWidgets'):
        folder = os.path.join(qt_dir, module)
        if not os.path.isdir(folder):
            continue
        names.add(module)
        for entry in os.listdir(folder):
            names.add(module + '/' + entry)
            if not entry.endswith('.h'):
                names.add(entry)
    return names


def includes_of(root, rel):
    with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        line = text.count('\n', 0, m.start()) + 1
        yield line, m.group(1), m.group(2)


def core_folder(path):
    parts = path.split('/')
    return parts[2] if len(parts) > 3 and parts[0] == 'app' and parts[1] == 'core' else None


def feature_of(path):
    parts = path.split('/')
    return parts[2] if len(parts) > 3 and parts[0] == 'app' and parts[1] == 'features' else None


def gui_free(path):
    if path.startswith(GUI_FREE_LIB):
        return True
    folder = core_folder(path)
    return folder is not None and folder not in GUI_CORE and 'views' not in path.split('/')[3:-1]


FEATURE_NAME = re.compile(r'^[a-z0-9_]+$')


def feature_depends(root, faults):
    """Each feature's declared features: {name: {other: 'app/features/name/DEPENDS:line'}}."""
    base = os.path.join(root, 'app', 'features')
    names = sorted(n for n in os.listdir(base) if os.path.isdir(os.path.join(base, n))) if os.path.isdir(base) else []
    depends = {}
    for name in names:
        rel = f'app/features/{name}/DEPENDS'
        depends[name] = {}
        try:
            with open(os.path.join(root, rel), encoding='utf-8') as f:
                lines = f.read().split('\n')
        except FileNotFoundError:
            faults.append(f'{rel}: missing; every feature lists the features it uses there (empty when none)')
            continue
        for number, text in enumerate(lines, 1):
            other = text.split('#', 1)[0].strip()
            if not other:
                continue
            where = f'{rel}:{number}'
            if not FEATURE_NAME.match(other) or other not in names:
                faults.append(f'{where}: {other} is no feature under app/features')
            elif other == name:
                faults.append(f'{where}: a feature does not depend on itself')
            else:
                depends[name].setdefault(other, where)
    return depends


def check(root, qt_dir):
    gui = qt_gui_headers(qt_dir)
    faults = []
    core_edges = {}
    depends = feature_depends(root, faults)
    for top in ('abi', 'app', 'host', 'lib'):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                src = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, '/')
                for line, kind, target in includes_of(root, src):
                    where = f'{src}:{line}: includes {target}'
                    ours = kind == '"' and target.split('/')[0] in ('abi', 'app', 'host', 'lib', 'tests')
                    if kind == '"' and target.startswith('tests/'):
                        faults.append(f'{where}: production code never includes tests')
                    if src.startswith('lib/') and target.startswith('app/'):
                        faults.append(f'{where}: lib never includes app')
                    if src.startswith('app/core/') and target.startswith('app/features/'):
                        faults.append(f'{where}: core never includes a feature')
                    if ours and src.startswith('host/') and not (
                            target.startswith('host/') or target.startswith('abi/')):
                        faults.append(f'{where}: the host includes only the ABI header of our tree')
                    if ours and src.startswith('abi/') and not target.startswith('abi/'):
                        faults.append(f'{where}: the ABI header stands alone')
                    mine, theirs = feature_of(src), feature_of(target)
                    if theirs and mine and mine != theirs:
                        if target != f'app/features/{theirs}/{theirs}_api.h':
                            faults.append(
                                f'{where}: another feature only through app/features/{theirs}/{theirs}_api.h')
                        elif mine in depends and theirs not in depends[mine]:
                            faults.append(f'{where}: app/features/{mine}/DEPENDS does not list {theirs}')
                    if kind == '<' and target in gui and gui_free(src):
                        faults.append(f'{where}: a GUI-free layer includes nothing of Qt Gui or Widgets')
                    a, b = core_folder(src), core_folder(target)
                    if a and b and a != b:
                        core_edges.setdefault(a, {}).setdefault(b, f'{src}:{line}')
    faults.extend(cycles(core_edges, 'core folders'))
    faults.extend(cycles(depends, 'features'))
    return faults


def cycles(edges, what):
    """One line per cycle between the nodes, naming where each arrow comes from."""
    found = []
    seen_cycles = set()
    state = {}
    stack = []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == 'open':
                cycle = stack[stack.index(nxt):] + [nxt]
                key = frozenset(cycle)
                if key not in seen_cycles:
                    seen_cycles.add(key)
                    arrows = ', '.join(f'{x} -> {y} ({edges[x][y]})' for x, y in zip(cycle, cycle[1:]))
                    found.append(f'{what} form a cycle: {arrows}')
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 'done'

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
    for f in faults:
        print(f)
    if faults:
        print(f'{len(faults)} wrong include(s) or declaration(s)')
        return 1
    print('every include follows the layer arrows')
    return 0


if __name__ == '__main__':
    sys.exit(main())
