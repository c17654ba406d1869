#!/usr/bin/env python3
"""The include check against small planted trees."""

import pathlib
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_includes  # noqa: E402

API = '#include "app/features/b/b_api.h"\n'
WIDGET = '#include <QWidget>\n'

# (case, files planted beside features a, b and c, whose DEPENDS are empty unless
# planted, and the faults expected: each a list of what one line must name; [] passes)
CASES = [
    ("a declared include", {"app/features/a/DEPENDS": "b\n", "app/features/a/x.cpp": API}, []),
    ("a declared include among comments", {
        "app/features/a/DEPENDS": "# the shop\n\n  b   # its records\n",
        "app/features/a/x.cpp": API,
    }, []),
    ("an undeclared include", {"app/features/a/x.cpp": API},
     [["app/features/a/x.cpp:1", "app/features/a/DEPENDS does not list b"]]),
    ("an include declared by another feature only", {
        "app/features/c/DEPENDS": "b\n",
        "app/features/a/views/x.h": "#pragma once\n" + API,
    }, [["app/features/a/views/x.h:2", "app/features/a/DEPENDS does not list b"]]),
    ("a feature's inner header", {
        "app/features/a/DEPENDS": "b\n",
        "app/features/a/x.cpp": '#include "app/features/b/models/y.h"\n',
    }, [["app/features/a/x.cpp:1", "app/features/b/b_api.h"]]),
    ("a cycle of two", {"app/features/a/DEPENDS": "b\n", "app/features/b/DEPENDS": "\n# back\na\n"},
     [["features form a cycle", "a -> b (app/features/a/DEPENDS:1)", "b -> a (app/features/b/DEPENDS:3)"]]),
    ("a cycle of three", {
        "app/features/a/DEPENDS": "b\n",
        "app/features/b/DEPENDS": "c\n",
        "app/features/c/DEPENDS": "a\n",
    }, [["features form a cycle", "app/features/a/DEPENDS:1", "app/features/b/DEPENDS:1",
         "app/features/c/DEPENDS:1"]]),
    ("a chain", {"app/features/a/DEPENDS": "b\nc\n", "app/features/b/DEPENDS": "c\n"}, []),
    ("an unknown feature", {"app/features/a/DEPENDS": "b\nshop\n"},
     [["app/features/a/DEPENDS:2", "shop is no feature"]]),
    ("itself", {"app/features/a/DEPENDS": "a\n"}, [["app/features/a/DEPENDS:1", "itself"]]),
    ("no DEPENDS", {"app/features/a/DEPENDS": None, "app/features/a/a_feature.cpp": ""}, [["app/features/a/DEPENDS: missing"]]),
    ("widgets in a core concern", {"app/core/league/board.h": WIDGET},
     [["app/core/league/board.h:1", "GUI-free"]]),
    ("widgets in a new core concern", {"app/core/rider/card.cpp": WIDGET},
     [["app/core/rider/card.cpp:1", "GUI-free"]]),
    ("widgets in a concern's views", {"app/core/league/views/board.h": WIDGET}, []),
    ("widgets in a nested concern's views", {"app/core/league/table/views/row.cpp": WIDGET}, []),
    ("a file named views in a concern", {"app/core/league/views.h": WIDGET},
     [["app/core/league/views.h:1", "GUI-free"]]),
    ("widgets in a folder still listed", {"app/core/widgets/button.h": WIDGET}, []),
    ("widgets in lib/base", {"lib/base/clock.h": WIDGET}, [["lib/base/clock.h:1", "GUI-free"]]),
    ("widgets in a feature", {"app/features/a/screens/s.cpp": WIDGET}, []),
]


class IncludeCheckTest(unittest.TestCase):
    def plant(self, files):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        root = pathlib.Path(tmp.name)
        base = {f"app/features/{n}/DEPENDS": "" for n in "abc"}
        base["qt/QtWidgets/QWidget"] = ""
        base.update(files)
        for rel, text in base.items():
            if text is None:
                continue
            path = root / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def test_cases(self):
        for case, files, expected in CASES:
            with self.subTest(case):
                root = self.plant(files)
                faults = check_includes.check(str(root), str(root / "qt"))
                self.assertEqual(len(faults), len(expected), faults)
                for words in expected:
                    self.assertTrue(any(all(w in f for w in words) for f in faults), (words, faults))

    def test_todays_gui_free_folders_stay_checked(self):
        # Every core folder the check held GUI-free before views/ existed still is.
        for folder in ("analytics", "calendar", "career", "config", "constants", "data", "errors", "feature",
                       "invites", "league", "lineups", "mail", "models", "roles", "services", "stages",
                       "standings", "team", "utils", "zwift"):
            with self.subTest(folder):
                self.assertTrue(check_includes.gui_free(f"app/core/{folder}/x/y.h"))


if __name__ == "__main__":
    unittest.main()
