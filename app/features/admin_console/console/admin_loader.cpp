/*
 * Runs the console's asynchronous loads and logged actions, and turns their results into widgets
 * or messages. A loader draws from three pieces of state: whether a first load runs, the last
 * failure and the last value. A show event, the refresh signal, a Retry click or a built view
 * starts a reload, which takes a ticket, awaits the load step and redraws if that ticket is still
 * the newest. Logged actions go from the reason dialog to the action and then to one message in
 * the window. Both paths sort failures with the same test for absent server procedures.
 */
#include "app/features/admin_console/console/admin_loader.h"

#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kErrorOutline = 0xe001;
constexpr char16_t kSystemUpdateAlt = 0xe8d7;

// Stands in for a reload once the loader is gone, so a view that outlives it still gets a task to
// await, one that ends at once.
QCoro::Task<> nothingToReload() {
  co_return;
}

}  // namespace

QString adminServerUpdateText() {
  return QStringLiteral(
      "This part needs the admin console server update (migrations 20261017160000 \u2026 180000). It works as soon "
      "as it is applied; nothing else changes until then.");
}

QString adminActionUnknownText() {
  return QStringLiteral("The answer was lost, and what is shown now is the server's state: check it before you "
                        "try again.");
}

// Searches the error's text and its code together, because a marker may appear in either. The
// blank between them keeps the end of one and the start of the other from forming a marker. A null
// failure counts as not missing.
bool isMissingServerFunction(const std::exception_ptr& failure) {
  if (!failure) return false;
  const QString text = errorText(failure) + u' ' +
                       withException<Error>(failure, [](const Error& e) { return e.code(); }, QString());
  return text.contains(u"PGRST202") || text.contains(u"42883") || text.contains(u"Could not find the function");
}

// Each division drops the remainder: 59 seconds gives 0 minutes and reads "just now", 90 minutes
// reads "1 h ago", and 47 h 59 min still reads "47 h ago". From 48 hours on the date is shown. A
// time ahead of the clock gives zero or negative minutes and so also reads "just now".
QString agoText(const std::optional<QDateTime>& time) {
  if (!time || !time->isValid()) return QStringLiteral("never");
  const qint64 ms = time->toMSecsSinceEpoch();
  const qint64 nowMs = clock().nowDateTime().toMSecsSinceEpoch();
  const qint64 minutes = (nowMs - ms) / 60000;  // cut towards zero
  if (minutes < 1) return QStringLiteral("just now");
  if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min ago");
  const qint64 hours = minutes / 60;
  if (hours < 48) return QString::number(hours) + QStringLiteral(" h ago");
  return formatDayMonth(*time);
}

AdminErrorLine::AdminErrorLine(std::exception_ptr failure, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("admin-panel-error-line"));
  const bool missing = isMissingServerFunction(failure);
  text_ = missing ? adminServerUpdateText() : friendlyErrorText(failure);
  QLabel* label = qorFlowLabel(text_, {QorType::font(14), QorColors::textMuted()}, QStringLiteral("admin-panel-error"));
  label->setAlignment(Qt::AlignHCenter);
  QPushButton* button = nullptr;
  if (!missing) {
    button = qorButton(QStringLiteral("Retry"), QStringLiteral("admin-panel-retry"), QorButtonKind::outlined);
    connect(button, &QPushButton::clicked, this, [retry] {
      if (retry) retry();
    });
  }
  Column{padding(32), gap(8),
         align(new MaterialIconView(missing ? kSystemUpdateAlt : kErrorOutline, 28, QorColors::textMuted()),
               Qt::AlignHCenter),
         label, when(button != nullptr, align(button, Qt::AlignHCenter)), Stretch{}}
      .into(this);
}

// Starts no load: the loading flag begins as true, so this first rebuild draws the skeleton, and
// the load waits for the first show event. The layout must exist before the rebuild, which adds
// the body to it.
AdminLoader::AdminLoader(LoadStep load, Builder builder, ValueNotifier<int>* refresh, QWidget* parent)
    : QWidget(parent), load_(std::move(load)), builder_(std::move(builder)) {
  setObjectName(QStringLiteral("admin-loader"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setRefreshSignal(refresh);
  rebuild();
}

// Drops the old connection before making the new one, so one rise of a signal never starts two
// loads. Null just detaches the loader.
void AdminLoader::setRefreshSignal(ValueNotifier<int>* refresh) {
  if (refresh_ == refresh) return;
  if (refreshConnection_) disconnect(refreshConnection_);
  refresh_ = refresh;
  if (refresh)
    refreshConnection_ = connect(refresh, &Notifier::changed, this, [this] { startDetached(reload()); });
}

// Only the first show loads; hiding and showing again keeps what is there. A reload made before
// the first show sets the same flag, so that show doesn't load a second time.
void AdminLoader::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_first_) return;
  started_first_ = true;
  startDetached(reload());
}

QCoro::Task<> AdminLoader::reload() {
  started_first_ = true;
  ++started_;
  // True after a failed first load: the error line gives way to the skeleton while the retry runs.
  // With a value held the flag stays false, so isLoading() doesn't report a reload over a shown
  // value.
  if (!value_.has_value() && !loading_) {
    loading_ = true;
    rebuild();
  }
  return run(this, tickets_.take(), load_);
}

// Static, with its own copy of the load step, so the coroutine can outlive the loader while
// suspended. After the await it must reach members only through the guarded pointer.
QCoro::Task<> AdminLoader::run(QPointer<AdminLoader> self, LoadTicket ticket, LoadStep step) {
  std::any value;
  std::exception_ptr failure;
  try {
    value = co_await step();
  } catch (...) {
    failure = std::current_exception();
  }
  // If load 2 ends before load 1, load 2 is shown and load 1 stops here without touching the flag,
  // the value or the failure.
  if (!self || !ticket.isNewest()) co_return;  // a newer load (or none) owns the view
  self->loading_ = false;
  if (failure) {
    // The last value stays on screen; only a first load shows the failure.
    self->failure_ = failure;
    log(u"AdminLoader", QStringLiteral("load failed: ") + errorText(failure));
  } else {
    self->value_ = std::move(value);
    self->failure_ = nullptr;
  }
  self->rebuild();
}

// The value is checked in each branch, so a failure kept beside an older value never replaces the
// view. When the load step answers an empty std::any, no branch applies and the body is left
// empty.
void AdminLoader::rebuild() {
  QWidget* next = nullptr;
  if (loading_ && !value_.has_value()) {
    auto* holder = new QWidget;
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(24, 24, 24, 24);
    l->addWidget(qorSkeletonList({.count = 5, .lines = 2, .trailingWidth = 48, .gap = 16}));
    l->addStretch();
    next = holder;
    next->setObjectName(QStringLiteral("admin-loader-skeleton"));
  } else if (failure_ && !value_.has_value()) {
    QPointer<AdminLoader> self(this);
    next = new AdminErrorLine(failure_, [self] {
      if (self) startDetached(self->reload());
    });
  } else if (value_.has_value()) {
    QPointer<AdminLoader> self(this);
    // The builder receives a reference to the held value, which the next successful load
    // overwrites; a view that needs the data later must keep its own copy.
    next = builder_(value_, [self]() { return self ? self->reload() : nothingToReload(); });
  }
  if (body_) {
    layout()->removeWidget(body_);
    body_->hide();
    // Deletion is deferred because a rebuild can run inside a signal of the old body: a Retry
    // click calls reload, which rebuilds at once while the button is still emitting.
    body_->deleteLater();
  }
  body_ = next;
  if (next) layout()->addWidget(next);
}

// Text, action and options are taken by value because they are used after suspensions, when the
// caller's own may be gone. The action runs at most once per call.
QCoro::Task<AdminActionOutcome> runLoggedAdminActionOutcome(QWidget* context,
                                                            std::function<QCoro::Task<>(QString reason)> action,
                                                            QString confirmLabel, QString successText, QString body,
                                                            QString title, AdminActionOptions options) {
  // No lock: while an action runs the view stays usable and another one can
  // be started; each asks its own reason first.
  if (!context) co_return AdminActionOutcome::cancelled;
  QPointer<QWidget> ctx(context);
  const std::optional<QString> reason = co_await showAdminReasonDialog(
      context, confirmLabel, body, title, options.destructive ? std::optional(QorButtonTone::danger) : std::nullopt);
  if (!reason || !ctx) co_return AdminActionOutcome::cancelled;
  // The window's message area, taken now: the outcome is told even when the
  // view that started the action has gone meanwhile.
  QPointer<QWidget> messenger(ctx->window());
  std::exception_ptr failure;
  try {
    co_await action(*reason);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    if (messenger) showSnackBar(messenger, successText);
    co_return AdminActionOutcome::done;
  }
  log(u"AdminConsole", title + QStringLiteral(" failed: ") + errorText(failure));
  if (writeOutcomeUnknown(failure)) {
    // The change may have been made: read the state again before the
    // controls come back, so nobody runs it twice on a guess.
    bool took = false;
    // Without a re-read, or when it throws or answers false, the outcome is unknown rather than
    // failed; only a true answer turns the lost reply into done.
    if (options.recheck) {
      try {
        took = co_await options.recheck();
      } catch (...) {
        took = false;
      }
    }
    if (took) {
      if (messenger) showSnackBar(messenger, successText);
      co_return AdminActionOutcome::done;
    }
    if (messenger) showErrorSnackBar(messenger, adminActionUnknownText());
    co_return AdminActionOutcome::unknown;
  }
  if (messenger)
    showErrorSnackBar(messenger, isMissingServerFunction(failure) ? adminServerUpdateText() : friendlyErrorText(failure));
  co_return AdminActionOutcome::failed;
}

// Folds cancelled, failed and unknown into false, so a caller that must treat a lost answer
// differently needs the outcome form.
QCoro::Task<bool> runLoggedAdminAction(QWidget* context, std::function<QCoro::Task<>(QString reason)> action,
                                       QString confirmLabel, QString successText, QString body, QString title,
                                       AdminActionOptions options) {
  const AdminActionOutcome outcome =
      co_await runLoggedAdminActionOutcome(context, std::move(action), std::move(confirmLabel), std::move(successText),
                                           std::move(body), std::move(title), std::move(options));
  co_return outcome == AdminActionOutcome::done;
}

}  // namespace qor
