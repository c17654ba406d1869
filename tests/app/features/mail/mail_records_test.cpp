/*
 * Feeds short JSON literals to the mail record parsers and checks the typed values that come out,
 * then checks the day, expiry and status wording built from such records. The parsing tests need
 * no clock. The formatting functions such as mailTime take no current time as an argument, so
 * their fixture sets a controlled clock first and the expected strings hold on whatever day the
 * tests run. Table-driven tests put the input in a trace, so a failure names the row it came from.
 */
#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/models/mail_time.h"

#include "lib/base/clock.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that is not a JSON object gives an empty object, not an error. A typo in a literal
// therefore shows up as every field being absent.
QJsonObject parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Builds a fresh valid row on each call, so a test can spoil one field and know that field caused
// the result.
QJsonObject listRow() {
  return parse(R"({"kind":"mail","case_key":"transfer_offers:1","id":1,"subject":"Hi"})");
}

TEST(MailRecordsTest, CaseKeyIsTheOneStrictField) {
  QJsonObject missing = listRow();
  missing.remove("case_key");
  EXPECT_ANY_THROW(MailListItem::fromRow(missing));
  QJsonObject number = listRow();
  // A number is refused here, although id accepts one and turns 42 into "42".
  number.insert("case_key", 7);
  EXPECT_ANY_THROW(MailListItem::fromRow(number));
  EXPECT_ANY_THROW(MailItem::fromJson(parse(R"({"subject":"x"})")));
  // Every other field is lenient: a wrong kind reads as absent.
  QJsonObject lenient = listRow();
  // Subject does not convert numbers: 12 becomes an empty string, not "12". Category falls back to
  // its default, "team".
  lenient.insert("subject", 12);
  lenient.insert("category", false);
  const MailListItem row = MailListItem::fromRow(lenient);
  EXPECT_EQ(row.subject, "");
  EXPECT_EQ(row.category, "team");
}

TEST(MailRecordsTest, ListRowFieldsReadByTheirRules) {
  struct Case {
    const char* json;
    std::function<void(const MailListItem&)> check;
  };
  // Kind is matched by case, so "Conversation" is not a conversation. In a label list the number 1
  // becomes "1", but a bare string is not taken as a list of one. An action hint with the unknown
  // state "later" is dropped whole.
  const std::vector<Case> cases = {
      {R"({"case_key":"k","kind":"Conversation"})", [](const MailListItem& r) { EXPECT_FALSE(r.isConversation()); }},
      {R"({"case_key":"conversation:abc","kind":"conversation"})",
       [](const MailListItem& r) { EXPECT_EQ(r.conversationId(), "abc"); }},
      {R"({"case_key":"k"})",
       [](const MailListItem& r) {
         EXPECT_EQ(r.category, "team");
         // A row without a time gets the epoch, millisecond 0.
         EXPECT_EQ(r.eventAt.toMSecsSinceEpoch(), 0);
       }},
      {R"({"case_key":"k","starred":"true","unread":1})",
       [](const MailListItem& r) {
         // Flags need a real JSON boolean; neither the string "true" nor the number 1 switches one
         // on.
         EXPECT_FALSE(r.starred);
         EXPECT_FALSE(r.unread);
       }},
      {R"({"case_key":"k","labels":[1,"b"]})", [](const MailListItem& r) { EXPECT_EQ(r.labels, QStringList({"1", "b"})); }},
      {R"({"case_key":"k","labels":"b"})", [](const MailListItem& r) { EXPECT_TRUE(r.labels.isEmpty()); }},
      {R"({"case_key":"k","id":42})", [](const MailListItem& r) { EXPECT_EQ(r.id, "42"); }},
      {R"({"case_key":"k","action_hint":{"state":"later"}})",
       [](const MailListItem& r) { EXPECT_FALSE(r.actionHint.has_value()); }},
      {R"({"case_key":"k","action_hint":{"state":"waiting"}})",
       [](const MailListItem& r) {
         // ASSERT returns from this lambda before the empty optional is dereferenced, and the loop
         // still goes on to the next case.
         ASSERT_TRUE(r.actionHint.has_value());
         EXPECT_EQ(r.actionHint->status, MailCaseStatus::waiting);
         EXPECT_FALSE(r.actionHint->expiresAt.has_value());
         // Without an expiry the answer is false for any moment, so the real clock is harmless
         // here.
         EXPECT_FALSE(r.actionHint->expiresSoon(QDateTime::currentDateTimeUtc()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    c.check(MailListItem::fromRow(parse(c.json)));
  }
}

TEST(MailRecordsTest, SendersAndTheLeaguesOwnName) {
  struct Case {
    const char* json;
    MailSenderKind kind;
    const char* name;
    std::optional<QString> id;
  };
  // The name QOR is replaced, and the id "account" filled in, when the kind is absent or desk. A
  // club without a name is "Unknown", while an empty object becomes the league office. The kind
  // "person" reads as rider, the name is trimmed and the id 5 becomes "5".
  const std::vector<Case> cases = {
      {R"({"name":"QOR"})", MailSenderKind::desk, "Qorvane Dizuro", QStringLiteral("account")},
      {R"({"kind":"desk","name":"QOR"})", MailSenderKind::desk, "Qorvane Dizuro", QStringLiteral("account")},
      // A rider or a club calling itself QOR is not the league.
      {R"({"kind":"rider","id":"r1","name":"QOR"})", MailSenderKind::rider, "QOR", QStringLiteral("r1")},
      {R"({"kind":"club","id":"c1","name":"QOR"})", MailSenderKind::club, "QOR", QStringLiteral("c1")},
      {R"({"kind":"club"})", MailSenderKind::club, "Unknown", std::nullopt},
      {R"({})", MailSenderKind::leagueOffice, "League Office", std::nullopt},
      {R"({"kind":"person","name":"  Ann  ","id":5})", MailSenderKind::rider, "Ann", QStringLiteral("5")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const MailSender s = MailSender::fromJson(parse(c.json));
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.name, QString::fromUtf8(c.name));
    EXPECT_EQ(s.id, c.id);
  }
  // A value that is not an object gives the same default name as an empty object.
  EXPECT_EQ(MailSender::fromJson(QJsonValue("x")).name, "League Office");
}

TEST(MailRecordsTest, ActionsCountsAndLabels) {
  // The repeated accept collapses to one, "fly" and 3 are skipped, and the rest keep their order.
  const QList<MailAction> actions = mailActionsFrom(QJsonArray{"accept", "accept", "fly", 3, "counter"});
  EXPECT_EQ(actions, (QList<MailAction>{MailAction::accept, MailAction::counter}));
  EXPECT_TRUE(mailActionsFrom(QJsonValue("accept")).isEmpty());
  EXPECT_TRUE(mailActionIsNegative(MailAction::withdraw));
  EXPECT_TRUE(mailActionIsNavigation(MailAction::raceReview));
  EXPECT_FALSE(mailActionIsNavigation(MailAction::setAvailability));

  // 2.9 is cut to 2, not rounded. Text that is no number counts as 0, the string "3" in a group is
  // read as 3, and a group with an unknown name is dropped.
  const MailCounts counts = MailCounts::fromJson(parse(R"({"unread":"x","action":2.9,"groups":{"contracts":"3","nope":4}})"));
  EXPECT_EQ(counts.unread, 0);
  EXPECT_EQ(counts.action, 2);
  EXPECT_EQ(counts.groups, (QMap<MailCategory, qint64>{{MailCategory::contracts, 3}}));
  EXPECT_EQ(MailCounts::fromJson(QJsonArray()), MailCounts::zero());

  const MailLabel label = MailLabel::fromJson(parse(R"({"id":9,"name":"Keep","count":"4"})"));
  EXPECT_EQ(label.id, "9");
  // A label count given as a string reads as 0, unlike a group count, where "3" is accepted.
  EXPECT_EQ(label.count, 0);
}

TEST(MailRecordsTest, RouteParametersAndFilters) {
  EXPECT_EQ(mailFolderFromSql(QStringLiteral("nope")), MailFolder::inbox);
  EXPECT_EQ(mailCategoryFromSql(QStringLiteral("nope")), MailCategory::all);
  // The filter names differ from the categories they lead to: league_office ends at league and
  // racing at results.
  EXPECT_EQ(mailCategoryFromFilter(mailFilterFromSql(QStringLiteral("league_office"))), MailCategory::league);
  EXPECT_EQ(mailCategoryFromFilter(mailFilterFromSql(QStringLiteral("racing"))), MailCategory::results);
  MailListFilters f;
  EXPECT_TRUE(f.isEmpty());
  // A sender of only spaces counts as no filter.
  f.from = QStringLiteral("  ");
  EXPECT_TRUE(f.isEmpty());
  EXPECT_EQ(f.count(), 0);
  // Asking for read mail is a filter too: unread set to false counts as one, and the label makes
  // two.
  f.unread = false;
  f.label = QStringLiteral("l1");
  EXPECT_EQ(f.count(), 2);
  EXPECT_FALSE(f.copyWith({.clearLabel = true}).label.has_value());
  EXPECT_EQ(f.copyWith({.label = QStringLiteral("l2")}).label, "l2");
}

// Pins the inherited clock for the tests below. Call at() before any function that looks up the
// present time itself.
class MailTimeTest : public test::VirtualTimeTest {
 protected:
  void at(const char* iso) { clock.setNow(fromDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate))); }
  static QDateTime t(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }
};

TEST_F(MailTimeTest, CalendarDaysNotSpansOfHours) {
  at("2026-03-11T09:00:00Z");  // a Wednesday
  struct Case {
    const char* time;
    const char* row;
    const char* group;
    const char* longTime;
  };
  // Tuesday 23:59 is little more than nine hours back, yet it is not Today. Thursday 5 March is
  // six calendar days back and still in the week. 4 March 23:00 is out, though only 6 days and 10
  // hours have passed.
  const std::vector<Case> cases = {
      {"2026-03-11T00:05:00Z", "00:05", "Today", "Today 00:05"},
      {"2026-03-10T23:59:00Z", "Tue", "This week", "Tue 23:59"},
      {"2026-03-05T08:00:00Z", "Thu", "This week", "Thu 08:00"},
      {"2026-03-04T23:00:00Z", "4 Mar", "Earlier", "4 Mar 2026 · 23:00"},  // 7 calendar days back
      {"2026-03-12T10:00:00Z", "12 Mar", "Earlier", "12 Mar 2026 · 10:00"},  // the future
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(mailTime(t(c.time)), QString::fromUtf8(c.row));
    EXPECT_EQ(mailDayGroup(t(c.time)), QString::fromUtf8(c.group));
    EXPECT_EQ(mailLongTime(t(c.time)), QString::fromUtf8(c.longTime));
  }
}

TEST_F(MailTimeTest, StatusTextsAndExpiry) {
  at("2026-03-11T09:00:00Z");
  const QDateTime now = t("2026-03-11T09:00:00Z");
  EXPECT_EQ(expiresLabel(now.addSecs(30 * 60), now), "Expires in under 1h");
  EXPECT_EQ(expiresLabel(now.addSecs(5 * 3600), now), "Expires in 5h");
  // Days are whole days rounded down: 47 hours give 1 day, 48 give 2.
  EXPECT_EQ(expiresLabel(now.addSecs(47 * 3600), now), "Expires in 1 day");
  EXPECT_EQ(expiresLabel(now.addSecs(48 * 3600), now), "Expires in 2 days");
  // Thirty minutes left changes both parts: the expiry label joins the text with a small first
  // letter, and the tone becomes expiresSoon. At three days the text still has the expiry but the
  // tone stays yourTurn.
  MailCaseState soon{MailCaseStatus::yourTurn, now.addSecs(30 * 60), std::nullopt};
  EXPECT_EQ(mailStatusText(soon), std::make_pair(QStringLiteral("Your turn · expires in under 1h"), MailPillTone::expiresSoon));
  MailCaseState later{MailCaseStatus::yourTurn, now.addDays(3), std::nullopt};
  EXPECT_EQ(mailStatusText(later), std::make_pair(QStringLiteral("Your turn · expires in 3 days"), MailPillTone::yourTurn));
  // A waiting case names the person waited for and leaves its expiry out of the text.
  MailCaseState waiting{MailCaseStatus::waiting, now.addDays(3), QStringLiteral("Ann")};
  EXPECT_EQ(mailStatusText(waiting).first, "Waiting for Ann");
  EXPECT_EQ(mailStatusText({MailCaseStatus::closed, now.addDays(1), std::nullopt}).second, MailPillTone::closed);
  // The switch lies between 47 and 49 hours. A closed case is never about to expire, even with one
  // hour left.
  EXPECT_TRUE((MailCaseState{MailCaseStatus::yourTurn, now.addSecs(47 * 3600), std::nullopt}).expiresSoon(now));
  EXPECT_FALSE((MailCaseState{MailCaseStatus::yourTurn, now.addSecs(49 * 3600), std::nullopt}).expiresSoon(now));
  EXPECT_FALSE((MailCaseState{MailCaseStatus::closed, now.addSecs(3600), std::nullopt}).expiresSoon(now));
}

TEST_F(MailTimeTest, DateRangeOfASinceFilter) {
  // Both this time and the next lie 20 hours before the clock. The first falls on the same date
  // and gives today; the second crosses midnight and gives week.
  at("2026-03-11T21:00:00Z");
  EXPECT_EQ(mailDateRangeOf(t("2026-03-11T01:00:00Z")), MailDateRange::today);
  at("2026-03-11T09:00:00Z");
  EXPECT_EQ(mailDateRangeOf(t("2026-03-10T13:00:00Z")), MailDateRange::week);
  EXPECT_EQ(mailDateRangeOf(t("2026-03-02T09:00:00Z")), MailDateRange::month);
  EXPECT_EQ(mailDateRangeOf(std::nullopt), MailDateRange::any);
}

}  // namespace
}  // namespace qor
