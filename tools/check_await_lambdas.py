#!/usr/bin/env python3
"""Fails when a statement that co_awaits also writes a lambda expression.

GCC 12 destroys the closure of a lambda expression written anywhere in a
statement (a full expression) that contains `co_await` twice: once when
the statement's temporaries end and once more when the coroutine frame is
cleaned up. A closure holding a QString, a list or a shared pointer
releases it twice and corrupts the heap, usually some time later in
unrelated code. Naming the lambda (or the task) in a statement of its own
avoids it:

    QorModal::Builder builder = [name](QorModal& modal) { ... };
    const std::optional<QString> answer = co_await showQorDialog<QString>(context, std::move(builder));

This reads every .h/.cpp below the given folders and reports each such
statement. A lambda that is itself the coroutine (its body holds the
co_await) is not in the statement and is not reported.

    check_await_lambdas.py ROOT DIR...   (DIRs relative to ROOT)
"""

import pathlib
import re
import sys

SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

TOKEN = re.compile(
    r"""
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<op>->|::)
  | (?P<punct>.)
    """,
    re.VERBOSE | re.DOTALL,
)

OPEN = {"(": ")", "[": "]", "{": "}"}
CLOSE = {v: k for k, v in OPEN.items()}
CONDITION_WORDS = {"if", "while", "for", "switch"}


def strip_preprocessor(text):
    out = []
    continued = False
    for line in text.split("\n"):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.endswith("\\")
        out.append("" if directive else line)
    return "\n".join(out)


def tokens(text):
    line = 1
    out = []
    for m in TOKEN.finditer(strip_preprocessor(text)):
        kind, value = m.lastgroup, m.group()
        if kind not in ("ws", "comment"):
            out.append((kind, value, line))
        line += value.count("\n")
    return out


def matches(toks):
    """Index of the partner of every bracket token (unbalanced ones have none)."""
    partner = {}
    stack = []
    for i, (_, v, _) in enumerate(toks):
        if v in OPEN:
            stack.append(i)
        elif v in CLOSE:
            while stack and toks[stack[-1]][1] != CLOSE[v]:
                stack.pop()
            if stack:
                j = stack.pop()
                partner[i], partner[j] = j, i
    return partner


SPECIFIERS = {"mutable", "constexpr", "consteval", "noexcept"}
BLOCK_BEFORE = {")", "else", "do", "try", ";", "{", "}", ":"}


def trailing_arrow(toks, brace):
    """The `->` of a trailing return type before the `{` at `brace`, looked for within the declarator."""
    for m in range(brace - 1, max(-1, brace - 40), -1):
        v = toks[m][1]
        if v in (";", "{", "}"):
            return None
        if v == "->":
            return m
    return None


def is_lambda_body(toks, partner, brace):
    """Whether the `{` at `brace` opens a lambda's body."""
    k = brace - 1
    arrow = trailing_arrow(toks, brace)
    if arrow is not None:
        k = arrow - 1
    while k >= 0 and toks[k][1] in SPECIFIERS:
        k -= 1
    if k >= 0 and toks[k][1] == ")" and k in partner:
        k = partner[k] - 1
    return k >= 0 and toks[k][1] == "]"


def is_block(toks, partner, brace):
    if is_lambda_body(toks, partner, brace):
        return False
    return brace == 0 or toks[brace - 1][1] in BLOCK_BEFORE


def is_label_colon(toks, at):
    """Whether the colon at `at` ends a case or access label (not a `?:`)."""
    for k in range(at - 1, max(-1, at - 12), -1):
        v = toks[k][1]
        if v in ("case", "default", "public", "private", "protected"):
            return True
        if v in ("?", ";", "{", "}"):
            return False
    return False


def statement(toks, partner, at):
    """The token range [start, end) of the full expression around the co_await at `at`."""
    i = at - 1
    while i >= 0:
        v = toks[i][1]
        if v == ";":
            break
        if v == ":" and is_label_colon(toks, i):
            break
        if v in CLOSE and i in partner:
            j = partner[i]
            if v == "}" and is_block(toks, partner, j):
                break  # the end of an earlier statement
            if v == ")" and j > 0 and toks[j - 1][1] in CONDITION_WORDS:
                break  # the condition of a statement before the awaiting one
            i = j - 1
            continue
        if v in OPEN:
            # An enclosing bracket: a block or lambda body ends the search, a
            # condition's parenthesis too; a call's goes on outwards.
            if v == "{" and (is_block(toks, partner, i) or is_lambda_body(toks, partner, i)):
                break
            if v == "(" and i > 0 and toks[i - 1][1] in CONDITION_WORDS:
                break
        i -= 1
    start = i + 1
    j = at + 1
    while j < len(toks):
        v = toks[j][1]
        if v == ";":
            break
        if v in OPEN and j in partner:
            j = partner[j] + 1
            continue
        if v in CLOSE:
            break  # the enclosing condition or block closes
        j += 1
    return start, j


def lambdas(toks, partner, start, end):
    """Lines of lambda introducers in [start, end)."""
    found = []
    i = start
    while i < end:
        kind, v, line = toks[i]
        if v == "[" and i in partner:
            close = partner[i]
            prev = toks[i - 1] if i > 0 else ("punct", ";", 0)
            subscript = prev[0] in ("ident", "number", "string") or prev[1] in (")", "]", ">")
            if prev[0] == "ident" and prev[1] in ("return", "co_return", "co_await", "co_yield", "throw", "case"):
                subscript = False
            attribute = i + 1 < len(toks) and toks[i + 1][1] == "["
            after = toks[close + 1][1] if close + 1 < len(toks) else ""
            if not subscript and not attribute and after in ("(", "{", "mutable", "->", "<", "constexpr", "noexcept"):
                found.append(line)
                # Lambdas inside its body are not temporaries of the statement.
                k = close + 1
                while k < end and toks[k][1] != "{":
                    k = partner[k] + 1 if toks[k][1] in ("(", "<") and k in partner else k + 1
                if k < end and k in partner:
                    i = partner[k] + 1
                    continue
        i += 1
    return found


def check_text(text):
    """(line of the co_await, line of the lambda) for each offending statement."""
    toks = tokens(text)
    partner = matches(toks)
    out = []
    seen = set()
    for at, (kind, v, line) in enumerate(toks):
        if kind != "ident" or v != "co_await":
            continue
        start, end = statement(toks, partner, at)
        if (start, end) in seen:
            continue
        seen.add((start, end))
        for lam in lambdas(toks, partner, start, end):
            out.append((line, lam))
    return out


def sources(root, dirs):
    """The C++ sources below each of `dirs` (a file stands for itself), with their texts."""
    for d in dirs:
        base = root / d
        for path in [base] if base.is_file() else sorted(base.rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path, path.read_text(encoding="utf-8", errors="replace")


def main(argv):
    if len(argv) < 3:
        print("usage: check_await_lambdas.py ROOT DIR...", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    count = 0
    for path, text in sources(root, argv[2:]):
        for awaited, lam in check_text(text):
            print(f"{path.relative_to(root)}:{lam}: a lambda in a statement that co_awaits (line {awaited}); "
                  "name it in a statement of its own")
            count += 1
    if count:
        print(f"{count} lambda(s) in awaiting statements.")
        return 1
    print("No lambda is written in a statement that co_awaits.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
