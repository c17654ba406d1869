/*
 * Runs the publishing of a season's calendar from one button. run() first calls server() with
 * dryRun true, shows what that trial found, and calls server() again with dryRun false only after
 * a yes. Two flags are kept apart: running_ covers the whole flow with its dialogs and blocks a
 * second one, while busy_ covers a single server call and drives the spinner. Both coroutines hold
 * the widget through a QPointer and check it after waiting.
 */
#include "app/features/race_builder/views/publish_calendar_button.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qor {

namespace {
constexpr char16_t kPublish = 0xe255;

// The dialogs are built outside the coroutine: GCC 12 cannot keep literal
// arrays across a co_await.
QCoro::Task<std::optional<bool>> askNotReady(QWidget* context, const CalendarPublishResult& trial) {
  return builderview::ask(context, QStringLiteral("publish-calendar-not-ready"), QStringLiteral("Not ready to publish"),
                          QStringLiteral("Nothing was published. Fix these stages first:\n\n") + trial.notReadyText(),
                          {{QStringLiteral("OK"), QStringLiteral("publish-calendar-ok"), true, true}});
}

QCoro::Task<std::optional<bool>> askConfirm(QWidget* context, const CalendarPublishResult& trial) {
  return builderview::ask(context, QStringLiteral("publish-calendar-confirm"), QStringLiteral("Publish calendar"),
                          publishCalendarConfirmLines(trial).join(QStringLiteral("\n\n")),
                          {{QStringLiteral("Not yet"), QStringLiteral("publish-calendar-not-yet"), false},
                           {QStringLiteral("Publish"), QStringLiteral("publish-calendar-go"), true, true}});
}
}  // namespace

// An empty `call` falls back to the service's own function, so call_ can be replaced by the caller
// without changing the flow.
PublishCalendarButton::PublishCalendarButton(QString seasonId, std::function<void(CalendarPublishResult)> onPublished,
                                             QString label, RaceBuilderService::PublishCalendarFn call,
                                             QWidget* parent)
    : QWidget(parent),
      seasonId_(std::move(seasonId)),
      onPublished_(std::move(onPublished)),
      call_(call ? std::move(call) : RaceBuilderService::publishCalendarFunction()) {
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  button_ = qorButton(label, QStringLiteral("publish-calendar"), QorButtonKind::outlined, QorButtonTone::accent,
                      kPublish, 18);
  // The spinner is a child of the button and not in a layout, so refresh() has to place it by
  // hand.
  spinner_ = new QorSpinner(16, std::nullopt, false, button_);
  spinner_->setObjectName(QStringLiteral("publish-calendar-spinner"));
  spinner_->hide();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(button_);
  QPointer<PublishCalendarButton> self(this);
  connect(button_, &QPushButton::clicked, this, [self] { startDetached(run(self)); });
  refresh();
}

PublishCalendarButton::~PublishCalendarButton() = default;

void PublishCalendarButton::refresh() {
  // Only busy_ disables the button. While a dialog is open it stays enabled, and the running_
  // check in run() turns the press away.
  button_->setEnabled(!seasonId_.isEmpty() && !busy_);
  if (busy_) {
    // A transparent icon of the same size keeps its space, so the label does not move when the
    // spinner takes its place.
    setMaterialButtonIcon(button_, kPublish, 18, Qt::transparent);
    // Centred vertically from the current height: a button 36 high puts the 16 pixel spinner at y
    // = 10.
    spinner_->setGeometry(14, (button_->height() - 16) / 2, 16, 16);
    spinner_->show();
    spinner_->raise();
  } else {
    spinner_->hide();
    setMaterialButtonIcon(button_, kPublish, 18, QorColors::accent());
  }
}

// One call to the backend with the spinner around it. `self` must be alive on entry, as it is used
// before any check; after the wait it may be gone.
QCoro::Task<CalendarPublishResult> PublishCalendarButton::server(QPointer<PublishCalendarButton> self,
                                                                 QString seasonId, bool dryRun) {
  RaceBuilderService::PublishCalendarFn call = self->call_;
  self->busy_ = true;
  self->refresh();
  // The exception is held back so that busy_ is cleared on success and failure alike, and only
  // then passed on to run().
  std::exception_ptr failure;
  CalendarPublishResult result;
  try {
    result = co_await call(seasonId, dryRun);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) {
    self->busy_ = false;
    self->refresh();
  }
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

QCoro::Task<> PublishCalendarButton::run(QPointer<PublishCalendarButton> self) {
  if (!self || self->seasonId_.isEmpty() || self->running_) co_return;
  self->running_ = true;
  const QString seasonId = self->seasonId_;
  std::exception_ptr failure;
  try {
    // The trial decides which of the three ways follows: not ready, nothing to do, or ask.
    const CalendarPublishResult trial = co_await server(self, seasonId, true);
    if (!self) co_return;
    if (!trial.ok) {
      co_await askNotReady(self.data(), trial);
    } else if (trial.drafts == 0 && trial.toAnnounce == 0) {
      builderview::snack(self, QString::fromLatin1("Every stage is already published"));
    } else {
      const std::optional<bool> answer = co_await askConfirm(self.data(), trial);
      // A dialog closed without an answer counts as no, and the button may have been destroyed
      // while it was open.
      if (self && answer.value_or(false)) {
        const CalendarPublishResult published = co_await server(self, seasonId, false);
        if (self) {
          builderview::snack(self, published.message(), !published.ok);
          if (published.ok && self->onPublished_) {
            // The callback is copied first, so it stays valid if the call destroys this button.
            const auto told = self->onPublished_;
            told(published);
          }
        }
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) builderview::snack(self, friendlyErrorText(failure), true);
  // Reached after a refusal, a no, a publish or a failure, so the button can be pressed again in
  // each case.
  self->running_ = false;
  self->refresh();
}

}  // namespace qor
