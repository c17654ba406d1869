// The bus's tablets and the rider portrait: initials, what is fetched, how
// many plan rows fit, and how the tablets look.
#include "app/features/briefing_room/widgets/briefing_avatar.h"
#include "app/features/briefing_room/widgets/briefing_tablets.h"

#include "app/core/team_identity/team_identity.h"
#include "tests/app/features/view_window_fixture.h"

#include <QHBoxLayout>

namespace qor::test {
namespace {

// Blank and whitespace-only names give "?". One word gives its first two letters, or its single
// letter ("x" gives "X"); several words give the first letters of the first and last word, so
// "middle" drops out. Letters are upper-cased beyond ASCII too, as é to É shows.
TEST(BriefingAvatarTest, InitialsOfNames) {
  struct Case {
    const char* name;
    const char* initials;
  };
  for (const Case& c : {Case{"", "?"}, Case{"   ", "?"}, Case{"climber", "CL"}, Case{"x", "X"},
                        Case{"first middle last", "FL"}, Case{"  first   middle  last  ", "FL"},
                        Case{"\u00e9lise Andersen", "\u00c9A"}}) {
    EXPECT_EQ(BriefingAvatar::initialsOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
  }
}

// The edge length is multiplied by the pixel ratio and returned as whole pixels: 36 x 1.5 is 54,
// and 37 x 1.25 is 46.25, which becomes 46. A ratio of 0 must not yield a size of 0.
TEST(BriefingAvatarTest, DecodeSizeFollowsThePixelRatio) {
  EXPECT_EQ(BriefingAvatar::decodePixels(36, 1.5), 54);
  EXPECT_EQ(BriefingAvatar::decodePixels(38, 0), 38) << "an unknown ratio counts as 1";
  EXPECT_EQ(BriefingAvatar::decodePixels(37, 1.25), 46);
}

// An address of spaces and a missing address must end the same way: no requested size, so nothing
// is fetched, and the initials widget stands in for the photo. The accessible name remains the
// full name.
TEST(BriefingAvatarTest, ABlankPhotoAddressShowsInitialsAndFetchesNothing) {
  BriefingAvatar blank(QStringLiteral("Mara Lind"), QStringLiteral("   "), 36, Qt::red);
  EXPECT_EQ(blank.requestedSize(), std::nullopt);
  EXPECT_FALSE(blank.showsPhoto());
  EXPECT_NE(blank.findChild<QWidget*>(QStringLiteral("avatar-initials")), nullptr);
  BriefingAvatar none(QStringLiteral("Mara Lind"), std::nullopt, 36, Qt::red);
  EXPECT_EQ(none.requestedSize(), std::nullopt);
  EXPECT_EQ(none.accessibleName(), QStringLiteral("Mara Lind"));
}

// A row that would be cut off is not counted. The same 120 holds six dial rows but four phase
// rows, so a phase row takes more height. The result never drops below one in these cases, even
// for a height of 0, so a column keeps a row to show.
TEST(PlanTabletTest, EachColumnShowsTheRowsThatFitCompletely) {
  EXPECT_EQ(PlanTablet::rowsThatFit(120, PlanTablet::kDialRow), 6);
  EXPECT_EQ(PlanTablet::rowsThatFit(120, PlanTablet::kPhaseRow), 4);
  EXPECT_EQ(PlanTablet::rowsThatFit(10, PlanTablet::kPhaseRow), 1) << "at least one";
  EXPECT_EQ(PlanTablet::rowsThatFit(0, PlanTablet::kDialRow), 1);
}

// The empty subclass gives these tests their own suite name while the window helpers come from the
// base fixture.
class BriefingTabletsViewTest : public ViewWindowTest {};

// The two tablets side by side as the bus shows them (296 x 180 each), with
// and without a case, with and without data.
TEST_F(BriefingTabletsViewTest, TabletsDrawTheirCardsAndPlans) {
  const TeamIdentity identity = TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
  const BusPalette palette = BusPalette::of(identity);
  RiderCardData rider;
  rider.name = QStringLiteral("Cleo Petit");
  rider.roleLabel = QStringLiteral("Road captain");
  rider.detail = QStringLiteral("Climber");
  rider.facts = {{QStringLiteral("FTP"), QStringLiteral("4.6 w/kg")},
                 {QStringLiteral("Races"), QStringLiteral("12")},
                 {QStringLiteral("Form"), QStringLiteral("Rising")},
                 {QStringLiteral("Age"), QStringLiteral("27")}};
  rider.availability = QStringLiteral("Available");
  const DialMap dials{{PlanDial::aggression, 4}, {PlanDial::climbing, 2}};
  const QList<PlanTabletPhase> phases{{QStringLiteral("At the start"), QStringLiteral("Hold"), QString()},
                                      {QStringLiteral("km 20"), QStringLiteral("Chase"), QString()},
                                      {QStringLiteral("Last climb"), QStringLiteral("Go"), QString()},
                                      {QStringLiteral("Final km"), QStringLiteral("Sprint"), QString()},
                                      {QStringLiteral("After"), QStringLiteral("Recover"), QString()}};
  // Four tablets of 296 take 1184 of the 1240 width, which leaves 56 for the layout's margins and
  // gaps.
  openWindow({1240, 420});
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  for (QWidget* w : {RiderCardTablet::build(identity, palette, rider, false),
                     RiderCardTablet::build(identity, palette, std::nullopt, true),
                     PlanTablet::build(palette, dials, phases, QStringLiteral("Published"),
                                       QStringLiteral("No race plan yet."), false),
                     PlanTablet::build(palette, {}, {}, std::nullopt, QStringLiteral("No race plan yet."), true)}) {
    // The fixed size must be set before the row is placed, since otherwise the layout would be
    // free to stretch or shrink the tablets.
    w->setFixedSize(296, 180);
    h->addWidget(w);
  }
  place(row);
  // The lookups and the grab below need the row laid out and painted, so events settle first.
  settle();
  EXPECT_NE(shown("rider-card"), nullptr);
  EXPECT_NE(shown("plan-tablet"), nullptr);
  grabAsShown("briefing_tablets");
  // The cased tablet's screen is the dark screen colour.
  const QImage picture = window->grab().toImage();
  // mapTo works in logical pixels while the grabbed image counts device pixels, hence the ratio:
  // at a ratio of 2 the point (10, 10) is read at (20, 20). The offset of 2 keeps the sample off
  // the card's outermost edge.
  const QPoint inside = shown("rider-card")->mapTo(window.get(), QPoint(2, 2)) * picture.devicePixelRatio();
  // qGray runs from 0 to 255, so a value below 40 holds for a dark screen without pinning its
  // exact colour.
  EXPECT_LT(qGray(picture.pixel(inside)), 40);
}

}  // namespace
}  // namespace qor::test
