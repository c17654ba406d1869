/*
 * Checks how unsent letters are kept for each user, and how one draft is stored as JSON and shown
 * as a headline. The fixture signs in a demo user and clears the shared ComposeDrafts instance
 * before and after each test, because that instance outlives a single test. Tests save through it,
 * or put raw text under the user's prefs key, and then load again to see what survives. The last
 * two tests look at a draft by itself.
 */
#include "app/features/mail_compose/mail_compose_api.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace qor::test {
namespace {

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");

Recipient named(const char* id, const char* name) {
  Recipient r;
  r.id = QString::fromLatin1(id);
  r.name = QString::fromLatin1(name);
  return r;
}

// The minute becomes part of savedAt, so drafts made in a loop get distinct, rising times from
// 10:00 UTC. It must stay within 0 to 59, or QTime is invalid.
ComposeDraft draft(const QString& id, const char* text, int minute = 0) {
  ComposeDraft d;
  d.id = id;
  d.text = QString::fromLatin1(text);
  d.savedAt = QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC);
  return d;
}

QStringList idsOf(const QList<ComposeDraft>& list) {
  QStringList out;
  for (const ComposeDraft& d : list) out << d.id;
  return out;
}

class ComposeDraftsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    drafts().clear();
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    drafts().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  ComposeDrafts& drafts() { return ComposeDrafts::instance(); }
  QString stored() const { return prefs.getString(ComposeDrafts::prefsKey(kMara)).value_or(QString()); }
};

TEST_F(ComposeDraftsTest, DraftsAreEachUsersOwnAndFollowAUserChange) {
  // Drafts from before they were kept per user are shown to nobody.
  prefs.setString("qor_mail_drafts_v1", R"([{"id":"old","text":"someone's letter"}])");
  EXPECT_TRUE(await(drafts().load()).isEmpty());
  await(drafts().save(draft("d1", "Mara's letter")));

  signInAs("rider@demo.qorvane.test");
  EXPECT_TRUE(await(drafts().load()).isEmpty());
  EXPECT_FALSE(drafts().byId("d1"));
  await(drafts().save(draft("d2", "Tomas's letter")));

  // Coming back finds d1 and not d2, so the rider's save neither replaced nor joined Mara's list.
  signInAs("manager@demo.qorvane.test");
  EXPECT_EQ(idsOf(await(drafts().load())), QStringList{"d1"});
  run(SupabaseService::client().auth().signOut());
  EXPECT_TRUE(await(drafts().load()).isEmpty());
}

TEST_F(ComposeDraftsTest, AnUnreadableDraftIsSkippedAndTheStoredTextIsKeptAsideBeforeTheFirstWrite) {
  struct Case {
    const char* name;
    const char* stored;
    QStringList loaded;
  };
  // In the first case only "a" loads: b has a number as subject, 7 is no object, the next id is a
  // number and c has a boolean audience. One bad entry does not cost the good one beside it, while
  // text that is no JSON array loads as nothing.
  const Case cases[] = {
      {"ill-typed fields",
       R"([{"id":"a","text":"kept","saved_at":"2026-03-01T10:00:00Z"},{"id":"b","subject":5},7,{"id":3},{"id":"c","audience":true}])",
       {"a"}},
      {"no JSON", "[{\"id\":\"a\",", {}},
      {"no array", R"({"id":"a"})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drafts().clear();
    // Leftovers of the previous case must go, so that a copy it set aside cannot affect this one.
    for (const QString& key : prefs.keys("qor_mail_drafts_v1")) prefs.remove(key);
    prefs.setString(ComposeDrafts::prefsKey(kMara), QString::fromLatin1(c.stored));
    LogCapture logs;
    EXPECT_EQ(idsOf(await(drafts().load())), c.loaded);
    EXPECT_TRUE(logs.contains(u"[ComposeDrafts] "));
    await(drafts().save(draft("n", "new")));
    EXPECT_EQ(prefs.getString(ComposeDrafts::prefsKey(kMara) + "_unread"), QString::fromLatin1(c.stored));
    // The new draft comes first and the readable old ones follow: "n", "a" in the first case, "n"
    // alone in the others.
    QStringList wanted{"n"};
    wanted << c.loaded;
    EXPECT_EQ(idsOf(await(drafts().load())), wanted);
  }
}

TEST_F(ComposeDraftsTest, SavingKeepsTheNewestTwentyAndEmptyDraftsAreRemoved) {
  await(drafts().load());
  // Saves d0 to d20, one more than is kept, so d0 with the earliest time drops out.
  for (int i = 0; i < 21; ++i) await(drafts().save(draft(QStringLiteral("d%1").arg(i), "x", i)));
  QList<ComposeDraft> list = await(drafts().load());
  EXPECT_EQ(list.size(), 20);
  EXPECT_EQ(list.first().id, "d20");
  EXPECT_FALSE(drafts().byId("d0"));

  // Saving a known id replaces its draft and moves it to the front, so the count stays at 20.
  await(drafts().save(draft("d5", "again", 59)));
  EXPECT_EQ(drafts().drafts().first().id, "d5");
  EXPECT_EQ(drafts().drafts().size(), 20);

  // Only whitespace as text counts as empty, even with a template and terms chosen, so this save
  // removes d5.
  ComposeDraft blank = draft("d5", "  \n ");
  blank.templ = ComposeTemplate::contractOffer;
  blank.terms.seasons = 4;
  await(drafts().save(blank));
  EXPECT_FALSE(drafts().byId("d5"));
  EXPECT_EQ(drafts().drafts().size(), 19);

  // The spy is set up after the earlier writes and counts from here: a call that changes nothing
  // must not write to prefs.
  QSignalSpy writes(&prefs, &Prefs::changed);
  await(drafts().remove("no-such-draft"));
  await(drafts().save(draft("never-stored", "")));
  EXPECT_EQ(writes.count(), 0);

  // What is written reads back the same, in the order saved.
  const QStringList before = idsOf(drafts().drafts());
  // This drops only what is held in memory; the load after it must find the 19 drafts in prefs.
  drafts().clear();
  EXPECT_EQ(idsOf(await(drafts().load())), before);
}

TEST_F(ComposeDraftsTest, TheStoredFormReadsBackWithDefaultsForMissingKeys) {
  ComposeDraft d = draft("a", "Hello");
  d.to = {named("r1", "Ana")};
  d.caseKey = QStringLiteral("case-7");
  d.failed = true;
  const QJsonObject json = d.toJson();
  EXPECT_EQ(json.keys().size(), 10);
  const auto back = ComposeDraft::fromJson(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->caseKey, "case-7");
  EXPECT_TRUE(back->failed);
  EXPECT_EQ(back->savedAt, d.savedAt);
  EXPECT_EQ(back->to.first().name, "Ana");

  // The text "true" is not a boolean, so failed stays false instead of making the draft
  // unreadable. A missing time becomes the fixture clock's current time.
  const auto bare = ComposeDraft::fromJson(QJsonObject{{"id", "b"}, {"failed", "true"}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->templ, ComposeTemplate::message);
  EXPECT_EQ(bare->audience, "team");
  EXPECT_FALSE(bare->caseKey);
  EXPECT_FALSE(bare->failed);
  EXPECT_EQ(bare->savedAt, clock.nowDateTime());
  EXPECT_FALSE(bare->toJson().contains("case"));
}

// Recipient names win over the template label. The trimmed subject, or else the first line of the
// text after leading blanks, follows the dot; with neither, the label stands alone.
TEST(ComposeDraftHeadlineTest, NamesOrLabelThenSubjectOrFirstLine) {
  ComposeDraft two;
  two.to = {named("a", "Ana"), named("b", "Bo")};
  two.text = QStringLiteral("\n Dear both,\nsee you");
  EXPECT_EQ(two.headline(), "Ana, Bo · Dear both,");
  ComposeDraft callUp;
  callUp.templ = ComposeTemplate::callUp;
  EXPECT_EQ(callUp.headline(), "Race call-up");
  ComposeDraft office;
  office.subject = QStringLiteral("  Rules  ");
  office.text = QStringLiteral("Body");
  EXPECT_EQ(office.headline(), composeTemplateLabel(ComposeTemplate::message) + QStringLiteral(" · Rules"));
}

}  // namespace
}  // namespace qor::test
