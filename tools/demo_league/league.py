"""The demo league, told once: what every page of the demo reads.

generate.py fills the templates with facts(); a fact two pages show is computed
here and only here. Times are texts the local backend resolves when it loads
the seed (tests/support/fake_backend/fake_seed.cpp): "@now+45m" a moment from
now, "@today-21dT19:00" a day from today at a UTC time, "@today-23d" that day
at midnight. The story is told as of the evening Stage 4 is raced: three
stages are raced, the fourth starts in 45 minutes.
"""
import datetime
import functools
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))

# The finished season before it. Both are dated from today, so neither is named
# after a year or a time of year its dates could contradict.
PREVIOUS_SEASON = {
    'id': '10000000-0000-4000-8000-000000000001',
    'name': 'Season 3',
    'start': '@today-205d',
    'end': '@today-101d',
}

SEASON = {
    'id': '10000000-0000-4000-8000-000000000002',
    'name': 'Season 4',
    'start': '@today-23d',
    'end': '@today+95d',
}

@functools.lru_cache(maxsize=None)
def template_tables():
    """The templates' tables as (file, tables), the main file first, then the
    overlays in name order; read once."""
    folder = os.path.join(HERE, 'templates', 'demo_league.d')
    paths = [os.path.join(HERE, 'templates', 'demo_league.json')]
    paths += [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith('.json')]
    out = []
    for path in paths:
        with open(path, encoding='utf-8') as f:
            out.append((path, json.load(f).get('tables', {})))
    return out


def template_rows(table):
    """Every row of a table in the templates, in the order the backend merges them."""
    return [row for _, tables in template_tables() for row in tables.get(table, [])]


# The stages' courses. A stage rides a Zwift route's lead-in once and its lap
# `laps` times; the routes' own facts (a lap's length and climbing, the
# lead-in's, the recorded profile) are their rows of "zwift_routes" in the
# templates. The stage page draws that course, so a stage's distance and
# climbing are worked out from it here, and every page that shows them (the
# stage row, the cards, the briefing, the races of its divisions, the race
# plan's moments) reads them here.
LAPS = {1: 6, 2: 1, 3: 3, 4: 2, 5: 1, 6: 2, 7: 1, 8: 1}


def route(route_id):
    return next(r for r in template_rows('zwift_routes') if r['id'] == route_id)


def course(route_id, laps):
    """A course's length in km (one decimal, as the stage row keeps it) and
    its climbing in metres."""
    r = route(route_id)
    km = (r.get('lead_in_km') or 0) + laps * r['distance_km']
    return round(km, 1), round((r.get('lead_in_m') or 0) + laps * r['elevation_m'])


def segment_km(stage, ord_, lap):
    """Where a segment of a stage's route starts on a lap, from the race
    start: a segment inside the lead-in comes once, on the first lap."""
    route_id = next(s[2] for s in STAGES if s[0] == stage)
    r = route(route_id)
    segment = next(s for s in template_rows('zwift_route_segments') if s['route_id'] == route_id and s['ord'] == ord_)
    lead = r.get('lead_in_km') or 0
    if lead > 0 and segment['to_km'] <= lead + 1e-9:
        lap = 1
    lap = min(max(lap, 1), LAPS[stage])
    return round(segment['from_km'] + (lap - 1) * r['distance_km'], 3)


# In racing order. `when` is the start; the next stage starts 45 minutes from now.
STAGES = [
    # number, name, Zwift route id, world, km, climbing m, terrain, kind, when, raced
    (n, name, route_id, world, *course(route_id, LAPS[n]), terrain, kind, when, raced)
    for n, name, route_id, world, terrain, kind, when, raced in [
        (1, 'Volcano Circuit', 9001, 'Watopia', 'flat', 'flat', '@today-21dT19:00', True),
        (2, 'UCI Worlds', 9005, 'Richmond', 'hilly', 'hilly', '@today-14dT19:00', True),
        (3, 'Innsbruckring', 9006, 'Innsbruck', 'hilly', 'hilly', '@today-7dT19:00', True),
        (4, 'Royal Pump Room 8', 9007, 'Yorkshire', 'hilly', 'team_time_trial', '@now+45m', False),
        (5, 'Alpe du Zwift', 9008, 'Watopia', 'mountain', 'mountainous', '@today+7dT19:00', False),
        (6, 'Greater London Flat', 9009, 'London', 'flat', 'flat', '@today+14dT19:00', False),
        (7, 'Casse-Pattes', 9010, 'France', 'hilly', 'hilly', '@today+21dT19:00', False),
        (8, 'Neokyo All-Nighter', 9011, 'Makuri Islands', 'flat', 'flat', '@today+28dT19:00', False),
    ]
]

HARBOUR_FLYERS = '30000000-0000-4000-8000-000000000001'

# name, tier, promotion places, relegation places
DIVISIONS = {
    '20000000-0000-4000-8000-000000000001': ('World Tour', 1, 0, 1),
    '20000000-0000-4000-8000-000000000002': ('Pro Tour', 2, 1, 0),
}
HARBOUR_DIVISION = '20000000-0000-4000-8000-000000000001'

MARA = '60000000-0000-4000-8000-000000000001'
TOMAS = '60000000-0000-4000-8000-000000000002'
# The newcomer, a free agent of this season: no team, his credits in his pouch.
INES = '60000000-0000-4000-8000-000000000003'
BEN = '50000000-0000-4000-8000-000000000001'
CLEO = '50000000-0000-4000-8000-000000000002'
DARIO = '50000000-0000-4000-8000-000000000003'
ELIN = '50000000-0000-4000-8000-000000000004'
FELIX = '50000000-0000-4000-8000-000000000005'
HARBOUR_RIDERS = {MARA: 'Mara Lind', TOMAS: 'Tomas Reyes', BEN: 'Ben Ivanova', CLEO: 'Cleo Petit',
                  DARIO: 'Dario Gallo', ELIN: 'Elin Novak', FELIX: 'Felix Eriksen'}

# Every rider's Zwift Race Score, on its own scale (a score in the hundreds);
# every page that shows a rider's ZRS, and every team total, reads it here.
ZRS = {
    '50000000-0000-4000-8000-000000000001': 428, '50000000-0000-4000-8000-000000000002': 446,
    '50000000-0000-4000-8000-000000000003': 403, '50000000-0000-4000-8000-000000000004': 402,
    '50000000-0000-4000-8000-000000000005': 383, '50000000-0000-4000-8000-000000000006': 479,
    '50000000-0000-4000-8000-000000000007': 366, '50000000-0000-4000-8000-000000000008': 344,
    '50000000-0000-4000-8000-000000000009': 362, '50000000-0000-4000-8000-00000000000a': 362,
    '50000000-0000-4000-8000-00000000000b': 372, '50000000-0000-4000-8000-00000000000c': 363,
    '50000000-0000-4000-8000-00000000000d': 337, '50000000-0000-4000-8000-00000000000e': 372,
    '50000000-0000-4000-8000-00000000000f': 370, '50000000-0000-4000-8000-000000000010': 411,
    '50000000-0000-4000-8000-000000000011': 352, '50000000-0000-4000-8000-000000000012': 331,
    '50000000-0000-4000-8000-000000000013': 352, '50000000-0000-4000-8000-000000000014': 407,
    '50000000-0000-4000-8000-000000000015': 382, '50000000-0000-4000-8000-000000000016': 437,
    '50000000-0000-4000-8000-000000000017': 448, '50000000-0000-4000-8000-000000000018': 386,
    '50000000-0000-4000-8000-000000000019': 336, '50000000-0000-4000-8000-00000000001a': 436,
    '50000000-0000-4000-8000-00000000001b': 441, '50000000-0000-4000-8000-00000000001c': 383,
    '50000000-0000-4000-8000-00000000001d': 425, '50000000-0000-4000-8000-00000000001e': 368,
    '50000000-0000-4000-8000-00000000001f': 466, '50000000-0000-4000-8000-000000000020': 453,
    '50000000-0000-4000-8000-000000000021': 447, '50000000-0000-4000-8000-000000000022': 473,
    '50000000-0000-4000-8000-000000000023': 357, '50000000-0000-4000-8000-000000000024': 407,
    '50000000-0000-4000-8000-000000000025': 437, '50000000-0000-4000-8000-000000000026': 448,
    '50000000-0000-4000-8000-000000000027': 382, '50000000-0000-4000-8000-000000000028': 342,
    '50000000-0000-4000-8000-000000000029': 420, '50000000-0000-4000-8000-00000000002a': 337,
    '50000000-0000-4000-8000-00000000002b': 433, '50000000-0000-4000-8000-00000000002c': 321,
    '50000000-0000-4000-8000-00000000002d': 393, '50000000-0000-4000-8000-00000000002e': 397,
    '50000000-0000-4000-8000-00000000002f': 339, '50000000-0000-4000-8000-000000000030': 358,
    '50000000-0000-4000-8000-000000000031': 360, '50000000-0000-4000-8000-000000000032': 344,
    '50000000-0000-4000-8000-000000000033': 408, '60000000-0000-4000-8000-000000000001': 388.4,
    '60000000-0000-4000-8000-000000000002': 412.7, '60000000-0000-4000-8000-000000000003': 340,
    '60000000-0000-4000-8000-000000000004': 310,
}

# What the staff recorded about a rider's fitness (the infirmary); "injured"
# outweighs any answer he gives for a stage.
CONDITIONS = {
    FELIX: ('injured', 'Knee, back next week'),
}

# Every rider's answer for the coming stages (a rider missing has not answered).
AVAILABILITY = {
    4: {MARA: ('yes', None), TOMAS: ('yes', None), BEN: ('maybe', 'Late start, back from work at 19:30'),
        CLEO: ('yes', None), DARIO: ('yes', 'Can ride; family weekend after'), ELIN: ('yes', None),
        FELIX: ('yes', None)},
    5: {MARA: ('yes', None), TOMAS: ('yes', None), BEN: ('maybe', None), CLEO: ('yes', None), ELIN: ('yes', None)},
    6: {MARA: ('yes', None), TOMAS: ('yes', None), BEN: ('maybe', None), CLEO: ('yes', 'Depends on the course'),
        ELIN: ('yes', None)},
}
ANSWERED_AT = '@today-5dT18:00'

# The line-ups Harbour Flyers keep for the coming stages: the most starters
# and reserves the league allows, the state, and the picks in order (rider,
# reserve?, race role, instructions). A line-up holds no more picks than its
# places: Stage 6 races with 4 starters and 1 reserve.
LINEUPS = {
    4: {'starters': 8, 'reserves': 2, 'state': 'submitted', 'deadline': '@now+15m',
        'picks': [(CLEO, False, 'leader', 'Save it for the last climb'),
                  (TOMAS, False, 'climber', "Sit on Cleo's wheel until the last climb"),
                  (MARA, False, 'road_captain', 'Call the moves; keep Cleo out of the wind until the last climb.'),
                  (ELIN, False, 'rouleur', None),
                  (BEN, True, 'sprinter', None)]},
    5: {'starters': 8, 'reserves': 2, 'state': 'draft', 'deadline': None,
        'picks': [(TOMAS, False, 'leader', 'Alpe: go from the bottom'), (CLEO, False, 'domestique', None),
                  (MARA, False, None, None)]},
    6: {'starters': 4, 'reserves': 1, 'state': 'draft', 'deadline': None,
        'picks': [(BEN, False, 'sprinter', None), (CLEO, False, 'leader', None), (ELIN, False, None, None),
                  (MARA, False, 'road_captain', None), (TOMAS, True, None, None)]},
}


# The raced stages whose line-up boards Harbour Flyers keep, closed, beside
# the line-ups they locked for them (race_pages.json).
RACED_BOARDS = (1, 2, 3)


def picks(stage):
    """A line-up's picks as stored, starters numbered in order."""
    out = []
    for rider, reserve, role, instructions in LINEUPS[stage]['picks']:
        pick = {'rider_id': rider, 'name': HARBOUR_RIDERS[rider], 'reserve': reserve}
        if role:
            pick['race_role'] = role
        if instructions:
            pick['instructions'] = instructions
        out.append(pick)
    return out


def selection(stage, rider):
    """A rider's place in a line-up: his slot among the starters, or a reserve's."""
    slot = 0
    for r, reserve, role, instructions in LINEUPS[stage]['picks']:
        slot += not reserve
        if r == rider:
            return {'slot': None if reserve else slot, 'reserve': reserve, 'race_role': role,
                    'instructions': instructions}
    return None

# Riders who asked Harbour Flyers to release them (all waiting for a decision).
RELEASE_REQUESTS = [TOMAS, ELIN, FELIX]


# What the league admins' race builder holds for the season's stages: the
# calendar was published before the season opened, Stage 7 was called off,
# and Stage 8 is still a draft. Each division's category and events are the
# stage pages' own rows of "stage_divisions".
CALENDAR_PUBLISHED = '@today-30dT12:00'
CANCELLED = {7: ('@today-2dT10:00', 'France is off the Zwift world calendar that week')}
DRAFTS = {8}


# The columns only the race builder's editor fills in, written out on the
# draft it is still editing.
DRAFT_COLUMNS = {'zwiftpower_event_id': None, 'no_results': False, 'route_url': None,
                 'description': 'The last stage: a fast night loop in Neokyo, mapped once the divisions are set.'}


def stage_notices():
    """What riders were told: every published stage was announced with the calendar."""
    rows = []
    for n, *_ in STAGES:
        if n in DRAFTS:
            continue
        rows.append({'id': '43000000-0000-4000-8000-%012d' % n, 'stage_id': stage_id(n), 'kind': 'stage_announced',
                     'sent_at': CALENDAR_PUBLISHED})
        if n in CANCELLED:
            rows.append({'id': '43000000-0000-4000-8000-%012d' % (100 + n), 'stage_id': stage_id(n),
                         'kind': 'stage_cancelled', 'sent_at': CANCELLED[n][0]})
    return rows


def stage_id(number):
    return '40000000-0000-4000-8000-%012d' % number


def stage_status(number):
    """Where a stage is: raced, taking line-ups (a line-up deadline is set and
    the teams are submitting), or only announced. Stage 4's deadline is still
    ahead, so it takes line-ups until then and locks by itself once it passes."""
    raced = next(s[9] for s in STAGES if s[0] == number)
    if raced:
        return 'completed'
    return 'lineup_open' if LINEUPS.get(number, {}).get('deadline') else 'upcoming'


def stage_rows():
    return [{
        'id': stage_id(n), 'route_id': route, 'season_id': SEASON['id'], 'stage_number': n, 'name': name,
        'route_name': name, 'stage_type': kind, 'race_date': when,
        'lineup_deadline': LINEUPS.get(n, {}).get('deadline'),
        'status': stage_status(n), 'world': world, 'distance_km': km,
        'elevation_m': climb, 'laps': LAPS[n], 'terrain': terrain,
        'published_at': None if n in DRAFTS else CALENDAR_PUBLISHED,
        'cancelled_at': CANCELLED.get(n, (None, None))[0], 'cancel_reason': CANCELLED.get(n, (None, None))[1],
        'scored_at': when.replace('T19:00', 'T22:00') if raced else None,
        **(DRAFT_COLUMNS if n in DRAFTS else {}),
    } for n, name, route, world, km, climb, terrain, kind, when, raced in STAGES]


def results():
    """The running season's stage results as the templates hold them (the main
    seed's and the overlays'): every team's season points are their sum."""
    return [r for r in template_rows('stage_results') if r.get('season_id', SEASON['id']) == SEASON['id']]


def season_points(team):
    return int(sum(r.get('points') or 0 for r in results() if r['team_id'] == team))


# When this season's riders joined their teams: each signed the contract he
# rides on as he joined, so the roster's "joined", the contract's signing, its
# signing cost in the club's ledger and a CV's stint all read this one day.
# The templates name it "{{squads.joined}}"; rows league.py reads from them
# have it written in (as_told).
SQUADS_JOINED = '@today-217dT10:00'
TOLD = {'{{squads.joined}}': SQUADS_JOINED}


def as_told(row):
    """A template row with the facts above written in."""
    return {k: TOLD.get(v, v) if isinstance(v, str) else v for k, v in row.items()}


def ledger():
    """The credit ledger's rows, kept with the economy's other rows."""
    path = os.path.join(HERE, 'templates', 'demo_league.d', 'economy.json')
    with open(path, encoding='utf-8') as f:
        rows = json.load(f)['tables']['credit_ledger']
    # The prizes are paid as the league races finished (prize_rows).
    return ([as_told(r) for r in rows if isinstance(r, dict)] + (prize_rows() if PRIZE_ROWS in rows else [])
            + (pouch_rows() if POUCH_ROWS in rows else []) + (open_race_ledger() if OPEN_RACE_ROWS in rows else []))


PRIZE_ROWS = '{{...harbour.prize_rows}}'


# The first day the demo is told on: the tests' clock starts on it and every
# run of the demo comes later. A time dated by the calendar
# ("2024-09-03T18:30:00+00:00", the seasons named after a year and what lies
# in them) stays where it is while a time dated from today moves on with
# today, so a calendar time that lies before one dated from today on this day
# lies before it on every later day too, and told_before can order the two.
FIRST_TOLD = datetime.date(2026, 1, 1)
# The demo's story is told on the evening Stage 4 is raced: minutes into today.
NOW_MINUTE = 18 * 60 + 15
CALENDAR_TIME = re.compile(r'^(\d{4}-\d\d-\d\d)(?:T(\d\d):(\d\d))?')


def day_order(ts):
    """A seed time ("@today-3dT09:00", "@now", or a calendar time) as
    (day, hour, minute) that sorts by time, days counted from today on the
    first day the demo is told."""
    m = re.match(r'^@today([+-]\d+)d(?:T(\d\d):(\d\d))?$', ts)
    if m:
        return (int(m.group(1)), m.group(2) or '00', m.group(3) or '00')
    if ts == '@now':
        return (0, '%02d' % (NOW_MINUTE // 60), '%02d' % (NOW_MINUTE % 60))
    m = CALENDAR_TIME.match(ts)
    return ((datetime.date.fromisoformat(m.group(1)) - FIRST_TOLD).days, m.group(2) or '00', m.group(3) or '00')


def from_today(ts):
    """Whether a seed time moves on with today (else it is a calendar time)."""
    return ts.startswith('@')


def told_before(a, b):
    """Whether seed time a comes before b on every day the demo is told. Two
    times on one clock keep their order; a calendar time lies before a time
    dated from today on every day once it does on the first one. A pair
    whose order would change as the days go by cannot be told at all."""
    before = day_order(a) < day_order(b)
    if from_today(a) == from_today(b) or before == from_today(b):
        return before
    raise ValueError('%s and %s change places as the days go by: date both from today or both by the calendar'
                     % (a, b))


def club_ledger(club):
    """A club's ledger rows, newest first."""
    rows = [r for r in ledger() if r['account_kind'] == 'club' and r['account_id'] == club]
    return sorted(rows, key=lambda r: day_order(r['ts']), reverse=True)


SALARY_CAP = 9000  # the World Tour's


def committed_salary(club):
    return sum(c['annual_salary_credits'] for c in contract_rows() if c['club_id'] == club and c['status'] == 'active')


def balance(kind, account):
    """An account's balance: what its ledger rows add up to."""
    return sum(r['amount_credits'] for r in ledger() if r['account_kind'] == kind and r['account_id'] == account)


def effective(stage, rider):
    """What a rider's answer comes to once the staff's condition is counted."""
    word = CONDITIONS.get(rider, ('available', None))[0]
    if word in ('injured', 'unavailable'):
        return word
    return AVAILABILITY.get(stage, {}).get(rider, ('unknown', None))[0]


def availability_rows():
    return [{'stage_id': stage_id(stage), 'rider_id': rider, 'status': status, 'note': note, 'updated_at': ANSWERED_AT}
            for stage, answers in AVAILABILITY.items() for rider, (status, note) in answers.items()]


def condition_rows():
    return [{'team_id': HARBOUR_FLYERS, 'rider_id': rider, 'availability': CONDITIONS.get(rider, ('available', None))[0],
             'notes': CONDITIONS.get(rider, ('available', None))[1], 'recorded_by': MARA,
             'recorded_at': '@today-6dT09:00'} for rider in HARBOUR_RIDERS]


def board_availability(stage, rider):
    out = {'effective': effective(stage, rider)}
    if rider in CONDITIONS:
        out['condition'], out['note'] = CONDITIONS[rider]
    return out


def unanswered(stage):
    return sum(1 for r in HARBOUR_RIDERS if r not in AVAILABILITY.get(stage, {}))


def answers_line(stage):
    n = unanswered(stage)
    if n == 0:
        return 'Everyone has answered for Stage %d' % stage
    return '%d %s not answered for Stage %d' % (n, 'rider has' if n == 1 else 'riders have', stage)


def injuries():
    """The infirmary's rows for the manager: the riders the staff recorded as not fit."""
    return [{'rider_id': rider, 'display_name': HARBOUR_RIDERS[rider], 'team_id': HARBOUR_FLYERS,
             'team_name': 'Harbour Flyers', 'availability': word, 'notes': note}
            for rider, (word, note) in CONDITIONS.items()]


def contract_rows():
    path = os.path.join(HERE, 'templates', 'demo_league.d', 'economy.json')
    with open(path, encoding='utf-8') as f:
        return [as_told(c) for c in json.load(f)['tables']['contracts']]


def seasons_left(rider):
    for c in contract_rows():
        if c['rider_id'] == rider and c['club_id'] == HARBOUR_FLYERS and c['status'] == 'active':
            return c['seasons_remaining']
    return None


def today_items():
    """The manager's Today list on My Team: what the line-up, the release
    requests and the answers of the next stage leave to do."""
    stage = 4
    lineup = LINEUPS[stage]
    done = lineup['state'] == 'submitted'
    # The line-up's item names its stage: the backend lists it only until that stage's line-up locks.
    items = [{'rider_id': MARA, 'item_key': 'lineup-stage-%d' % stage, 'tier': 'urgent',  # the stage starts within the hour
              'lineup_stage_id': stage_id(stage), 'icon_key': 'lineup',
              'title': 'Line-up for Stage %d is %s' % (stage, 'submitted' if done else 'due'),
              'subtitle': 'It locks 30 minutes before the start' if done else 'Submit before it locks',
              'cta_label': 'Open line-up', 'cta_route': '/my-team', 'sort_at': '@today+8dT18:00'}]
    for rider in RELEASE_REQUESTS:
        items.append({'rider_id': MARA, 'item_key': 'release-request-' + HARBOUR_RIDERS[rider].split()[0].lower(),
                      'tier': 'actionable', 'icon_key': 'release',
                      'title': '%s asked to be released' % HARBOUR_RIDERS[rider], 'subtitle': 'Decide on the roster tab',
                      'cta_label': 'Review', 'cta_route': '/my-team', 'sort_at': '@today+7dT09:00'})
    for rider in HARBOUR_RIDERS:
        if rider not in AVAILABILITY[stage]:
            items.append({'rider_id': MARA, 'item_key': 'availability-missing', 'tier': 'actionable',
                          'icon_key': 'availability',
                          'title': '%s has not answered for Stage %d' % (HARBOUR_RIDERS[rider], stage),
                          'cta_label': 'See availability', 'cta_route': '/my-team/infirmary',
                          'sort_at': '@today+7dT08:00'})
    return items


def stage_cards(mine):
    """The home's calendar of coming stages: the season's stages not yet raced,
    with the weekday race of the week between them."""
    cards = []
    for n, name, route, world, km, climb, terrain, kind, when, raced in STAGES:
        # A draft is not on the league's calendar yet; a stage called off
        # stays on it, marked so, with the reason.
        if raced or n in DRAFTS:
            continue
        lineup = LINEUPS.get(n, {})
        card = {'kind': 'stage', 'id': stage_id(n), 'name': name, 'stage_number': n, 'starts_at': when,
                'lineup_deadline': lineup.get('deadline'), 'world': world, 'route_name': name,
                'distance_km': km, 'state': 'cancelled' if n in CANCELLED else stage_status(n),
                'mine': mine, 'season_id': SEASON['id'], 'season_name': SEASON['name'], 'stage_type': kind}
        if n in CANCELLED:
            card['cancel_reason'] = CANCELLED[n][1]
        cards.append(card)
        if n == 5:
            cards.append({'kind': 'weekday', 'id': '41000000-0000-4000-8000-000000000001', 'name': 'Tempo Tuesday',
                          'starts_at': '@today+12dT18:30', 'world': 'Richmond', 'route_name': 'UCI Worlds',
                          'distance_km': 16.2, 'state': 'upcoming', 'mine': False})
    return cards


# The riders' Zwift IDs; a rider missing has none. The riders table, each
# account's own status, the line-up boards, the race desk's count, the
# journeys, the invitations by Zwift ID and the admins' checks read them
# here. The manager's and the rider's IDs are checked (Tomas Reyes' results
# count through his); the newcomer has not linked his yet. Leon Okafor's,
# Greta Larsen's and Hugo Costa's came in with the checks the admins run, and
# Cleo Petit holds the ID Dario Gallo says is his.
GRETA = '50000000-0000-4000-8000-000000000006'
HUGO = '50000000-0000-4000-8000-000000000007'
LEON = '50000000-0000-4000-8000-00000000000b'
UMA = '50000000-0000-4000-8000-000000000031'
ZWIFT_IDS = {MARA: 4012345, TOMAS: 5530291, BEN: 5234567, UMA: 5345678, CLEO: 5612044, GRETA: 5623107,
             HUGO: 5634219, LEON: 5645330}
# How each demo account's Zwift ID stands: checked, waiting for a check, or none.
ZWIFT_STATES = {MARA: 'verified', TOMAS: 'verified', INES: 'none'}


def zwift_status(rider):
    """What the account's Zwift ID card reads for a rider (fn_my_zwift_status)."""
    zwift_id = ZWIFT_IDS.get(rider)
    return {'status': ZWIFT_STATES[rider] if zwift_id else 'none', 'zwift_id': zwift_id, 'disputed': False,
            'held_results': 0, 'checks': []}


# The team's riders whose profile carries a Zwift ID (the race desk counts the
# others), and those linked on Discord (team_discord.json says the same).
HAS_ZWIFT_ID = {r for r in HARBOUR_RIDERS if r in ZWIFT_IDS}
ON_DISCORD = {MARA}


def week_deadlines():
    """Harbour Flyers' week as the race desk lists it: the coming stages'
    line-up deadlines and the answers still missing for the stage after."""
    rows = []
    for n, name, route, world, km, climb, terrain, kind, when, raced in STAGES:
        if raced or n not in LINEUPS:
            continue
        lineup = LINEUPS[n]
        if lineup['deadline']:
            rows.append({'team_id': HARBOUR_FLYERS, 'kind': 'stage_lineup', 'id': 'lineup-%d' % n,
                         'title': 'Stage %d \u00b7 %s' % (n, name), 'due_at': lineup['deadline'],
                         'route': '/stage/' + stage_id(n), 'state': lineup['state'], 'count': None, 'squad': None})
        elif unanswered(n):
            # Answers close with the stage's line-up deadline, as its page says
            # ("Answer by"); a stage without one stored yet gives the row no time.
            rows.append({'team_id': HARBOUR_FLYERS, 'kind': 'other', 'id': 'answers-%d' % n,
                         'title': 'Answers for Stage %d \u00b7 %s' % (n, name), 'due_at': lineup['deadline'],
                         'route': '/stage/' + stage_id(n), 'state': 'due', 'count': unanswered(n), 'squad': None})
            break
    return rows + club_week_deadlines()


def template_table(name, table):
    with open(os.path.join(HERE, 'templates', 'demo_league.d', name), encoding='utf-8') as f:
        return json.load(f)['tables'][table]


def club_week_deadlines():
    """The rest of Harbour Flyers' week: squad A's ZRL rounds as its board
    holds them (the next round's draft line-up, the round asked whose answers
    are missing, the raced round whose WTRL result link is not noted yet),
    squad B's WTRL registration, and the team ride its riders have not all
    answered."""
    board = next(b for b in template_table('briefing_room.json', 'zrl_boards') if b['team_id'] == HARBOUR_FLYERS)
    noted = {r['event_id']: r for r in template_table('briefing_room.json', 'zrl_results')}
    rounds = board['rounds']
    route = lambda r: '/zrl/' + r['event_id']  # noqa: E731
    rows = []
    raced = [r for r in rounds if r['locked'] and not noted.get(r['event_id'], {}).get('result_url')]
    if raced:
        r = raced[-1]
        rows.append({'kind': 'zrl_result', 'id': 'zrl-result-' + r['event_id'][-2:], 'title': r['title'],
                     'due_at': r['starts_at'], 'route': route(r), 'state': 'due', 'count': None, 'squad': 'A'})
    drafted = next(r for r in rounds if not r['locked'] and not r['published'] and r.get('lineup'))
    rows.append({'kind': 'zrl_lineup', 'id': 'zrl-lineup-' + drafted['event_id'][-2:], 'title': drafted['title'],
                 'due_at': drafted['starts_at'], 'route': route(drafted), 'state': 'draft', 'count': None,
                 'squad': 'A'})
    asked = next(r for r in rounds if 'answer_by' in r and any(x['availability'] is None for x in r['riders']))
    # Asked two weeks ahead: the answers are due after this week, so the row carries no time.
    rows.append({'kind': 'zrl_answers', 'id': 'zrl-answers-' + asked['event_id'][-2:], 'title': asked['title'],
                 'due_at': None, 'route': route(asked), 'state': 'due',
                 'count': sum(1 for x in asked['riders'] if x['availability'] is None), 'squad': 'A'})
    squad = next(q for q in template_table('team_stats.json', 'team_squads')
                 if q['team_id'] == HARBOUR_FLYERS and not q['wtrl_url'] and q['gender'] == 2)
    rows.append({'kind': 'zrl_wtrl', 'id': 'zrl-wtrl-' + squad['short'].lower(), 'title': rounds[0]['season'],
                 'due_at': '@today+3dT18:00', 'route': '/zrl/season', 'state': 'due', 'count': None,
                 'squad': squad['short']})
    ride = next(e for e in template_table('calendar.json', 'team_events') if e['title'] == 'Team sweet-spot ride')
    answered = {r['rider_id'] for r in template_table('calendar.json', 'event_rsvps') if r['event_id'] == ride['id']}
    rows.append({'kind': 'event_rsvp', 'id': 'rsvp-' + ride['id'][-3:], 'title': ride['title'],
                 'due_at': ride['starts_at'], 'route': '/calendar', 'state': 'due',
                 'count': sum(1 for r in HARBOUR_RIDERS if r not in answered), 'squad': None})
    return [dict(row, team_id=HARBOUR_FLYERS) for row in rows]


def week_readiness():
    """The roster for the next stage: who has not answered, who is out."""
    stage = next(s[0] for s in STAGES if not s[9])
    return [{'team_id': HARBOUR_FLYERS, 'riders': len(HARBOUR_RIDERS),
             'not_answered': [HARBOUR_RIDERS[r] for r in HARBOUR_RIDERS if r not in AVAILABILITY.get(stage, {})],
             'unavailable': [HARBOUR_RIDERS[r] for r in HARBOUR_RIDERS
                             if CONDITIONS.get(r, ('available',))[0] != 'available'
                             or effective(stage, r) in ('no', 'injured', 'unavailable')],
             'no_zwift_id': sum(1 for r in HARBOUR_RIDERS if r not in HAS_ZWIFT_ID),
             'no_discord': sum(1 for r in HARBOUR_RIDERS if r not in ON_DISCORD)}]


def league_readiness():
    """What the League's entry card counts of Harbour Flyers' roster: its
    riders, those with a Zwift ID (the race desk counts the others) and those
    linked on Discord, with the lines it shows them in."""
    riders, verified, discord = len(HARBOUR_RIDERS), len(HAS_ZWIFT_ID), len(ON_DISCORD)
    ids = ('All %d riders have a verified Zwift ID' % riders if verified == riders
           else '%d of %d riders have a verified Zwift ID' % (verified, riders))
    return {'team_id': HARBOUR_FLYERS, 'league_status': 'league', 'riders': riders, 'verified': verified,
            'discord': discord, 'zrl_rounds': 3, 'events': 1,
            'lines': [ids, '%d of %d riders linked Discord, where League race calls go out' % (discord, riders),
                      '3 ZRL rounds and 1 event raced together']}


# The yellow jersey's table after each raced stage: its riders in order and
# how far each is behind the leader, in seconds. The leader's own time is what
# the stage winners' times add up to; a tie keeps its place order.
GC_GAPS = {
    (HARBOUR_DIVISION, 3): [('50000000-0000-4000-8000-00000000000f', 0), ('50000000-0000-4000-8000-00000000000c', 14),
                            ('50000000-0000-4000-8000-000000000004', 14), ('50000000-0000-4000-8000-000000000012', 37),
                            ('50000000-0000-4000-8000-000000000017', 71)],
    ('20000000-0000-4000-8000-000000000002', 3): [
        ('50000000-0000-4000-8000-000000000029', 0), ('50000000-0000-4000-8000-00000000002b', 9),
        ('50000000-0000-4000-8000-000000000027', 26), ('50000000-0000-4000-8000-000000000018', 48),
        ('50000000-0000-4000-8000-00000000002f', 80)],
    (HARBOUR_DIVISION, 2): [('50000000-0000-4000-8000-00000000000c', 0), ('50000000-0000-4000-8000-00000000000f', 7),
                            ('50000000-0000-4000-8000-000000000004', 21), ('50000000-0000-4000-8000-000000000012', 42)],
}
# The past seasons' winners (one row each in the honours): the whole season's time.
PAST_GC = {'43000000-0000-4000-8000-000000000901': 26417, '43000000-0000-4000-8000-000000000904': 26988,
           '43000000-0000-4000-8000-000000000907': 19305, '43000000-0000-4000-8000-000000000910': 19872}


def winners_time(division, after):
    """Seconds the stage winners of a division took, stages 1 to `after`."""
    total = 0
    for n in range(1, after + 1):
        times = [r['time_seconds'] for r in results() if r.get('stage_id') == stage_id(n)
                 and r.get('division_id') == division and r.get('time_seconds')]
        total += min(times)
    return total


def gc_facts():
    """Every yellow jersey total, in milliseconds as the tables hold them."""
    out = {}
    for (division, after), order in GC_GAPS.items():
        lead = winners_time(division, after)
        for rider, gap in order:
            out['gc%d.%s' % (after, rider)] = (lead + gap) * 1000
    out.update({'gc.past.' + row: seconds * 1000 for row, seconds in PAST_GC.items()})
    return out


def standings_boards(division):
    """The jersey boards the standings answer gives a division: the jersey
    standings after its latest raced stage, in their places, as the league
    home and the stage pages read those rows."""
    names = {r['id']: r['display_name'] for r in template_file_rows('demo_league.json', 'riders')}
    teams = {t['id']: t['name'] for t in template_file_rows('demo_league.json', 'teams')}
    team_of = {r['rider_id']: r['team_id'] for r in template_file_rows('demo_league.json', 'team_riders')}
    gc = gc_facts()
    after = stage_id(max(s[0] for s in STAGES if s[9]))
    boards = {}
    for jersey in ('yellow', 'green', 'red'):
        rows = [r for r in template_file_rows('demo_league.json', 'jersey_standings')
                if r.get('season_id') == SEASON['id'] and r.get('division_id') == division
                and r.get('after_stage_id') == after and r.get('jersey') == jersey]
        board = []
        for r in sorted(rows, key=lambda r: r['position']):
            value = r['total_value']
            if isinstance(value, str):  # a yellow total: "{{gc3.<rider>}}"
                value = gc[value.strip('{}')]
            board.append({'rider_id': r['rider_id'], 'display_name': names[r['rider_id']],
                          'team_id': team_of[r['rider_id']], 'team_name': teams[team_of[r['rider_id']]],
                          'total_value': value, 'position': r['position']})
        boards[jersey] = board
    return boards


# ---------------------------------------------------------------------------
# The stages of the finished season and how the league raced them. A stage is
# raced as one league race a division (the race_results the career page and
# its export list); its finish order is the stage's results (the places that
# score) and then the rest of the division's field. Every demo rider's CV,
# career page, export and wardrobe read their places from here.

# Season 3's stages, inside its dates: number, name, Zwift route id, world,
# km, climbing m, terrain, kind, start.
PREVIOUS_STAGES = [
    (1, 'Volcano Circuit', 9001, 'Watopia', 24.1, 180, 'flat', 'flat', '@today-199dT19:00'),
    (2, 'Coastal Classic', 9013, 'Watopia', 31.8, 320, 'rolling', 'hilly', '@today-164dT19:00'),
    (3, 'Alpe du Zwift', 9008, 'Watopia', 12.2, 1036, 'mountain', 'mountainous', '@today-115dT19:00'),
]


def previous_stage_id(number):
    return '40000000-0000-4000-8000-0000000000a%d' % number


def previous_stage_rows():
    return [{'id': previous_stage_id(n), 'route_id': route, 'season_id': PREVIOUS_SEASON['id'], 'stage_number': n,
             'name': name, 'route_name': name, 'stage_type': kind, 'race_date': when, 'status': 'completed',
             'world': world, 'distance_km': km, 'elevation_m': climb, 'terrain': terrain, 'cancelled_at': None}
            for n, name, route, world, km, climb, terrain, kind, when in PREVIOUS_STAGES]


def evening(when, hour):
    """A stage's start ("@today-7dT19:00") moved to another hour that evening."""
    return when.split('T')[0] + 'T' + hour


# The league race of each raced stage in the World Tour (its prize pool
# pays the first five), by stage number.
PRO_PRIZES = [1200, 800, 500, 300, 200]


def league_race_id(stage, previous=False):
    return '71000000-0000-4000-8000-0000000000%s%d1' % ('a' if previous else '', stage)


def template_file_rows(name, table):
    """The rows of a table in one template file."""
    path = os.path.join(HERE, 'templates', name)
    with open(path, encoding='utf-8') as f:
        return json.load(f).get('tables', {}).get(table, [])


def division_field(division):
    """The riders of a division's teams this season, in roster order."""
    teams = {t['id'] for t in template_file_rows('demo_league.json', 'teams') if t.get('division_id') == division}
    return [(r['rider_id'], r['team_id']) for r in template_file_rows('demo_league.json', 'team_riders')
            if r['team_id'] in teams and r.get('season_id') == SEASON['id']]


def finish_order(stage, division):
    """A raced stage's finish in one division: (rider, team, place or None,
    seconds or None). The stage results give the places that score; the rest
    of the field follows in roster order, and a rider who did not finish
    has no place."""
    rows = [r for r in results() if r.get('stage_id') == stage_id(stage) and r.get('division_id') == division]
    # Rows the race builder could not match to a rider keep their places.
    taken = max([r['position'] for r in rows if r.get('position')] or [0])
    rows = [r for r in rows if r.get('rider_id')]
    placed = sorted((r for r in rows if r.get('position')), key=lambda r: r['position'])
    out = [(r['rider_id'], r['team_id'], r['position'], r.get('time_seconds')) for r in placed]
    seen = {r['rider_id'] for r in rows}
    winner = placed[0].get('time_seconds') if placed else None
    for rider, team in division_field(division):
        if rider in seen:
            continue
        taken += 1
        out.append((rider, team, taken, winner + 7 * (taken - 1) if winner else None))
    out += [(r['rider_id'], r['team_id'], None, None) for r in rows if not r.get('position')]
    return out


# The demo rider's finished season with Harbour Flyers: stage, place in the
# division, points, the leader's jerseys he held after it, and his time.
PREVIOUS_RESULTS = {
    TOMAS: [(1, 5, 9, [], 2655), (2, 2, 16, ['red', 'yellow'], 3391), (3, 1, 25, ['red'], 2934)],
}


# Who won the finished season's Pro stages the demo rider did not win, and
# in what time (the rider won the last, as his results say).
PREVIOUS_WINNERS = {1: ('50000000-0000-4000-8000-00000000000c', 2467),
                    2: ('50000000-0000-4000-8000-00000000000f', 2431)}


def route_history(route):
    """What a stage's briefing tells of its route's races in the finished
    season: the stage and its Pro winner."""
    names = {r['id']: r['display_name'] for r in template_file_rows('demo_league.json', 'riders')}
    team_of = {r['rider_id']: r['team_id'] for r in template_file_rows('demo_league.json', 'team_riders')}
    winners = dict(PREVIOUS_WINNERS)
    winners.update({s: (rider, seconds) for rider, stages in PREVIOUS_RESULTS.items()
                    for s, place, points, held, seconds in stages if place == 1})
    out = []
    for n, name, stage_route, world, km, climb, terrain, kind, when in reversed(PREVIOUS_STAGES):
        if stage_route != route or n not in winners:
            continue
        rider, seconds = winners[n]
        out.append({'stage_id': previous_stage_id(n), 'stage_number': n, 'season_name': PREVIOUS_SEASON['name'],
                    'race_date': when, 'winners': [{'division_name': DIVISIONS[HARBOUR_DIVISION][0],
                                                    'rider_name': names[rider],
                                                    'team_name': teams_by_id()[team_of[rider]]['name'],
                                                    'finish_time_ms': seconds * 1000}]})
    return out


def league_race_rows():
    """The World Tour's league races of the finished season (the running
    season's are economy.json's), each named as its stage."""
    return [{'id': league_race_id(n, True), 'name': 'Stage %d \u00b7 %s \u00b7 Pro' % (n, name), 'tier': 'league',
             'scheduled_at': when, 'division_id': HARBOUR_DIVISION, 'entry_fee_credits': 0, 'max_riders': 30,
             'prize_pool_credits': 0, 'prize_pool_funded': False, 'prize_pool_settled_at': None,
             'is_obligatory': True, 'min_division_tier': None, 'event_group': None, 'zp_category': 'A',
             'zp_event_id': None, 'world': world, 'route_name': name, 'laps': 1, 'distance_km': km,
             'elevation_m': climb, 'route_url': None, 'description': None, 'cancelled_at': None,
             'results_recorded_at': evening(when, '20:30'), 'stage_id': previous_stage_id(n)}
            for n, name, route, world, km, climb, terrain, kind, when in PREVIOUS_STAGES]


# A Harbour Flyers rider who finished Stage 1 last and has since deleted his
# account: his result stays, without a rider.
DELETED_FINISHER = (1, HARBOUR_FLYERS)


def league_race_results():
    """Every league race result: the running season's Pro races as their
    stages finished (the first five paid from the pool), and the demo rider's
    races of the finished season."""
    rows = []
    for n, *_, when, raced in STAGES:
        if not raced:
            continue
        order = finish_order(n, HARBOUR_DIVISION)
        if n == DELETED_FINISHER[0]:
            last = order[-1][3]
            order.append((None, DELETED_FINISHER[1], len(order) + 1, last + 7 if last else None))
        for i, (rider, team, place, seconds) in enumerate(order):
            rows.append({'id': '72000000-0000-4000-8000-000000000%d%02d' % (n, i + 1), 'race_id': league_race_id(n),
                         'rider_id': rider, 'finish_position': place,
                         'finish_time_ms': seconds * 1000 if seconds else None,
                         'prize_payout_credits': PRO_PRIZES[place - 1] if place and place <= len(PRO_PRIZES) else 0,
                         'team_id': team, 'recorded_at': evening(when, '20:30')})
    for rider, stages in PREVIOUS_RESULTS.items():
        for n, place, points, jerseys, seconds in stages:
            when = PREVIOUS_STAGES[n - 1][8]
            rows.append({'id': '72000000-0000-4000-8000-0000000a%s%d' % (rider[-3:], n),
                         'race_id': league_race_id(n, True), 'rider_id': rider, 'finish_position': place,
                         'finish_time_ms': seconds * 1000, 'prize_payout_credits': 0, 'team_id': HARBOUR_FLYERS,
                         'recorded_at': evening(when, '20:30')})
    return rows


# Where a stage's prize money reaches Harbour Flyers' ledger: the id each
# stage's payouts start at, and the evening after the stage it is paid.
PRIZE_ROWS_FROM = {1: 84, 2: 96, 3: 108}


def prize_rows():
    """Harbour Flyers' ledger rows for the prizes their riders won."""
    rows = []
    for n, first in PRIZE_ROWS_FROM.items():
        when = next(s[8] for s in STAGES if s[0] == n)
        paid = [r for r in league_race_results() if r['race_id'] == league_race_id(n)
                and r['team_id'] == HARBOUR_FLYERS and r['prize_payout_credits']]
        for i, r in enumerate(sorted(paid, key=lambda r: r['finish_position'])):
            rows.append({'id': '74000000-0000-4000-8000-%012d' % (first + i),
                         'ts': '@today-%ddT21:00' % (-day_order(when.split('T')[0])[0] - 1),
                         'amount_credits': r['prize_payout_credits'], 'account_kind': 'club',
                         'account_id': HARBOUR_FLYERS, 'reason': 'prize_payout', 'related_entity': league_race_id(n),
                         'pair_id': None})
    return rows


def rider_races(rider):
    """A rider's league races, oldest first: (season, stage number, stage id,
    name, start, division place, points, jerseys, team)."""
    jerseys = jersey_leaders()
    out = []
    for n, place, points, held, seconds in PREVIOUS_RESULTS.get(rider, []):
        _, name, _, _, _, _, _, _, when = PREVIOUS_STAGES[n - 1]
        out.append((PREVIOUS_SEASON, n, previous_stage_id(n), name, when, place, points, held, HARBOUR_FLYERS))
    scored = {r['stage_id']: r for r in results() if r['rider_id'] == rider}
    for r in league_race_results():
        if r['rider_id'] != rider or r['race_id'] not in [league_race_id(s[0]) for s in STAGES]:
            continue
        n = next(s[0] for s in STAGES if league_race_id(s[0]) == r['race_id'])
        _, name, *_, when, _ = STAGES[n - 1]
        points = int(scored.get(stage_id(n), {}).get('points') or 0)
        out.append((SEASON, n, stage_id(n), name, when, r['finish_position'], points,
                    sorted(jerseys.get((stage_id(n), rider), [])), r['team_id']))
    return out


def jersey_leaders():
    """Who led each jersey after each stage: {(stage id, rider): [jersey, ...]}."""
    rows = []
    for name in ['demo_league.json'] + ['demo_league.d/' + n for n in sorted(os.listdir(
            os.path.join(HERE, 'templates', 'demo_league.d'))) if n.endswith('.json')]:
        rows += template_file_rows(name, 'jersey_standings')
    out = {}
    for r in rows:
        if r.get('position') == 1:
            out.setdefault((r.get('after_stage_id'), r.get('rider_id')), []).append(r['jersey'])
    return out


def cv_league(rider):
    """A CV's league seasons, newest first, from the rider's league races."""
    seasons = []
    for season in (SEASON, PREVIOUS_SEASON):
        mine = [r for r in rider_races(rider) if r[0] is season]
        if not mine:
            continue
        places = [r[5] for r in mine if r[5]]
        seasons.append({
            'season_id': season['id'], 'name': season['name'], 'stages_raced': len(mine),
            'avg_division_position': round(sum(places) / len(places), 1) if places else None,
            'points': sum(r[6] for r in mine), 'wins': sum(1 for r in mine if r[5] == 1),
            'podiums': sum(1 for r in mine if r[5] and r[5] <= 3),
            'results': [{'stage_id': sid, 'stage_number': n, 'name': name, 'race_date': when,
                         'division': DIVISIONS[HARBOUR_DIVISION][0], 'division_position': place,
                         'finish_position': place, 'points': points, 'team_tag': 'HBF', 'jerseys': held}
                        for _, n, sid, name, when, place, points, held, team in mine]})
    return seasons


def zrl_history(rider):
    return [r for r in template_file_rows('demo_league.d/zwift_data.json', 'zrl_rider_history') if r['rider_id'] == rider]


def cv_totals(rider):
    mine = rider_races(rider)
    return {'stages': len(mine), 'wins': sum(1 for r in mine if r[5] == 1),
            'podiums': sum(1 for r in mine if r[5] and r[5] <= 3),
            'jersey_days': sum(1 for r in mine if r[7]), 'zrl_races': len(zrl_history(rider))}


def career_contracts():
    """Every contract row: the economy's, and the demo riders' earlier clubs."""
    return contract_rows() + [as_told(c) for c in template_file_rows('demo_league.d/career.json', 'contracts')]


def cv_contracts(rider):
    """A CV's contracts as the contracts table holds them, newest first."""
    teams = teams_by_id()
    mine = sorted((c for c in career_contracts() if c['rider_id'] == rider),
                  key=lambda c: day_order(c['signed_at']), reverse=True)
    out = []
    for c in mine:
        row = {'club_id': c['club_id'], 'club_name': teams[c['club_id']]['name'],
               'club_tag': teams[c['club_id']].get('tag'), 'status': c['status'], 'signed_at': c['signed_at']}
        ended = c.get('released_at') or c.get('transferred_at') or c.get('broken_at')
        if ended:
            row['ended_at'] = ended
        row.update({'seasons_total': c['seasons_total'], 'salary': c['annual_salary_credits']})
        out.append(row)
    return out


# Harbour Flyers' kits as their kit history dates them: the home kit they
# had before, the home kit since before the demo riders joined, and the away
# kit of this season. A rider wears a kit from when he joined or when it
# came in, whichever is later.
HARBOUR_KITS = {'old_home': ('@today-640dT08:00', '@today-250dT08:00'), 'home': ('@today-250dT08:00', None),
                'away': ('@today-48dT10:30', None)}
JOINED_HARBOUR = SQUADS_JOINED


def worn_from(kit):
    return max(HARBOUR_KITS[kit][0], JOINED_HARBOUR, key=day_order)


# When each CV rider joined his first team (his CV's first stint, and "rider
# since"): as he signed his first contract, with it.
FIRST_TEAM_JOINED = {rider: min((c['signed_at'] for c in career_contracts() if c['rider_id'] == rider), key=day_order)
                     for rider in (TOMAS, BEN)}


def cv_milestones(rider):
    """A CV's milestones as the rider's rows reach them: his first team and
    contract, and the firsts of every race he finished (league and open)."""
    contracts = [c['signed_at'] for c in career_contracts() if c['rider_id'] == rider]
    races = [(evening(r[4], '20:30'), r[5], bool(r[7]), True) for r in rider_races(rider)]
    races += [(r['recorded_at'], r['finish_position'], False, False)
              for r in template_file_rows('demo_league.d/career.json', 'race_results') if r['rider_id'] == rider]
    races.sort(key=lambda r: day_order(r[0]))
    firsts = [('first_team_join', [FIRST_TEAM_JOINED[rider]]),
              ('first_contract_signed', sorted(contracts, key=day_order)[:1]),
              ('first_race_completed', [r[0] for r in races][:1]),
              ('first_top_ten', [r[0] for r in races if r[1] and r[1] <= 10][:1]),
              ('first_podium', [r[0] for r in races if r[1] and r[1] <= 3][:1]),
              ('first_stage_win', [r[0] for r in races if r[3] and r[1] == 1][:1]),
              ('first_jersey_lead', [r[0] for r in races if r[2]][:1])]
    return [{'key': key, 'achieved_at': at[0]} for key, at in firsts if at]


def kit_races(rider, team):
    """What a rider has raced in his team's kit, as his results record it: his
    league races for the team, his ZRL races, and the wins among them."""
    stages = [r for r in rider_races(rider) if r[8] == team]
    zrl = [r for r in zrl_history(rider) if r.get('team_name') == teams_by_id()[team]['name']]
    return {'races': len(stages), 'zrl_races': len(zrl),
            'wins': sum(1 for r in stages if r[5] == 1) + sum(1 for r in zrl if r.get('position') == 1)}


# ---------------------------------------------------------------------------
# Facts a rider's pages must tell alike: his ratings, his stints with their
# contracts, his free-agent pouch, and the finished season's name wherever
# its honours carry it.

# The ratings of the riders whose CVs the demo holds: the attributes the
# peloton, the rider pages and the stage favourites rate them by are what the
# CV's "How they race" ranks.
CV_RATINGS = {
    TOMAS: {'sprint': 48, 'climbing': 86, 'time_trial': 53, 'endurance': 61, 'acceleration': 69, 'recovery': 77,
            'technical_descent': 85, 'long_tt_ability': 48, 'resistance': 56},
    BEN: {'sprint': 74, 'climbing': 82, 'time_trial': 45, 'endurance': 53, 'acceleration': 61, 'recovery': 69,
          'technical_descent': 77, 'long_tt_ability': 85, 'resistance': 48},
}


def slug(name):
    """A season's name as award keys write it ("Season 3" is "season-3")."""
    return '-'.join(name.lower().split())


def team_history(rider):
    """A rider's stints as the peloton's team history lists them, newest
    first: one a contract, from its signing to its end."""
    teams = teams_by_id()
    rows = []
    for c in sorted((c for c in career_contracts() if c['rider_id'] == rider), key=lambda c: day_order(c['signed_at']),
                    reverse=True):
        ended = c.get('released_at') or c.get('transferred_at') or c.get('broken_at')
        team = teams[c['club_id']]
        rows.append({'rider_id': rider, 'team_name': team['name'], 'team_tag': team['tag'],
                     'joined_at': c['signed_at'], 'left_at': ended, 'reason': c['status']})
    return rows


# The Crit City Series runs beside Season 4 for whoever enters its races: a
# side series, not a season a rider's stint with a team is counted in.
SIDE_SERIES = {'10000000-0000-4000-8000-000000000007'}


def season_spans(rows):
    """Seasons as (name, start, end) in the order they began; a season
    without an end date lasts until the next one begins."""
    spans = sorted(([name, start, end] for name, start, end in rows), key=lambda s: day_order(s[1]))
    for season, after in zip(spans, spans[1:] + [None]):
        if season[2] is None and after is not None:
            season[2] = after[1]
    return [tuple(s) for s in spans]


def league_seasons():
    """The league's seasons as its seasons tables date them: the two dated
    from today here, the others in the templates, the side series left out."""
    own = [PREVIOUS_SEASON, SEASON]
    rows = [(s['name'], s['start'], s['end']) for s in own]
    rows += [(r['name'], r['start_date'], r['end_date']) for r in template_rows('seasons')
             if r['id'] not in {s['id'] for s in own} | SIDE_SERIES]
    return season_spans(rows)


def seasons_lying_in(spans, joined, left):
    """The seasons of spans (season_spans) a stint from joined to left (None:
    still riding) overlaps, oldest first, as they stand on every day the demo
    is told: the one rule for the seasons a stint names."""
    return [name for name, start, end in spans
            if (end is None or told_before(joined, end)) and told_before(start, left or '@now')]


def stint_facts():
    """Each CV rider's seasons with each club he signed for, by the club's
    tag: the seasons his CV's stint names, and the first, which his kit of
    the club is named after."""
    teams = teams_by_id()
    f = {}
    for rider in (TOMAS, BEN):
        p = 'cv.%s.' % HARBOUR_RIDERS[rider].split()[0].lower()
        for c in career_contracts():
            if c['rider_id'] == rider:
                seasons = seasons_lying_in(league_seasons(), c['signed_at'], c.get('released_at')
                                           or c.get('transferred_at') or c.get('broken_at'))
                tag = teams[c['club_id']]['tag'].lower()
                f.update({p + 'seasons.' + tag: seasons, p + 'first_season.' + tag: seasons[0] if seasons else None})
    return f


# The free-agent pouches of the demo's accounts before they signed for a
# club, dated by the calendar as the open races and the first club they came
# before are: what came in, and the open races each entered (career.json's), the
# fee paid the evening before the race, a withdrawal refunded on race day
# before the start, and a prize as the race's pool was settled (the prize his
# result in it records).
POUCH_INFLOWS = {MARA: (600, '2024-08-30T09:00:00+00:00'), TOMAS: (900, '2024-08-30T09:00:00+00:00')}
POUCH_WITHDRAWN = {MARA: ['71000000-0000-4000-8000-000000000c91']}
POUCH_ROWS = '{{...pouch.rows}}'
POUCH_ROWS_FROM = 114  # the ledger id the pouches' rows start at


def on_day(when, days, hour):
    """A seed time ("@today-570dT18:30", or a calendar time) moved by whole
    days, at an hour, on its own clock."""
    if from_today(when):
        return '@today%+dd' % (day_order(when)[0] + days) + 'T' + hour
    day = datetime.date.fromisoformat(when[:10]) + datetime.timedelta(days=days)
    return '%sT%s:00+00:00' % (day.isoformat(), hour)


def pouch_rows():
    races = {r['id']: r for r in template_file_rows('demo_league.d/career.json', 'races')}
    results = template_file_rows('demo_league.d/career.json', 'race_results')
    rows = []

    def row(ts, amount, rider, reason, race):
        rows.append({'id': '74000000-0000-4000-8000-%012d' % (POUCH_ROWS_FROM + len(rows)), 'ts': ts,
                     'amount_credits': amount, 'account_kind': 'rider_free_agent_pouch', 'account_id': rider,
                     'reason': reason, 'related_entity': race, 'pair_id': None})

    for rider, (amount, when) in POUCH_INFLOWS.items():
        row(when, amount, rider, 'sub_inflow', None)
        entered = [(r['race_id'], r) for r in results if r['rider_id'] == rider and r['race_id'] in races]
        entered += [(race, None) for race in POUCH_WITHDRAWN.get(rider, [])]
        for race, result in sorted(entered, key=lambda e: day_order(races[e[0]]['scheduled_at'])):
            start = races[race]['scheduled_at']
            row(on_day(start, -1, '18:00'), -races[race]['entry_fee_credits'], rider, 'race_entry', race)
            if result is None:
                row(on_day(start, 0, '12:00'), races[race]['entry_fee_credits'], rider, 'race_entry', race)
            elif result.get('prize_payout_credits'):
                row(races[race]['prize_pool_settled_at'], result['prize_payout_credits'], rider, 'prize_payout', race)
    return rows


# Harbour Flyers' weekday opens before the ones on this month's calendar
# (economy.json's, from three weeks ago): each week one of the three open
# races, its entry fee booked the evening before, and the prize the club's
# riders won in some, paid as the race's pool was settled. Each is a race of
# its own, in the event it repeats; all lie more than a month back, so no
# list of coming or recent opens shows them. By the day of the fee, which
# open, the ledger row of the fee, and that of the prize or None.
OPEN_RACE_WEEKS = [
    (203, '901', 14, 18), (196, '902', 15, None), (189, '903', 16, None),
    (173, '901', 23, None), (166, '902', 24, 27), (159, '903', 25, None),
    (142, '901', 32, None), (135, '902', 33, None), (128, '903', 34, 38),
    (112, '901', 43, 47), (105, '902', 44, None), (98, '903', 45, None),
    (81, '901', 52, None), (74, '902', 53, 56), (67, '903', 54, None),
    (50, '901', 61, None), (43, '902', 62, None), (36, '903', 63, 67),
]
OPEN_RACE_FEE, OPEN_RACE_PRIZE = 150, 250
OPEN_RACE_ROWS = '{{...harbour.open_race_rows}}'


def open_races():
    """The weekday opens Harbour Flyers entered before this month's."""
    events = {r['id'][-3:]: r for r in template_file_rows('demo_league.d/economy.json', 'races')
              if isinstance(r, dict) and r['id'][-3:] in ('901', '902', '903')}
    rows = []
    for i, (day, event, fee, prize) in enumerate(OPEN_RACE_WEEKS):
        start = '@today-%ddT18:30' % (day - 1)
        rows.append(dict(events[event], id='71000000-0000-4000-8000-000000000b%02d' % (i + 1), scheduled_at=start,
                         zp_event_id=None, prize_pool_funded=True, cancelled_at=None,
                         results_recorded_at=on_day(start, 0, '20:30'),
                         prize_pool_settled_at=on_day(start, 0, '21:00')))
    return rows


def open_race_ledger():
    """The club's ledger rows of those opens: each fee, and the prizes."""
    rows = []
    for race, (day, event, fee, prize) in zip(open_races(), OPEN_RACE_WEEKS):
        row = {'account_kind': 'club', 'account_id': HARBOUR_FLYERS, 'related_entity': race['id'], 'pair_id': None}
        rows.append(dict(row, id='74000000-0000-4000-8000-%012d' % fee, ts='@today-%ddT19:00' % day,
                         amount_credits=-OPEN_RACE_FEE, reason='race_entry'))
        if prize:
            rows.append(dict(row, id='74000000-0000-4000-8000-%012d' % prize, ts=race['prize_pool_settled_at'],
                             amount_credits=OPEN_RACE_PRIZE, reason='prize_payout'))
    return rows


# Qualification points and the above-tier entry requests they pay for. A
# request names a race the league holds (a category race a team's riders are
# above); one for a race already run was answered before it started, so the
# admin queue holds only requests for races to come. A club asks for one of
# the riders its contracts hold as it asks: Olga Duval rides for Coastline
# Velo, Ivo Petrov for Stonebridge CC. By request: its id's last digits, the
# race, the team, the rider, when it was asked, and the answer with its time
# (None while it waits).
COASTLINE_VELO, STONEBRIDGE_CC = '30000000-0000-4000-8000-000000000003', '30000000-0000-4000-8000-000000000007'
OLGA, IVO = '50000000-0000-4000-8000-00000000000e', '50000000-0000-4000-8000-000000000029'
ENTRY_POINT_COST = 80
ENTRY_REQUESTS = [
    ('01', '9a7', COASTLINE_VELO, OLGA, '@today-7dT08:15', 'approved', '@today-6dT09:00'),
    ('02', '9a7', STONEBRIDGE_CC, IVO, '@today-7dT10:02', 'declined', '@today-6dT09:05'),
    ('05', '9a8', HARBOUR_FLYERS, BEN, '@today-13dT08:30', 'approved', '@today-13dT09:00'),
    ('03', '9a1', COASTLINE_VELO, OLGA, '@today-1dT08:15', None, None),
    ('04', '9a5', STONEBRIDGE_CC, IVO, '@today-1dT10:02', None, None),
]
# The points a finish earns, and each team's finishes that earned them: its
# best finisher's place in a weekday open's results, by race id's last
# digits (the points come in as the race's results are recorded). The
# league's grants (team, points, when) stand beside them; Lakeside Watts'
# grant is what it carried from Season 3 into the step-up the points events
# table holds. A team's balance, wherever the queue, its card or its step-up
# shows it, is what its events add up to.
QUALIFICATION_POINTS = {1: 120, 2: 90, 3: 60}
# As the card's explainer tells it: a finish earns points only in the top
# places of a race that enough riders finished.
POINTS_PLACES, POINTS_MIN_FINISHERS = 5, 5
TEAM_FINISHES = {HARBOUR_FLYERS: [('9a7', 1), ('9a8', 2)], COASTLINE_VELO: [('9a7', 3), ('9a8', 3)]}
LAKESIDE_WATTS = '30000000-0000-4000-8000-000000000008'
LEAGUE_GRANTS = [(COASTLINE_VELO, 80, '@today-20dT12:00'), (STONEBRIDGE_CC, 35, '@today-9dT12:00'),
                 (LAKESIDE_WATTS, 600, '@today-60dT12:00')]


@functools.lru_cache(maxsize=None)
def all_races():
    """Every race the seed's templates hold, by id."""
    rows = {}
    for name in ['demo_league.json'] + ['demo_league.d/' + n for n in
                                        sorted(os.listdir(os.path.join(HERE, 'templates', 'demo_league.d')))]:
        if name.endswith('.json'):
            rows.update({r['id']: r for r in template_file_rows(name, 'races') if isinstance(r, dict)})
    return rows


def race_by_suffix(suffix):
    return next(r for i, r in all_races().items() if i.endswith('-' + '0' * (12 - len(suffix)) + suffix))


def entry_request(request):
    number, race, team, rider, asked, answer, answered = request
    r = race_by_suffix(race)
    names = {row['id']: row['display_name'] for row in template_file_rows('demo_league.json', 'riders')}
    return {'request_id': '70000000-0000-4000-8000-0000000000%s' % number, 'race_id': r['id'], 'race_name': r['name'],
            'team_id': team, 'team_name': teams_by_id()[team]['name'], 'rider_id': rider,
            'rider_name': names[rider], 'points_required': ENTRY_POINT_COST,
            'team_balance': team_balance(team), 'requested_at': asked, 'status': answer or 'pending',
            'answered_at': answered}


def pending_requests():
    """The admin queue: the requests still waiting, oldest first."""
    rows = [entry_request(r) for r in ENTRY_REQUESTS if r[5] is None]
    keep = ('request_id', 'race_id', 'race_name', 'team_id', 'team_name', 'rider_id', 'rider_name',
            'points_required', 'team_balance', 'requested_at')
    return [{k: r[k] for k in keep} for r in rows]


def qualification_events(team):
    """A team's qualification events, newest first: each finish's points as
    its race's results came in, each approved request's cost as it was
    answered, each league grant as it was given, and what the points events
    table holds of it (a step-up's cost)."""
    events = []
    for race, rank in TEAM_FINISHES.get(team, []):
        r = race_by_suffix(race)
        events.append({'delta': QUALIFICATION_POINTS[rank], 'source': 'race_finish', 'rank': rank,
                       'race_id': r['id'], 'race_name': r['name'], 'created_at': r['results_recorded_at']})
    for _, race, asker, _, _, answer, answered in ENTRY_REQUESTS:
        if asker == team and answer == 'approved':
            r = race_by_suffix(race)
            events.append({'delta': -ENTRY_POINT_COST, 'source': 'request_spent', 'race_id': r['id'],
                           'race_name': r['name'], 'created_at': answered})
    events += [{'delta': points, 'source': 'admin_grant', 'created_at': given}
               for to, points, given in LEAGUE_GRANTS if to == team]
    divisions = {d['id']: d for d in template_rows('divisions') if isinstance(d, dict)}
    for row in template_rows('qualification_point_events'):
        if isinstance(row, dict) and row.get('team_id') == team:
            event = {'delta': row['points'], 'source': row['source'], 'created_at': row['created_at']}
            if row['source'] == 'step_up_spent':
                event['division_name'] = division_ref(divisions[row['event_ref']])['name']
            events.append(event)
    return sorted(events, key=lambda e: day_order(e['created_at']), reverse=True)


def team_balance(team):
    return sum(e['delta'] for e in qualification_events(team))


def team_qualification(team):
    """A team's qualification summary, as fn_team_qualification answers it."""
    events = qualification_events(team)
    earned = [e for e in events if e['delta'] > 0]
    return {'balance': sum(e['delta'] for e in events), 'lifetime_earned': sum(e['delta'] for e in earned),
            'earned_this_season': sum(e['delta'] for e in earned if not told_before(e['created_at'], SEASON['start'])),
            'events': events}


def qualification_cases():
    """fn_team_qualification's answers, one a team."""
    teams = [t['id'] for t in template_rows('teams') if isinstance(t, dict)]
    return [{'args': {'p_team': team}, 'result': team_qualification(team)} for team in teams]


# What a race page hears for a race above the team's tier: the race blocks
# its category, and a request the team sends waits for an admin with nothing
# spent yet. Either answer carries the asking team's own balance.
ABOVE_TIER_REQUEST = '70000000-0000-4000-8000-000000000009'


def eligibility(team, race):
    """fn_race_entry_eligibility's answer for a team and a division-limited
    race ("division at most" its min_division_tier), as the team's division
    gives it: a team of that tier or a higher one (a smaller number) enters;
    one below asks, its request answered or waiting; one without a division
    is closed out."""
    divisions = {d['id']: d for d in template_rows('divisions') if isinstance(d, dict)}
    row = teams_by_id().get(team, {})
    division = divisions.get(row.get('division_id'))
    if division is None:
        return {'status': 'no_division', 'point_balance': team_balance(team), 'point_cost': ENTRY_POINT_COST}
    gap = division['tier'] - race['min_division_tier']
    if gap <= 0:
        return {'status': 'eligible', 'point_balance': team_balance(team), 'point_cost': ENTRY_POINT_COST,
                'tier_gap': 0}
    answers = [answer for _, r, asker, _, _, answer, _ in ENTRY_REQUESTS
               if asker == team and race_by_suffix(r)['id'] == race['id']]
    status = 'has_request' if 'approved' in answers else 'open_request' if None in answers else 'category_blocked'
    return {'status': status, 'point_balance': team_balance(team), 'point_cost': ENTRY_POINT_COST, 'tier_gap': gap}


def entry_cases(teams=None):
    """fn_race_entry_eligibility's and fn_request_above_tier_entry's answers,
    one a team and division-limited race, then one a team for any other race
    (the seed's teams, else those given)."""
    if teams is None:
        teams = [t['id'] for t in template_rows('teams') if isinstance(t, dict)]
    limited = [r for _, r in sorted(all_races().items()) if r.get('min_division_tier') is not None]
    eligibility_cases = [{'args': {'p_team': team, 'p_race': race['id']}, 'result': eligibility(team, race)}
                         for team in teams if team is not None for race in limited]
    eligibility_cases += [{'args': {'p_team': team}, 'result': {
        'status': 'eligible', 'point_balance': team_balance(team), 'point_cost': ENTRY_POINT_COST}}
        for team in teams if team is not None]
    if None in teams:
        # A team founded while the backend runs has no division.
        eligibility_cases.append({'result': {'status': 'no_division', 'point_balance': team_balance(None),
                                             'point_cost': ENTRY_POINT_COST}})
    request = [{'args': {'p_team': team}, 'result': {
        'status': 'pending', 'request_id': ABOVE_TIER_REQUEST, 'points_required': ENTRY_POINT_COST,
        'points_spent': 0, 'points_balance_after': team_balance(team)}} for team in teams]
    return eligibility_cases, request


# A team founded while the local backend runs is none of the seed's: each
# team's procedure answers it last, with no argument to match, as a team of
# no points, no events and no division (the hosted backend reads such a team
# from its empty rows, never as an error).
NEW_TEAM = {'id': None, 'name': 'This team', 'division_id': None}


def with_new_team(cases, answer):
    return cases + [{'result': answer}]


def qualification_facts():
    eligibility_cases, request = entry_cases()
    new = entry_cases([NEW_TEAM['id']])
    return {'qualification.pending_requests': pending_requests(),
            'qualification.cases': with_new_team(qualification_cases(), team_qualification(NEW_TEAM['id'])),
            'qualification.step_up_cases': with_new_team(step_up_cases(), step_up_status(NEW_TEAM)),
            'qualification.eligibility_cases': eligibility_cases + new[0],
            'qualification.request_cases': with_new_team(request, new[1][0]['result'])}


# The division step-up into the season being set up. A team steps up one
# tier, from its own division into the division above it in that season, so
# each team's status is its own: a team of the top division has none to
# take (the card does not show), one without a division neither. While the
# season before it has its promotion and relegation undecided, no team may
# step up yet.
STEP_UP_SEASON = {'id': '10000000-0000-4000-8000-000000000005', 'name': 'Season 5'}
STEP_UP_COST = 500


def stepped_up():
    """The teams that already spent points on the step-up into that season
    (once a season: Lakeside Watts, season_admin.json)."""
    return {e['team_id'] for e in template_rows('qualification_point_events') if isinstance(e, dict)
            and e.get('source') == 'step_up_spent' and e.get('season_id') == STEP_UP_SEASON['id']}


def division_ref(division):
    """A division as a status names it; a later season's division row names
    itself by the fact of this season's division of its tier."""
    if division is None:
        return None
    names = {'{{division%s.name}}' % d[-1]: name for d, (name, *_) in DIVISIONS.items()}
    return {'id': division['id'], 'name': names.get(division['name'], division['name']), 'tier': division['tier']}


def step_up_status(team):
    """A team's step-up status, as fn_division_step_up_status answers it."""
    divisions = {d['id']: d for d in template_rows('divisions') if isinstance(d, dict)}
    own = divisions.get(team.get('division_id'))
    above = next((d for d in divisions.values() if own and d.get('season_id') == STEP_UP_SEASON['id']
                  and d.get('tier') == own['tier'] - 1), None)
    balance = team_balance(team['id'])
    status = {'visible': above is not None, 'allowed': False, 'season_id': STEP_UP_SEASON['id'],
              'season_name': STEP_UP_SEASON['name'], 'from_division': division_ref(own),
              'to_division': division_ref(above), 'cost': STEP_UP_COST, 'balance': balance}
    if own is None:
        reasons, gates = ['This team is not placed in a division.'], ['no_division']
    elif above is None:
        reasons, gates = ['%s is the top division: there is no division to step up to.' % division_ref(own)['name']], \
            ['top_division']
    elif team['id'] in stepped_up():
        reasons, gates = ['%s has already stepped up for %s.' % (team['name'], STEP_UP_SEASON['name'])], \
            ['already_stepped_up']
    else:
        reasons = ["Step-ups open once %s's promotion and relegation are settled." % PREVIOUS_SEASON['name']]
        gates = ['movement_pending']
    return dict(status, reasons=reasons, gate_reasons=gates)


def step_up_cases():
    """fn_division_step_up_status's answers, one a team."""
    teams = {t['id']: t for t in template_rows('teams') if isinstance(t, dict)}
    return [{'args': {'p_team': team}, 'result': step_up_status(t)} for team, t in teams.items()]


# Who rode Harbour Flyers' weekday opens: the club's fee is one entry
# fee for each of them, so every fee it booked has its riders' entries.
OPEN_RACE_RIDERS = [MARA, TOMAS, BEN]


def open_race_entries():
    """The entries behind each open fee in the club's ledger (this month's
    opens in economy.json and the earlier ones above), paid as the fee was
    booked and refunded with it when the race was called off."""
    ledger = [r for r in template_file_rows('demo_league.d/economy.json', 'credit_ledger') if isinstance(r, dict)]
    races = {r['id']: r for r in template_file_rows('demo_league.d/economy.json', 'races') if isinstance(r, dict)}
    races.update({r['id']: r for r in open_races()})
    fees = [r for r in ledger + open_race_ledger() if r.get('reason') == 'race_entry' and r.get('account_kind') == 'club'
            and r.get('account_id') == HARBOUR_FLYERS and r['amount_credits'] < 0
            and races.get(r.get('related_entity'), {}).get('tier') == 'weekday_open']
    rows = []
    for i, fee in enumerate(fees):
        race = races[fee['related_entity']]
        each = race['entry_fee_credits']
        for k, rider in enumerate(OPEN_RACE_RIDERS[:-fee['amount_credits'] // each]):
            row = {'id': '73000000-0000-4000-8000-00000000c%02d%d' % (i + 1, k + 1), 'race_id': race['id'],
                   'rider_id': rider, 'team_id': HARBOUR_FLYERS, 'entered_at': fee['ts'],
                   'cancelled_at': race.get('cancelled_at'), 'paid_credits': each}
            if race.get('cancelled_at'):
                row['refunded_credits'] = each
            rows.append(row)
    return rows


def one_story_facts():
    f = {'squads.joined': SQUADS_JOINED, 'previous_season.slug': slug(PREVIOUS_SEASON['name']),
         'pouch.rows': pouch_rows(), 'harbour.open_races': open_races(), 'harbour.open_race_rows': open_race_ledger(),
         'harbour.open_race_entries': open_race_entries(),
         'harbour.open_race_refs': [{'ref': r['id'], 'race_name': r['name']} for r in open_races()],
         'pouch.mara.balance': balance('rider_free_agent_pouch', MARA),
         'pouch.tomas.balance': balance('rider_free_agent_pouch', TOMAS)}
    for rider, ratings in CV_RATINGS.items():
        p = 'cv.%s.' % HARBOUR_RIDERS[rider].split()[0].lower()
        f.update({p + 'ratings': dict(ratings), p + 'attributes': dict(rider_id=rider, **ratings),
                  p + 'team_history': team_history(rider)})
    return f


def teams_by_id():
    return {t['id']: t for t in template_file_rows('demo_league.json', 'teams')}


def facts():
    f = {
        'season.name': SEASON['name'],
        'previous_season.name': PREVIOUS_SEASON['name'],
        'previous_season.start': PREVIOUS_SEASON['start'],
        'previous_season.end': PREVIOUS_SEASON['end'],
        'season.start': SEASON['start'],
        'season.end': SEASON['end'],
        'season.stages': len(STAGES),
        'season.raced': sum(1 for s in STAGES if s[9]),
        'stages.rows': stage_rows(),
        'race_builder.notices': stage_notices(),
        'harbour.balance': balance('club', HARBOUR_FLYERS),
        'harbour.league_readiness': league_readiness(),
        'harbour.points': season_points(HARBOUR_FLYERS),
        'harbour.division': DIVISIONS[HARBOUR_DIVISION][0],
        'harbour.total_in': sum(r['amount_credits'] for r in club_ledger(HARBOUR_FLYERS) if r['amount_credits'] > 0),
        'harbour.total_out': -sum(r['amount_credits'] for r in club_ledger(HARBOUR_FLYERS) if r['amount_credits'] < 0),
        'harbour.recent': club_ledger(HARBOUR_FLYERS)[:20],
        'harbour.committed_salary': committed_salary(HARBOUR_FLYERS),
        'harbour.cap_room': SALARY_CAP - committed_salary(HARBOUR_FLYERS),
        'harbour.expiring': sum(1 for c in contract_rows() if c['club_id'] == HARBOUR_FLYERS
                                and c['status'] == 'active' and c['seasons_remaining'] <= 1),
        'availability.rows': availability_rows(),
        'today.items': today_items(),
        'harbour.injuries': injuries(),
        'home.cards.mine': stage_cards(True),
        'home.cards.league': stage_cards(False),
        'season.last_raced': max(s[0] for s in STAGES if s[9]),
        'season.last_raced_id': stage_id(max(s[0] for s in STAGES if s[9])),
        'season.last_stage': STAGES[-1][0],
        'conditions.rows': condition_rows(),
        'mara.seasons_left': seasons_left(MARA),
        'tomas.seasons_left': seasons_left(TOMAS),
        'week.deadlines': week_deadlines(),
        'week.readiness': week_readiness(),
        'zwift.status_cases': [{'user': r, 'result': zwift_status(r)} for r in ZWIFT_STATES],
        **{'tomas.home_kit.' + k: v for k, v in kit_races(TOMAS, HARBOUR_FLYERS).items()},
        **{'mara.home_kit.' + k: v for k, v in kit_races(MARA, HARBOUR_FLYERS).items()},
    }
    f.update({'zrs.' + rider: score for rider, score in ZRS.items()})
    f.update({'zwift.' + rider: zwift_id for rider, zwift_id in ZWIFT_IDS.items()})
    f.update({'zwift.has.' + rider: rider in ZWIFT_IDS for rider in HARBOUR_RIDERS})
    f.update(one_story_facts())
    f.update(qualification_facts())
    f.update(stint_facts())
    f.update(gc_facts())
    for team in {c['club_id'] for c in contract_rows()}:
        f['team%s.committed_salary' % team[-1]] = committed_salary(team)
    for division, (name, tier, up, down) in DIVISIONS.items():
        p = 'division%s.' % division[-1]
        f.update({p + 'name': name, p + 'tier': tier, p + 'promotion': up, p + 'relegation': down})
    # The raced stages' boards: each rider's answer as it stands.
    for stage in RACED_BOARDS:
        for rider in HARBOUR_RIDERS:
            f['lineup%d.%s.availability' % (stage, rider)] = board_availability(stage, rider)
    for stage, lineup in LINEUPS.items():
        p = 'lineup%d.' % stage
        f.update({p + 'max_starters': lineup['starters'], p + 'max_reserves': lineup['reserves'],
                  p + 'state': lineup['state'], p + 'deadline': lineup['deadline'],
                  p + 'starters': sum(1 for pick in lineup['picks'] if not pick[1]),
                  p + 'reserves': sum(1 for pick in lineup['picks'] if pick[1]),
                  p + 'picks': picks(stage),
                  p + 'unanswered': unanswered(stage), p + 'answers_line': answers_line(stage)})
        for rider in HARBOUR_RIDERS:
            f['lineup%d.%s.availability' % (stage, rider)] = board_availability(stage, rider)
            f['lineup%d.%s.selection' % (stage, rider)] = selection(stage, rider)
            f['lineup%d.%s.effective' % (stage, rider)] = effective(stage, rider)
        # The briefing's team block: the line-up as its riders read it.
        f[p + 'briefing_riders'] = [
            {'rider_id': pick['rider_id'], 'name': pick['name'],
             'slot': selection(stage, pick['rider_id'])['slot'], 'reserve': pick['reserve'], 'me': False,
             'race_role': pick.get('race_role'), 'availability': effective(stage, pick['rider_id'])}
            for pick in picks(stage)]
    for division in DIVISIONS:
        for jersey, board in standings_boards(division).items():
            f['standings.division%s.%s' % (division[-1], jersey)] = board
    # The finished season's stages, the league races and the demo riders' careers.
    f.update({'previous_season.stages': previous_stage_rows(), 'previous_season.league_races': league_race_rows(),
              'league.race_results': league_race_results(), 'harbour.prize_rows': prize_rows()})
    for kit, (since, until) in HARBOUR_KITS.items():
        f.update({'harbour.kit.%s.from' % kit: since, 'harbour.kit.%s.to' % kit: until})
    f.update({'harbour.kit.home.worn_from': worn_from('home'), 'harbour.kit.away.worn_from': worn_from('away')})
    for n, name, route, *_ in STAGES:
        f['stage%d.route_history' % n] = route_history(route)
    for n, name, route, world, km, climb, terrain, kind, when in PREVIOUS_STAGES:
        f.update({'previous_stage%d.name' % n: name, 'previous_stage%d.when' % n: when,
                  'previous_stage%d.day' % n: when.split('T')[0]})
    for rider in FIRST_TEAM_JOINED:
        p = 'cv.%s.' % HARBOUR_RIDERS[rider].split()[0].lower()
        f.update({p + 'league': cv_league(rider), p + 'totals': cv_totals(rider), p + 'contracts': cv_contracts(rider),
                  p + 'milestones': cv_milestones(rider), p + 'joined': FIRST_TEAM_JOINED[rider]})
    for n, name, route, world, km, climb, terrain, kind, when, raced in STAGES:
        p = 'stage%d.' % n
        f.update({p + 'number': n, p + 'name': name, p + 'world': world, p + 'km': km, p + 'when': when})
        f[p + 'status'] = stage_status(n)
        # The stage's course: its laps and climbing, and where each segment of
        # its route comes on each lap (a race plan's moments name them).
        f.update({p + 'laps': LAPS[n], p + 'climb': climb})
        for segment in template_rows('zwift_route_segments'):
            if segment['route_id'] != route:
                continue
            for lap in range(1, LAPS[n] + 1):
                at = segment_km(n, segment['ord'], lap)
                q = p + 'segment%d.lap%d.' % (segment['ord'], lap)
                f.update({q + 'km': at, q + 'km_mark': 'km %.1f' % at})
    return f
