/*
 * Pins the small pieces rider cards are built from, using hand-made entries and stats and no host:
 * colour and label thresholds, the chips of each view, a tile's best attributes and part areas,
 * and the team line of a card row. Several tests edit one entry or view between checks, so later
 * expectations depend on the edits above them. The colour checks switch the palette that QorColors
 * shares across the process, and put the dark one back when done.
 */
#include "app/core/theme/qor_colors.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"
#include "app/features/peloton/v2/peloton_card_cells.h"
#include "app/features/peloton/v2/peloton_rider_card.h"
#include "app/features/peloton/v2/rider_tile.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TEST(PelotonCardPiecesTest, BandsAndColoursFollowTheirThresholds) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Activated before the expected colours are built, because QorColors answers for the active
    // palette. Lists built outside the loop would hold the wrong palette's colours.
    QorColors::activate(*palette);
    const QColor gold = QorColors::legible(QColor::fromRgba(0xFFF5C518));
    // The values sit on both sides of each limit: 75 and 74, 65 and 64, 55 and 54. A limit that
    // moves by one fails here.
    const QList<std::pair<int, QColor>> attrs{{75, gold},
                                              {74, QorColors::success()},
                                              {65, QorColors::success()},
                                              {64, QorColors::textSecondary()},
                                              {55, QorColors::textSecondary()},
                                              {54, QorColors::textMuted()}};
    for (const auto& [value, color] : attrs) EXPECT_EQ(pelotonAttrColor(value), color) << value;
    // Tiles share these bands but use the palette's jersey yellow at the top, where
    // pelotonAttrColor has a fixed colour made legible.
    const QList<std::pair<int, QColor>> tile{{75, QorColors::jerseyYellow()},
                                             {74, QorColors::success()},
                                             {64, QorColors::textSecondary()},
                                             {54, QorColors::textMuted()}};
    for (const auto& [value, color] : tile) EXPECT_EQ(pelotonTileAttrColor(value), color) << value;
    const QList<std::pair<int, quint32>> fit{
        {80, 0xFF4ADE80}, {79, 0xFFF5C518}, {60, 0xFFF5C518}, {40, 0xFFFB923C}, {39, 0xFFEF4444}};
    for (const auto& [value, argb] : fit)
      EXPECT_EQ(pelotonFitColor(value), QorColors::legible(QColor::fromRgba(argb))) << value;
    // The category must match exactly: a lower-case "a" or a leading space gets the same muted
    // colour as no category, while "A+" shares the colour of "A".
    const QList<std::pair<std::optional<QString>, QColor>> cats{
        {QStringLiteral("A"), QorColors::error()},      {QStringLiteral("A+"), QorColors::error()},
        {QStringLiteral("B"), QorColors::success()},    {QStringLiteral("C"), QorColors::info()},
        {QStringLiteral("D"), QorColors::warning()},    {QStringLiteral("a"), QorColors::textMuted()},
        {QStringLiteral(" A"), QorColors::textMuted()}, {std::nullopt, QorColors::textMuted()}};
    for (const auto& [cat, color] : cats) EXPECT_EQ(pelotonCatColor(cat), color) << cat.value_or("none").toStdString();
  }
  // The loop ends on the light palette, and the active palette outlives this test.
  QorColors::activate(QorPalette::dark());
  for (const auto& [fatigue, band] :
       {std::pair{14, "No tiredness"}, {15, "Slight"}, {29, "Slight"}, {30, "Moderate"}, {45, "Heavy"}})
    EXPECT_EQ(pelotonFatigueBand(fatigue), QString::fromLatin1(band)) << fatigue;
  EXPECT_EQ(pelotonCatTooltip(std::nullopt), QStringLiteral("No ZwiftPower category yet"));
  EXPECT_EQ(pelotonNatCodes(QStringLiteral("")), QString());
}

TEST(PelotonCardPiecesTest, CardChipsFollowTheView) {
  PelotonRiderEntry entry;
  entry.zrs = 412.6;
  PelotonRiderStats stats;
  stats.age = 24;
  stats.fatigue = 31;
  stats.attrs = {{QStringLiteral("SPR"), 70}};
  // Joins label and value into one string, so a single comparison covers which chips there are,
  // their order and their text.
  auto labels = [](const QList<RiderCardStat>& chips) {
    QStringList out;
    for (const RiderCardStat& c : chips) out << c.label + QStringLiteral("=") + c.value;
    return out.join(u' ');
  };
  // The score 412.6 is rounded to 413. A figure without data keeps its chip and shows a dash, so a
  // view has the same chips for a rider with few stats.
  EXPECT_EQ(labels(riderCardChips(entry, stats, PelotonRidersView::general)),
            QStringLiteral("ZRS=413 AGE=24 FIT=— WINS=— CLASS=—"));
  EXPECT_EQ(labels(riderCardChips(entry, stats, PelotonRidersView::attributes)),
            QStringLiteral("AGE=24 SPR=70 CLM=— TT=— END=— ACC=— REC=— DSC=—"));
  // Tiredness is shown as its band, not its number: 31 is past the limit of 30 and reads
  // "Moderate".
  EXPECT_EQ(labels(riderCardChips(entry, stats, PelotonRidersView::fitness)),
            QStringLiteral("FIT=— MOR=— PEAK=— TIRED=Moderate FRESH=—"));
  entry.zrs.reset();
  EXPECT_EQ(riderCardChips(entry, stats, PelotonRidersView::general).first().value, QStringLiteral("—"));
}

// The tile's best figures: highest first, ties in attribute order; a narrow
// tile shows one and never its offer button.
TEST(PelotonCardPiecesTest, TilesShowTheirBestAttributesAndOfferByWidth) {
  PelotonRiderView view;
  view.entry.id = QStringLiteral("r1");
  view.entry.displayName = QStringLiteral("Ana Lopez");
  view.stats.attrs = {{QStringLiteral("TT"), 60}, {QStringLiteral("CLM"), 70}, {QStringLiteral("SPR"), 70}};
  // SPR and CLM tie at 70, and SPR comes first although it is written last above: the order is
  // that of the attribute chips. TT with 60 falls outside the limit of two.
  const auto best = riderBestAttributes(view, 2);
  ASSERT_EQ(best.size(), 2);
  EXPECT_EQ(best[0].first, QStringLiteral("SPR"));
  EXPECT_EQ(best[1].first, QStringLiteral("CLM"));
  EXPECT_TRUE(riderBestAttributes(PelotonRiderView{}, 2).isEmpty());

  // Everything is switched on, so an empty offer area below comes from the rider, the width or the
  // last argument of partRect, not from these flags.
  RiderTile::Shows shows;
  shows.offer = shows.more = shows.follow = shows.compare = true;
  const RiderTile freeAgent(view, false, shows);
  EXPECT_FALSE(freeAgent.partRect(RiderTilePart::offer, QRectF(0, 0, 240, 244), false).isEmpty());
  EXPECT_TRUE(freeAgent.partRect(RiderTilePart::offer, QRectF(0, 0, 180, 244), true).isEmpty());
  view.entry.teamId = QStringLiteral("t1");
  const RiderTile onTeam(view, false, shows);
  // With a team, the offer has an area only when the last argument is true. A free agent has one
  // with false as well.
  EXPECT_TRUE(onTeam.partRect(RiderTilePart::offer, QRectF(0, 0, 240, 244), false).isEmpty());
  EXPECT_FALSE(onTeam.partRect(RiderTilePart::offer, QRectF(0, 0, 240, 244), true).isEmpty());
  EXPECT_EQ(RiderTile::heightFor(false), 244);
  EXPECT_EQ(RiderTile::heightFor(true), 240);
  // Against the plain 244, which is 68 + 176, a scale of 3.0 doubles the 176 to 352 and leaves the
  // 68 as it is.
  EXPECT_EQ(RiderTile::heightFor(false, 3.0), 68 + 352);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// A free agent's card reads "Free agent" without a swatch, and so does a
// rider whose team has an id but no name; the chips wrap as the card narrows.
TEST(PelotonRiderCardRowTest, TheTeamLineAndTheChipsFollowTheRider) {
  PelotonRiderEntry entry;
  entry.id = QStringLiteral("r1");
  entry.displayName = QStringLiteral("Ana Lopez");
  PelotonRiderStats stats;
  struct Case {
    std::optional<QString> teamId;
    std::optional<QString> teamName;
    QString line;
    bool swatch;
  };
  for (const Case& c : {Case{std::nullopt, std::nullopt, QStringLiteral("Free agent"), false},
                        Case{QStringLiteral("t1"), std::nullopt, QStringLiteral("Free agent"), false},
                        Case{QStringLiteral("t1"), QStringLiteral("Rapid"), QStringLiteral("Rapid"), true}}) {
    entry.teamId = c.teamId;
    entry.teamName = c.teamName;
    // Built anew for each case, as the row is given its entry in the constructor.
    const PelotonRiderCardRow row(entry, stats, PelotonRidersView::general);
    EXPECT_EQ(row.teamLine(), c.line);
    EXPECT_EQ(row.showsSwatch(), c.swatch);
  }
  const PelotonRiderCardRow attributes(entry, stats, PelotonRidersView::attributes);
  // The stats are empty, yet all eight chips are there: the age and seven attributes.
  EXPECT_EQ(attributes.chips().size(), 8);
  EXPECT_GT(attributes.height(260), attributes.height(900));  // eight chips wrap on a narrow card
}

}  // namespace
}  // namespace qor::test
