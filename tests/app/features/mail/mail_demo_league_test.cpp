// The demo league (tools/run) on the mail screen: both demo accounts read
// their mailboxes from the fake backend's mail procedures, in both palettes,
// narrow and wide (pictures under $QOR_TEST_OUTPUT for a look).
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "lib/backend/rest_result.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/mail/mail_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {
namespace {

// Fills the fake backend with the demo league and opens the mail screen on it. Tests compare what
// the screen shows with rows read straight from the backend's tables, so most expected values
// follow the seed and are not written out here.
class MailDemoLeagueTest : public test::MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    // The demo mailboxes are dated from the real present.
    clock.setNow(fromDateTime(QDateTime::currentDateTimeUtc()));
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    // A fatal failure in SetUp keeps the test body from running, so no test reads a half-filled
    // league.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  }
  // The theme mode outlives a test, and several tests leave it on light.
  void TearDown() override {
    setThemeMode(QorThemeMode::system);
    MailTest::TearDown();
  }
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
  // The screen at `location` in a window of `width`, loaded.
  std::unique_ptr<QWidget> show(const QString& location, int width, MailScreen** screen) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->setAutoFillBackground(true);
    window->resize(width, 860);
    *screen = MailScreen::fromUri(location, service.get());
    // The layout makes the screen a child of the window. The pointer handed out is therefore good
    // only until the caller drops the returned window.
    layout->addWidget(*screen);
    window->show();
    // Waits for both signs, as content may be on show while a load is still running. It is an
    // EXPECT because ASSERT cannot be used in a function that returns a value; after a failure the
    // window is returned all the same.
    EXPECT_TRUE(waitFor([&] { return (*screen)->state() == QorScreen::State::content && !(*screen)->isLoading(); }));
    settle();
    return window;
  }
};

TEST_F(MailDemoLeagueTest, EveryMailTellsTheLeaguesStory) {
  // What a demo mail quotes is what the league's pages show: its stages
  // (number, name, line-up limit), its teams and riders, the terms of its
  // cases, and mails dated no later than now.
  const auto rows = [&](const char* table) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table))) out << v.toObject();
    return out;
  };
  QString season;
  for (const QJsonObject& s : rows("seasons"))
    if (s.value("status").toString() == u"active") season = s.value("id").toString();
  // Holds only the active season's stages, so a stage number used in another season cannot replace
  // the name.
  QHash<int, QString> stageNames;
  // Keyed by stage name, since the mail body that is checked against it gives the name and no id.
  // The limit sits on the line-up board, so each board is joined to its stage first.
  QHash<QString, int> starters;
  for (const QJsonObject& s : rows("stages"))
    if (s.value("season_id") == season) stageNames.insert(s.value("stage_number").toInt(), s.value("name").toString());
  for (const QJsonObject& b : rows("lineup_boards"))
    for (const QJsonObject& s : rows("stages"))
      if (s.value("id") == b.value("stage_id"))
        starters.insert(s.value("name").toString(), b.value("limits").toObject().value("starters").toInt());
  QSet<QString> riders, teams;
  for (const QJsonObject& r : rows("riders")) riders << r.value("display_name").toString();
  for (const QJsonObject& t : rows("teams")) teams << t.value("name").toString();
  // Rows of four tables under one key, the id. The mails' facts point at a case by id alone, so
  // the ids have to differ across these tables.
  QHash<QString, QJsonObject> cases;
  for (const char* table : {"release_requests", "team_applications", "renewal_offers", "transfer_offers"})
    for (const QJsonObject& r : rows(table)) cases.insert(r.value("id").toString(), r);
  const QDateTime now = clock.nowDateTime();
  // Captures the stage number and, where given, the name. "Stage 3 results: Name" yields 3 and
  // "Name"; "Line-up open for Stage 3" yields 3 alone, and the second group then counts as not
  // captured.
  const QRegularExpression stageSubject(
      QStringLiteral("^(?:Stage|Line-up open for Stage|Briefing: Stage|Call-up for "
                     "Stage) (\\d+)(?:(?: results)?[:,] (.+))?$"));
  const QRegularExpression pick(QStringLiteral("^Pick up to (\\d+) starters for (.+) before"));
  // Takes the last number before "LC" with its thousands commas: from "they pay you 1,200 LC" it
  // captures "1,200", which becomes 1200 before it is compared.
  const QRegularExpression money(QStringLiteral("they pay .+ ([\\d,]+) LC"));
  const QList<QJsonObject> mails = rows("mail_items");
  // Keeps the loop below from passing on an empty or much smaller seed.
  ASSERT_GT(mails.size(), 500);
  for (const QJsonObject& m : mails) {
    const QString subject = m.value("subject").toString();
    SCOPED_TRACE(subject.toStdString());
    const QJsonObject facts = m.value("facts").toObject();
    const QJsonObject sender = m.value("sender").toObject();
    EXPECT_LE(QDateTime::fromString(m.value("event_at").toString(), Qt::ISODateWithMs), now);
    if (sender.value("kind").toString() == u"club") {
      EXPECT_TRUE(teams.contains(sender.value("name").toString()));
    }
    // A coach also writes with the kind "rider", but his name need not be among the riders, so he
    // is left out.
    if (sender.value("kind").toString() == u"rider" && sender.value("role").toString() != u"Coach") {
      EXPECT_TRUE(riders.contains(sender.value("name").toString()));
    }
    if (const QRegularExpressionMatch s = stageSubject.match(subject); s.hasMatch()) {
      EXPECT_TRUE(stageNames.contains(s.captured(1).toInt()));
      if (s.hasCaptured(2)) {
        EXPECT_EQ(s.captured(2), stageNames.value(s.captured(1).toInt()));
      }
    }
    // "Debrief: " is nine characters long, so mid(9) leaves the bare stage name.
    if (subject.startsWith(u"Debrief: ")) {
      EXPECT_TRUE(stageNames.values().contains(subject.mid(9)));
    }
    // The number in the text must be the board's limit for the stage named. A name without a board
    // gives 0 and so fails against any other number.
    if (const QRegularExpressionMatch p = pick.match(m.value("body").toString()); p.hasMatch()) {
      EXPECT_EQ(p.captured(1).toInt(), starters.value(p.captured(2)));
    }
    const QString kind = facts.value("kind").toString();
    if (kind == u"stage") {
      EXPECT_EQ(facts.value("name").toString(), stageNames.value(facts.value("stage_number").toInt()));
    }
    if (kind == u"briefing") {
      EXPECT_TRUE(stageNames.values().contains(facts.value("stage_name").toString()));
    }
    if (facts.contains("next_stage")) {
      const QJsonObject next = facts.value("next_stage").toObject();
      EXPECT_EQ(next.value("name").toString(), stageNames.value(next.value("stage_number").toInt()));
    }
    for (const char* who : {"rider_name", "forwarded_by"})
      if (facts.contains(who)) {
        EXPECT_TRUE(riders.contains(facts.value(who).toString()));
      }
    for (const char* id : {"request_id", "application_id"})
      if (facts.contains(id)) {
        // An unknown id gives an empty object; a rider_id in the facts then has nothing to match
        // and the check fails.
        const QJsonObject row = cases.value(facts.value(id).toString());
        EXPECT_EQ(row.value("rider_id"), facts.value("rider_id"));
        if (facts.contains("reason")) {
          EXPECT_EQ(row.value("reason"), facts.value("reason"));
        }
      }
    if (kind == u"renewal" && facts.contains("seasons")) {
      // Compares JSON values and not just digits, so a number on one side and a string on the
      // other would differ.
      EXPECT_EQ(cases.value(facts.value("offer_id").toString()).value("seasons"), facts.value("seasons"));
    }
    if (const QRegularExpressionMatch f = money.match(m.value("body").toString()); f.hasMatch()) {
      EXPECT_EQ(f.captured(1).remove(u',').toInt(),
                cases.value(facts.value("offer_id").toString()).value("offered_fee").toInt());
    }
  }
}

// Each demo mail reads as a league office writes it (never its row's keys)
// and tells its event once in a mailbox: one line-up, briefing, call-up,
// debrief and result mail a stage, one mail a case, no pinned mail twice,
// no League Office notice twice; every row has an id of its own.
TEST_F(MailDemoLeagueTest, EachMailIsWordedAndToldOnce) {
  QSet<QString> ids;
  // Counts tellings under keys of the form user|kind|subject of the event. A second result mail
  // for the same stage in the same mailbox raises its count to 2, and the loop at the end fails
  // with that key.
  QHash<QString, int> events;
  const QSet<QString> stageKinds{"race", "briefing", "callup", "debrief", "result"};
  for (const QJsonValue& v : backend.table(QStringLiteral("mail_items"))) {
    const QJsonObject m = v.toObject();
    const QString subject = m.value("subject").toString();
    SCOPED_TRACE(subject.toStdString());
    const QString key = m.value("case_key").toString();
    const QString id = m.value("id").toString();
    EXPECT_FALSE(ids.contains(id)) << "id " << id.toStdString();
    ids.insert(id);
    for (const char* field : {"subject", "preview", "body"}) {
      const QString words = m.value(QLatin1String(field)).toString();
      EXPECT_FALSE(words.contains(key) || words.startsWith(u"Mail ") || words.startsWith(u"Preview of ") ||
                   words.startsWith(u"Body of "))
          << field << ": " << words.toStdString();
    }
    EXPECT_FALSE(m.value("body").toString().isEmpty());
    // This notice has to be about what its subject says, so its body must name the calendar and
    // not the rules.
    if (subject == u"Season calendar updated") {
      EXPECT_TRUE(m.value("body").toString().contains(u"calendar"));
      EXPECT_FALSE(m.value("body").toString().contains(u"rules"));
    }
    const QString user = m.value("rider_id").toString();
    const QJsonObject facts = m.value("facts").toObject();
    const QString tag = m.value("kind_tag").toString();
    QString stage = facts.value("stage_id").toString();
    // Not every mail has the stage id in its facts. The route serves instead: "/stage/" is seven
    // characters long, so "/stage/abc" gives "abc".
    if (stage.isEmpty() && m.value("route").toString().startsWith(u"/stage/")) stage = m.value("route").toString().mid(7);
    // Mails the user sent have had their id and wording checked above, but are not counted, so
    // they cannot make an event look told twice.
    if (m.value("sent").toBool()) continue;
    if (stageKinds.contains(tag) && !stage.isEmpty()) ++events[user + u'|' + tag + u'|' + stage];
    // The facts' kind is part of the key, so two different kinds of mail about the same offer do
    // not count against each other.
    if (facts.contains("offer_id"))
      ++events[user + u'|' + facts.value("kind").toString() + u'|' + facts.value("offer_id").toString()];
    if (m.value("starred").toBool()) ++events[user + QStringLiteral("|pinned|") + subject];
    // The League Office tells each of its notices once.
    if (m.value("sender").toObject().value("kind").toString() == u"league_office")
      ++events[user + QStringLiteral("|office|") + m.value("body").toString()];
  }
  for (auto it = events.begin(); it != events.end(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

// The rider's Needs you holds his open renewal once, with its salary; and the
// mail rows change only through the mail procedures: a reader's own patch
// over REST is refused and changes no row.
TEST_F(MailDemoLeagueTest, TheRidersNeedsYouHoldsHisRenewalOnceAndTheMailRowsTakeNoPatch) {
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  MailScreen* screen = nullptr;
  std::unique_ptr<QWidget> window = show(QStringLiteral("/mail?folder=action"), 1280, &screen);
  // Collects keys instead of counting, so a failure can print which renewals were found. The
  // ASSERT on exactly one also makes first() below valid.
  QStringList renewals;
  for (const MailListItem& row : screen->rows())
    if (row.kindTag && row.kindTag->id() == u"renewal") renewals << row.caseKey;
  ASSERT_EQ(renewals.size(), 1) << renewals.join(u' ').toStdString();
  const std::optional<MailItem> renewal = test::run(service->item(renewals.first()), &clock);
  ASSERT_TRUE(renewal && renewal->facts);
  EXPECT_GT(renewal->facts->value("salary").toInt(), 0);

  // The whole table is kept and compared afterwards, so a change to any other row would be noticed
  // too.
  const QJsonArray before = backend.table(QStringLiteral("mail_items"));
  // qor::settle returns the failure as a value where a plain await would throw. The qualified name
  // is needed because the fixture has a settle() of its own.
  Settled<backend::RestResult> patched = test::run(qor::settle(SupabaseService::client()
                                                                   .from(QStringLiteral("mail_items"))
                                                                   .update(QJsonObject{{"starred", true}})
                                                                   .eq(QStringLiteral("case_key"), QStringLiteral("race:card-stage-0"))
                                                                   .select(QStringLiteral("rider_id"))
                                                                   .execute()),
                                                   &clock);
  ASSERT_TRUE(patched.failure);
  // 42501 is PostgreSQL's code for insufficient privilege, so the patch must fail for lack of
  // rights and not for a malformed request.
  EXPECT_EQ(withException<Error>(patched.failure, [](const Error& e) { return e.code(); }, QString()),
            QStringLiteral("42501"));
  EXPECT_EQ(backend.table(QStringLiteral("mail_items")), before);
}

// One result mail a raced stage in each demo inbox, telling the stage's
// result as its rows hold it: the winner of the demo team's division and the
// jersey leaders after the stage (Stage 3: Pavel Keller first and in all three).
TEST_F(MailDemoLeagueTest, EachRacedStageHasOneResultMailWithItsRowsResult) {
  const auto rows = [&](const char* table) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table))) out << v.toObject();
    return out;
  };
  const QString harbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
  // The division is looked up for the active season, so the season has to be found first.
  QString season, division;
  for (const QJsonObject& s : rows("seasons"))
    if (s.value("status").toString() == u"active") season = s.value("id").toString();
  for (const QJsonObject& e : rows("team_division_enrollments"))
    if (e.value("team_id").toString() == harbour && e.value("season_id").toString() == season)
      division = e.value("division_id").toString();
  QHash<QString, QString> names;
  for (const QJsonObject& r : rows("riders")) names.insert(r.value("id").toString(), r.value("display_name").toString());
  // Checked against 3 at the end; without it the test would pass if no stage counted as completed.
  int raced = 0;
  for (const QJsonObject& stage : rows("stages")) {
    if (stage.value("season_id").toString() != season || stage.value("status").toString() != u"completed") continue;
    ++raced;
    const QString id = stage.value("id").toString();
    const QString subject = QStringLiteral("Stage %1 results: %2")
                                .arg(stage.value("stage_number").toInt())
                                .arg(stage.value("name").toString());
    SCOPED_TRACE(subject.toStdString());
    // Each division can have its own first place in a stage, so the division must match as well as
    // the position; otherwise the last row read would decide.
    QString winner;
    for (const QJsonObject& r : rows("stage_results"))
      if (r.value("stage_id").toString() == id && r.value("division_id").toString() == division &&
          r.value("position").toInt() == 1)
        winner = names.value(r.value("rider_id").toString());
    // Jersey to leader's name, as one object. Compared whole with what the mail tells, so a jersey
    // too many or too few fails just as a wrong name does.
    QJsonObject leaders;
    for (const QJsonObject& j : rows("jersey_standings"))
      if (j.value("after_stage_id").toString() == id && j.value("division_id").toString() == division &&
          j.value("position").toInt() == 1)
        leaders.insert(j.value("jersey").toString(), names.value(j.value("rider_id").toString()));
    // One stage is checked against fixed names. The comparisons below only set two parts of the
    // seed against each other and would also hold if both were empty.
    if (stage.value("stage_number").toInt() == 3) {
      EXPECT_EQ(winner, "Pavel Keller");
      EXPECT_EQ(leaders, (QJsonObject{{"yellow", "Pavel Keller"}, {"green", "Pavel Keller"}, {"red", "Pavel Keller"}}));
    }
    for (const char* user : {"60000000-0000-4000-8000-000000000001", "60000000-0000-4000-8000-000000000002"}) {
      SCOPED_TRACE(user);
      int mails = 0;
      for (const QJsonObject& m : rows("mail_items")) {
        if (m.value("rider_id").toString() != QLatin1String(user) || m.value("subject").toString() != subject) continue;
        ++mails;
        const QJsonObject results = m.value("facts").toObject().value("results").toObject();
        // at(0) on an empty podium gives an undefined value and so an empty name, which fails
        // against a real winner without a check of the size.
        EXPECT_EQ(results.value("podium").toArray().at(0).toObject().value("name").toString(), winner);
        // The mail keeps an object for each jersey; only the name is taken from it, to get the
        // same shape as `leaders`.
        QJsonObject told;
        const QJsonObject jerseys = results.value("jersey_leaders").toObject();
        for (auto it = jerseys.begin(); it != jerseys.end(); ++it)
          told.insert(it.key(), it.value().toObject().value("name"));
        EXPECT_EQ(told, leaders);
      }
      EXPECT_EQ(mails, 1);
    }
  }
  EXPECT_EQ(raced, 3);
}

// The Messages folder lists each conversation under the other rider's name
// over its newest message (the own one marked "You: "), not the name again.
TEST_F(MailDemoLeagueTest, TheMessagesFolderShowsEachConversationsNewestMessage) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  const QString me = SupabaseService::currentUser()->id;
  QHash<QString, QJsonObject> newest;
  for (const QJsonValue& v : backend.table(QStringLiteral("messages"))) {
    const QJsonObject m = v.toObject();
    // Deleted messages and replies inside a thread do not count as the newest. A missing key is
    // undefined and not null in Qt, so a row has to carry both columns as null to be taken.
    if (!m.value("deleted_at").isNull() || !m.value("thread_parent_id").isNull()) continue;
    const QString id = m.value("conversation_id").toString();
    // The times are compared as text, which gives the right order as long as they are written in
    // one format. With equal times the later row wins.
    if (!newest.contains(id) || m.value("created_at").toString() >= newest[id].value("created_at").toString())
      newest.insert(id, m);
  }
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (int width : {600, 900, 1400}) {
      SCOPED_TRACE(width);
      MailScreen* screen = nullptr;
      std::unique_ptr<QWidget> window = show(QStringLiteral("/mail?folder=messages"), width, &screen);
      ui::PaintedList* list = screen->list();
      ASSERT_NE(list, nullptr);
      int conversations = 0;
      for (int i = 0; i < list->model()->count(); ++i) {
        // The model holds other rows besides mails, day captions for one; the cast gives null for
        // them and they are passed over.
        const auto* row = dynamic_cast<const MailRowItem*>(list->model()->row(i));
        if (!row || !row->item().isConversation()) continue;
        ++conversations;
        const MailListItem& item = row->item();
        SCOPED_TRACE(item.sender.name.toStdString());
        const QJsonObject last = newest.value(item.conversationId().value_or(QString()));
        ASSERT_FALSE(last.isEmpty());
        // The list shows one line, so line breaks and runs of spaces become single spaces. An own
        // message "See you\nthere" must read "You: See you there".
        const QString body = last.value("body").toString().simplified();
        EXPECT_EQ(item.subject, last.value("sender_id").toString() == me ? QStringLiteral("You: ") + body : body);
        EXPECT_NE(item.subject, item.sender.name);
      }
      // Makes sure that the loop really compared something at this width.
      EXPECT_GE(conversations, 2);
      test::grabToPng(window.get(), QStringLiteral("mail-messages-%1-%2")
                                        .arg(mode == QorThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                        .arg(width));
    }
  }
}

TEST_F(MailDemoLeagueTest, BothAccountsReadTheirMailInBothPalettes) {
  struct Account {
    const char* email;
    const char* name;
  };
  for (const Account& account : {Account{"manager@demo.qorvane.test", "manager"},
                                 Account{"rider@demo.qorvane.test", "rider"}}) {
    SCOPED_TRACE(account.email);
    signInAs(QString::fromLatin1(account.email));
    // The cache is one shared instance, so it is emptied before the next account reads its own
    // mailbox.
    MailCache::instance().clear();
    for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
      setThemeMode(mode);
      QorPaletteScope scope;
      const QString palette = mode == QorThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
      MailScreen* screen = nullptr;
      std::unique_ptr<QWidget> wide = show(QStringLiteral("/mail"), 1280, &screen);
      // Hundreds of mails: a full first page, more to load, pinned ones above, unread counted.
      EXPECT_EQ(screen->rows().size(), MailScreen::kPage);
      EXPECT_TRUE(screen->hasMore());
      EXPECT_FALSE(screen->pinned().isEmpty());
      EXPECT_GT(screen->counts().unread, 0);
      // A copy, because it is opened again in the narrow window after this screen and its rows are
      // gone.
      const MailListItem first = screen->visibleRows().first();
      screen->open(first);
      // The pane may not be there yet, so the pointer is tested before its mail.
      ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
      settle();
      EXPECT_NE(wide->findChild<QLabel*>(QStringLiteral("mail-detail-subject")), nullptr);
      test::grabToPng(wide.get(), QStringLiteral("mail-%1-%2-1280").arg(QString::fromLatin1(account.name), palette));
      // Takes the screen with it; `screen` must not be used until the next show() has set it
      // again.
      wide.reset();

      // The narrow window is grabbed twice, first as the list and then with the mail open.
      std::unique_ptr<QWidget> narrow = show(QStringLiteral("/mail"), 480, &screen);
      EXPECT_EQ(screen->rows().size(), MailScreen::kPage);
      test::grabToPng(narrow.get(), QStringLiteral("mail-%1-%2-480").arg(QString::fromLatin1(account.name), palette));
      screen->open(first);
      ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
      settle();
      test::grabToPng(narrow.get(),
                      QStringLiteral("mail-%1-%2-480-open").arg(QString::fromLatin1(account.name), palette));
      narrow.reset();

      std::unique_ptr<QWidget> medium = show(QStringLiteral("/mail?folder=action"), 860, &screen);
      test::grabToPng(medium.get(), QStringLiteral("mail-%1-%2-860-action").arg(QString::fromLatin1(account.name), palette));
    }
    signOut();
  }
}

TEST_F(MailDemoLeagueTest, ArchivingAPinnedMailTakesItOutOfTheInboxsPinnedSection) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  MailCache::instance().clear();
  MailScreen* screen = nullptr;
  std::unique_ptr<QWidget> window = show(QStringLiteral("/mail"), 1280, &screen);
  ASSERT_FALSE(screen->pinned().isEmpty());
  // Copied before the click, since archiving changes the list it comes from; its case key is what
  // the later searches look for.
  const MailListItem pin = screen->pinned().first();
  screen->open(pin);
  ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
  settle();
  auto* archive = test::findShown<QPushButton>(window.get(), QStringLiteral("mail-detail-archive"));
  ASSERT_NE(archive, nullptr);
  archive->click();
  const auto held = [&](const QList<MailListItem>& rows) {
    return std::any_of(rows.begin(), rows.end(), [&](const MailListItem& r) { return r.caseKey == pin.caseKey; });
  };
  // Waits for the load to end as well, so the check below does not read rows that are about to be
  // replaced.
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && !held(screen->pinned()); }));
  // The mail must leave the inbox altogether and not slip from the pinned section into the
  // ordinary rows.
  EXPECT_FALSE(held(screen->visibleRows()));
  // Still pinned, now in Archive.
  screen->go(MailFolder::archive);
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && held(screen->rows()); }));
  // The wait above ended only once the row was in the list, so the search finds it and its result
  // may be dereferenced.
  EXPECT_TRUE(std::find_if(screen->rows().begin(), screen->rows().end(), [&](const MailListItem& r) {
                return r.caseKey == pin.caseKey;
              })->starred);
  window.reset();
  signOut();
}

// "Load more" adds the page under the rows already shown: the same list,
// scrolled where it was, the same row selected, the new rows after the old
// with a day caption only where the day changes. The manager's mailbox gets
// 120 more mails through the backend, a day and three weeks old.
TEST_F(MailDemoLeagueTest, LoadMoreAddsToTheListInPlaceAndKeepsThePlaceAndTheSelection) {
  const QString manager = QStringLiteral("60000000-0000-4000-8000-000000000001");  // the seed's manager
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Two batches on different days, so the added pages run across changes of day and the captions
  // are put to the test. With 120 more mails there is enough left for two presses.
  addMails(manager, 60, QStringLiteral("a"), now.addDays(-1));
  addMails(manager, 60, QStringLiteral("b"), now.addDays(-21));
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  MailCache::instance().clear();
  MailScreen* screen = nullptr;
  std::unique_ptr<QWidget> window = show(QStringLiteral("/mail"), 1280, &screen);
  // A QPointer turns null if the list is destroyed. A new list that happened to get the same
  // address could then not pass for the old one.
  QPointer<ui::PaintedList> list = screen->list();
  ASSERT_NE(list, nullptr);
  // Keys of all model rows, captions included, in the order shown; the checks on place and order
  // compare these lists.
  const auto rowKeys = [&] {
    QStringList keys;
    for (int i = 0; i < list->model()->count(); ++i) keys << list->model()->row(i)->key();
    return keys;
  };
  // "mail-row-" is nine characters long, so mid(9) leaves the case key, which can be compared with
  // the screen's own rows.
  const auto mailKeys = [](const QStringList& keys) {
    QStringList out;
    for (const QString& k : keys)
      if (k.startsWith(QStringLiteral("mail-row-"))) out << k.mid(9);
    return out;
  };
  const auto keysOf = [](const QList<MailListItem>& rows) {
    QStringList out;
    for (const MailListItem& r : rows) out << r.caseKey;
    return out;
  };
  // The second press works on a list that has already grown once, where a wrong offset from the
  // first would show.
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    const QStringList before = rowKeys();
    const qsizetype loaded = screen->rows().size();
    // A mail row near the end (day captions sit between them).
    int near = int(before.size()) - 3;
    while (near > 0 && !before.value(near).startsWith(QStringLiteral("mail-row-"))) --near;
    list->setCurrentIndex(near);
    const QString selected = before.value(list->currentIndex());
    ASSERT_TRUE(selected.startsWith(QStringLiteral("mail-row-")));
    // There must be room to scroll, or the position set next would be cut to 0 and prove nothing.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 200);
    // Stops 40 pixels short of the end. A list that jumps to the top and one that follows its new
    // end would both change this value.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - 40);
    const int at = list->verticalScrollBar()->value();

    auto* more = test::findShown<QPushButton>(window.get(), QStringLiteral("mail-load-more"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->rows().size() > loaded; }));
    settle();

    ASSERT_EQ(screen->list(), list.data()) << "the list is not built again";
    EXPECT_EQ(list->verticalScrollBar()->value(), at);
    EXPECT_EQ(rowKeys().value(list->currentIndex()), selected);
    const QStringList after = rowKeys();
    // The old rows must be an unchanged beginning of the new list: nothing inserted among them, no
    // caption moved.
    EXPECT_EQ(after.mid(0, before.size()), before);
    EXPECT_LE(screen->rows().size() - loaded, 50);
    // Every loaded mail once, in order: the pinned ones, then the rest, the new after the old.
    EXPECT_EQ(mailKeys(after), keysOf(screen->pinned()) + keysOf(screen->visibleRows()));
    QStringList captions;
    for (const QString& k : after)
      if (k.startsWith(QStringLiteral("mail-group-"))) captions << k;
    // A set drops repeats, so three captions with one of them twice would compare 3 with 2.
    EXPECT_EQ(captions.size(), QSet<QString>(captions.begin(), captions.end()).size()) << "one caption a day";
    // The button has to be there exactly while more can be loaded, so it must vanish with the last
    // page.
    EXPECT_EQ(test::findShown<QPushButton>(window.get(), QStringLiteral("mail-load-more")) != nullptr,
              screen->hasMore());
  }
  window.reset();
  signOut();
}

// The result mail's Full classification, opened, shows every rider of the
// team in a row of its own (place, name, points apart), under a podium at
// its full height, at every width and in both palettes.
TEST_F(MailDemoLeagueTest, TheOpenedFullClassificationShowsEveryRowUnderAWholePodium) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  const QString me = SupabaseService::currentUser()->id;
  // The loop takes the user's last result mail with at least six team riders, so the
  // classification has enough rows to overlap or be cut off. `riders` is emptied on each match, so
  // it belongs to the mail whose key is kept.
  QString caseKey;
  QStringList riders;
  for (const QJsonValue& v : backend.table(QStringLiteral("mail_items"))) {
    const QJsonObject m = v.toObject();
    const QJsonArray team = m.value("facts").toObject().value("results").toObject().value("team_riders").toArray();
    if (m.value("rider_id").toString() != me || m.value("kind_tag").toString() != u"result" || team.size() < 6) continue;
    caseKey = m.value("case_key").toString();
    riders.clear();
    for (const QJsonValue& r : team) riders << r.toObject().value("name").toString();
  }
  ASSERT_FALSE(caseKey.isEmpty());
  // Case keys contain a colon, as in "result:card-result-", so the key is percent-encoded before
  // it goes into the query.
  const QString location = QStringLiteral("/mail?case=") + QString::fromLatin1(QUrl::toPercentEncoding(caseKey));
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    const QString palette = mode == QorThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    for (const int width : {600, 900, 1400}) {
      SCOPED_TRACE(width);
      MailCache::instance().clear();
      MailScreen* screen = nullptr;
      std::unique_ptr<QWidget> window = show(location, width, &screen);
      ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
      settle();
      auto* fold = window->findChild<QorCollapsibleSection*>(QStringLiteral("mail-fold-classification"));
      ASSERT_NE(fold, nullptr);
      // A click on the header toggles the section, so it is clicked only when the section is still
      // closed.
      if (!fold->isOpen()) QTest::mouseClick(fold->header(), Qt::LeftButton);
      // Gives the opening a second of virtual time, so the sizes below are measured when it has
      // come to rest.
      clock.advance(std::chrono::seconds(1));
      settle();
      ASSERT_TRUE(fold->isOpen());
      // Every rider's row lies whole inside the fold, apart from the others.
      QList<QRect> taken;
      for (const QString& name : riders) {
        SCOPED_TRACE(name.toStdString());
        QLabel* label = nullptr;
        // The row is found through the label that shows the rider's name; if the name stands there
        // more than once, the last label is taken.
        for (QLabel* l : fold->findChildren<QLabel*>())
          if (l->text() == name) label = l;
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisibleTo(fold));
        QWidget* row = label->parentWidget();
        // In the fold's coordinates, so the boxes of different rows can be compared with each
        // other and with the fold.
        const QRect box(row->mapTo(fold, QPoint(0, 0)), row->size());
        EXPECT_TRUE(fold->rect().contains(box)) << "row cut off";
        // A row may not be squeezed to make room: at least 48 pixels, or more where its content
        // asks for more.
        EXPECT_GE(row->height(), std::max(48, row->minimumSizeHint().height()));
        for (const QRect& other : taken) EXPECT_FALSE(box.intersects(other)) << "rows overlap";
        taken << box;
        // The other labels of the row, such as place and points, must not run into the name; this
        // is most likely at width 600.
        for (QLabel* l : row->findChildren<QLabel*>())
          if (l != label && l->isVisibleTo(row)) {
            EXPECT_FALSE(l->geometry().intersects(label->geometry())) << l->text().toStdString();
          }
      }
      QWidget* podium = window->findChild<QWidget*>(QStringLiteral("mail-podium"));
      ASSERT_NE(podium, nullptr);
      EXPECT_GE(podium->height(), podium->minimumSizeHint().height());
      // A fixed floor of 218 pixels beside the check against the hint, which alone would let a
      // podium with too small a hint pass.
      EXPECT_GE(podium->height(), 186 + 32);
      test::grabToPng(window.get(), QStringLiteral("mail-result-classification-%1-%2").arg(palette).arg(width));
    }
  }
}

TEST_F(MailDemoLeagueTest, CardMailsOpenWithTheirCardsInBothPalettesNarrowAndWide) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  MailCache::instance().clear();
  struct Card {
    const char* kind;
    const char* tag;
    const char* key;
  };
  // `tag` starts the case key, `kind` goes into the rest of it and into the picture's name, and
  // `key` is the object name of the card that the opened mail has to show.
  const Card cards[] = {{"result", "result", "mail-facts-stage"},
                        {"debrief", "debrief", "mail-facts-debrief"},
                        {"renewal", "renewal", "mail-facts-renewal"},
                        {"application", "application", "mail-facts-application"}};
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    const QString palette = mode == QorThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    for (const Card& c : cards) {
      SCOPED_TRACE(c.kind);
      // The open renewal's mail is its case's own.
      const QString key = QLatin1String(c.kind) == u"renewal"
                              ? QStringLiteral("renewal_offers:")
                              : QString::fromLatin1(c.tag) + QStringLiteral(":card-") + QString::fromLatin1(c.kind) + u'-';
      // For the debrief card the prefix looked for is "debrief:card-debrief-", for the renewal it
      // is "renewal_offers:". If several mails fit, the last one is opened.
      QString caseKey;
      for (const QJsonValue& v : backend.table(QStringLiteral("mail_items"))) {
        const QString k = v.toObject().value(QStringLiteral("case_key")).toString();
        // The id of the manager who is signed in ends in 0001; the same case may have a mail in
        // another rider's box, which this account would not open.
        if (k.startsWith(key) && v.toObject().value(QStringLiteral("rider_id")).toString().endsWith(QStringLiteral("0001")))
          caseKey = k;
      }
      ASSERT_FALSE(caseKey.isEmpty());
      const QString location = QStringLiteral("/mail?case=") + QString::fromLatin1(QUrl::toPercentEncoding(caseKey));
      for (const int width : {1280, 480}) {
        MailScreen* screen = nullptr;
        std::unique_ptr<QWidget> window = show(location, width, &screen);
        // The card is built from the opened mail, so it can only be looked for once the pane has
        // its mail.
        ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
        settle();
        EXPECT_NE(window->findChild<QWidget*>(QLatin1String(c.key)), nullptr);
        test::grabToPng(window.get(), QStringLiteral("mail-card-%1-%2-%3").arg(QLatin1String(c.kind), palette).arg(width));
      }
    }
  }
}

}  // namespace
}  // namespace qor
