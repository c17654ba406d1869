#!/usr/bin/env python3
"""Moves a source pair and rewrites every include of it.

    move_source.py [--root ROOT] FROM TO

FROM and TO are paths from the tree's root, with or without their ending
(app/core/widgets/shell_sidebar, or .h / .cpp). The pair is FROM.h and
FROM.cpp, whichever exist, and the test that mirrors it under tests/
(tests/FROM_test.cpp); each moves with `git mv` to TO's name, so its history
follows. Then every `#include "FROM.h"` (and of any other moved file) in the
tree's code (abi, app, lib, host, tests, bench, fuzz, tools/gallery) names
TO instead. Nothing else in a file changes: the headers hold `#pragma once`,
which names no path. CMake files that still name a moved path are listed, as
they are not rewritten.
"""

import argparse
import os
import pathlib
import re
import subprocess
import sys

CODE_DIRS = ('abi', 'app', 'lib', 'host', 'tests', 'bench', 'fuzz', 'tools/gallery')
CODE_SUFFIXES = ('.h', '.hpp', '.cpp', '.inc')
CMAKE_NAMES = ('CMakeLists.txt',)


def stem(path):
    path = path.replace(os.sep, '/').strip('/')
    for suffix in ('.cpp', '.h'):
        if path.endswith(suffix):
            return path[: -len(suffix)]
    return path


def pairs(root, src, dst):
    """The (from, to) paths that move: the header, the source, the mirrored test."""
    moves = [(src + ext, dst + ext) for ext in ('.h', '.cpp') if (root / (src + ext)).is_file()]
    test = f'tests/{src}_test.cpp'
    if moves and (root / test).is_file():
        moves.append((test, f'tests/{dst}_test.cpp'))
    return moves


def code_files(root):
    for top in CODE_DIRS:
        for dirpath, _, files in os.walk(root / top):
            for name in sorted(files):
                if name.endswith(CODE_SUFFIXES):
                    yield pathlib.Path(dirpath) / name


def rewrite_includes(root, renames):
    """Rewrites `#include "old"` to the new path; returns {file: count}."""
    if not renames:
        return {}
    pattern = re.compile(r'^([ \t]*#[ \t]*include[ \t]*")(' + '|'.join(map(re.escape, renames)) + r')(")',
                         re.MULTILINE)
    changed = {}
    for path in code_files(root):
        text = path.read_text(encoding='utf-8')
        new, count = pattern.subn(lambda m: m.group(1) + renames[m.group(2)] + m.group(3), text)
        if count:
            path.write_text(new, encoding='utf-8')
            changed[path.relative_to(root).as_posix()] = count
    return changed


def cmake_mentions(root, olds):
    found = []
    for dirpath, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith('.') and d != 'build']
        for name in files:
            if name in CMAKE_NAMES or name.endswith('.cmake'):
                path = pathlib.Path(dirpath) / name
                text = path.read_text(encoding='utf-8', errors='replace')
                found += [f'{path.relative_to(root).as_posix()}: names {old}' for old in olds if old in text]
    return found


def move(root, src, dst):
    root = pathlib.Path(root)
    src, dst = stem(src), stem(dst)
    if src == dst:
        raise SystemExit(f'{src}: already there')
    moves = pairs(root, src, dst)
    if not moves:
        raise SystemExit(f'{src}: neither {src}.h nor {src}.cpp exists')
    taken = [new for _, new in moves if (root / new).exists()]
    if taken:
        raise SystemExit(f'{", ".join(taken)}: already exists')
    for old, new in moves:
        (root / new).parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(['git', 'mv', old, new], cwd=root, check=True)
    renames = {old: new for old, new in moves if not old.endswith('_test.cpp')}
    changed = rewrite_includes(root, renames)
    if changed:
        subprocess.run(['git', 'add', '--', *changed], cwd=root, check=True)
    return moves, changed, cmake_mentions(root, [old for old, _ in moves])


def main(argv=None):
    parser = argparse.ArgumentParser(description='Moves a source pair and rewrites every include of it.')
    parser.add_argument('--root', default='.', help='the tree (a git work tree); the current folder by default')
    parser.add_argument('src', metavar='FROM')
    parser.add_argument('dst', metavar='TO')
    args = parser.parse_args(argv)
    moves, changed, mentions = move(args.root, args.src, args.dst)
    for old, new in moves:
        print(f'moved {old} -> {new}')
    print(f'rewrote {sum(changed.values())} include(s) in {len(changed)} file(s)')
    for line in mentions:
        print(f'still to edit by hand: {line}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
