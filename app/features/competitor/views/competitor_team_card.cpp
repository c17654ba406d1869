/*
 * Builds the card for one rival team and takes its tap to the peloton page. The constructor copies
 * nothing back later: it lays out texts, figures and specialty chips once from the team it was
 * given, so a changed team needs a new card. The two free functions hold the rules for the route
 * and the specialty wording, and the card uses both. The tap target wraps the whole card and ends
 * in open(), which can also be called directly.
 */
#include "app/features/competitor/views/competitor_team_card.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

// Wrapping is off so that each text keeps to one line and the card's rows keep their height.
QLabel* label(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  QLabel* l = qorPlainLabel(text, style, key);
  l->setWordWrap(false);
  return l;
}

// A label in capitals over its value, right-aligned.
QWidget* figure(const QString& caption, int value, const QString& key) {
  using namespace ui;
  // The caption has no key; just the number below it gets one, so a lookup by key finds the value
  // itself.
  auto* top = label(caption.toUpper(), QorType::captionStyle(QorColors::textMuted(), 700));
  auto* number = label(QString::number(value), QorType::bodyStyle(QorColors::textPrimary(), 700), key);
  top->setAlignment(Qt::AlignRight);
  number->setAlignment(Qt::AlignRight);
  return Column{gap(0), top, number}.widget();
}

}  // namespace

QString competitorTeamRoute(const QString& teamId) {
  return routing::RouteLocation::withQuery(u"/peloton", {{QStringLiteral("team"), teamId}});
}

// A word that names no known specialty is handed back as it came, so its riders still get a chip.
QString competitorSpecialtyLabel(const QString& word) {
  const std::optional<RiderSpecialty> specialty = riderSpecialtyFromSql(word);
  return specialty ? specialtyLabel(*specialty) : word;
}

// The argument is moved into team_ first, so the body has to read team_ and never the emptied
// parameter.
CompetitorTeamCard::CompetitorTeamCard(CompetitorTeam team, QWidget* parent) : QWidget(parent), team_(std::move(team)) {
  using namespace ui;
  setObjectName(QStringLiteral("competitor-team-card"));
  auto* name = label(team_.teamName, QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("competitor-name"));
  // Ignored drops the text's own width from the layout: the name takes what the two figures leave
  // over, and a long one cannot push them off the card. The division line below follows the same
  // rule.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* division =
      label(team_.divisionLine(), QorType::captionStyle(QorColors::textMuted()), QStringLiteral("competitor-division"));
  division->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  std::vector<Item> rows;
  rows.push_back(Row{gap(QorSpace::s12), grow(Column{gap(2), name, division}),
                     figure(QStringLiteral("Roster"), team_.rosterSize, QStringLiteral("competitor-roster")),
                     figure(QStringLiteral("Classified"), team_.classifiedCount, QStringLiteral("competitor-classified"))});
  // The test is on the specialty counts, not on classifiedCount, because the chips are built from
  // the counts.
  if (team_.specialtyCounts.isEmpty()) {
    rows.push_back(label(QStringLiteral("No classified riders."), QorType::captionStyle(QorColors::textMuted()),
                         QStringLiteral("competitor-no-classified")));
  } else {
    rows.push_back(label(QStringLiteral("Top specialties"), QorType::captionStyle(QorColors::textSecondary(), 700),
                         QStringLiteral("competitor-top-heading")));
    std::vector<Item> chips;
    for (const auto& [word, count] : team_.topSpecialties()) {
      // Each chip reads label, multiplication sign, count: the word "gc" with a count of 4 gives
      // "Stage racer ×4".
      auto* chip = new QorChip(competitorSpecialtyLabel(word) + QStringLiteral(" \u00d7") + QString::number(count),
                               QorColors::primary());
      chip->setObjectName(QStringLiteral("competitor-specialty"));
      chips.push_back(chip);
    }
    // The trailing stretch takes the spare width, so the chips stay together at the left.
    chips.push_back(Stretch{});
    rows.push_back(Row{gap(QorSpace::s6), std::move(chips)});
  }
  auto* card = new QorCard(Column{gap(QorSpace::s8), std::move(rows)}.widget());
  // The tap callback is kept by another object, so it holds a guarded pointer and does nothing
  // once the card is gone.
  QPointer<CompetitorTeamCard> self(this);
  auto* tap = new TapTarget(
      card,
      [self] {
        if (self) self->open();
      },
      {}, team_.teamName + QStringLiteral(", open in the peloton"), QorRadius::lg);
  tap->setObjectName(QStringLiteral("competitor-card-") + team_.teamId);
  // The card takes the list's width; a long name elides instead of widening it.
  tap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  tap->setFillsChild(true);
  Column{gap(0), tap}.into(this);
}

void CompetitorTeamCard::open() {
  // The router is looked up at the tap, not in the constructor, since the card may be built before
  // it is placed under one.
  if (routing::Router* router = routing::Router::of(this)) router->go(competitorTeamRoute(team_.teamId));
}

}  // namespace qor
