// The attendance page end to end against the demo league: the summary, the
// race bars and the per-rider grid as the manager sees them for squad A, the
// note a rider sees instead of the grid, the window choice and a failed load.
#include "app/features/team_stats/attendance/attendance_bars.h"
#include "app/features/team_stats/attendance/attendance_grid.h"
#include "app/features/team_stats/attendance/attendance_install.h"
#include "app/features/team_stats/attendance/attendance_screen.h"
#include "app/features/team_stats/attendance/attendance_window_choice.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

// Each test signs in first and then calls open(), because the role decides what the page shows:
// the manager gets the grid, the rider a note. Widgets are read back by object name through textOf
// and shown, where null means that nothing visible has that name. The expected figures come from
// the demo league, so a change to its two races changes the numbers in these tests.
class AttendanceScreenTest : public TeamStatsScreenTest {
 protected:
  // The screen is registered after the base set-up and before a test body can ask for its
  // location.
  void SetUp() override {
    TeamStatsScreenTest::SetUp();
    installAttendanceScreen(FeatureRegistry::instance());
  }
  // An empty squad opens the bare path with no squad in the location; the default is squad A,
  // whose figures the tests expect.
  AttendanceScreen* open(QSize size = {1280, 1000}, const QString& squad = kHarbourSquadA) {
    const QString location =
        squad.isEmpty() ? QStringLiteral("/team-stats/attendance") : withSquad("/team-stats/attendance", squad);
    return openPage<AttendanceScreen>(location, QStringLiteral("AttendanceScreen"), size);
  }
};

// Puts the widget's rectangle into window coordinates, so that widgets with different parents can
// be compared. The widget is dereferenced unchecked and must not be null.
QRect placeOf(QWidget* w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

TEST_F(AttendanceScreenTest, TheManagerSeesTheSummaryBarsAndGridAtBothWidthsInBothPalettes) {
  signInAs(kDemoManager);
  // 600 is the first width of a medium window; 420 is a compact one.
  for (int width : {420, 600, 1280}) {
    // The palette is chosen before the page is opened, and the page is opened anew in each pass,
    // so no pass depends on a live change of width or colours.
    for (bool light : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << (light ? " light" : " dark"));
      usePalette(light);
      open({width, 1000});
      EXPECT_EQ(textOf("team-stats-title"), QStringLiteral("Attendance"));
      EXPECT_EQ(textOf("team-stats-subtitle"),
                QStringLiteral("Who said yes, who was picked, who rode. ZRL races are on Tuesdays."));
      EXPECT_EQ(textOf("attendance-rate-caption").toUpper(), QStringLiteral("RODE WHEN PICKED · LAST 10"));
      EXPECT_EQ(textOf("attendance-rate"), QStringLiteral("90%")) << "Elin did not start Round 1 · Race 1";
      // Ten places in the two line-ups: nine ridden and Elin's no-show.
      EXPECT_EQ(textOf("attendance-no-shows"), QStringLiteral("1 no-show in 10 starts"));
      EXPECT_EQ(textOf("attendance-answers"), QStringLiteral("Answered 100% · next race: 6 yes, 3 picked"));
      EXPECT_EQ(shown("attendance-pending"), nullptr);

      auto* bars = shown<AttendanceBars>("attendance-bars");
      ASSERT_NE(bars, nullptr);
      // A different number of races ends the test here, since the rectangles below are read by
      // index.
      ASSERT_EQ(bars->races().size(), 2);
      // Each part reads ridden/picked. 4/5 and 5/5 add up to 9 of 10, the 90% and the one no-show
      // checked above.
      EXPECT_EQ(bars->accessibleName(), QStringLiteral("R1·1: 4/5, R1·2: 5/5"));
      EXPECT_EQ(bars->scale(), 5);
      // Race 1 has 4 riders on a scale of 5, so its fill takes 4 / 5 = 0.8 of the box height less
      // 2. The tolerance leaves room for rounding.
      EXPECT_NEAR(bars->fillRect(0).height() / (bars->boxRect(0).height() - 2), 0.8, 0.01);

      auto* grid = shown<AttendanceGrid>("attendance-grid");
      ASSERT_NE(grid, nullptr);
      QStringList names;
      for (const AttendanceRow& r : grid->rows()) names << r.name;
      EXPECT_EQ(names, (QStringList{"Mara Lind", "Tomas Reyes", "Ben Ivanova", "Cleo Petit", "Elin Novak", "Dario Gallo"}));
      // Elin's place in the name order just checked. The dots, cells and tones below are read by
      // this index, so it has to move if that order changes.
      const int elin = 4;
      ASSERT_EQ(grid->dotsOf(elin).size(), 2);
      // The dots run in race order: the no-show in race 1 is the rider missing from 4/5, and race
      // 2 was ridden.
      EXPECT_EQ(grid->dotsOf(elin)[0]->mark(), AttendanceMark::noShow);
      EXPECT_EQ(grid->dotsOf(elin)[1]->mark(), AttendanceMark::rode);
      EXPECT_NE(shown(QStringLiteral("person-") + grid->rows()[elin].riderId), nullptr) << "the name opens the person menu";
      EXPECT_EQ(shown("attendance-member-note"), nullptr);

      const QRect lines = placeOf(shown("attendance-rate"));
      const QRect barsAt = placeOf(shown("attendance-bars-scroll"));
      if (width >= 600) {
        EXPECT_FALSE(grid->isCompactLayout());
        // The cells are answered, picked, rode and no-shows, the same four values that the compact
        // layout writes as one sentence. A rider with no no-shows gets a dash in the last cell,
        // not a 0.
        EXPECT_EQ(grid->cellTexts(elin), (QStringList{"2/2", "2", "1", "1"}));
        // The tone depends on the layout: one no-show is a warning in the cells, while the compact
        // line keeps its ordinary text colour.
        EXPECT_EQ(grid->toneOf(elin), QorColors::warning()) << "one no-show";
        EXPECT_EQ(grid->cellTexts(0), (QStringList{"2/2", "2", "2", "–"}));
        EXPECT_EQ(grid->toneOf(0), QorColors::textMuted());
        EXPECT_GT(barsAt.left(), lines.right()) << "the bars beside the lines";
      } else {
        EXPECT_TRUE(grid->isCompactLayout());
        EXPECT_EQ(grid->cellTexts(elin), QStringList{"answered 2/2 · picked 2 · rode 1 · 1 no-show"});
        EXPECT_EQ(grid->toneOf(elin), QorColors::textSecondary()) << "the error colour only from two no-shows";
        EXPECT_GT(barsAt.top(), lines.bottom()) << "the bars below the lines";
      }
      // Width and palette are part of the name, so the six passes write six pictures instead of
      // replacing one.
      grabAsShownToPng(window.get(), QStringLiteral("attendance_manager_%1_%2").arg(width).arg(light ? "light" : "dark"),
                       [this] { settle(); });
    }
  }
}

TEST_F(AttendanceScreenTest, ARiderSeesTheSquadFiguresAndANoteInsteadOfTheGrid) {
  signInAs(kDemoRider);
  for (int width : {600, 1280}) {
    for (bool light : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << (light ? " light" : " dark"));
      usePalette(light);
      open({width, 1000});
      EXPECT_NE(shown("attendance-summary"), nullptr);
      EXPECT_FALSE(textOf("attendance-rate").isEmpty());
      EXPECT_EQ(shown("attendance-grid"), nullptr);
      // The card is checked as well as the grid, so an empty frame left behind for a rider would
      // fail too.
      EXPECT_EQ(shown("attendance-grid-card"), nullptr);
      EXPECT_EQ(textOf("attendance-member-text"),
                QStringLiteral("The per-rider grid is for the team staff. Your own row is in My Career."));
      EXPECT_NE(shown("attendance-sources"), nullptr);
      grabAsShownToPng(window.get(), QStringLiteral("attendance_rider_%1_%2").arg(width).arg(light ? "light" : "dark"),
                       [this] { settle(); });
    }
  }
}

TEST_F(AttendanceScreenTest, ChoosingAWindowLoadsThatWindowAgain) {
  signInAs(kDemoManager);
  AttendanceScreen* screen = open();
  // This pointer is read again after the window has changed, so the test relies on the reload
  // keeping the same body.
  auto* body = qobject_cast<AttendanceBody*>(screen->frame()->body());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->window(), AttendanceWindow::last10);
  auto* choice = shown<AttendanceWindowChoice>("attendance-window");
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(choice->segment(AttendanceWindow::last10)->isChecked());
  // Collects the p_window of each attendance request so far, oldest first. The log also holds the
  // load made by open(), which is why the checks compare with a count taken before the click.
  const auto asked = [this] {
    QStringList windows;
    for (const FakeRequest& r : backend.requests())
      if (r.path.endsWith(QStringLiteral("/fn_squad_attendance")))
        windows << QJsonDocument::fromJson(r.body).object().value(QStringLiteral("p_window")).toString();
    return windows;
  };
  const qsizetype before = asked().size();

  click(QStringLiteral("attendance-window-5"));
  ASSERT_TRUE(waitFor([&] { return textOf("attendance-rate-caption").toUpper() == QStringLiteral("RODE WHEN PICKED · LAST 5"); }));
  // Settling before the count gives an unwanted second request time to appear; exactly one more is
  // allowed.
  settle();
  EXPECT_EQ(body->window(), AttendanceWindow::last5);
  EXPECT_EQ(asked().size(), before + 1);
  EXPECT_EQ(asked().last(), QStringLiteral("5")) << asked().join(u'|').toStdString();
  // The choice is looked up again, so the check holds whether or not the reload rebuilt it.
  EXPECT_TRUE(shown<AttendanceWindowChoice>("attendance-window")->segment(AttendanceWindow::last5)->isChecked());

  click(QStringLiteral("attendance-window-5"));
  // There is no change to wait for here, so the test can only let pending work finish and then see
  // that the count stayed the same.
  settle();
  EXPECT_EQ(asked().size(), before + 1) << "the selected segment again loads nothing";

  click(QStringLiteral("attendance-window-season"));
  ASSERT_TRUE(waitFor([&] { return textOf("attendance-rate-caption").toUpper() == QStringLiteral("RODE WHEN PICKED · SEASON"); }));
  EXPECT_EQ(asked().last(), QStringLiteral("season"));
}

TEST_F(AttendanceScreenTest, AFailedLoadShowsTheErrorAndRetryLoadsAgain) {
  signInAs(kDemoManager);
  // The fault has to be in place before open(), and it covers one reply: the first load fails and
  // the retry gets the ordinary answer.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_squad_attendance"), 500, kServerDown, 1);
  open();
  EXPECT_EQ(shown("attendance-summary"), nullptr) << "no figure is made up";
  EXPECT_TRUE(textOf("load-error-text").contains(QStringLiteral("the attendance"))) << textOf("load-error-text").toStdString();
  grabAsShownToPng(window.get(), QStringLiteral("attendance_failed"), [this] { settle(); });
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([this] { return shown("attendance-summary") != nullptr; }));
  EXPECT_EQ(textOf("attendance-rate"), QStringLiteral("90%"));
  EXPECT_EQ(shown("load-error-view"), nullptr);
}

}  // namespace
}  // namespace qor::test
