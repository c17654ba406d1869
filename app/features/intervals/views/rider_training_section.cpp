#include "app/features/intervals/views/rider_training_section.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/rider/intervals_service.h"
#include "app/core/rider/intervals_site.h"
#include "app/features/intervals/views/intervals_connect_card.h"
#include "app/features/intervals/views/training_frame.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/base/notifier.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/intervals/views/training_charts.h"
#include "lib/base/async.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// The home's "Not now" of its Intervals row, kept on the device.
const QString kIntervalsRowHidden = QStringLiteral("get_started.intervals.hidden");

}  // namespace

RiderTrainingSection::RiderTrainingSection(QString riderId, std::optional<bool> isSelf, QWidget* parent,
                                           SupabaseIntervalsService* api)
    : QWidget(parent),
      riderId_(std::move(riderId)),
      isSelf_(isSelf),
      api_(api ? api : &SupabaseIntervalsService::instance()) {
  setObjectName(QStringLiteral("rider-training-section"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  // Another palette: the texts take its colours.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  load();
}

bool RiderTrainingSection::isSelf() const {
  if (isSelf_) return *isSelf_;
  const std::optional<QString> me = SupabaseService::currentUserId();
  return me && *me == riderId_;
}

void RiderTrainingSection::setRiderId(const QString& riderId, std::optional<bool> isSelf) {
  if (riderId == riderId_ && isSelf == isSelf_) return;
  riderId_ = riderId;
  isSelf_ = isSelf;
  // Nothing of the last rider stays on screen, and its answers are dropped.
  days_.clear();
  profiles_.clear();
  linked_ = false;
  rowHidden_ = false;
  loaded_ = false;
  rebuild();
  load();
}

void RiderTrainingSection::load() {
  startDetached(fetch(QPointer<RiderTrainingSection>(this), riderId_, loads_.take()));
}

QCoro::Task<RiderTrainingSection::Answer> RiderTrainingSection::read(SupabaseIntervalsService* api, QString riderId,
                                                                     bool isSelf) {
  Answer answer;
  // Each part fails on its own and stays empty.
  Settled<QList<TrainingDay>> days = co_await settle(api->trainingDays(riderId, 90));
  if (!days.failure) answer.days = *days.value;
  Settled<QList<training::PowerProfile>> profiles = co_await settle(api->powerProfiles(riderId));
  if (!profiles.failure) answer.profiles = *profiles.value;
  if (isSelf) {
    Settled<std::optional<IntervalsStatus>> status = co_await settle(api->myStatus());
    answer.linked = !status.failure && status.value->has_value();
    answer.rowHidden = prefs().getBool(kIntervalsRowHidden).value_or(false);
  }
  co_return answer;
}

QCoro::Task<> RiderTrainingSection::fetch(QPointer<RiderTrainingSection> self, QString riderId, LoadTicket ticket) {
  if (!self) co_return;
  SupabaseIntervalsService* api = self->api_;
  const bool isSelf = self->isSelf();
  Answer answer = co_await read(api, riderId, isSelf);
  if (!self || !ticket.isNewest() || self->riderId_ != riderId) co_return;
  self->days_ = answer.days;
  self->profiles_ = answer.profiles;
  self->linked_ = answer.linked;
  self->rowHidden_ = answer.rowHidden;
  self->loaded_ = true;
  self->rebuild();
  Q_EMIT self->loadEnded();
}

void RiderTrainingSection::rebuild() {
  // The connect card lives across reloads (its notice stays); only its place changes.
  if (cardFrame_) {
    cardFrame_->hide();
    cardFrame_->setParent(this);
  }
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  layout_->addWidget(content);
  content_ = content;
  if (!loaded_) {
    content->setFixedHeight(0);
    return;
  }
  const bool self = isSelf();
  QPointer<RiderTrainingSection> owner(this);
  if (self && !linked_ && rowHidden_) {
    column->addSpacing(8);
    QLabel* line = qorFlowLabel(QStringLiteral("Connect ") + intervalsServiceName() +
                                    QStringLiteral(" to see your fitness, form and power here."),
                                QorType::bodyStyle(QorColors::textMuted()));
    auto* nudge = new TapTarget(line, [owner] {
      if (owner) owner->scrollToCard();
    });
    nudge->setObjectName(QStringLiteral("iv-nudge"));
    column->addWidget(nudge);
  }
  if (!usableTrainingDays(days_).isEmpty()) {
    column->addSpacing(14);
    column->addWidget(new FormCurveChart(days_, 160));
  }
  if (!usablePowerProfiles(profiles_).isEmpty()) {
    column->addSpacing(14);
    column->addWidget(new PowerProfileChart(profiles_, 150));
  }
  if (self && !cardFrame_) {
    IntervalsConnectCard::Options o;
    o.api = api_;
    o.compact = true;
    o.showTitle = true;
    o.onConnected = [owner] {
      if (owner) owner->load();
    };
    auto* card = new IntervalsConnectCard(std::move(o));
    card->setObjectName(QStringLiteral("iv-profile-card"));
    cardFrame_ = new TrainingFrame(card, QStringLiteral("iv-card-frame"), this);
  }
  if (self) {
    column->addSpacing(14);
    column->addWidget(cardFrame_);
    cardFrame_->show();
  } else if (cardFrame_) {
    cardFrame_->deleteLater();
    cardFrame_ = nullptr;
  }
}

void RiderTrainingSection::scrollToCard() {
  if (!cardFrame_ || !cardFrame_->isVisible()) return;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(cardFrame_, 0, 16);
}

}  // namespace qor
