// The demo league's newcomer on Join a Team at 900 px: what she presses stays
// under the pointer, whether the league refuses the application or a
// waiting application's card arrives above the list.
#include "tests/app/features/joining/join_e2e_fixture.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractSlider>
#include <QScrollArea>
#include <QScrollBar>

namespace qor {
namespace {

const QString kTuesday = QStringLiteral("30000000-0000-4000-8000-000000000009");
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

class JoinKeepsPlaceTest : public test::JoinE2eTest {
 protected:
  void seedLeague() override {
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  }
  QString signInRider() override {
    test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("newcomer@demo.qorvane.test"),
                                                                  QStringLiteral("demo-league")));
    return SupabaseService::currentUser()->id;
  }
  QScrollArea* area() const {
    for (QScrollArea* a : screen()->findChildren<QScrollArea*>())
      if (a->isVisible() && a->widget() && a->widget()->isAncestorOf(shown(QStringLiteral("join-team-") + kTuesday)))
        return a;
    return nullptr;
  }
  QScrollBar* bar() const { return area()->verticalScrollBar(); }
  int globalY(const QString& name) const {
    QWidget* w = shown(name);
    return w ? w->mapToGlobal(QPoint()).y() : -1;
  }
  QString applyOf(const QString& team) const { return QStringLiteral("apply-") + team + QStringLiteral("-button"); }
  bool applyEnabled(const QString& team) const {
    auto* b = shown<QPushButton>(applyOf(team));
    return b && b->isEnabled();
  }
  // The page as it stands, in both palettes (it is rebuilt for each, in place).
  void render(const QString& name) { test::grabInBothPalettes(window.get(), name + QStringLiteral("_900"), [this] { settle(); }); }
  // Presses as the pointer does: the button takes the focus, then clicks.
  void press(const QString& name) {
    auto* b = shown<QPushButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QApplication::setActiveWindow(b->window());
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

TEST_F(JoinKeepsPlaceTest, ARefusedApplyLeavesThePressedButtonUnderThePointer) {
  openApp(QStringLiteral("/join"), QSize(900, 760));
  ASSERT_TRUE(waitFor([&] { return loaded() && applyEnabled(kHarbour); }));
  settle();
  ASSERT_GT(bar()->maximum(), 120);
  bar()->setValue(120);
  settle();
  const int y = globalY(applyOf(kHarbour));
  ASSERT_GT(y, 0);
  ASSERT_LT(y + shown(applyOf(kHarbour))->height(), window->mapToGlobal(QPoint(0, window->height())).y())
      << "the button is in sight";

  render(QStringLiteral("join_refused_before"));
  EXPECT_EQ(globalY(applyOf(kHarbour)), y) << "a palette change rebuilds the page in place";
  press(applyOf(kHarbour));
  EXPECT_EQ(bar()->value(), 120) << "the Apply buttons held while it is sent move nothing";
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "Link your Zwift ID before applying.");
  ASSERT_TRUE(waitFor([&] { return applyEnabled(kHarbour); }));
  settle();
  EXPECT_EQ(bar()->value(), 120);
  EXPECT_EQ(globalY(applyOf(kHarbour)), y);
  // Disabled while it was sent, the button had passed the focus on (to the
  // sign-on request's Accept above): a key press now must not answer that.
  EXPECT_TRUE(shown(applyOf(kHarbour))->hasFocus()) << "the focus is back on what she pressed";
  render(QStringLiteral("join_refused_after"));
}

// Without an application waiting, her application to Tuesday Night Club
// brings the waiting card above the list: the page scrolls by its height (it
// grows a foot where it is too short for that), so the team she applied to
// stays under the pointer; scrolling up shows the card.
TEST_F(JoinKeepsPlaceTest, TheWaitingCardArrivesAboveWithoutMovingTheTeamPressed) {
  QJsonArray kept;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
    if (v.toObject().value("rider_id").toString() != riderId) kept.append(v);
  backend.setTable(QStringLiteral("team_applications"), kept);
  openApp(QStringLiteral("/join"), QSize(900, 760));
  ASSERT_TRUE(waitFor([&] { return loaded() && applyEnabled(kTuesday); }));
  settle();
  ASSERT_EQ(shown(QStringLiteral("my-application")), nullptr);
  const QString card = QStringLiteral("join-team-") + kTuesday;
  const QString place = QStringLiteral("apply-") + kTuesday;
  const int cardY = globalY(card);
  const int y = globalY(place);
  ASSERT_GT(y, 0);

  render(QStringLiteral("join_waiting_before"));
  press(applyOf(kTuesday));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown(QStringLiteral("my-application")) != nullptr; }));
  settle();
  EXPECT_NE(shown(QStringLiteral("apply-") + kTuesday + QStringLiteral("-applied")), nullptr);
  // The button's place on the card now holds the "Applied" pill.
  EXPECT_EQ(globalY(place), y) << "what was pressed stands where it was pressed";
  EXPECT_NEAR(globalY(card), cardY, 16) << "and so does the team's card";
  EXPECT_GT(bar()->value(), 0);
  render(QStringLiteral("join_waiting_after"));
  EXPECT_EQ(globalY(place), y) << "a palette change rebuilds the page in place";

  bar()->triggerAction(QAbstractSlider::SliderToMinimum);
  settle();
  EXPECT_EQ(bar()->value(), 0);
  QWidget* waiting = shown(QStringLiteral("my-application"));
  ASSERT_NE(waiting, nullptr);
  EXPECT_GE(waiting->mapTo(area()->viewport(), QPoint()).y(), 0) << "the card is in sight at the top";
  EXPECT_LE(area()->widget()->minimumHeight(), area()->viewport()->height()) << "the foot went with the scroll up";
}

}  // namespace
}  // namespace qor
