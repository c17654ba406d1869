#!/usr/bin/env python3
"""Fails when a statement that co_awaits builds a temporary GCC 12 breaks.

GCC 12 mishandles two kinds of temporary with a non-trivial destructor
written anywhere in a statement (a full expression) that contains
`co_await`: it copies the temporary bitwise into the coroutine frame and
then destroys both copies, so a QString, list or std::function it holds is
released twice (a use after free, often far from the statement):

  - an aggregate (a struct, or a class whose members are all public,
    without constructors, also with public bases or named through an
    alias) built from a braced list: `f({.lock = id})`, `f(Options{...})`,
    `f({})` (also through a function pointer or a std::function), and an
    omitted parameter whose default is `= {}`;
  - the class-type result of a conditional, `c ? a : QString()` (GCC 12
    also evaluates both arms there): an arm that makes a class, an lvalue
    against a literal text or `std::nullopt` that converts to its type, two
    awaited class results, a `static_cast` to a class type, a literal of a
    class type (`u"a"_s`, the standard `"a"s`, joined pieces `u"a" u"b"_s`,
    a raw `uR"(a)"_s`). An arm whose type the check cannot tell (a call of
    a function the scanned folders do not declare, Qt's `QString::number`
    or `x.trimmed()`) counts as a class unless the other arm is a plain
    number, character, truth value or null pointer.

Temporaries made by a constructor or a call (`QString(...)`,
`QStringLiteral(...)`, `a + b`, `make()`, a class with constructors built
from `{...}`) are handled correctly, and so is any of the above once it is
named in a statement of its own before the await:

    AdminActionOptions options{.destructive = true, .lock = lock};
    co_await runLoggedAdminAction(context, std::move(action), ..., std::move(options));

Closures of lambda expressions are the same fault; check_await_lambdas.py
reports them. This reads every .h/.cpp below the given folders: the
structs, enums and function declarations found there tell which braced
lists are aggregates with destructors and which conditionals yield texts.

    check_await_temporaries.py ROOT DIR...   (DIRs relative to ROOT)
"""

import pathlib
import sys

import check_await_lambdas as base

BLOCK_BEFORE = base.BLOCK_BEFORE | {"const", "override", "final", "noexcept"}
CONDITION_WORDS = {"if", "while", "for", "switch"}
KEYWORDS = {
    "return", "co_return", "co_await", "co_yield", "if", "while", "for", "switch", "case", "sizeof", "alignof",
    "decltype", "new", "delete", "throw", "static_cast", "const_cast", "reinterpret_cast", "dynamic_cast",
    "noexcept", "requires", "else", "do", "operator", "template", "typename", "using", "namespace", "catch",
}

# Types known to be destroyed trivially (no destructor runs).
TRIVIAL = {
    "bool", "char", "char16_t", "char32_t", "wchar_t", "short", "int", "long", "unsigned", "signed", "float",
    "double", "void", "size_t", "ptrdiff_t", "qsizetype", "qreal", "qint8", "qint16", "qint32", "qint64",
    "quint8", "quint16", "quint32", "quint64", "qintptr", "quintptr", "uchar", "ushort", "uint", "ulong",
    "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "intptr_t",
    "uintptr_t", "nullptr_t", "byte", "QChar", "QPoint", "QPointF", "QSize", "QSizeF", "QRect", "QRectF",
    "QMargins", "QMarginsF", "QColor", "QDate", "QTime", "QRgb", "QLatin1String", "QLatin1StringView",
    "QStringView", "QLatin1Char", "QFlags", "string_view", "duration", "time_point", "milliseconds", "seconds",
    "minutes", "hours", "microseconds", "nanoseconds", "days", "nullopt_t", "monostate",
}
# Wrappers that are trivially destroyed when all their arguments are.
WRAPPERS = {"optional", "pair", "tuple", "array", "variant", "QFlags"}
QUALIFIERS = {"const", "volatile", "constexpr", "static", "inline", "mutable", "struct", "class", "typename",
              "enum", "explicit", "virtual", "friend"}
# Calls known to make a text or another class with a destructor.
CLASS_MAKERS = {"QString", "QStringLiteral", "QStringList", "QByteArray", "QByteArrayLiteral", "QJsonObject",
                "QJsonArray", "QJsonValue", "QJsonDocument", "QVariant", "QUrl", "QDateTime", "QList", "QVector",
                "QMap", "QHash", "QSet", "QImage", "QPixmap", "QIcon", "QFont", "string", "vector", "tr",
                "make_shared", "make_unique", "function", "QPointer", "QSharedPointer"}

# Suffixes of text literals that give a view destroyed trivially (Qt's
# `"a"_L1`, the standard `"a"sv`), which still converts to a text against
# one; the others (`u"a"_s`, `"a"_ba`, the standard `"a"s`) make a class.
TRIVIAL_LITERAL_SUFFIXES = {"_L1", "sv"}
# The standard library's suffixes of text literals (its own have no `_`).
STANDARD_LITERAL_SUFFIXES = {"s", "sv"}
CASTS = {"static_cast", "const_cast", "reinterpret_cast", "dynamic_cast"}

# Calls outside the scanned folders known to give a value destroyed trivially.
TRIVIAL_CALLS = {
    "static_cast", "qBound", "qMax", "qMin", "min", "max", "clamp", "abs", "qAbs", "qRound", "qRound64", "qFloor",
    "qCeil", "lround", "round", "floor", "ceil", "isEmpty", "isNull", "isValid", "has_value", "size", "count",
    "length", "contains", "startsWith", "endsWith", "indexOf", "toInt", "toLongLong", "toDouble", "toBool",
}


def angle_partners(toks, partner):
    """Pairs of template angle brackets: a `<` after a name, closed before any `;`, `{` or unbalanced bracket."""
    out = {}
    for i, (kind, v, _) in enumerate(toks):
        if v != "<" or i == 0 or toks[i - 1][0] != "ident" or toks[i - 1][1] in KEYWORDS:
            continue
        depth, k = 0, i
        while k < len(toks):
            w = toks[k][1]
            if w in ("(", "[", "{") and k in partner:
                k = partner[k] + 1
                continue
            if w in (";", "{", "}", ")", "]", "&&", "||"):
                break
            if w == "<":
                depth += 1
            elif w == ">":
                depth -= 1
                if depth == 0:
                    out[i], out[k] = k, i
                    break
            k += 1
    return out


class Index:
    """The structs, enums and function declarations of the scanned sources."""

    def __init__(self):
        self.structs = {}  # name -> list of (aggregate, [member type token lists], user destructor, fields)
        self.enums = set()
        self.functions = {}  # name -> list of (param list, return type tokens); params: (type toks, default toks)
        self.aliases = {}  # name -> the words of the type it names (`using A = B;`, `typedef B A;`)
        self._trivial = {}

    def add(self, toks, partner):
        angles = angle_partners(toks, partner)
        for i, (kind, v, _) in enumerate(toks):
            if v == "enum" and kind == "ident":
                k = i + 1
                if k < len(toks) and toks[k][1] in ("class", "struct"):
                    k += 1
                if k < len(toks) and toks[k][0] == "ident":
                    self.enums.add(toks[k][1])
            elif v in ("struct", "class") and kind == "ident" and i + 1 < len(toks) and toks[i + 1][0] == "ident":
                if i > 0 and toks[i - 1][1] in ("enum", "friend", "<", ","):
                    continue
                self._add_struct(toks, partner, i, v == "class")
            elif v == "using" and i + 3 < len(toks) and toks[i + 1][0] == "ident" and toks[i + 2][1] == "=":
                self._add_alias(toks, i + 3, toks[i + 1][1])
            elif v == "typedef":
                self._add_typedef(toks, i + 1)
            elif v == "function" and i + 1 < len(toks) and toks[i + 1][1] == "<" and i + 1 in angles:
                self._add_function_object(toks, partner, angles, i + 1)
            elif v == "(" and i + 3 < len(toks) and toks[i + 1][1] == "*" and i in partner:
                self._add_function_pointer(toks, partner, angles, i)
            elif kind == "ident" and v not in KEYWORDS and i + 1 < len(toks) and toks[i + 1][1] == "(":
                self._add_function(toks, partner, angles, i)

    def _add_alias(self, toks, at, name):
        words, k = [], at
        while k < len(toks) and toks[k][1] not in (";", "{", "}"):
            words.append(toks[k][1])
            k += 1
        if words and "(" not in words:
            self.aliases[name] = words

    def _add_typedef(self, toks, at):
        words, k = [], at
        while k < len(toks) and toks[k][1] not in (";", "{", "}"):
            words.append(toks[k][1])
            k += 1
        if len(words) >= 2 and "(" not in words and words[-1][:1].isalpha():
            self.aliases[words[-1]] = words[:-1]

    def _add_function_object(self, toks, partner, angles, lt):
        """`std::function<R(P...)> name`: called as a function taking P."""
        gt = angles[lt]
        open_ = next((k for k in range(lt + 1, gt) if toks[k][1] == "(" and k in partner), None)
        if open_ is None or partner[open_] > gt:
            return
        k = gt + 1
        while k < len(toks) and toks[k][1] in ("const", "&", "*"):
            k += 1
        if k >= len(toks) or toks[k][0] != "ident":
            return
        ret = [t[1] for t in toks[lt + 1:open_]]
        self.functions.setdefault(toks[k][1], []).append((self._params(toks, angles, open_, partner[open_]), ret))

    def _add_function_pointer(self, toks, partner, angles, open_):
        """`R (*name)(P...)`: called as a function taking P."""
        close = partner[open_]
        inner = [t for t in toks[open_ + 2:close] if t[1] != "const"]
        if len(inner) != 1 or inner[0][0] != "ident" or close + 1 >= len(toks) or toks[close + 1][1] != "(":
            return
        if close + 1 not in partner:
            return
        ret = []
        k = open_ - 1
        while k >= 0 and toks[k][1] not in (";", "{", "}", ":", "(", ",", "=") and len(ret) < 30:
            ret.insert(0, toks[k][1])
            k -= 1
        if not ret:
            return
        self.functions.setdefault(inner[0][1], []).append(
            (self._params(toks, angles, close + 1, partner[close + 1]), ret))

    @staticmethod
    def _params(toks, angles, open_, close):
        """The parameters between two brackets: (type words, default words or None) each."""
        params, cur, depth = [], [], 0
        for k in range(open_ + 1, close):
            v = toks[k][1]
            if v in ("(", "[", "{") or (v == "<" and k in angles):
                depth += 1
            elif v in (")", "]", "}") or (v == ">" and k in angles):
                depth -= 1
            if v == "," and depth == 0:
                params.append(cur)
                cur = []
            else:
                cur.append(toks[k])
        if cur:
            params.append(cur)
        parsed = []
        for p in params:
            eq = next((j for j, t in enumerate(p) if t[1] == "="), None)
            decl, default = (p, None) if eq is None else (p[:eq], p[eq + 1:])
            if len(decl) >= 2 and decl[-1][0] == "ident" and decl[-2][1] not in ("::",):
                decl = decl[:-1]
            parsed.append(([t[1] for t in decl], None if default is None else [t[1] for t in default]))
        return parsed

    def _add_struct(self, toks, partner, at, is_class):
        name = toks[at + 1][1]
        k = at + 2
        while k < len(toks) and toks[k][1] not in ("{", ";", "(", ")", "="):
            k += 1
        if k >= len(toks) or toks[k][1] != "{" or k not in partner:
            return
        end = partner[k]
        # A class is an aggregate too while every member and base is public
        # and it declares no constructor and nothing virtual.
        state = {"aggregate": True, "dtor": False, "public": not is_class}
        members, fields = [], []
        colon = next((m for m in range(at + 2, k) if toks[m][1] == ":"), None)
        if colon is not None:
            for base_words in self._split_top([t[1] for t in toks[colon + 1:k]]):
                access = next((w for w in base_words if w in ("public", "private", "protected")), None)
                if "virtual" in base_words or (access or ("private" if is_class else "public")) != "public":
                    state["aggregate"] = False
                members.append([w for w in base_words if w not in ("public", "private", "protected", "virtual")])

        def finish(decl):
            vals = [t[1] for t in decl]
            if not vals:
                return
            if "~" in vals:
                state["dtor"] = True
            if "virtual" in vals or "override" in vals or self._is_constructor(name, vals):
                state["aggregate"] = False
            if self._member(decl, members, fields) and not state["public"]:
                state["aggregate"] = False

        decl, m = [], k + 1
        while m < end:
            v = toks[m][1]
            if v.startswith("Q_") and v.isupper() and toks[m][0] == "ident":
                # Qt's class macros; Q_OBJECT declares virtual members.
                if v == "Q_OBJECT":
                    state["aggregate"] = False
                m += 1
                if m < end and toks[m][1] == "(" and m in partner:
                    m = partner[m] + 1
                continue
            if v == "{" and m in partner:
                vals = [t[1] for t in decl]
                if self._top_paren(vals) or (vals and vals[0] in ("struct", "class", "enum", "union")):
                    finish(decl)  # a member function's body or a nested type's
                    decl, m = [], partner[m] + 1
                    if m < end and toks[m][1] == ";":
                        m += 1
                    continue
            if v in ("{", "(", "[") and m in partner:
                decl.extend(toks[m:partner[m] + 1])
                m = partner[m] + 1
                continue
            if v == ":" and len(decl) == 1 and decl[0][1] in ("public", "private", "protected"):
                state["public"] = decl[0][1] == "public"
                decl, m = [], m + 1
                continue
            if v == ";":
                finish(decl)
                decl, m = [], m + 1
                continue
            decl.append(toks[m])
            m += 1
        self.structs.setdefault(name, []).append((state["aggregate"], members, state["dtor"], fields))

    @staticmethod
    def _split_top(words):
        """Words split at the commas outside template arguments and brackets."""
        out, cur, depth = [], [], 0
        for w in words:
            if w in ("<", "(", "["):
                depth += 1
            elif w in (">", ")", "]"):
                depth -= 1
            if w == "," and depth == 0:
                out.append(cur)
                cur = []
            else:
                cur.append(w)
        return [c for c in out + [cur] if c]

    @staticmethod
    def _top_paren(vals):
        """Whether a declaration has a parameter list (a `(` outside template arguments)."""
        if "operator" in vals:
            return True
        depth = 0
        for v in vals:
            if v == "<":
                depth += 1
            elif v == ">":
                depth -= 1
            elif v == "(" and depth <= 0:
                return True
            elif v in ("=", "{"):
                return False
        return False

    @staticmethod
    def _is_constructor(name, vals):
        for j, v in enumerate(vals):
            if v == name and j + 1 < len(vals) and vals[j + 1] == "(" and (j == 0 or vals[j - 1] != "~"):
                return all(w in ("explicit", "constexpr", "inline") for w in vals[:j])
        return False

    def _member(self, decl, members, fields):
        """Records a non-static data member; answers whether the declaration was one."""
        vals = [t[1] for t in decl]
        if not vals or vals[0] in ("using", "typedef", "friend", "static", "enum", "template", "static_assert",
                                   "struct", "class", "union", "Q_OBJECT", "Q_GADGET"):
            return False
        if self._top_paren(vals):
            return False
        head = decl
        for j, t in enumerate(decl):
            if t[1] == "=" or (t[1] == "{" and j > 0):
                head = decl[:j]
                break
        if len(head) < 2 or head[-1][0] != "ident":
            return False
        members.append([t[1] for t in head[:-1]])
        fields.append(head[-1][1])
        return True

    def _add_function(self, toks, partner, angles, at):
        open_ = at + 1
        close = partner.get(open_)
        if close is None:
            return
        k = at
        while k >= 2 and toks[k - 1][1] == "::" and toks[k - 2][0] == "ident":
            k -= 2  # `Class::name(`: a definition out of its class
        prev = toks[k - 1] if k > 0 else ("punct", ";", 0)
        if not (prev[0] == "ident" and prev[1] not in KEYWORDS) and prev[1] not in (">", "*", "&", "&&"):
            return
        after = toks[close + 1][1] if close + 1 < len(toks) else ""
        if after not in (";", "{", "const", "override", "final", "noexcept", "=", "->", "&", "&&"):
            return
        parsed = self._params(toks, angles, open_, close)
        ret = []
        k -= 1  # the return type stands before the class's name, not between it and the function's
        while k >= 0 and toks[k][1] not in (";", "{", "}", ":", "public", "private", "protected") and len(ret) < 30:
            ret.insert(0, toks[k][1])
            k -= 1
        self.functions.setdefault(toks[at][1], []).append((parsed, ret))

    # --- Types --------------------------------------------------------------------------------

    def head_name(self, words):
        """The name of the class a type's words name (its last identifier outside template arguments)."""
        depth, name = 0, None
        for w in words:
            if w == "<":
                depth += 1
            elif w == ">":
                depth -= 1
            elif depth == 0 and w not in QUALIFIERS and (w[:1].isalpha() or w[:1] == "_"):
                name = w
        return name

    def args_of(self, words):
        """The top-level template arguments of a type's words."""
        out, cur, depth = [], [], 0
        for w in words:
            if w == "<":
                depth += 1
                if depth == 1:
                    continue
            elif w == ">":
                depth -= 1
                if depth == 0:
                    out.append(cur)
                    cur = []
                    continue
            if depth >= 1:
                if w == "," and depth == 1:
                    out.append(cur)
                    cur = []
                else:
                    cur.append(w)
        return [a for a in out if a]

    def trivial(self, words, seen=()):
        """Whether a type (its words) is destroyed without running code."""
        words = [w for w in words if w not in QUALIFIERS]
        top, depth = [], 0
        for w in words:
            if w == "<":
                depth += 1
            elif w == ">":
                depth -= 1
            elif depth == 0:
                top.append(w)
        if "*" in top or "&" in top or "&&" in top:
            return True  # a pointer or a reference
        name = self.head_name(words)
        if name is None:
            return True
        if name in self.aliases and name not in self.structs and name not in seen:
            return self.trivial(self.aliases[name], seen + (name,))
        if name in TRIVIAL or name in self.enums:
            if name in WRAPPERS:
                return all(self.trivial(a, seen) for a in self.args_of(words))
            return True
        if name in WRAPPERS:
            return all(self.trivial(a, seen) or all(x.isdigit() for x in a) for a in self.args_of(words))
        if name in self.structs and name not in seen:
            return all(not dtor and all(self.trivial(m, seen + (name,)) for m in members)
                       for _, members, dtor, _ in self.structs[name])
        return False

    def resolve(self, name, seen=()):
        """The class name an alias stands for (the name itself when it is none)."""
        if name in self.aliases and name not in self.structs and name not in seen:
            target = self.head_name(self.aliases[name])
            if target:
                return self.resolve(target, seen + (name,))
        return name

    def aggregate_with_destructor(self, name):
        """Whether every struct of that name is an aggregate, some with a non-trivial destructor."""
        name = self.resolve(name)
        found = self.structs.get(name)
        if not found or not all(agg for agg, _, _, _ in found):
            return False
        return not self.trivial([name])

    def by_fields(self, fields):
        """Struct names whose fields include every designator."""
        return [name for name, defs in self.structs.items() if any(set(fields) <= set(f) for _, _, _, f in defs)]


def enclosing(toks, partner, at, start):
    """The innermost open bracket around `at` that opens within the statement."""
    k = at - 1
    while k >= start:
        v = toks[k][1]
        if v in base.CLOSE and k in partner:
            k = partner[k] - 1
            continue
        if v in base.OPEN:
            return k
        k -= 1
    return None


def argument_index(toks, partner, open_, at):
    n, k = 0, open_ + 1
    while k < at:
        v = toks[k][1]
        if v in base.OPEN and k in partner:
            k = partner[k] + 1
            continue
        if v == ",":
            n += 1
        k += 1
    return n


def arguments(toks, partner, open_):
    close = partner[open_]
    if close == open_ + 1:
        return 0
    return argument_index(toks, partner, open_, close) + 1


def callee(toks, angles, open_):
    """The name called by the `(` at `open_` (template arguments skipped), or None."""
    k = open_ - 1
    if k >= 0 and toks[k][1] == ">" and k in angles:
        k = angles[k] - 1
    if k >= 0 and toks[k][0] == "ident" and toks[k][1] not in KEYWORDS:
        return toks[k][1]
    return None


def type_before(toks, angles, brace):
    """The words of the type named right before a `{` (`Name{`, `ns::Name{`, `Name<T>{`), or None."""
    k = brace - 1
    end = k
    if k >= 0 and toks[k][1] == ">" and k in angles:
        k = angles[k] - 1
    if k < 0 or toks[k][0] != "ident" or toks[k][1] in KEYWORDS:
        return None
    while k >= 2 and toks[k - 1][1] == "::" and toks[k - 2][0] == "ident":
        k -= 2
    prev = toks[k - 1][1] if k > 0 else ";"
    if k > 0 and toks[k - 1][0] == "ident" and prev not in KEYWORDS:
        return None  # `Type name{...}`: a named variable, not a temporary
    return [t[1] for t in toks[k:end + 1]]


def designators(toks, partner, brace):
    out, k, close = [], brace + 1, partner[brace]
    while k < close:
        v = toks[k][1]
        if v in base.OPEN and k in partner:
            k = partner[k] + 1
            continue
        if v == "." and k + 2 < close and toks[k + 1][0] == "ident" and toks[k + 2][1] == "=" and toks[k - 1][1] in (
                "{", ","):
            out.append(toks[k + 1][1])
        k += 1
    return out


class Checker:
    def __init__(self, index):
        self.index = index

    def param_types(self, name, arg, nargs):
        """The types of parameter `arg` of the functions called `name` that take `nargs` arguments."""
        out = []
        for params, _ in self.index.functions.get(name, []):
            required = sum(1 for _, d in params if d is None)
            if len(params) >= nargs >= required and arg < len(params):
                out.append(params[arg][0])
        return out

    def braced(self, toks, partner, angles, brace, start):
        """The type name of an aggregate with a destructor that the braced list at `brace` builds, or None."""
        ix = self.index
        typed = type_before(toks, angles, brace)
        if typed is not None:
            name = ix.head_name(typed)
            if name == "array" and not ix.trivial(typed):
                return "std::array"
            return name if name and ix.aggregate_with_destructor(name) else None
        prev = toks[brace - 1][1] if brace > 0 else ";"
        if prev not in ("(", ","):
            return None
        outer = enclosing(toks, partner, brace, start)
        if outer is None or toks[outer][1] != "(":
            return None
        name = callee(toks, angles, outer)
        if name is None:
            return None
        types = self.param_types(name, argument_index(toks, partner, outer, brace), arguments(toks, partner, outer))
        if types:
            hits = [ix.head_name(t) for t in types if ix.head_name(t) and ix.aggregate_with_destructor(ix.head_name(t))]
            return hits[0] if hits and len(hits) == len(types) else None
        fields = designators(toks, partner, brace)
        if fields:
            hits = [n for n in ix.by_fields(fields) if ix.aggregate_with_destructor(n)]
            return hits[0] if hits and len(hits) == len(ix.by_fields(fields)) else None
        return None

    def omitted_default(self, toks, partner, angles, open_):
        """The type of an aggregate with a destructor made for an omitted `= {}` parameter of the call, or None."""
        name = callee(toks, angles, open_)
        if name is None or name[:1].isupper() and name in self.index.structs:
            return None
        nargs = arguments(toks, partner, open_)
        found = []
        for params, _ in self.index.functions.get(name, []):
            required = sum(1 for _, d in params if d is None)
            if not len(params) >= nargs >= required:
                continue
            hit = None
            for words, default in params[nargs:]:
                t = self.index.head_name(words)
                if default in (["{", "}"],) or (default and default[-1:] == ["}"] and default[:1] == [t]):
                    if t and self.index.aggregate_with_destructor(t):
                        hit = t
            found.append(hit)
        return found[0] if found and all(found) else None

    # --- Conditionals -------------------------------------------------------------------------

    def call_kind(self, name):
        """'class', 'trivial' or 'unknown' for what a call of `name` gives."""
        ix = self.index
        returns = [r for _, r in ix.functions.get(name, [])]
        if returns and name not in ix.structs:
            kinds = {"trivial" if ix.trivial(r) else "class" for r in returns}
            if len(kinds) == 1:
                return kinds.pop()
        if name in TRIVIAL_CALLS:
            return "trivial"
        return "unknown"

    @staticmethod
    def _wrapped(arm):
        """Whether the arm's first bracket closes at its end: `(a + b)`, not `(a)(b)`."""
        depth = 0
        for k, t in enumerate(arm):
            if t[1] in base.OPEN:
                depth += 1
            elif t[1] in base.CLOSE:
                depth -= 1
                if depth == 0:
                    return k == len(arm) - 1
        return False

    @staticmethod
    def last_call(arm):
        """The name called last at the arm's top level when the arm ends with that call (`a.b().c(x)`: c)."""
        if not arm or arm[-1][1] != ")":
            return None
        depth = 0
        for k in range(len(arm) - 1, -1, -1):
            v = arm[k][1]
            if v in base.CLOSE:
                depth += 1
            elif v in base.OPEN:
                depth -= 1
                if depth == 0:
                    if k > 0 and arm[k - 1][0] == "ident" and arm[k - 1][1] not in KEYWORDS:
                        return arm[k - 1][1]
                    return None
        return None

    def awaited_kind(self, arm):
        """What `co_await f(...)` gives: the value type of the tasks f is declared to return."""
        ix = self.index
        name = self.last_call(arm)
        returns = [r for _, r in ix.functions.get(name, [])] if name else []
        kinds = set()
        for ret in returns:
            if ix.head_name(ret) != "Task":
                return "unknown"
            targs = ix.args_of(ret)
            kinds.add("trivial" if not targs or ix.trivial(targs[0]) else "class")
        return kinds.pop() if len(kinds) == 1 else "unknown"

    def arm_kind(self, arm):
        """'class', 'trivial', 'literal' (a number, character, truth value or null pointer), 'string', 'lvalue',
        'nullopt', 'optional:<kind>' or 'unknown' for an arm's tokens."""
        ix = self.index
        arm = list(arm)
        while len(arm) >= 2 and arm[0][1] == "(" and arm[-1][1] == ")" and self._wrapped(arm):
            arm = arm[1:-1]
        vals = [t[1] for t in arm]
        if not vals:
            return "unknown"
        if vals[0] == "co_await":
            return self.awaited_kind(arm[1:])
        if "co_await" in vals:
            return "unknown"
        if vals == ["std", "::", "nullopt"] or vals == ["nullopt"]:
            return "nullopt"
        literal = self.text_literal_kind(arm)
        if literal:
            return literal
        if len(vals) == 1 and (arm[0][0] in ("number", "char") or vals[0] in ("true", "false", "nullptr")):
            return "literal"
        if "(" not in vals and "{" not in vals:
            return "lvalue"  # a name, a member, an element, a constant: no temporary of its own
        if vals[0] in ("!",) or any(v in ("==", "!=", "<=", ">=", "&&", "||") for v in vals):
            return "trivial"
        # The leading call or construction decides: `Name(...)`, `ns::Name<T>(...)`, `obj.f(...)`.
        k = 0
        words = []
        while k < len(vals) and (arm[k][0] == "ident" or vals[k] in ("::", "<", ">", ",", "*", "&") or
                                 arm[k][0] == "number"):
            if vals[k] == "<":
                depth = 0
                while k < len(vals):
                    words.append(vals[k])
                    if vals[k] == "<":
                        depth += 1
                    elif vals[k] == ">":
                        depth -= 1
                        if depth == 0:
                            break
                    k += 1
                k += 1
                continue
            words.append(vals[k])
            k += 1
        if k >= len(vals) or vals[k] not in ("(", "{") or not words:
            if "+" in vals and any(v in CLASS_MAKERS for v in vals):
                return "class"
            # A member's call (`x.trimmed()`, `a->b().c()`): what its last call gives.
            last = self.last_call(arm)
            return self.call_kind(last) if last else "unknown"
        name = ix.head_name(words) or ""
        if name in CASTS and vals[k] == "(":
            # A cast gives its target type: `static_cast<QString>(x)` makes a text.
            targs = ix.args_of(words)
            if not targs or ix.trivial(targs[0]):
                return "trivial"
            # The cast alone is its class; what follows it (a member, an operator) may give another type.
            return "class" if self._close(arm, k) == len(arm) - 1 else "unknown"
        if "+" in vals[k:] and name in CLASS_MAKERS:
            return "class"
        if name == "optional" or name == "make_optional":
            targs = ix.args_of(words)
            if targs:
                return "optional:" + ("trivial" if ix.trivial(targs[0]) else "class")
            inner = arm[k + 1:-1]
            plain = self.arm_kind(inner) in ("trivial", "literal", "string") or self._constant([t[1] for t in inner])
            return "optional:" + ("trivial" if plain else "class")
        if name in CLASS_MAKERS or name in ix.structs and not ix.trivial(words):
            return "class"
        if name in TRIVIAL or name in ix.enums or name in ("static_cast", "qBound", "qMax", "qMin"):
            return "trivial"
        if name in ix.structs:
            return "unknown"
        return self.call_kind(name)

    @staticmethod
    def text_literal_kind(arm):
        """'string' or 'class' for a text literal: one or more pieces, plain or raw, joined by the compiler
        (`u"a" u"b"`), with an optional suffix (`u"a"_s`, `"a"s`, `uR"(a)"_s`); None for anything else."""
        k = 0
        while k < len(arm) and arm[k][0] in ("string", "raw"):
            k += 1
        if k == 0:
            return None
        if k == len(arm):
            return "string"
        suffix = arm[k][1]
        if k + 1 != len(arm) or arm[k][0] != "ident" or not (suffix.startswith("_") or
                                                               suffix in STANDARD_LITERAL_SUFFIXES):
            return None
        # A literal with a suffix is the suffix's operator's result: `u"a"_s` is a QString, `"a"s` a std::string.
        return "string" if suffix in TRIVIAL_LITERAL_SUFFIXES else "class"

    @staticmethod
    def _close(arm, open_):
        """The index of the bracket closing the one at `open_`."""
        depth = 0
        for k in range(open_, len(arm)):
            if arm[k][1] in base.OPEN:
                depth += 1
            elif arm[k][1] in base.CLOSE:
                depth -= 1
                if depth == 0:
                    return k
        return len(arm) - 1

    @staticmethod
    def _constant(vals):
        # An enumerator or another qualified constant: `QorButtonTone::danger`.
        return len(vals) >= 3 and "(" not in vals and "::" in vals

    def conditional(self, toks, partner, q, end):
        """Whether the `?` at `q` yields a class temporary with a destructor."""
        # The true arm runs to the matching `:`, the false arm to the end of the operand.
        depth, k, nested = 0, q + 1, 0
        colon = None
        while k < end:
            v = toks[k][1]
            if v in base.OPEN and k in partner:
                k = partner[k] + 1
                continue
            if v in base.CLOSE or v in (",", ";"):
                break
            if v == "?":
                nested += 1
            elif v == ":":
                if nested == 0:
                    colon = k
                    break
                nested -= 1
            k += 1
        if colon is None:
            return False
        k = colon + 1
        while k < end:
            v = toks[k][1]
            if v in base.OPEN and k in partner:
                k = partner[k] + 1
                continue
            if v in base.CLOSE or v in (",", ";"):
                break
            k += 1
        return self.yields_class(self.arm_kind(toks[q + 1:colon]), self.arm_kind(toks[colon + 1:k]))

    @staticmethod
    def yields_class(a, b):
        """Whether a conditional with arms of these kinds makes a class temporary."""
        kinds = {a, b}
        if kinds & {"class", "optional:class"}:
            return True
        if "unknown" in kinds:
            # Only a plain literal on the other side shows the conditional trivial.
            other = b if a == "unknown" else a
            return other != "literal"
        if "lvalue" in kinds:
            # A literal text or std::nullopt converts to the named value's type.
            other = b if a == "lvalue" else a
            return other in ("string", "nullopt")
        return False

    # --- Statements ---------------------------------------------------------------------------

    def check_text(self, text):
        """(line, what) for each offending temporary."""
        toks = base.tokens(text)
        partner = base.matches(toks)
        angles = angle_partners(toks, partner)
        out, seen = [], set()
        for at, (kind, v, line) in enumerate(toks):
            if kind != "ident" or v != "co_await":
                continue
            start, end = base.statement(toks, partner, at)
            if (start, end) in seen:
                continue
            seen.add((start, end))
            i = start
            while i < end:
                tv = toks[i][1]
                if tv == "{" and i in partner and base.is_lambda_body(toks, partner, i):
                    i = partner[i] + 1  # a lambda's body is not part of the statement
                    continue
                if tv == "{" and i in partner:
                    name = self.braced(toks, partner, angles, i, start)
                    if name:
                        out.append((toks[i][2], f"a braced {name} (an aggregate with a destructor)"))
                        i = partner[i] + 1
                        continue
                elif tv == "(" and i in partner:
                    name = self.omitted_default(toks, partner, angles, i)
                    if name:
                        out.append((toks[partner[i]][2], f"the omitted {name} argument (its default is {{}})"))
                elif tv == "?":
                    if self.conditional(toks, partner, i, end):
                        out.append((toks[i][2], "a conditional that yields a class with a destructor"))
                i += 1
        return out


def build_index(sources):
    index = Index()
    for _, text in sources:
        toks = base.tokens(text)
        index.add(toks, base.matches(toks))
    return index


def check_sources(sources):
    """(path, line, what) over the sources, each a (path, text)."""
    sources = list(sources)
    checker = Checker(build_index(sources))
    return [(path, line, what) for path, text in sources for line, what in checker.check_text(text)]


def main(argv):
    if len(argv) < 3:
        print("usage: check_await_temporaries.py ROOT DIR...", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    found = check_sources(base.sources(root, argv[2:]))
    for path, line, what in found:
        print(f"{path.relative_to(root)}:{line}: {what} in a statement that co_awaits; "
              "name it in a statement of its own")
    if found:
        print(f"{len(found)} temporary(ies) GCC 12 destroys twice in awaiting statements.")
        return 1
    print("No awaiting statement builds an aggregate or a class-typed conditional as a temporary.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
