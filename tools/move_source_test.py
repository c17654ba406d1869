#!/usr/bin/env python3
"""The move script on a small planted git tree."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import move_source  # noqa: E402

HEADER = '#pragma once\n\n#include "lib/base/clock.h"\n\nnamespace qor {\nstruct ShellFooterNames {};\n}\n'
SOURCE = '#include "app/core/widgets/shell_names.h"\n\n#include <QString>\n'
TREE = {
    'app/core/widgets/shell_names.h': HEADER,
    'app/core/widgets/shell_names.cpp': SOURCE,
    'tests/app/core/widgets/shell_names_test.cpp': '#include "app/core/widgets/shell_names.h"\n',
    'app/features/mail/mail_screen.cpp':
        '#include "app/core/widgets/shell_names.h"\n#  include  "app/core/widgets/shell_names.h"\n'
        '#include "app/core/widgets/shell_names_extra.h"\n#include "app/core/widgets/shell.h"\n'
        '// see "app/core/widgets/shell_names.h"\n',
    'bench/shell_bench.cpp': '#include "app/core/widgets/shell_names.h"\n',
    'fuzz/names_fuzz.cpp': '#include "app/core/widgets/shell_names.h"\n',
    'tools/gallery/entries/shell_entry.cpp': '#include "app/core/widgets/shell_names.h"\n',
    'tools/other/left.cpp': '#include "app/core/widgets/shell_names.h"\n',
    'tests/CMakeLists.txt': 'target_sources(t PRIVATE app/core/widgets/shell_names.cpp)\n',
    'app/core/widgets/shell_names_extra.h': '#pragma once\n',
}
NEW = 'app/core/shell/shell_footer_names'


class MoveSourceTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = pathlib.Path(tmp.name)
        for rel, text in TREE.items():
            path = self.root / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        git = lambda *a: subprocess.run(['git', *a], cwd=self.root, check=True, capture_output=True)
        git('init', '-q')
        git('add', '.')
        git('-c', 'user.name=t', '-c', 'user.email=t@t', 'commit', '-qm', 'tree')

    def read(self, rel):
        return (self.root / rel).read_text()

    def test_moves_the_pair_and_its_test_and_rewrites_every_include(self):
        moves, changed, mentions = move_source.move(self.root, 'app/core/widgets/shell_names.h', NEW)
        self.assertEqual(moves, [
            ('app/core/widgets/shell_names.h', NEW + '.h'),
            ('app/core/widgets/shell_names.cpp', NEW + '.cpp'),
            ('tests/app/core/widgets/shell_names_test.cpp', 'tests/' + NEW + '_test.cpp'),
        ])
        self.assertEqual(self.read(NEW + '.h'), HEADER)
        self.assertEqual(self.read(NEW + '.cpp'), SOURCE.replace('widgets/shell_names.h', 'shell/shell_footer_names.h'))
        self.assertEqual(self.read('tests/' + NEW + '_test.cpp'), f'#include "{NEW}.h"\n')
        self.assertEqual(self.read('app/features/mail/mail_screen.cpp'),
                         f'#include "{NEW}.h"\n#  include  "{NEW}.h"\n'
                         '#include "app/core/widgets/shell_names_extra.h"\n#include "app/core/widgets/shell.h"\n'
                         '// see "app/core/widgets/shell_names.h"\n')
        for rel in ('bench/shell_bench.cpp', 'fuzz/names_fuzz.cpp', 'tools/gallery/entries/shell_entry.cpp'):
            self.assertEqual(self.read(rel), f'#include "{NEW}.h"\n', rel)
        self.assertEqual(self.read('tools/other/left.cpp'), TREE['tools/other/left.cpp'])
        self.assertNotIn('tools/other/left.cpp', changed)
        self.assertEqual(mentions, ['tests/CMakeLists.txt: names app/core/widgets/shell_names.cpp'])
        status = subprocess.run(['git', 'status', '--porcelain'], cwd=self.root, capture_output=True,
                                text=True).stdout.splitlines()
        # Everything moved or rewritten is staged; the header's history follows it.
        self.assertIn(f'R  app/core/widgets/shell_names.h -> {NEW}.h', status)
        self.assertFalse([line for line in status if line[1] != ' '], status)

    def test_refuses_what_it_cannot_move(self):
        cases = [
            ('a missing pair', 'app/core/widgets/nothing', NEW),
            ('onto a file', 'app/core/widgets/shell_names', 'app/core/widgets/shell_names_extra'),
            ('onto itself', 'app/core/widgets/shell_names.cpp', 'app/core/widgets/shell_names'),
        ]
        for case, src, dst in cases:
            with self.subTest(case):
                with self.assertRaises(SystemExit):
                    move_source.move(self.root, src, dst)
                self.assertEqual(self.read('app/features/mail/mail_screen.cpp'),
                                 TREE['app/features/mail/mail_screen.cpp'])
                self.assertTrue((self.root / 'app/core/widgets/shell_names.h').is_file())


if __name__ == '__main__':
    unittest.main()
