#!/usr/bin/env python3
"""The backend contract check against small planted app trees and listings."""

import json
import pathlib
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_backend_contract  # noqa: E402

# What the planted local backend serves: the calls of SOURCES below, all of them.
SERVED = {
    'procedures': ['fn_my_status', 'make_offer', 'fn_claim', 'fn_helper_call'],
    'tables': {
        'riders': {'columns': ['id', 'name', 'zwift_id', 'team_id'], 'embeds': ['teams']},
        'teams': {'columns': ['id', 'name', 'tag'], 'embeds': []},
        'searches': {'columns': ['id', 'name', 'spec', 'created_at'], 'embeds': [], 'writes': ['insert', 'delete']},
        'notes': {'columns': ['rider_id', 'body', 'at'], 'embeds': [], 'writes': ['insert', 'update']},
    },
    'buckets': ['team-assets'],
    'functions': ['discord-link', 'ai-coach'],
}

SOURCES = {
    'app/core/a/rider_reads.cpp': r'''
namespace {
const QString kTable = QStringLiteral("riders");
const QString kColumns = QStringLiteral(
    "id, name, "
    "team:teams!inner(name, tag)");
}
QCoro::Task<> read(QString id) {
  co_await client().from(kTable).select(kColumns).eq(QStringLiteral("zwift_id"), id).maybeSingle();
  co_await client().rpc(QStringLiteral("fn_my_status"));
  // a comment naming "fn_not_a_call" is no call
}
''',
    'app/features/b/searches.cpp': r'''
QCoro::Task<> save(QString name) {
  const QJsonObject row{{QStringLiteral("name"), name}, {QStringLiteral("spec"), QJsonObject()}};
  co_await client().from(QStringLiteral("searches")).insert(row).select(QStringLiteral("id, name, spec")).single();
  auto query = client().from(QStringLiteral("searches")).select(QStringLiteral("id"));
  query = query.order(QStringLiteral("created_at"), Order::Desc);
}
QJsonObject noteRow(const QString& rider) {
  QJsonObject out{{QStringLiteral("rider_id"), rider}};
  out.insert(QStringLiteral("body"), QString());
  return out;
}
QCoro::Task<> note(QString rider) {
  co_await client().from(QStringLiteral("notes")).upsert(noteRow(rider), {.onConflict = QStringLiteral("rider_id")}).execute();
}
QCoro::Task<> forget(QString name) {
  auto q = client().from(QStringLiteral("searches")).remove().ilike(QStringLiteral("name"), name + u'%');
  co_await q.eq(QStringLiteral("id"), name).execute();
}
''',
    'app/features/c/calls.cpp': r'''
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await client().rpc(std::move(procedure), std::move(args));
}
QCoro::Task<> offer() {
  co_await call(QStringLiteral("make_offer"), {});
  co_await call(QStringLiteral("fn_helper_call"), {});
  co_await client().functions().invoke(QStringLiteral("ai-coach"), QJsonObject());
  const QString link = base + QStringLiteral("/functions/v1/discord-link");
  co_await client().storage().from(kBucket).upload(path, bytes);
}
const QString kBucket = QStringLiteral("team-assets");
''',
    'app/core/backend/qor_may_retry.cpp': 'const QStringList names = {"fn_only_listed"};\n',
}

# (case, what the planted tree adds or replaces, what the listing leaves out
# (or, under "shadowed", the procedures its seed's fixed answers stand in for),
# the faults expected: each a list of what one line must name; [] passes)
CASES = [
    ('everything served', {}, {}, []),
    ('a procedure the backend lacks', {}, {'procedures': ['fn_my_status']},
     [['app/core/a/rider_reads.cpp:10', 'procedure "fn_my_status"']]),
    ('a procedure named through a helper', {}, {'procedures': ['make_offer']},
     [['app/features/c/calls.cpp:6', 'procedure "make_offer"']]),
    ('a table the backend lacks', {}, {'tables': ['notes']},
     [['app/features/b/searches.cpp:14', 'table "notes"']]),
    ('a selected column', {}, {'columns': ('searches', 'spec')},
     [['app/features/b/searches.cpp:4', 'column "searches.spec"']]),
    ('a filter column', {}, {'columns': ('riders', 'zwift_id')},
     [['app/core/a/rider_reads.cpp:9', 'column "riders.zwift_id"']]),
    ('an order column of a query built on later', {}, {'columns': ('searches', 'created_at')},
     [['app/features/b/searches.cpp:6', 'column "searches.created_at"']]),
    ('a key of a body a function builds', {}, {'columns': ('notes', 'body')},
     [['app/features/b/searches.cpp:14', 'column "notes.body"']]),
    ('a column of an embedded table', {}, {'columns': ('teams', 'tag')},
     [['app/core/a/rider_reads.cpp:9', 'column "teams.tag"']]),
    ('an embed the table does not serve', {}, {'embeds': ('riders', 'teams')},
     [['app/core/a/rider_reads.cpp:9', '"teams" embedded in "riders"']]),
    ('a bucket', {}, {'buckets': ['team-assets']}, [['app/features/c/calls.cpp:10', 'storage bucket "team-assets"']]),
    ('a function invoked', {}, {'functions': ['ai-coach']}, [['app/features/c/calls.cpp:8', 'edge function "ai-coach"']]),
    ('a function address', {}, {'functions': ['discord-link']},
     [['app/features/c/calls.cpp:9', 'edge function "discord-link"']]),
    ('an "fn_" text anywhere', {'app/features/d/rules.cpp': 'const QString k = QStringLiteral("fn_claim_my_id");\n'}, {},
     [['app/features/d/rules.cpp:1', 'procedure "fn_claim_my_id"']]),
    ('the retry list names no calls', {}, {}, []),
    ('an insert the backend takes from no client', {}, {'writes': ('searches', 'insert')},
     [['app/features/b/searches.cpp:4', 'no client insert of "searches"']]),
    ('an upsert is an update too', {}, {'writes': ('notes', 'update')},
     [['app/features/b/searches.cpp:14', 'no client update of "notes"']]),
    ('a delete', {}, {'writes': ('searches', 'delete')},
     [['app/features/b/searches.cpp:17', 'no client delete of "searches"']]),
    ('an update no rule gives', {'app/features/e/edit.cpp': 'void f() { client().from(QStringLiteral("teams")).update(QJsonObject{{QStringLiteral("name"), n}}).eq(QStringLiteral("id"), i); }\n'},
     {'teams_writes': []}, [['app/features/e/edit.cpp:1', 'no client update of "teams"']]),
    ('a write list that outlived its code',
     {'app/features/feedback/services/feedback_service.cpp': 'const QString k = QStringLiteral("feedback_tickets");\n'}, {},
     [['feedback_service.cpp', 'KNOWN_WRITES lists a insert'], ['feedback_service.cpp', 'KNOWN_WRITES lists a update']]),
    ('a fixed answer of the seed in place of a procedure with rules', {}, {'shadowed': ['make_offer']},
     [['app/features/c/calls.cpp:6', 'procedure "make_offer"', 'fixed answer of the seed']]),
    ('a query list that outlived its code',
     {'app/features/peloton/services/peloton_stats_service.cpp': '// no tables here any more\n'}, {},
     [['peloton_stats_service.cpp', 'KNOWN_QUERIES lists "riders"'],
      ['peloton_stats_service.cpp', 'KNOWN_QUERIES lists "rider_attributes"'],
      ['peloton_stats_service.cpp', 'KNOWN_QUERIES lists "peloton_rider_stats"']]),
]


def listing(left_out):
    served = json.loads(json.dumps(SERVED))
    for key in ('procedures', 'buckets', 'functions'):
        for name in left_out.get(key, []):
            served[key].remove(name)
    for name in left_out.get('tables', []):
        del served['tables'][name]
    if 'columns' in left_out:
        table, column = left_out['columns']
        served['tables'][table]['columns'].remove(column)
    if 'writes' in left_out:
        table, write = left_out['writes']
        served['tables'][table]['writes'].remove(write)
    if 'teams_writes' in left_out:
        served['tables']['teams']['writes'] = left_out['teams_writes']
    if 'shadowed' in left_out:
        served['shadowed'] = left_out['shadowed']
    if 'embeds' in left_out:
        table, relation = left_out['embeds']
        served['tables'][table]['embeds'].remove(relation)
    return served


class ContractCheckTest(unittest.TestCase):
    def run_case(self, planted, left_out):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            files = dict(SOURCES)
            files.update(planted)
            for rel, text in files.items():
                path = root / rel
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            # The explicit query lists name files of the real tree: only a planted one is judged.
            saved = check_backend_contract.KNOWN_QUERIES
            saved_writes = check_backend_contract.KNOWN_WRITES
            check_backend_contract.KNOWN_QUERIES = {
                rel: tables for rel, tables in saved.items() if rel in planted}
            check_backend_contract.KNOWN_WRITES = {
                rel: tables for rel, tables in saved_writes.items() if rel in planted}
            try:
                contract = check_backend_contract.Scanner(root, check_backend_contract.read_sources(root)).scan()
            finally:
                check_backend_contract.KNOWN_QUERIES = saved
                check_backend_contract.KNOWN_WRITES = saved_writes
            return contract.stale + check_backend_contract.missing(contract, listing(left_out))

    def test_cases(self):
        for name, planted, left_out, expected in CASES:
            with self.subTest(name):
                faults = self.run_case(planted, left_out)
                self.assertEqual(len(faults), len(expected), '\n'.join(faults))
                for fault, parts in zip(sorted(faults), sorted(expected)):
                    for part in parts:
                        self.assertIn(part, fault)

    def test_the_program_fails_and_names_what_is_missing(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            (root / 'app').mkdir()
            (root / 'app' / 'x.cpp').write_text('void f() { client().rpc(QStringLiteral("fn_gone")); }\n')
            served = root / 'served.json'
            saved = check_backend_contract.KNOWN_QUERIES
            check_backend_contract.KNOWN_QUERIES = {}
            self.addCleanup(setattr, check_backend_contract, 'KNOWN_QUERIES', saved)
            saved_writes = check_backend_contract.KNOWN_WRITES
            check_backend_contract.KNOWN_WRITES = {}
            self.addCleanup(setattr, check_backend_contract, 'KNOWN_WRITES', saved_writes)
            served.write_text(json.dumps({'procedures': [], 'tables': {}, 'buckets': [], 'functions': []}))
            self.assertEqual(check_backend_contract.main([str(root), '--served', str(served)]), 1)
            served.write_text(json.dumps({'procedures': ['fn_gone'], 'tables': {}, 'buckets': [], 'functions': []}))
            self.assertEqual(check_backend_contract.main([str(root), '--served', str(served)]), 0)


if __name__ == '__main__':
    unittest.main()
