#pragma once

#include <QJsonObject>

namespace qor::test {

class FakeBackend;

// Everything `b` answers, for the check that the app calls nothing the
// local backend lacks (tools/check_backend_contract.py):
//   {"procedures": [names], "tables": {"<table>": {"columns": [...], "embeds": [...],
//    "writes": [the writes some client may make: "insert", "update", "delete"]}},
//    "buckets": [names], "functions": [names],
//    "shadowed": [the procedures a seed's fixed answer serves in place of
//                 the procedure `rules` runs with its checks and changes]}
// A procedure, table or function that only a route answers (onRoute with a
// path of "/rest/v1/rpc/<fn>", "/rest/v1/<table>" or "/functions/v1/<name>")
// counts as served too. `rules` is a backend with the local procedures
// alone (no seed), or null.
QJsonObject fakeServedCalls(FakeBackend& b, FakeBackend* rules = nullptr);

}  // namespace qor::test
