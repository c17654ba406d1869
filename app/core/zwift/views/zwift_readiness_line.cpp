/*
 * Shows a single row about the rider's Zwift ID and hides itself when there is nothing to say.
 * Each load fetches the status, turns it into text through lineFor and rebuilds the column from
 * text_ and showVerified_, so both must be set before rebuild runs. A tap runs the caller's
 * operation and then forces a fresh load. The coroutines and the timer callback hold a QPointer,
 * because the widget can be destroyed while they wait.
 */
#include "app/core/zwift/views/zwift_readiness_line.h"

#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_tick.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/zwift/zwift_id_api.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr char16_t kInfoIcon = 0xe88e;  // info

// An unknown status and a verified one both give no line, so an empty text_ does not prove the ID
// is verified; run checks the state itself before showing the tick.
std::optional<QString> lineFor(const std::optional<ZwiftIdStatus>& status) {
  if (!status) return std::nullopt;
  switch (status->state) {
    case ZwiftIdState::none:
      return QStringLiteral("No Zwift ID yet — add it in Settings so your results count");
    case ZwiftIdState::pending:
      return status->disputed
                 ? QStringLiteral("Zwift ID being checked by an admin — results will count once it's sorted")
                 : QStringLiteral("Zwift ID not verified yet — results will count once it's checked");
    case ZwiftIdState::verified:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

ZwiftReadinessLine::ZwiftReadinessLine(TapOperation onTap, QString key, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  if (!key.isEmpty()) setObjectName(key);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 8, 0, 0);
  column_->setSpacing(0);
  setVisible(false);
  connect(&zwiftStatusRevision(), &Notifier::changed, this, [this] { load(false); });
  load(false);
}

void ZwiftReadinessLine::load(bool force) {
  startDetached(run(force));
}

QCoro::Task<> ZwiftReadinessLine::run(bool force) {
  QPointer<ZwiftReadinessLine> self(this);
  // Numbers this load. If load 1 answers after load 2 has started, it finds loads_ at 2 and leaves
  // without changing the line or emitting settled.
  const int mine = ++loads_;
  std::optional<ZwiftIdStatus> status;
  try {
    status = co_await ZwiftIdApi::instance().myStatus(force);
  } catch (...) {
    status.reset();  // any failure reads as no status
  }
  if (!self || self->loads_ != mine) co_return;
  // Must be read before text_ is replaced: the tick appears only when a problem line was showing,
  // so a first load that finds a verified ID stays hidden.
  const bool showedProblem = self->text_.has_value();
  self->text_ = lineFor(status);
  if (showedProblem && status && status->state == ZwiftIdState::verified) {
    self->showVerified_ = true;
    QorMomentSpec spec;
    spec.key = QStringLiteral("zwift_verified");
    spec.tier = QorMomentTier::micro;
    spec.haptic = QorHaptic::none;
    QorMoments::fire(self, spec, QStringLiteral("Zwift ID verified"));
    // Stops an earlier countdown, which would otherwise end the new 1.2 s display too soon.
    self->timer_.cancel();
    self->timer_ = clock().singleShot(std::chrono::duration_cast<Micros>(1200ms), [self] {
      if (!self) return;
      self->showVerified_ = false;
      self->rebuild();
    });
  }
  self->rebuild();
  Q_EMIT self->settled();
}

void ZwiftReadinessLine::tap() {
  if (!text_ || !onTap_) return;
  startDetached(runTap());
}

QCoro::Task<> ZwiftReadinessLine::runTap() {
  QPointer<ZwiftReadinessLine> self(this);
  // The copy lives in this coroutine's frame, so the callable and its captures outlast the widget
  // if the operation destroys it.
  const TapOperation op = onTap_;
  QCoro::Task<> tapped = op();
  co_await std::move(tapped);
  if (self) self->load(true);
}

void ZwiftReadinessLine::rebuild() {
  // takeAt passes on the layout item but not its widget, so each is disposed of separately. The
  // widget is hidden at once because deleteLater waits for the event loop.
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // A problem line wins over the tick, even while the 1.2 s are still running.
  if (text_) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(8, 4, 8, 4);
    h->setSpacing(8);
    h->addWidget(new MaterialIconView(kInfoIcon, 18, QorColors::legible(QorColors::warning())), 0, Qt::AlignVCenter);
    h->addWidget(qorPlainLabel(*text_, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("zwift-readiness-line")),
                 1);
    QPointer<ZwiftReadinessLine> self(this);
    auto* target = new TapTarget(row, [self] {
      if (self) self->tap();
    }, *text_, {}, 6);
    target->setFillsChild(true);
    target->setMinimumHeight(44);
    column_->addWidget(target);
    setVisible(true);
  } else if (showVerified_) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(8, 4, 8, 4);
    h->setSpacing(8);
    const QColor success = QorColors::legible(QorColors::success());
    h->addWidget(QorMicro::tick(success, 18), 0, Qt::AlignVCenter);
    h->addWidget(qorPlainLabel(QStringLiteral("Zwift ID verified"), QorTextStyle{QorType::font(14, 700), success},
                               QStringLiteral("zwift-verified-line")),
                 1);
    column_->addWidget(row);
    setVisible(true);
  } else {
    setVisible(false);
  }
}

}  // namespace qor
