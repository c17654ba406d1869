#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qor::test {

class FakeBackend;

// Programs a fake backend from a seed: league data for a local run or a test.
// The seed is read leniently: a section of the wrong kind, a row that is not an
// object or a case without a result is skipped and named in the warnings, and
// keys it does not know are ignored.
//
//   {"tables":   {"<table>": [rows]},
//    "embeds":   [{"table", "relation", "local", "foreign", "many"}],  // "team:teams(name)" reads
//    "serial_ids": {"<table>": "<column>"},
//    "column_defaults": {"<table>": {"<column>": value or "now()"}},    // filled on insert
//    "rpc":      {"<procedure>": answer},
//    "rpc_cases": {"<procedure>": [{"user"?, "args"?, "result"}]},      // first matching case; else null
//    "users":    [{"email", "password", "id"?, "user_metadata"?}],
//    "buckets":  [{"name", "public"?}]}
//
// A case's "user" is the caller's user id ("anonymous" for a signed-out call);
// its "args" must all equal the call's named arguments. Besides the declared
// column defaults, inserts fill an absent "id" as the database would
// (FakeRest::setGeneratedIds).
struct FakeSeedResult {
  bool ok = false;
  QString error;         // why the seed could not be used at all (unreadable, not a JSON object)
  QStringList warnings;  // what was skipped
  int tables = 0;
  int procedures = 0;
  int users = 0;
};

FakeSeedResult loadFakeSeed(const QJsonObject& seed, FakeBackend& backend);
// Reads the seed at `path`, then merges every "*.json" of the folder beside it
// named "<file name without .json>.d" in name order (see mergeSeeds).
FakeSeedResult loadFakeSeedFile(const QString& path, FakeBackend& backend);

// One seed made of two: lists (tables' rows, users, embeds, buckets) are
// joined, maps (tables, rpc, column_defaults) are merged key by key with the
// overlay's value winning, and a procedure's cases from the overlay are tried
// before the base's.
QJsonObject mergeSeeds(QJsonObject base, const QJsonObject& overlay);

// The demo league's seed in the source tree (what tools/run serves).
QString fakeDemoLeagueSeedPath();

}  // namespace qor::test
