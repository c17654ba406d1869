// The scouting desk's views: what a recommendation card shows for a
// candidate, its price against the treasury, the feasibility rows, the
// squad needs panel with its radar, and the cards' entrance times.
#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/scouting/screens/scouting_screen.h"
#include "app/features/scouting/widgets/recommendation_card.h"
#include "app/features/scouting/widgets/scout_card_parts.h"
#include "app/features/scouting/widgets/squad_needs_panel.h"

#include <QAbstractButton>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

// Sets just the id and the name, so every case starts from the type's defaults and states only
// what it depends on. The id also ends up in object names such as "scout-act-r1".
ScoutCandidate base() {
  ScoutCandidate c;
  c.riderId = QStringLiteral("r1");
  c.displayName = QStringLiteral("Yara Jansen");
  return c;
}

// Gives an empty string both for a missing line and for an empty one, so it suits comparisons with
// real text and cannot prove that a line exists.
QString textOf(QWidget* root, const char* key) {
  auto* line = root->findChild<QorTextLine*>(QString::fromLatin1(key));
  return line ? line->text() : QString();
}

TEST(ScoutingDeskCard, MetaLineParts) {
  struct Case {
    std::function<void(ScoutCandidate&)> setUp;
    const char* meta;
  };
  // Unknown parts are left out together with their separator. The first case also shows the
  // underscore turned into a space and 512.6 rounded to 513.
  const Case cases[] = {
      {[](ScoutCandidate& c) {
         c.specialty = QStringLiteral("time_trialist");
         c.location = QStringLiteral("NL");
         c.currentTier = 2;
         c.zrs = 512.6;
       },
       "time trialist  ·  NL  ·  Tier 2  ·  ZRS 513"},
      {[](ScoutCandidate& c) {
         // With neither specialty, place nor tier known, the line falls back to "Contracted", and
         // 300.4 rounds down to 300.
         c.location = QString();
         c.zrs = 300.4;
       },
       "Contracted  ·  ZRS 300"},
      {[](ScoutCandidate& c) {
         // Being a free agent wins over a tier: the 3 set below does not appear. The untouched zrs
         // still prints as 0.
         c.isFreeAgent = true;
         c.currentTier = 3;
       },
       "Free agent  ·  ZRS 0"},
  };
  for (const Case& c : cases) {
    ScoutCandidate x = base();
    c.setUp(x);
    EXPECT_EQ(RecommendationCard::metaLine(x), QString::fromUtf8(c.meta));
  }
}

TEST(ScoutingDeskCard, ChipsStepBadgeActionAndPrice) {
  // An empty balance stands for hidden money and an empty team for a viewer without one. The cases
  // differ in both, so the price view and the watch button are checked independently.
  struct Case {
    const char* name;
    bool free;
    bool locked;
    std::optional<qint64> balance;
    std::optional<QString> team;
    const char* priceKey;  // the price view shown
    const char* action;
    bool badge;
    bool watch;
  };
  const Case cases[] = {
      {"free agent, money hidden", true, false, std::nullopt, QStringLiteral("t"), "scout-budget-hidden", "Send offer",
       false, true},
      {"contracted, money known", false, false, 1000, std::nullopt, "scout-value-bar", "Make offer", true, false},
      {"locked, money known", false, true, 1000, QStringLiteral("t"), "scout-locked", "Make offer", true, true},
  };
  // The factory is reached by reference and outlives this test, so the old one is kept and put
  // back after the loop. The stub returns a plain widget, which is enough to see whether the card
  // asked for a button.
  WatchRiderButtonFactory saved = watchRiderButton();
  watchRiderButton() = [](const WatchRiderButtonArgs&) -> QWidget* { return new QWidget; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScoutCandidate x = base();
    x.isFreeAgent = c.free;
    x.locked = c.locked;
    // 400 fits into the balance of 1000, and a hidden balance cannot be exceeded, so no case may
    // show the "Over budget" chip.
    x.marketValue = 400;
    x.currentTier = 2;
    x.contractSeasonsRemaining = 3;
    const FeasibilityScore score = scoreFeasibility(x, c.balance, std::nullopt, std::nullopt, 2);
    RecommendationCard card(x, score, c.balance, {}, c.team, false, {});
    // Exactly one of the three price views may exist on a card. Wrapping the key in QByteArray
    // compares the characters and not the two pointers.
    for (const char* key : {"scout-budget-hidden", "scout-value-bar", "scout-locked"})
      EXPECT_EQ(card.findChild<QWidget*>(QString::fromLatin1(key)) != nullptr, QByteArray(key) == c.priceKey) << key;
    auto* act = card.findChild<QAbstractButton*>(QStringLiteral("scout-act-r1"));
    ASSERT_TRUE(act);
    EXPECT_EQ(act->text(), QString::fromLatin1(c.action));
    // The tier is 2 in all three cases, so it is the free agency and not a missing tier that
    // removes the badge.
    EXPECT_EQ(card.findChild<StepBadge*>() != nullptr, c.badge);
    // The watch button needs a team: it is there for "t" and absent in the second case, where the
    // team is empty.
    EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("scout-watch-r1")) != nullptr, c.watch);
    QStringList chips;
    for (auto* chip : card.findChildren<ReasonChip*>()) chips << chip->label();
    EXPECT_EQ(chips, RecommendationCard::chipLabels(score));
    EXPECT_FALSE(chips.contains(QStringLiteral("Over budget")));
  }
  watchRiderButton() = saved;
  // Only reasons with points become chips: availability and step here.
  FeasibilityScore some{30, FeasibilityVerdict::unrealistic, {{"Settled — needs persuasion", 6}, {"Lateral move", 24},
                                                              {"Over budget", 0}}};
  // "Over budget" carries 0 points and is dropped, which leaves two chips of three reasons.
  EXPECT_EQ(RecommendationCard::chipLabels(some).size(), 2);
  EXPECT_EQ(RecommendationCard::stepKind(some), QStringLiteral("Lateral move"));
  // A free agent has no step between tiers, so neither of the two reasons counts as one and the
  // kind is empty.
  EXPECT_EQ(RecommendationCard::stepKind({50, FeasibilityVerdict::stretch, {{"Free agent", 35}, {"Unattached", 15}}}),
            QString());
}

TEST(ScoutingDeskCard, PriceAgainstTheTreasury) {
  // The figures are grouped by the house's fixed rule whatever the locale.
  const QLocale saved;
  // A German locale would group with dots, as in 1.500. The default is process-wide, so it is
  // restored right after the bar is built and before anything can fail.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  std::unique_ptr<QWidget> over(makeValueBar(1500, 1000));
  QLocale::setDefault(saved);
  EXPECT_EQ(textOf(over.get(), "scout-value-figures"), QStringLiteral("1,500 / 1,000 LC"));
  auto* fill = over->findChild<FillBar*>(QStringLiteral("scout-value-fill"));
  // 1500 of 1000 would be 1.5; the fraction is held at 1.0 and the colour alone tells that the
  // price is too high.
  EXPECT_EQ(fill->fraction(), 1.0);
  EXPECT_EQ(fill->fill(), QorColors::error());
  // With a treasury of 0 there is nothing to divide by: the bar is full but keeps the primary
  // colour, unlike the exceeded one above.
  std::unique_ptr<QWidget> empty(makeValueBar(1500, 0));
  fill = empty->findChild<FillBar*>(QStringLiteral("scout-value-fill"));
  EXPECT_EQ(fill->fraction(), 1.0);
  EXPECT_EQ(fill->fill(), QorColors::primary());
  EXPECT_DOUBLE_EQ(treasuryFraction(250, 1000), 0.25);
  // A price equal to the treasury can still be paid, so only a higher one counts as exceeded.
  EXPECT_FALSE(treasuryExceeded(1000, 1000));
  std::unique_ptr<QWidget> hidden(makePriceOnly(1234567));
  EXPECT_EQ(textOf(hidden.get(), "scout-price"), QStringLiteral("Price 1,234,567 LC"));
}

TEST(ScoutingDeskCard, FactorRowsFillTheirShareOf35) {
  struct Case {
    qint64 points;
    double fill;
    bool muted;
  };
  // 35 points fill the bar and 24 fill 24/35, about 0.69. A reason without points keeps its row,
  // with an empty muted bar and the text "+0".
  for (const Case& c : {Case{35, 1.0, false}, Case{24, 24.0 / 35.0, false}, Case{0, 0.0, true}}) {
    std::unique_ptr<QWidget> row(makeFactorRow({QStringLiteral("x"), c.points}));
    auto* bar = row->findChild<FillBar*>(QStringLiteral("feasibility-factor-fill"));
    EXPECT_DOUBLE_EQ(bar->fraction(), c.fill);
    EXPECT_EQ(bar->fill(), c.muted ? QorColors::textMuted() : QorColors::primary());
    EXPECT_EQ(textOf(row.get(), "feasibility-factor-points"), QStringLiteral("+") + QString::number(c.points));
  }
}

TEST(ScoutingDeskNeedsPanel, HighlightsOnlyALaggingTerrain) {
  // The last number falls as the count rises: against the largest count of 2, the counts 0, 1 and
  // 2 go with 1, 0.5 and 0.
  const QList<SquadNeed> lagging{{"hilly", 0, 1}, {"mountainous", 1, 0.5}, {"flat", 2, 0}};
  SquadNeedsPanel panel(lagging);
  EXPECT_EQ(textOf(&panel, "squad-needs-weakest"), QStringLiteral("Weakest: Hills. Recommendations below target this gap."));
  EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("coverage-bar-hilly"))->property("highlighted").toBool());
  EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("coverage-bar-flat"))->property("highlighted").toBool());

  // When no terrain lags there is no weakest line at all. The counts are all 0 here, so the bars
  // must also come out as 0.0 although there is no largest count to divide by.
  const QList<SquadNeed> even{{"flat", 0, 0}, {"hilly", 0, 0}, {"mountainous", 0, 0}};
  SquadNeedsPanel flat(even);
  EXPECT_EQ(flat.findChild<QWidget*>(QStringLiteral("squad-needs-weakest")), nullptr);
  for (auto* bar : flat.findChildren<FillBar*>(QStringLiteral("coverage-fill"))) EXPECT_EQ(bar->fraction(), 0.0);
  // An empty list of needs gives a panel without a radar, not an empty one.
  SquadNeedsPanel none({});
  EXPECT_EQ(none.findChild<QWidget*>(QStringLiteral("coverage-radar")), nullptr);
}

TEST(ScoutingDeskNeedsPanel, RadarGeometry) {
  const QList<SquadNeed> equal{{"flat", 2, 0}, {"hilly", 2, 0}, {"mountainous", 2, 0}};
  // At 180 by 150 the centre sits 4 below the middle height of 75. Half the progress halves the
  // radius of 49, so every corner lies 24.5 from the centre.
  const CoverageRadarGeometry g = coverageRadarGeometry({180, 150}, equal, 0.5);
  EXPECT_EQ(g.centre, QPointF(90, 79));
  EXPECT_DOUBLE_EQ(g.radius, 49);
  // Equal counts: an equilateral triangle at R x progress, flat straight up.
  for (const QPointF& p : g.shape) EXPECT_NEAR(QLineF(g.centre, p).length(), 24.5, 1e-9);
  EXPECT_NEAR(g.shape[0].x(), 90, 1e-9);
  // Without any needs the corners stay at 12 percent of the radius, 5.88 here, so the shape never
  // shrinks to a point.
  const CoverageRadarGeometry zero = coverageRadarGeometry({180, 150}, {}, 1.0);
  for (const QPointF& p : zero.shape) EXPECT_NEAR(QLineF(zero.centre, p).length(), 0.12 * 49, 1e-9);
  // The image starts fully transparent, so any alpha at the centre must come from the radar.
  QImage canvas(180, 150, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  paintCoverageRadar(painter, QSizeF(180, 150), equal, std::nullopt, 1.0);
  // Painting has to be finished before the pixels are read.
  painter.end();
  EXPECT_NE(canvas.pixelColor(90, 79).alpha(), 0);  // the filled shape covers the centre
}

TEST(ScoutingDeskNeedsPanel, CardEntranceTimes) {
  // Each card takes 80 ms longer than the one before: 260 + 6 x 80 = 740 and 260 + 8 x 80 = 900.
  // From there the time is capped, or index 20 would need 1860.
  EXPECT_EQ(scoutRevealDuration(0).count(), 260);
  EXPECT_EQ(scoutRevealDuration(6).count(), 740);
  EXPECT_EQ(scoutRevealDuration(8).count(), 900);
  EXPECT_EQ(scoutRevealDuration(20).count(), 900);
}

}  // namespace
}  // namespace qor
