// The stateless rider and team blocks: what they show for the ratings, ages,
// conditions and seasons they are given, and how their painters draw.
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/rider_blocks/attribute_labels.h"
#include "app/core/widgets/rider_blocks/radar_painter.h"
#include "app/core/widgets/rider_blocks/rider_activity_feed.h"
#include "app/core/widgets/rider_blocks/rider_age_block.h"
#include "app/core/widgets/rider_blocks/rider_attribute_groups_block.h"
#include "app/core/widgets/rider_blocks/rider_attribute_radar.h"
#include "app/core/widgets/rider_blocks/rider_capacities_block.h"
#include "app/core/widgets/rider_blocks/rider_health_status.h"
#include "app/core/widgets/rider_blocks/team_history_table.h"
#include "app/core/widgets/tap_target.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace qor {
namespace {

// Builds a rider's attributes from nine ratings given in a fixed order: sprint, climbing, time
// trial, endurance, acceleration, recovery, technical descent, long time trial, resistance. The
// radar's axes follow the same order. The list must hold at least nine entries, because each one
// is read by index without a check. The set holds attribute keys such as "climbing" that count as
// estimated.
RiderAttributes ratings(QList<int> nine, QSet<QString> estimated = {}) {
  RiderAttributes a;
  a.sprint = nine[0];
  a.climbing = nine[1];
  a.timeTrial = nine[2];
  a.endurance = nine[3];
  a.acceleration = nine[4];
  a.recovery = nine[5];
  a.technicalDescent = nine[6];
  a.longTtAbility = nine[7];
  a.resistance = nine[8];
  a.estimated = std::move(estimated);
  return a;
}

// Reads the text of a descendant by object name, trying the custom text line first and a plain
// label second. Neither found gives an empty string, so an expectation of non-empty text also
// proves that the widget exists. The root itself is not searched and must not be null.
QString lineText(QWidget* root, const char* key) {
  if (auto* line = root->findChild<QorTextLine*>(QLatin1String(key))) return line->text();
  if (auto* label = root->findChild<QLabel*>(QLatin1String(key))) return label->text();
  return {};
}

class RiderBlockViewsTest : public ::testing::Test {
 protected:
  // The active palette is shared by the whole process, so each test hands the dark one on to the
  // next, whatever it activated itself.
  void TearDown() override { QorColors::activate(QorPalette::dark()); }
  // Shows `w` in a window of `width` so that its layout runs.
  QWidget* show(QWidget* w, int width = 420) {
    // Replacing the host deletes the previous window and the widget shown in it. Pointers from an
    // earlier call to show() dangle from here on.
    host = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(host.get());
    // The layout reparents the widget to the host, which owns it from then on; tests therefore
    // pass a bare new and never delete.
    column->addWidget(w);
    // The stretch takes up spare height, so the widget need not fill all 900 pixels.
    column->addStretch(1);
    host->resize(width, 900);
    host->show();
    test::pumpEvents();
    return w;
  }
  // Null until the first call to show().
  std::unique_ptr<QWidget> host;
};

TEST_F(RiderBlockViewsTest, TheRadarPutsTheFirstAxisUpAndGoesClockwiseWithRatingsClampedToItsRings) {
  const QSizeF size(220, 220);
  // Half the side is 110, so an outer radius of 82 leaves 28 pixels around the rings.
  const double outer = RadarPainter::outerRadius(size);
  EXPECT_DOUBLE_EQ(outer, 82);
  // Screen y grows downward, so straight up from the centre at (110, 110) is y = 110 - 82 = 28.
  const QPointF top = RadarPainter::pointAt(size, 9, 0, outer);
  EXPECT_NEAR(top.x(), 110, 1e-9);
  EXPECT_NEAR(top.y(), 110 - 82, 1e-9);
  const QPointF second = RadarPainter::pointAt(size, 9, 1, outer);
  EXPECT_GT(second.x(), 110) << "the second axis lies to the right of the first: clockwise on screen";
  EXPECT_LT(second.y(), 110);
  struct Case {
    int value;
    double radius;
  };
  // The radius is the rating's share of 100: 50 gives 82 * 0.5 = 41. Ratings above 100 stay on the
  // outer ring and negative ones stay at the centre.
  for (const Case c : {Case{120, 82}, Case{100, 82}, Case{50, 41}, Case{0, 0}, Case{-5, 0}}) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(RadarPainter::radiusOf(c.value, outer), c.radius);
  }
}

TEST_F(RiderBlockViewsTest, TheRadarRepaintsOnlyForOtherRatingsOrAnotherColourAndDrawsItsShape) {
  // The sprint lies above the scale on purpose: the painting checks further down need its tip on
  // the outer ring.
  const RiderAttributes a = ratings({120, 60, 60, 60, 60, 60, 60, 60, 60});
  auto* radar = new RiderAttributeRadar(a, 220, QColor::fromRgba(0xFFF5D20A));
  EXPECT_EQ(radar->painter().labels,
            (QStringList{"SPR", "CLI", "TT", "END", "ACC", "REC", "TEC", "LTT", "RES"}));
  EXPECT_EQ(radar->size(), QSize(220, 220));
  // Setting equal ratings and an equal colour must leave the repaint counter at zero.
  radar->setAttributes(a);
  radar->setColor(QColor::fromRgba(0xFFF5D20A));
  EXPECT_EQ(radar->repaintRequests(), 0);
  radar->setAttributes(ratings({70, 60, 60, 60, 60, 60, 60, 60, 60}));
  EXPECT_EQ(radar->repaintRequests(), 1);
  // Brings back the sprint of 120 before the shape is drawn; with 70 the tip would end well short
  // of the ring.
  radar->setAttributes(a);
  show(radar);

  QImage image(220, 220, QImage::Format_ARGB32_Premultiplied);
  // A black ground has red 0, so red found later can only come from the painter.
  image.fill(Qt::black);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter p(&image);
    radar->painter().paint(p, QSizeF(220, 220));
  }
  // The sprint of 120 reaches the outer ring straight above the centre;
  // inside the shape the fill tints the ground with the colour.
  const QColor tip = image.pixelColor(110, 110 - 82 + 1);
  EXPECT_GT(tip.red(), 150) << "the shape's outline at the top of the outer ring";
  // Ten pixels above the centre is well inside the shape, as even a rating of 60 reaches 82 * 0.6
  // = 49.2 pixels out.
  const QColor inside = image.pixelColor(110, 100);
  EXPECT_GT(inside.red(), 20);
  // The colour has red 245 and blue 10, so its tint must raise red more than blue.
  EXPECT_GT(inside.red(), inside.blue());
  test::grabToPng(host.get(), QStringLiteral("rider_blocks_radar"));
}

TEST_F(RiderBlockViewsTest, GroupsShowEachTierInItsFormAndTheEstimatedMarksOnlyWhereNoDataIsBehind) {
  {
    // The ratings sit on both sides of the tier limits: 80 is elite, 79 and 75 strong, 74 and 70
    // good, 69 base.
    auto* groups = show(new RiderAttributeGroupsBlock(ratings({80, 79, 75, 74, 70, 69, 50, 50, 50})));
    struct Case {
      const char* key;
      AttrTier tier;
    };
    for (const Case c : {Case{"sprint", AttrTier::elite}, Case{"climbing", AttrTier::strong},
                         Case{"time_trial", AttrTier::strong}, Case{"endurance", AttrTier::good},
                         Case{"acceleration", AttrTier::good}, Case{"recovery", AttrTier::base}}) {
      SCOPED_TRACE(c.key);
      QWidget* value = groups->findChild<QWidget*>(QStringLiteral("attribute-value-") + QLatin1String(c.key));
      ASSERT_TRUE(value);
      EXPECT_EQ(value->property("attrTier").toInt(), static_cast<int>(c.tier));
    }
    EXPECT_FALSE(groups->findChild<EstimatedLabel*>());
    EXPECT_FALSE(groups->findChild<QWidget*>("attributes-estimated-note"));
    QStringList titles;
    for (QLabel* l : groups->findChildren<QLabel*>())
      if (l->objectName().startsWith("attribute-group-")) titles << l->text();
    // The comparison is ordered, so it also fixes the sequence of the groups.
    EXPECT_EQ(titles, (QStringList{"PRIMARY", "PHYSICAL", "SECONDARY"}));
  }
  // One estimated key is enough to bring up the note for the whole block, next to the chip in its
  // own row.
  auto* groups = show(new RiderAttributeGroupsBlock(ratings({60, 60, 60, 60, 60, 60, 60, 60, 60}, {"climbing"})));
  ASSERT_TRUE(groups->findChild<EstimatedLabel*>("attribute-estimated-climbing"));
  EXPECT_EQ(groups->findChildren<EstimatedLabel*>().size(), 2) << "the row's chip and the note's";
  EXPECT_TRUE(groups->findChild<QWidget*>("attributes-estimated-note"));

  const QorPalette& dark = QorPalette::dark();
  // Both sides of the comparisons below depend on the active palette, so it is set explicitly
  // first.
  QorColors::activate(dark);
  EXPECT_EQ(attrTierColor(AttrTier::base), QorColors::textMuted());
  EXPECT_EQ(attrTierColor(AttrTier::good), QorColors::jerseyGreen());
  EXPECT_EQ(attrTierColor(AttrTier::strong), QorColors::jerseyYellow());
  EXPECT_EQ(attrTierColor(AttrTier::elite), QorColors::jerseyPolkaDot());
}

TEST_F(RiderBlockViewsTest, CapacitiesShowTheBestFirstWithStarsFromTheUnroundedScoreAndTheRoundedNumber) {
  struct StarCase {
    double score;
    int stars;
  };
  // Stars step at 80, 70, 60 and 50, and a score of 0 still gets one. The limits apply to the raw
  // score: 79.6 would be shown as 80 yet earns four stars.
  for (const StarCase c : {StarCase{80, 5}, StarCase{79.6, 4}, StarCase{70, 4}, StarCase{69.9, 3}, StarCase{60, 3},
                           StarCase{50, 2}, StarCase{49.9, 1}, StarCase{0, 1}}) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(capacityStars(c.score), c.stars);
  }
  const RiderAttributes a = ratings({88, 41, 63, 72, 79, 66, 55, 61, 70});
  // The expected order comes from the same ratings the block receives, so row i must match entry
  // i.
  const QList<RiderCapacity> best = riderCapacities(a);
  struct CountCase {
    int count;
    int rows;
  };
  // The requested count is held between 1 and 7: 0 still shows one row and 10 shows seven.
  for (const CountCase c : {CountCase{0, 1}, CountCase{3, 3}, CountCase{7, 7}, CountCase{10, 7}}) {
    SCOPED_TRACE(c.count);
    auto* block = show(new RiderCapacitiesBlock(a, c.count));
    QList<QWidget*> rows;
    for (QWidget* w : block->findChildren<QWidget*>())
      if (w->objectName().startsWith("capacity-row-")) rows << w;
    // Must stop the test on a mismatch, since the loop below uses the row index on the list of
    // capacities as well.
    ASSERT_EQ(rows.size(), c.rows);
    for (int i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->objectName(), "capacity-row-" + specialtySqlValue(best[i].specialty));
      EXPECT_EQ(lineText(rows[i], "capacity-score"), QString::number(std::llround(best[i].score)));
      EXPECT_EQ(rows[i]->findChild<QWidget*>("capacity-stars")->property("stars").toInt(),
                capacityStars(best[i].score));
    }
    EXPECT_FALSE(block->findChild<QWidget*>("capacities-estimated-note"));
  }
  auto* estimated = show(new RiderCapacitiesBlock(ratings({60, 60, 60, 60, 60, 60, 60, 60, 60}, {"sprint"}), 7));
  EXPECT_TRUE(estimated->findChild<QWidget*>("capacities-estimated-note"));
}

TEST_F(RiderBlockViewsTest, TheAgeBlockReadsThePhaseThePotentialLeftAndMarksTheRiderOnTheCurve) {
  struct Case {
    int age;
    const char* phase;
    const char* reading;
    double headroom;
    bool peakCaption;
  };
  // Headroom falls by 0.1 a year from 18 and is held between 0 and 1: at 22 it is (28 - 22) / 10 =
  // 0.6, at 12 it stays 1.0 and from 28 on it is 0. The peak caption is absent at 25, 28 and 31
  // and present at 24 and 32, the ages on either side.
  const Case cases[] = {{12, "Developing", "High upside", 1.0, true},   {18, "Developing", "High upside", 1.0, true},
                        {22, "Developing", "High upside", 0.6, true},   {23, "Rising", "Still improving", 0.5, true},
                        {24, "Rising", "Still improving", 0.4, true},   {25, "Rising", "Still improving", 0.3, false},
                        {28, "Peak", "At their peak", 0.0, false},      {31, "Experienced", "Holding form", 0.0, false},
                        {32, "Experienced", "Holding form", 0.0, true}, {45, "Veteran", "Past peak", 0.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    auto* block = show(new RiderAgeBlock(c.age));
    EXPECT_EQ(lineText(block, "age-value"), "Age " + QString::number(c.age));
    // The phase is read through its accessible name, not through a text line.
    EXPECT_EQ(block->findChild<QWidget*>("age-phase")->accessibleName(), c.phase);
    EXPECT_EQ(lineText(block, "age-reading"), c.reading);
    EXPECT_NEAR(block->findChild<HeadroomBar*>("age-headroom")->value(), c.headroom, 1e-9);
    EXPECT_EQ(AgeCurvePainter::showsPeakCaption(c.age), c.peakCaption);
    EXPECT_EQ(block->findChild<RiderAgeCurve*>("age-curve")->height(), 58);
  }
  // 18 to 40 span the width; 1.0 lies on the top line and 0.3 on the baseline.
  EXPECT_DOUBLE_EQ(AgeCurvePainter::xOf(18, 300), 0);
  // An age past the end of the axis is held at the right edge.
  EXPECT_DOUBLE_EQ(AgeCurvePainter::xOf(45, 300), 300);
  EXPECT_DOUBLE_EQ(AgeCurvePainter::yOf(ageCurveValue(28), 44), 6);
  // A value of 0.2 lies under the baseline's 0.3 and is held on it, so the curve can't leave the
  // canvas at the bottom.
  EXPECT_DOUBLE_EQ(AgeCurvePainter::yOf(0.2, 44), 44);
  // A canvas lower than 24 px stays blank.
  QImage low(200, 20, QImage::Format_ARGB32_Premultiplied);
  // A new image has undefined pixels, so it must be filled before it can be compared.
  low.fill(Qt::transparent);
  {
    QPainter p(&low);
    AgeCurvePainter{45, Qt::red}.paint(p, QSizeF(200, 20));
  }
  // Images compare by content, so the blank one needs the same size, format and fill.
  EXPECT_EQ(low, [] {
    QImage blank(200, 20, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
  }());
}

TEST_F(RiderBlockViewsTest, TheHealthBlockReadsTheAvailabilityWordAndShowsTheNoteOnlyWhenTheRiderIsNotFit) {
  struct Case {
    std::optional<QString> availability;
    std::optional<QString> notes;
    const char* label;
    HealthTone tone;
    const char* detail;  // null: none shown
  };
  // The word is matched without regard to case or surrounding spaces. An unknown word such as
  // "resting" and a missing one both read as fit, and then the note is held back even though one
  // was given.
  const Case cases[] = {{QStringLiteral(" Injured "), QStringLiteral("Knee"), "Injured", HealthTone::out, "Knee"},
                        {QStringLiteral("doubtful"), QStringLiteral("A cold"), "Doubtful", HealthTone::doubtful, "A cold"},
                        {QStringLiteral("unavailable"), QStringLiteral("Away"), "Unavailable", HealthTone::out, "Away"},
                        {QStringLiteral("resting"), QStringLiteral("Rest week"), "Fit to Race", HealthTone::fit, nullptr},
                        {std::nullopt, QStringLiteral("Notes"), "Fit to Race", HealthTone::fit, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RiderCondition condition;
    condition.availability = c.availability;
    condition.notes = c.notes;
    auto* block = show(new RiderHealthStatusBlock(condition));
    auto* label = block->findChild<QLabel*>("health-label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), c.label);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), healthToneColor(c.tone));
    auto* detail = block->findChild<QorTextLine*>("health-detail");
    // A missing detail line and a null expectation both turn into an empty string, so one
    // comparison covers both cases.
    EXPECT_EQ(detail ? detail->text() : QString(), c.detail ? QString::fromUtf8(c.detail) : QString());
  }
  EXPECT_EQ(healthToneColor(HealthTone::fit), QorColors::success());
  EXPECT_EQ(healthToneColor(HealthTone::doubtful), QorColors::warning());
  EXPECT_EQ(healthToneColor(HealthTone::out), QorColors::error());
}

TEST_F(RiderBlockViewsTest, TheShortDateTakesTheLocalDateWithFixedEnglishMonths) {
  // A fixed day keeps the test independent of the clock. Dates in its year show month and day,
  // those of other years month and year.
  const QDate today(2026, 6, 1);
  EXPECT_EQ(activityShortDate(QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC), today), "Mar 5");
  EXPECT_EQ(activityShortDate(QDateTime(QDate(2023, 11, 20), QTime(12, 0), Qt::UTC), today), "Nov 2023");
  // Late on New Year's Eve in New York is already the new year in UTC: the
  // label shows the day the rider lived it.
  const QByteArray tz = qgetenv("TZ");
  qputenv("TZ", "America/New_York");
  // Makes the C library read the changed variable again; local times could otherwise still follow
  // the old zone.
  tzset();
  // 02:00 UTC on 1 January is 21:00 on 31 December in New York, five hours behind. The year then
  // differs from today's, which selects the form with the year.
  const QDateTime utc(QDate(2026, 1, 1), QTime(2, 0), Qt::UTC);
  EXPECT_EQ(activityShortDate(utc, today), "Dec 2025");
  EXPECT_EQ(activityShortDate(QDateTime(QDate(2026, 3, 5), QTime(3, 0), Qt::UTC), today), "Mar 4");
  // A null value means the variable was not set at all, which differs from being set to an empty
  // string, so it is removed again instead.
  if (tz.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", tz);
  tzset();
}

TEST_F(RiderBlockViewsTest, TheHistoryKeepsTheFirstRowOfASeasonAndOnlySeasonsWithAnIdOpenTheirReport) {
  // Only id, name and position are filled in; the division keeps its default, which the table
  // later shows as a dash.
  auto row = [](const char* id, const char* name, int position) {
    TeamHistoryRow r;
    r.seasonId = QString::fromUtf8(id);
    r.seasonName = QString::fromUtf8(name);
    r.finalPosition = position;
    return r;
  };
  // The id "s3" comes twice and only its first row survives. Rows with an empty id are not
  // duplicates of each other, so both imported ones stay, and the order is kept.
  const QList<TeamHistoryRow> sent{row("s3", "Season 3", 1), row("", "Imported A", 4), row("s3", "Season 3 again", 2),
                                   row("", "Imported B", 5), row("s2", "Season 2", 0)};
  const QList<TeamHistoryRow> kept = oneRowPerSeason(sent);
  QStringList names;
  for (const TeamHistoryRow& r : kept) names << r.seasonName;
  EXPECT_EQ(names, (QStringList{"Season 3", "Imported A", "Imported B", "Season 2"}));

  // Reading is lenient about fields: a null id becomes empty, a null division stays absent, 3.9 is
  // cut to 3 and the string "12" counts as 0 points. A value that is not an object throws.
  const TeamHistoryRow read = TeamHistoryRow::fromJson(QJsonDocument::fromJson(
      R"({"season_id": null, "season_name": "Old", "division_name": null, "final_position": 3.9, "total_points": "12"})")
                                                          .object());
  EXPECT_EQ(read.seasonId, "");
  EXPECT_EQ(read.divisionName, std::nullopt);
  EXPECT_EQ(read.finalPosition, 3);
  EXPECT_EQ(read.totalPoints, 0);
  EXPECT_THROW(TeamHistoryRow::fromJson(QJsonValue(3)), std::exception);

  QList<TeamHistoryRow> tapped;
  auto* table = show(new TeamHistoryTable(kept, [&](const TeamHistoryRow& r) { tapped << r; }), 600);
  // Rows are named by their index in the kept list: 0 is Season 3, 1 is Imported A and 3 is Season
  // 2.
  auto* first = table->findChild<TapTarget*>("team-history-row-0");
  auto* imported = table->findChild<TapTarget*>("team-history-row-1");
  ASSERT_TRUE(first && imported);
  EXPECT_TRUE(first->isTappable());
  EXPECT_FALSE(imported->isTappable());
  // Pressing the row without an id must do nothing, so the single recorded tap below has to come
  // from the first row.
  imported->press();
  first->press();
  ASSERT_EQ(tapped.size(), 1);
  EXPECT_EQ(tapped.first().seasonId, "s3");
  EXPECT_EQ(lineText(first, "team-history-division"), "\u2014");
  auto* gold = first->findChild<QorTextLine*>("team-history-position");
  EXPECT_EQ(gold->textFont().weight(), QFont::ExtraBold);
  // First place gets gold passed through the legibility adjustment, so the expected colour takes
  // the same route.
  EXPECT_EQ(gold->color(), QorColors::legible(QColor::fromRgba(0xFFFFD700)));
  auto* fourth = imported->findChild<QorTextLine*>("team-history-position");
  EXPECT_EQ(fourth->textFont().weight(), QFont::DemiBold);
  EXPECT_EQ(fourth->color(), QorColors::textSecondary());
  // A position of 0 is printed as it is, not replaced by a dash.
  EXPECT_EQ(lineText(table->findChild<QWidget*>("team-history-row-3"), "team-history-position"), "0");

  // Every cell lies within the table, the numbers side by side at its end.
  auto* points = first->findChild<QorTextLine*>("team-history-points");
  // The right edge of the last cell is mapped into the table's coordinates and must leave at least
  // 20 pixels at the side.
  EXPECT_LE(points->mapTo(table, QPoint(points->width(), 0)).x(), table->width() - 20);
  // The position cell must end before the points cell begins, so the two numbers can't overlap.
  EXPECT_LE(gold->mapTo(table, QPoint(gold->width(), 0)).x(), points->mapTo(table, QPoint(0, 0)).x());
  // With no rows the callback may be empty too. This call also destroys the table above, so its
  // row pointers must not be used any more.
  auto* empty = show(new TeamHistoryTable({}, {}));
  EXPECT_EQ(lineText(empty, "team-history-empty"),
            "No season history yet \u2014 check back after the first season concludes.");
}

}  // namespace
}  // namespace qor
