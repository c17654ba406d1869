/*
 * Loads a rider's ratings and shows them as a radar, rating groups and capacities, with badges for
 * ratings that changed. It works in two steps: fetchData() reads the row and buildContent() shows
 * it; afterLoad() then starts compare(), which asks the changedSince hook, stores the answer in
 * changes_ and has the content rebuilt with the badges. Tickets from memory_ let an overtaken
 * comparison be dropped.
 */
#include "app/core/widgets/rider_blocks/rider_attribute_dossier_loader.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/rider_blocks/attribute_labels.h"
#include "app/core/widgets/rider_blocks/rider_attribute_groups_block.h"
#include "app/core/widgets/rider_blocks/rider_attribute_radar.h"
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"
#include "app/core/widgets/rider_blocks/rider_capacities_block.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLabel>

namespace qor {

namespace {

constexpr quint32 kRadarColor = 0xFFF5D20A;

QLabel* dossierLabel(const QString& text, const QString& key) {
  return qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted()), key);
}

}  // namespace

RiderAttributeDossierLoader::RiderAttributeDossierLoader(QString riderId, Options options, QWidget* parent)
    : SelfLoadingBlock(std::move(riderId), options.padding, options.placeholder, parent), options_(options) {
  setObjectName(QStringLiteral("rider-attribute-dossier"));
  start();
}

std::optional<RiderAttributes> RiderAttributeDossierLoader::attributes() const {
  // There are two layers of optional: no data at all, or data saying that the rider has no row.
  // Both come out as none.
  return data() ? *data() : std::nullopt;
}

QCoro::Task<std::optional<RiderAttributes>> RiderAttributeDossierLoader::fetchData() {
  const QString id = riderId();
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("rider_attributes"))
                          .select(QStringLiteral("sprint, climbing, time_trial, endurance, acceleration, recovery, "
                                                 "technical_descent, long_tt_ability, resistance"))
                          .eq(QStringLiteral("rider_id"), id)
                          .maybeSingle();
  // A rider without a row is a valid answer, not a failure; buildContent() then returns nothing.
  if (!result.data.isObject()) co_return std::nullopt;
  co_return RiderAttributes::fromMap(result.data.toObject());
}

// Clears the badges and makes the ticket of a comparison still waiting fail the check in
// compare(), so that its late answer is not stored.
void RiderAttributeDossierLoader::forgetItem() {
  changes_.clear();
  memory_.invalidate();
}

void RiderAttributeDossierLoader::afterLoad() {
  if (failure()) qor::log(u"RiderAttributeDossier", QStringLiteral("read failed: ") + errorText(failure()));
  const std::optional<RiderAttributes> shown = attributes();
  if (!options_.rememberChanges || !shown || failure()) return;
  // Started detached, so nothing waits for the badges. The widget goes in as a QPointer because it
  // may be deleted before the answer comes.
  startDetached(compare(QPointer<RiderAttributeDossierLoader>(this), memory_.take(), riderId(), *shown));
}

// Works from copies held in the coroutine's frame and touches the widget only through self, after
// the wait.
QCoro::Task<> RiderAttributeDossierLoader::compare(QPointer<RiderAttributeDossierLoader> self, LoadTicket ticket,
                                                   QString riderId, RiderAttributes attributes) {
  // The badges come in a second step, once the dossier is shown; a memory
  // that cannot be read leaves the dossier without them.
  QString key = QStringLiteral("attrs:") + riderId;
  QMap<QString, double> values = attributeValues(attributes);
  const auto& changedSince = RiderBlockHooks::instance().changedSince;
  // The hook may be unset; there is then nothing to compare with and the dossier stays as it is.
  if (!changedSince) co_return;
  QCoro::Task<QMap<QString, double>> reading = changedSince(std::move(key), std::move(values));
  Settled<QMap<QString, double>> changed = co_await settle(std::move(reading));
  // self is tested first, since the widget may be gone; then the ticket, since a newer comparison
  // or forgetItem() may have overtaken this one.
  if (!self || !ticket.isNewest()) co_return;
  if (changed.failure || !changed.value || changed.value->isEmpty()) co_return;
  self->changes_ = *changed.value;
  self->rebuild();
}

QWidget* RiderAttributeDossierLoader::buildContent() {
  using namespace ui;
  const std::optional<RiderAttributes> shown = attributes();
  if (!isLoaded() || !shown) return nullptr;
  std::vector<Item> items{dossierLabel(QStringLiteral("ATTRIBUTES"), QStringLiteral("dossier-attributes-label")),
                          Space{4}};
  // Without changes, the badges and the gap after them are both left out, so the radar moves up
  // under the label.
  if (!changes_.isEmpty()) {
    auto* badges = new QWidget;
    badges->setObjectName(QStringLiteral("attribute-changes"));
    auto* flow = new ui::FlowLayout(badges);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacings(8, 4);
    // In the ratings' own order, whatever order the memory answered in.
    for (const AttributeLabel& label : riderAttributeLabels()) {
      // Ratings that changes_ does not hold are passed over and get no badge.
      const auto it = changes_.constFind(label.key);
      if (it == changes_.constEnd()) continue;
      QorDelta::Options o;
      o.label = label.changeLabel;
      auto* badge = new QorDelta(*it, o);
      badge->setObjectName(QStringLiteral("attribute-change-") + label.key);
      flow->addWidget(badge);
    }
    for (auto it = changes_.constBegin(); it != changes_.constEnd(); ++it) {
      // Picks out the keys that attributeChangeLabel() gives back unchanged. They are shown under
      // the bare key, after the labelled badges and in key order, as the map iterates.
      if (attributeChangeLabel(it.key()) != it.key()) continue;
      QorDelta::Options o;
      o.label = it.key();
      flow->addWidget(new QorDelta(*it, o));
    }
    items.push_back(badges);
    items.push_back(Space{4});
  }
  auto* radar = new RiderAttributeRadar(*shown, int(options_.radarSize), QColor::fromRgba(kRadarColor));
  radar->setObjectName(QStringLiteral("dossier-radar"));
  items.push_back(align(radar, Qt::AlignHCenter));
  items.push_back(Space{12});
  items.push_back(new RiderAttributeGroupsBlock(*shown));
  items.push_back(Space{16});
  items.push_back(dossierLabel(QStringLiteral("CAPACITIES"), QStringLiteral("dossier-capacities-label")));
  items.push_back(Space{6});
  items.push_back(new RiderCapacitiesBlock(*shown, 7));
  QWidget* column = Column{items}.widget();
  return column;
}

}  // namespace qor
