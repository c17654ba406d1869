// The qualification area as tools/run serves it: the manager's card and the
// admin's request queue name races the league holds, and the points add up.
#include "app/features/qualification/qualification_api.h"
#include "app/features/qualification/screens/admin_request_queue_screen.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/widgets/qor_screen.h"
#include "tests/app/features/qualification/qualification_view_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace qor::test {
namespace {

const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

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

}  // namespace
}  // namespace qor::test
