#!/usr/bin/env python3
"""Fails when a lambda without a return type returns a joined text.

The project builds with QT_USE_QSTRINGBUILDER: `a + b` of texts is a
QStringBuilder that holds references to its operands, and becomes a QString
only where it is assigned. A lambda whose return type is deduced returns the
builder itself; the operands (a literal, a label made in the return
statement, a local) are gone by the time the caller turns it into a QString,
which then reads freed stack: garbage text, or std::bad_alloc from a length
made of whatever was there. Optimised builds show it; sanitised ones may not.
Naming the type avoids it:

    [](int value) -> QString { return QStringLiteral("kit-card-crop-") + label(KitCardCrop(value)); }

This reads every .h/.cpp below the given folders and reports each lambda
with no trailing return type that has a `return` whose expression joins
with `+` or `%` at its top level and names a text (a string or character
literal, QString, QStringLiteral, QLatin1String, QChar, `.arg(`, `tr(`).
A comparison or a conditional at the top level gives a plain type and is
not reported.

    check_builder_returns.py ROOT DIR...   (DIRs relative to ROOT)
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from check_await_lambdas import is_lambda_body, matches, sources, tokens, trailing_arrow  # noqa: E402

TEXT_NAMES = {"QString", "QStringLiteral", "QLatin1String", "QLatin1StringView", "QLatin1Char", "QChar",
              "QStringView"}


def has_trailing_return(toks, brace):
    """Whether the lambda whose body opens at `brace` names its return type (an arrow in
    its captures, before their `]`, is not one)."""
    arrow = trailing_arrow(toks, brace)
    return arrow is not None and all(toks[m][1] != "]" for m in range(arrow, brace))


def joins_text(expr):
    """Whether the top level of a return expression joins texts with + or %."""
    depth = 0
    joins = False
    names_text = False
    prev = None
    for kind, v, _ in expr:
        if kind in ("string", "raw") or (kind == "char" and v[:1] in "uUL"):
            names_text = True
        if kind == "ident" and (v in TEXT_NAMES or v in ("arg", "tr")):
            names_text = True
        if v in ("(", "[", "{"):
            depth += 1
        elif v in (")", "]", "}"):
            depth -= 1
        elif depth == 0:
            # A comparison, a logical test or a conditional gives no text.
            if v in ("?", "<", ">") or (prev or "") + v in ("&&", "||", "==", "!="):
                return False
            if v in ("+", "%") and prev != "+":
                joins = True
        prev = v
    return joins and names_text


def check_text(text):
    """The lines of the lambdas that return a joined text under a deduced type."""
    toks = tokens(text)
    partner = matches(toks)
    found = []
    for i, (_, v, line) in enumerate(toks):
        if v != "{" or i not in partner or not is_lambda_body(toks, partner, i):
            continue
        if has_trailing_return(toks, i):
            continue
        end = partner[i]
        j = i + 1
        while j < end:
            tv = toks[j][1]
            # A lambda inside answers for itself.
            if tv == "{" and j in partner and is_lambda_body(toks, partner, j):
                j = partner[j] + 1
                continue
            if tv == "return":
                k = j + 1
                while k < end and toks[k][1] != ";":
                    k = partner[k] + 1 if toks[k][1] in ("(", "[", "{") and k in partner else k + 1
                if joins_text(toks[j + 1:k]):
                    found.append(line)
                    break
                j = k
            j += 1
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    count = 0
    for path, text in sources(root, argv[2:]):
        for line in check_text(text):
            print(f"{path.relative_to(root)}:{line}: a lambda returns a joined text without a return type; "
                  "name it (-> QString)")
            count += 1
    if count:
        print(f"{count} lambda(s) return a string builder.")
        return 1
    print("No lambda returns a joined text under a deduced type.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
