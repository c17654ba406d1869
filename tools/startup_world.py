"""The world a whole-process run of qor_app starts in, shared by the start-up
tools (tools/bench-startup, tools/startup-order): a private home, a private
Xvfb, the fake backend on loopback with the demo league, and for a signed-in
start a private D-Bus session bus with an unlocked gnome-keyring holding the
demo manager's session, saved through the app's own credential store.
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEMO_USER = ("manager@demo.qorvane.test", "demo-league")
PUBLISHABLE_KEY = "sb_publishable_bench"
DEMO_SEED = os.path.join(ROOT, "tests", "support", "fake_backend_server", "demo_league.json")
# The auth client's key: "sb-" + the first label of the backend's host + "-auth-token".
SESSION_KEY = "sb-127-auth-token"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Failed(Exception):
    pass


def sign_in(url):
    """A session from the fake backend for the demo league's manager, as the auth client saves it."""
    req = urllib.request.Request(
        f"{url}/auth/v1/token?grant_type=password",
        data=json.dumps({"email": DEMO_USER[0], "password": DEMO_USER[1]}).encode(),
        headers={"apikey": PUBLISHABLE_KEY, "Content-Type": "application/json"}, method="POST")
    with urllib.request.urlopen(req, timeout=10) as answer:
        return json.loads(answer.read())


class Processes:
    """Helpers this benchmark started (X server, backend, bus, keyring); ended in reverse order."""

    def __init__(self):
        self.procs = []

    def start(self, argv, **kw):
        p = subprocess.Popen(argv, **kw)
        self.procs.append(p)
        return p

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def start_xvfb(procs):
    read, write = os.pipe()
    procs.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    return f":{display}"


def start_backend(procs, server, seed, home):
    port = free_port()
    log_path = os.path.join(home, "fake_backend.log")
    with open(log_path, "w") as log:
        backend = procs.start([server, "--port", str(port), "--seed", seed], stdout=log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 10
    while "listening" not in open(log_path).read():
        if backend.poll() is not None or time.monotonic() > deadline:
            sys.exit("fake backend did not start: " + open(log_path).read().strip())
        time.sleep(0.02)
    return f"http://127.0.0.1:{port}"


def start_credential_store(procs, env):
    """A private session bus with an unlocked gnome-keyring on it; gives the bus address."""
    for tool in ("dbus-daemon", "gnome-keyring-daemon"):
        if not shutil.which(tool):
            raise Failed(f"{tool} is missing (tools/setup installs it)")
    bus = procs.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise Failed("dbus-daemon did not start")
    keyring_env = dict(env, DBUS_SESSION_BUS_ADDRESS=address)
    keyring = procs.start(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                          env=keyring_env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    keyring.stdin.write(b"bench-keyring")
    keyring.stdin.close()
    # The keyring is ready once it owns its name on the bus.
    deadline = time.monotonic() + 10
    while True:
        names = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.ListNames"], env=keyring_env, capture_output=True, text=True).stdout \
            if shutil.which("dbus-send") else ""
        if "org.freedesktop.secrets" in names or not shutil.which("dbus-send"):
            break
        if keyring.poll() is not None or time.monotonic() > deadline:
            raise Failed("gnome-keyring-daemon did not come up")
        time.sleep(0.05)
    return address


def private_home(prefix):
    """(home folder, environment) for runs that see nothing of this user's own settings, bus or display."""
    home = tempfile.mkdtemp(prefix=prefix)
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ)
    for k in ("DBUS_SESSION_BUS_ADDRESS", "QOR_QUIT_AFTER_FIRST_FRAME", "LD_PRELOAD", "WAYLAND_DISPLAY"):
        env.pop(k, None)
    env.update({
        "QOR_PUBLISHABLE_KEY": PUBLISHABLE_KEY,
        "HOME": home,
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
    })
    return home, env


def start_signed_in(procs, env, url, seeder):
    """A credential store holding the demo manager's session; gives the bus address to run the app with."""
    address = start_credential_store(procs, env)
    session = json.dumps(sign_in(url), separators=(",", ":"))
    seeded = subprocess.run([seeder, SESSION_KEY], input=session, env=dict(env, DBUS_SESSION_BUS_ADDRESS=address),
                            capture_output=True, text=True, timeout=30)
    if seeded.returncode != 0:
        raise Failed("the session could not be saved: " + seeded.stderr.strip())
    return address
