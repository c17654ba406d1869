"""Rows of the demo league that must agree, checked on the seed as generated.

A figure that two pages show must read the same on both: a team's season
points wherever a page shows them (the teams table, the standings after each
stage, the procedures' answers) are what its riders' results add up to, and a
stage's start and line-up deadline are the stage's own wherever another row
repeats them, and a rider's name is his alone and the same on every row. A rider's CV, career page and
wardrobe read the same league races, contracts and honours, every page's jersey boards are the jersey
standings, and what a season holds lies inside its dates. A rider's ratings, his stints with their contracts
and his Zwift ID read alike on every page, a briefing's route history is the earlier stages on its route, a
ledger row that names a race is dated at that race, a trophy's title fits its season, a stage is as long as
its route's laps and its race plan lies on that course, a line-up fits its board, money follows its race's
state, applications and invitations lie where the rider's contracts put them, a stint names the seasons its
dates lie in and an award lies inside the stint it was won in, a season or race named anywhere is one the
league holds, and a seed file's description says what the local backend does with its rows. A
qualification event or entry request names a race the league holds under its own name, a request waits
only for a race to come, a balance is what its events add up to, and a club's fee for a weekday open is
what its riders' entries paid. An entry request is a club's for a rider its contract holds as it asks,
and a team's step-up is from its own division into the one above. Each team's qualification summary is its
own: its riders' finishes and entries, the points events the table holds of it, and the balance its step-up
and the admins' queue show, and so is the balance a race page's eligibility and entry request carry. A
finish earns points only in the top places of a race enough riders finished. generate.py
runs these checks before it writes or compares the seed, so a change that makes two rows disagree fails
there, naming both.
"""
import re
from collections import defaultdict

import league


def in_seed_order(files):
    """The seed's file names in the order the backend merges them: the main
    file, then its folder's files by name."""
    return sorted(files, key=lambda n: (n != 'demo_league.json', n))


def merged(files):
    """The seed as the local backend merges it: the main file, then the
    overlays in name order, tables' rows joined."""
    tables = defaultdict(list)
    answers = []  # (where, value) of every fixed answer and case result
    for name in in_seed_order(files):
        seed = files[name]
        for table, rows in seed.get('tables', {}).items():
            if isinstance(rows, list):
                tables[table].extend((name, r) for r in rows if isinstance(r, dict))
        for proc, answer in seed.get('rpc', {}).items():
            answers.append(('%s rpc %s' % (name, proc), answer))
        for proc, cases in seed.get('rpc_cases', {}).items():
            for i, case in enumerate(cases):
                answers.append(('%s rpc_cases %s[%d]' % (name, proc, i), case.get('result')))
    return tables, answers


def objects(value, where):
    """Every object inside a value, with where it sits."""
    if isinstance(value, dict):
        yield value, where
        for k, v in value.items():
            yield from objects(v, where + '.' + k)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from objects(v, '%s.%d' % (where, i))


def season_points(tables):
    """Each team's points after each stage of the running season, from its
    riders' results."""
    numbers = {r['id']: r['stage_number'] for _, r in tables['stages'] if r.get('season_id') == league.SEASON['id']}
    per_stage = defaultdict(lambda: defaultdict(float))
    for _, r in tables['stage_results']:
        if r.get('season_id', league.SEASON['id']) != league.SEASON['id'] or r.get('stage_id') not in numbers:
            continue
        per_stage[r['team_id']][numbers[r['stage_id']]] += r.get('points') or 0
    after = {}
    for team, stages in per_stage.items():
        total = 0
        for n in sorted(numbers.values()):
            total += stages.get(n, 0)
            after[(team, n)] = total
        after[(team, None)] = total
    return after, numbers


def check_points(tables, answers):
    after, numbers = season_points(tables)
    wrong = []

    def expect(team, stage, shown, where):
        want = after.get((team, stage), 0 if (team, None) not in after else None)
        if want is None or shown is None:
            return
        if float(shown) != float(want):
            wrong.append('%s: %s points %s, its riders\' results add up to %s%s' % (
                where, team, shown, int(want), '' if stage is None else ' after stage %d' % stage))

    for name, row in tables['teams']:
        if 'total_points' in row and (row['id'], None) in after:
            expect(row['id'], None, row['total_points'], '%s teams %s' % (name, row.get('name')))
    for table in ('team_standings', 'team_standings_latest'):
        for name, row in tables[table]:
            if row.get('season_id', league.SEASON['id']) != league.SEASON['id']:
                continue
            stage = numbers.get(row.get('after_stage_id'), row.get('stage_number') if 'after_stage_id' in row else None)
            expect(row['team_id'], stage, row.get('total_points'), '%s %s' % (name, table))
    for where, answer in answers:
        for obj, at in objects(answer, where):
            if obj.get('season_id', league.SEASON['id']) != league.SEASON['id']:
                continue
            team = obj.get('team_id') or (obj.get('id') if 'name' in obj else None)
            if not isinstance(team, str) or (team, None) not in after:
                continue
            stage = numbers.get(obj.get('after_stage_id')) if 'after_stage_id' in obj else None
            if 'total_points' in obj:
                expect(team, stage, obj['total_points'], at)
            standing = obj.get('standing')
            if isinstance(standing, dict) and 'points' in standing:
                expect(team, None, standing['points'], at + '.standing')
    return wrong


def check_stage_times(tables, answers):
    """A stage's start and line-up deadline are the stage's own everywhere."""
    stages = {r['id']: r for _, r in tables['stages']}
    wrong = []
    rows = [(r, '%s %s' % (name, table)) for table in tables for name, r in tables[table] if table != 'stages']
    rows += [(obj, at) for where, answer in answers for obj, at in objects(answer, where)]
    for obj, at in rows:
        # A stage's card names it by "id" and its start "starts_at"; other rows
        # that point at a stage ("stage_id") repeat its "race_date" and
        # "lineup_deadline" (a team event linked to a stage keeps its own
        # "starts_at").
        card = obj.get('kind') == 'stage'
        stage = stages.get(obj.get('id') if card else obj.get('stage_id'))
        if stage is None:
            continue
        keys = [('race_date', 'race_date'), ('lineup_deadline', 'lineup_deadline')]
        if card:
            keys.append(('starts_at', 'race_date'))
        for key, own in keys:
            if key in obj and obj[key] is not None and obj[key] != stage.get(own):
                wrong.append('%s: stage %s %s %s, the stage says %s' % (
                    at, stage['stage_number'], key, obj[key], stage.get(own)))
    return wrong


def check_names(tables, answers):
    """One name, one rider: no two riders share a name, and a row that names
    a rider beside his id names him as the riders table does."""
    riders = {r['id']: r.get('display_name') for _, r in tables['riders']}
    wrong = []
    holders = defaultdict(list)
    for rider, name in riders.items():
        holders[name].append(rider)
    for name, ids in holders.items():
        if len(ids) > 1:
            wrong.append('riders: %d riders are called %s (%s)' % (len(ids), name, ', '.join(sorted(ids))))
    rows = [(r, '%s %s' % (name, table)) for table in tables for name, r in tables[table] if table != 'riders']
    rows += [(obj, at) for where, answer in answers for obj, at in objects(answer, where)]
    for obj, at in rows:
        rider = obj.get('rider_id')
        if rider not in riders:
            continue
        for key in ('display_name', 'rider_name', 'name'):
            if isinstance(obj.get(key), str) and obj[key] != riders[rider]:
                wrong.append('%s: rider %s is %s here, %s in the riders table' % (at, rider, obj[key], riders[rider]))
    return wrong


# The attribute a specialty is best at, among the ones every page rates.
BEST_AT = {'climber': 'climbing', 'sprinter': 'sprint', 'time_trialist': 'time_trial', 'classics': 'endurance',
           'rouleur': 'endurance'}


def check_ratings(tables):
    """The demo's own accounts (whom the README introduces by their role)
    rate best at what their specialty says."""
    accounts = {league.MARA, league.TOMAS}
    specialty = {r['id']: r.get('specialty') for _, r in tables['riders']}
    wrong = []
    for name, row in tables['rider_attributes']:
        rider = row.get('rider_id')
        best = BEST_AT.get(specialty.get(rider))
        if rider not in accounts or best is None:
            continue
        rated = {k: row[k] for k in set(BEST_AT.values()) if isinstance(row.get(k), (int, float))}
        top = max(rated, key=rated.get) if rated else None
        if top is not None and rated[top] > rated.get(best, 0):
            wrong.append('%s rider_attributes: %s, a %s, rates %s %s above %s %s' % (
                name, rider, specialty[rider], top, rated[top], best, rated.get(best)))
    return wrong


def check_journey_chapters(tables):
    """A journey's chapter counts as many steps done as its steps say (for a
    chapter whose steps are all listed)."""
    wrong = []
    for name, row in tables['journeys']:
        for track in row.get('tracks', []):
            steps = track.get('steps', [])
            for chapter in track.get('chapters', []):
                mine = [s for s in steps if s.get('chapter') == chapter.get('index')]
                if len(mine) != chapter.get('total'):
                    continue
                done = sum(1 for s in mine if s.get('status') == 'done')
                if chapter.get('done') != done:
                    wrong.append('%s journeys: %s\'s %s chapter %s counts %s done, its steps %d' % (
                        name, row.get('user_id'), track.get('track'), chapter.get('index'), chapter.get('done'), done))
    return wrong


def check_journeys(tables):
    """A team that has scored has its journey's "first team points" done."""
    after, _ = season_points(tables)
    owner = {r.get('owner_id'): r['id'] for _, r in tables['teams'] if r.get('owner_id')}
    wrong = []
    for name, row in tables['journeys']:
        team = owner.get(row.get('user_id') or row.get('rider_id'))
        if not team or not after.get((team, None)):
            continue
        for track in row.get('tracks', []):
            for step in track.get('steps', []):
                if step.get('key') == 'team_points' and step.get('status') != 'done':
                    wrong.append('%s journeys: %s\'s team has %d points, its step "team_points" is %s' % (
                        name, row.get('user_id'), after[(team, None)], step.get('status')))
    return wrong


def check_zwift_checks(tables):
    """The admin console's count of Zwift ID checks is the queue its page
    lists as waiting, so the local backend counts the queue and the seed
    holds no count of its own; and a claim's names match (the rider's name
    in the league is one of the ZwiftPower names its evidence shows) is what
    the evidence beside it says."""
    riders = {r['id']: (r.get('display_name') or '').strip().lower() for _, r in tables['riders']}
    wrong = []
    for name, row in tables['admin_console_health']:
        if 'zwift_checks' in row:
            wrong.append('%s admin_console_health: a fixed zwift_checks count of %s, where the backend counts '
                         'the Zwift ID checks page\'s queue' % (name, row['zwift_checks']))
    for name, claim in tables['zwift_id_claims']:
        shown = [(n.get('name') or '').strip().lower() for n in (claim.get('evidence') or {}).get('names', [])]
        rider = riders.get(claim.get('rider_id'))
        if not shown or rider is None or 'names_match' not in claim:
            continue
        if claim['names_match'] != (rider in shown):
            wrong.append('%s zwift_id_claims: %s\'s names %s, beside the ZwiftPower names %s' % (
                name, claim.get('rider_id'), 'match' if claim['names_match'] else 'do not match', shown))
    return wrong


def check_zrl_lines(tables):
    """A team's ZRL line on the peloton's cards is the one of its squad that
    WTRL knows (the linked squad's category and division)."""
    linked = defaultdict(list)
    for _, squad in tables['team_squads']:
        if squad.get('wtrl_team_id') and not squad.get('archived_at'):
            linked[squad.get('team_id')].append(squad)
    wrong = []
    for name, line in tables['team_zrl_lines']:
        squads = linked.get(line.get('team_id'))
        if not squads:
            continue
        shown = (str(line.get('category') or '').upper(), line.get('division_no'), line.get('division'))
        if not any(shown == (s.get('category'), s.get('division_no'), '%s%s' % (s.get('category'), s.get('division_no')))
                   for s in squads):
            wrong.append('%s team_zrl_lines: team %s races ZRL %s, its WTRL squad %s' % (
                name, line.get('team_id'), line.get('division'),
                ', '.join('%s%s' % (s.get('category'), s.get('division_no')) for s in squads)))
    return wrong


# The consents a rider's own switches stand for: (table, switch column,
# consent), the switch counting only where the row says so.
CONSENT_SWITCHES = [
    ('zwift_data_prefs', 'data_enabled', 'zwift_data'),
    ('zwift_data_prefs', 'share_power', 'zwift_power'),
    ('zwift_data_prefs', 'show_league', 'zwift_league'),
    ('live_shares', 'share_live', 'live_race_data'),
    ('intervals_demo_links', 'share_fitness', 'intervals_share'),
    ('rider_training_load', 'shared', 'intervals_share'),
    ('rider_public_listings', 'on', 'public_listing'),
]


def consent_held(rows):
    """Whether a consent stands as the privacy page reads the log: some grant
    of it is not withdrawn (a refusal counts as withdrawn when made)."""
    return any(r.get('granted') and not r.get('revoked_at') for r in rows)


def check_consents(tables):
    """What the privacy page says a rider agreed to is what his switches
    (and the pages that show his shared numbers) say he shares."""
    log = defaultdict(list)
    for _, r in tables['consent_log']:
        log[(r.get('user_id'), r.get('consent_type'))].append(r)
    users = {user for user, _ in log}
    wrong = []
    for table, column, consent in CONSENT_SWITCHES:
        for name, row in tables[table]:
            user = row.get('rider_id')
            if user not in users or column not in row:
                continue
            on = bool(row[column])
            held = consent_held(log.get((user, consent), []))
            if on != held:
                wrong.append('%s %s: %s of %s is %s, the privacy page says %s %s' % (
                    name, table, column, user, 'on' if on else 'off', consent,
                    'agreed' if held else 'not agreed'))
    return wrong


def check_jersey_places(tables):
    """A points jersey (green, red) is led by the most points: its places
    after a stage follow its riders' points, so the rider of the season the
    standings name from the places is the one the points say."""
    groups = defaultdict(list)
    for name, row in tables['jersey_standings']:
        if row.get('jersey') in ('green', 'red') and isinstance(row.get('total_value'), (int, float)):
            groups[(name, row.get('season_id'), row.get('division_id'), row.get('after_stage_id'),
                    row['jersey'])].append(row)
    wrong = []
    for (name, _, division, _, jersey), rows in groups.items():
        rows.sort(key=lambda r: r.get('position') or 0)
        for above, below in zip(rows, rows[1:]):
            if below['total_value'] > above['total_value']:
                wrong.append('%s jersey_standings: the %s jersey of division %s places %s %s on %s points above %s '
                             'on %s' % (name, jersey, division, above.get('rider_id'), above.get('position'),
                                        above['total_value'], below.get('rider_id'), below['total_value']))
    return wrong


def day(text):
    """The day of a seed time ("@today-217dT10:00"), in days from today."""
    m = re.match(r'^@today(?:([+-]\d+)d)?', text or '')
    return int(m.group(1) or 0) if m else None


def league_results(tables):
    """The league race results: a race that is one of the league's stages."""
    stages = {r['id'] for _, r in tables['races'] if r.get('stage_id')}
    return [r for _, r in tables['race_results'] if r.get('race_id') in stages]


def check_wardrobe(tables):
    """A kit a rider wears now counts what his results record in it (his
    league races for its team, his ZRL races, the wins among them); the
    season it is named after is check_stint_seasons'."""
    wrong = []
    for name, row in tables['rider_wardrobe_items']:
        item = row.get('item') or {}
        rider, team = row.get('rider_id'), item.get('team_id')
        if item.get('kind') != 'home' or not item.get('current'):
            continue
        stages = [r for r in league_results(tables) if r.get('rider_id') == rider and r.get('team_id') == team]
        zrl = [r for _, r in tables['zrl_rider_history'] if r.get('rider_id') == rider]
        counted = {'races': len(stages), 'zrl_races': len(zrl),
                   'wins': sum(1 for r in stages if r.get('finish_position') == 1)
                   + sum(1 for r in zrl if r.get('position') == 1)}
        for key, want in counted.items():
            if item.get(key) is not None and item[key] != want:
                wrong.append('%s rider_wardrobe_items: %s\'s %s kit counts %s %s, his results %d' % (
                    name, rider, item.get('key'), item[key], key, want))
    return wrong


def check_zrl_weekday(tables, answers):
    """ZRL rounds race on Tuesdays, as team stats tells the squad: a round's
    start is written as a Tuesday ("@tueT18:30", "@tue-7dT18:30"), never as
    a day from today whose weekday changes with the day the demo runs; and a
    row that repeats a round's start (a rider's ZRL history, his CV) repeats
    it as written."""
    rounds = {}
    wrong = []
    for name, board in tables['zrl_boards']:
        for r in board.get('rounds', []):
            rounds[r.get('event_id')] = r.get('starts_at')
            if not re.match(r'^@tue([+-]\d+d)?T', str(r.get('starts_at'))):
                wrong.append('%s zrl_boards: %s starts %s, not on a Tuesday' % (
                    name, r.get('title'), r.get('starts_at')))
    rows = [(r, '%s %s' % (name, table)) for table in tables for name, r in tables[table] if table != 'zrl_boards']
    rows += [(obj, at) for where, answer in answers for obj, at in objects(answer, where)]
    for obj, at in rows:
        want = rounds.get(obj.get('event_id'))
        if want and 'starts_at' in obj and obj['starts_at'] != want:
            wrong.append('%s: ZRL race %s starts %s, its round %s' % (at, obj.get('event_id'), obj['starts_at'], want))
    return wrong


def check_free_agent_pouch(tables):
    """The newcomer became a free agent in this season: every row of his
    pouch lies in it, from the season's start on."""
    start = day(league.SEASON['start'])
    wrong = []
    for name, r in tables['credit_ledger']:
        if r.get('account_kind') != 'rider_free_agent_pouch' or r.get('account_id') != league.INES:
            continue
        when = day(r.get('ts'))
        if when is not None and when < start:
            wrong.append('%s credit_ledger: the free agent\'s pouch row %s at %s lies before the season (%s)' % (
                name, r.get('id'), r.get('ts'), league.SEASON['start']))
    return wrong


def check_standings_boards(tables, answers):
    """A standings answer's jersey boards are the division's jersey
    standings after its latest stage, place for place, as the league home
    and the stage pages read those rows: one leader, one table."""
    numbers = {r['id']: r.get('stage_number') or 0 for _, r in tables['stages']}
    standings = defaultdict(list)
    for _, r in tables['jersey_standings']:
        standings[(r.get('season_id'), r.get('division_id'), r.get('jersey'))].append(r)
    wrong = []
    for where, answer in answers:
        for obj, at in objects(answer, where):
            season = (obj.get('season') or {}).get('season_id') if isinstance(obj.get('season'), dict) else None
            if not season or not obj.get('division_id'):
                continue
            for jersey in ('yellow', 'green', 'red'):
                board = obj.get(jersey)
                rows = standings.get((season, obj['division_id'], jersey))
                if not isinstance(board, list) or not rows:
                    continue
                latest = max(numbers.get(r.get('after_stage_id'), 0) for r in rows)
                rows = sorted((r for r in rows if numbers.get(r.get('after_stage_id'), 0) == latest),
                              key=lambda r: r.get('position') or 0)
                want = [(r.get('rider_id'), r.get('position'), r.get('total_value')) for r in rows]
                shown = [(r.get('rider_id'), r.get('position'), r.get('total_value')) for r in board
                         if isinstance(r, dict)]
                if shown != want:
                    wrong.append('%s.%s: the %s board reads %s, the jersey standings %s' % (
                        at, jersey, jersey, ', '.join('%s %s %s' % (p, r[-4:], v) for r, p, v in shown),
                        ', '.join('%s %s %s' % (p, r[-4:], v) for r, p, v in want)))
    return wrong


def cv_documents(tables):
    """Every stored CV: (where, rider, document)."""
    return [('%s rider_cv_documents' % name, row.get('rider_id'), row.get('cv') or {})
            for name, row in tables['rider_cv_documents']]


def check_league_races(tables):
    """A league race is its stage raced by one division: a rider the stage
    results place finishes the race in that place, and every place that
    scored comes before the riders who did not score."""
    stage_of = {r['id']: r.get('stage_id') for _, r in tables['races'] if r.get('stage_id')}
    placed = {(r.get('stage_id'), r.get('rider_id')): r.get('position') for _, r in tables['stage_results']
              if r.get('rider_id')}
    scoring = {s for s, _ in placed}
    wrong = []
    last_scored = defaultdict(int)
    first_unscored = {}
    for r in league_results(tables):
        stage, rider, place = stage_of[r['race_id']], r.get('rider_id'), r.get('finish_position')
        if (stage, rider) in placed:
            if placed[(stage, rider)] != place:
                wrong.append('race_results: %s finishes race %s %s, the stage results place him %s' % (
                    rider, r['race_id'], place, placed[(stage, rider)]))
            if place:
                last_scored[r['race_id']] = max(last_scored[r['race_id']], place)
        elif place and stage in scoring:
            first_unscored[r['race_id']] = min(first_unscored.get(r['race_id'], place), place)
    for race, place in first_unscored.items():
        if place <= last_scored[race]:
            wrong.append('race_results: race %s places a rider without a stage result %s, before the stage\'s '
                         'scoring places (to %s)' % (race, place, last_scored[race]))
    return wrong


def check_cv_results(tables):
    """A CV's league results are the rider's league races: each names its
    stage as the stage does, gives his place in the stage's race and the
    points his stage result scored, and the season's figures add them up;
    its totals count those races and his ZRL races."""
    stages = {r['id']: r for _, r in tables['stages']}
    races = {r['id']: r for _, r in tables['races'] if r.get('stage_id')}
    scored = {(r.get('stage_id'), r.get('rider_id')): r.get('points') or 0 for _, r in tables['stage_results']}
    stages_scored = {s for s, _ in scored}
    wrong = []
    for where, rider, cv in cv_documents(tables):
        raced = {races[r['race_id']]['stage_id']: r for r in league_results(tables) if r.get('rider_id') == rider}
        shown = set()
        for season in cv.get('league') or []:
            results = season.get('results') or []
            for res in results:
                sid = res.get('stage_id')
                shown.add(sid)
                stage, race = stages.get(sid, {}), raced.get(sid)
                for key, own in (('name', 'name'), ('race_date', 'race_date'), ('stage_number', 'stage_number')):
                    if stage and res.get(key) != stage.get(own):
                        wrong.append('%s: %s\'s CV names stage %s %s %s, the stage says %s' % (
                            where, rider, sid, key, res.get(key), stage.get(own)))
                if race is None:
                    wrong.append('%s: %s\'s CV has a result on stage %s that no league race of his records' % (
                        where, rider, sid))
                elif res.get('division_position') != race.get('finish_position'):
                    wrong.append('%s: %s\'s CV places him %s on stage %s, his league race %s' % (
                        where, rider, res.get('division_position'), sid, race.get('finish_position')))
                if sid in stages_scored and res.get('points') != scored.get((sid, rider), 0):
                    wrong.append('%s: %s\'s CV gives him %s points on stage %s, his stage result %s' % (
                        where, rider, res.get('points'), sid, scored.get((sid, rider), 0)))
            places = [r.get('division_position') for r in results if r.get('division_position')]
            sums = {'stages_raced': len(results), 'points': sum(r.get('points') or 0 for r in results),
                    'wins': places.count(1), 'podiums': sum(1 for p in places if p <= 3)}
            for key, want in sums.items():
                if season.get(key) != want:
                    wrong.append('%s: %s\'s CV season %s says %s %s, its results %s' % (
                        where, rider, season.get('name'), key, season.get(key), want))
        for sid in set(raced) - shown:
            wrong.append('%s: %s\'s CV leaves out his league race on stage %s' % (where, rider, sid))
        totals = cv.get('totals') or {}
        zrl = sum(1 for _, r in tables['zrl_rider_history'] if r.get('rider_id') == rider)
        counted = {'stages': len(raced), 'zrl_races': zrl}
        for key, want in counted.items():
            if key in totals and totals[key] != want:
                wrong.append('%s: %s\'s CV counts %s %s, his races %s' % (where, rider, totals[key], key, want))
    return wrong


def check_cv_contracts(tables):
    """A CV's contracts are the rider's rows of the contracts table: the
    same clubs, states, dates, lengths and salaries, none left out."""
    wrong = []
    for where, rider, cv in cv_documents(tables):
        rows = {(c.get('club_id'), c.get('signed_at')): c for _, c in tables['contracts'] if c.get('rider_id') == rider}
        shown = set()
        for c in cv.get('contracts') or []:
            key = (c.get('club_id'), c.get('signed_at'))
            row = rows.get(key)
            if row is None:
                wrong.append('%s: %s\'s CV has a contract with %s signed %s that the contracts table lacks' % (
                    where, rider, c.get('club_name'), c.get('signed_at')))
                continue
            shown.add(key)
            ended = row.get('released_at') or row.get('transferred_at') or row.get('broken_at')
            for field, want in (('status', row.get('status')), ('seasons_total', row.get('seasons_total')),
                                ('salary', row.get('annual_salary_credits')), ('ended_at', ended)):
                if c.get(field) != want:
                    wrong.append('%s: %s\'s CV contract with %s has %s %s, the contract %s' % (
                        where, rider, c.get('club_name'), field, c.get(field), want))
        for club, signed in set(rows) - shown:
            wrong.append('%s: %s\'s CV leaves out his contract with %s signed %s' % (where, rider, club, signed))
    return wrong


def check_cv_trophies(tables):
    """A CV's trophies are the rider's honours (his own awards and the team
    trophies he is linked to); a CV that holds none gets them from there."""
    wrong = []
    for where, rider, cv in cv_documents(tables):
        if 'trophies' not in cv:
            continue
        honours = {r.get('id'): 'winner' for _, r in tables['rider_trophy_awards'] if r.get('rider_id') == rider}
        honours.update({r.get('trophy_id'): r.get('role') for _, r in tables['rider_trophy_links']
                        if r.get('rider_id') == rider})
        listed = {t.get('id'): t.get('role') for t in cv['trophies']}
        if listed != honours:
            wrong.append('%s: %s\'s CV lists %d trophies (%s), his honours %d (%s)' % (
                where, rider, len(listed), ', '.join(sorted(listed)), len(honours), ', '.join(sorted(honours))))
    return wrong


def check_season_dates(tables):
    """What a season dated from today holds lies inside it: its stages, the
    trophies and leader jerseys won in it and a CV's results of it are dated
    from today too, between its first and last day."""
    seasons = {r.get('name'): r for _, r in tables['seasons']
               if day(r.get('start_date')) is not None and day(r.get('end_date')) is not None}
    by_id = {r.get('id'): r for r in seasons.values()}
    dated = [('%s stages' % name, by_id.get(r.get('season_id')), r.get('race_date'), 'stage %s' % r.get('stage_number'))
             for name, r in tables['stages']]
    for table, key in (('rider_trophy_awards', 'achieved_at'), ('team_trophies', 'achieved_at')):
        dated += [('%s %s' % (name, table), seasons.get(r.get('season')), r.get(key), r.get('title'))
                  for name, r in tables[table]]
    dated += [('%s rider_wardrobe_items' % name, seasons.get(r.get('item', {}).get('season')),
               r.get('item', {}).get('date'), r.get('item', {}).get('title'))
              for name, r in tables['rider_wardrobe_items'] if r.get('item', {}).get('kind') == 'won']
    for where, rider, cv in cv_documents(tables):
        dated += [(where, seasons.get(s.get('name')), res.get('race_date'),
                   '%s\'s result on %s' % (rider, res.get('name')))
                  for s in cv.get('league') or [] for res in s.get('results') or []]
    wrong = []
    for where, season, when, what in dated:
        if season is None or when is None:
            continue
        # "@now+45m" is today; a weekday ("@tueT18:30") cannot be placed here.
        at = 0 if str(when).startswith('@now') else day(when)
        if at is None and str(when).startswith('@'):
            continue
        if at is None or not day(season['start_date']) <= at <= day(season['end_date']):
            wrong.append('%s: %s of %s is dated %s, the season runs %s to %s' % (
                where, what, season.get('name'), when, season['start_date'], season['end_date']))
    return wrong


def check_kit_history(tables):
    """A team's kit history is dated from today, as the wardrobes that hang
    its kits are: one look of a kind follows the one before it, and a rider
    wears the kit of his team from when he joined it or when the kit came
    in, whichever is later."""
    looks = defaultdict(list)
    for name, r in tables['team_kit_history']:
        looks[(r.get('team_id'), r.get('variant'))].append((name, r))
    wrong = []
    for (team, variant), rows in looks.items():
        for name, r in rows:
            for key in ('valid_from', 'valid_to'):
                if r.get(key) is not None and day(r[key]) is None:
                    wrong.append('%s team_kit_history: %s\'s %s kit %s is %s, not a day from today' % (
                        name, team, variant, key, r[key]))
        ends = sorted(r.get('valid_to') for _, r in rows if r.get('valid_to'))
        starts = sorted(r.get('valid_from') for _, r in rows if r.get('valid_from'))
        for end in ends:
            if end not in starts:
                wrong.append('%s team_kit_history: %s\'s %s kit ends %s and no kit follows it then' % (
                    rows[0][0], team, variant, end))
    joined = {(r.get('rider_id'), r.get('team_id')): r.get('joined_at') for _, r in tables['team_riders']}
    for name, row in tables['rider_wardrobe_items']:
        item = row.get('item') or {}
        if item.get('kind') not in ('home', 'away') or not item.get('current'):
            continue
        current = [r for _, r in looks.get((item.get('team_id'), item['kind']), []) if not r.get('valid_to')]
        since = [day(r.get('valid_from')) for r in current]
        since += [day(joined.get((row.get('rider_id'), item.get('team_id'))))]
        since = [d for d in since if d is not None]
        worn = day(item.get('from'))
        if current and since and worn != max(since):
            wrong.append('%s rider_wardrobe_items: %s wears his %s kit from %s, the kit history and his joining '
                         'give @today%+dd' % (name, row.get('rider_id'), item['kind'], item.get('from'), max(since)))
    return wrong


def check_account_wardrobes(tables, users):
    """A demo account that raced for a team has its kit in his wardrobe."""
    kits = {(r.get('rider_id'), (r.get('item') or {}).get('team_id')) for _, r in tables['rider_wardrobe_items']
            if (r.get('item') or {}).get('kind') == 'home'}
    wrong = []
    for user in users:
        teams = {r.get('team_id') for r in league_results(tables) if r.get('rider_id') == user.get('id')}
        for team in sorted(t for t in teams if t):
            if (user.get('id'), team) not in kits:
                wrong.append('rider_wardrobe_items: %s (%s) raced for %s, his wardrobe has no kit of it' % (
                    user.get('email'), user.get('id'), team))
    return wrong


STAGE_WORDS = {'one': 1, 'two': 2, 'three': 3, 'four': 4, 'five': 5, 'six': 6, 'seven': 7, 'eight': 8}
STAGE_NAMED = re.compile(r'\bstage (\d+|%s)\b' % '|'.join(STAGE_WORDS), re.IGNORECASE)


def seed_moment(text):
    """A seed time as minutes that sort ("@today-12dT09:02:11.2", "@now+45m");
    a calendar time ("2024-09-03T18:30:00+00:00") as it falls on the first day
    the demo is told (league.FIRST_TOLD), where it lies before every time
    dated from today it will ever lie before."""
    m = re.match(r'^@today([+-]\d+)d(?:T(\d\d):(\d\d))?', text or '')
    if m:
        return int(m.group(1)) * 1440 + int(m.group(2) or 0) * 60 + int(m.group(3) or 0)
    m = re.match(r'^@now(?:([+-]\d+)([mhd]))?$', text or '')
    if m:
        return NOW_MINUTE + int(m.group(1) or 0) * {'m': 1, 'h': 60, 'd': 1440}[m.group(2) or 'm']
    if league.CALENDAR_TIME.match(text or ''):
        days, hour, minute = league.day_order(text)
        return days * 1440 + int(hour) * 60 + int(minute)
    return None


NOW_MINUTE = league.NOW_MINUTE


def check_message_stages(tables):
    """The riders' conversations look back on the stages they name: a
    message that names a stage by its number was sent after it was raced
    (the one to come is "the next stage"); a notice of a published line-up
    names a stage still to come."""
    starts = {r.get('stage_number'): seed_moment(r.get('race_date')) for _, r in tables['stages']
              if r.get('season_id') == league.SEASON['id']}
    wrong = []
    for name, m in tables['messages']:
        sent = seed_moment(m.get('created_at'))
        for named in STAGE_NAMED.findall(m.get('body') or ''):
            number = STAGE_WORDS.get(named.lower()) or int(named)
            start = starts.get(number)
            if sent is not None and start is not None and sent <= start:
                wrong.append('%s messages: "%s" (sent %s) speaks of stage %d, raced %s' % (
                    name, m.get('body'), m.get('created_at'), number, 'later' if sent < start else 'then'))
    for name, n in tables['notifications']:
        sent = seed_moment(n.get('created_at'))
        if n.get('title') != 'Line-up published':
            continue
        for named in STAGE_NAMED.findall(n.get('body') or ''):
            number = STAGE_WORDS.get(named.lower()) or int(named)
            start = starts.get(number)
            if sent is not None and start is not None and sent >= start:
                wrong.append('%s notifications: "%s" (sent %s) names stage %d, raced before it' % (
                    name, n.get('body'), n.get('created_at'), number))
    return wrong


# What a specialty rides for: the words that pitch a rider as one.
SPECIALTY_WORDS = {'sprinter': re.compile(r'\bsprint', re.IGNORECASE),
                   'climber': re.compile(r'\bclimb|\bmountain', re.IGNORECASE)}


def check_rider_specialty(tables):
    """A rider is what his specialty says in his own words and in the offers
    made to him: a climber is not asked for his sprint, nor a sprinter for
    his climbing."""
    specialty = {r['id']: r.get('specialty') for _, r in tables['riders']}
    texts = [('%s messages' % name, m.get('sender_id'), m.get('body')) for name, m in tables['messages']]
    texts += [('%s transfer_offers' % name, o.get('rider_id'), o.get('message'))
              for name, o in tables['transfer_offers']]
    wrong = []
    for where, rider, text in texts:
        own = specialty.get(rider)
        if own not in SPECIALTY_WORDS or not text:
            continue
        for other, words in SPECIALTY_WORDS.items():
            if other != own and words.search(text):
                wrong.append('%s: "%s" pitches %s, a %s, as a %s' % (where, text, rider, own, other))
    return wrong


def check_cv_ratings(tables):
    """A CV's "How they race" ranks the rider's own ratings: the CV's
    capacities are his rider_attributes row, rating for rating, as the
    peloton and the rider pages show them."""
    rated = {r.get('rider_id'): r for _, r in tables['rider_attributes']}
    wrong = []
    for where, rider, cv in cv_documents(tables):
        shown, own = cv.get('capacities'), rated.get(rider)
        if not isinstance(shown, dict) or own is None:
            continue
        for key in sorted(set(shown) | {k for k in own if k in RATINGS}):
            if shown.get(key) != own.get(key):
                wrong.append('%s: %s\'s CV rates his %s %s, his attributes %s' % (
                    where, rider, key, shown.get(key), own.get(key)))
    return wrong


# The ratings a rider_attributes row holds for every page.
RATINGS = ('sprint', 'climbing', 'time_trial', 'endurance', 'acceleration', 'recovery', 'technical_descent',
           'long_tt_ability', 'resistance')

TIME_WORDS = re.compile(r'\b(spring|summer|autumn|winter|20\d\d)\b', re.IGNORECASE)


def check_trophy_seasons(tables):
    """A trophy's title fits its season: a time of year or a year the title
    names is one its season's name carries (a season dated from today, as
    "Season 3", names neither), and a league award's key names the season as
    its slug ("league:season:season-3:...")."""
    wrong = []
    for table in ('team_trophies', 'rider_trophy_awards'):
        for name, t in tables[table]:
            season = str(t.get('season') or '')
            own = {w.lower() for w in TIME_WORDS.findall(season)}
            for word in TIME_WORDS.findall(t.get('title') or ''):
                if word.lower() not in own:
                    wrong.append('%s %s: the trophy "%s" names %s, its season is %s' % (
                        name, table, t.get('title'), word, season))
            key = str(t.get('award_key') or '').split(':')
            if season and len(key) > 2 and key[0] == 'league' and key[1] in ('season', 'division', 'jersey') \
                    and key[2] != league.slug(season):
                wrong.append('%s %s: the trophy "%s" of %s has the award key %s' % (
                    name, table, t.get('title'), season, t.get('award_key')))
    return wrong


def check_briefing_history(tables, answers):
    """A stage briefing's route history is the earlier stages on the route
    of the stage it briefs: each is a stage of the league, named by its
    number, start and season as that stage is, on the same route and raced
    before it."""
    stages = {r['id']: r for _, r in tables['stages']}
    seasons = {r.get('id'): r.get('name') for _, r in tables['seasons']}
    wrong = []
    for where, answer in answers:
        for obj, at in objects(answer, where):
            briefed = stages.get(obj['stage'].get('stage_id')) if isinstance(obj.get('stage'), dict) else None
            if briefed is None or not isinstance(obj.get('history'), list):
                continue
            for i, h in enumerate(obj['history']):
                past = stages.get(h.get('stage_id')) if isinstance(h, dict) else None
                if past is None:
                    wrong.append('%s.history.%d: stage %s\'s history names a stage the league never raced (%s)' % (
                        at, i, briefed.get('stage_number'), h.get('stage_id') if isinstance(h, dict) else h))
                    continue
                told = {'stage_number': past.get('stage_number'), 'race_date': past.get('race_date'),
                        'season_name': seasons.get(past.get('season_id'))}
                for key, want in told.items():
                    if key in h and h[key] != want:
                        wrong.append('%s.history.%d: %s %s, the stage says %s' % (at, i, key, h[key], want))
                if past.get('route_id') != briefed.get('route_id'):
                    wrong.append('%s.history.%d: stage %s rides route %s, not stage %s\'s route %s' % (
                        at, i, past.get('stage_number'), past.get('route_id'), briefed.get('stage_number'),
                        briefed.get('route_id')))
                raced, start = seed_moment(past.get('race_date')), seed_moment(briefed.get('race_date'))
                if raced is not None and start is not None and raced >= start:
                    wrong.append('%s.history.%d: stage %s of %s is not raced before stage %s' % (
                        at, i, past.get('stage_number'), told['season_name'], briefed.get('stage_number')))
    return wrong


def contract_end(c):
    return c.get('released_at') or c.get('transferred_at') or c.get('broken_at')


def check_team_stints(tables):
    """A rider joins a team as he signs its contract: every stint a page
    shows (the roster's, the peloton's team history, a CV's timeline) with a
    team he signed for starts as a contract of his with it was signed and,
    once over, ends and is called as that contract ended; a stint names its
    team as the teams table does."""
    teams = {r['id']: r for _, r in tables['teams']}
    by_name = {r.get('name'): r['id'] for r in teams.values()}
    contracts = defaultdict(list)
    for _, c in tables['contracts']:
        if not c.get('is_renewal'):
            contracts[(c.get('rider_id'), c.get('club_id'))].append(c)
    stints = [('%s team_riders' % name, r.get('rider_id'), r.get('team_id'), r) for name, r in tables['team_riders']]
    stints += [('%s rider_team_history' % name, r.get('rider_id'), by_name.get(r.get('team_name')), r)
               for name, r in tables['rider_team_history']]
    for where, rider, cv in cv_documents(tables):
        stints += [(where + ' timeline', rider, s.get('team_id'), s) for s in cv.get('timeline') or []]
    wrong = []
    for where, rider, team, stint in stints:
        mine = contracts.get((rider, team))
        if not mine:
            continue
        c = next((c for c in mine if c.get('signed_at') == stint.get('joined_at')), None)
        if c is None:
            wrong.append('%s: %s joined %s %s, his contract with it was signed %s' % (
                where, rider, teams.get(team, {}).get('name'), stint.get('joined_at'),
                ', '.join(str(c.get('signed_at')) for c in mine)))
            continue
        if 'left_at' in stint and stint['left_at'] != contract_end(c):
            wrong.append('%s: %s left %s %s, his contract with it ended %s' % (
                where, rider, teams.get(team, {}).get('name'), stint['left_at'], contract_end(c)))
        if stint.get('reason') is not None and stint['reason'] != c.get('status'):
            wrong.append('%s: %s\'s stint with %s is %s, his contract with it %s' % (
                where, rider, teams.get(team, {}).get('name'), stint['reason'], c.get('status')))
        for key, own in (('team_name', 'name'), ('team_tag', 'tag')):
            if key in stint and stint[key] != teams.get(team, {}).get(own):
                wrong.append('%s: %s\'s stint names the team %s, the teams table %s' % (
                    where, rider, stint[key], teams.get(team, {}).get(own)))
    return wrong


def check_signings(tables):
    """A contract's signing is one moment: its signing cost is booked in the
    club's ledger then; a rider signs for a club only once his last contract
    has ended; and a team history that lists a rider lists every club he
    signed for."""
    teams = {r['id']: r for _, r in tables['teams']}
    signed = {c.get('id'): c for _, c in tables['contracts']}
    wrong = []
    for name, r in tables['credit_ledger']:
        c = signed.get(r.get('related_entity'))
        if r.get('reason') == 'signing_cost' and c is not None and r.get('ts') != c.get('signed_at'):
            wrong.append('%s credit_ledger: the signing cost %s of contract %s is booked %s, the contract was '
                         'signed %s' % (name, r.get('id'), c.get('id'), r.get('ts'), c.get('signed_at')))
    careers = defaultdict(list)
    for c in signed.values():
        if seed_moment(c.get('signed_at')) is not None:
            careers[c.get('rider_id')].append(c)
    for rider, mine in careers.items():
        mine.sort(key=lambda c: seed_moment(c['signed_at']))
        for before, after in zip(mine, mine[1:]):
            ended = seed_moment(contract_end(before))
            if ended is not None and ended > seed_moment(after['signed_at']):
                wrong.append('contracts: %s signed for %s %s, before his contract with %s ended %s' % (
                    rider, teams.get(after.get('club_id'), {}).get('name'), after['signed_at'],
                    teams.get(before.get('club_id'), {}).get('name'), contract_end(before)))
    listed = defaultdict(set)
    for _, r in tables['rider_team_history']:
        listed[r.get('rider_id')].add(r.get('team_name'))
    for c in signed.values():
        club = teams.get(c.get('club_id'), {}).get('name')
        if c.get('rider_id') in listed and club not in listed[c['rider_id']]:
            wrong.append('rider_team_history: %s\'s team history leaves out %s, whose contract he signed %s' % (
                c['rider_id'], club, c.get('signed_at')))
    return wrong


def check_ledger_races(tables):
    """A ledger row that names a race lies at that race: an entry fee (and
    the pool's share of it) in the week before its start, a refund before
    the start or once the race was called off, and a prize once it was
    raced, never for a race called off."""
    races = {r['id']: r for _, r in tables['races']}
    wrong = []
    for name, r in tables['credit_ledger']:
        race = races.get(r.get('related_entity'))
        if race is None or r.get('reason') not in ('race_entry', 'prize_payout'):
            continue
        at, start = seed_moment(r.get('ts')), seed_moment(race.get('scheduled_at'))
        if at is None or start is None:
            continue
        cancelled = seed_moment(race.get('cancelled_at')) if race.get('cancelled_at') else None
        if r['reason'] == 'prize_payout':
            fits, told = at >= start and cancelled is None, 'a prize of a race raced before it'
        elif (r.get('amount_credits') or 0) < 0 or r.get('account_kind') == 'prize_pool':
            fits, told = start - 7 * 1440 <= at <= start, 'an entry fee in the week before the race'
        else:
            fits = at <= start or (cancelled is not None and at >= cancelled)
            told = 'a refund before the start or once the race was called off'
        if not fits:
            wrong.append('%s credit_ledger: %s (%s of %s) is dated %s, the race %s starts %s%s: not %s' % (
                name, r.get('id'), r['reason'], r.get('account_id'), r.get('ts'), race.get('name'),
                race.get('scheduled_at'), ' and was called off' if cancelled is not None else '', told))
    return wrong


def check_race_money(tables):
    """Money follows its race's state: a prize is paid from a pool that was
    settled (its results recorded first, never for a race called off), as
    or after the pool was settled, and one race's prizes never come to more
    than its pool; a race called off refunds every fee paid for it, so no
    account is short of one."""
    races = {r['id']: r for _, r in tables['races']}
    wrong = []
    for name, race in tables['races']:
        settled = race.get('prize_pool_settled_at')
        if settled and (race.get('cancelled_at') or not race.get('results_recorded_at')):
            wrong.append('%s races: %s has its pool settled %s, %s' % (
                name, race.get('name'), settled,
                'yet was called off' if race.get('cancelled_at') else 'but no results recorded'))
    paid, fees = defaultdict(int), defaultdict(int)
    for name, r in tables['credit_ledger']:
        race = races.get(r.get('related_entity'))
        if race is None:
            continue
        if r.get('reason') == 'prize_payout':
            paid[race['id']] += r.get('amount_credits') or 0
            settled = race.get('prize_pool_settled_at')
            at, then = seed_moment(r.get('ts')), seed_moment(settled)
            if not settled and 'prize_pool_settled_at' in race:
                wrong.append('%s credit_ledger: %s pays %s a prize of %s, whose pool is not settled' % (
                    name, r.get('id'), r.get('account_id'), race.get('name')))
            elif at is not None and then is not None and at < then:
                wrong.append('%s credit_ledger: %s pays a prize of %s %s, before its pool was settled %s' % (
                    name, r.get('id'), race.get('name'), r.get('ts'), settled))
        elif r.get('reason') == 'race_entry' and r.get('account_kind') != 'prize_pool':
            fees[(race['id'], r.get('account_kind'), r.get('account_id'))] += r.get('amount_credits') or 0
    for (race_id, kind, account), net in sorted(fees.items()):
        race = races[race_id]
        if race.get('cancelled_at') and net < 0:
            wrong.append('credit_ledger: %s %s keeps %s of its fees for %s, called off %s: a race called off '
                         'refunds them' % (kind, account, -net, race.get('name'), race['cancelled_at']))
    for race_id, total in sorted(paid.items()):
        pool = races[race_id].get('prize_pool_credits')
        if pool is not None and total > pool:
            wrong.append('credit_ledger: the prizes of %s come to %s, its pool holds %s' % (
                races[race_id].get('name'), total, pool))
    for name, e in tables['race_entries']:
        race = races.get(e.get('race_id'))
        if race is not None and race.get('cancelled_at') and (e.get('paid_credits') or 0) > 0 \
                and e.get('refunded_credits') != e.get('paid_credits'):
            wrong.append('%s race_entries: %s paid %s for %s, called off, and got %s back' % (
                name, e.get('rider_id'), e['paid_credits'], race.get('name'), e.get('refunded_credits')))
    return wrong


def check_applications(tables):
    """Applications and invitations lie in a rider's history as they would
    have happened: an answer comes after its application; an accepted one is
    followed within days by his signing for that team; one he makes while he
    rides for another club is answered before that contract ends (a rider
    who has just joined a team does not apply elsewhere); an invitation he
    took up was made before he joined the team, and a team does not invite
    its own rider."""
    teams = {r['id']: r.get('name') for _, r in tables['teams']}
    careers = defaultdict(list)
    for _, c in tables['contracts']:
        if not c.get('is_renewal') and seed_moment(c.get('signed_at')) is not None:
            careers[c.get('rider_id')].append(c)
    wrong = []
    for name, a in tables['team_applications']:
        rider, team = a.get('rider_id'), a.get('team_id')
        made, answered = seed_moment(a.get('created_at')), seed_moment(a.get('reviewed_at'))
        if made is None:
            continue
        at = '%s team_applications: %s\'s application to %s (%s, made %s)' % (
            name, rider, teams.get(team, team), a.get('status'), a.get('created_at'))
        if answered is not None and answered < made:
            wrong.append('%s is answered %s, before it was made' % (at, a.get('reviewed_at')))
        for c in careers.get(rider, []):
            signed, ended = seed_moment(c['signed_at']), seed_moment(contract_end(c))
            if c.get('club_id') == team or not signed <= made or (ended is not None and made >= ended):
                continue
            if ended is None or answered is None or answered > ended:
                wrong.append('%s was made while he rode for %s, whose contract he signed %s%s' % (
                    at, teams.get(c.get('club_id')), c['signed_at'],
                    ' and still rides on' if ended is None else ', and outlived it'))
        if a.get('status') == 'accepted':
            joined = [seed_moment(c['signed_at']) for c in careers.get(rider, []) if c.get('club_id') == team]
            if answered is None or not any(answered <= j <= answered + 7 * 1440 for j in joined):
                wrong.append('%s was accepted %s, and he signed for it %s' % (
                    at, a.get('reviewed_at'), ', '.join(c['signed_at'] for c in careers.get(rider, [])
                                                        if c.get('club_id') == team) or 'never'))
    stints = defaultdict(list)
    for _, r in tables['team_riders']:
        stints[(r.get('rider_id'), r.get('team_id'))].append(r.get('joined_at'))
    for name, ask in tables['team_expected']:
        rider, team = ask.get('rider_id'), ask.get('team_id')
        made = seed_moment(ask.get('created_at'))
        if rider is None or made is None:
            continue
        joined = [seed_moment(j) for j in stints.get((rider, team), []) if seed_moment(j) is not None]
        at = '%s team_expected: the invitation of %s by %s (%s, made %s)' % (
            name, rider, teams.get(team, team), ask.get('status'), ask.get('created_at'))
        if ask.get('status') == 'joined':
            until = seed_moment(ask.get('expires_at'))
            if not any(made <= j and (until is None or j <= until) for j in joined):
                wrong.append('%s was taken up, and he joined %s' % (
                    at, ', '.join(stints.get((rider, team), [])) or 'never'))
        elif ask.get('status') == 'invited' and joined:
            wrong.append('%s is open, though he rides for the team since %s' % (
                at, ', '.join(stints[(rider, team)])))
    return wrong


def check_invitations_applied(tables):
    """An open invitation is no second way into a team the rider has applied
    to: while his application waits, the team does not also invite him (by
    his id or by his Zwift ID), for the home and the join page read the same
    asks."""
    teams = {r['id']: r.get('name') for _, r in tables['teams']}
    by_zwift = {r.get('zwift_id'): r['id'] for _, r in tables['riders'] if r.get('zwift_id') is not None}
    waiting = {(a.get('rider_id'), a.get('team_id')) for _, a in tables['team_applications']
               if a.get('status') == 'pending'}
    wrong = []
    for name, ask in tables['team_expected']:
        if ask.get('status') != 'invited':
            continue
        rider = ask.get('rider_id') or by_zwift.get(ask.get('zwift_id'))
        if (rider, ask.get('team_id')) in waiting:
            wrong.append('%s team_expected: %s invites %s (%s), whose application to it is waiting' % (
                name, teams.get(ask.get('team_id'), ask.get('team_id')), rider, ask.get('id')))
    return wrong


EVENT = re.compile(r"\b((?:[A-Z][\w']*\s+)+(?:Series|Classic|Cup|Open|Grand Prix|Tour|Trophy|Championships?)"
                   r"|Season\s+\d+)\b")


def check_captions(tables):
    """A photo's caption names what the league holds: a season, series,
    race or cup it names ("Autumn Series", "Season 3", "Thursday Open") is
    in a name of the league's seasons, races, stages, routes or trophies."""
    held = [r.get('name') for table in ('seasons', 'races', 'stages', 'zwift_routes') for _, r in tables[table]]
    held += [r.get('title') for table in ('team_trophies', 'rider_trophy_awards') for _, r in tables[table]]
    held = [h for h in held if isinstance(h, str)]
    wrong = []
    for table in ('team_gallery_items', 'rider_gallery'):
        for name, item in tables[table]:
            for named in EVENT.findall(item.get('caption') or ''):
                if not any(named in h for h in held):
                    wrong.append('%s %s: the caption "%s" names %s, which the league does not hold' % (
                        name, table, item['caption'], named))
    return wrong


def check_gallery_files(tables):
    """A team's picture shows its file: every picture of a team gallery is a
    file the demo puts into the gallery's bucket, so no tile asks the local
    backend for a file it does not have."""
    held = {r.get('path') for _, r in tables['team_gallery_demo_files'] if r.get('bucket') == 'team-gallery'}
    return ['%s team_gallery_items: the picture "%s" is %s, a file the demo bucket does not hold' % (
        name, item.get('caption'), item.get('media_url'))
        for name, item in tables['team_gallery_items']
        if item.get('media_type') == 'image' and item.get('media_url') not in held]


def check_radio_about(files):
    """A seed file's description tells what the local backend does with its
    rows: the bot reports a radio member who has an account only while no
    client is signed in as that account, so a sentence of the description
    that puts such a member on the radio says so."""
    wrong = []
    for name, seed in sorted(files.items()):
        about = seed.get('_about') or ''
        sentences = re.split(r'(?<=\.)\s+(?=[A-Z])', about)
        for row in seed.get('tables', {}).get('team_radio', []):
            for view in ('bot', 'poll'):
                for m in (row.get(view) or {}).get('members', []):
                    if not m.get('user_id') or m.get('joined'):
                        continue
                    first = re.compile(r'\b%s\b' % re.escape(str(m.get('name')).split()[0]))
                    for sentence in sentences:
                        if first.search(sentence) and 'signed in' not in sentence:
                            wrong.append('%s _about: "%s" puts %s on the radio, who is there only while no '
                                         'client is signed in as that account' % (
                                             name, sentence if len(sentence) < 90 else sentence[:88] + '...',
                                             m.get('name')))
    return sorted(set(wrong))


def stage_rows_and_mentions(tables, answers):
    """The running season's stages by id, and every other row or answer
    object that names one of them: a stage card by its "id", anything else
    by its "stage_id"."""
    stages = {r['id']: r for _, r in tables['stages'] if r.get('season_id') == league.SEASON['id']}
    rows = [(r, '%s %s' % (name, table)) for table in tables for name, r in tables[table] if table != 'stages']
    rows += [(obj, at) for where, answer in answers for obj, at in objects(answer, where)]
    mentions = []
    for obj, at in rows:
        stage = stages.get(obj.get('id') if obj.get('kind') == 'stage' else obj.get('stage_id'))
        if stage is not None:
            mentions.append((obj, at, stage))
    return stages, mentions


def course_of(stage, routes):
    """The course a stage page draws for a stage: its route's lead-in and
    laps, as (lap km, laps, lead-in km, total km, climbing m); none without
    a route."""
    route = routes.get(stage.get('route_id'))
    if route is None:
        return None
    laps = max(1, int(stage.get('laps') or 1))
    lap = route.get('distance_km') or 0
    lead = max(0, route.get('lead_in_km') or 0)
    climb = (route.get('lead_in_m') or 0) + laps * (route.get('elevation_m') or 0)
    return lap, laps, lead, round(lead + laps * lap, 3), round(climb)


def check_stage_courses(tables, answers):
    """A stage is as long and climbs as much as its route's lead-in and laps
    (what its page draws and the season opener sums), and every row that
    repeats its distance, climbing or laps (the cards, the briefing, the
    races of its divisions) says what the stage says; a route is one row,
    under its Zwift number."""
    wrong = []
    routes, seen = {}, {}
    for name, route in tables['zwift_routes']:
        key = (route.get('world'), route.get('name'))
        if not isinstance(route.get('id'), int):
            wrong.append('%s zwift_routes: %s is listed under %s, not a Zwift route number' % (
                name, route.get('name'), route.get('id')))
        elif key in seen:
            wrong.append('%s zwift_routes: %s in %s is both route %s and %s' % (
                name, key[1], key[0], seen[key], route['id']))
        else:
            seen[key] = route['id']
            routes[route['id']] = route
    stages, mentions = stage_rows_and_mentions(tables, answers)
    for stage in stages.values():
        course = course_of(stage, routes)
        if course is None:
            continue
        _, laps, _, km, climb = course
        for key, want in (('distance_km', round(km, 1)), ('elevation_m', climb)):
            if stage.get(key) is not None and stage[key] != want:
                wrong.append('stages: stage %s %s %s, its %d lap%s of route %s and the lead-in make %s' % (
                    stage['stage_number'], key, stage[key], laps, '' if laps == 1 else 's', stage['route_id'], want))
    for obj, at, stage in mentions:
        for key in ('distance_km', 'elevation_m', 'laps'):
            own = stage.get(key) if key != 'laps' else (stage.get('laps') or 1)
            if obj.get(key) is not None and obj[key] != own:
                wrong.append('%s: stage %s %s %s, the stage says %s' % (at, stage['stage_number'], key, obj[key], own))
    return wrong


def check_plan_moments(tables):
    """A team's race plan for a stage lies on the stage's course: a moment at
    a segment is where that segment comes on its lap, its mark says that km,
    the finish is the course's end and nothing lies beyond it."""
    routes = {r.get('id'): r for _, r in tables['zwift_routes']}
    segments = {(s.get('route_id'), s.get('ord')): s for _, s in tables['zwift_route_segments']}
    stages = {r['id']: r for _, r in tables['stages']}
    wrong = []
    for name, plan in tables['team_stage_plans']:
        stage = stages.get(plan.get('stage_id'))
        course = course_of(stage, routes) if stage else None
        if course is None:
            continue
        lap_km, laps, lead, total, _ = course
        for version in ('draft', 'published'):
            body = plan.get(version) or {}
            at = '%s team_stage_plans: stage %s\'s %s plan' % (name, stage['stage_number'], version)
            for moment in body.get('key_moments', []):
                km = moment.get('km')
                if not isinstance(km, (int, float)):
                    continue
                if moment.get('kind') == 'finish':
                    if abs(km - total) > 0.05:
                        wrong.append('%s finishes at km %s, the course ends at km %s' % (at, km, round(total, 1)))
                    continue
                if km > total:
                    wrong.append('%s puts "%s" at km %s of a %s km course' % (
                        at, moment.get('km_mark'), km, round(total, 1)))
                if moment.get('segment_ord') is not None:
                    segment = segments.get((stage['route_id'], moment['segment_ord']))
                    if segment is None:
                        wrong.append('%s names segment %s, which route %s does not have' % (
                            at, moment['segment_ord'], stage['route_id']))
                        continue
                    in_lead = lead > 0 and segment['to_km'] <= lead + 1e-9
                    lap = 1 if in_lead else min(max(int(moment.get('lap') or 1), 1), laps)
                    want = round(segment['from_km'] + (lap - 1) * lap_km, 3)
                    if abs(km - want) > 1e-6:
                        wrong.append('%s puts its %s on lap %d at km %s, the segment starts at km %s' % (
                            at, moment.get('kind'), lap, km, want))
                mark = moment.get('km_mark')
                if isinstance(mark, str) and mark.startswith('km ') and mark != 'km %.1f' % km:
                    wrong.append('%s marks km %s as "%s"' % (at, km, mark))
            for phase in body.get('phases', []):
                if phase.get('trigger_type') in ('km', 'km_to_go'):
                    value = float(phase.get('trigger_value') or 0)
                    if value > total:
                        wrong.append('%s starts "%s" at %s km%s of a %s km course' % (
                            at, phase.get('name'), value, ' to go' if phase['trigger_type'] == 'km_to_go' else '',
                            round(total, 1)))
    return wrong


def rpc_cases(files, procedure=None):
    """A procedure's seeded cases (every procedure's without one) as
    (where, user, result), in the order the backend tries them."""
    for name in in_seed_order(files):
        seeded = files[name].get('rpc_cases', {})
        for proc in [procedure] if procedure else sorted(seeded):
            for i, case in enumerate(seeded.get(proc, [])):
                yield '%s rpc_cases %s[%d]' % (name, proc, i), case.get('user'), case.get('result')


def check_zwift_ids(files, tables):
    """A rider's Zwift ID is the one the riders table holds, wherever it
    shows: his account's status (none without one), any other row or answer
    to him that gives him one, the line-up boards, the race desk's count of
    riders without one, his journey's step, and the checks the admins run on
    an ID he holds or claims."""
    riders = {r['id']: r.get('zwift_id') for _, r in tables['riders']}
    wrong = []
    given = [(r, '%s %s' % (name, table), r.get('rider_id')) for table in tables
             if table not in ('riders', 'zwift_id_claims', 'zwift_id_disputes') for name, r in tables[table]]
    given += [(result, at, user) for at, user, result in rpc_cases(files)
              if user and isinstance(result, dict) and ' fn_my_zwift_status[' not in at]
    for row, at, rider in given:
        if riders.get(rider) is not None and row.get('zwift_id') is not None and row['zwift_id'] != riders[rider]:
            wrong.append('%s: %s\'s Zwift ID is %s here, %s on his riders row' % (
                at, rider, row['zwift_id'], riders[rider]))
    for at, user, status in rpc_cases(files, 'fn_my_zwift_status'):
        if user not in riders or not isinstance(status, dict):
            continue
        held = riders[user]
        if status.get('zwift_id') != held or (held is None and status.get('status') in ('verified', 'pending')):
            wrong.append('%s: %s\'s account is %s with Zwift ID %s, the riders table holds %s' % (
                at, user, status.get('status'), status.get('zwift_id'), held))
    for name, board in tables['lineup_boards']:
        for r in board.get('riders', []):
            if r.get('rider_id') in riders and 'has_zwift_id' in r and r['has_zwift_id'] != (
                    riders[r['rider_id']] is not None):
                wrong.append('%s lineup_boards: stage %s lists %s %s a Zwift ID, the riders table %s' % (
                    name, board.get('stage_id'), r.get('name'), 'with' if r['has_zwift_id'] else 'without',
                    riders[r['rider_id']]))
    roster = defaultdict(set)
    for _, r in tables['team_riders']:
        if r.get('status', 'active') == 'active':
            roster[r.get('team_id')].add(r.get('rider_id'))
    for name, row in tables['team_week_readiness']:
        members = roster.get(row.get('team_id'))
        if not members or 'no_zwift_id' not in row:
            continue
        want = sum(1 for r in members if riders.get(r) is None)
        if row['no_zwift_id'] != want:
            wrong.append('%s team_week_readiness: %s riders without a Zwift ID, the riders table %d' % (
                name, row['no_zwift_id'], want))
    for name, row in tables['journeys']:
        user = row.get('user_id') or row.get('rider_id')
        if user not in riders:
            continue
        for track in row.get('tracks', []):
            for step in track.get('steps', []):
                if step.get('key') == 'zwift_id' and (step.get('status') == 'done') != (riders[user] is not None):
                    wrong.append('%s journeys: %s\'s step "zwift_id" is %s, the riders table holds %s' % (
                        name, user, step.get('status'), riders[user]))
    for name, claim in tables['zwift_id_claims']:
        rider = claim.get('rider_id')
        if rider not in riders or claim.get('disputed') or claim.get('status') not in ('pending', 'verified'):
            continue
        if riders[rider] != claim.get('zwift_id'):
            wrong.append('%s zwift_id_claims: %s holds Zwift ID %s (%s), the riders table %s' % (
                name, rider, claim.get('zwift_id'), claim.get('status'), riders[rider]))
    return wrong


def check_league_readiness(files, tables):
    """The League's entry card counts a team's roster as the other pages
    do: its riders, those whose riders row holds a Zwift ID and those linked
    on Discord, and its lines say those numbers."""
    riders = {r['id']: r.get('zwift_id') for _, r in tables['riders']}
    linked = {r.get('rider_id') for _, r in tables['discord_links']}
    roster = defaultdict(set)
    for _, r in tables['team_riders']:
        if r.get('status', 'active') == 'active':
            roster[r.get('team_id')].add(r.get('rider_id'))
    wrong = []
    for at, _, card in rpc_cases(files, 'fn_league_readiness_lines'):
        members = roster.get(card.get('team_id')) if isinstance(card, dict) else None
        if not members:
            continue
        want = {'riders': len(members), 'verified': sum(1 for r in members if riders.get(r) is not None),
                'discord': len(members & linked)}
        for key, n in want.items():
            if key in card and card[key] != n:
                wrong.append('%s: the team has %s %s, its roster %d' % (at, card[key], key, n))
        for line in card.get('lines', []):
            told = [int(n) for n in re.findall(r'\b\d+\b', line)]
            for word, key in (('Zwift ID', 'verified'), ('Discord', 'discord')):
                every = line.startswith('All ') and told == [want['riders']] and want[key] == want['riders']
                if word in line and told != [want[key], want['riders']] and not every:
                    wrong.append('%s: "%s", the roster has %d of %d' % (at, line, want[key], want['riders']))
    return wrong


def check_season_names(tables, answers):
    """A season a row or an answer names by "season_name" is one of the
    league's seasons, and the one its "season_id" is; only a team's history
    of seasons from before the league kept them names one without an id."""
    seasons = {r.get('id'): r.get('name') for _, r in tables['seasons']}
    named = [(r, '%s %s' % (name, table)) for table in tables for name, r in tables[table]]
    named += [(obj, at) for where, answer in answers for obj, at in objects(answer, where)]
    wrong = []
    for obj, at in named:
        name, season = obj.get('season_name'), obj.get('season_id')
        # A stage's season is told with the stage (check_briefing_history, check_season_dates).
        if not isinstance(name, str) or 'stage_id' in obj or (season is None and ' team_season_history' in at):
            continue
        if name not in seasons.values() or (season is not None and seasons.get(season, name) != name):
            wrong.append('%s: names the season "%s"%s, the league holds %s' % (
                at, name, '' if season is None else ' (%s)' % season,
                '"%s" under that id' % seasons[season] if season in seasons else 'no season of that name'))
    return wrong


def check_stint_seasons(tables):
    """A stint names the seasons its dates lie in, as the seasons table
    dates them: a CV timeline's stint every season it overlaps, a worn kit
    the first season it was worn in. A season without an end date lasts
    until the next begins; the side series is no team's season. A stint and
    a season dated on different clocks (one from today, one by the calendar)
    must keep their order on every day the demo is told."""
    spans = league.season_spans((r.get('name'), r['start_date'], r.get('end_date')) for _, r in tables['seasons']
                                if r.get('id') not in league.SIDE_SERIES and r.get('start_date'))
    stints = []
    for where, rider, cv in cv_documents(tables):
        stints += [(where + ' timeline', '%s\'s stint with %s' % (rider, s.get('team_name')), s.get('joined_at'),
                    s.get('left_at'), s.get('seasons'), False) for s in cv.get('timeline') or [] if 'seasons' in s]
    for name, r in tables['rider_wardrobe_items']:
        item = r.get('item') or {}
        if item.get('kind') in ('home', 'away') and item.get('season') and item.get('from'):
            stints.append(('%s rider_wardrobe_items' % name, '%s\'s %s kit of %s' % (
                r.get('rider_id'), item['kind'], item.get('team_name')), item['from'], item.get('to'),
                item['season'], True))
    wrong = []
    for where, what, joined, left, named, first in stints:
        if not isinstance(joined, str):
            continue
        try:
            want = league.seasons_lying_in(spans, joined, left)
        except ValueError as e:
            wrong.append('%s: %s cannot be placed in the seasons: %s' % (where, what, e))
            continue
        if (named != (want[0] if want else None)) if first else (named != want):
            wrong.append('%s: %s (%s to %s) names %s, its dates lie in %s' % (
                where, what, joined, left or 'now', named, want[:1] if first else want))
    return wrong


def check_award_stints(tables):
    """A rider's award won with a team lies inside his stint with it: on or
    after he signed for it and, once he left, before he did, on every day
    the demo is told."""
    teams = {r['id']: r.get('name') for _, r in tables['teams']}
    signed = defaultdict(list)
    for _, c in tables['contracts']:
        if not c.get('is_renewal') and c.get('signed_at'):
            signed[(c.get('rider_id'), c.get('club_id'))].append(c)
    wrong = []
    for name, award in tables['rider_trophy_awards']:
        mine = signed.get((award.get('rider_id'), award.get('team_id')))
        won = award.get('achieved_at')
        if not mine or not isinstance(won, str):
            continue
        try:
            inside = any(not league.told_before(won, c['signed_at'])
                         and (contract_end(c) is None or league.told_before(won, contract_end(c))) for c in mine)
        except ValueError as e:
            inside, why = False, str(e)
        else:
            why = 'his contracts with it run %s' % ', '.join(
                '%s to %s' % (c['signed_at'], contract_end(c) or 'now') for c in mine)
        if not inside:
            wrong.append('%s rider_trophy_awards: %s won "%s" with %s %s, outside his stint there: %s' % (
                name, award.get('rider_id'), award.get('title'), teams.get(award.get('team_id')), won, why))
    return wrong


def check_lineup_limits(tables):
    """A saved line-up holds no more starters or reserves than its board
    has places for: the backend refuses to save more, and every page counts
    the places."""
    limits = {(b.get('stage_id'), b.get('team_id')): b.get('limits') or {} for _, b in tables['lineup_boards']}
    wrong = []
    for name, lineup in tables['stage_lineups']:
        places = limits.get((lineup.get('stage_id'), lineup.get('team_id')))
        if places is None:
            continue
        picks = lineup.get('picks', [])
        for key, count in (('starters', sum(1 for p in picks if not p.get('reserve'))),
                           ('reserves', sum(1 for p in picks if p.get('reserve')))):
            if key in places and count > places[key]:
                wrong.append('%s stage_lineups: stage %s holds %d %s, its board has places for %d' % (
                    name, lineup.get('stage_id'), count, key, places[key]))
    return wrong


def check_export_sizes(tables):
    """An export's size is its file's: the backend measures the file it
    makes for a finished export, so the seed states none of its own."""
    return ['%s data_export_jobs: export %s states %s bytes; the backend measures the file it serves' % (
        name, job.get('id'), job['byte_size'])
        for name, job in tables['data_export_jobs'] if job.get('byte_size') is not None]


def email_name(display_name):
    """The personal part of a rider's own address: his name in lower case,
    its words joined by dots ("Bram de Wit" -> "bram.de.wit")."""
    return '.'.join(display_name.lower().split())


def check_rider_emails(files, tables):
    """A rider's e-mail is his own account's wherever it shows: the private
    row the admins' finder and the console read is his alone, is the address
    he signs in with, is the one his team card lists, and a personal address
    names him, not the rider listed beside him."""
    names = {r['id']: r.get('display_name') for _, r in tables['riders']}
    private = {}
    wrong = []
    for name, row in tables['riders_private']:
        if not isinstance(row.get('email'), str):
            continue
        private[row.get('id')] = row['email']
        local = row['email'].split('@')[0]
        shown = names.get(row.get('id'))
        if '.' in local and isinstance(shown, str) and local != email_name(shown):
            wrong.append('%s riders_private: %s (%s) has the address %s' % (name, shown, row.get('id'), row['email']))
    holders = defaultdict(list)
    for rider, email in private.items():
        holders[email.lower()].append(rider)
    for email, riders in sorted(holders.items()):
        if len(riders) > 1:
            wrong.append('riders_private: %s is the address of %s' % (
                email, ' and '.join('%s (%s)' % (names.get(r), r) for r in sorted(riders))))
    for name in in_seed_order(files):
        for user in files[name].get('users', []):
            if isinstance(user, dict) and user.get('id') in private and private[user['id']] != user.get('email'):
                wrong.append('%s users: %s signs in as %s, his private row says %s' % (
                    name, user['id'], user.get('email'), private[user['id']]))
    for name, row in tables['staff_emails']:
        if row.get('rider_id') in private and private[row['rider_id']] != row.get('email'):
            wrong.append('%s staff_emails: %s\'s team card lists %s, his private row says %s' % (
                name, names.get(row['rider_id']), row.get('email'), private[row['rider_id']]))
    return wrong


def qualification_objects(answers):
    """The qualification area's rows in the procedures' answers: point events
    (a delta from a source) and race entry requests (a request on a race)."""
    for where, answer in answers:
        for o, at in objects(answer, where):
            if 'delta' in o and 'source' in o:
                yield 'event', o, at
            elif 'request_id' in o and 'requested_at' in o:
                yield 'request', o, at


def check_qualification_races(tables, answers):
    """A qualification event or entry request that names a race names one
    the league holds, by its id and under its own name."""
    races = {r['id']: r for _, r in tables['races']}
    wrong = []
    for kind, o, at in qualification_objects(answers):
        if 'race_name' not in o and 'race_id' not in o:
            continue
        race = races.get(o.get('race_id'))
        if race is None:
            wrong.append('%s: the %s on "%s" names race %s, which the league does not hold' % (
                at, kind, o.get('race_name'), o.get('race_id')))
        elif race.get('name') != o.get('race_name'):
            wrong.append('%s: the %s names race %s "%s", which the league calls "%s"' % (
                at, kind, o.get('race_id'), o.get('race_name'), race.get('name')))
    return wrong


def check_entry_requests(tables, answers):
    """An entry request waits only for a race to come, and was asked before
    it; the points a request spent were spent before its race started."""
    races = {r['id']: r for _, r in tables['races']}
    wrong = []
    for kind, o, at in qualification_objects(answers):
        race = races.get(o.get('race_id'))
        if race is None or (kind == 'event' and o.get('source') != 'request_spent'):
            continue
        start = seed_moment(race.get('scheduled_at'))
        when = seed_moment(o.get('requested_at' if kind == 'request' else 'created_at'))
        if start is None or when is None:
            continue
        if kind == 'request' and start <= NOW_MINUTE:
            wrong.append('%s: the request %s still waits for %s, which started %s' % (
                at, o.get('request_id'), race.get('name'), race.get('scheduled_at')))
        elif when > start:
            wrong.append('%s: the %s on %s is dated %s, after the race started %s' % (
                at, kind, race.get('name'), o.get('requested_at') or o.get('created_at'), race.get('scheduled_at')))
    return wrong


def check_qualification_points(answers):
    """A qualification balance is what its events add up to: every event's
    delta together, and the points earned those of the gains."""
    wrong = []
    for where, answer in answers:
        for o, at in objects(answer, where):
            events = o.get('events')
            if 'balance' not in o or not isinstance(events, list) or not all(
                    isinstance(e, dict) and 'delta' in e for e in events):
                continue
            total = sum(e['delta'] for e in events)
            earned = sum(e['delta'] for e in events if e['delta'] > 0)
            if total != o['balance']:
                wrong.append('%s: the balance shows %s, its events add up to %s' % (at, o['balance'], total))
            if 'lifetime_earned' in o and o['lifetime_earned'] != earned:
                wrong.append('%s: the points earned show %s, its events earned %s' % (at, o['lifetime_earned'], earned))
    return wrong


def check_club_entry_fees(tables):
    """The entry fees a club's ledger books for a weekday open are what its
    riders' entries paid, less what came back: a fee names the entries it
    paid for."""
    races = {r['id']: r for _, r in tables['races']}
    booked, paid, entered = defaultdict(int), defaultdict(int), defaultdict(int)
    for _, r in tables['credit_ledger']:
        race = races.get(r.get('related_entity'))
        if r.get('reason') == 'race_entry' and r.get('account_kind') == 'club' and race is not None \
                and race.get('tier') == 'weekday_open':
            booked[(race['id'], r.get('account_id'))] -= r.get('amount_credits') or 0
    for _, e in tables['race_entries']:
        if e.get('team_id') and (e.get('race_id'), e['team_id']) in booked:
            paid[(e['race_id'], e['team_id'])] += (e.get('paid_credits') or 0) - (e.get('refunded_credits') or 0)
            entered[(e['race_id'], e['team_id'])] += 1
    return ['credit_ledger: club %s is charged %s for %s, its riders\' %d entries paid %s' % (
        club, fee, races[race].get('name'), entered[(race, club)], paid[(race, club)])
        for (race, club), fee in sorted(booked.items()) if fee != paid[(race, club)] or not entered[(race, club)]]


def check_entry_fees_booked(tables):
    """Every paid entry of a club whose ledger the seed holds has its fee
    booked, and a refund follows its fee: it is booked only for an entry
    withdrawn or a race called off, at or after the fee it pays back. A
    stage's fee names its entry (pair_id); an open's fees are the club's
    total (check_club_entry_fees)."""
    races = {r['id']: r for _, r in tables['races']}
    fees, refunds = defaultdict(int), defaultdict(int)
    fee_at, first_fee = {}, {}
    refund_rows = []
    clubs = set()
    for name, r in tables['credit_ledger']:
        if r.get('reason') != 'race_entry' or r.get('account_kind') != 'club' or r.get('related_entity') not in races:
            continue
        key = (r['related_entity'], r.get('account_id'))
        clubs.add(r.get('account_id'))
        amount, at = r.get('amount_credits') or 0, seed_moment(r.get('ts'))
        if amount < 0:
            fees[key] -= amount
            if r.get('pair_id'):
                fee_at[r['pair_id']] = at
            if at is not None and (key not in first_fee or at < first_fee[key]):
                first_fee[key] = at
        else:
            refunds[key] += amount
            refund_rows.append((name, r, key, at))
    paid, owed, entered = defaultdict(int), defaultdict(int), defaultdict(int)
    for _, e in tables['race_entries']:
        race = races.get(e.get('race_id'))
        if race is None or e.get('team_id') not in clubs or race.get('tier') != 'league':
            continue
        key = (race['id'], e['team_id'])
        each = e.get('paid_credits') or 0
        paid[key] += each
        entered[key] += 1
        if 'refunded_credits' in e:
            owed[key] += e.get('refunded_credits') or 0
        elif e.get('cancelled_at') or race.get('cancelled_at'):
            owed[key] += each
    wrong = []
    for key in sorted(set(paid) | set(k for k in fees if races[k[0]].get('tier') == 'league')):
        race, club = races[key[0]].get('name'), key[1]
        if fees[key] != paid[key]:
            wrong.append('credit_ledger: club %s is charged %s in fees for %s, its %d entries paid %s' % (
                club, fees[key], race, entered[key], paid[key]))
        if refunds[key] != owed[key]:
            wrong.append('credit_ledger: club %s is refunded %s for %s, its withdrawn entries and a call-off '
                         'owe it %s' % (club, refunds[key], race, owed[key]))
    for name, r, key, at in refund_rows:
        fee = fee_at.get(r.get('pair_id'), first_fee.get(key)) if r.get('pair_id') else first_fee.get(key)
        if at is not None and (fee is None or at < fee):
            wrong.append('%s credit_ledger: %s refunds club %s %s for %s on %s, before the fee it pays back' % (
                name, r.get('id'), r.get('account_id'), r.get('amount_credits'), races[key[0]].get('name'),
                r.get('ts')))
    return wrong


def careers_of(tables):
    """Each rider's contracts."""
    careers = defaultdict(list)
    for _, c in tables['contracts']:
        careers[c.get('rider_id')].append(c)
    return careers


def clubs_at(careers, rider, moment):
    """The clubs a rider's contracts held him in at a moment (minutes as
    seed_moment tells them); None when that moment or a contract's signing
    cannot be told."""
    mine = careers.get(rider, [])
    if moment is None or any(seed_moment(c.get('signed_at')) is None for c in mine):
        return None
    return [c.get('club_id') for c in mine if seed_moment(c['signed_at']) <= moment
            and (seed_moment(contract_end(c)) is None or moment < seed_moment(contract_end(c)))]


def check_entry_request_clubs(tables, answers):
    """An entry request is a club's, for one of its riders: the team it names
    is the one the rider's contract put him in when it was asked."""
    teams = {r['id']: r.get('name') for _, r in tables['teams']}
    careers = careers_of(tables)
    wrong = []
    for kind, o, at in qualification_objects(answers):
        clubs = clubs_at(careers, o.get('rider_id'), seed_moment(o.get('requested_at')))
        if kind != 'request' or clubs is None:
            continue
        if o.get('team_id') not in clubs:
            wrong.append('%s: the request %s is %s\'s for %s (%s), who rode for %s when it was asked %s' % (
                at, o.get('request_id'), o.get('team_name') or teams.get(o.get('team_id')), o.get('rider_name')
                or o.get('rider_id'), o.get('rider_id'), ' and '.join(sorted(
                    str(teams.get(c, c)) for c in set(clubs))) or 'no club', o.get('requested_at')))
    return wrong


def team_cases(files, procedure):
    """A procedure's seeded cases keyed on a team, as (where, team id,
    result), in the order the backend tries them. A case that matches any
    call answers a team the seed does not hold (check_new_team_answers)."""
    for name in in_seed_order(files):
        for i, case in enumerate(files[name].get('rpc_cases', {}).get(procedure, [])):
            if case.get('args'):
                yield '%s rpc_cases %s[%d]' % (name, procedure, i), case['args'].get('p_team'), case.get('result')


# The team procedures, and what their answer to a team founded during the
# run holds that must be empty: no points, no events, no step-up shown.
NEW_TEAM_ANSWERS = {
    'fn_team_qualification': lambda r: [r.get('balance'), r.get('lifetime_earned'), len(r.get('events') or [])],
    'fn_division_step_up_status': lambda r: [r.get('balance'), int(bool(r.get('visible'))), int(bool(r.get('allowed')))],
    'fn_race_entry_eligibility': lambda r: [r.get('point_balance')],
    'fn_request_above_tier_entry': lambda r: [r.get('points_balance_after'), r.get('points_spent')],
}


def check_new_team_answers(files):
    """A team the seed does not hold (founded while the local backend runs)
    is answered by its procedure's case that matches any call: the last
    one, since the backend takes the first that matches, and as a team of
    nothing yet, never another team's figures."""
    wrong = []
    for name in in_seed_order(files):
        for procedure, held in sorted(NEW_TEAM_ANSWERS.items()):
            cases = files[name].get('rpc_cases', {}).get(procedure, [])
            for i, case in enumerate(cases):
                if case.get('args'):
                    continue
                at = '%s rpc_cases %s[%d]' % (name, procedure, i)
                if i != len(cases) - 1:
                    wrong.append('%s answers every call, so the %d cases after it are never answered' % (
                        at, len(cases) - 1 - i))
                result = case.get('result')
                if not isinstance(result, dict) or any(v not in (None, 0) for v in held(result)):
                    wrong.append('%s answers a new team with %s, not a team of nothing yet' % (at, result))
    return wrong


def check_step_up_divisions(files, tables):
    """A team's step-up status is its own: it steps up from the division the
    team rides in, as the divisions table names it, into the division one
    tier above in the season it names, and a team with none above has no
    step-up to show or take. A fixed answer, the same for every team, holds
    only while every team rides in the division it names."""
    teams = {r['id']: r for _, r in tables['teams']}
    divisions = {r['id']: r for _, r in tables['divisions']}
    wrong = []
    for name in in_seed_order(files):
        fixed = files[name].get('rpc', {}).get('fn_division_step_up_status')
        if isinstance(fixed, dict):
            named = (fixed.get('from_division') or {}).get('id')
            others = sorted(t.get('name') for t in teams.values() if t.get('division_id') != named)
            if others:
                wrong.append('%s rpc fn_division_step_up_status: every team steps up from %s, but %s ride elsewhere' % (
                    name, (fixed.get('from_division') or {}).get('name'), ', '.join(map(str, others))))
    for at, team_id, status in team_cases(files, 'fn_division_step_up_status'):
        team = teams.get(team_id)
        if not isinstance(status, dict) or team is None:
            continue
        at = '%s: %s' % (at, team.get('name'))
        own, given = divisions.get(team.get('division_id')), status.get('from_division') or {}
        # Where it steps up to is judged from its own division, once that agrees.
        if own is None and given:
            wrong.append('%s rides in no division, its step-up is from %s' % (at, given.get('name')))
            continue
        if own is not None and (given.get('id'), given.get('name'), given.get('tier')) != (
                own['id'], own.get('name'), own.get('tier')):
            wrong.append('%s rides in %s (tier %s), its step-up is from %s (tier %s)' % (
                at, own.get('name'), own.get('tier'), given.get('name'), given.get('tier')))
            continue
        to = status.get('to_division')
        if to:
            row = divisions.get(to.get('id'), {})
            if row.get('season_id') != status.get('season_id') or own is None \
                    or row.get('tier') != own.get('tier', 0) - 1 or to.get('name') != row.get('name'):
                wrong.append('%s steps up into %s (tier %s), not the division above %s in %s' % (
                    at, to.get('name'), to.get('tier'), own.get('name') if own else 'none',
                    status.get('season_name')))
        elif status.get('visible') is True or status.get('allowed') is True:
            wrong.append('%s has no division above, yet its step-up is offered' % at)
    return wrong


# The race page's answers on a race above the team's tier, and the balance
# each carries: a request's is what is left after what it spent.
ENTRY_BALANCES = {
    'fn_race_entry_eligibility': lambda r: r.get('point_balance'),
    'fn_request_above_tier_entry': lambda r: None if r.get('points_balance_after') is None
    else r['points_balance_after'] + (r.get('points_spent') or 0),
}


def entry_balances(files, teams, wrong):
    """The balance the race page's eligibility and entry request answers
    show each team, as (team id, where, balance). A fixed answer that
    carries a balance, the same for every team, and an answer for a team
    the league does not hold are put in `wrong`."""
    for procedure, balance_of in ENTRY_BALANCES.items():
        for name in in_seed_order(files):
            fixed = files[name].get('rpc', {}).get(procedure)
            if isinstance(fixed, dict) and len(teams) > 1 and balance_of(fixed) is not None:
                wrong.append('%s rpc %s: every one of the %d teams is shown the same balance of %s' % (
                    name, procedure, len(teams), balance_of(fixed)))
        for at, team, result in team_cases(files, procedure):
            if not isinstance(result, dict) or balance_of(result) is None:
                continue
            if team not in teams:
                wrong.append('%s answers team %s, which the league does not hold' % (at, team))
            else:
                yield team, at, balance_of(result)


def check_points_finishers(tables, answers):
    """A finish earns points only in the top places of a race that enough
    riders finished, as the qualification card's explainer tells it."""
    races = {r['id']: r for _, r in tables['races']}
    finishers = defaultdict(int)
    for _, r in tables['race_results']:
        if r.get('finish_position') is not None:
            finishers[r.get('race_id')] += 1
    wrong = []
    for kind, o, at in qualification_objects(answers):
        race = races.get(o.get('race_id'))
        if kind != 'event' or o.get('source') != 'race_finish' or race is None:
            continue
        if finishers[race['id']] < league.POINTS_MIN_FINISHERS:
            wrong.append('%s: P%s in %s earns %s points, but only %d riders finished it (points need %d)' % (
                at, o.get('rank'), race.get('name'), o.get('delta'), finishers[race['id']],
                league.POINTS_MIN_FINISHERS))
        elif isinstance(o.get('rank'), int) and o['rank'] > league.POINTS_PLACES:
            wrong.append('%s: P%s in %s earns %s points, outside the top %d' % (
                at, o['rank'], race.get('name'), o.get('delta'), league.POINTS_PLACES))
    return wrong


def check_team_qualifications(files, tables, answers):
    """A team's qualification summary is its own: one answer a team the
    league holds, whose balance is the one its step-up status, the admins'
    queue and the race page's eligibility and entry request show for it;
    the points it earned for a finish are for
    one of its riders' places in that race, the points it spent on an entry
    are for a race one of its riders entered, and every points event the
    table holds of it is among its events. A fixed answer, the same for
    every team, holds only while the league has one team."""
    teams = {r['id']: r for _, r in tables['teams']}
    races = {r['id']: r for _, r in tables['races']}
    careers = careers_of(tables)
    wrong = []
    for name in in_seed_order(files):
        fixed = files[name].get('rpc', {}).get('fn_team_qualification')
        if isinstance(fixed, dict) and len(teams) > 1 and (fixed.get('events') or fixed.get('balance')):
            wrong.append('%s rpc fn_team_qualification: every one of the %d teams is shown the same points' % (
                name, len(teams)))

    def rode_for(team, rider, row_team, moment):
        return row_team == team or team in (clubs_at(careers, rider, seed_moment(moment)) or [])

    shown = defaultdict(list)  # team id -> (where, balance) of every other page's figure
    for at, team, status in team_cases(files, 'fn_division_step_up_status'):
        if isinstance(status, dict) and 'balance' in status:
            shown[team].append((at, status['balance']))
    for team, at, balance in entry_balances(files, teams, wrong):
        shown[team].append((at, balance))
    for kind, o, at in qualification_objects(answers):
        if kind == 'request' and 'team_balance' in o:
            shown[o.get('team_id')].append((at, o['team_balance']))
    answered = set()
    for at, team, summary in team_cases(files, 'fn_team_qualification'):
        if team not in teams:
            wrong.append('%s answers team %s, which the league does not hold' % (at, team))
            continue
        at = '%s: %s' % (at, teams[team].get('name'))
        if team in answered:
            wrong.append('%s is answered twice; the backend never gives the later answer' % at)
            continue
        answered.add(team)
        summary = summary if isinstance(summary, dict) else {}
        events = [e for e in summary.get('events') or [] if isinstance(e, dict)]
        for where, balance in shown[team]:
            if balance != summary.get('balance'):
                wrong.append('%s shows a balance of %s, %s shows %s' % (at, summary.get('balance'), where, balance))
        for e in events:
            race = races.get(e.get('race_id'))
            if race is None:
                continue
            if e.get('source') == 'race_finish' and not any(
                    r.get('race_id') == race['id'] and (e.get('rank') is None or r.get('finish_position') == e['rank'])
                    and rode_for(team, r.get('rider_id'), r.get('team_id'), race.get('scheduled_at'))
                    for _, r in tables['race_results']):
                wrong.append('%s earns points for P%s in %s, where none of its riders finished so' % (
                    at, e.get('rank'), race.get('name')))
            if e.get('source') == 'request_spent' and not any(
                    r.get('race_id') == race['id'] and rode_for(team, r.get('rider_id'), r.get('team_id'),
                                                                r.get('entered_at') or race.get('scheduled_at'))
                    for _, r in tables['race_entries']):
                wrong.append('%s spends points on an entry to %s, which none of its riders entered' % (
                    at, race.get('name')))
        for _, row in tables['qualification_point_events']:
            if row.get('team_id') == team and not any(
                    (e.get('source'), e.get('delta'), e.get('created_at')) ==
                    (row.get('source'), row.get('points'), row.get('created_at')) for e in events):
                wrong.append('%s lacks its %s of %s on %s' % (
                    at, row.get('source'), row.get('points'), row.get('created_at')))
    if answered:
        wrong += ['rpc_cases fn_team_qualification: %s has no answer' % t.get('name')
                  for i, t in sorted(teams.items()) if i not in answered]
    return wrong


def check_briefing_league_times(files, tables):
    """A briefing's league time is its stage's start in the league's zone,
    as the stage page shows it beside the start in the reader's own time:
    a start dated from today lies on another weekday each day, so no fixed
    text can tell it."""
    from datetime import datetime
    from zoneinfo import ZoneInfo
    starts = {r.get('id'): r.get('race_date') for _, r in tables['stages']}
    wrong = []
    for name in in_seed_order(files):
        for i, case in enumerate(files[name].get('rpc_cases', {}).get('fn_stage_briefing_facts', [])):
            result = case.get('result') or {}
            told = result.get('league_time') if isinstance(result, dict) else None
            if told is None:
                continue
            stage = (case.get('args') or {}).get('p_stage')
            start = starts.get(stage)
            where = '%s rpc_cases fn_stage_briefing_facts[%d]' % (name, i)
            if not isinstance(start, str) or start.startswith('@'):
                wrong.append('%s: league time %s for stage %s, which starts %s' % (where, told, stage, start))
                continue
            zone = ZoneInfo(result.get('timezone') or 'Europe/Copenhagen')
            shown = datetime.fromisoformat(start.replace('Z', '+00:00')).astimezone(zone).strftime('%a %H:%M')
            if shown != told:
                wrong.append('%s: league time %s for stage %s, which starts %s (%s)' % (where, told, stage, shown, start))
    return wrong


def check_intervals_links(tables):
    """A training-service link is whole wherever it shows: a rider's
    connection row names the athlete it links and where the link stands, so
    the pages that read it (the CV's link card, the home's get-started and
    form cards) tell one story of it."""
    wrong = []
    for table in ('intervals_connections', 'intervals_demo_links'):
        for name, row in tables[table]:
            missing = [k for k in ('athlete_id', 'status') if not row.get(k)]
            if missing:
                wrong.append('%s %s: %s\'s link has no %s' % (name, table, row.get('rider_id'), ' or '.join(missing)))
    return wrong


# The League statuses the pages know: any other value reads as "League" on
# the admin's team list.
LEAGUE_STATUSES = ('league', 'requested', 'leaving', 'manager')


def check_league_statuses(tables):
    """A team's League status is one the pages know: in the League, asked,
    leaving, or a team outside the League ("manager")."""
    return ['%s teams: %s has the League status %r, which no page knows' % (name, r.get('name'), r['league_status'])
            for name, r in tables['teams'] if r.get('league_status') is not None
            and r['league_status'] not in LEAGUE_STATUSES]


def check_team_names(tables, answers):
    """One name a team, from its row: a row or an answer that repeats a
    team's name beside its id gives the name the teams row holds; only a
    finished season's table keeps the name each team finished it under, and
    holds it on every row."""
    names = {r['id']: r.get('name') for _, r in tables['teams']}
    finished = {r['id'] for _, r in tables['seasons'] if r.get('status') in ('completed', 'archived')}
    wrong = []
    for table in tables:
        for name, r in tables[table]:
            if table == 'team_standings' and r.get('season_id') in finished:
                if not r.get('team_name'):
                    wrong.append('%s team_standings: the finished season %s records no name for %s' % (
                        name, r.get('season_id'), r.get('team_id')))
                continue
            if r.get('team_id') in names and 'team_name' in r and r['team_name'] != names[r['team_id']]:
                wrong.append('%s %s: %s is "%s" here, "%s" on its teams row' % (
                    name, table, r['team_id'], r['team_name'], names[r['team_id']]))
    for where, answer in answers:
        season = answer.get('season') if isinstance(answer, dict) else None
        if isinstance(season, dict) and season.get('status') in ('completed', 'archived'):
            continue  # a finished season's table, as recorded
        for obj, at in objects(answer, where):
            team = obj.get('team')
            said = [(obj.get('team_id'), obj.get('team_name'), 'team_name')] if 'team_name' in obj else []
            if isinstance(team, dict) and 'name' in team:
                said.append((team.get('id'), team['name'], 'team.name'))
            for team_id, shown, key in said:
                if team_id in names and shown != names[team_id]:
                    wrong.append('%s: %s is "%s" (%s), "%s" on its teams row' % (
                        at, team_id, shown, key, names[team_id]))
    return wrong


def suspended(tables):
    """The accounts a league admin suspended."""
    out = {r['id'] for _, r in tables['riders'] if r.get('banned_at')}
    return out | {r.get('rider_id') for _, r in tables['rider_bans']}


def check_suspended_offers(tables):
    """A suspended account signs nothing: no open transfer offer (pending,
    or countered and waiting on the club) is made to a suspended rider or
    by a suspended owner, as his applications and invitations are refused."""
    banned = suspended(tables)
    wrong = []
    for name, o in tables['transfer_offers']:
        if o.get('status') not in ('pending', 'countered'):
            continue
        for who, role in ((o.get('rider_id'), 'to'), (o.get('offered_by'), 'by')):
            if who in banned:
                wrong.append('%s transfer_offers: the %s offer %s is made %s %s, a suspended account' % (
                    name, o.get('status'), o.get('id'), role, who))
    return wrong


def check_dissolved_teams(tables):
    """A dissolved team has nobody and nothing left to race: no rider on its
    roster, no staff role, no line-up board, ZRL roster or board, no entry of
    a race still to come, no place in a season not finished, no invite code,
    no open offer naming it the seller, no kit a rider wears as current; and its treasury's share-out adds up to what the
    treasury held, every credit paid out in a rider's pending dowry, the
    rest above the caps burned to the system sink."""
    gone = {r['id']: r.get('dissolved_at') for _, r in tables['teams'] if r.get('dissolved_at')}
    finished = {r['id'] for _, r in tables['seasons'] if r.get('status') in ('completed', 'archived')}
    wrong = []
    for team in gone:
        for table, key, held in (('team_riders', 'team_id', lambda r: r.get('status', 'active') == 'active'),
                                 ('rider_roles', 'scope_id', lambda r: r.get('scope_type') == 'team'),
                                 ('lineup_boards', 'team_id', lambda r: True),
                                 ('team_zrl_lines', 'team_id', lambda r: True),
                                 ('zrl_boards', 'team_id', lambda r: True),
                                 ('race_entries', 'team_id', lambda r: not r.get('cancelled_at'))):
            for name, r in tables[table]:
                if r.get(key) == team and held(r):
                    wrong.append('%s %s: a row of the dissolved team %s' % (name, table, team))
        # Nor anything it still holds out: a place in a season not finished,
        # an invite code, an open offer naming it the seller, its kit as a
        # rider's current one.
        for name, r in tables['team_division_enrollments']:
            if r.get('team_id') == team and r.get('status', 'active') == 'active' and \
                    r.get('season_id') not in finished:
                wrong.append('%s team_division_enrollments: the dissolved team %s still enrolled in %s' % (
                    name, team, r.get('season_id')))
        for name, r in tables['team_invites']:
            if r.get('team_id') == team and r.get('code'):
                wrong.append('%s team_invites: the dissolved team %s\'s code %s still opens' % (name, team, r['code']))
        for name, r in tables['transfer_offers']:
            if r.get('to_club_id') == team and r.get('status') in ('pending', 'countered'):
                wrong.append('%s transfer_offers: the %s offer %s names the dissolved team %s the seller' % (
                    name, r.get('status'), r.get('id'), team))
        for name, r in tables['rider_wardrobe_items']:
            item = r.get('item') or {}
            if item.get('team_id') == team and item.get('current'):
                wrong.append('%s rider_wardrobe_items: %s wears the dissolved team %s\'s kit as current' % (
                    name, r.get('rider_id'), team))
    shares = defaultdict(lambda: defaultdict(int))
    for name, r in tables['credit_ledger']:
        if r.get('reason') in ('dissolution_distribute', 'dissolution_burn'):
            shares[r.get('related_entity')][(r.get('account_kind'), r.get('reason'))] += r.get('amount_credits') or 0
    for team, kinds in shares.items():
        treasury = -kinds.pop(('club', 'dissolution_distribute'), 0) - kinds.pop(('club', 'dissolution_burn'), 0)
        given = sum(kinds.values())
        if given != treasury:
            wrong.append('credit_ledger: the share-out of %s books %d of its %d treasury' % (team, given, treasury))
        for kind, reason in kinds:
            if (kind, reason) not in (('rider_dowry', 'dissolution_distribute'), ('system_sink', 'dissolution_burn')):
                wrong.append('credit_ledger: the share-out of %s books %s to %s, not a rider\'s dowry' % (
                    team, reason, kind))
    return wrong


def check_summary_pouch(tables, answers):
    """A rider's home summary shows his pouch and pending dowry as his ledger
    adds them up."""
    balance = defaultdict(int)
    for _, r in tables['credit_ledger']:
        balance[(r.get('account_kind'), r.get('account_id'))] += r.get('amount_credits') or 0
    wrong = []
    for where, user, result in answers:
        if not user or not isinstance(result, dict):
            continue
        for key, kind in (('pouch', 'rider_free_agent_pouch'), ('dowry', 'rider_dowry')):
            if key in result and result[key] != balance[(kind, user)]:
                wrong.append('%s: %s\'s %s is %s, his ledger %d' % (where, user, key, result[key],
                                                                       balance[(kind, user)]))
    return wrong


def check_team_keyed_answers(files):
    """A team's League entry answers are its own: each case answers the team
    it names, never every team with one team's rows."""
    wrong = []
    for procedure in ('fn_league_join_status', 'fn_league_readiness_lines'):
        for name in in_seed_order(files):
            for i, case in enumerate(files[name].get('rpc_cases', {}).get(procedure, [])):
                team = (case.get('args') or {}).get('p_team')
                result = case.get('result')
                told = result.get('team_id') if isinstance(result, dict) else None
                if team is None or team != told:
                    wrong.append('%s rpc_cases %s[%d] answers %s with the rows of %s' % (
                        name, procedure, i, 'any team' if team is None else team, told))
        fixed = [name for name in in_seed_order(files) if procedure in files[name].get('rpc', {})]
        for name in fixed:
            wrong.append('%s rpc %s answers every team alike' % (name, procedure))
    return wrong


def disagreements(files):
    """What two rows of the generated seed say differently, one line each."""
    tables, answers = merged(files)
    # The demo's own accounts, as the README introduces them.
    users = [u for u in files.get('demo_league.json', {}).get('users', []) if isinstance(u, dict)]
    return (check_points(tables, answers) + check_stage_times(tables, answers) + check_names(tables, answers)
            + check_ratings(tables) + check_journeys(tables) + check_journey_chapters(tables)
            + check_zwift_checks(tables) + check_zrl_lines(tables) + check_zrl_weekday(tables, answers)
            + check_consents(tables) + check_jersey_places(tables) + check_wardrobe(tables)
            + check_free_agent_pouch(tables) + check_standings_boards(tables, answers) + check_league_races(tables)
            + check_cv_results(tables) + check_cv_contracts(tables) + check_cv_trophies(tables) + check_season_dates(tables)
            + check_kit_history(tables) + check_account_wardrobes(tables, users) + check_message_stages(tables)
            + check_rider_specialty(tables) + check_cv_ratings(tables) + check_trophy_seasons(tables)
            + check_briefing_history(tables, answers) + check_team_stints(tables) + check_signings(tables)
            + check_ledger_races(tables) + check_race_money(tables) + check_applications(tables)
            + check_invitations_applied(tables)
            + check_captions(tables) + check_gallery_files(tables) + check_radio_about(files)
            + check_stage_courses(tables, answers) + check_plan_moments(tables)
            + check_zwift_ids(files, tables) + check_league_readiness(files, tables)
            + check_season_names(tables, answers) + check_stint_seasons(tables) + check_award_stints(tables)
            + check_lineup_limits(tables) + check_export_sizes(tables) + check_rider_emails(files, tables)
            + check_qualification_races(tables, answers) + check_entry_requests(tables, answers)
            + check_qualification_points(answers) + check_club_entry_fees(tables) + check_entry_fees_booked(tables)
            + check_entry_request_clubs(tables, answers) + check_step_up_divisions(files, tables)
            + check_team_qualifications(files, tables, answers) + check_points_finishers(tables, answers)
            + check_new_team_answers(files) + check_intervals_links(tables)
            + check_briefing_league_times(files, tables)
            + check_league_statuses(tables) + check_team_names(tables, answers)
            + check_suspended_offers(tables) + check_dissolved_teams(tables)
            + check_summary_pouch(tables, list(rpc_cases(files, 'fn_my_home_summary')))
            + check_team_keyed_answers(files))
