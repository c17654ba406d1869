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


def small_seed():
    """Two raced stages of one team, every row agreeing."""
    return {'demo_league.json': {
        'tables': {
            'stages': [{'id': S1, 'season_id': SEASON, 'stage_number': 1, 'race_date': '@today-7dT19:00',
                        'lineup_deadline': None},
                       {'id': S2, 'season_id': SEASON, 'stage_number': 2, 'race_date': '@now+45m',
                        'lineup_deadline': '@now+15m'}],
            'stage_results': [{'stage_id': S1, 'team_id': TEAM, 'season_id': SEASON, 'points': 30},
                              {'stage_id': S1, 'team_id': TEAM, 'season_id': SEASON, 'points': 12},
                              {'stage_id': S2, 'team_id': TEAM, 'season_id': SEASON, 'points': 8}],
            'teams': [{'id': TEAM, 'name': 'Harbour Flyers', 'total_points': 50, 'owner_id': league.MARA}],
            'credit_ledger': [{'id': 'pouch-1', 'account_kind': 'rider_free_agent_pouch', 'account_id': league.INES,
                               'amount_credits': 400, 'reason': 'sub_inflow', 'ts': '@today-20dT09:00'}],
            'journeys': [{'user_id': league.MARA, 'tracks': [{'track': 'team', 'steps': [
                {'key': 'team_points', 'chapter': 2, 'status': 'done'},
                {'key': 'qual_points', 'chapter': 2, 'status': 'locked'}],
                'chapters': [{'index': 2, 'done': 1, 'total': 2}]}]}],
            'riders': [{'id': league.BEN, 'display_name': 'Ben Ivanova'}, {'id': league.CLEO, 'display_name': 'Cleo Petit'},
                       {'id': league.TOMAS, 'display_name': 'Tomas Reyes', 'specialty': 'climber'}],
            'rider_attributes': [{'rider_id': league.TOMAS, 'sprint': 48, 'climbing': 86, 'time_trial': 53,
                                  'endurance': 61}],
            'team_riders': [{'rider_id': league.BEN, 'team_id': TEAM, 'display_name': 'Ben Ivanova'}],
            'team_standings': [{'team_id': TEAM, 'season_id': SEASON, 'after_stage_id': S1, 'total_points': 42},
                               {'team_id': TEAM, 'season_id': SEASON, 'after_stage_id': S2, 'total_points': 50}],
            'zwift_id_claims': [{'rider_id': league.TOMAS, 'status': 'pending', 'disputed': False},
                                {'rider_id': league.DARIO, 'status': 'pending', 'disputed': True},
                                {'rider_id': league.CLEO, 'status': 'verified', 'method': 'auto'}],
            'zwift_id_disputes': [{'claimant_id': league.DARIO, 'resolved': False},
                                  {'claimant_id': league.ELIN, 'resolved': True}],
            'admin_console_health': [{'id': 'default', 'zwift_checks': 2}],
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
                        {'name': 'Season 4', 'start_date': '@today-23d', 'end_date': '@today+95d'}],
            'zrl_rider_history': [{'rider_id': league.BEN, 'position': 1, 'event_id': 'zrl-1',
                                   'starts_at': '@tue-7dT18:30'}],
            'zrl_boards': [{'team_id': TEAM, 'rounds': [{'event_id': 'zrl-1', 'title': 'ZRL Round 1 · Race 1',
                                                         'starts_at': '@tue-7dT18:30'}]}],
            'rider_wardrobe_items': [{'rider_id': league.BEN, 'item': {
                'kind': 'home', 'team_id': TEAM, 'current': True, 'season': 'Season 3', 'from': '@today-217dT10:00',
                'races': 0, 'wins': 1, 'zrl_races': 1}}],
            'jersey_standings': [{'jersey': 'green', 'after_stage_id': S2, 'position': 1, 'rider_id': league.CLEO,
                                  'total_value': 40.0},
                                 {'jersey': 'green', 'after_stage_id': S2, 'position': 2, 'rider_id': league.BEN,
                                  'total_value': 36.0},
                                 {'jersey': 'yellow', 'after_stage_id': S2, 'position': 1, 'rider_id': league.BEN,
                                  'total_value': '2:01:12'}],
        },
        'rpc_cases': {'fn_my_home_board': [{'result': {
            'lineup': {'stage_id': S2, 'race_date': '@now+45m', 'lineup_deadline': '@now+15m'}}}]},
        'rpc': {'fn_my_home_summary': {'team': {'id': TEAM, 'name': 'Harbour Flyers', 'total_points': 50}}},
    }}


class AgreementTest(unittest.TestCase):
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
            ('the demo climber rated a sprinter', lambda s: s['tables']['rider_attributes'][0].update(
                sprint=82, climbing=45)),
            ('the console counting Zwift ID checks its page does not list',
             lambda s: s['tables']['admin_console_health'][0].update(zwift_checks=1)),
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
            ('a points jersey led by fewer points', lambda s: s['tables']['jersey_standings'][1].update(
                total_value=44.0)),
            ('a free agent\'s pouch row before the season', lambda s: s['tables']['credit_ledger'][0].update(
                ts='@today-40dT09:00')),
            ('a name on the public page its rider has not agreed to', lambda s: s['tables']['rider_public_listings'][
                0].update(on=True)),
        ]
        for name, change in cases:
            with self.subTest(name):
                seed = copy.deepcopy(small_seed())
                change(seed['demo_league.json'])
                found = agreement.disagreements(seed)
                self.assertEqual(len(found), 1, found)

    def test_the_generated_seed_agrees(self):
        facts = league.facts()
        files = {n: json.loads(generate.render(n, facts)) for n in generate.seed_files()}
        self.assertEqual(agreement.disagreements(files), [])


if __name__ == '__main__':
    unittest.main()
