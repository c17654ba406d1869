#!/usr/bin/env python3
"""The awaiting-temporaries check against planted statements and the compiler's own behaviour."""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_await_temporaries  # noqa: E402

REPRO = HERE / "check_await_temporaries_repro.cpp.in"

# The declarations the planted bodies use, as a header of the tree would give them.
DECLS = """
struct Options {
  bool destructive = false;
  QString lock;
  std::function<QCoro::Task<bool>()> recheck;
};
struct Flags { bool force = false; bool silent = false; };
struct Picked { QString id; QString name; };
class Named {
 public:
  explicit Named(QString name);
};
enum class Tone { accent, danger };
QCoro::Task<bool> run(QWidget* context, QString title, Options options = {});
QCoro::Task<bool> pick(QWidget* context, Picked picked);
QCoro::Task<> load(Flags flags);
QCoro::Task<> tone(std::optional<Tone> tone);
QCoro::Task<> send(QString text);
QCoro::Task<> name(Named named);
QString label(bool on);
QCoro::Task<QString> fetchText();
using AliasOptions = Options;
struct Based : Options { bool again = false; };
class Bag {
 public:
  QString first;
  QString second;
};
class Sealed : Options {
 public:
  bool on = false;
};
QCoro::Task<bool> based(Based options);
QCoro::Task<bool> bag(Bag bag);
QCoro::Task<bool> sealed(Sealed sealed);
QCoro::Task<bool> (*runByPointer)(Options options);
std::function<QCoro::Task<bool>(Options)> runByFunction;
"""

# (case, a coroutine body, the lines reported)
CASES = [
    ("an arm cast to a text",
     "QCoro::Task<> f() {\n  co_await send(c ? static_cast<QString>(a) : b);\n}\n", [2]),
    ("an arm cast to a number",
     "QCoro::Task<> f() {\n  co_await send(QString::number(c ? static_cast<int>(a) : 2));\n}\n", []),
    ("an arm cast to a reference",
     "QCoro::Task<> f() {\n  co_await send(c ? static_cast<const QString&>(a) : b);\n}\n", []),
    ("an arm that is a text literal",
     "QCoro::Task<> f() {\n  co_await send(c ? u\"a\"_s : b);\n}\n", [2]),
    ("literals of a class type: the standard one, joined pieces and a raw one",
     "QCoro::Task<> f() {\n  co_await send(c ? \"a\"s : b);\n  co_await send(c ? u\"a\" u\"b\"_s : b);\n"
     "  co_await send(c ? uR\"(a)\"_s : b);\n  co_await send(c ? b : R\"(a)\");\n}\n", [2, 3, 4, 5]),
    ("literals of a class type beside an awaited arm",
     "QCoro::Task<> f() {\n  const std::string t = c ? co_await fetch() : \"a\"s;\n"
     "  const QString u = c ? co_await fetch() : u\"a\" u\"b\"_s;\n"
     "  const QString v = c ? co_await fetch() : uR\"(a)\"_s;\n}\n", [2, 3, 4]),
    ("views and joined pieces without a suffix",
     "QCoro::Task<> f() {\n  co_await send(QString(c ? \"a\"sv : \"b\"sv));\n"
     "  co_await send(QString(c ? u\"a\" u\"b\" : \"c\"));\n}\n", []),
    ("a view literal against a text",
     "QCoro::Task<> f() {\n  co_await send(c ? \"a\"_L1 : b);\n}\n", [2]),
    ("two view literals",
     "QCoro::Task<> f() {\n  co_await send(QString(c ? \"a\"_L1 : \"b\"_L1));\n}\n", []),
    ("a braced aggregate argument",
     "QCoro::Task<> f() {\n  co_await run(ctx, t, {.destructive = true, .lock = QStringLiteral(\"x:\") + id});\n}\n", [2]),
    ("a typed aggregate", "QCoro::Task<> f() {\n  co_await pick(ctx, Picked{id, name});\n}\n", [2]),
    ("an empty braced aggregate", "QCoro::Task<> f() {\n  co_await run(ctx, t, {});\n}\n", [2]),
    ("an omitted default aggregate", "QCoro::Task<> f() {\n  const bool ok = co_await run(ctx, t);\n}\n", [2]),
    ("an aggregate written on a later line",
     "QCoro::Task<> f() {\n  co_await pick(\n      ctx,\n      {.id = id, .name = name});\n}\n", [4]),
    ("in a condition's statement", "QCoro::Task<> f() {\n  if (x) co_await pick(ctx, Picked{id, name});\n}\n", [2]),
    ("a conditional text", "QCoro::Task<> f() {\n  co_await send(on ? QStringLiteral(\"a\") : QStringLiteral(\"b\"));\n}\n",
     [2]),
    ("a conditional with an empty text", "QCoro::Task<> f() {\n  co_await send(note.isEmpty() ? QString() : note);\n}\n",
     [2]),
    ("a conditional optional text",
     "QCoro::Task<> f() {\n  co_await send2(url.isEmpty() ? std::nullopt : std::optional(url));\n}\n", [2]),
    ("a conditional of a function's text", "QCoro::Task<> f() {\n  co_await send(on ? label(true) : other);\n}\n", [2]),
    ("a conditional beside an awaited arm",
     "QCoro::Task<> f() {\n  const QString t = on ? co_await fetch() : QString();\n}\n", [2]),
    ("a conditional of Qt's static texts",
     "QCoro::Task<> f() {\n  co_await send(on ? QString::number(a) : QString::number(b));\n}\n", [2]),
    ("a conditional of members' texts", "QCoro::Task<> f() {\n  co_await send(on ? x.trimmed() : y.trimmed());\n}\n",
     [2]),
    ("a conditional of a name and a literal text", "QCoro::Task<> f() {\n  co_await send(on ? title : \"x\");\n}\n",
     [2]),
    ("a conditional of an optional and nullopt",
     "QCoro::Task<> f() {\n  co_await tone(on ? picked : std::nullopt);\n}\n", [2]),
    ("a conditional of two awaited texts",
     "QCoro::Task<> f() {\n  const QString t = on ? co_await fetchText() : co_await fetchText();\n}\n", [2]),
    ("an aggregate through an alias, with a base, as a class",
     "QCoro::Task<> f() {\n  co_await run(ctx, t, AliasOptions{.lock = id});\n  co_await based(Based{});\n"
     "  co_await bag(Bag{a, b});\n}\n", [2, 3, 4]),
    ("an empty braced aggregate through a pointer and a std::function",
     "QCoro::Task<> f() {\n  co_await runByPointer({});\n  co_await runByFunction({});\n}\n", [2, 3]),
    ("a conditional of members' numbers", "QCoro::Task<> f() {\n  co_await load2(on ? a.size() : b.count());\n}\n",
     []),
    ("a class with a private base", "QCoro::Task<> f() {\n  co_await sealed(Sealed{});\n}\n", []),
    ("the options named first",
     "QCoro::Task<> f() {\n  Options options{.destructive = true, .lock = QStringLiteral(\"x:\") + id};\n"
     "  co_await run(ctx, t, std::move(options));\n}\n", []),
    ("texts made by calls and joins",
     "QCoro::Task<> f() {\n  co_await run(ctx, QStringLiteral(\"Reset \") + name + u'?', std::move(options));\n}\n", []),
    ("a trivial aggregate", "QCoro::Task<> f() {\n  co_await load({.force = true});\n  co_await load(Flags{});\n}\n",
     []),
    ("a class with constructors", "QCoro::Task<> f() {\n  co_await name({name});\n  co_await name(Named{name});\n}\n",
     []),
    ("a conditional of trivial values",
     "QCoro::Task<> f() {\n  co_await tone(d ? std::optional(Tone::danger) : std::nullopt);\n"
     "  co_await load({.force = a ? true : false});\n  const bool b = x ? co_await ask() : false;\n}\n", []),
    ("a conditional of names", "QCoro::Task<> f() {\n  co_await send(on ? title : other);\n}\n", []),
    ("a conditional named first",
     "QCoro::Task<> f() {\n  const QString t = on ? QStringLiteral(\"a\") : QString();\n  co_await send(t);\n}\n", []),
    ("not in an awaiting statement",
     "QCoro::Task<> f() {\n  auto task = pick(ctx, Picked{id, name});\n  co_await std::move(task);\n}\n", []),
    ("inside a lambda of the statement",
     "QCoro::Task<> f() {\n  co_await show(ctx, [](Modal& m) { return build(m, Picked{a, b}, on ? x : QString()); });\n}\n",
     []),
    ("a block before the statement",
     "QCoro::Task<> f() {\n  if (x) {\n    y = Picked{a, b};\n  }\n  co_await send(t);\n}\n", []),
]


def reported(body):
    return [line - DECLS.count("\n") for _, line, _ in
            check_await_temporaries.check_sources([("a.cpp", DECLS + body)])]


def marked_shapes():
    """(name, crashes, first line, last line) of each shape of the reproduction."""
    lines = REPRO.read_text().split("\n")
    marks = [(i + 1, m.group(1), m.group(2) == "crashes") for i, l in enumerate(lines)
             if (m := re.match(r"// shape: (\w+) (crashes|safe)", l))]
    out = []
    for k, (line, name, crashes) in enumerate(marks):
        end = marks[k + 1][0] - 1 if k + 1 < len(marks) else len(lines)
        out.append((name, crashes, line, end))
    return out


class AwaitTemporariesTest(unittest.TestCase):
    def test_cases(self):
        for case, body, lines in CASES:
            with self.subTest(case):
                self.assertEqual(reported(body), lines)

    def test_the_check_reports_exactly_the_shapes_that_crash(self):
        found = {line for _, line, _ in check_await_temporaries.check_sources([(REPRO, REPRO.read_text())])}
        shapes = marked_shapes()
        self.assertGreater(len(shapes), 10)
        for name, crashes, first, last in shapes:
            with self.subTest(name):
                self.assertEqual(any(first <= line <= last for line in found), crashes)

    def test_gcc_12_crashes_on_exactly_the_marked_shapes(self):
        gxx = shutil.which("g++")
        if not gxx:
            self.skipTest("no g++")
        version = subprocess.run([gxx, "-dumpversion"], capture_output=True, text=True).stdout.strip()
        if version.split(".")[0] != "12":
            self.skipTest(f"the marks are GCC 12's; this is GCC {version}")
        shapes = marked_shapes()
        with tempfile.TemporaryDirectory() as tmp:
            for level in ("-O0", "-O1"):
                exe = pathlib.Path(tmp) / f"repro{level}"
                build = subprocess.run([gxx, "-std=c++20", level, "-fsanitize=address,undefined", "-x", "c++",
                                        str(REPRO), "-o", str(exe)], capture_output=True, text=True)
                self.assertEqual(build.returncode, 0, build.stderr)
                env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
                for name, crashes, _, _ in shapes:
                    with self.subTest(f"{name} {level}"):
                        ran = subprocess.run([str(exe), name], capture_output=True, text=True, env=env)
                        self.assertEqual(ran.returncode != 0, crashes, ran.stdout + ran.stderr[-2000:])

    def test_the_tree_check_fails_on_a_planted_statement(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            (root / "app").mkdir()
            (root / "app" / "decls.h").write_text(DECLS)
            (root / "app" / "good.cpp").write_text(next(b for case, b, _ in CASES if case == "the options named first"))
            run = lambda: subprocess.run([sys.executable, str(HERE / "check_await_temporaries.py"), str(root), "app"],
                                         capture_output=True, text=True)
            self.assertEqual(run().returncode, 0)
            (root / "app" / "bad.cpp").write_text(CASES[0][1])
            bad = run()
            self.assertEqual(bad.returncode, 1)
            self.assertIn("app/bad.cpp:2:", bad.stdout)


if __name__ == "__main__":
    unittest.main()
