#!/usr/bin/env python3
"""Fails when two class definitions of one program share a qualified name.

Every .h/.cpp below the given folders is linked into one program (the app
module, or a test program built from the same static libraries). Two
different classes with one qualified name break the one-definition rule:
their implicit inline members (destructors, copies) share a linker name,
and the linker keeps one body for both, so destroying one runs the other's
destructor. Nothing warns at build time, so this reads the sources instead:
it lists each class, struct and union definition with the namespaces and
classes around it and reports a name defined in more than one place.
Definitions in an unnamed namespace or inside a function body have no
linkage and are skipped; so are template specialisations, whose name is
the primary template's.

    check_class_names.py ROOT DIR... [-- DIR...]...

DIRs are relative to ROOT; each group between "--" is one program.
"""

import collections
import pathlib
import re
import sys

SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

TOKEN = re.compile(
    r"""
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<scope>::)
  | (?P<punct>.)
    """,
    re.VERBOSE | re.DOTALL,
)

KEYWORDS = {"class", "struct", "union"}
# Words that can sit between the keyword and the name, or after the name.
SKIP_WORDS = {"final", "alignas"}


def strip_preprocessor(text):
    """Blanks out preprocessor lines (with their continuations), keeping line numbers."""
    out = []
    continued = False
    for line in text.split("\n"):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.endswith("\\")
        out.append("" if directive else line)
    return "\n".join(out)


def tokens(text):
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("raw", "string"):
            kind = "string"
        value = m.group()
        if kind not in ("ws", "comment"):
            yield kind, value, line
        line += value.count("\n")


def definitions(text):
    """Yields (qualified name, line) of every class-like definition with linkage."""
    toks = list(tokens(strip_preprocessor(text)))
    # Each open brace pushes what it opened: a list of name parts (a
    # namespace or class), None for an unnamed namespace or anything
    # without linkage (function bodies, initialisers, enums, lambdas), or
    # [] for a brace that does not change the scope (extern "C").
    stack = []
    pending = None  # what the next '{' opens
    i = 0
    n = len(toks)

    def scope():
        parts = []
        for entry in stack:
            if entry is None:
                return None
            parts.extend(entry)
        return parts

    while i < n:
        kind, value, line = toks[i]
        if kind == "ident" and value == "namespace":
            j = i + 1
            parts = []
            while j < n and toks[j][0] in ("ident", "scope"):
                if toks[j][0] == "ident" and toks[j][1] != "inline":
                    parts.append(toks[j][1])
                j += 1
            if j < n and toks[j][1] == "{":
                pending = parts if parts else None
                i = j
                continue
            i = j  # a namespace alias or using-directive
            continue
        if kind == "ident" and value == "extern" and i + 2 < n and toks[i + 1][0] == "string" and toks[i + 2][1] == "{":
            pending = []
            i += 2
            continue
        if kind == "ident" and value in KEYWORDS:
            prev = toks[i - 1][1] if i > 0 else ""
            if prev == "enum":
                pending = None
                i += 1
                continue
            j = i + 1
            name = []
            while j < n:
                k, v, _ = toks[j]
                if k == "punct" and v == "[" and j + 1 < n and toks[j + 1][1] == "[":
                    depth = 0
                    while j < n:  # an attribute [[...]]
                        if toks[j][1] == "[":
                            depth += 1
                        elif toks[j][1] == "]":
                            depth -= 1
                            if depth == 0:
                                break
                        j += 1
                    j += 1
                    continue
                if k == "ident" and v == "alignas" and j + 1 < n and toks[j + 1][1] == "(":
                    depth = 0
                    while j < n:
                        if toks[j][1] == "(":
                            depth += 1
                        elif toks[j][1] == ")":
                            depth -= 1
                            if depth == 0:
                                break
                        j += 1
                    j += 1
                    continue
                if k == "ident":
                    if v not in SKIP_WORDS:
                        # An export macro before the name is replaced by the next word.
                        if name and name[-1] != "::":
                            name = []
                        name.append(v)
                    j += 1
                    continue
                if k == "scope":
                    name.append("::")
                    j += 1
                    continue
                break
            stop = toks[j][1] if j < n else ";"
            is_definition = False
            if stop == "{":
                is_definition = True
            elif stop == ":":
                # A base clause: a definition if a '{' comes before any ';'.
                depth = 0
                k = j + 1
                while k < n:
                    v = toks[k][1]
                    if v in "(<":
                        depth += 1
                    elif v in ")>":
                        depth -= 1
                    elif v == ";" or (v in ")}" and depth < 0):
                        break
                    elif v == "{" and depth <= 0:
                        is_definition = True
                        break
                    k += 1
                if is_definition:
                    j = k
            # `stop == "<"` is a specialisation; anything else is a use of the name.
            if is_definition:
                parts = [p for p in name if p != "::"] if name else None
                where = scope()
                if parts and where is not None:
                    yield "::".join(where + parts), line
                pending = parts if parts else None
                i = j
                continue
            i = j
            continue
        if value == "{":
            stack.append(pending)
            pending = None
        elif value == "}":
            if stack:
                stack.pop()
            pending = None
        elif value == ";":
            pending = None
        i += 1


def scan(root, dirs, cache=None):
    """The names defined more than once below `dirs`, with their places."""
    cache = {} if cache is None else cache
    found = collections.defaultdict(list)
    for d in dirs:
        base = root / d
        for path in [base] if base.is_file() else sorted(base.rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            if path not in cache:
                text = path.read_text(encoding="utf-8", errors="replace")
                cache[path] = list(definitions(text))
            for name, line in cache[path]:
                found[name].append(f"{path.relative_to(root)}:{line}")
    return {name: places for name, places in found.items() if len(places) > 1}


def main(argv):
    if len(argv) < 3:
        print("usage: check_class_names.py ROOT DIR... [-- DIR...]...", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    groups = [[]]
    for arg in argv[2:]:
        if arg == "--":
            groups.append([])
        else:
            groups[-1].append(arg)
    cache = {}
    total = 0
    for dirs in (g for g in groups if g):
        clashes = scan(root, dirs, cache)
        for name in sorted(clashes):
            print(f"{name} is defined more than once in {' '.join(dirs)}:")
            for place in clashes[name]:
                print(f"  {place}")
        total += len(clashes)
    if total:
        print(f"{total} class name(s) defined twice; rename one of each.")
        return 1
    print("No class name is defined twice.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
