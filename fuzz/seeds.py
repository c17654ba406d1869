#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are small files taken from the demo league
(tests/support/fake_backend_server/demo_league.json) and from the shapes the
tests use: links, frames, answers, rows, preference files and socket frames.
Findings that were fixed live beside them as "finding-*" files and are kept
when the seeds are written again.

Usage: fuzz/seeds.py   (from anywhere; rewrites every seed-* file)
"""

import json
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, 'fuzz', 'corpus')
DEMO = os.path.join(ROOT, 'tests', 'support', 'fake_backend_server', 'demo_league.json')
MAX_SEED = 4096


def compact(value):
    return json.dumps(value, separators=(',', ':'), ensure_ascii=False).encode('utf-8')


class Corpus:
    def __init__(self, target):
        self.dir = os.path.join(CORPUS, target)
        os.makedirs(self.dir, exist_ok=True)
        for name in os.listdir(self.dir):
            if name.startswith('seed-'):
                os.remove(os.path.join(self.dir, name))
        self.names = set()

    def add(self, name, data):
        if isinstance(data, str):
            data = data.encode('utf-8')
        if len(data) > MAX_SEED:
            return
        name = re.sub(r'[^A-Za-z0-9_.-]+', '-', name)[:60]
        base, n = name, 2
        while name in self.names:
            name = f'{base}-{n}'
            n += 1
        self.names.add(name)
        with open(os.path.join(self.dir, 'seed-' + name), 'wb') as f:
            f.write(data)


def test_links():
    """The qor:// links the tests use."""
    pattern = re.compile(r'"(qor://[^"\\]*(?:\\.[^"\\]*)*)"')
    links = set()
    for folder, _, files in os.walk(os.path.join(ROOT, 'tests')):
        for name in files:
            if name.endswith('.cpp'):
                with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
                    links.update(m.group(1) for m in pattern.finditer(f.read()) if '\\' not in m.group(1))
    return sorted(links)


def deep_links(demo):
    c = Corpus('deep_links')
    for i, link in enumerate(test_links()):
        c.add(f'link-{i}', link)
    for route in ['/', '/mail?thread=abc', '/mail?folder=inbox&case=ticket_x:ab-12', '/race-day/zrl/r1?tab=x',
                  '/settings/privacy', '/calendar?date=2026-05-01', '/stage/st-3?tab=2&team=t1',
                  '/rider-cv/r-5', '/peloton?rider=p7&team=t2', '/a%2Fb/./c', '/mail/', '/x?a=%ZZ', '/%C3%A9t%C3%A9',
                  '/transfer-market?tab=1&inbox=2&outgoing=3', '/briefing/stage/s-1']:
        c.add('route' + route, route)
    stage = demo['tables']['stages'][0]['id']
    c.add('open-stage', f'qor://open?route=%2Fstage%2F{stage}%3Ftab%3Dresults')


def realtime_frames(demo):
    c = Corpus('realtime_frames')
    topic = 'realtime:room'

    def frame(event, payload, ref=None, join_ref='1', topic=topic):
        return compact({'topic': topic, 'event': event, 'payload': payload, 'ref': ref, 'join_ref': join_ref})

    joined = frame('phx_reply', {'status': 'ok', 'response': {'postgres_changes': [
        {'id': 11, 'event': '*', 'schema': 'public', 'table': 'mail', 'filter': ''},
        {'id': 12, 'event': 'INSERT', 'schema': 'public', 'table': 'news', 'filter': 'id=eq.1'}]}}, ref='1')
    mail = (demo['tables'].get('team_applications') or [{}])[0]
    change = frame('postgres_changes', {'ids': [11, 12], 'data': {
        'schema': 'public', 'table': 'mail', 'commit_timestamp': '2026-03-20T10:00:00.123456Z',
        'type': 'INSERT', 'columns': [{'name': 'id', 'type': 'uuid'}], 'record': mail, 'old_record': {},
        'errors': None}}, join_ref=None)
    state = frame('presence_state', {'me': {'metas': [{'phx_ref': 'F1', 'online_at': '2026-03-20T10:00:00Z'}]},
                                     'other': {'metas': [{'phx_ref': 'F2'}]}}, join_ref=None)
    diff = frame('presence_diff', {'joins': {'third': {'metas': [{'phx_ref': 'F3'}]}},
                                   'leaves': {'other': {'metas': [{'phx_ref': 'F2'}]}}}, join_ref=None)
    broadcast = frame('broadcast', {'type': 'broadcast', 'event': 'cursor', 'payload': {'x': 1, 'y': 2.5}},
                      join_ref=None)
    error = frame('phx_error', {'reason': 'boom'})
    close = frame('phx_close', {})
    heartbeat = frame('phx_reply', {'status': 'ok', 'response': {}}, ref='2', join_ref=None, topic='phoenix')
    refused = frame('phx_reply', {'status': 'error', 'response': {'reason': 'Unauthorized: token expired'}}, ref='1')
    mismatch = frame('phx_reply', {'status': 'ok', 'response': {'postgres_changes': [
        {'id': 1e20, 'event': '*', 'schema': 'public', 'table': 'mail', 'filter': ''}]}}, ref='1')
    system = frame('system', {'status': 'ok', 'message': 'Subscribed to PostgreSQL', 'extension': 'postgres_changes'},
                   join_ref=None)
    lines = lambda *frames: b'\n'.join(frames)
    c.add('joined-change', lines(joined, change))
    c.add('joined-presence', lines(joined, state, diff, broadcast))
    c.add('joined-error-wait-rejoin', lines(joined, error, b'!wait', b'!wait'))
    c.add('joined-close', lines(joined, system, close, heartbeat))
    c.add('refused', lines(refused, b'!close', b'!wait', joined))
    c.add('mismatch', lines(mismatch))
    c.add('reconnect', lines(joined, b'!close', b'!wait', b'!open', joined, change))
    c.add('not-a-message', b'[1,2,3]\n{"topic":1}\nnull')


def auth_answers(demo):
    c = Corpus('auth_answers')
    user = {'id': 'user-1', 'aud': 'authenticated', 'role': 'authenticated', 'email': 'rider@example.com',
            'email_confirmed_at': '2025-12-01T10:00:00.123456Z', 'app_metadata': {'provider': 'email'},
            'user_metadata': {}, 'identities': [], 'created_at': '2025-11-30T09:00:00Z',
            'updated_at': '2025-12-01T10:00:00Z'}
    session = {'access_token': 'a', 'token_type': 'bearer', 'expires_in': 3600, 'refresh_token': 'r', 'user': user}
    c.add('session', compact(session))
    c.add('session-expires-at', compact(dict(session, expires_at=1774000000)))
    c.add('wrapped', compact({'session': session, 'user': user}))
    c.add('bare-user', compact({'user': user}))
    c.add('user', compact(user))
    c.add('expires-text', b'{"access_token":"a","refresh_token":"r","expires_in":"3600"}')
    c.add('expires-huge', b'{"access_token":"a","refresh_token":"r","expires_in":1e20,"expires_at":9007199254740993}')
    c.add('error-api', b'{"code":"invalid_credentials","message":"Invalid login credentials"}')
    c.add('error-legacy', b'{"code":400,"error_code":"weak_password","msg":"Password is too weak",'
                          b'"weak_password":{"reasons":["length","characters"]}}')
    c.add('error-oauth', b'{"error":"invalid_grant","error_description":"Refresh Token Not Found"}')
    c.add('fragment', b'access_token=t&refresh_token=r&expires_in=3600&expires_at=1774000000&token_type=bearer')
    c.add('fragment-error', b'error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid')
    for account in demo.get('users', [])[:2]:
        c.add('demo-user', compact({k: v for k, v in account.items() if k != 'password'}))


def league_rows(demo):
    c = Corpus('league_rows')
    for table, rows in demo['tables'].items():
        if not isinstance(rows, list) or not rows:
            continue
        c.add(f'{table}-rows', compact(rows[:2]))
        c.add(f'{table}-row', compact(rows[0]))
    for name, answer in demo['rpc'].items():
        c.add(f'rpc-{name}', compact(answer))
    for name, cases in demo['rpc_cases'].items():
        for case in cases[:2]:
            c.add(f'rpc-{name}', compact(case.get('result')))
    c.add('numbers-out-of-range', b'{"position":1e20,"total_points":-9223372036854775809,"roster_size":2147483648,'
                                  b'"tier":9007199254740993,"slot":-1e308,"weight":"12"}')


def kit_identity(demo):
    c = Corpus('kit_identity')
    for team in demo['tables']['teams']:
        design = team.get('card_design')
        if isinstance(design, dict):
            c.add(f'design-{team.get("tag", "team")}', compact(design))
            c.add(f'row-{team.get("tag", "team")}', compact(team))
    c.add('kit-layered', compact({
        'colors': {'primary': '#1565C0', 'secondary': '#FFC107', 'accent': '#FFFFFF'},
        'kit': {'template': 'layered', 'zones': {'body': 'secondary'},
                'layers': {'parts': [{'part': 'sleeves', 'slot': 'accent'}]},
                'sponsors': [{'text': 'Harbour', 'slot': 'accent', 'size': 1.5}],
                'params': {'angle': 45, 'size': 3000000000, 'stripes': 1e20}},
        'crest': {'shape': 'shield', 'icon': 'bolt'}, 'founded_year': 2021, 'tag': 'HBF'}))
    c.add('kit-zwift', b'{"kit":{"zwift_kit_id":"zwift-kit-1"},"colors":{"primary":"#000000"}}')


def kit_v3(demo):
    c = Corpus('kit_v3')
    for team in demo['tables']['teams']:
        design = team.get('card_design')
        kit = design.get('kit') if isinstance(design, dict) else None
        if isinstance(kit, dict) and isinstance(kit.get('v3'), dict):
            c.add(f'design-{team.get("tag", "team")}', compact(kit['v3']))
    c.add('every-key', compact({
        'pattern': 'side_panels', 'colors': ['#0a1b2c', 'ffffff', '#C9A227', '#151515'], 'accent': '#FF2E93',
        'angle': -30, 'scale': 1.234, 'density': 0.255, 'seed': 42, 'solid_sleeves': True,
        'chest': 'crest', 'back': 'abbr'}))
    c.add('out-of-range', b'{"pattern":"waves","colors":["#000001","-FFFFF","+12345","#000004","#000005"],'
                          b'"angle":1e300,"scale":0,"density":-1e308,"seed":1e20}')
    c.add('wrong-types', b'{"pattern":"camo","colors":["#000001","#000002"],"angle":"30","seed":[1]}')
    c.add('in-a-kit', b'{"source":"custom","v3":{"pattern":"stars","colors":["#000000","#FFFFFF"],"accent":7}}')


def prefs_file(demo):
    c = Corpus('prefs_file')
    c.add('moments', compact({
        'qor_moments_tenure:u1:t1': json.dumps({'full': True, 'r0': 3, 'r': 14, 's': ['s1', 's2']}),
        'qor_moments_farewell:u1': json.dumps({'t': 't1', 'n': 'Harbour Flyers', 's': 2, 'r': 11}),
        'qor_moments_seen': ['welcome:u1'],
        'qor_moments_away': json.dumps([{'key': 'k1', 'title': 'Stage 3 results', 'at': '2026-03-20T10:00:00Z'}]),
        'qor_moments_mem:standings': json.dumps({'a': 3, 'b': 2.5}),
        'qor_moments_last_open': '2026-03-19T18:00:00',
    }))
    c.add('profile', compact({
        'team_context_profile_v1_u1': json.dumps({'display_name': 'Mara Lind', 'league_roles': ['admin'],
                                                  'team_id': 't1', 'avatar_url': 'https://x.example/a.png'}),
        'app_flags.v1': json.dumps({'zrl': True, 'photoreal': False}),
        'qor.pending_invite': 'ABCD2345',
        'qor_theme_mode': 'dark',
    }))
    c.add('numbers', b'{"a":9007199254740993,"b":1e20,"c":-0.5,"d":[1,"x"],"e":null,'
                     b'"qor_moments_tenure:u1:t1":"{\\"full\\":true,\\"r0\\":-9223372036854775808,\\"r\\":5}",'
                     b'"qor_moments_farewell:u1":"{\\"t\\":\\"t1\\",\\"r\\":2147483648}"}')
    c.add('not-an-object', b'[1,2,3]')
    c.add('empty', b'{}')


def instance_socket(demo):
    c = Corpus('instance_socket')
    magic = 0x48524F51

    def frame(op, payload=b''):
        return struct.pack('<III', magic, op, len(payload)) + payload

    find = frame(1, 'QorvaneDizuroWindow'.encode() + b'\0' + 'Qorvane Dizuro'.encode())
    link = b'qor://open?route=%2Fmail%3Fthread%3Dabc\0'
    c.add('find-copy', find + frame(2, struct.pack('<I', 0x402) + link))
    c.add('find-show', find + frame(3) + frame(4, b'\2') + frame(5))
    c.add('callback', find + frame(2, struct.pack('<I', 0x402) + b'qor://auth/callback?code=abc\0'))
    c.add('wrong-id', find + frame(2, struct.pack('<I', 7) + link))
    c.add('answers', frame(1, b'\1') + frame(2, struct.pack('<q', 1)) + frame(3, b'\1'))
    c.add('bad-magic', b'QORX' + frame(1, b'a\0b')[4:])
    c.add('incomplete', frame(2, struct.pack('<I', 0x402) + link)[:-5])


def error_bodies(demo):
    c = Corpus('error_bodies')
    c.add('rest', b'{"code":"PGRST205","message":"Could not find the table \'public.x\' in the schema cache",'
                  b'"details":null,"hint":"Perhaps you meant the table \'public.y\'"}')
    c.add('rest-raise', b'{"code":"P0001","message":"caller 6000 is not owner of club 3000","details":"","hint":null}')
    c.add('rest-permission', b'{"code":"42501","message":"permission denied for table teams"}')
    c.add('auth', b'{"code":400,"error_code":"weak_password","msg":"Password is too weak",'
                  b'"weak_password":{"reasons":["length"]}}')
    c.add('storage', b'{"statusCode":"413","error":"Payload too large","message":"File too large: max 5 MB"}')
    c.add('function', b'{"error":"rate_limited","retry_after":30}')
    c.add('proxy-html', b'<html><head><title>502 Bad Gateway</title></head>\n<body>nginx</body></html>')
    c.add('content-range', b'0-24/573')
    c.add('content-range-star', b'*/1e20')
    c.add('jwt', b'{"code":"PGRST301","message":"JWT expired"}')


def standings_bytes(demo):
    c = Corpus('standings_bytes')
    season = {'season_id': 's1', 'name': 'Spring', 'status': 'active', 'phase': 'in_play',
              'start_date': '2026-01-05T18:00:00+00:00', 'next_stage_at': '2026-03-01T19:00:00Z'}
    team = {'team_id': 't1', 'team_name': 'Alpha', 'total_points': 120, 'position': 1, 'division_id': 'd1'}
    rider = {'rider_id': 'r1', 'display_name': 'Zo\u00eb \U0001F6B4', 'avatar_url': None, 'jersey': 'yellow',
             'total_value': 333.3333333333333, 'position': 1, 'complete': False, 'division_id': 'd1'}
    answer = {'season': season, 'divisions': [{'id': 'd1', 'name': 'Pro', 'tier': 1}], 'my_division_id': 'd1',
              'division_id': 'd1', 'teams': [team, {'team_name': 'no id'}], 'yellow': [rider], 'green': [rider],
              'red': [], 'team_count': 2, 'rider_count': 1}
    c.add('answer', compact(answer))
    c.add('answer-ascii', json.dumps(answer, separators=(',', ':'), ensure_ascii=True))
    c.add('answer-spaced', json.dumps(answer, indent=2))
    c.add('escapes', b'{"teams":[{"team_id":"t\\"1","team_name":"\\ud83d\\ude00\\u00e9\\n\\/"}],'
                     b'"division_id":"\\udc00"}')
    c.add('numbers', b'{"team_count":-0,"rider_count":1.5e1,"teams":[{"team_id":"t","total_points":999999999999999999,'
                     b'"position":-2147483649.5}],"yellow":[{"rider_id":"r","total_value":-0.0}]}')
    c.add('repeated', b'{"teams":[{"team_id":"a","team_id":"b"}],"x":1,"x":2}')
    c.add('wrong-type', b'{"teams":[{"team_id":"t","position":"1"}],"season":{"season_id":"s","name":3}}')


def demo_parts():
    """The demo league's further seed files (demo_league.d/*.json), by name."""
    folder = os.path.join(os.path.dirname(DEMO), 'demo_league.d')
    parts = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith('.json'):
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                parts[name[:-5]] = json.load(f)
    return parts


def tables_named(demo, parts, *names):
    """Rows of the named tables from the demo league and its further files."""
    out = []
    for source in [demo] + list(parts.values()):
        for name in names:
            rows = source.get('tables', {}).get(name)
            if isinstance(rows, list):
                out.extend(rows)
    return out


def rpc_answers(demo, parts, name):
    out = []
    for source in [demo] + list(parts.values()):
        if name in source.get('rpc', {}):
            out.append(source['rpc'][name])
        for case in source.get('rpc_cases', {}).get(name, []):
            out.append(case.get('result'))
    return [a for a in out if a is not None]


def mail_records(demo, parts):
    c = Corpus('mail_records')
    sender = {'kind': 'club', 'id': 'c1', 'name': 'Ridge Runners', 'tag': 'RDG'}
    mail = {'kind': 'mail', 'case_key': 'mail:1', 'category': 'race', 'kind_tag': 'briefing', 'sender': sender,
            'subject': 'Stage 3 briefing', 'preview': 'Attack on the **Epic KOM**',
            'body': 'Attack on the **Epic KOM** with #sprint and @anna_b, then `regroup`. '
                    'See [the plan](https://example.org/plan).',
            'event_at': '2026-03-10T12:00:00Z', 'unread': True, 'starred': False}
    c.add('mail', compact(mail))
    c.add('mails', compact([mail, dict(mail, case_key='mail:2', body=None, subject='Offer')]))
    for team in demo['tables'].get('teams', [])[:3]:
        c.add('team-mail', compact(dict(mail, sender=dict(sender, name=team.get('name'), id=team.get('id')))))
    c.add('hostile-body', compact(dict(mail, body='**a' * 300 + '[' * 300 + '`' * 100 + '<img src=file:///x>')))
    c.add('plain-text', 'A <b>B</b><img src=x> **bold** *it* [l](http://x) #tag @mention `code`')
    c.add('wrong-types', b'{"case_key":1,"subject":["x"],"body":{"a":1},"sender":"club","unread":"yes"}')


def race_plan(demo, parts):
    c = Corpus('race_plan')
    for i, row in enumerate(tables_named(demo, parts, 'team_stage_plans')[:6]):
        c.add(f'plan-row-{i}', compact(row))
        for key in ('draft', 'published', 'plan'):
            if isinstance(row.get(key), dict):
                c.add(f'plan-{key}-{i}', compact(row[key]))
    for i, answer in enumerate(rpc_answers(demo, parts, 'fn_stage_briefing_facts')[:4]):
        c.add(f'briefing-facts-{i}', compact(answer))
    c.add('hostile-notes', compact({'notes': '**a' * 400, 'strategy': '[' * 500 + '](https://x.io)',
                                    'phases': [{'name': 'P', 'note': '*' * 300}],
                                    'key_moments': [{'description': '`a' * 200}]}))
    c.add('links', compact({'stage': {'stage_id': 's'}, 'divisions': [
        {'division_id': 'd', 'zp_event_id': ' 12345 ', 'zwift_event_url': 'https://user:pw@evil.example/'},
        {'division_id': 'e', 'zp_event_id': 1e20, 'zwift_event_url': 'https://zwift.com.evil.example/'}]}))


def season_admin(demo, parts):
    c = Corpus('season_admin')
    for i, row in enumerate(tables_named(demo, parts, 'seasons')[:6]):
        c.add(f'season-{i}', compact(row))
        template = (row.get('config') or {}).get('calendar_template') if isinstance(row.get('config'), dict) else None
        if isinstance(template, dict):
            c.add(f'calendar-{i}', compact(template))
    for i, row in enumerate(tables_named(demo, parts, 'divisions')[:4]):
        c.add(f'division-{i}', compact(row))
    for i, row in enumerate(tables_named(demo, parts, 'league_settings')[:1]):
        c.add(f'league-clock-{i}', compact(row))
    c.add('stages', compact(tables_named(demo, parts, 'stages')[:10]))
    c.add('calendar', compact({'first_race': '2027-03-03', 'weekdays': [0, 3, 3, 9.5, 7], 'local_time': '7:05',
                               'skip_dates': ['2027-03-10', 'soon'], 'deadline_hours': '1e99',
                               'plan': [{'type': 'hilly', 'route_id': 1e30, 'laps': -2}, 5],
                               'mix': {'flat': -1, 'hilly': 1e20}, 'distance_km': [25, 'x']}))
    c.add('readiness', compact({'ready': True, 'status': 'registration', 'stage_total': 1e300,
                                'checks': [{'key': 'stages', 'ok': False, 'level': 'error', 'step': 4.9},
                                           {'key': 'hold', 'step': -1e300}]}))
    c.add('answers', compact({'state': 'pending', 'promoted': 9e18, 'relegated': -3, 'changed': 2,
                              'errors': [{'stage_number': 4, 'error': 'no route'}, {'phase': 'lock'}, 'x'],
                              'stages': [{'slot': '7', 'race_date': '2027-03-03T19:00:00Z'}],
                              'tier': 4294967296, 'prize_pool': 1.5e308}))


def lineup_board(demo, parts):
    c = Corpus('lineup_board')
    for i, row in enumerate(tables_named(demo, parts, 'lineup_boards')[:6]):
        c.add(f'board-{i}', compact(row))
        if isinstance(row.get('board'), dict):
            c.add(f'board-answer-{i}', compact(row['board']))
    for i, answer in enumerate(rpc_answers(demo, parts, 'fn_stage_my_status')[:3]):
        c.add(f'my-status-{i}', compact(answer))
    riders = [{'rider_id': r, 'name': n, 'availability': {'effective': a}, 'pick': p}
              for r, n, a, p in [('a', 'Ada', 'yes', {'slot': 1}), ('b', 'Bo', 'no', {'slot': 2}),
                                 ('c', 'Cy', 'maybe', {'reserve': True}), ('d', 'Dee', 'injured', None)]]
    c.add('limits-out-of-range', compact({'stage_id': 's', 'team_id': 't', 'riders': riders,
                                          'limits': {'starters': 9223372036854775807,
                                                     'reserves': -9223372036854775808}}))
    c.add('zrl-context', compact({'target_id': 'z', 'caps': {'starters': 1e20, 'reserves': '3'},
                                  'rule': {'format': 'race_of_truth', 'min_starters': -9223372036854775808,
                                           'wanted_roles': ['leader', 'road_captain']},
                                  'riders': [dict(r, availability=r['availability']['effective']) for r in riders]}))


def stage_results(demo, parts):
    c = Corpus('stage_results')
    for table in ('stage_results', 'stage_divisions', 'team_standings', 'jersey_standings', 'zwift_routes',
                  'zwift_route_segments', 'stages'):
        rows = tables_named(demo, parts, table)
        if rows:
            c.add(f'{table}-rows', compact(rows[:6]))
            c.add(f'{table}-row', compact(rows[0]))
    c.add('numbers-out-of-range', compact([
        {'id': 'a', 'rider_id': 'r', 'team_id': 't', 'stage_points': 9223372036854775807, 'position': 1e20,
         'division_position': -1e300, 'finish_time_ms': 1e30, 'time_seconds': 1e300, 'laps': 9223372036854775807,
         'zp_event_id': 1e20, 'division_id': 'd', 'jersey': 'yellow'},
        {'id': 'b', 'rider_id': 'r', 'team_id': 't', 'stage_points': -9223372036854775808, 'position': '3',
         'zp_event_id': True, 'division_id': 'd', 'total_points': 9223372036854775807}]))


def deck_hub_frames(demo):
    c = Corpus('deck_hub_frames')
    nonce = '0123456789abcdef' * 2
    c.add('hello', compact({'type': 'hello', 'protocol': 1, 'prefix': 'deck_aaaa', 'nonce_p': nonce}))
    c.add('auth', compact({'type': 'auth', 'mac': 'AB' * 32}))
    c.add('select', compact({'type': 'select', 'rk': 'r1'}))
    c.add('select-null', compact({'type': 'select', 'rk': None}))
    c.add('press', compact({'type': 'press', 'action': 'open.cockpit'}))
    c.add('selftest', compact({'type': 'selftest', 'label': 'Deck self test'}))
    c.add('keys', compact({'keys': [{'id': 1, 'prefix': 'deck_aaaa', 'hash': 'A' * 64, 'label': 'Desk'},
                                    {'prefix': 'deck_bbbb', 'hash': 'b' * 63, 'label': None}]}))
    c.add('request', 'GET /qor-deck?v=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n'
                     'Connection: Upgrade\r\nOrigin: null\r\n\r\n')


def live_frames(demo):
    c = Corpus('live_frames')
    base = {'v': 1, 'type': 'frame', 'seq': 12, 'ts': 1767000000000, 'race': {'kind': 'zrl', 'id': ''}}
    c.add('frame', compact(dict(base, riders=[
        {'rk': 'r1', 'd': 12034.5, 'lap': 2, 'pos': 14, 'kph': 41.2, 'w': 312, 'wkg': 4.46, 'hr': 168, 'cad': 92,
         'dw': 40, 'age': 420},
        {'rk': 'r2', 'd': '11990.1'}], field={'n': 60, 'd': [12100.0, '12050', 11950.0]})))
    c.add('lenient', compact(dict(base, v='1', seq=16.5, ts='1767000000000', riders={}, field=[1, 2])))
    c.add('non-finite', b'{"v":1,"seq":1,"ts":0,"riders":[{"rk":"a","d":"NaN"},{"rk":"b","d":1e999,"kph":"inf"}],'
                        b'"field":{"d":["Infinity",-1e400,5]}}')
    c.add('huge-integers', b'{"v":1,"seq":99999999999999999999,"ts":9223372036854775807,'
                           b'"riders":[{"rk":"x","d":1,"w":1e300,"age":-1e300}]}')
    # Streams as the race's source takes them: maps are messages, numbers move
    # the clock (ms), texts claim the next message's size on the wire.
    now = 1767225600000  # the fuzz clock's start
    frame = dict(base, ts=now, riders=[{'rk': 'r1', 'd': 100}])
    c.add('stream-sequence', compact([dict(frame, seq=9000000000000), 1000, dict(frame, seq=13), 1000,
                                      dict(frame, seq=14), 5000, dict(frame, seq=15), dict(frame, seq=200000)]))
    c.add('stream-clock', compact([dict(frame, ts=now + 420000), 200, dict(frame, seq=13, ts=now + 420000),
                                   dict(frame, seq=14, ts=now + 419000), -60000, dict(frame, seq=15, ts=now - 500)]))
    c.add('stream-team-size', compact([dict(frame, team='t'), dict(frame, seq=13, team='u'), 'x' * 66,
                                       dict(frame, seq=14), dict(frame, seq=15, team=None)]))


def main():
    with open(DEMO, encoding='utf-8') as f:
        demo = json.load(f)
    for make in (deep_links, realtime_frames, auth_answers, league_rows, kit_identity, kit_v3, prefs_file, instance_socket,
                 error_bodies, standings_bytes, deck_hub_frames, live_frames):
        make(demo)
    parts = demo_parts()
    for make in (mail_records, race_plan, lineup_board, stage_results, season_admin):
        make(demo, parts)
    return 0


if __name__ == '__main__':
    sys.exit(main())
