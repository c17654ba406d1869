/*
 * Puts one question about a race to the AI coach and shows the answer in a sheet or the failure in
 * a snack bar. A tap leads to ask(), which marks the button busy and starts run(); run() waits for
 * the service, reports the outcome and frees the button again. Two widgets of equal size share a
 * stacked layout, and the busy flag decides which of them is in front. The reply sheet is built by
 * a free function that knows nothing of the button, so it can stay open after the button is gone.
 */
#include "app/features/career/views/coach_take_button.h"

#include "app/core/account/ai_coach_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPointer>
#include <QStackedLayout>

namespace qor {

namespace {

constexpr char16_t kSparkle = 0xe65f;  // auto_awesome
constexpr char16_t kClose = 0xe5cd;

// Takes millionths of a dollar and gives two decimals without a sign: 1234567 becomes "1.23".
QString dollars(qint64 micros) {
  return QString::number(double(micros) / 1'000'000.0, 'f', 2);
}

}  // namespace

CoachTakeButton::CoachTakeButton(QString raceName, int position, QWidget* parent)
    : QWidget(parent), raceName_(std::move(raceName)), position_(position) {
  setObjectName(QStringLiteral("coach-take"));
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  QPointer<CoachTakeButton> self(this);
  auto* idle = TapTarget::icon(
      kSparkle,
      [self] {
        if (self) self->ask();
      },
      QStringLiteral("Get coach take"), QorColors::jerseyYellow(), QStringLiteral("coach-take-ask"), 18);
  auto* ring = new QorSpinner(16, QorColors::jerseyYellow());
  ring->setFixedSize(16, 16);
  // The same place and tooltip while busy, with nothing to tap.
  auto* busy = new TapTarget(ring, {}, QStringLiteral("Get coach take"));
  busy->setObjectName(QStringLiteral("coach-take-busy"));
  busy->setFixedSize(idle->size());
  // The order sets the indexes that setBusy() uses: 0 for the idle target, 1 for the busy one.
  stack_->addWidget(idle);
  stack_->addWidget(busy);
  setFixedSize(idle->size());
}

// The flag is set before the coroutine starts. A QCoro task runs at once up to its first real
// wait, so a question that ended immediately would otherwise clear the flag first and leave the
// button busy for good.
void CoachTakeButton::ask() {
  if (busy_) return;
  setBusy(true);
  startDetached(run(QPointer<CoachTakeButton>(this), raceName_, position_));
}

void CoachTakeButton::setBusy(bool busy) {
  busy_ = busy;
  stack_->setCurrentIndex(busy ? 1 : 0);
}

// Throws the stored exception again to sort it by type, since an exception_ptr can't be inspected
// directly. The pointer must hold an exception, as std::rethrow_exception() has no defined result
// for null. The last branch catches everything else, so nothing thrown here gets out.
QString CoachTakeButton::failureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const AiCoachQuotaExceeded& quota) {
    // With 4500000 spent of 5000000 the text reads "($4.50 / $5.00)".
    return QStringLiteral("AI quota reached for this 30-day window ($") + dollars(quota.spent()) +
           QStringLiteral(" / $") + dollars(quota.cap()) + QStringLiteral("). Try again later.");
  } catch (const AiCoachNotConfigured&) {
    return QStringLiteral("The AI coach is not switched on yet. Ask a league admin to set it up.");
  } catch (...) {
    return QStringLiteral("The coach could not answer. ") + friendlyErrorText(failure);
  }
}

// The race name and position are taken by value and live in the coroutine, so they stay valid
// through the wait. If the button is gone by then, the answer is dropped without a message.
QCoro::Task<> CoachTakeButton::run(QPointer<CoachTakeButton> self, QString raceName, int position) {
  Settled<AiCoachReply> reply = co_await settle(AiCoachService::instance().raceSummary(position, raceName));
  if (!self) co_return;
  if (reply.failure) {
    const QString text = failureText(reply.failure);
    // The type is tested once more because failureText() returns only the words. It affects just
    // the snack bar: this message gets a set time of four seconds.
    bool notConfigured = false;
    try {
      std::rethrow_exception(reply.failure);
    } catch (const AiCoachNotConfigured&) {
      notConfigured = true;
    } catch (...) {
    }
    if (notConfigured)
      showTimedSnackBar(self->window(), text, QString(), {}, std::chrono::seconds(4));
    else
      showSnackBar(self->window(), text);
  } else {
    // An answer can succeed and still be empty; the sheet then shows a line saying so instead of a
    // blank space.
    const QString text =
        reply.value->text.isEmpty() ? QStringLiteral("No take returned \u2014 try again later.") : reply.value->text;
    // The sheet belongs to the window and isn't waited for, so the button is free again while the
    // sheet is still open. The lambda copies both strings because it may run after this coroutine
    // has ended. The close callback keeps a QPointer, so a tap that comes after the modal is gone
    // does nothing.
    startDetached(showQorSheet(self->window(), [raceName, text](QorModal& modal) -> QWidget* {
      QPointer<QorModal> sheet(&modal);
      return coachReplySheet(raceName, text, [sheet] {
        if (sheet) sheet->close();
      });
    }));
  }
  self->setBusy(false);
}

// Returns a widget without a parent, which the caller has to place. The title takes the spare
// width of its row, and that keeps the close button at the far edge.
QWidget* coachReplySheet(const QString& raceName, const QString& text, std::function<void()> close) {
  using namespace ui;
  auto* sparkle = new MaterialIconView(kSparkle, 18, QorColors::jerseyYellow());
  auto* title = qorParagraph(raceName, QorType::font(14, 800), &QorColors::textPrimary, QStringLiteral("coach-reply-race"));
  auto* shut = TapTarget::icon(kClose, std::move(close), QStringLiteral("Close"), QorColors::textMuted(),
                               QStringLiteral("coach-reply-close"));
  auto* caption =
      qorParagraph(QStringLiteral("COACH TAKE"), QorType::captionStyle(std::nullopt, 800, 1.4).font, &QorColors::textMuted, QStringLiteral("coach-reply-caption"));
  // The model's words are plain text: no markup of theirs is ever run.
  auto* body = qorParagraph(text, QorType::font(14), &QorColors::textPrimary, QStringLiteral("coach-reply-text"));
  auto* sheet = Column{padding(20),
                       Row{gap(8), align(sparkle, Qt::AlignVCenter), grow(title), shut},
                       Space{12},
                       caption,
                       Space{6},
                       body,
                       Space{14}}
                    .widget();
  sheet->setObjectName(QStringLiteral("coach-reply-sheet"));
  return sheet;
}

}  // namespace qor
