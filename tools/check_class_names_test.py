#!/usr/bin/env python3
"""The class-name check against small planted trees."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_class_names  # noqa: E402

WIDGET = """#pragma once
namespace qor {
// A struct Row { in a comment is no definition; nor is "class Row {".
class Row : public QWidget {
  Q_OBJECT
 public:
  explicit Row(const QStringList& names, QWidget* parent = nullptr);
};
}  // namespace qor
"""

# (case, second file, whether it clashes with WIDGET's qor::Row)
CASES = [
    ("a struct of the same name", "namespace qor {\nstruct Row {\n  int a = 0;\n};\n}\n", True),
    ("a nested namespace spelled apart", "namespace qor::x {\nstruct Row {};\n}\nnamespace qor { namespace x {\nstruct Row {};\n} }\n", True),
    ("after an export macro and final", "namespace qor {\nclass QOR_EXPORT Row final : public Base<A, B> {};\n}\n", True),
    ("a union", "namespace qor {\nunion Row { int a; float b; };\n}\n", True),
    ("out of its namespace", "struct qor::Row {};\n", True),
    ("in an unnamed namespace", "namespace qor {\nnamespace {\nstruct Row {};\n}\n}\n", False),
    ("inside a function", "namespace qor {\nvoid f() {\n  struct Row { int a; };\n}\n}\n", False),
    ("in another namespace", "namespace qor::sponsors {\nstruct Row {};\n}\n", False),
    ("nested in a class", "namespace qor {\nclass Table {\n  struct Row {};\n};\n}\n", False),
    ("a declaration and uses", "namespace qor {\nclass Row;\nfriend class Row;\nvoid g(struct Row* r);\n}\n", False),
    ("an enum class", "namespace qor {\nenum class Row : int { a, b };\n}\n", False),
    ("a template parameter", "namespace qor {\ntemplate <class Row>\nstruct Holder { Row r; };\n}\n", False),
    ("a specialisation", "namespace qor {\ntemplate <>\nstruct Row<int> {};\n}\n", False),
    ("behind a preprocessor line", "#define MAKE struct Row {};\nnamespace qor {\nint Row = 0;\n}\n", False),
    ("in a raw string", 'namespace qor {\nconst char* s = R"(struct Row {};)";\n}\n', False),
]


class ClassNamesTest(unittest.TestCase):
    def plant(self, files):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        root = pathlib.Path(tmp.name)
        for rel, text in files.items():
            path = root / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def test_cases(self):
        for case, text, clashes in CASES:
            with self.subTest(case):
                root = self.plant({"app/core/row.h": WIDGET, "app/features/x/other.h": text})
                found = check_class_names.scan(root, ["app"])
                self.assertEqual("qor::Row" in found or "qor::x::Row" in found, clashes, found)

    def test_nested_in_two_classes_of_one_name(self):
        root = self.plant({
            "app/a.h": "namespace qor {\nclass Table {\n  struct Row {};\n};\n}\n",
            "app/b.cpp": "namespace qor {\nstruct Table {\n  struct Row {};\n};\n}\n",
        })
        self.assertEqual(sorted(check_class_names.scan(root, ["app"])), ["qor::Table", "qor::Table::Row"])

    def test_programs_are_checked_apart(self):
        # Two programs may each have their own qor::Row; one program may not have two.
        root = self.plant({"app/row.h": WIDGET, "host/row.h": WIDGET, "host/again.cpp": WIDGET})
        run = lambda *dirs: subprocess.run(
            [sys.executable, str(HERE / "check_class_names.py"), str(root), *dirs], capture_output=True, text=True)
        self.assertEqual(run("app", "--", "host/row.h").returncode, 0)
        clash = run("app", "--", "host")
        self.assertEqual(clash.returncode, 1)
        self.assertIn("host/again.cpp:4", clash.stdout)
        self.assertIn("host/row.h:4", clash.stdout)
        self.assertNotIn("app/row.h", clash.stdout)


if __name__ == "__main__":
    unittest.main()
