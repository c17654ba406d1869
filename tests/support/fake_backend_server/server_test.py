#!/usr/bin/env python3
"""The local backend as tools/run starts it: a free port written to a file, the demo
league loaded, password sign-ins (the manager, the league admin), an insert that gets
its id and defaults, the backend's own errors for what the seed lacks,
a refused seed, and an end of its own once the process it watches is gone.

Usage: server_test.py <fake_backend_server> <demo_league.json>
"""
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

server, seed = sys.argv[1], sys.argv[2]
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def call(base, method, path, body=None, token=None):
    headers = {"apikey": "sb_publishable_local", "Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(base + path, data=data, method=method, headers=headers)
    try:
        with urllib.request.urlopen(request, timeout=5) as reply:
            return reply.status, json.loads(reply.read() or b"null")
    except urllib.error.HTTPError as e:
        return e.code, json.loads(e.read() or b"null")


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return False


with tempfile.TemporaryDirectory() as state:
    port_file = os.path.join(state, "port")
    watched = subprocess.Popen(["sleep", "30"])
    backend = subprocess.Popen(
        [server, "--port", "0", "--seed", seed, "--port-file", port_file, "--watch-pid", str(watched.pid)],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        check("the port file is written", wait_for(lambda: os.path.getsize(port_file) > 0
                                                    if os.path.exists(port_file) else False, 10))
        base = "http://127.0.0.1:%d" % int(open(port_file).read())

        status, session = call(base, "POST", "/auth/v1/token?grant_type=password",
                               {"email": "manager@demo.qorvane.test", "password": "demo-league"})
        check("the manager signs in", status == 200 and "access_token" in session)
        token = session.get("access_token") if isinstance(session, dict) else None
        status, board = call(base, "POST", "/rest/v1/rpc/fn_my_home_board", {}, token)
        check("the manager's home board", status == 200 and board.get("staff") is True)

        # Relative times were resolved once, at loading: every answer that
        # repeats Stage 4's start or line-up deadline says what its row says,
        # however often it is asked.
        stage4 = "40000000-0000-4000-8000-000000000004"
        status, stages = call(base, "GET", "/rest/v1/stages?select=race_date,lineup_deadline&id=eq." + stage4,
                              None, token)
        own = stages[0] if status == 200 and stages else {}
        status, cards = call(base, "POST", "/rest/v1/rpc/fn_stage_cards", {}, token)
        card = next((c for c in (cards or {}).get("cards", []) if c.get("id") == stage4), {}) \
            if isinstance(cards, dict) else {}
        status, desk = call(base, "POST", "/rest/v1/rpc/fn_team_race_desk",
                            {"p_team": "30000000-0000-4000-8000-000000000001", "p_stages": 3}, token)
        desk4 = next((d for d in (desk or {}).get("stages", []) if d.get("stage_id") == stage4), {}) \
            if isinstance(desk, dict) else {}
        time.sleep(1.1)
        status, again = call(base, "POST", "/rest/v1/rpc/fn_my_home_board", {}, token)
        lineup = board.get("lineup") or {}
        check("the stage's times are stored once", bool(own.get("race_date")) and bool(own.get("lineup_deadline")))
        check("the home board reads the stage's times",
              lineup.get("race_date") == own.get("race_date")
              and lineup.get("lineup_deadline") == own.get("lineup_deadline")
              and (again.get("lineup") or {}).get("lineup_deadline") == own.get("lineup_deadline"))
        check("the race desk reads the stage's times",
              desk4.get("race_date") == own.get("race_date")
              and desk4.get("lineup_deadline") == own.get("lineup_deadline"))
        check("the home's stage card reads the stage's times",
              not card or (card.get("starts_at") == own.get("race_date")
                           and card.get("lineup_deadline") == own.get("lineup_deadline")))

        status, session = call(base, "POST", "/auth/v1/token?grant_type=password",
                               {"email": "admin@demo.qorvane.test", "password": "demo-league"})
        check("the league admin signs in", status == 200 and "access_token" in session)
        admin = session.get("access_token") if isinstance(session, dict) else None
        admin_id = session.get("user", {}).get("id") if isinstance(session, dict) else None
        status, roles = call(base, "GET", "/rest/v1/rider_roles?select=role,scope_type&rider_id=eq.%s" % admin_id,
                             None, admin)
        check("the admin holds the league's admin role",
              status == 200 and {"role": "admin", "scope_type": "league"} in roles)

        # A new row gets its id and the seed's column defaults, as the database gives them;
        # a rider files an application only for themselves, and to a League team only
        # once a Zwift ID is linked.
        status, session = call(base, "POST", "/auth/v1/token?grant_type=password",
                               {"email": "newcomer@demo.qorvane.test", "password": "demo-league"})
        newcomer = session.get("access_token") if isinstance(session, dict) else None
        application = {"team_id": "30000000-0000-4000-8000-000000000005",
                       "rider_id": "60000000-0000-4000-8000-000000000003"}
        status, error = call(base, "POST", "/rest/v1/team_applications", application, newcomer)
        check("a League team refuses an application without a Zwift ID",
              status == 400 and isinstance(error, dict) and error.get("code") == "P0001"
              and "Link your Zwift ID" in error.get("message", ""))
        # A League team's invitation is no way round it: a yes is refused the same way.
        status, error = call(base, "POST", "/rest/v1/rpc/fn_answer_invite_ask",
                             {"p_expected": "34000000-0000-4000-8000-000000000002", "p_accept": True}, newcomer)
        check("a yes to a League team's ask is refused without a Zwift ID",
              status == 400 and isinstance(error, dict) and error.get("code") == "P0001"
              and "Link your Zwift ID" in error.get("message", ""))
        status, asks = call(base, "POST", "/rest/v1/rpc/fn_my_invite_asks", {}, newcomer)
        check("the refused ask is still open",
              status == 200 and "34000000-0000-4000-8000-000000000002" in [a.get("id") for a in asks])
        status, _ = call(base, "POST", "/rest/v1/rpc/fn_claim_my_zwift_id", {"p_zwift_id": 5550200}, newcomer)
        check("the newcomer links a Zwift ID", status == 200)
        # One application waits at a time: hers to Coastline Velo is withdrawn first.
        status, error = call(base, "POST", "/rest/v1/team_applications", application, newcomer)
        check("a second application while one waits is refused",
              status == 400 and isinstance(error, dict) and "pending application to Coastline Velo"
              in error.get("message", ""))
        status, _ = call(base, "PATCH", "/rest/v1/team_applications?rider_id=eq.60000000-0000-4000-8000-000000000003"
                         "&status=eq.pending", {"status": "withdrawn"}, newcomer)
        status, rows = call(base, "POST", "/rest/v1/team_applications", application, newcomer)
        status, rows = call(base, "GET", "/rest/v1/team_applications?select=id,status,created_at"
                            "&team_id=eq.30000000-0000-4000-8000-000000000005", None, newcomer)
        check("an inserted application has an id and its defaults",
              status == 200 and len(rows) == 1 and rows[0]["id"] and rows[0]["status"] == "pending"
              and rows[0]["created_at"])
        status, rows = call(base, "GET", "/rest/v1/team_applications?select=id"
                            "&team_id=eq.30000000-0000-4000-8000-000000000005", None, token)
        check("another rider reads none of her applications", status == 200 and rows == [])

        status, error = call(base, "POST", "/rest/v1/rpc/fn_not_in_the_demo", {}, token)
        check("an unknown procedure: 404 PGRST202", status == 404 and error.get("code") == "PGRST202")
        status, error = call(base, "GET", "/rest/v1/not_in_the_demo", None, token)
        check("an unknown table: 404 PGRST205", status == 404 and error.get("code") == "PGRST205")

        watched.kill()
        watched.wait()
        check("the backend ends once the watched process is gone",
              wait_for(lambda: backend.poll() is not None, 5))
    finally:
        if backend.poll() is None:
            backend.kill()
        backend.wait()
        if watched.poll() is None:
            watched.kill()

    bad_seed = os.path.join(state, "bad.json")
    with open(bad_seed, "w") as f:
        f.write("[not an object")
    refused = subprocess.run([server, "--port", "0", "--seed", bad_seed], capture_output=True, timeout=10)
    check("a seed that is not a JSON object is refused", refused.returncode == 2)

sys.exit(1 if failures else 0)
