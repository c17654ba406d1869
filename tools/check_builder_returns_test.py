#!/usr/bin/env python3
"""The string-builder return check against planted lambdas."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_builder_returns  # noqa: E402

# (case, a source text, the lines of the lambdas reported)
CASES = [
    ("a literal and a call", "auto k = [](int v) { return QStringLiteral(\"crop-\") + label(v); };\n", [1]),
    ("a local joined", "auto f = [](int v) {\n  const QString l = label(v);\n  return u\"x\" + l;\n};\n", [1]),
    ("joined with %", "auto f = [&] { return QString::number(n) % QLatin1Char('s'); };\n", [1]),
    ("a later return of several", "auto f = [](bool a) {\n  if (a) return QString();\n  return name + u'/';\n};\n",
     [1]),
    ("the type named", "auto k = [](int v) -> QString { return QStringLiteral(\"crop-\") + label(v); };\n", []),
    ("a comparison", "waitFor([&] { return location() == QStringLiteral(\"/zrl/\") + kNext; });\n", []),
    ("a count", "waitFor([&] { return rows(QStringLiteral(\"t\")).size() == before + 1; });\n", []),
    ("a conditional", "auto f = [](int n) { return n == 1 ? QStringLiteral(\"1 month\") : QString::number(n) + u\" m\"; };\n",
     []),
    ("joined inside a call", "auto r = [s, f](QString file) { return read(s, f + u'/' + file); };\n", []),
    ("numbers", "auto lerp = [t](float p, float q) { return float(p + (q - p) * t); };\nauto g = [](int i) { return i + 1; };\n",
     []),
    ("a nested lambda answers for itself",
     "auto f = [] {\n  auto g = [](int v) { return QStringLiteral(\"k-\") + key(v); };\n  return g;\n};\n", [2]),
    ("in a comment or string", "auto f = [] { return go(); }; // [] { return u\"a\" + b; }\n", []),
]


class BuilderReturnsTest(unittest.TestCase):
    def test_cases(self):
        for case, text, lines in CASES:
            with self.subTest(case):
                self.assertEqual(check_builder_returns.check_text(text), lines)

    def test_the_tree_check_fails_on_a_planted_lambda(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            (root / "app").mkdir()
            (root / "app" / "good.cpp").write_text(CASES[4][1])
            run = lambda: subprocess.run([sys.executable, str(HERE / "check_builder_returns.py"), str(root), "app"],
                                         capture_output=True, text=True)
            self.assertEqual(run().returncode, 0)
            (root / "app" / "bad.cpp").write_text(CASES[0][1])
            result = run()
            self.assertEqual(result.returncode, 1)
            self.assertIn("app/bad.cpp:1:", result.stdout)


if __name__ == "__main__":
    unittest.main()
