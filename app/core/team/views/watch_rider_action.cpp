#include "app/core/team/views/watch_rider_action.h"

#include "app/core/team/team_context_queries.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team/watchlist_service.h"

#include <QVBoxLayout>

namespace qor {

namespace {

const QString kNoRider = QStringLiteral("00000000-0000-0000-0000-000000000000");

}  // namespace

WatchRiderAction::WatchRiderAction(QString riderId, QString riderName, std::optional<bool> watched,
                                   std::function<void(bool)> onChange, std::optional<QString> riderTeamId, int space,
                                   bool compact, QWidget* parent)
    : QWidget(parent),
      riderId_(std::move(riderId)),
      riderName_(std::move(riderName)),
      watched_(watched),
      onChange_(std::move(onChange)),
      riderTeamId_(std::move(riderTeamId)),
      compact_(compact) {
  setObjectName(QStringLiteral("watch-rider-") + riderId_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, space);
  auto& notifier = TeamContextService::instance().contextNotifier();
  connect(&notifier, &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void WatchRiderAction::rebuild() {
  if (control_) {
    control_->deleteLater();
    control_ = nullptr;
  }
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  const std::optional<QString> team = squadPlanTeamId(context);
  const bool hidden = !team || riderId_ == kNoRider || (context && context->riderId == riderId_) ||
                      (riderTeamId_ && *riderTeamId_ == *team) || !watchRiderButton();
  setVisible(!hidden);
  if (hidden) return;
  QPointer<WatchRiderAction> self(this);
  control_ = watchRiderButton()(WatchRiderButtonArgs{.teamId = *team,
                                                     .riderId = riderId_,
                                                     .riderName = riderName_,
                                                     .watched = watched_,
                                                     .compact = compact_,
                                                     .onChange = [self](bool watched) {
                                                       if (!self) return;
                                                       self->watched_ = watched;
                                                       if (self->onChange_) self->onChange_(watched);
                                                     }});
  if (!control_) return;
  static_cast<QVBoxLayout*>(layout())->addWidget(control_, 0, compact_ ? Qt::Alignment() : Qt::AlignLeft);
}

}  // namespace qor
