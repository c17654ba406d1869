#!/usr/bin/env python3
"""tools/run's build lock: two runs of one clone at once build once.

The script runs in a planted root with a stand-in setup, cmake and app, so
the test sees which of the two runs configured and built and what each said.
"""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent

FAKE_CMAKE = r'''#!/usr/bin/env bash
# Records each call; a build takes a moment and leaves the app behind.
echo "$$ $*" >> "$QOR_TEST_LOG"
build="$QOR_TEST_ROOT/build/release"
if [ "$1" = --preset ]; then
  mkdir -p "$build"
  echo 'QOR_BACKEND_URL:STRING=https://elsewhere.example' > "$build/CMakeCache.txt"
elif [ "$1" = --build ]; then
  touch "$QOR_TEST_ROOT/building"
  sleep 1.5
  mkdir -p "$build/bin"
  printf '#!/bin/sh\nexit 0\n' > "$build/bin/qor_app"
  chmod +x "$build/bin/qor_app"
fi
'''


class RunLockTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = pathlib.Path(tmp.name) / 'clone'
        (self.root / 'tools').mkdir(parents=True)
        shutil.copy(HERE / 'run', self.root / 'tools' / 'run')
        (self.root / 'tools' / 'setup').write_text('#!/bin/sh\nexit 0\n')
        (self.root / 'tools' / 'setup').chmod(0o755)
        (self.root / 'CMakeLists.txt').write_text('set(QOR_BACKEND_URL "https://default.example")\n')
        bin_dir = pathlib.Path(tmp.name) / 'bin'
        bin_dir.mkdir()
        (bin_dir / 'cmake').write_text(FAKE_CMAKE)
        (bin_dir / 'cmake').chmod(0o755)
        self.log = pathlib.Path(tmp.name) / 'cmake.log'
        self.env = dict(os.environ, PATH=f'{bin_dir}:{os.environ["PATH"]}', QOR_TEST_LOG=str(self.log),
                        QOR_TEST_ROOT=str(self.root))
        self.env.pop('QOR_BACKEND_URL', None)

    def start(self):
        return subprocess.Popen([str(self.root / 'tools' / 'run')], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def test_a_second_run_waits_for_the_first_build_and_does_not_build(self):
        first = self.start()
        # The second starts while the first is inside its build.
        for _ in range(200):
            if (self.root / 'building').exists():
                break
            subprocess.run(['sleep', '0.02'])
        second = self.start()
        _, first_err = first.communicate(timeout=30)
        _, second_err = second.communicate(timeout=30)
        self.assertEqual(first.returncode, 0, first_err)
        self.assertEqual(second.returncode, 0, second_err)
        calls = self.log.read_text().splitlines()
        self.assertEqual(sum(' --build ' in f' {c} ' for c in calls), 1, calls)
        self.assertEqual(sum('--preset release' in c and '--build' not in c for c in calls), 1, calls)
        self.assertIn('waiting for it to finish', second_err)
        self.assertIn('starting without building', second_err)
        self.assertNotIn('waiting', first_err)

    def test_a_run_alone_builds_and_leaves_the_lock_free(self):
        run = self.start()
        _, err = run.communicate(timeout=30)
        self.assertEqual(run.returncode, 0, err)
        again = self.start()
        _, err = again.communicate(timeout=30)
        self.assertEqual(again.returncode, 0, err)
        self.assertNotIn('waiting', err)
        calls = self.log.read_text().splitlines()
        self.assertEqual(sum(' --build ' in f' {c} ' for c in calls), 2, calls)


if __name__ == '__main__':
    unittest.main()
