// The demo league shows the states of the newer areas: each is read here
// through what its page reads, on the local backend loaded with the demo seed.
#include "tests/app/features/view_window_fixture.h"

#include "app/core/constants/build_settings.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/league/records/jersey_standing_row.h"
#include "app/core/league/system_announcement.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/features/team_look/screens/team_look_screen.h"
#include "app/features/team_week/models/team_week.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");
const QString kProTour = QStringLiteral("20000000-0000-4000-8000-000000000002");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
constexpr const char* kManager = "manager@demo.qorvane.test";
constexpr const char* kRider = "rider@demo.qorvane.test";
constexpr const char* kAdmin = "admin@demo.qorvane.test";

class DemoLeagueStatesTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void as(const char* email) {
    if (signedIn == email) return;
    signInAs(email);
    signedIn = email;
  }
  QJsonValue call(const char* email, const char* procedure, const QJsonObject& args = {}) {
    as(email);
    return await(SupabaseService::client().rpc(QString::fromLatin1(procedure), args));
  }
  QJsonArray rows(const char* table) const { return backend.table(QString::fromLatin1(table)); }

  const char* signedIn = nullptr;
};

// The race desk's week lists every kind of deadline the desk knows for the
// manager's team.
TEST_F(DemoLeagueStatesTest, TheManagersWeekHoldsEveryKindOfDeadline) {
  const TeamWeek week = TeamWeek::fromResponse(call(kManager, "fn_team_week", {{"p_team", kHarbour}}));
  QSet<QString> kinds;
  for (const WeekDeadline& d : week.deadlines) {
    kinds.insert(weekKindName(d.kind));
    EXPECT_FALSE(d.title.isEmpty()) << weekKindName(d.kind).toStdString();
    EXPECT_NE(d.route, u"/ds") << d.title.toStdString() << " opens no page of its own";
  }
  const QSet<QString> all{"zrlAnswers", "zrlWtrl", "zrlLineup", "zrlResult", "eventRsvp", "stageLineup", "other"};
  EXPECT_EQ(kinds, all);
}

// The settings, the admin's banners and the seasons: the flag that shows
// "Fetch now", a maintenance scheduled ahead, and a season on pause beside the
// one every page reads.
TEST_F(DemoLeagueStatesTest, TheLeagueHasTheFetcherOnABannerAheadAndAPausedSeason) {
  EXPECT_EQ(call(kAdmin, "fn_app_flags").toObject().value("zwift_fetcher_live"), QJsonValue(true));
  bool flagRow = false;
  for (const QJsonValue& r : rows("app_flags"))
    flagRow |= r.toObject().value("key").toString() == u"zwift_fetcher_live" && r.toObject().value("enabled").toBool();
  EXPECT_TRUE(flagRow) << "the admin console's flag row says the same";

  int scheduled = 0;
  for (const QJsonValue& r : rows("system_announcements")) {
    const SystemAnnouncement a = SystemAnnouncement::fromMap(r.toObject());
    scheduled += a.startsAt > clock.nowDateTime() && !a.isActiveAt(clock.nowDateTime());
  }
  EXPECT_EQ(scheduled, 1);

  QStringList paused;
  for (const QJsonValue& r : rows("seasons"))
    if (r.toObject().value("status").toString() == u"paused") paused << r.toObject().value("id").toString();
  ASSERT_EQ(paused.size(), 1);
  EXPECT_NE(paused.first(), kSeason);
  const QJsonObject current = call(kManager, "fn_league_season").toObject();
  EXPECT_EQ(current.value("season_id").toString(), kSeason);
  EXPECT_EQ(current.value("status").toString(), u"active");
}

// The yellow jersey's table reads as times: the leader's race clock, then each
// rider's gap; the points jerseys read points.
TEST_F(DemoLeagueStatesTest, TheGcReadsAsTimesInEveryDivision) {
  struct Case {
    const char* what;
    QJsonObject args;
    QStringList yellow;
  };
  const std::vector<Case> cases{
      {"the World Tour", {}, {"2:00:00", "+0:14", "+0:14", "+0:37", "+1:11"}},
      {"the Pro Tour", {{"p_division", kProTour}}, {"2:00:00", "+0:09", "+0:26", "+0:48", "+1:20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QJsonObject answer = call(kManager, "fn_standings_latest", c.args).toObject();
    const QList<JerseyStandingRow> yellow = jerseyStandingRowsFrom(answer.value("yellow").toArray());
    ASSERT_FALSE(yellow.isEmpty());
    QStringList texts;
    for (JerseyStandingRow row : yellow) {
      row.jersey = QStringLiteral("yellow");
      JerseyStandingRow leader = yellow.first();
      leader.jersey = row.jersey;
      texts << jerseyValueText(row, leader);
    }
    EXPECT_EQ(texts, c.yellow);
    for (const char* jersey : {"green", "red"})
      for (JerseyStandingRow row : jerseyStandingRowsFrom(answer.value(QLatin1String(jersey)).toArray())) {
        row.jersey = QString::fromLatin1(jersey);
        EXPECT_TRUE(jerseyValueText(row, std::nullopt).endsWith(u" pts")) << jersey;
      }
  }
  // Every stored yellow total is a race time, never a handful of milliseconds.
  for (const QJsonValue& r : rows("jersey_standings")) {
    const QJsonObject o = r.toObject();
    if (o.value("jersey").toString() != u"yellow") continue;
    EXPECT_GE(o.value("total_value").toDouble(), 3600000.0) << o.value("id").toString().toStdString();
  }
}

// The manager's kit editor opens on presets of the team's own, each one a
// design the identity accepts.
TEST_F(DemoLeagueStatesTest, TheManagersTeamHasKitPresetsOfItsOwn) {
  as(kManager);
  const std::optional<TeamIdentity> identity = await(TeamIdentityService::instance().fetchIdentity(kHarbour));
  ASSERT_TRUE(identity);
  EXPECT_GE(identity->kitPresets().size(), 2);
  for (const QString& problem : identity->validate())
    EXPECT_FALSE(problem.startsWith(QStringLiteral("kit_presets"))) << problem.toStdString();
}

// The demo's suspended account carries a league admin's ban on its rider
// row, which the backend's refusals go by; the other accounts carry none.
TEST_F(DemoLeagueStatesTest, OnlyTheSuspendedAccountCarriesABan) {
  struct Case {
    const char* email;
    bool suspended;
  };
  for (const Case& c : std::vector<Case>{{"suspended@demo.qorvane.test", true}, {kRider, false}, {kManager, false}}) {
    as(c.email);
    const backend::RestResult row = await(SupabaseService::client()
                                              .from(QStringLiteral("riders"))
                                              .select(QStringLiteral("banned_at"))
                                              .eq(QStringLiteral("id"), SupabaseService::currentUser()->id)
                                              .maybeSingle());
    const QJsonValue banned = row.data.toObject().value(QStringLiteral("banned_at"));
    EXPECT_EQ(!banned.isNull() && !banned.isUndefined(), c.suspended) << c.email;
  }
}

// The league deals the kit editor offers carry logos that load from the
// team's own files on this backend, as a local run serves them.
TEST_F(DemoLeagueStatesTest, TheManagersLeagueDealsCarryLogosThatLoad) {
  qputenv("QOR_BACKEND_URL", backend.url().toString().toUtf8());
  BuildSettings::reload();
  struct BackToTheBuiltBackend {
    ~BackToTheBuiltBackend() {
      qunsetenv("QOR_BACKEND_URL");
      BuildSettings::reload();
    }
  } restore;
  as(kManager);
  const QList<LeagueSponsorDeal> deals = await(TeamLookScreen::leagueDealsOf(kHarbour));
  ASSERT_GE(deals.size(), 2);
  for (const LeagueSponsorDeal& deal : deals) {
    SCOPED_TRACE(deal.name.toStdString());
    ASSERT_TRUE(deal.logoUrl.has_value());
    EXPECT_TRUE(isTeamAssetUrl(*deal.logoUrl)) << deal.logoUrl->toStdString();
    const std::optional<QImage> logo = await(loadKitImage(*deal.logoUrl));
    EXPECT_TRUE(logo && !logo->isNull());
  }
}

// Support tickets follow the hosted row rules: each rider reads and changes
// only his own, sends them only in his own name, and an admin reads them all.
TEST_F(DemoLeagueStatesTest, EachRiderReadsOnlyHisOwnTicketsAndAnAdminReadsAll) {
  QHash<QString, QStringList> bySender;
  QStringList everyone;
  for (const QJsonValue& r : rows("feedback_tickets")) {
    bySender[r.toObject().value("rider_id").toString()] << r.toObject().value("id").toString();
    everyone << r.toObject().value("id").toString();
  }
  ASSERT_FALSE(bySender.value(kTomas).isEmpty());
  ASSERT_FALSE(bySender.value(kMara).isEmpty());
  const auto readIds = [this](const char* email) {
    as(email);
    const backend::RestResult read = await(
        SupabaseService::client().from(QStringLiteral("feedback_tickets")).select(QStringLiteral("id")).execute());
    QStringList ids;
    for (const QJsonValue& r : read.rows()) ids << r.toObject().value("id").toString();
    ids.sort();
    return ids;
  };
  const auto sorted = [](QStringList l) {
    l.sort();
    return l;
  };
  struct Case {
    const char* email;
    QStringList sees;
  };
  for (const Case& c : std::vector<Case>{{kRider, sorted(bySender.value(kTomas))},
                                         {kManager, sorted(bySender.value(kMara))},
                                         {kAdmin, sorted(everyone)}})
    EXPECT_EQ(readIds(c.email), c.sees) << c.email;

  // The rider cannot change the manager's ticket, nor send one in her name.
  as(kRider);
  const QString hers = bySender.value(kMara).first();
  const backend::RestResult changed = await(SupabaseService::client()
                                                .from(QStringLiteral("feedback_tickets"))
                                                .update(QJsonObject{{"title", "Taken over"}})
                                                .eq(QStringLiteral("id"), hers)
                                                .select(QStringLiteral("id"))
                                                .execute());
  EXPECT_TRUE(changed.rows().isEmpty());
  EXPECT_NE(backend.rowById(QStringLiteral("feedback_tickets"), hers).value("title").toString(), u"Taken over");
  bool refused = false;
  try {
    await(SupabaseService::client()
              .from(QStringLiteral("feedback_tickets"))
              .insert(QJsonObject{{"type", "bug_report"}, {"title", "In her name"}, {"rider_id", kMara}})
              .select(QStringLiteral("id"))
              .execute());
  } catch (const std::exception&) {
    refused = true;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(rows("feedback_tickets").size(), everyone.size());
}

}  // namespace
}  // namespace qor::test
