/*
 * Shows a rider's form curve and power profile and, on the rider's own profile, the connect card
 * below them. load() starts a fetch of the training data, while the card reads its link status by
 * itself; the first display waits in finishIfReady() until both have ended. After that each newest
 * fetch rebuilds the section, and a status change rebuilds it only if the nudge must appear or go.
 * The card sits in cardFrame_, which rebuild() moves from the old content to the new.
 */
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
#include "lib/base/log.h"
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
  // loaded_ is still false, so this only puts an empty, zero-height content in place before the
  // load begins.
  rebuild();
  // Another palette: the texts take its colours.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  load();
}

// A value given by the creator wins. Otherwise the signed-in user is looked up on each call, so
// the answer can change during the section's life; with nobody signed in it is false.
bool RiderTrainingSection::isSelf() const {
  if (isSelf_) return *isSelf_;
  const std::optional<QString> me = SupabaseService::currentUserId();
  return me && *me == riderId_;
}

// Finds the card by the object name that ensureCard() gives it, so the two strings must stay
// equal. Otherwise this returns null, and linked() and wantsNudge() turn false.
IntervalsConnectCard* RiderTrainingSection::card() const {
  return cardFrame_ ? cardFrame_->findChild<IntervalsConnectCard*>(QStringLiteral("iv-profile-card")) : nullptr;
}

bool RiderTrainingSection::linked() const {
  IntervalsConnectCard* c = card();
  return isSelf() && c && c->phase() == IntervalsConnectCard::Phase::connected;
}

void RiderTrainingSection::load() {
  if (isSelf()) {
    ensureCard();
    rowHidden_ = prefs().getBool(kIntervalsRowHidden).value_or(false);
  }
  // Each load takes a new ticket, which lets fetch() tell whether a later load has overtaken it.
  startDetached(fetch(QPointer<RiderTrainingSection>(this), riderId_, loads_.take()));
}

void RiderTrainingSection::ensureCard() {
  if (cardFrame_) return;
  QPointer<RiderTrainingSection> owner(this);
  IntervalsConnectCard::Options o;
  o.api = api_;
  o.compact = true;
  o.showTitle = true;
  // A new link can bring new training data, so a successful connect loads the section again.
  o.onConnected = [owner] {
    if (owner) owner->load();
  };
  auto* card = new IntervalsConnectCard(std::move(o));
  card->setObjectName(QStringLiteral("iv-profile-card"));
  cardFrame_ = new TrainingFrame(card, QStringLiteral("iv-card-frame"), this);
  cardFrame_->hide();
  connect(card, &IntervalsConnectCard::statusChanged, this, [this] { cardStatusChanged(); });
}

bool RiderTrainingSection::wantsNudge() const {
  // Only a status read that says "not linked" asks for a link; a failed read is the card's own error.
  IntervalsConnectCard* c = card();
  return isSelf() && rowHidden_ && c && c->phase() == IntervalsConnectCard::Phase::notConnected;
}

// Before the first display this may be the half that finishIfReady() was waiting for. Later, a
// rider who links while the nudge is up gives wantsNudge() false against nudgeShown_ true, and the
// section is rebuilt without it.
void RiderTrainingSection::cardStatusChanged() {
  if (!loaded_) {
    finishIfReady();
    return;
  }
  if (wantsNudge() != nudgeShown_) rebuild();
}

void RiderTrainingSection::finishIfReady() {
  if (loaded_ || !read_) return;
  if (isSelf()) {
    IntervalsConnectCard* c = card();
    // Only loading holds the display back. A failed status read has also ended, and the card then
    // shows its own error.
    if (c && c->phase() == IntervalsConnectCard::Phase::loading) return;
  }
  loaded_ = true;
  rebuild();
  Q_EMIT loadEnded();
}

QCoro::Task<RiderTrainingSection::Answer> RiderTrainingSection::read(SupabaseIntervalsService* api, QString riderId) {
  Answer answer;
  // Each part fails on its own: the other still shows.
  Settled<QList<TrainingDay>> days = co_await settle(api->trainingDays(riderId, 90));
  if (days.failure)
    answer.failure = days.failure;
  else
    answer.days = *days.value;
  Settled<QList<training::PowerProfile>> profiles = co_await settle(api->powerProfiles(riderId));
  if (profiles.failure) {
    // Only the first failure is kept; if both reads fail, the one for the training days is logged.
    if (!answer.failure) answer.failure = profiles.failure;
  } else {
    answer.profiles = *profiles.value;
  }
  co_return answer;
}

QCoro::Task<> RiderTrainingSection::fetch(QPointer<RiderTrainingSection> self, QString riderId, LoadTicket ticket) {
  if (!self) co_return;
  SupabaseIntervalsService* api = self->api_;
  Answer answer = co_await read(api, riderId);
  // If two loads overlap and the older one answers last, its answer is dropped here and cannot
  // overwrite the newer data.
  if (!self || !ticket.isNewest()) co_return;
  if (answer.failure) log(u"Intervals", QStringLiteral("training read failed: ") + errorText(answer.failure));
  // Every load replaces what was shown: a part whose read failed becomes empty.
  self->days_ = answer.days.value_or(QList<TrainingDay>());
  self->profiles_ = answer.profiles.value_or(QList<training::PowerProfile>());
  self->failure_ = answer.failure;
  // Must be set before finishIfReady(), which returns at once while read_ is false.
  self->read_ = true;
  if (!self->loaded_) {
    self->finishIfReady();
    co_return;
  }
  self->rebuild();
  Q_EMIT self->loadEnded();
}

void RiderTrainingSection::rebuild() {
  // The connect card lives across reloads (its notice stays); only its place changes.
  if (cardFrame_) {
    // Taken out before the old content is deleted, or the card would be deleted with it.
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
  nudgeShown_ = false;
  if (!loaded_) {
    content->setFixedHeight(0);
    return;
  }
  const bool self = isSelf();
  QPointer<RiderTrainingSection> owner(this);
  if (wantsNudge()) {
    column->addSpacing(8);
    QLabel* line = qorFlowLabel(QStringLiteral("Connect ") + intervalsServiceName() +
                                    QStringLiteral(" to see your fitness, form and power here."),
                                QorType::bodyStyle(QorColors::textMuted()));
    auto* nudge = new TapTarget(line, [owner] {
      if (owner) owner->scrollToCard();
    });
    nudge->setObjectName(QStringLiteral("iv-nudge"));
    column->addWidget(nudge);
    nudgeShown_ = true;
  }
  // Tested on the usable days, so a list with nothing to draw leaves no chart and no gap.
  if (!usableTrainingDays(days_).isEmpty()) {
    column->addSpacing(14);
    column->addWidget(new FormCurveChart(days_, 160));
  }
  if (!usablePowerProfiles(profiles_).isEmpty()) {
    column->addSpacing(14);
    column->addWidget(new PowerProfileChart(profiles_, 150));
  }
  // A failed read is not told: that chart is left out.
  if (self) {
    // Normally load() has made the card already; this covers isSelf() having become true since
    // then.
    ensureCard();
    column->addSpacing(14);
    column->addWidget(cardFrame_);
    cardFrame_->show();
  } else if (cardFrame_) {
    // The profile is no longer the rider's own, so the card goes. Clearing the pointer lets
    // ensureCard() make a new one later.
    cardFrame_->deleteLater();
    cardFrame_ = nullptr;
  }
}

void RiderTrainingSection::scrollToCard() {
  if (!cardFrame_ || !cardFrame_->isVisible()) return;
  // Goes through all ancestors without stopping at the first scroll area, so nested ones each
  // bring the card into view.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(cardFrame_, 0, 16);
}

}  // namespace qor
