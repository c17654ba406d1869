/*
 * Lays out the filter column and wraps it in a rail that paints its own border. The sections share
 * one context by pointer: the setters write into it, then refresh() makes the sections read it
 * again. An edit goes out through a callback and leaves the context as it was. In the rail it
 * reaches the notifier, whose `changed` brings the new filter back through setFilter. Riders,
 * rider type and team names have no such signal here, so the rail's refresh() pulls them from the
 * host.
 */
#include "app/features/peloton/v2/rider_filter_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/base/notifier.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/peloton/v2/peloton_cards_host.h"
#include "app/features/peloton/v2/rider_filter_facts.h"
#include "app/features/peloton/v2/rider_filter_notifier.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

RiderFilterPanel::RiderFilterPanel(RiderFilterPanelConfig config, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("peloton-filter-panel"));
  context_.filter = std::move(config.filter);
  context_.views = std::move(config.views);
  // The facts follow the views index by index, and riderTypeCounts pairs them that way. Whoever
  // replaces the views must rebuild the facts in the same step.
  context_.facts = riderFilterFacts(context_.views);
  context_.specialty = std::move(config.specialty);
  context_.teamNames = std::move(config.teamNames);
  context_.onChanged = std::move(config.onChanged);
  context_.onSpecialty = std::move(config.onSpecialty);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setSpacing(QorSpace::s4);
  if (config.compact)
    column->setContentsMargins(0, 0, 0, 0);
  else
    column->setContentsMargins(QorSpace::s16, QorSpace::s8, QorSpace::s8, QorSpace::s24);

  auto* header = new QHBoxLayout;
  header->setSpacing(QorSpace::s8);
  auto* title = new QorTextLine(QStringLiteral("Filters"));
  title->setObjectName(QStringLiteral("peloton-filters-title"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(&QorColors::textPrimary);
  header->addWidget(title);
  header->addStretch(1);
  reset_ = qorButton(QStringLiteral("Reset"), QStringLiteral("peloton-filters-reset"), QorButtonKind::text);
  connect(reset_, &QPushButton::clicked, this, [this] { reset(); });
  header->addWidget(reset_);
  auto* headerBox = new QWidget;
  headerBox->setMinimumHeight(QorSize::tapTarget);
  headerBox->setLayout(header);
  header->setContentsMargins(0, 0, 0, 0);
  column->addWidget(headerBox);
  // Inside the sheet, whose own header reads "Filters", the row holds only
  // "Reset" and shows while there is something to reset.
  compact_ = config.compact;
  header_ = headerBox;
  title->setVisible(!compact_);

  auto addFacet = [this, column](RiderFacet facet) {
    // The section refreshes itself in its constructor, so the context must be filled before this
    // runs. It keeps the pointer, which is why the context is a member and not a local.
    auto* section = new RiderFacetSection(facet, &context_);
    facets_ << section;
    column->addWidget(section);
  };
  addFacet(RiderFacet::status);
  addFacet(RiderFacet::category);
  type_ = new RiderTypeSection(&context_);
  column->addWidget(type_);
  for (RiderFacet facet : {RiderFacet::league, RiderFacet::region, RiderFacet::division, RiderFacet::nation,
                           RiderFacet::team})
    addFacet(facet);
  ranges_ = new RiderRangesSection(&context_);
  column->addWidget(ranges_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  if (config.compact) {
    outer->addWidget(content);
  } else {
    // Takes the spare height when the groups are shorter than the viewport, so that they stay at
    // the top instead of spreading out.
    column->addStretch(1);
    QScrollArea* scroll = ui::seeThroughScroll(content);
    scroll->setObjectName(QStringLiteral("peloton-filter-scroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
  }
  // Needs `reset_`, `header_`, `compact_` and the context, so it comes after all of them are set.
  showReset();
  // The marks and check boxes take their colours as they are built.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refresh(); });
}

// The rider type lies outside RiderFilter and is asked for separately: an empty filter with a type
// chosen still shows "Reset". In the compact form the whole row goes, as its minimum height would
// otherwise leave a gap.
void RiderFilterPanel::showReset() {
  const bool shown = !context_.filter.isEmpty() || context_.specialty.has_value();
  reset_->setVisible(shown);
  if (compact_) header_->setVisible(shown);
}

RiderFacetSection* RiderFilterPanel::facetSection(RiderFacet facet) const {
  for (RiderFacetSection* section : facets_)
    if (section->facet() == facet) return section;
  return nullptr;
}

void RiderFilterPanel::setFilter(RiderFilter filter) {
  // Skips the refresh only when both comparisons agree. A filter that compares equal but writes
  // different JSON is still taken over.
  if (filter == context_.filter && filter.toJson() == context_.filter.toJson()) return;
  context_.filter = std::move(filter);
  refresh();
}

// Riders are not compared with the old list, so each call costs a full refresh.
void RiderFilterPanel::setViews(QList<PelotonRiderView> views) {
  context_.views = std::move(views);
  context_.facts = riderFilterFacts(context_.views);
  refresh();
}

void RiderFilterPanel::setSpecialty(std::optional<QString> specialty) {
  if (specialty == context_.specialty) return;
  context_.specialty = std::move(specialty);
  refresh();
}

void RiderFilterPanel::setTeamNames(QHash<QString, QString> teamNames) {
  if (teamNames == context_.teamNames) return;
  context_.teamNames = std::move(teamNames);
  refresh();
}

void RiderFilterPanel::setInputs(RiderFilter filter, QList<PelotonRiderView> views, std::optional<QString> specialty,
                                 QHash<QString, QString> teamNames) {
  // The fields are all replaced before the single refresh, so no section draws new riders against
  // an old filter or old team names.
  context_.filter = std::move(filter);
  context_.views = std::move(views);
  context_.facts = riderFilterFacts(context_.views);
  context_.specialty = std::move(specialty);
  context_.teamNames = std::move(teamNames);
  refresh();
}

void RiderFilterPanel::refresh() {
  showReset();
  for (RiderFacetSection* section : facets_) section->refresh();
  type_->refresh();
  ranges_->refresh();
}

// Sends out an empty filter and, if a type was chosen, no type. The context is left alone until
// the owner hands the new values back. `hadType` is read up front too, since nothing of the panel
// may be touched after the first callback.
void RiderFilterPanel::reset() {
  // The callbacks may rebuild or close what holds the panel: take them first.
  const auto onChanged = context_.onChanged;
  const auto onSpecialty = context_.onSpecialty;
  const bool hadType = context_.specialty.has_value();
  if (onChanged) onChanged(RiderFilter::empty());
  if (hadType && onSpecialty) onSpecialty(std::nullopt);
}

QHash<QString, QString> riderFilterTeamNames(const QList<PelotonTeamEntry>& teams) {
  QHash<QString, QString> names;
  // Should an id come twice, the later team's name replaces the earlier one.
  for (const PelotonTeamEntry& team : teams) names.insert(team.id, team.name);
  return names;
}

// ---- rail ----

RiderFilterRail::RiderFilterRail(PelotonCardsHost& host, RiderFilterNotifier& filter,
                                 std::function<QList<PelotonRiderView>()> allViews, QWidget* parent)
    : QWidget(parent), host_(host), filter_(filter), allViews_(std::move(allViews)) {
  setObjectName(QStringLiteral("peloton-filter-rail"));
  setFixedWidth(kWidth);
  RiderFilterPanelConfig config;
  config.filter = filter.value();
  config.views = allViews_ ? allViews_() : QList<PelotonRiderView>();
  // The pointer turns null when the notifier is destroyed, and an edit that comes after that is
  // dropped.
  QPointer<RiderFilterNotifier> notifier(&filter);
  config.onChanged = [notifier](RiderFilter next) {
    if (notifier) notifier->setValue(std::move(next));
  };
  config.specialty = host.specialty();
  // Held as a plain pointer, so the host has to outlive the panel.
  PelotonCardsHost* h = &host;
  config.onSpecialty = [h](std::optional<QString> specialty) { h->v2SetSpecialty(std::move(specialty)); };
  config.teamNames = riderFilterTeamNames(host.teams());
  config.compact = false;
  panel_ = new RiderFilterPanel(std::move(config));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 1, 0);  // the border's pixel
  layout->addWidget(panel_);
  // This runs inside the edit that caused it: a tap or a slider move calls setValue, which emits
  // before it returns. The sections therefore refresh while the tapped row or dragged slider is
  // still at work.
  connect(&filter, &RiderFilterNotifier::changed, this, [this] { panel_->setFilter(filter_.value()); });
}

void RiderFilterRail::refresh() {
  panel_->setInputs(filter_.value(), allViews_ ? allViews_() : QList<PelotonRiderView>(), host_.specialty(),
                    riderFilterTeamNames(host_.teams()));
}

void RiderFilterRail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Fills the one column of pixels that the layout's right margin keeps free of the panel.
  p.fillRect(QRect(width() - 1, 0, 1, height()), QorColors::borderSubtle());
}

}  // namespace qor
