// The strengths page end to end against the demo league: what the manager
// and a rider see of squad A and of the whole team, at a phone's and a
// desktop's width in both palettes; its sections, the power read only for
// staff, and a failed load.
#include "app/features/team_stats/strengths/strengths_install.h"
#include "app/features/team_stats/strengths/strengths_power_bars.h"
#include "app/features/team_stats/strengths/strengths_screen.h"
#include "app/features/team_stats/views/ta_radar.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>

namespace qor::test {
namespace {

// These tests open the strengths page in a real window on the demo league, signed in as the
// manager or as a rider, and read what is shown by object name. The fixture adds the page to the
// feature registry and offers helpers to open it, read a section's subtitle and tap a section's
// header. A test signs in first, then sets palette or backend failures, and only then opens the
// page, since the load runs on opening. Calls recorded by the backend show what was asked for and
// what wasn't.
class StrengthsScreenTest : public TeamStatsScreenTest {
 protected:
  void SetUp() override {
    TeamStatsScreenTest::SetUp();
    installStrengthsScreen(FeatureRegistry::instance());
  }
  // An empty squad opens the page without a squad in the location; any other id is added to it.
  // Each call opens the page anew.
  StrengthsScreen* open(QSize size = {1280, 1000}, const QString& squad = kHarbourSquadA) {
    const QString location =
        squad.isEmpty() ? QStringLiteral("/team-stats/strengths") : withSquad("/team-stats/strengths", squad);
    return openPage<StrengthsScreen>(location, QStringLiteral("StrengthsScreen"), size);
  }
  QorCollapsibleSection* section(const char* key) const {
    return shown<QorCollapsibleSection>(QString::fromLatin1(key));
  }
  QString summary(const char* key) const {
    QorCollapsibleSection* s = section(key);
    return s ? s->options().subtitle : QStringLiteral("<none>");
  }
  // The assertion leaves only this helper, not the test that called it. Settling after the tap
  // lets the section finish opening or closing before its content is looked up.
  void openSection(const char* key) {
    QorCollapsibleSection* s = section(key);
    ASSERT_NE(s, nullptr) << key;
    QTest::mouseClick(s->header(), Qt::LeftButton);
    settle();
  }
};

// Where a view stands in the window.
QRect placeOf(QWidget* w) {
  // Window coordinates make views with different parents comparable.
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

TEST_F(StrengthsScreenTest, TheManagerSeesEveryRoleAndFourSectionsAtBothWidthsInBothPalettes) {
  signInAs(kDemoManager);
  for (int width : {600, 1280}) {
    for (bool light : {false, true}) {
      // Four combinations run through the same checks, so the trace tells which width and palette
      // a failure belongs to.
      SCOPED_TRACE(testing::Message() << width << (light ? " light" : " dark"));
      usePalette(light);
      open({width, 1000});
      EXPECT_EQ(textOf("team-stats-title"), QStringLiteral("Strengths and gaps"));
      EXPECT_EQ(textOf("team-stats-subtitle"), QStringLiteral("Harbour Flyers A · what each role can count on."));
      EXPECT_EQ(textOf("role-depth-next"), QStringLiteral("Next: domestique, then sprinter. 4 places left on the roster."));
      EXPECT_NE(shown("role-depth-recruiting"), nullptr) << "staff with a gap";
      EXPECT_EQ(summary("strengths-power"),
                QStringLiteral("Above the division median everywhere · 1 of 6 riders share data"))
          << "only Mara shares, and she is above the division at every duration";
      EXPECT_EQ(summary("strengths-category"), QStringLiteral("2 riders are B · Mara Lind is A: above the category limit"));
      EXPECT_EQ(summary("strengths-age-section"), QStringLiteral("Average 39.5 · 0 riders under 25 with high potential"));
      EXPECT_EQ(summary("strengths-radar-section"), QStringLiteral("Weakest: sprint 57 · strongest: climbing 70"));
      auto* bars = shown<StrengthsPowerBarsChart>("strengths-power-bars");
      ASSERT_NE(bars, nullptr) << "the power section opens at first";
      EXPECT_EQ(bars->bars().lines.size(), 4);
      EXPECT_FALSE(section("strengths-category")->isOpen());

      // The tops are collected in the expected order, so a sorted list means that the sections
      // follow one another down the page.
      QList<int> tops;
      for (const char* key : {"strengths-power", "strengths-category", "strengths-age-section", "strengths-radar-section"})
        tops << placeOf(section(key)).top();
      EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end())) << "power, category, age, radar";
      const QRect depth = placeOf(shown("role-depth-card"));
      const QRect sections = placeOf(shown("strengths-sections"));
      // The two widths lie on either side of the 1024 limit. At 1280 the cards share the row about
      // three to two: 720 beside 480 would give 1.5, and the tolerance leaves room for spacing and
      // rounding.
      if (width == 1280) {
        EXPECT_GT(sections.left(), depth.right()) << "side by side in an expanded window";
        EXPECT_EQ(sections.top(), depth.top());
        EXPECT_NEAR(double(depth.width()) / sections.width(), 1.5, 0.1);
      } else {
        EXPECT_GT(sections.top(), depth.bottom()) << "stacked below 1024";
      }
      grabAsShownToPng(window.get(), QStringLiteral("strengths_manager_%1_%2").arg(width).arg(light ? "light" : "dark"),
                       [this] { settle(); });
    }
  }
}

TEST_F(StrengthsScreenTest, ARiderSeesNoPowerSectionAndThePowerIsNeverAsked) {
  signInAs(kDemoRider);
  for (int width : {600, 1280}) {
    for (bool light : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << (light ? " light" : " dark"));
      usePalette(light);
      open({width, 1000});
      EXPECT_NE(shown("role-depth-card"), nullptr);
      EXPECT_EQ(shown("strengths-power"), nullptr);
      EXPECT_EQ(shown("role-depth-recruiting"), nullptr) << "recruiting is for staff";
      EXPECT_NE(section("strengths-category"), nullptr);
      EXPECT_NE(section("strengths-radar-section"), nullptr);
      grabAsShownToPng(window.get(), QStringLiteral("strengths_rider_%1_%2").arg(width).arg(light ? "light" : "dark"),
                       [this] { settle(); });
    }
  }
  // Checked after the loop, so it covers all four openings. The overview call proves that calls
  // are being recorded, which gives the missing power call its meaning.
  EXPECT_TRUE(proceduresCalled().contains(QStringLiteral("fn_team_stats_overview")));
  EXPECT_FALSE(proceduresCalled().contains(QStringLiteral("fn_squad_power_profile")));
}

TEST_F(StrengthsScreenTest, ASectionOpensOnATapAndIsRememberedOnTheDevice) {
  signInAs(kDemoManager);
  open();
  EXPECT_EQ(shown("strengths-category-hint"), nullptr) << "closed at first";
  openSection("strengths-category");
  EXPECT_TRUE(section("strengths-category")->isOpen());
  const QStringList hints = textsOf(QStringLiteral("strengths-category-hint"));
  // One row for each rider of the squad, the same six that the power summary counts.
  EXPECT_EQ(hints.size(), 6);
  EXPECT_TRUE(hints.contains(QStringLiteral("A · is A: above the category limit"))) << hints.join(u'|').toStdString();
  EXPECT_TRUE(hints.contains(QStringLiteral("B · fits"))) << hints.join(u'|').toStdString();

  openSection("strengths-radar-section");
  auto* radar = shown<TaRadar>("strengths-radar");
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(radar->series().size(), 1);
  EXPECT_EQ(radar->sizeHint(), QSize(220, 220));
  EXPECT_FALSE(radar->isAnimating());

  openSection("strengths-power");
  EXPECT_EQ(shown("strengths-power-bars"), nullptr) << "a tap closes the open power section";

  // The page is opened again after three taps. Power is the section that is open by default, so
  // finding it closed shows that closing is remembered as well as opening; the untouched age
  // section keeps its closed default.
  open();
  EXPECT_TRUE(section("strengths-category")->isOpen()) << "the device remembers";
  EXPECT_FALSE(section("strengths-power")->isOpen());
  EXPECT_FALSE(section("strengths-age-section")->isOpen());
}

TEST_F(StrengthsScreenTest, AFailedPowerReadOnlyHidesThePower) {
  signInAs(kDemoManager);
  // Only the power procedure fails, so the overview still loads and the rest of the page must be
  // complete. For staff the power section stays in place with a note, unlike for a rider, who gets
  // no such section.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_squad_power_profile"), 500, kServerDown);
  open();
  EXPECT_NE(shown("role-depth-card"), nullptr);
  EXPECT_EQ(summary("strengths-power"), QStringLiteral("Not available"));
  EXPECT_EQ(shown("strengths-power-bars"), nullptr);
  EXPECT_TRUE(textOf("strengths-power-note").startsWith(QStringLiteral("Power appears for riders who connect Intervals.icu")));
  EXPECT_EQ(summary("strengths-category"), QStringLiteral("2 riders are B · Mara Lind is A: above the category limit"));
}

TEST_F(StrengthsScreenTest, AFailedLoadShowsTheErrorAndRetryLoadsAgain) {
  signInAs(kDemoManager);
  // The last argument limits the failure to one request, so the retry below gets the real answer.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_stats_overview"), 500, kServerDown, 1);
  open();
  EXPECT_EQ(shown("role-depth-card"), nullptr) << "no data is made up";
  EXPECT_EQ(shown("strengths-sections"), nullptr);
  EXPECT_TRUE(textOf("load-error-text").contains(QStringLiteral("the squad"))) << textOf("load-error-text").toStdString();
  grabAsShownToPng(window.get(), QStringLiteral("strengths_failed"), [this] { settle(); });
  click(QStringLiteral("load-error-retry"));
  // The retry starts a new load, so the card appears only after some waiting.
  ASSERT_TRUE(waitFor([this] { return shown("role-depth-card") != nullptr; }));
  EXPECT_EQ(shown("load-error-view"), nullptr);
  EXPECT_EQ(summary("strengths-power"), QStringLiteral("Above the division median everywhere · 1 of 6 riders share data"));
}

}  // namespace
}  // namespace qor::test
