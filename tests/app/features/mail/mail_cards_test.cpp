#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/views/mail_cards.h"
#include "app/features/mail/views/mail_motion.h"
#include "tests/support/fake_backend/fake_mail.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

class MailCardsTest : public test::VirtualTimeTest {
 protected:
  static MailItem mailOf(const QString& kind) {
    return MailItem::fromJson(test::fakeCardMailRow("me", kind, 1, "2026-03-10T12:00:00Z"));
  }
  static MailItem withFacts(const QJsonObject& facts) {
    MailItem m = mailOf("briefing");
    m.facts = facts;
    return m;
  }
  static QStringList texts(QWidget* root) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>()) out << l->text();
    for (QorTextLine* l : root->findChildren<QorTextLine*>()) out << l->text();
    return out;
  }
  static bool hasText(QWidget* root, const QString& text) { return texts(root).contains(text); }
};

TEST_F(MailCardsTest, EveryDemoKindGetsItsCard) {
  struct Case {
    const char* kind;
    const char* key;
    const char* shows;
  };
  const std::vector<Case> cases = {
      {"stage", "mail-facts-stage", "Line-up deadline "},
      {"result", "mail-facts-stage", "Best rider: Lena Okafor · 4th"},
      {"debrief", "mail-facts-debrief", "OBJECTIVE · PARTLY MET"},
      {"briefing", "mail-facts-race_briefing", "Innsbruckring"},
      {"finance", "mail-facts-finance_desk", "Treasury, salaries and the salary cap are in Finances."},
      {"season", "mail-facts-season", "Completed · Harbour Flyers"},
      {"callup", "mail-facts-race", "Harbour Flyers · Stage 2"},
      {"training", "mail-facts-training", "TRAINING NOTE"},
      {"league_post", "mail-facts-league", "To Division 2"},
      {"forward", "mail-facts-forwarded", "\"Worth a read before Sunday.\""},
      {"data_export", "mail-facts-your_data", "Export ready"},
      {"renewal", "mail-facts-renewal", "Lena Okafor · Countered"},
      {"application", "mail-facts-application", "413"},
      {"release_request", "mail-facts-release_request", "\"I'm moving abroad for work.\""},
  };
  ASSERT_EQ(cases.size(), size_t(test::fakeMailCardKinds().size()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<QWidget> card(mailBodyCard(mailOf(QString::fromLatin1(c.kind)), false, QStringLiteral("me")));
    ASSERT_NE(card, nullptr);
    QWidget* keyed = card->objectName() == QLatin1String(c.key) ? card.get() : card->findChild<QWidget*>(QLatin1String(c.key));
    ASSERT_NE(keyed, nullptr);
    QStringList all = texts(card.get());
    bool found = false;
    for (const QString& t : all) found = found || t.startsWith(QString::fromUtf8(c.shows));
    EXPECT_TRUE(found) << all.join(" | ").toStdString();
  }
}

TEST_F(MailCardsTest, MissingAndWrongFactsFallBack) {
  MailItem none = mailOf("briefing");
  none.facts.reset();
  EXPECT_EQ(mailBodyCard(none, false, std::nullopt), nullptr);
  EXPECT_EQ(mailBodyCard(withFacts({{"kind", "nope"}}), false, std::nullopt), nullptr);
  EXPECT_EQ(mailBodyCard(withFacts({{"stage_name", "x"}}), false, std::nullopt), nullptr);
  // A season mail without status and team shows no empty subline.
  std::unique_ptr<QWidget> season(mailBodyCard(withFacts({{"kind", "season"}}), false, std::nullopt));
  EXPECT_EQ(season->findChild<QLabel*>("mail-card-subline"), nullptr);
  // A call-up without team and stage has the kicker as its title too.
  std::unique_ptr<QWidget> callup(mailBodyCard(withFacts({{"kind", "staff_note"}, {"note_kind", "callup"}}), false, std::nullopt));
  EXPECT_EQ(callup->findChild<QLabel*>("mail-card-title")->text(), "Race call-up");
  // A forward without its forwarder, with a blank note: the rule stays, the quote goes.
  std::unique_ptr<QWidget> fwd(mailBodyCard(
      withFacts({{"kind", "forward"}, {"forwarded_by", QJsonValue::Null}, {"note", " "}, {"original_body", "Text"}}), false,
      std::nullopt));
  EXPECT_EQ(fwd->objectName(), "mail-facts-forwarded");
  EXPECT_NE(fwd->findChild<QWidget*>("mail-text-card-quote"), nullptr);
  EXPECT_EQ(fwd->findChild<QLabel*>("mail-text-card-note"), nullptr);
  // Outside text is plain.
  std::unique_ptr<QWidget> debrief(mailBodyCard(mailOf("debrief"), false, std::nullopt));
  for (QLabel* l : debrief->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText);
  // A data export whose expiry does not parse points to Privacy.
  std::unique_ptr<QWidget> data(mailBodyCard(withFacts({{"kind", "data_export"}, {"status", "ready"}, {"expires_at", "soon"}}), false, std::nullopt));
  EXPECT_TRUE(hasText(data.get(), "Open Privacy to download it."));
  // A renewal without club id shows the shield disc; without seasons, the length is "—".
  std::unique_ptr<QWidget> renewal(mailBodyCard(withFacts({{"kind", "renewal"}, {"club_name", ""}}), false, std::nullopt));
  EXPECT_NE(renewal->findChild<MailIconDisc*>(), nullptr);
  EXPECT_TRUE(hasText(renewal.get(), "Your club"));
  EXPECT_EQ(renewal->findChildren<MailCountUpText*>().size(), 1);
  EXPECT_EQ(renewal->findChild<MailCountUpText*>()->shownText(), "—");
  EXPECT_TRUE(renewal->property("mailAccent").toBool());
  // A release request without reason.
  std::unique_ptr<QWidget> release(mailBodyCard(withFacts({{"kind", "release_request"}, {"requested_at", "x"}}), false, std::nullopt));
  EXPECT_EQ(release->findChild<QLabel*>("mail-release-reason")->text(), "No reason given");
  EXPECT_EQ(release->findChild<QLabel*>("mail-release-asked"), nullptr);
  EXPECT_FALSE(release->property("mailAccent").toBool());
}

TEST_F(MailCardsTest, ResultCardsReadTheirNumbers) {
  const MailItem result = mailOf("result");
  std::unique_ptr<QWidget> card(mailBodyCard(result, false, std::nullopt));
  EXPECT_TRUE(hasText(card.get(), "4 riders counted"));
  EXPECT_TRUE(hasText(card.get(), "of 12 teams"));
  EXPECT_TRUE(hasText(card.get(), "▲ 1 · 1240 pts"));
  EXPECT_NE(card->findChild<QWidget*>("mail-podium"), nullptr);
  EXPECT_NE(card->findChild<QWidget*>("mail-fold-classification"), nullptr);
  // Podium: second, first, third.
  const QList<QWidget*> places = card->findChild<QWidget*>("mail-podium")->findChildren<QWidget*>(
      QRegularExpression("^mail-podium-place-"));
  ASSERT_EQ(places.size(), 3);
  EXPECT_EQ(places[0]->objectName(), "mail-podium-place-2");
  EXPECT_EQ(places[1]->objectName(), "mail-podium-place-1");
  EXPECT_EQ(stageJerseyText(result.facts->value("results").toObject()), "Yellow (GC) won · Green (points) kept · Red (KOM) lost");
  EXPECT_TRUE(mailHasCeremony(result.facts->value("results").toObject()));
  // Only a score: one tile that counts up when the card animates.
  QJsonObject facts{{"kind", "stage"}, {"results", QJsonObject{{"team_score", 77}, {"counted", 1}}}};
  std::unique_ptr<QWidget> animated(mailBodyCard(withFacts(facts), true, std::nullopt));
  ASSERT_EQ(animated->findChildren<MailCountUpText*>().size(), 1);
  EXPECT_TRUE(animated->findChild<MailCountUpText*>()->counts());
  EXPECT_TRUE(hasText(animated.get(), "1 rider counted"));
  // A debrief: the viewer's note first and highlighted, the fourth in the fold.
  const MailItem debrief = mailOf("debrief");
  const QString viewer = debrief.facts->value("rider_notes").toArray()[3].toObject().value("rider_id").toString();
  std::unique_ptr<QWidget> d(mailBodyCard(debrief, false, viewer));
  const QList<QWidget*> notes = d->findChildren<QWidget*>("mail-debrief-note");
  ASSERT_GE(notes.size(), 3);
  EXPECT_TRUE(notes[0]->property("mailHighlighted").toBool());
  EXPECT_NE(d->findChild<QWidget*>("mail-fold-debrief"), nullptr);
  EXPECT_EQ(d->findChild<QWidget*>("mail-stars")->accessibleName(), "2 of 5");
}

TEST_F(MailCardsTest, WordsOfTheMailBodies) {
  EXPECT_EQ(mailStatusWord("in_progress"), "In progress");
  EXPECT_EQ(mailStatusWord("ACTIVE"), "ACTIVE");
  EXPECT_EQ(mailStatusWord("__"), "");
  EXPECT_EQ(mailStatusWord(QJsonValue()), "");
  EXPECT_EQ(mailRoleWord("tt_specialist"), "Time trial");
  EXPECT_EQ(mailRoleWord("road_captain"), "Road captain");
  EXPECT_EQ(mailRoleWord("breakaway"), "Breakaway");
  EXPECT_EQ(mailLeadershipWord("leader"), "Team leader");
  EXPECT_EQ(mailLeadershipWord(""), "");
  EXPECT_EQ(seasons(1), "1 season");
  EXPECT_EQ(seasons(0), "0 seasons");
  EXPECT_EQ(formatMailTime(12), std::nullopt);
  EXPECT_EQ(formatMailTime(""), std::nullopt);
  EXPECT_EQ(formatMailTime("soon"), std::nullopt);
  const QDateTime local(QDate(2025, 3, 4), QTime(19, 5));
  EXPECT_EQ(formatMailTime(local.toUTC().toString(Qt::ISODate)), "Tue 4 Mar, 19:05");
  EXPECT_EQ(MailCountUpText::formatAt(1, " seasons"), "1 season");
  EXPECT_EQ(MailCountUpText::formatAt(3, " seasons"), "3 seasons");
  EXPECT_EQ(MailCountUpText::formatAt(1, ",250 credits"), "1,250 credits");
  MailCountUpText dash("—", QorType::bodyStyle(), true);
  EXPECT_FALSE(dash.counts());
  MailCountUpText leader("Team leader", QorType::bodyStyle(), true);
  EXPECT_EQ(leader.shownText(), "Team leader");
}

}  // namespace
}  // namespace qor
