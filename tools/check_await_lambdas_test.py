#!/usr/bin/env python3
"""The awaiting-lambda check against planted statements."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_await_lambdas  # noqa: E402

# (case, a coroutine body, the lines of the lambdas reported)
CASES = [
    ("an argument of the awaited call",
     "QCoro::Task<> f() {\n  co_await show(ctx, [name](QorModal& m) {\n    return build(m, name);\n  });\n}\n", [2]),
    ("the value of a declaration",
     "QCoro::Task<> f() {\n  const auto a = co_await ask(ctx, [lines](QorModal& m) -> QWidget* { return box(lines); });\n}\n", [2]),
    ("used up before the await",
     "QCoro::Task<> f() {\n  x = call([t] { return 1; }) + co_await plain(1);\n}\n", [2]),
    ("in a condition", "QCoro::Task<> f() {\n  if (co_await check([id] { return id; })) go();\n}\n", [2]),
    ("an aggregate member", "QCoro::Task<> f() {\n  co_await open(Options{.done = [this] { done(); }});\n}\n", [2]),
    ("after a block in the same body",
     "QCoro::Task<> f() {\n  if (x) {\n    y();\n  }\n  co_await g([x] { return x; });\n}\n", [5]),
    ("without captures", "QCoro::Task<> f() {\n  co_await show(ctx, [](QorModal&) { return new QLabel; });\n}\n", [2]),
    ("named first",
     "QCoro::Task<> f() {\n  QorModal::Builder b = [name](QorModal& m) { return build(m, name); };\n"
     "  co_await show(ctx, std::move(b));\n}\n", []),
    ("a task named first",
     "QCoro::Task<> f() {\n  auto t = show(ctx, [name](QorModal& m) { return build(m, name); });\n  co_await std::move(t);\n}\n", []),
    ("the lambda is the coroutine",
     "void f() {\n  auto ask = [self]() -> QCoro::Task<> {\n    co_await self->load();\n  };\n}\n", []),
    ("inside a lambda that is the coroutine, not its statement",
     "void f() {\n  connect(b, &B::clicked, this, [this] { startDetached(run(this)); });\n"
     "  auto go = [this]() -> QCoro::Task<> { co_await load(); };\n}\n", []),
    ("subscripts and attributes",
     "QCoro::Task<> f() {\n  [[maybe_unused]] auto v = co_await get(list[0], map[key](1));\n}\n", []),
    ("in a comment or string", "QCoro::Task<> f() {\n  co_await log(\"[x] { }\"); // co_await g([x] {});\n}\n", []),
    ("nested lambdas are one report",
     "QCoro::Task<> f() {\n  co_await show(ctx, [](QorModal& m) {\n    connect(a, &A::b, &m, [&m] { m.close(); });\n"
     "    return w;\n  });\n}\n", [2]),
]


class AwaitLambdasTest(unittest.TestCase):
    def test_cases(self):
        for case, text, lines in CASES:
            with self.subTest(case):
                self.assertEqual([lam for _, lam in check_await_lambdas.check_text(text)], lines)

    def test_the_tree_check_fails_on_a_planted_statement(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            (root / "app").mkdir()
            (root / "app" / "good.cpp").write_text(CASES[7][1])
            run = lambda: subprocess.run([sys.executable, str(HERE / "check_await_lambdas.py"), str(root), "app"],
                                         capture_output=True, text=True)
            self.assertEqual(run().returncode, 0)
            (root / "app" / "bad.cpp").write_text(CASES[0][1])
            bad = run()
            self.assertEqual(bad.returncode, 1)
            self.assertIn("app/bad.cpp:2:", bad.stdout)


if __name__ == "__main__":
    unittest.main()
