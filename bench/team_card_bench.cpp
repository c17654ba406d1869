// Painting a team card at the identity editor's preview size (320 x 200):
// the whole card with its parts, and its two background layers alone (the
// heaviest texture, noise at its 4000 speckles, and the circuit pattern).
#include "app/core/team_identity/widgets/card_pattern_painter.h"
#include "app/core/team_identity/widgets/card_texture_painter.h"
#include "app/core/team_card/team_card.h"

#include <QImage>
#include <QLayout>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

// Supplies one fixed team and one look, then times the card at two depths: the whole widget
// rendered with its children, and a single background painter called directly. The argument of a
// benchmark picks the variant, a background for the card or a layer for the painters. Widgets,
// painters and images are made before the loops, so construction is not timed.
PelotonTeamEntry team() {
  PelotonTeamEntry t;
  t.id = QStringLiteral("t1");
  t.name = QStringLiteral("Quorum Dynamo Racing");
  t.tag = QStringLiteral("QDR");
  t.divisionName = QStringLiteral("Premier");
  t.tier = 1;
  t.position = 3;
  t.totalPoints = 1840;
  t.rosterSize = 9;
  t.isRecruiting = true;
  t.language = QStringLiteral("da");
  t.zrsTotal = 1200;
  t.kitColor = QStringLiteral("#F4D35E");
  t.requirements = {TeamRequirement::headset, TeamRequirement::timezone_eu};
  return t;
}

TeamIdentity look(CardBackground background, CardPattern pattern) {
  TeamIdentityChanges c;
  c.primaryHex = QStringLiteral("#1B2A4A");
  c.secondaryHex = QStringLiteral("#E63946");
  c.background = background;
  c.pattern = pattern;
  c.patternOpacity = 0.3;
  c.icon = CardIcon::lightning;
  c.motto = QStringLiteral("Ride as one");
  c.visibleStats = QList<CardStat>{CardStat::rank, CardStat::zrs, CardStat::jersey};
  c.sponsors = QStringList{QStringLiteral("Northwind"), QStringLiteral("Contoso")};
  // Starts from the fallback identity for the name and tag and lays the changes over it, so fields
  // not set above keep their fallback values.
  return TeamIdentity::fallback(QStringLiteral("Quorum Dynamo Racing"), QStringLiteral("QDR")).copyWith(c);
}

void BM_TeamCardPaint(benchmark::State& state) {
  // The argument is the CardBackground value that the registration cast to int, cast back here.
  TeamCard card(team(), look(CardBackground(state.range(0)), CardPattern::circuit));
  card.resize(320, 200);
  // The card is never shown, so its layout is activated by hand; the children get their places
  // before the first timed render.
  card.layout()->activate();
  QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    img.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background, so pixels the card does not
    // paint stay transparent from the fill.
    card.render(&img, {}, {}, QWidget::DrawChildren);
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_TeamCardPaint)
    ->Arg(int(CardBackground::slash))
    ->Arg(int(CardBackground::noise))
    ->Unit(benchmark::kMicrosecond);

void BM_CardLayer(benchmark::State& state) {
  QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
  // The colours are the primary and secondary of look(), #1B2A4A and #E63946, and the circuit's
  // 0.3 is its pattern opacity, so the layers can be compared with the whole card.
  const CardTexturePainter noise{CardBackground::noise, QColor(0x1B, 0x2A, 0x4A), QColor(0xE6, 0x39, 0x46)};
  const CardPatternPainter circuit{CardPattern::circuit, QColor(0xE6, 0x39, 0x46), 0.3, 42};
  for (auto _ : state) {
    QPainter p(&img);
    // The image is not cleared between passes, so the figure holds the layer and the opening of
    // its painter, without a fill.
    if (state.range(0) == 0)
      noise.paint(p, img.size());
    else
      circuit.paint(p, img.size());
  }
}
// 0: the noise texture at its 4000 speckles; 1: the circuit pattern.
BENCHMARK(BM_CardLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
