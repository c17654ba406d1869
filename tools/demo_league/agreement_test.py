#!/usr/bin/env python3
"""The demo league's agreement check finds rows that disagree and passes the
seed as generated."""
import copy
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import agreement  # noqa: E402
import generate  # noqa: E402
import league  # noqa: E402

SEASON = league.SEASON['id']
TEAM = league.HARBOUR_FLYERS
S1, S2 = league.stage_id(1), league.stage_id(2)
DIVISION = league.HARBOUR_DIVISION


def small_seed():
    """Two raced stages of one team, every row agreeing."""
    return {'demo_league.json': {
        'tables': {
            'stages': [{'id': S1, 'season_id': SEASON, 'stage_number': 1, 'race_date': '@today-7dT19:00',
                        'lineup_deadline': None, 'name': 'Volcano Circuit', 'route_id': 9001},
                       {'id': S2, 'season_id': SEASON, 'stage_number': 2, 'race_date': '@now+45m',
                        'lineup_deadline': '@now+15m', 'name': 'UCI Worlds', 'route_id': 9001}],
            'stage_results': [{'stage_id': S1, 'team_id': TEAM, 'season_id': SEASON, 'points': 30,
                               'rider_id': league.BEN, 'position': 1},
                              {'stage_id': S1, 'team_id': TEAM, 'season_id': SEASON, 'points': 12,
                               'rider_id': league.TOMAS, 'position': 2},
                              {'stage_id': S1, 'team_id': TEAM, 'season_id': SEASON, 'points': 0,
                               'rider_id': league.CLEO, 'position': 3},
                              {'stage_id': S2, 'team_id': TEAM, 'season_id': SEASON, 'points': 8,
                               'rider_id': league.TOMAS, 'position': 1}],
            # The stages' league races: their finish is the stage results, then who did not score.
            'races': [{'id': 'race-1', 'stage_id': S1}, {'id': 'race-2', 'stage_id': S2},
                      {'id': 'open-1', 'name': 'Tuesday Open', 'scheduled_at': '@today-9dT18:30', 'cancelled_at': None}],
            'race_results': [{'race_id': 'race-1', 'rider_id': league.BEN, 'team_id': TEAM, 'finish_position': 1},
                             {'race_id': 'race-1', 'rider_id': league.TOMAS, 'team_id': TEAM, 'finish_position': 2},
                             {'race_id': 'race-1', 'rider_id': league.CLEO, 'team_id': TEAM, 'finish_position': 3},
                             {'race_id': 'race-1', 'rider_id': league.DARIO, 'team_id': TEAM, 'finish_position': 4},
                             {'race_id': 'race-1', 'rider_id': league.MARA, 'team_id': TEAM, 'finish_position': 5},
                             {'race_id': 'race-2', 'rider_id': league.TOMAS, 'team_id': TEAM, 'finish_position': 1},
                             {'race_id': 'open-1', 'rider_id': league.TOMAS, 'team_id': None, 'finish_position': 3}],
            # His first club released him as he signed for the team, the day he joined it.
            'contracts': [{'id': 'contract-1', 'rider_id': league.TOMAS, 'club_id': TEAM, 'status': 'active',
                           'signed_at': '@today-30dT10:00', 'released_at': None, 'seasons_total': 2,
                           'annual_salary_credits': 900},
                          {'id': 'contract-0', 'rider_id': league.TOMAS, 'club_id': 'club-0', 'status': 'released',
                           'signed_at': '@today-300dT12:00', 'released_at': '@today-30dT10:00', 'seasons_total': 1,
                           'annual_salary_credits': 500}],
            'rider_trophy_awards': [{'id': 'trophy-1', 'rider_id': league.TOMAS, 'title': 'Stage 2 win',
                                     'season': 'Season 4', 'achieved_at': '@today-7d'}],
            'rider_trophy_links': [{'rider_id': league.TOMAS, 'trophy_id': 'trophy-2', 'role': 'member'}],
            'team_trophies': [{'id': 'trophy-2', 'team_id': TEAM, 'title': 'Season 3 champions', 'season': 'Season 3',
                               'achieved_at': '@today-110d', 'award_key': 'league:season:season-3:team:1'},
                              {'id': 'trophy-3', 'team_id': TEAM, 'title': 'Spring sprint prize',
                               'season': 'Spring 2025', 'achieved_at': '2025-05-04',
                               'award_key': 'league:jersey:spring-2025:green'}],
            'rider_cv_documents': [{'rider_id': league.TOMAS, 'cv': {
                'league': [{'name': 'Season 4', 'stages_raced': 2, 'points': 20, 'wins': 1, 'podiums': 2, 'results': [
                    {'stage_id': S1, 'stage_number': 1, 'name': 'Volcano Circuit', 'race_date': '@today-7dT19:00',
                     'division_position': 2, 'points': 12},
                    {'stage_id': S2, 'stage_number': 2, 'name': 'UCI Worlds', 'race_date': '@now+45m',
                     'division_position': 1, 'points': 8}]}],
                'totals': {'stages': 2, 'zrl_races': 0},
                'contracts': [{'club_id': TEAM, 'club_name': 'Harbour Flyers', 'status': 'active',
                               'signed_at': '@today-30dT10:00', 'ended_at': None, 'seasons_total': 2, 'salary': 900},
                              {'club_id': 'club-0', 'club_name': 'Coastline Velo', 'status': 'released',
                               'signed_at': '@today-300dT12:00', 'ended_at': '@today-30dT10:00', 'seasons_total': 1,
                               'salary': 500}],
                'timeline': [{'team_id': TEAM, 'team_name': 'Harbour Flyers', 'team_tag': 'HBF',
                              'joined_at': '@today-30dT10:00', 'left_at': None, 'reason': 'active'}],
                'capacities': {'sprint': 48, 'climbing': 86, 'time_trial': 53, 'endurance': 61},
                'trophies': [{'id': 'trophy-1', 'role': 'winner'}, {'id': 'trophy-2', 'role': 'member'}]}}],
            'rider_team_history': [{'rider_id': league.TOMAS, 'team_name': 'Harbour Flyers', 'team_tag': 'HBF',
                                    'joined_at': '@today-30dT10:00', 'left_at': None, 'reason': 'active'},
                                   {'rider_id': league.TOMAS, 'team_name': 'Coastline Velo', 'team_tag': 'CLV',
                                    'joined_at': '@today-300dT12:00', 'left_at': '@today-30dT10:00',
                                    'reason': 'released'}],
            'team_kit_history': [{'team_id': TEAM, 'variant': 'home', 'valid_from': '@today-300dT08:00',
                                  'valid_to': '@today-250dT08:00'},
                                 {'team_id': TEAM, 'variant': 'home', 'valid_from': '@today-250dT08:00',
                                  'valid_to': None}],
            'messages': [{'sender_id': league.MARA, 'body': 'The break on stage one was perfectly timed.',
                          'created_at': '@today-6dT09:02:11.204511'},
                         {'sender_id': league.TOMAS, 'body': 'Can I ride for the mountains points next stage?',
                          'created_at': '@today-2dT19:40:12.550100'}],
            'transfer_offers': [{'rider_id': league.TOMAS, 'message': 'We want a climber for the mountain stages.'}],
            'notifications': [{'title': 'Line-up published', 'body': 'You start Stage 2 for your team.',
                               'created_at': '@today-1dT18:00'}],
            'teams': [{'id': TEAM, 'name': 'Harbour Flyers', 'tag': 'HBF', 'total_points': 50, 'owner_id': league.MARA},
                      {'id': 'club-0', 'name': 'Coastline Velo', 'tag': 'CLV'}],
            # The free agent's pouch: his open race's fee the evening before, its prize that night.
            'credit_ledger': [{'id': 'pouch-1', 'account_kind': 'rider_free_agent_pouch', 'account_id': league.INES,
                               'amount_credits': 400, 'reason': 'sub_inflow', 'ts': '@today-20dT09:00'},
                              {'id': 'pouch-2', 'account_kind': 'rider_free_agent_pouch', 'account_id': league.INES,
                               'amount_credits': -50, 'reason': 'race_entry', 'related_entity': 'open-1',
                               'ts': '@today-10dT18:00'},
                              {'id': 'pouch-3', 'account_kind': 'rider_free_agent_pouch', 'account_id': league.INES,
                               'amount_credits': 120, 'reason': 'prize_payout', 'related_entity': 'open-1',
                               'ts': '@today-9dT21:00'},
                              {'id': 'sign-1', 'account_kind': 'club', 'account_id': TEAM, 'amount_credits': -1950,
                               'reason': 'signing_cost', 'related_entity': 'contract-1', 'ts': '@today-30dT10:00'},
                              # Another rider's fee for that race, refunded as he withdrew before the start.
                              {'id': 'pouch-4', 'account_kind': 'rider_free_agent_pouch', 'account_id': league.BEN,
                               'amount_credits': 50, 'reason': 'race_entry', 'related_entity': 'open-1',
                               'ts': '@today-9dT12:00'}],
            'journeys': [{'user_id': league.MARA, 'tracks': [{'track': 'team', 'steps': [
                {'key': 'team_points', 'chapter': 2, 'status': 'done'},
                {'key': 'qual_points', 'chapter': 2, 'status': 'locked'}],
                'chapters': [{'index': 2, 'done': 1, 'total': 2}]}]}],
            'riders': [{'id': league.BEN, 'display_name': 'Ben Ivanova'}, {'id': league.CLEO, 'display_name': 'Cleo Petit'},
                       {'id': league.TOMAS, 'display_name': 'Tomas Reyes', 'specialty': 'climber'},
                       {'id': league.MARA, 'display_name': 'Mara Lind', 'specialty': 'classics',
                        'zwift_id': 4012345}],
            'rider_attributes': [{'rider_id': league.TOMAS, 'sprint': 48, 'climbing': 86, 'time_trial': 53,
                                  'endurance': 61}],
            'team_riders': [{'rider_id': league.BEN, 'team_id': TEAM, 'display_name': 'Ben Ivanova',
                             'joined_at': '@today-217dT10:00'},
                            {'rider_id': league.MARA, 'team_id': TEAM, 'joined_at': '@today-217dT10:00'},
                            {'rider_id': league.TOMAS, 'team_id': TEAM, 'joined_at': '@today-30dT10:00'}],
            'team_standings': [{'team_id': TEAM, 'season_id': SEASON, 'after_stage_id': S1, 'total_points': 42},
                               {'team_id': TEAM, 'season_id': SEASON, 'after_stage_id': S2, 'total_points': 50}],
            'zwift_id_claims': [{'rider_id': league.TOMAS, 'status': 'pending', 'disputed': False},
                                {'rider_id': league.MARA, 'zwift_id': 4012345, 'status': 'verified'},
                                {'rider_id': league.DARIO, 'status': 'pending', 'disputed': True},
                                {'rider_id': league.CLEO, 'status': 'verified', 'method': 'auto'}],
            'zwift_id_disputes': [{'claimant_id': league.DARIO, 'resolved': False},
                                  {'claimant_id': league.ELIN, 'resolved': True}],
            'admin_console_health': [{'id': 'default'}],
            'team_squads': [{'team_id': TEAM, 'category': 'B', 'division_no': 2, 'wtrl_team_id': '18422',
                             'archived_at': None},
                            {'team_id': TEAM, 'category': 'B', 'division_no': 1, 'wtrl_team_id': None,
                             'archived_at': None}],
            'team_zrl_lines': [{'team_id': TEAM, 'category': 'b', 'division': 'B2', 'division_no': 2}],
            'consent_log': [
                {'user_id': league.MARA, 'consent_type': 'zwift_power', 'granted': True, 'granted_at': '@today-90d',
                 'revoked_at': '@today-30d'},
                {'user_id': league.MARA, 'consent_type': 'zwift_power', 'granted': True, 'granted_at': '@today-12d',
                 'revoked_at': None},
                {'user_id': league.MARA, 'consent_type': 'intervals_share', 'granted': True,
                 'granted_at': '@today-60d', 'revoked_at': None}],
            'zwift_data_prefs': [{'rider_id': league.MARA, 'share_power': True, 'show_league': False}],
            'rider_training_load': [{'rider_id': league.MARA, 'shared': True},
                                    {'rider_id': league.BEN, 'shared': True}],
            'rider_public_listings': [{'rider_id': league.MARA, 'on': False}],
            'seasons': [{'name': 'Season 3', 'start_date': '@today-205d', 'end_date': '@today-101d'},
                        {'id': SEASON, 'name': 'Season 4', 'start_date': '@today-23d', 'end_date': '@today+95d'}],
            'zrl_rider_history': [{'rider_id': league.BEN, 'position': 1, 'event_id': 'zrl-1',
                                   'starts_at': '@tue-7dT18:30'}],
            'zrl_boards': [{'team_id': TEAM, 'rounds': [{'event_id': 'zrl-1', 'title': 'ZRL Round 1 · Race 1',
                                                         'starts_at': '@tue-7dT18:30'}]}],
            'rider_wardrobe_items': [{'rider_id': league.BEN, 'item': {
                'kind': 'home', 'team_id': TEAM, 'current': True, 'season': 'Season 3', 'from': '@today-217dT10:00',
                'races': 1, 'wins': 2, 'zrl_races': 1}},
                                     {'rider_id': league.MARA, 'item': {
                'kind': 'home', 'team_id': TEAM, 'current': True, 'season': 'Season 3', 'from': '@today-217dT10:00'}},
                                     {'rider_id': league.TOMAS, 'item': {
                'kind': 'won', 'jersey': 'red', 'title': 'Mountains jersey', 'season': 'Season 3',
                'date': '@today-110dT21:00'}}],
            'jersey_standings': [{'jersey': 'green', 'after_stage_id': S2, 'position': 1, 'rider_id': league.CLEO,
                                  'total_value': 40.0, 'season_id': SEASON, 'division_id': DIVISION},
                                 {'jersey': 'green', 'after_stage_id': S2, 'position': 2, 'rider_id': league.BEN,
                                  'total_value': 36.0, 'season_id': SEASON, 'division_id': DIVISION},
                                 {'jersey': 'yellow', 'after_stage_id': S2, 'position': 1, 'rider_id': league.BEN,
                                  'total_value': '2:01:12'}],
        },
        'rpc_cases': {'fn_my_home_board': [{'result': {
            'lineup': {'stage_id': S2, 'race_date': '@now+45m', 'lineup_deadline': '@now+15m'}}}],
            # The next stage rides the first one's route again.
            'fn_stage_briefing_facts': [{'args': {'p_stage': S2}, 'result': {'stage': {'stage_id': S2}, 'history': [
                {'stage_id': S1, 'stage_number': 1, 'season_name': 'Season 4', 'race_date': '@today-7dT19:00',
                 'winners': []}]}}],
            'fn_my_zwift_status': [{'user': league.MARA, 'result': {'status': 'verified', 'zwift_id': 4012345}}]},
        'rpc': {'fn_my_home_summary': {'team': {'id': TEAM, 'name': 'Harbour Flyers', 'total_points': 50}},
                'fn_standings_latest': {'season': {'season_id': SEASON}, 'division_id': DIVISION, 'green': [
                    {'rider_id': league.CLEO, 'position': 1, 'total_value': 40.0},
                    {'rider_id': league.BEN, 'position': 2, 'total_value': 36.0}]}},
        # The accounts of the demo: the manager, who raced for her team.
        'users': [{'id': league.MARA, 'email': 'manager@demo.qorvane.test'}],
    }}


def with_courses_and_accounts(seed):
    """The small seed's second stage ridden as two laps of a route (the
    first stage, its briefing's history, on the same route), with the team's
    plan, card, line-up and the riders' Zwift IDs and an export, all
    agreeing."""
    tables = seed['demo_league.json']['tables']
    tables['stages'][0].update(route_id=9007)
    tables['stages'][1].update(route_id=9007, laps=2, distance_km=21.2, elevation_m=256)
    tables['zwift_routes'] = [{'id': 9007, 'world': 'Yorkshire', 'name': 'Royal Pump Room 8', 'distance_km': 10.3,
                               'elevation_m': 125, 'lead_in_km': 0.6, 'lead_in_m': 6}]
    tables['zwift_route_segments'] = [{'route_id': 9007, 'ord': 1, 'from_km': 3.1, 'to_km': 3.4}]
    tables['team_stage_plans'] = [{'stage_id': S2, 'team_id': TEAM, 'published': {
        'key_moments': [{'kind': 'sprint', 'segment_ord': 1, 'lap': 2, 'km': 13.4, 'km_mark': 'km 13.4'},
                        {'kind': 'custom', 'km': 20.5, 'km_mark': 'Tight bend'},
                        {'kind': 'finish', 'km': 21.2, 'km_mark': 'Finish'}],
        'phases': [{'name': 'Control', 'trigger_type': 'km', 'trigger_value': '12'}]}}]
    tables['riders'].append({'id': league.MARA, 'display_name': 'Mara Lind', 'zwift_id': 4012345})
    on_team = {r['rider_id'] for r in tables['team_riders'] if r.get('team_id') == TEAM}
    tables['team_riders'] += [{'rider_id': rider, 'team_id': TEAM, 'status': 'active'}
                              for rider in (league.MARA, league.TOMAS) if rider not in on_team]
    tables['journeys'][0]['tracks'][0]['steps'].append({'key': 'zwift_id', 'chapter': 1, 'status': 'done'})
    tables['lineup_boards'] = [{'stage_id': S2, 'team_id': TEAM, 'limits': {'starters': 2, 'reserves': 1},
                                'riders': [{'rider_id': league.MARA, 'has_zwift_id': True},
                                           {'rider_id': league.TOMAS, 'has_zwift_id': False}]}]
    tables['stage_lineups'] = [{'stage_id': S2, 'team_id': TEAM, 'picks': [
        {'rider_id': league.MARA, 'reserve': False}, {'rider_id': league.TOMAS, 'reserve': False},
        {'rider_id': league.BEN, 'reserve': True}]}]
    tables['team_week_readiness'] = [{'team_id': TEAM, 'no_zwift_id': 2}]
    tables['data_export_jobs'] = [{'id': 'export-1', 'rider_id': league.TOMAS, 'status': 'ready', 'byte_size': None}]
    cases = seed['demo_league.json']['rpc_cases']
    cases['fn_stage_cards'] = [{'result': {'cards': [{'kind': 'stage', 'id': S2, 'starts_at': '@now+45m',
                                                      'distance_km': 21.2}]}}]
    cases['fn_my_zwift_status'] = [{'user': league.MARA, 'result': {'status': 'verified', 'zwift_id': 4012345}},
                                   {'user': league.TOMAS, 'result': {'status': 'none', 'zwift_id': None}}]
    return seed


def with_histories(seed):
    """The small seed with the state of its open races (the Tuesday Open
    settled, a Thursday Open called off and its fee refunded), the
    applications and invitation that brought the riders to their teams, the
    team's photos, its radio and its League entry card, a step-up for the
    next season and a calendar-dated season before the two dated from today,
    all agreeing."""
    file = seed['demo_league.json']
    tables = file['tables']
    tables['races'][2].update(prize_pool_credits=400, results_recorded_at='@today-9dT20:30',
                              prize_pool_settled_at='@today-9dT21:00')
    tables['races'].append({'id': 'open-2', 'name': 'Thursday Open', 'scheduled_at': '@today-5dT18:30',
                            'cancelled_at': '@today-5dT09:00', 'prize_pool_credits': 400,
                            'prize_pool_settled_at': None, 'results_recorded_at': None})
    tables['credit_ledger'] += [
        {'id': 'club-fee', 'account_kind': 'club', 'account_id': TEAM, 'amount_credits': -100, 'reason': 'race_entry',
         'related_entity': 'open-2', 'ts': '@today-6dT19:00'},
        {'id': 'club-refund', 'account_kind': 'club', 'account_id': TEAM, 'amount_credits': 100,
         'reason': 'race_entry', 'related_entity': 'open-2', 'ts': '@today-5dT09:00'}]
    tables['race_entries'] = [{'race_id': 'open-2', 'rider_id': league.BEN, 'team_id': TEAM, 'paid_credits': 50,
                               'refunded_credits': 50, 'cancelled_at': '@today-5dT09:00'}]
    # Tomas was refused by another club while his first contract ran out, then
    # accepted by the team the day he signed for it; the team invited Ben
    # just before the squads formed.
    tables['team_applications'] = [
        {'rider_id': league.TOMAS, 'team_id': 'club-2', 'status': 'rejected', 'created_at': '@today-40dT21:00',
         'reviewed_at': '@today-38dT08:00'},
        {'rider_id': league.TOMAS, 'team_id': TEAM, 'status': 'accepted', 'created_at': '@today-31dT18:00',
         'reviewed_at': '@today-30dT09:00'}]
    tables['team_expected'] = [{'team_id': TEAM, 'rider_id': league.BEN, 'status': 'joined', 'kind': 'zwift',
                                'created_at': '@today-220dT10:00', 'expires_at': '@today-190dT10:00'}]
    tables['team_gallery_items'] = [{'team_id': TEAM, 'caption': 'Season 3 champions on the podium',
                                     'media_type': 'image', 'media_url': 'team/podium.jpg'},
                                    {'team_id': TEAM, 'caption': 'Where it started', 'media_type': 'video',
                                     'media_url': 'team/start.mp4'}]
    tables['team_gallery_demo_files'] = [{'bucket': 'team-gallery', 'path': 'team/podium.jpg'}]
    tables['rider_gallery'] = [{'rider_id': league.TOMAS, 'caption': 'Third on the Tuesday Open podium'}]
    tables['team_radio'] = [{'team_id': TEAM, 'linked': True, 'bot': {'members': [
        {'name': 'Mara Lind', 'slot': 'radio', 'user_id': league.MARA}, {'name': 'Cleo Petit', 'slot': 'radio'}]}}]
    file['_about'] = ('The team radio. The bot reports Mara Lind only while nobody is signed in as her, and Cleo '
                      'Petit always.')
    tables['discord_links'] = [{'rider_id': league.MARA}]
    file['rpc_cases']['fn_league_readiness_lines'] = [{'args': {'p_team': TEAM}, 'result': {
        'team_id': TEAM, 'riders': 3, 'verified': 1, 'discord': 1,
        'lines': ['1 of 3 riders have a verified Zwift ID',
                  '1 of 3 riders linked Discord, where League race calls go out']}}]
    file['rpc']['fn_division_step_up_status'] = {'season_id': SEASON, 'season_name': 'Season 4'}
    tables['seasons'].insert(0, {'name': 'Spring 2025', 'start_date': '2025-03-03T00:00:00+00:00',
                                 'end_date': '2025-05-25T00:00:00+00:00'})
    tables['rider_cv_documents'][0]['cv']['timeline'][0]['seasons'] = ['Season 4']
    tables['rider_trophy_awards'][0]['team_id'] = TEAM
    return seed


class AgreementTest(unittest.TestCase):
    def assert_each_named(self, seed, cases):
        """Each case changes a copy of `seed`'s main file one way, and the check names it: in one line,
        or in as many as the case gives after its change."""
        for name, change, *lines in cases:
            with self.subTest(name):
                changed = copy.deepcopy(seed)
                change(changed['demo_league.json'])
                found = agreement.disagreements(changed)
                self.assertEqual(len(found), lines[0] if lines else 1, found)

    def test_rows_that_agree_pass(self):
        self.assertEqual(agreement.disagreements(small_seed()), [])

    def test_each_disagreement_is_named(self):
        cases = [
            ('a team total that is not its results', lambda s: s['tables']['teams'][0].update(total_points=46)),
            ('a standing after a stage', lambda s: s['tables']['team_standings'][0].update(total_points=40)),
            ('an answer with the season points', lambda s: s['rpc']['fn_my_home_summary']['team'].update(
                total_points=48)),
            ('a repeated line-up deadline', lambda s: s['rpc_cases']['fn_my_home_board'][0]['result']['lineup'].update(
                lineup_deadline='@now+30m')),
            ('a repeated start', lambda s: s['rpc_cases']['fn_my_home_board'][0]['result']['lineup'].update(
                race_date='@now+50m')),
            ('two riders of one name', lambda s: s['tables']['riders'][1].update(display_name='Ben Ivanova')),
            ('a rider named otherwise beside his id', lambda s: s['tables']['team_riders'][0].update(
                display_name='Ben Ivanov')),
            ('a scoring team still to score its first points', lambda s: (
                s['tables']['journeys'][0]['tracks'][0]['steps'][0].update(status='next'),
                s['tables']['journeys'][0]['tracks'][0]['chapters'][0].update(done=0))),
            ('a chapter counting a step done that is not', lambda s: s['tables']['journeys'][0]['tracks'][0][
                'chapters'][0].update(done=2)),
            ('the demo climber rated a sprinter', lambda s: (
                s['tables']['rider_attributes'][0].update(sprint=82, climbing=45),
                s['tables']['rider_cv_documents'][0]['cv']['capacities'].update(sprint=82, climbing=45))),
            ('the console holding a count of Zwift ID checks of its own, not the queue\'s',
             lambda s: s['tables']['admin_console_health'][0].update(zwift_checks=2)),
            ('a ZRL line on the peloton that is not the WTRL squad\'s', lambda s: s['tables']['team_zrl_lines'][0].update(
                category='A', division='A1', division_no=1)),
            ('a switch on above a withdrawn consent', lambda s: s['tables']['consent_log'].pop(1)),
            ('a switch off beside a consent that stands', lambda s: s['tables']['zwift_data_prefs'][0].update(
                share_power=False)),
            ('training numbers shared without the consent', lambda s: s['tables']['consent_log'].pop(2)),
            ('a kit counting more races than its rider\'s results', lambda s: s['tables']['rider_wardrobe_items'][0][
                'item'].update(races=11)),
            ('a kit named after a season it was first worn before', lambda s: s['tables']['rider_wardrobe_items'][0][
                'item'].update(season='Season 4')),
            ('a ZRL round on a day from today, whatever its weekday', lambda s: (
                s['tables']['zrl_boards'][0]['rounds'][0].update(starts_at='@today-5dT18:30'),
                s['tables']['zrl_rider_history'][0].update(starts_at='@today-5dT18:30'))),
            ('a rider\'s ZRL history on another day than the round', lambda s: s['tables']['zrl_rider_history'][
                0].update(starts_at='@tue-14dT18:30')),
            ('a points jersey led by fewer points', lambda s: (
                s['tables']['jersey_standings'][1].update(total_value=44.0),
                s['rpc']['fn_standings_latest']['green'][1].update(total_value=44.0))),
            ('a free agent\'s pouch row before the season', lambda s: s['tables']['credit_ledger'][0].update(
                ts='@today-40dT09:00')),
            ('a name on the public page its rider has not agreed to', lambda s: s['tables']['rider_public_listings'][
                0].update(on=True)),
            ('a standings answer whose board is not the jersey standings', lambda s: (
                s['rpc']['fn_standings_latest']['green'][0].update(position=2),
                s['rpc']['fn_standings_latest']['green'][1].update(position=1))),
            ('a league race placing a rider otherwise than his stage result', lambda s: s['tables']['race_results'][
                2].update(finish_position=2)),
            ('a rider who did not score placed among the scoring places', lambda s: s['tables']['race_results'][
                3].update(finish_position=2)),
            ('a CV naming a stage as another', lambda s: s['tables']['rider_cv_documents'][0]['cv']['league'][0][
                'results'][0].update(name='Greatest London Flat')),
            ('a CV place that is not his league race\'s', lambda s: s['tables']['rider_cv_documents'][0]['cv'][
                'league'][0]['results'][0].update(division_position=3)),
            ('a CV giving points his stage result did not score', lambda s: (
                s['tables']['rider_cv_documents'][0]['cv']['league'][0]['results'][0].update(points=14),
                s['tables']['rider_cv_documents'][0]['cv']['league'][0].update(points=22))),
            ('a CV season whose figures are not its results', lambda s: s['tables']['rider_cv_documents'][0]['cv'][
                'league'][0].update(wins=0)),
            ('a CV counting more stages than his league races', lambda s: s['tables']['rider_cv_documents'][0]['cv'][
                'totals'].update(stages=3)),
            ('a CV contract on another salary than the contract', lambda s: s['tables']['rider_cv_documents'][0][
                'cv']['contracts'][0].update(salary=4200)),
            ('a CV trophy list that is not his honours', lambda s: s['tables']['rider_cv_documents'][0]['cv'][
                'trophies'].pop()),
            ('a trophy of a season dated after it ended', lambda s: s['tables']['team_trophies'][0].update(
                achieved_at='@today-67d')),
            ('a season\'s trophy dated as a calendar day', lambda s: s['tables']['rider_trophy_awards'][0].update(
                achieved_at='2025-11-30')),
            ('a leader jersey won after its season', lambda s: s['tables']['rider_wardrobe_items'][2]['item'].update(
                date='@today-32dT21:00')),
            ('a kit history dated as calendar days', lambda s: s['tables']['team_kit_history'][0].update(
                valid_from='2025-09-01T08:00:00Z')),
            ('a kit worn from before its rider joined', lambda s: s['tables']['rider_wardrobe_items'][1][
                'item'].update({'from': '@today-240dT10:00'})),
            ('a kit worn from before it came in', lambda s: (
                s['tables']['team_kit_history'][0].update(valid_to='@today-150dT08:00'),
                s['tables']['team_kit_history'][1].update(valid_from='@today-150dT08:00'),
                s['tables']['rider_wardrobe_items'][0]['item'].update({'from': '@today-150dT08:00'}))),
            ('an account that raced with no kit in its wardrobe', lambda s: s['tables']['rider_wardrobe_items'].pop(1)),
            ('a message looking back on a stage still to come', lambda s: s['tables']['messages'][0].update(
                body='The break on stage two was perfectly timed.')),
            ('a line-up notice for a stage already raced', lambda s: s['tables']['notifications'][0].update(
                body='You start Stage 1 for your team.')),
            ('a climber asking for the sprint', lambda s: s['tables']['messages'][1].update(
                body='Can I ride for the sprint points next stage?')),
            ('an offer pitching a climber\'s sprint', lambda s: s['tables']['transfer_offers'][0].update(
                message='We want your sprint on the cobbles.')),
            ('a CV rating its rider otherwise than his attributes', lambda s: s['tables']['rider_cv_documents'][0][
                'cv']['capacities'].update(sprint=58)),
            ('a trophy named after a time of year its season is not', lambda s: s['tables']['team_trophies'][0].update(
                title='Autumn Series champions')),
            ('a league award keyed to another season', lambda s: s['tables']['team_trophies'][0].update(
                award_key='league:season:autumn-2025:team:1')),
            ('a briefing history naming a stage the league never raced', lambda s: s['rpc_cases'][
                'fn_stage_briefing_facts'][0]['result']['history'][0].update(stage_id='stage-5-of-season-3')),
            ('a briefing history naming its stage\'s season otherwise', lambda s: s['rpc_cases'][
                'fn_stage_briefing_facts'][0]['result']['history'][0].update(season_name='Season 1')),
            ('a briefing history of a stage on another route', lambda s: s['tables']['stages'][0].update(
                route_id=9005)),
            ('a roster joining before the contract was signed', lambda s: s['tables']['team_riders'][2].update(
                joined_at='@today-36dT10:00')),
            ('a CV stint called otherwise than its contract ended', lambda s: s['tables']['rider_cv_documents'][0][
                'cv']['timeline'][0].update(reason='transferred')),
            ('a team history naming the team otherwise', lambda s: s['tables']['rider_team_history'][0].update(
                team_tag='HFL')),
            ('a team history leaving a club before its contract ended', lambda s: s['tables']['rider_team_history'][
                1].update(left_at='@today-40dT10:00')),
            ('a signing cost booked on another day than the signing', lambda s: s['tables']['credit_ledger'][3].update(
                ts='@today-29dT10:00')),
            ('a contract signed before the last one ended', lambda s: (
                s['tables']['contracts'][1].update(released_at='@today-29dT10:00'),
                s['tables']['rider_team_history'][1].update(left_at='@today-29dT10:00'),
                s['tables']['rider_cv_documents'][0]['cv']['contracts'][1].update(ended_at='@today-29dT10:00'))),
            ('a team history leaving out a club he signed for', lambda s: s['tables']['rider_team_history'].pop(1)),
            ('a pouch paying the fee of a race already raced', lambda s: s['tables']['credit_ledger'][1].update(
                ts='@today-8dT18:00')),
            ('a pouch paid a prize before its race', lambda s: s['tables']['credit_ledger'][2].update(
                ts='@today-10dT21:00')),
            ('a prize paid for a race called off', lambda s: (
                s['tables']['races'][2].update(cancelled_at='@today-9dT09:00'),
                # its fee refunded, as a race called off refunds it, so the prize is all that is wrong
                s['tables']['credit_ledger'].append({
                    'id': 'pouch-5', 'account_kind': 'rider_free_agent_pouch', 'account_id': league.INES,
                    'amount_credits': 50, 'reason': 'race_entry', 'related_entity': 'open-1',
                    'ts': '@today-9dT09:00'}))),
            ('a fee refunded after the race was run', lambda s: s['tables']['credit_ledger'][4].update(
                ts='@today-8dT12:00')),
            ('a Zwift ID status of another number than the rider\'s', lambda s: s['rpc_cases']['fn_my_zwift_status'][
                0]['result'].update(zwift_id=4412087)),
            ('a verified claim of another number than the rider\'s', lambda s: s['tables']['zwift_id_claims'][
                1].update(zwift_id=4412087)),
        ]
        self.assert_each_named(small_seed(), cases)

    def test_each_course_and_account_disagreement_is_named(self):
        seed = with_courses_and_accounts(small_seed())
        self.assertEqual(agreement.disagreements(seed), [])
        plan = lambda s: s['tables']['team_stage_plans'][0]['published']  # noqa: E731
        cases = [
            ('a stage climbing other than its laps of its route', lambda s: s['tables']['stages'][1].update(
                elevation_m=250)),
            ('a card repeating another distance', lambda s: s['rpc_cases']['fn_stage_cards'][0]['result']['cards'][
                0].update(distance_km=22)),
            ('a route listed again under another id', lambda s: s['tables']['zwift_routes'].append(
                {'id': '46000000-0000-4000-8000-000000000004', 'world': 'Yorkshire', 'name': 'Royal Pump Room 8',
                 'distance_km': 21.5, 'elevation_m': 250})),
            ('a sprint away from its segment', lambda s: plan(s)['key_moments'][0].update(km=8.2, km_mark='km 8.2')),
            ('a moment beyond the finish', lambda s: plan(s)['key_moments'][1].update(km=22.5)),
            ('a km mark that is not its km', lambda s: plan(s)['key_moments'][0].update(km_mark='km 13.0')),
            ('a finish short of the course', lambda s: plan(s)['key_moments'][2].update(km=10.9)),
            ('a phase starting beyond the finish', lambda s: plan(s)['phases'][0].update(trigger_value='22')),
            ('an account verified with an ID its rider lacks', lambda s: s['rpc_cases']['fn_my_zwift_status'][
                1].update(result={'status': 'verified', 'zwift_id': 5530291})),
            ('a board listing a rider with a Zwift ID he lacks', lambda s: s['tables']['lineup_boards'][0]['riders'][
                1].update(has_zwift_id=True)),
            ('the race desk counting riders without a Zwift ID wrong', lambda s: s['tables']['team_week_readiness'][
                0].update(no_zwift_id=3)),
            ('a journey asking a linked rider to link', lambda s: s['tables']['journeys'][0]['tracks'][0]['steps'][
                -1].update(status='next')),
            ('a claim of an ID its rider does not hold', lambda s: s['tables']['zwift_id_claims'][3].update(
                zwift_id=5345678)),
            ('a line-up over its places', lambda s: s['tables']['stage_lineups'][0]['picks'][2].update(
                reserve=False)),
            ('an export stating a size of its own', lambda s: s['tables']['data_export_jobs'][0].update(
                byte_size=2411724)),
        ]
        self.assert_each_named(seed, cases)

    def test_each_address_disagreement_is_named(self):
        seed = copy.deepcopy(small_seed())
        main = seed['demo_league.json']
        main['tables']['riders_private'] = [
            {'id': league.MARA, 'email': 'manager@demo.qorvane.test'},
            {'id': league.BEN, 'email': 'ben.ivanova@riders.demo.qorvane.test'},
            {'id': league.CLEO, 'email': 'cleo.petit@demo.qorvane.test'}]
        main['tables']['staff_emails'] = [{'rider_id': league.CLEO, 'email': 'cleo.petit@demo.qorvane.test'}]
        self.assertEqual(agreement.disagreements(seed), [])
        cases = [
            # Named on each row it breaks: an address that is not his name's, one address of two
            # riders, and his team card's address that is not his any more.
            ('a rider holding the address of the rider listed before him', lambda s: s['tables'][
                'riders_private'][2].update(email='ben.ivanova@riders.demo.qorvane.test'), 3),
            ('a private row other than the address the account signs in with', lambda s: s['tables'][
                'riders_private'][0].update(email='mara.lind@demo.qorvane.test')),
            ('a team card listing another address than the rider\'s own', lambda s: s['tables']['staff_emails'][
                0].update(email='cleo.petit@riders.demo.qorvane.test')),
        ]
        self.assert_each_named(seed, cases)

    def test_each_money_history_and_description_disagreement_is_named(self):
        seed = with_histories(small_seed())
        self.assertEqual(agreement.disagreements(seed), [])
        t = lambda s: s['tables']  # noqa: E731
        cases = [
            ('a prize of a pool not settled', lambda s: t(s)['races'][2].update(prize_pool_settled_at=None)),
            ('a prize paid before its pool was settled', lambda s: t(s)['credit_ledger'][2].update(
                ts='@today-9dT20:45')),
            ('a pool settled with no results', lambda s: t(s)['races'][2].update(results_recorded_at=None)),
            ('prizes beyond the pool', lambda s: t(s)['credit_ledger'][2].update(amount_credits=450)),
            ('a race called off keeping its fee', lambda s: t(s)['credit_ledger'].pop()),
            ('an entry of a race called off not refunded', lambda s: t(s)['race_entries'][0].update(
                refunded_credits=None)),
            ('an application made after he joined his team', lambda s: t(s)['team_applications'][0].update(
                created_at='@today-20dT21:00', reviewed_at='@today-18dT08:00')),
            ('an application left open past the contract he made it under', lambda s: t(s)['team_applications'][
                0].update(reviewed_at='@today-25dT08:00')),
            ('an application answered before it was made', lambda s: t(s)['team_applications'][1].update(
                reviewed_at='@today-32dT09:00')),
            ('an application accepted by a team he never signed for', lambda s: t(s)['team_applications'][0].update(
                status='accepted')),
            ('an invitation taken up after he joined', lambda s: t(s)['team_expected'][0].update(
                created_at='@today-5dT10:00', expires_at='@today+25dT10:00')),
            ('an invitation still open to the team\'s own rider', lambda s: t(s)['team_expected'][0].update(
                status='invited')),
            ('a caption naming a series the league does not hold', lambda s: t(s)['team_gallery_items'][0].update(
                caption='Autumn Series podium')),
            ('a team picture whose file the bucket does not hold', lambda s: t(s)['team_gallery_items'][0].update(
                media_url='team/autumn-podium.jpg')),
            ('a rider\'s caption naming another race', lambda s: t(s)['rider_gallery'][0].update(
                caption='Third on the Harbour Classic podium')),
            ('a description putting a signed-in account on the radio', lambda s: s.update(
                _about='The team radio. The bot sees Mara Lind and Cleo Petit in Team Radio.')),
            ('an entry card counting riders with a Zwift ID they lack', lambda s: s['rpc_cases'][
                'fn_league_readiness_lines'][0]['result'].update(verified=3)),
            ('an entry card line saying all have a Zwift ID', lambda s: s['rpc_cases'][
                'fn_league_readiness_lines'][0]['result']['lines'].__setitem__(
                    0, 'All 3 riders have a verified Zwift ID')),
            ('an entry card counting riders on Discord wrong', lambda s: s['rpc_cases'][
                'fn_league_readiness_lines'][0]['result']['lines'].__setitem__(
                    1, '2 of 3 riders linked Discord, where League race calls go out')),
            ('a verified claim of a rider whose row holds no Zwift ID', lambda s: t(s)['zwift_id_claims'][
                3].update(zwift_id=5612044)),
            ('an answer naming a season the league does not hold', lambda s: s['rpc'][
                'fn_division_step_up_status'].update(season_id=None, season_name='Autumn 2026')),
            ('an answer naming a season by another\'s id', lambda s: s['rpc'][
                'fn_division_step_up_status'].update(season_name='Season 3')),
            ('a stint naming a season before it', lambda s: t(s)['rider_cv_documents'][0]['cv']['timeline'][
                0].update(seasons=['Season 3', 'Season 4'])),
            ('a kit naming a season other than the one it came in', lambda s: t(s)['rider_wardrobe_items'][
                0]['item'].update(season='Season 4')),
            ('an award won with a club he had left', lambda s: t(s)['rider_trophy_awards'][0].update(
                team_id='club-0')),
            ('a calendar season that a stint dated from today passes as the days go by', lambda s: t(s)[
                'seasons'][0].update(end_date='2025-12-20T00:00:00+00:00'), 3),
        ]
        # One fault a line; a season every stint passes is named at each of them.
        self.assert_each_named(seed, cases)

    def test_each_qualification_disagreement_is_named(self):
        seed = small_seed()
        main = seed['demo_league.json']
        main['tables']['races'].append({'id': 'cup-1', 'name': 'Division Cup', 'scheduled_at': '@today+24dT19:00',
                                        'cancelled_at': None})
        # The club's fee for the open is its two riders' entries.
        main['tables']['races'][2]['tier'] = 'weekday_open'
        main['tables']['credit_ledger'].append(
            {'id': 'club-fee', 'account_kind': 'club', 'account_id': TEAM, 'amount_credits': -100,
             'reason': 'race_entry', 'related_entity': 'open-1', 'ts': '@today-10dT18:00'})
        main['tables']['race_entries'] = [
            {'race_id': 'open-1', 'rider_id': rider, 'team_id': TEAM, 'paid_credits': 50, 'cancelled_at': None}
            for rider in (league.TOMAS, league.CLEO)]
        # Six finished the open: the club's rider third among riders of no club.
        main['tables']['race_results'] += [
            {'race_id': 'open-1', 'rider_id': None, 'team_id': None, 'finish_position': place}
            for place in (1, 2, 4, 5, 6)]
        # The club asks for its own rider: his contract holds him as it asks.
        main['tables']['contracts'].append(
            {'id': 'contract-ben', 'rider_id': league.BEN, 'club_id': TEAM, 'status': 'active',
             'signed_at': '@today-217dT10:00', 'released_at': None, 'seasons_total': 2, 'annual_salary_credits': 700})
        # Each team's points are its own: the club's rider placed third in the open it entered.
        main.setdefault('rpc_cases', {})['fn_team_qualification'] = [
            {'args': {'p_team': TEAM}, 'result': {'balance': 20, 'lifetime_earned': 100, 'events': [
                {'delta': 100, 'source': 'race_finish', 'rank': 3, 'race_id': 'open-1', 'race_name': 'Tuesday Open',
                 'created_at': '@today-9dT20:30'},
                {'delta': -80, 'source': 'request_spent', 'race_id': 'open-1', 'race_name': 'Tuesday Open',
                 'created_at': '@today-10dT09:00'}]}},
            {'args': {'p_team': 'club-0'}, 'result': {'balance': 0, 'lifetime_earned': 0, 'events': []}}]
        # The race page's answers on a race above its tier carry the asking club's balance.
        main['rpc_cases'].update({
            'fn_race_entry_eligibility': [{'args': {'p_team': TEAM}, 'result': {
                'status': 'category_blocked', 'point_balance': 20, 'point_cost': 80, 'tier_gap': 1}}],
            'fn_request_above_tier_entry': [{'args': {'p_team': TEAM}, 'result': {
                'status': 'approved', 'request_id': 'request-2', 'points_required': 80, 'points_spent': 80,
                'points_balance_after': -60}}]})
        main.setdefault('rpc', {}).update({
            'fn_admin_pending_requests': [
                {'request_id': 'request-1', 'race_id': 'cup-1', 'race_name': 'Division Cup', 'team_id': TEAM,
                 'rider_id': league.BEN, 'points_required': 80, 'requested_at': '@today-1dT08:15'}]})
        self.assertEqual(agreement.disagreements(seed), [])
        answers = lambda s: s['rpc_cases']['fn_team_qualification']  # noqa: E731
        q = lambda s: answers(s)[0]['result']  # noqa: E731
        queue = lambda s: s['rpc']['fn_admin_pending_requests'][0]  # noqa: E731
        eligibility = lambda s: s['rpc_cases']['fn_race_entry_eligibility'][0]  # noqa: E731
        request = lambda s: s['rpc_cases']['fn_request_above_tier_entry'][0]  # noqa: E731
        open_results = lambda s: [r for r in s['tables']['race_results'] if r['race_id'] == 'open-1']  # noqa: E731

        def sixth_earning_points(s):
            for r in open_results(s):
                r['finish_position'] = {3: 6, 6: 3}.get(r['finish_position'], r['finish_position'])
            q(s)['events'][0]['rank'] = 6

        def eligibility_fixed_for_every_team(s):
            s['rpc']['fn_race_entry_eligibility'] = eligibility(s)['result']
            del s['rpc_cases']['fn_race_entry_eligibility']

        def shown_for_club_0(s):
            answers(s)[1]['result'] = copy.deepcopy(q(s))

        def fixed_for_every_team(s):
            s['rpc']['fn_team_qualification'] = q(s)
            del s['rpc_cases']['fn_team_qualification']
        cases = [
            ('an event on a race the league does not hold', lambda s: q(s)['events'][0].update(
                race_id=None, race_name='Ridge Classic')),
            ('an event under a name of its own', lambda s: q(s)['events'][0].update(race_name='Tuesday Open: Loop')),
            ('a request on a stage, not a race', lambda s: queue(s).update(race_id=S1)),
            ('a request still waiting for a race already run', lambda s: queue(s).update(
                race_id='open-1', race_name='Tuesday Open', requested_at='@today-10dT08:15')),
            ('a request asked after its race started', lambda s: queue(s).update(requested_at='@today+25dT08:00')),
            ('a request under a club its rider does not ride for', lambda s: queue(s).update(team_id='club-0')),
            ('a request asked before its rider signed for the club', lambda s: queue(s).update(
                requested_at='@today-230dT08:15')),
            ('a request asked after its rider\'s contract ended', lambda s: s['tables']['contracts'][-1].update(
                status='released', released_at='@today-2dT10:00')),
            ('points spent after the race they entered', lambda s: q(s)['events'][1].update(
                created_at='@today-8dT09:00')),
            # The race page's two answers still show the balance its events add up to.
            ('a balance its events do not add up to', lambda s: q(s).update(balance=340), 3),
            ('points earned its events did not earn', lambda s: q(s).update(lifetime_earned=860)),
            # The points the club spent on that open went to an entry no more.
            ('a club fee for an open none of its riders entered', lambda s: s['tables'].update(race_entries=[]), 2),
            ('a club fee that is not what its riders\' entries paid', lambda s: s['tables']['race_entries'].pop()),
            ('one answer for every team', fixed_for_every_team),
            ('one team\'s points shown for another, its finish and its entry', shown_for_club_0, 2),
            ('an answer for a team the league does not hold, and none for the one it does', lambda s: answers(s)[
                1]['args'].update(p_team='club-9'), 2),
            ('a second answer for a team', lambda s: answers(s).append(copy.deepcopy(answers(s)[0]))),
            ('a balance the queue shows otherwise', lambda s: queue(s).update(team_balance=70)),
            ('a balance its step-up status shows otherwise', lambda s: s['rpc_cases'].update(
                fn_division_step_up_status=[{'args': {'p_team': TEAM}, 'result': {'visible': False, 'balance': 0}}])),
            ('points for a place none of its riders finished', lambda s: q(s)['events'][0].update(rank=1)),
            ('points spent on a race none of its riders entered', lambda s: q(s)['events'][1].update(
                race_id='cup-1', race_name='Division Cup')),
            ('a points event of its own left out of its answer', lambda s: s['tables'].update(
                qualification_point_events=[{'team_id': TEAM, 'source': 'admin_debit', 'points': -5,
                                             'created_at': '@today-3dT10:00'}])),
            ('points for a finish in a race only four riders finished', lambda s: [
                s['tables']['race_results'].remove(r) for r in open_results(s)[-2:]]),
            ('points for a place outside the top five', sixth_earning_points),
            ('an eligibility showing a balance the team does not have', lambda s: eligibility(s)['result'].update(
                point_balance=340)),
            ('an entry request leaving a balance the team does not have', lambda s: request(s)['result'].update(
                points_balance_after=20)),
            ('one eligibility, with its balance, for every team', eligibility_fixed_for_every_team),
            ('an entry request answering a team the league does not hold', lambda s: request(s)['args'].update(
                p_team='club-9')),
        ]
        self.assert_each_named(seed, cases)

    def test_each_step_up_disagreement_is_named(self):
        seed = small_seed()
        main = seed['demo_league.json']
        main['tables']['divisions'] = [
            {'id': 'pro-4', 'season_id': SEASON, 'name': 'World Tour', 'tier': 1},
            {'id': 'conti-4', 'season_id': SEASON, 'name': 'Pro Tour', 'tier': 2},
            {'id': 'pro-5', 'season_id': 'season-5', 'name': 'World Tour', 'tier': 1},
            {'id': 'conti-5', 'season_id': 'season-5', 'name': 'Pro Tour', 'tier': 2}]
        main['tables']['seasons'].append(
            {'id': 'season-5', 'name': 'Season 5', 'start_date': '@today+100d', 'end_date': '@today+200d'})
        main['tables']['teams'][0]['division_id'] = 'pro-4'
        main['tables']['teams'][1]['division_id'] = 'conti-4'

        def status(team, own, above):
            ref = lambda d: d and {'id': d, 'name': {'pro': 'World Tour', 'conti': 'Pro Tour'}[  # noqa: E731
                d.split('-')[0]], 'tier': 1 if d.startswith('pro') else 2}
            return {'args': {'p_team': team}, 'result': {
                'visible': above is not None, 'allowed': False, 'season_id': 'season-5', 'season_name': 'Season 5',
                'from_division': ref(own), 'to_division': ref(above), 'cost': 500, 'balance': 0}}
        main['rpc_cases'] = {'fn_division_step_up_status': [status(TEAM, 'pro-4', None),
                                                             status('club-0', 'conti-4', 'pro-5')]}
        self.assertEqual(agreement.disagreements(seed), [])
        pro = lambda s: s['rpc_cases']['fn_division_step_up_status'][0]['result']  # noqa: E731
        conti = lambda s: s['rpc_cases']['fn_division_step_up_status'][1]['result']  # noqa: E731

        def two_tiers_up(s):
            development = {'id': 'dev-4', 'season_id': SEASON, 'name': 'Development', 'tier': 3}
            s['tables']['divisions'].append(development)
            s['tables']['teams'][1]['division_id'] = 'dev-4'
            conti(s)['from_division'] = {k: development[k] for k in ('id', 'name', 'tier')}
        cases = [
            ('a Pro team offered the step up to Pro', lambda s: pro(s).update(
                visible=True, from_division=dict(conti(s)['from_division']),
                to_division=dict(conti(s)['to_division']))),
            ('a Pro team shown a step-up to no division', lambda s: pro(s).update(visible=True)),
            ('a step-up from a division named otherwise', lambda s: conti(s)['from_division'].update(name='Conti')),
            ('a step-up into this season\'s division', lambda s: conti(s)['to_division'].update(id='pro-4')),
            ('a step-up over two tiers', two_tiers_up),
            ('one answer for every team, whatever its division', lambda s: s.update(
                rpc={'fn_division_step_up_status': conti(s)}, rpc_cases={})),
        ]
        self.assert_each_named(seed, cases)

    def test_each_stage_fee_and_refund_disagreement_is_named(self):
        seed = small_seed()
        t = seed['demo_league.json']['tables']
        t['races'][1].update(tier='league', scheduled_at='@now+45m', cancelled_at=None)
        entry = {'race_id': 'race-2', 'team_id': TEAM, 'entered_at': '@today-5dT12:00', 'cancelled_at': None,
                 'paid_credits': 200}
        t.setdefault('race_entries', []).extend([dict(entry, id='entry-1', rider_id=league.TOMAS),
                                                 dict(entry, id='entry-2', rider_id=league.BEN,
                                                      cancelled_at='@today-4dT08:00')])
        row = {'account_kind': 'club', 'account_id': TEAM, 'reason': 'race_entry', 'related_entity': 'race-2'}
        t.setdefault('credit_ledger', []).extend([
            dict(row, id='fee-1', ts='@today-5dT12:00', amount_credits=-200, pair_id='entry-1'),
            dict(row, id='fee-2', ts='@today-5dT12:00', amount_credits=-200, pair_id='entry-2'),
            dict(row, id='refund-2', ts='@today-4dT08:00', amount_credits=200, pair_id='entry-2')])
        self.assertEqual(agreement.disagreements(seed), [])
        ledger = lambda s: s['tables']['credit_ledger']  # noqa: E731
        self.assert_each_named(seed, [
            ('a paid entry with no fee booked', lambda s: ledger(s).pop(-3)),
            ('a refund dated before the fee it pays back', lambda s: ledger(s)[-1].update(ts='@today-6dT08:00')),
            ('a refund of an entry that was not withdrawn, in a race not called off',
             lambda s: s['tables']['race_entries'][-1].update(cancelled_at=None)),
            ('a withdrawn entry not refunded', lambda s: ledger(s).pop()),
        ])

    def test_an_invitation_of_a_team_he_applied_to_is_named(self):
        seed = with_histories(small_seed())
        t = seed['demo_league.json']['tables']
        t['team_applications'].append({'rider_id': league.MARA, 'team_id': 'club-2', 'status': 'pending',
                                       'created_at': '@today-2dT10:00'})
        t['team_expected'].append({'team_id': 'club-2', 'rider_id': None, 'kind': 'zwift', 'zwift_id': 4012345,
                                   'status': 'declined', 'created_at': '@today-3dT10:00'})
        self.assertEqual(agreement.disagreements(seed), [])
        ask = lambda s: s['tables']['team_expected'][-1]  # noqa: E731
        self.assert_each_named(seed, [
            ('an open invitation by his Zwift ID', lambda s: ask(s).update(status='invited')),
            ('an open invitation by his id', lambda s: ask(s).update(status='invited', rider_id=league.MARA,
                                                                       zwift_id=None)),
        ])

    def test_a_team_founded_during_the_run_is_answered_as_a_team_of_nothing_yet(self):
        seed = small_seed()
        main = seed['demo_league.json']
        new_team = {'result': {'balance': 0, 'lifetime_earned': 0, 'earned_this_season': 0, 'events': []}}
        main['rpc_cases'] = {'fn_team_qualification': [
            {'args': {'p_team': team}, 'result': {'balance': 0, 'lifetime_earned': 0, 'events': []}}
            for team in (TEAM, 'club-0')] + [new_team]}
        self.assertEqual(agreement.disagreements(seed), [])
        cases = lambda s: s['rpc_cases']['fn_team_qualification']  # noqa: E731
        self.assert_each_named(seed, [
            ('the answer for any team before a team\'s own', lambda s: cases(s).reverse()),
            ('a new team shown points', lambda s: cases(s)[-1]['result'].update(balance=100), 2),
            ('a new team shown another team\'s events', lambda s: cases(s)[-1]['result'].update(
                events=[{'delta': 0, 'source': 'race_finish', 'created_at': '@today-1d'}])),
        ])

    def test_a_half_training_link_is_named(self):
        seed = small_seed()
        seed['demo_league.json']['tables']['intervals_connections'] = [
            {'rider_id': league.MARA, 'athlete_id': 'i204377', 'athlete_name': 'Mara Lind', 'status': 'active',
             'connected_at': '@today-86dT08:00'}]
        self.assertEqual(agreement.disagreements(seed), [])
        links = lambda s: s['tables']['intervals_connections']  # noqa: E731
        self.assert_each_named(seed, [
            ('a link without its athlete', lambda s: links(s)[0].pop('athlete_id')),
            ('a link that does not say where it stands', lambda s: links(s)[0].update(status=None)),
            ('a link of the connected date alone', lambda s: links(s).__setitem__(
                0, {'rider_id': league.MARA, 'connected_at': '@today-86dT08:00'}), 1),
        ])

    def test_a_briefing_league_time_that_is_not_its_stages_start_is_named(self):
        seed = small_seed()
        main = seed['demo_league.json']
        main['tables']['stages'][0]['race_date'] = '2026-03-04T19:00:00+00:00'
        main['rpc_cases'] = {'fn_stage_briefing_facts': [
            {'args': {'p_stage': S1}, 'result': {'league_time': 'Wed 19:00', 'timezone': 'Europe/London'}},
            {'args': {'p_stage': S2}, 'result': {'timezone': 'Europe/London'}}]}
        self.assertEqual(agreement.check_briefing_league_times(seed, agreement.merged(seed)[0]), [])
        cases = lambda s: s['rpc_cases']['fn_stage_briefing_facts']  # noqa: E731
        found = lambda s: agreement.check_briefing_league_times(s, agreement.merged(s)[0])  # noqa: E731
        for name, change in (
                ('another weekday', lambda s: cases(s)[0]['result'].update(league_time='Thu 19:00')),
                ('the start in another zone', lambda s: cases(s)[0]['result'].update(timezone='Asia/Tokyo')),
                ('a fixed text beside a start dated from now', lambda s: cases(s)[1]['result'].update(
                    league_time='Wed 19:00'))):
            with self.subTest(name):
                changed = copy.deepcopy(seed)
                change(changed['demo_league.json'])
                self.assertEqual(len(found(changed)), 1, found(changed))

    def test_each_admin_action_disagreement_is_named(self):
        """The faults a dissolve, a look reset, the Zwift ID queue and the
        League entry answers left in the demo league, each named."""
        seed = small_seed()
        self.assertEqual(agreement.disagreements(seed), [])
        t = lambda s: s['tables']  # noqa: E731
        wren = '50000000-0000-4000-8000-000000000033'

        def dissolved(s, **more):
            t(s)['teams'][0]['dissolved_at'] = '@today-1d'
            for r in t(s)['team_riders']:
                r['status'] = 'released'
            t(s)['team_zrl_lines'], t(s)['zrl_boards'] = [], []
            for r in t(s).get('rider_wardrobe_items', []):
                if r['item'].get('team_id') == TEAM:
                    r['item']['current'] = False
            for table, rows in more.items():
                t(s).setdefault(table, []).extend(rows)

        def share_out(s, kind, given):
            dissolved(s, credit_ledger=[
                {'id': 'd-0', 'account_kind': 'club', 'account_id': TEAM, 'amount_credits': -28362,
                 'reason': 'dissolution_distribute', 'related_entity': TEAM, 'ts': '@today-1d'},
                {'id': 'd-1', 'account_kind': kind, 'account_id': league.TOMAS, 'amount_credits': given,
                 'reason': 'dissolution_distribute', 'related_entity': TEAM, 'ts': '@today-1d'}])

        def banned_counter(s):
            t(s)['riders'].append({'id': wren, 'display_name': 'Wren Rossi', 'banned_at': '@today-12d'})
            t(s)['transfer_offers'].append({'id': 'offer-9', 'from_club_id': TEAM, 'rider_id': wren,
                                            'status': 'countered', 'offered_by': league.MARA})

        self.assert_each_named(seed, [
            ('a team outside the League under a status no page knows',
             lambda s: t(s)['teams'][1].update(league_status='independent')),
            ('a countered offer to a suspended rider, waiting on the club', banned_counter),
            ('the League entry card answering every team with one team\'s rows',
             lambda s: s['rpc_cases'].update(fn_league_readiness_lines=[{'result': {'team_id': TEAM}}])),
            ('a summary naming the team otherwise than its row',
             lambda s: s['rpc']['fn_my_home_summary']['team'].update(name='Team HBF')),
            ('a finished season\'s table without the names it was raced under',
             lambda s: t(s)['seasons'][0].update(id='season-3', status='completed') or t(s)[
                 'team_standings'].append({'team_id': TEAM, 'season_id': 'season-3', 'total_points': 480})),
            ('a dissolved team\'s staff role and line-up board', lambda s: dissolved(
                s, rider_roles=[{'rider_id': league.MARA, 'role': 'manager', 'scope_type': 'team', 'scope_id': TEAM}],
                lineup_boards=[{'team_id': TEAM, 'stage_id': S2}]), 2),
            ('a dissolved team\'s entry of a race to come', lambda s: dissolved(
                s, race_entries=[{'race_id': 'open-2', 'team_id': TEAM, 'rider_id': league.TOMAS,
                                  'cancelled_at': None}])),
            ('a dissolved team still enrolled in the running season', lambda s: dissolved(
                s, team_division_enrollments=[{'team_id': TEAM, 'season_id': SEASON, 'division_id': 'pro-4',
                                               'status': 'active'}])),
            ('a dissolved team\'s invite code', lambda s: dissolved(s, team_invites=[{'team_id': TEAM,
                                                                                     'code': 'K7Q2M9XD'}])),
            ('an open offer naming a dissolved team the seller', lambda s: dissolved(
                s, transfer_offers=[{'id': 'offer-8', 'from_club_id': 'club-2', 'to_club_id': TEAM,
                                     'rider_id': league.TOMAS, 'status': 'pending', 'offered_by': league.BEN}])),
            ('a dissolved team\'s kit worn as current', lambda s: dissolved(s) or next(
                r for r in t(s)['rider_wardrobe_items'] if r['item'].get('team_id') == TEAM)['item'].update(
                    current=True)),
            ('a share-out whose rounded-down shares lose credits', lambda s: share_out(
                s, 'rider_dowry', 28358)),
            ('a share-out into the free-agent pouch, not the dowry',
             lambda s: share_out(s, 'rider_free_agent_pouch', 28362)),
            ('a summary\'s pouch that is not the ledger\'s', lambda s: s.setdefault('rpc_cases', {}).update(
                fn_my_home_summary=[{'user': league.TOMAS, 'result': {'pouch': 1200, 'dowry': 0}}])),
            ('a claim whose names do not match beside his own ZwiftPower name',
             lambda s: t(s)['zwift_id_claims'][0].update(names_match=False, evidence={
                 'names': [{'name': 'Tomas Reyes', 'results': 3}]})),
        ])

    def test_a_stint_and_a_season_on_two_clocks_keep_their_order(self):
        self.assertTrue(league.told_before('2025-05-25T00:00:00+00:00', '@today-217dT10:00'))
        self.assertFalse(league.told_before('@today-217dT10:00', '2025-05-25T00:00:00+00:00'))
        self.assertTrue(league.told_before('@today-217dT10:00', '@today-205d'))
        for a, b in (('2025-06-29T00:00:00+00:00', '@today-217dT10:00'),
                     ('@today-217dT10:00', '2025-06-29T00:00:00+00:00')):
            with self.subTest(a=a, b=b), self.assertRaises(ValueError):
                league.told_before(a, b)

    def test_the_generated_seed_agrees(self):
        facts = league.facts()
        files = {n: json.loads(generate.render(n, facts)) for n in generate.seed_files()}
        self.assertEqual(agreement.disagreements(files), [])


if __name__ == '__main__':
    unittest.main()
