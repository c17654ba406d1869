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


# The demo league's local backend and app: the backend writes its port and
# waits for its run; the app waits until the test lets its run end.
FAKE_SERVER = r'''#!/usr/bin/env bash
while [ "$#" -gt 0 ]; do
  case "$1" in
    --port-file) echo 4321 > "$2"; shift ;;
    --watch-pid) watch="$2"; shift ;;
  esac
  shift
done
while kill -0 "$watch" 2>/dev/null; do sleep 0.05; done
'''

FAKE_APP = r'''#!/usr/bin/env bash
touch "$QOR_TEST_ROOT/started-$PPID"
while [ ! -e "$QOR_TEST_ROOT/end-$PPID" ]; do sleep 0.05; done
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


class LocalBackendLogTest(unittest.TestCase):
    """Two runs against the demo league at once: each names its own log, and the
    link always names a log whose run still goes."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = pathlib.Path(tmp.name) / 'clone'
        (self.root / 'tools').mkdir(parents=True)
        shutil.copy(HERE / 'run', self.root / 'tools' / 'run')
        (self.root / 'tools' / 'setup').write_text('#!/bin/sh\nexit 0\n')
        (self.root / 'tools' / 'setup').chmod(0o755)
        (self.root / 'CMakeLists.txt').write_text('set(QOR_BACKEND_URL "https://default.example")\n')
        self.build = self.root / 'build' / 'release'
        (self.build / 'bin').mkdir(parents=True)
        (self.build / 'tests' / 'support').mkdir(parents=True)
        (self.build / 'CMakeCache.txt').write_text(
            'QOR_BACKEND_URL:STRING=https://default.example\nQOR_BUILD_TESTS:BOOL=ON\n')
        for path, text in ((self.build / 'bin' / 'qor_app', FAKE_APP),
                           (self.build / 'tests' / 'support' / 'fake_backend_server', FAKE_SERVER)):
            path.write_text(text)
            path.chmod(0o755)
        bin_dir = pathlib.Path(tmp.name) / 'bin'
        bin_dir.mkdir()
        (bin_dir / 'cmake').write_text('#!/bin/sh\nexit 0\n')
        (bin_dir / 'cmake').chmod(0o755)
        self.env = dict(os.environ, PATH=f'{bin_dir}:{os.environ["PATH"]}', QOR_TEST_ROOT=str(self.root))
        self.env.pop('QOR_BACKEND_URL', None)

    def start(self):
        run = subprocess.Popen([str(self.root / 'tools' / 'run')], env=self.env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: run.poll() is None and run.kill())
        for _ in range(400):
            if (self.root / f'started-{run.pid}').exists():
                return run
            subprocess.run(['sleep', '0.02'])
        self.fail('the app did not start')

    def end(self, run):
        (self.root / f'end-{run.pid}').touch()
        out, err = run.communicate(timeout=30)
        self.assertEqual(run.returncode, 0, err)
        return out

    def linked(self):
        return os.readlink(self.build / 'local-backend.log')

    def test_the_link_goes_back_to_the_run_still_going(self):
        first = self.start()
        second = self.start()
        self.assertIn(f'-{second.pid}.log', self.linked())
        out = self.end(second)
        self.assertIn(f'-{first.pid}.log', self.linked())
        self.assertIn(f'-{second.pid}.log', out, 'a run prints its own log')
        for account in ('manager@', 'rider@', 'newcomer@', 'admin@', 'press@', 'suspended@'):
            self.assertIn(account, out)
        self.end(first)
        self.assertIn(f'-{first.pid}.log', self.linked())

    def test_an_earlier_run_ending_leaves_the_link_on_the_newer(self):
        first = self.start()
        second = self.start()
        self.end(first)
        self.assertIn(f'-{second.pid}.log', self.linked())
        self.end(second)


if __name__ == '__main__':
    unittest.main()
