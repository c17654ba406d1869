/*
 * Checks how presence data is folded into a map of keys to metas, and which join and leave events
 * that produces, without any socket. JSON text is parsed, run through the sync functions and
 * flattened into short strings, so a case can state its expected result in one line. The two
 * table-driven suites cover full states and diffs on their own. The tracker tests then cover the
 * order in which both may arrive, where diffs that come before a full state have to wait for it.
 */
#include "lib/backend/realtime_presence.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::backend {
namespace {

// Text that does not parse gives an empty object rather than an error, so a typo in a case would
// look like an empty state.
QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Events in a compact, comparable form: "join:k[cur refs|changed refs]".
QString refs(const PresenceMetas& metas) {
  // Keeps the refs in list order, so comparisons also check the order of metas under a key.
  QStringList out;
  for (const auto& m : metas) out << m.value(QStringLiteral("phx_ref")).toString();
  return out.join(QLatin1Char(','));
}

// The part before the bar is what the key holds around the event: for a join the metas from before
// it, for a leave those that remain. So join:a[1|2] says that a had ref 1 and gained 2, and
// leave:a[2|1] that it lost 1 and still has 2. An empty left side marks a key that is new or
// entirely gone.
QStringList describe(const PresenceEvents& events) {
  QStringList out;
  for (const auto& e : events)
    out << QStringLiteral("%1:%2[%3|%4]")
               .arg(e.kind == PresenceEvent::Kind::Join ? QStringLiteral("join") : QStringLiteral("leave"), e.key,
                    refs(e.current), refs(e.changed));
  return out;
}

// Gives one key=refs entry per key, such as "a=1 b=2,3"; an empty map gives an empty string.
QString describe(const PresenceMap& state) {
  QStringList out;
  for (auto it = state.begin(); it != state.end(); ++it) out << it.key() + QLatin1Char('=') + refs(it.value());
  return out.join(QLatin1Char(' '));
}

// One fold of a full state: current and incoming are JSON as on the wire, while state and events
// use the compact forms above.
struct StateCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* current;
  const char* incoming;
  const char* state;
  QStringList events;
};

// GoogleTest finds this by argument lookup and prints the case name on failure; without it the
// struct would be dumped as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

class PresenceStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(PresenceStateTest, FoldsFullState) {
  const auto& c = GetParam();
  // Filled by the sync function as an output argument, while the new map is its return value.
  PresenceEvents events;
  const PresenceMap result =
      syncPresenceState(parsePresenceMap(json(c.current)), parsePresenceMap(json(c.incoming)), events);
  EXPECT_EQ(describe(result), QString::fromUtf8(c.state));
  EXPECT_EQ(describe(events), c.events);
}

// Metas are compared by phx_ref. With a holding 1,2 and 1,2 replaced by 2,3, ref 3 joins, ref 1
// leaves and ref 2 causes nothing. The join is reported first, so its left side still shows 1,2
// and the leave shows 2,3. In the last case a has no metas list and is dropped, and the bare 5 in
// b's list is skipped while ref 2 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresenceStateTest,
    ::testing::Values(
        StateCase{"first_state_joins_everyone",
                  "{}",
                  R"({"a":{"metas":[{"phx_ref":"1"}]},"b":{"metas":[{"phx_ref":"2"},{"phx_ref":"3"}]}})",
                  "a=1 b=2,3",
                  {"join:a[|1]", "join:b[|2,3]"}},
        StateCase{"same_state_changes_nothing",
                  R"({"a":{"metas":[{"phx_ref":"1"}]}})",
                  R"({"a":{"metas":[{"phx_ref":"1"}]}})",
                  "a=1",
                  {}},
        StateCase{"missing_key_leaves_whole",
                  R"({"a":{"metas":[{"phx_ref":"1"}]},"b":{"metas":[{"phx_ref":"2"}]}})",
                  R"({"b":{"metas":[{"phx_ref":"2"}]}})",
                  "b=2",
                  {"leave:a[|1]"}},
        StateCase{"new_ref_joins_and_old_ref_leaves_same_key",
                  R"({"a":{"metas":[{"phx_ref":"1"},{"phx_ref":"2"}]}})",
                  R"({"a":{"metas":[{"phx_ref":"2"},{"phx_ref":"3"}]}})",
                  "a=2,3",
                  {"join:a[1,2|3]", "leave:a[2,3|1]"}},
        StateCase{"empty_state_empties_everything", R"({"a":{"metas":[{"phx_ref":"1"}]}})", "{}", "", {"leave:a[|1]"}},
        StateCase{"entries_without_metas_are_skipped",
                  "{}",
                  R"({"a":{"x":1},"b":{"metas":[{"phx_ref":"2"}, 5]}})",
                  "b=2",
                  {"join:b[|2]"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Like StateCase, but diff holds separate joins and leaves objects instead of a complete state.
struct DiffCase {
  const char* name;
  const char* current;
  const char* diff;
  const char* state;
  QStringList events;
};

void PrintTo(const DiffCase& c, std::ostream* os) {
  *os << c.name;
}

class PresenceDiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(PresenceDiffTest, AppliesDiff) {
  const auto& c = GetParam();
  PresenceEvents events;
  const PresenceMap result =
      syncPresenceDiff(parsePresenceMap(json(c.current)), parsePresenceDiff(json(c.diff)), events);
  EXPECT_EQ(describe(result), QString::fromUtf8(c.state));
  EXPECT_EQ(describe(events), c.events);
}

// Joins are applied before leaves, even across keys. An update that swaps ref 1 for 2 therefore
// passes through both, and neither event has an empty left side, so a listener can tell it from a
// real arrival or departure. A join with a known ref replaces that meta and puts it last, which
// turns 1,2 into 2,1. A key goes away with its last meta, and a leave for an unknown key reports
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresenceDiffTest,
    ::testing::Values(
        DiffCase{
            "join_new_key", "{}", R"({"joins":{"a":{"metas":[{"phx_ref":"1"}]}},"leaves":{}})", "a=1", {"join:a[|1]"}},
        DiffCase{"join_keeps_old_refs_first",
                 R"({"a":{"metas":[{"phx_ref":"1"}]}})",
                 R"({"joins":{"a":{"metas":[{"phx_ref":"2"}]}},"leaves":{}})",
                 "a=1,2",
                 {"join:a[1|2]"}},
        DiffCase{"join_of_known_ref_replaces_it",
                 R"({"a":{"metas":[{"phx_ref":"1","v":1},{"phx_ref":"2"}]}})",
                 R"({"joins":{"a":{"metas":[{"phx_ref":"1","v":2}]}},"leaves":{}})",
                 "a=2,1",
                 {"join:a[1,2|1]"}},
        DiffCase{"leave_by_ref_keeps_others",
                 R"({"a":{"metas":[{"phx_ref":"1"},{"phx_ref":"2"}]}})",
                 R"({"joins":{},"leaves":{"a":{"metas":[{"phx_ref":"1"}]}}})",
                 "a=2",
                 {"leave:a[2|1]"}},
        DiffCase{"last_leave_removes_key",
                 R"({"a":{"metas":[{"phx_ref":"1"}]},"b":{"metas":[{"phx_ref":"2"}]}})",
                 R"({"joins":{},"leaves":{"a":{"metas":[{"phx_ref":"1"}]}}})",
                 "b=2",
                 {"leave:a[|1]"}},
        DiffCase{"leave_of_unknown_key_is_silent",
                 R"({"a":{"metas":[{"phx_ref":"1"}]}})",
                 R"({"joins":{},"leaves":{"z":{"metas":[{"phx_ref":"9"}]}}})",
                 "a=1",
                 {}},
        DiffCase{"update_is_join_then_leave",
                 R"({"a":{"metas":[{"phx_ref":"1"}]}})",
                 R"({"joins":{"a":{"metas":[{"phx_ref":"2"}]}},"leaves":{"a":{"metas":[{"phx_ref":"1"}]}}})",
                 "a=2",
                 {"join:a[1|2]", "leave:a[2|1]"}},
        DiffCase{"joins_come_before_leaves_across_keys",
                 R"({"b":{"metas":[{"phx_ref":"2"}]}})",
                 R"({"joins":{"c":{"metas":[{"phx_ref":"3"}]}},"leaves":{"b":{"metas":[{"phx_ref":"2"}]}}})",
                 "c=3",
                 {"join:c[|3]", "leave:b[|2]"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PresenceTrackerTest, BuffersDiffsUntilTheStateThenReplaysThem) {
  PresenceTracker tracker;
  EXPECT_FALSE(tracker.applyDiff(json(R"({"joins":{"b":{"metas":[{"phx_ref":"2"}]}},"leaves":{}})")).has_value());
  // This leave names a key the tracker has not seen yet. Applied at once it would be ignored as
  // unknown, and the state that follows would then leave a present for good.
  EXPECT_FALSE(tracker.applyDiff(json(R"({"joins":{},"leaves":{"a":{"metas":[{"phx_ref":"1"}]}}})")).has_value());
  EXPECT_TRUE(tracker.state().isEmpty());

  // The state comes first and the held diffs follow in order of arrival: a joins, b joins, a
  // leaves. All of it is returned in one list, and only b remains.
  const auto events = tracker.applyState(json(R"({"a":{"metas":[{"phx_ref":"1"}]}})"));
  EXPECT_EQ(describe(events), (QStringList{"join:a[|1]", "join:b[|2]", "leave:a[|1]"}));
  EXPECT_EQ(describe(tracker.state()), QStringLiteral("b=2"));

  const auto later = tracker.applyDiff(json(R"({"joins":{"c":{"metas":[{"phx_ref":"3"}]}},"leaves":{}})"));
  // The optional is dereferenced next. A value here means the diff was applied at once, because a
  // state is already in place.
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(describe(*later), (QStringList{"join:c[|3]"}));
}

TEST(PresenceTrackerTest, RejoinWaitsForFreshStateAndSyncsAgainstTheOldOne) {
  PresenceTracker tracker;
  tracker.applyState(json(R"({"a":{"metas":[{"phx_ref":"1"}]},"b":{"metas":[{"phx_ref":"2"}]}})"));

  // Starts holding diffs back again without clearing the map, as a rejoin does while its fresh
  // state is on the way.
  tracker.awaitState();
  EXPECT_FALSE(tracker.applyDiff(json(R"({"joins":{"c":{"metas":[{"phx_ref":"5"}]}},"leaves":{}})")).has_value());
  // The old state still shows until the new one arrives.
  EXPECT_EQ(describe(tracker.state()), QStringLiteral("a=1 b=2"));

  // The new state is compared with the old map, not with an empty one. That is how b's absence
  // becomes a leave and a's change of ref from 1 to 4 a join and a leave. The held diff for c is
  // replayed only after that.
  const auto events = tracker.applyState(json(R"({"a":{"metas":[{"phx_ref":"4"}]}})"));
  EXPECT_EQ(describe(events), (QStringList{"join:a[1|4]", "leave:a[4|1]", "leave:b[|2]", "join:c[|5]"}));
  EXPECT_EQ(describe(tracker.state()), QStringLiteral("a=4 c=5"));
}

TEST(PresenceMapTest, RoundTripsThroughJson) {
  // The extra name field checks that metas keep their other data, not just the phx_ref used for
  // matching.
  const QJsonObject wire = json(R"({"a":{"metas":[{"phx_ref":"1","name":"Ann"}]}})");
  EXPECT_EQ(presenceMapToJson(parsePresenceMap(wire)), wire);
}

}  // namespace
}  // namespace qor::backend
