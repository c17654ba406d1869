// The qualification area as tools/run serves it: the manager's card and the
// admin's request queue name races the league holds, and the points add up;
// a request is a club's for its own rider, a step-up, the points and the
// race page's entry panel the team's own.
#include "app/features/qualification/qualification_api.h"
#include "app/features/qualification/screens/admin_request_queue_screen.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_screen.h"
#include "tests/app/features/qualification/qualification_view_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace qor::test {
namespace {

const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kStonebridgeCc = QStringLiteral("30000000-0000-4000-8000-000000000007");

class QualificationDemoLeagueTest : public QualificationViewTest {
 protected:
  void SetUp() override {
    QualificationViewTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    leaveDemoLeague();
    QualificationViewTest::TearDown();
  }
  QJsonArray rows(const char* table, const char* columns) {
    return await(SupabaseService::client()
                     .from(QString::fromLatin1(table))
                     .select(QString::fromLatin1(columns))
                     .execute())
        .rows();
  }
  // The league's races by name, with their start.
  QHash<QString, QDateTime> racesByName() {
    const backend::RestResult races = await(
        SupabaseService::client().from(QStringLiteral("races")).select(QStringLiteral("name, scheduled_at")).execute());
    QHash<QString, QDateTime> byName;
    for (const QJsonValue& r : races.rows())
      byName.insert(r[QStringLiteral("name")].toString(),
                    QDateTime::fromString(r[QStringLiteral("scheduled_at")].toString(), Qt::ISODate));
    return byName;
  }
};

TEST_F(QualificationDemoLeagueTest, TheCardsEventsNameTheLeaguesRacesAndAddUpToTheBalance) {
  signInAs("manager@demo.qorvane.test");
  const QHash<QString, QDateTime> races = racesByName();
  auto* card = place(new QualificationCard({.teamId = kHarbourFlyers, .compact = false}));
  ASSERT_TRUE(waitFor([&] { return card->summary().has_value(); }));
  pumpEvents();

  // "+24 · P1 in <race>", "−80 · above-tier entry <race>"
  static const QRegularExpression line(QStringLiteral("^([+\\x{2212}-])(\\d+) · (?:P\\d+ in |above-tier entry )(.+)$"));
  int sum = 0, lines = 0;
  for (; shown(QStringLiteral("qpe-") + QString::number(lines)); ++lines) {
    const QString text = textOf(QStringLiteral("qpe-") + QString::number(lines));
    const QRegularExpressionMatch m = line.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_TRUE(races.contains(m.captured(3))) << "not a race the league holds: " << text.toStdString();
    sum += (m.captured(1) == QStringLiteral("+") ? 1 : -1) * m.captured(2).toInt();
  }
  ASSERT_GT(lines, 2);
  EXPECT_EQ(textOf("qual-balance").toStdString(), "Balance " + std::to_string(sum));
}

TEST_F(QualificationDemoLeagueTest, TheAdminQueueWaitsOnlyOnRacesToCome) {
  signInAs("admin@demo.qorvane.test");
  const QHash<QString, QDateTime> races = racesByName();
  auto* screen = place(new AdminRequestQueueScreen);
  ASSERT_TRUE(waitFor(
      [&] { return screen->state() != QorScreen::State::loading && screen->state() != QorScreen::State::idle; }));
  pumpEvents();

  const QList<QWidget*> names = screen->findChildren<QWidget*>(QStringLiteral("request-race"));
  ASSERT_EQ(names.size(), 2);
  for (const QWidget* name : names) {
    const QString race = textOfView(name);
    ASSERT_TRUE(races.contains(race)) << "not a race the league holds: " << race.toStdString();
    EXPECT_GT(races.value(race), clock.nowDateTime()) << race.toStdString() << " was already run";
  }
}

// A club asks for its own riders: every request in the queue names a team
// whose roster holds the rider.
TEST_F(QualificationDemoLeagueTest, EveryQueuedRequestIsAClubsForItsOwnRider) {
  signInAs("admin@demo.qorvane.test");
  QHash<QString, QString> teamNames, riderNames;
  for (const QJsonValue& t : rows("teams", "id, name")) teamNames.insert(t["id"].toString(), t["name"].toString());
  for (const QJsonValue& r : rows("riders", "id, display_name"))
    riderNames.insert(r["id"].toString(), r["display_name"].toString());
  QSet<QString> rides;  // "team  ·  rider", as a request card names them
  for (const QJsonValue& r : rows("team_riders", "team_id, rider_id"))
    rides.insert(teamNames.value(r["team_id"].toString()) + QStringLiteral("  ·  ") +
                 riderNames.value(r["rider_id"].toString()));
  auto* screen = place(new AdminRequestQueueScreen);
  ASSERT_TRUE(waitFor(
      [&] { return screen->state() != QorScreen::State::loading && screen->state() != QorScreen::State::idle; }));
  pumpEvents();

  const QList<QWidget*> who = screen->findChildren<QWidget*>(QStringLiteral("request-who"));
  ASSERT_EQ(who.size(), 2);
  for (const QWidget* line : who) {
    const QString shownWho = textOfView(line);
    EXPECT_TRUE(rides.contains(shownWho))
        << "the rider does not ride for the club the request names: " << shownWho.toStdString();
  }
}

// The step-up card follows the team's own division: a Pro team has no
// division to step up to and shows no card; a Pro Tour team is placed in
// Pro Tour and could step up to the World Tour, once the previous
// season's movement is settled.
TEST_F(QualificationDemoLeagueTest, TheStepUpCardFollowsTheTeamsOwnDivision) {
  signInAs("manager@demo.qorvane.test");
  auto* harbour = place(new StepUpCard({.teamId = kHarbourFlyers}));
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_division_step_up_status").size() == 1; }));
  pumpEvents();
  EXPECT_FALSE(find(harbour, "step-up-card")) << "Harbour Flyers ride in the top division";
  EXPECT_EQ(harbour->sizeHint().height(), 0);
  delete harbour;

  // The league admin, looking at a Pro Tour team's season.
  signInAs("admin@demo.qorvane.test");
  place(new StepUpCard({.teamId = kStonebridgeCc}));
  ASSERT_TRUE(waitFor([&] { return shown("step-up-card"); }));
  pumpEvents();
  EXPECT_EQ(textOf("step-up-placed"), QStringLiteral("Placed in Pro Tour (tier 2) · 35 qualification points"));
  EXPECT_EQ(textOf("step-up-blocked"), QStringLiteral("Step up to World Tour · 500 pts"));
  EXPECT_EQ(textOf("step-up-reason-0"),
            QStringLiteral("• Step-ups open once Season 3's promotion and relegation are settled."));
  EXPECT_FALSE(shown("step-up-btn"));
}

// Each team's card reads its own points: the league admin, looking at
// Stonebridge CC, sees its league grant, not Harbour Flyers' finishes.
TEST_F(QualificationDemoLeagueTest, ASecondTeamsCardReadsItsOwnPoints) {
  signInAs("admin@demo.qorvane.test");
  auto* card = place(new QualificationCard({.teamId = kStonebridgeCc, .compact = false}));
  ASSERT_TRUE(waitFor([&] { return card->summary().has_value(); }));
  pumpEvents();
  EXPECT_EQ(textOf("qual-balance").toStdString(), "Balance 35");
  EXPECT_EQ(textOf("qual-this-season").toStdString(), "This season 35");
  EXPECT_EQ(textOf("qual-lifetime").toStdString(), "Lifetime 35");
  EXPECT_EQ(textOf("qpe-0").toStdString(), "+35 · league grant");
  EXPECT_FALSE(shown("qpe-1"));
}

// The race page's entry panel, on a race above the team's tier, reads the
// asking team's own points: Harbour Flyers can pay for the entry, Stonebridge
// CC can only send it for review.
TEST_F(QualificationDemoLeagueTest, TheRaceEntryPanelShowsTheAskingTeamsOwnBalance) {
  const QString divisionCup = QStringLiteral("71000000-0000-4000-8000-0000000009a5");
  const struct {
    const char* user;
    QString team;
    QString rider;
    QString balance;
    QString button;
  } cases[] = {
      // A second-tier team asking for the first tier's cup, read by an admin.
      {"admin@demo.qorvane.test", QStringLiteral("30000000-0000-4000-8000-000000000008"),
       QStringLiteral("50000000-0000-4000-8000-000000000029"), QStringLiteral("Balance: 100"),
       QStringLiteral("Spend 80 points to request entry")},
  };
  for (const auto& c : cases) {
    signInAs(c.user);
    auto* panel = place(new RegistrationRequestPanel({.teamId = c.team, .raceId = divisionCup, .riderId = c.rider}));
    ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); })) << c.user;
    pumpEvents();
    ASSERT_NE(shown<QorChip>("registration-request-balance"), nullptr) << c.user;
    ASSERT_NE(shown<QAbstractButton>("request-entry-btn"), nullptr) << c.user;
    EXPECT_EQ(shown<QorChip>("registration-request-balance")->label().toStdString(), c.balance.toStdString()) << c.user;
    EXPECT_EQ(shown<QAbstractButton>("request-entry-btn")->text().toStdString(), c.button.toStdString()) << c.user;
    delete panel;
  }
  // Harbour Flyers race in the first tier: the race takes them, no request.
  signInAs("manager@demo.qorvane.test");
  auto* panel = place(new RegistrationRequestPanel(
      {.teamId = kHarbourFlyers, .raceId = divisionCup, .riderId = QStringLiteral("50000000-0000-4000-8000-000000000001")}));
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }));
  pumpEvents();
  EXPECT_EQ(shown("registration-request-balance"), nullptr);
  EXPECT_EQ(shown("request-entry-btn"), nullptr);
}

}  // namespace
// A team founded while the demo runs is none of the seed's: its card and the
// race page read it as a team of no points yet, never as an error or as
// another team's figures.
TEST_F(QualificationDemoLeagueTest, ATeamFoundedDuringTheRunReadsAsATeamOfNoPointsYet) {
  const QString founded = QStringLiteral("30000000-0000-4000-8000-0000000000ff");
  signInAs("admin@demo.qorvane.test");
  auto* card = place(new QualificationCard({.teamId = founded, .compact = false}));
  ASSERT_TRUE(waitFor([&] { return card->summary().has_value(); }));
  pumpEvents();
  EXPECT_EQ(textOf("qual-balance").toStdString(), "Balance 0");
  EXPECT_EQ(textOf("qual-lifetime").toStdString(), "Lifetime 0");
  EXPECT_FALSE(shown("qpe-0"));
  delete card;

  auto* panel = place(new RegistrationRequestPanel({.teamId = founded,
                                                    .raceId = QStringLiteral("71000000-0000-4000-8000-0000000009a5"),
                                                    .riderId = QStringLiteral("50000000-0000-4000-8000-000000000029")}));
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }));
  pumpEvents();
  // Without a division this season the panel closes the race to it.
  EXPECT_NE(shown("registration-request-no-division"), nullptr);
  EXPECT_EQ(shown("registration-request-error"), nullptr);
}

}  // namespace qor::test
