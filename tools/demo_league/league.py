"""The demo league, told once: what every page of the demo reads.

generate.py fills the templates with facts(); a fact two pages show is computed
here and only here. Times are texts the local backend resolves when it loads
the seed (tests/support/fake_backend/fake_seed.cpp): "@now+45m" a moment from
now, "@today-21dT19:00" a day from today at a UTC time, "@today-23d" that day
at midnight. The story is told as of the evening Stage 4 is raced: three
stages are raced, the fourth starts in 45 minutes.
"""
import json
import os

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

# In racing order. `when` is the start; the next stage starts 45 minutes from now.
STAGES = [
    # number, name, Zwift route id, world, km, climbing m, terrain, kind, when, raced
    (1, 'Volcano Circuit', 9001, 'Watopia', 24.1, 180, 'flat', 'flat', '@today-21dT19:00', True),
    (2, 'UCI Worlds', 9005, 'Richmond', 16.2, 160, 'hilly', 'hilly', '@today-14dT19:00', True),
    (3, 'Innsbruckring', 9006, 'Innsbruck', 23.6, 390, 'hilly', 'hilly', '@today-7dT19:00', True),
    (4, 'Royal Pump Room 8', 9007, 'Yorkshire', 21.5, 250, 'hilly', 'team_time_trial', '@now+45m', False),
    (5, 'Alpe du Zwift', 9008, 'Watopia', 12.2, 1036, 'mountain', 'mountainous', '@today+7dT19:00', False),
    (6, 'Greater London Flat', 9009, 'London', 14.7, 95, 'flat', 'flat', '@today+14dT19:00', False),
    (7, 'Casse-Pattes', 9010, 'France', 28.3, 410, 'hilly', 'hilly', '@today+21dT19:00', False),
    (8, 'Neokyo All-Nighter', 9011, 'Makuri Islands', 25.9, 140, 'flat', 'flat', '@today+28dT19:00', False),
]

HARBOUR_FLYERS = '30000000-0000-4000-8000-000000000001'

# name, tier, promotion places, relegation places
DIVISIONS = {
    '20000000-0000-4000-8000-000000000001': ('Pro Division', 1, 0, 1),
    '20000000-0000-4000-8000-000000000002': ('Continental', 2, 1, 0),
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
# reserve?, race role, instructions). Stage 6's draft was saved before the
# league lowered its starters to 4.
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
                  (MARA, False, 'road_captain', None), (TOMAS, False, None, None), (DARIO, False, None, None),
                  (FELIX, True, None, None)]},
}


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
DRAFT_COLUMNS = {'zwiftpower_event_id': None, 'no_results': False, 'laps': 1, 'route_url': None,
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
        'elevation_m': climb, 'terrain': terrain,
        'published_at': None if n in DRAFTS else CALENDAR_PUBLISHED,
        'cancelled_at': CANCELLED.get(n, (None, None))[0], 'cancel_reason': CANCELLED.get(n, (None, None))[1],
        'scored_at': when.replace('T19:00', 'T22:00') if raced else None,
        **(DRAFT_COLUMNS if n in DRAFTS else {}),
    } for n, name, route, world, km, climb, terrain, kind, when, raced in STAGES]


def results():
    """The running season's stage results as the templates hold them (the main
    seed's and the overlays'): every team's season points are their sum."""
    rows = []
    folder = os.path.join(HERE, 'templates', 'demo_league.d')
    paths = [os.path.join(HERE, 'templates', 'demo_league.json')]
    paths += [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith('.json')]
    for path in paths:
        with open(path, encoding='utf-8') as f:
            rows += json.load(f).get('tables', {}).get('stage_results', [])
    return [r for r in rows if r.get('season_id', SEASON['id']) == SEASON['id']]


def season_points(team):
    return int(sum(r.get('points') or 0 for r in results() if r['team_id'] == team))


def ledger():
    """The credit ledger's rows, kept with the economy's other rows."""
    path = os.path.join(HERE, 'templates', 'demo_league.d', 'economy.json')
    with open(path, encoding='utf-8') as f:
        return json.load(f)['tables']['credit_ledger']


def day_order(ts):
    """A ledger time ("@today-3dT09:00") as something that sorts by time."""
    import re
    m = re.match(r'^@today([+-]\d+)d(?:T(\d\d):(\d\d))?$', ts)
    return (int(m.group(1)), m.group(2) or '00', m.group(3) or '00')


def club_ledger(club):
    """A club's ledger rows, newest first."""
    rows = [r for r in ledger() if r['account_kind'] == 'club' and r['account_id'] == club]
    return sorted(rows, key=lambda r: day_order(r['ts']), reverse=True)


SALARY_CAP = 9000  # the Pro Division's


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
        return json.load(f)['tables']['contracts']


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
        if raced:
            continue
        lineup = LINEUPS.get(n, {})
        cards.append({'kind': 'stage', 'id': stage_id(n), 'name': name, 'stage_number': n, 'starts_at': when,
                      'lineup_deadline': lineup.get('deadline'), 'world': world, 'route_name': name,
                      'distance_km': km, 'state': stage_status(n),
                      'mine': mine, 'season_id': SEASON['id'], 'season_name': SEASON['name'], 'stage_type': kind})
        if n == 5:
            cards.append({'kind': 'weekday', 'id': '41000000-0000-4000-8000-000000000001', 'name': 'Tempo Tuesday',
                          'starts_at': '@today+12dT18:30', 'world': 'Richmond', 'route_name': 'UCI Worlds',
                          'distance_km': 16.2, 'state': 'upcoming', 'mine': False})
    return cards


# The riders whose accounts carry a Zwift ID, and those linked on Discord
# (the riders table and team_discord.json say the same).
HAS_ZWIFT_ID = {MARA}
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


def zwift_checks_waiting():
    """The Zwift ID checks the admin console counts: the open disputes and the
    pending claims no dispute holds up, as its checks page lists them."""
    path = os.path.join(HERE, 'templates', 'demo_league.d', 'zwift_checks.json')
    with open(path, encoding='utf-8') as f:
        tables = json.load(f)['tables']
    return (sum(1 for d in tables['zwift_id_disputes'] if not d.get('resolved'))
            + sum(1 for c in tables['zwift_id_claims'] if c['status'] == 'pending' and not c.get('disputed')))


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


def kit_races(rider, team):
    """What a rider has raced in his team's kit, as his results record it: his
    stage results for the team, his ZRL races, and the wins among them."""
    folder = os.path.join(HERE, 'templates', 'demo_league.d')
    stages = []
    for path in [os.path.join(HERE, 'templates', 'demo_league.json')] + [
            os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith('.json')]:
        with open(path, encoding='utf-8') as f:
            stages += [r for r in json.load(f).get('tables', {}).get('stage_results', [])
                       if r.get('rider_id') == rider and r.get('team_id') == team]
    with open(os.path.join(folder, 'zwift_data.json'), encoding='utf-8') as f:
        zrl = [r for r in json.load(f)['tables']['zrl_rider_history'] if r['rider_id'] == rider]
    return {'races': len(stages), 'zrl_races': len(zrl),
            'wins': sum(1 for r in stages + zrl if r.get('position') == 1)}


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
        'admin.zwift_checks': zwift_checks_waiting(),
        **{'tomas.home_kit.' + k: v for k, v in kit_races(TOMAS, HARBOUR_FLYERS).items()},
    }
    f.update({'zrs.' + rider: score for rider, score in ZRS.items()})
    f.update(gc_facts())
    for team in {c['club_id'] for c in contract_rows()}:
        f['team%s.committed_salary' % team[-1]] = committed_salary(team)
    for division, (name, tier, up, down) in DIVISIONS.items():
        p = 'division%s.' % division[-1]
        f.update({p + 'name': name, p + 'tier': tier, p + 'promotion': up, p + 'relegation': down})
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
    for n, name, route, world, km, climb, terrain, kind, when, raced in STAGES:
        p = 'stage%d.' % n
        f.update({p + 'number': n, p + 'name': name, p + 'world': world, p + 'km': km, p + 'when': when})
        f[p + 'status'] = stage_status(n)
    return f
