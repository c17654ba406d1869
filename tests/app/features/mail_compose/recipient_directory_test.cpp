/*
 * Checks who a user can write to: how the directory reads riders, roles and blocks from the
 * backend, how long it holds the result, and how it keeps recent recipients. The fixture loads the
 * demo league, and a test then signs in as one of its users, since the answers depend on who is
 * reading. Whether a list was held or fetched again is told by counting requests to the riders
 * table. The RecipientModelTest cases at the end need no backend and cover role names, searching,
 * ranking and the stored form.
 */
#include "app/core/feature/feature_registry.h"
#include "app/features/mail_compose/mail_compose_api.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonDocument>

namespace qor {
// Declared by hand here, so it has to keep the signature and namespace of the definition or the
// test no longer links.
void installMailComposeFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// These must equal the ids in the demo league, because find() compares them exactly.
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kPetra = QStringLiteral("60000000-0000-4000-8000-000000000004");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");  // Harbour Flyers' vice-captain
const QString kCoach = QStringLiteral("50000000-0000-4000-8000-000000000003");
const QString kDs = QStringLiteral("50000000-0000-4000-8000-000000000004");
const QString kTove = QStringLiteral("50000000-0000-4000-8000-000000000030");
const QString kWren = QStringLiteral("50000000-0000-4000-8000-000000000033");  // blocked by Tomas

// A null team leaves teamId unset rather than set to an empty string, so the rider counts as
// having no team.
Recipient named(const char* id, const char* name, const char* team = nullptr) {
  Recipient r;
  r.id = QString::fromLatin1(id);
  r.name = QString::fromLatin1(name);
  if (team) r.teamId = QString::fromLatin1(team);
  return r;
}

QStringList idsOf(const QList<Recipient>& list) {
  QStringList out;
  for (const Recipient& r : list) out << r.id;
  return out;
}

// The directory of the demo league, read as its riders read it.
class RecipientDirectoryTest : public ViewWindowTest {
 protected:
  // Clears the directory once the league is loaded, so that a test's first read goes to the
  // backend and the request counts start from a known state.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    directory.clear();
  }
  // Undoes SetUp in reverse: the held list goes before the league it was read from, and the base
  // fixture goes last.
  void TearDown() override {
    directory.clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Returns a copy, not a pointer, because callers pass the temporary list that await() hands
  // back, and a pointer into it would dangle.
  std::optional<Recipient> find(const QList<Recipient>& list, const QString& id) {
    for (const Recipient& r : list)
      if (r.id == id) return r;
    return std::nullopt;
  }
  void signOut() { run(SupabaseService::client().auth().signOut()); }

  SupabaseRecipientDirectory directory;
};

TEST_F(RecipientDirectoryTest, EachRiderShowsTheirMostSeniorRoleTeamAndCompetition) {
  signInAs("manager@demo.qorvane.test");
  const QList<Recipient> all = await(directory.all());
  // An unset competition is expected for riders without a team, as the competition comes with the
  // team.
  struct Case {
    QString id;
    RecipientRole role;
    std::optional<QString> competition;
  };
  const Case cases[] = {
      {kMara, RecipientRole::manager, QStringLiteral("league")},  // owner of Harbour Flyers, and its manager
      {kTomas, RecipientRole::captain, QStringLiteral("league")},
      {kCoach, RecipientRole::coach, QStringLiteral("league")},
      {kDs, RecipientRole::ds, QStringLiteral("league")},  // stored as "directeur_sportif"
      {kPetra, RecipientRole::admin, std::nullopt},        // league admin without a team
      {kTove, RecipientRole::rider, std::nullopt},         // free agent
  };
  for (const Case& c : cases) {
    const auto r = find(all, c.id);
    ASSERT_TRUE(r) << c.id.toStdString();
    EXPECT_EQ(r->role, c.role) << r->name.toStdString();
    EXPECT_EQ(r->competition, c.competition) << r->name.toStdString();
  }
  // The roster's captain is Tomas; his vice-captain is a captain too, named by the role's label.
  EXPECT_EQ(find(all, kTomas)->line(), QStringLiteral("Captain · Harbour Flyers"));
  // Asserted first because the next lines dereference the result, which would be undefined for an
  // empty optional.
  ASSERT_TRUE(find(all, kBen));
  EXPECT_EQ(find(all, kBen)->role, RecipientRole::captain);
  EXPECT_EQ(find(all, kBen)->line(), QStringLiteral("Captain · Harbour Flyers"));
  EXPECT_EQ(find(all, kMara)->teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(find(all, kMara)->division, QStringLiteral("World Tour"));
  EXPECT_TRUE(find(all, kWren));  // Mara has blocked nobody
}

TEST_F(RecipientDirectoryTest, ABlockedRiderIsNeitherListedNorFoundByZwiftIdAndTheListEndsWithTheUser) {
  QJsonArray riders = backend.table("riders");
  for (auto it = riders.begin(); it != riders.end(); ++it) {
    // toObject() gives a copy, so the changed row has to be written back into the array, and the
    // array back into the backend, before the directory can see the number.
    QJsonObject row = it->toObject();
    if (row.value("id").toString() == kWren) {
      row.insert("zwift_id", 5550001);
      *it = row;
    }
  }
  backend.setTable("riders", riders);

  signInAs("rider@demo.qorvane.test");
  EXPECT_FALSE(find(await(directory.all()), kWren));
  // The number does exist, as the same lookup finds Wren for Mara further down. Here the block
  // alone makes it come back empty.
  EXPECT_FALSE(await(directory.byZwiftId(5550001)));
  // Mara's number in the demo data. The answer carries her role and no zwiftId, which tells the
  // directory's own entry from a hit made of the looked-up row alone.
  const auto mara = await(directory.byZwiftId(4012345));
  ASSERT_TRUE(mara);
  EXPECT_EQ(mara->id, kMara);
  EXPECT_EQ(mara->role, RecipientRole::manager);  // the directory's own row, not a bare hit
  EXPECT_FALSE(mara->zwiftId);

  // Another user signing in over Tomas never gets the list held for him.
  signInAs("manager@demo.qorvane.test");
  EXPECT_TRUE(find(await(directory.all()), kWren));
  const auto wren = await(directory.byZwiftId(5550001));
  ASSERT_TRUE(wren);
  EXPECT_EQ(wren->id, kWren);

  // The feature's per-user reset drops the held list on sign-out.
  RecipientDirectory::setInstanceForTesting(&directory);
  FeatureRegistry registry;
  installMailComposeFeature(registry);
  const qsizetype reads = tableRequests("riders").size();
  // Runs the hook alone, without a real sign-out. Mara's session stays, so the extra read below
  // can be put down to the dropped list and not to a change of user.
  registry.runUserHooks(backend::AuthEvent::SignedOut);
  await(directory.all());
  EXPECT_EQ(tableRequests("riders").size(), reads + 1);
  RecipientDirectory::setInstanceForTesting(nullptr);
}

TEST_F(RecipientDirectoryTest, TheListIsHeldForFiveMinutesOfMonotonicTime) {
  signInAs("manager@demo.qorvane.test");
  await(directory.all());
  const qsizetype reads = tableRequests("riders").size();
  // Four minutes is inside the five, so the second all() must cause no request.
  clock.advance(std::chrono::minutes(4));
  await(directory.all());
  EXPECT_EQ(tableRequests("riders").size(), reads);
  // The user sets the system time back an hour: the list still ages.
  clock.setNow(clock.now() - std::chrono::hours(1));
  // Four and two make six minutes of monotonic time, past the limit. An age taken from the system
  // time would come out negative here and keep the list for about another hour.
  clock.advance(std::chrono::minutes(2));
  await(directory.all());
  EXPECT_EQ(tableRequests("riders").size(), reads + 1);
}

TEST_F(RecipientDirectoryTest, RolesArePagedPastTheServersRowCapAndRidersWithoutAnIdAreSkipped) {
  // With 1200 extra rows ahead of the league's own, one answer of at most 1000 cannot reach them,
  // so the directory has to ask for further pages.
  backend.rest().setMaxRows(1000);
  QJsonArray roles;
  // Roles of riders that sort before the league's own, filling the first answer.
  for (int i = 0; i < 1200; ++i)
    roles.append(
        QJsonObject{{"rider_id", QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                    {"role", "captain"},
                    {"scope_type", "team"}});
  for (const QJsonValue& v : backend.table("rider_roles")) roles.append(v);
  backend.setTable("rider_roles", roles);
  QJsonArray riders = backend.table("riders");
  // A rider with an empty id could not be addressed, and must be left out without spoiling the
  // rest of the list.
  riders.append(QJsonObject{{"id", ""}, {"display_name", "Nobody"}, {"zrs", 999.0}, {"is_free_agent", true}});
  backend.setTable("riders", riders);

  signInAs("manager@demo.qorvane.test");
  const QList<Recipient> all = await(directory.all());
  ASSERT_TRUE(find(all, kTomas));
  // Had the reading stopped after the first page, the roles of Tomas and the coach would be
  // missing and these two checks would fail.
  EXPECT_EQ(find(all, kTomas)->role, RecipientRole::captain);
  EXPECT_EQ(find(all, kCoach)->role, RecipientRole::coach);
  for (const Recipient& r : all) EXPECT_FALSE(r.id.trimmed().isEmpty()) << r.name.toStdString();
}

TEST_F(RecipientDirectoryTest, RecentRecipientsAreEachUsersOwn) {
  signInAs("manager@demo.qorvane.test");
  // A list from before lists were kept per user names nobody's recent people.
  prefs.setString("qor_mail_recent_v1", R"([{"id":"x","name":"Someone Else"}])");
  EXPECT_TRUE(await(directory.recent()).isEmpty());

  await(directory.remember({named("a", "A"), named("b", "B"), named("c", "C")}));
  // Remembering someone again moves them to the front instead of listing them twice: a, b, c
  // becomes b, a, c.
  await(directory.remember({named("b", "B")}));
  EXPECT_EQ(idsOf(await(directory.recent())), (QStringList{"b", "a", "c"}));
  QList<Recipient> many;
  // Thirteen new people meet a limit of twelve. They go ahead of the older entries in the order
  // given, so "0" comes first. The temporary byte array lives until the statement ends, by which
  // time named() has copied its text.
  for (int i = 0; i < 13; ++i) many << named(QByteArray::number(i).constData(), "N");
  await(directory.remember(many));
  const QList<Recipient> kept = await(directory.recent());
  EXPECT_EQ(kept.size(), 12);
  EXPECT_EQ(kept.first().id, "0");

  signInAs("rider@demo.qorvane.test");
  EXPECT_TRUE(await(directory.recent()).isEmpty());
  signOut();
  // With nobody signed in there is no user to keep a list for, so remember() must do nothing and
  // must not fail.
  await(directory.remember({named("a", "A")}));
  EXPECT_TRUE(await(directory.recent()).isEmpty());

  // Unreadable lists read as empty.
  signInAs("manager@demo.qorvane.test");
  for (const char* stored : {"{\"id\":\"a\"}", "not json", "[1, {\"name\":\"no id\"}]"}) {
    // Writes straight into Mara's own slot. It held twelve people from above, so an empty answer
    // shows that the new text was really read and rejected. The three samples are an object where
    // a list belongs, text that is not JSON, and a list whose entries have no usable id.
    prefs.setString(SupabaseRecipientDirectory::recentKey(kMara), QString::fromLatin1(stored));
    EXPECT_TRUE(await(directory.recent()).isEmpty()) << stored;
  }
}

TEST(RecipientModelTest, RolesFromTheBackendAndTheirOrder) {
  // Several stored spellings fold into one role, so a vice-captain counts as captain and an owner
  // as manager. Unknown or empty text gives no role at all, which is not the same as rider.
  const std::pair<const char*, std::optional<RecipientRole>> cases[] = {
      {"captain", RecipientRole::captain},
      {"vice_captain", RecipientRole::captain},
      {"road_captain", RecipientRole::captain},
      {"ds", RecipientRole::ds},
      {"director_sportif", RecipientRole::ds},
      {"directeur_sportif", RecipientRole::ds},
      {"sports_director", RecipientRole::ds},
      {"coach", RecipientRole::coach},
      {"manager", RecipientRole::manager},
      {"deputy_manager", RecipientRole::manager},
      {"owner", RecipientRole::manager},
      {"admin", RecipientRole::admin},
      {"executive_staff", RecipientRole::admin},
      {"rider", RecipientRole::rider},
      {"mechanic", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, role] : cases) EXPECT_EQ(recipientRoleFromServer(QString::fromLatin1(text)), role) << text;
  EXPECT_EQ(recipientRoleText(RecipientRole::ds), "RecipientRole.ds");
}

TEST(RecipientModelTest, ASearchMatchesEveryPieceSomewhere) {
  Recipient ds = named("r1", "Ana Berg", "t1");
  ds.teamName = QStringLiteral("Ravens");
  ds.teamTag = QStringLiteral("RVN");
  ds.role = RecipientRole::ds;
  ds.division = QStringLiteral("Pro Division");
  ds.competition = QStringLiteral("league");
  Recipient zrl = named("r2", "Bo Lund", "t2");
  zrl.competition = QStringLiteral("zrl");
  Recipient hit = named("r3", "Cy Moor");
  hit.zwiftId = 1234567;
  // The query is split at blanks and every piece must match something, whatever its case. "pro
  // league" finds one piece in the division and the other in the competition, while "ds ravens x"
  // fails on the x alone. A blank query matches everybody. A Zwift ID must match in full, so
  // 123456 does not find 1234567, and the role is found by its short label, so "director" misses.
  const std::tuple<const Recipient*, const char*, bool> cases[] = {
      {&ds, "ds ravens", true},  {&ds, "Ravens DS", true}, {&ds, "ds ravens x", false}, {&ds, "  ", true},
      {&ds, "pro league", true}, {&ds, "rvn", true},       {&zrl, "zrl", true},         {&ds, "zrl", false},
      {&hit, "1234567", true},   {&hit, "123456", false},  {&ds, "director", false},
  };
  for (const auto& [r, q, want] : cases) EXPECT_EQ(r->matches(QString::fromLatin1(q)), want) << q;
}

TEST(RecipientModelTest, RankingPutsTheTeamThenRecentThenEveryoneByName) {
  const QList<Recipient> in{named("e", "eve"), named("c", "Cat"),       named("t2", "zed", "T"),
                            named("a", "Abe"), named("t1", "Amy", "T"), named("b", "bob")};
  // Team T comes first by name (Amy, zed), then the recent ones in the order of the recent list (c
  // before a, though Abe sorts before Cat), then the rest by name (bob, eve).
  EXPECT_EQ(idsOf(rankRecipients(in, QStringLiteral("T"), {"c", "a"})), (QStringList{"t1", "t2", "c", "a", "b", "e"}));
  EXPECT_EQ(idsOf(in).first(), "e");  // the input is left alone
}

TEST(RecipientModelTest, TheStoredFormKeepsIdNamePictureAndTeamName) {
  Recipient r = named("r1", "Ana", "t1");
  r.avatarUrl = QStringLiteral("https://x.test/a.png");
  r.teamName = QStringLiteral("Ravens");
  r.role = RecipientRole::coach;
  r.division = QStringLiteral("Pro");
  // Role, team id and division can change while a stored entry lies around. They are not written,
  // and so come back unset instead of stale.
  const auto back = Recipient::fromJson(r.toJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Ana");
  EXPECT_EQ(back->avatarUrl, r.avatarUrl);
  EXPECT_EQ(back->teamName, r.teamName);
  EXPECT_FALSE(back->role);
  EXPECT_FALSE(back->teamId);
  EXPECT_FALSE(back->division);
  // A numeric id is taken as its text and a missing name becomes "Rider". A missing or empty id is
  // different: there is nobody to send to, so the whole entry is refused.
  EXPECT_EQ(Recipient::fromJson(QJsonObject{{"id", 42}})->name, "Rider");
  EXPECT_EQ(Recipient::fromJson(QJsonObject{{"id", 42}})->id, "42");
  EXPECT_FALSE(Recipient::fromJson(QJsonObject{{"id", ""}, {"name", "Nobody"}}));
  EXPECT_FALSE(Recipient::fromJson(QJsonObject{{"name", "Nobody"}}));
}

}  // namespace
}  // namespace qor::test
