/*
 * Shows one line-up request from question to answer in a sheet, with a body that is rebuilt on
 * each change of state. The constructor, the refresh button and the retry button all go through
 * reask(), which sets the loading state and starts load() detached. When the service has answered,
 * load() stores the answer or the failure and calls showBody(), which picks the body from
 * loading_, error_ and answer_. Those fields must therefore be set before showBody() runs. The
 * request can outlive the widget, so load() is static and reaches it through a QPointer.
 */
#include "app/features/ai_recommend/views/lineup_suggestion_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/ai_recommend/services/ai_recommend_service.h"
#include "app/features/ai_recommend/views/ai_answer_view.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSparkle = 0xe65f;  // auto_awesome
constexpr char16_t kRefresh = 0xe5d5;
constexpr char16_t kError = 0xe000;

// The sheet's grabber: a 36 x 4 bar in the subtle border colour.
class Grabber : public QWidget {
 public:
  Grabber() { setFixedSize(36, 4); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::borderSubtle());
    // A radius of 2 is half the bar's height of 4, which makes its ends fully round.
    p.drawRoundedRect(QRectF(rect()), 2, 2);
  }
};

}  // namespace

LineupSuggestionSheet::LineupSuggestionSheet(QString stageId, QString stageName, QString teamId,
                                                     QWidget* parent)
    : QWidget(parent), stageId_(std::move(stageId)), stageName_(std::move(stageName)), teamId_(std::move(teamId)) {
  using namespace ui;
  setObjectName(QStringLiteral("lineup-recommend-sheet"));
  QorTextStyle titleStyle = QorType::bodyStyle(QorColors::textPrimary(), 700);
  titleStyle.font.setPixelSize(14);
  auto* title = new QorElidedText(QStringLiteral("AI lineup suggestion \u00b7 ") + stageName_, titleStyle, 1);
  title->setObjectName(QStringLiteral("lineup-recommend-title"));
  refresh_ = aiIconButton(kRefresh, QStringLiteral("Re-ask"), QStringLiteral("lineup-recommend-refresh"));
  connect(refresh_, &QPushButton::clicked, this, [this] { reask(); });
  // Kept as a member because showBody() swaps the widget inside it while the title row above
  // stays.
  bodyHost_ = new QVBoxLayout;
  bodyHost_->setContentsMargins(0, 0, 0, 0);
  Column{padding(QorSpace::s16, QorSpace::s8, QorSpace::s16, QorSpace::s24),
         gap(QorSpace::s12),
         align(new Grabber, Qt::AlignHCenter),
         Row{gap(QorSpace::s8), new QorIconGlyph(kSparkle, 18, QorColors::accent()), grow(align(title, Qt::AlignVCenter)), refresh_},
         bodyHost_}
      .into(this);
  // Comes last because reask() calls showBody(), which uses refresh_ and bodyHost_.
  reask();
}

void LineupSuggestionSheet::reask() {
  // loading_ starts out true, so asked_ is what lets the constructor's first call through; on
  // loading_ alone no request would ever start.
  if (asked_ && loading_) return;  // one request of its own at a time
  asked_ = true;
  loading_ = true;
  // Only the error is cleared. An earlier answer stays in answer_, hidden by the loading body,
  // until a success replaces it.
  error_ = nullptr;
  showBody();
  // The ids go in as copies, since the coroutine may still be running when the sheet is gone.
  startDetached(load(QPointer<LineupSuggestionSheet>(this), tickets_.take(), stageId_, teamId_));
}

QCoro::Task<> LineupSuggestionSheet::load(QPointer<LineupSuggestionSheet> self, LoadTicket ticket,
                                              QString stageId, QString teamId) {
  Settled<AiRecommendReply> outcome =
      co_await settle(aiRecommendServiceProvider().lineupFor(std::move(stageId), std::move(teamId)));
  // The sheet may have been deleted during the wait, so self is tested before anything is touched.
  // An outcome whose ticket is no longer the newest is dropped, so it can't overwrite that of a
  // later request.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (outcome.failure) {
    self->error_ = outcome.failure;
  } else {
    self->answer_ = outcome.value->text;
    self->inputTokens_ = outcome.value->inputTokens;
    self->outputTokens_ = outcome.value->outputTokens;
  }
  self->showBody();
  // Sent after the body is in place, so a listener finds the state and the widgets already
  // settled.
  Q_EMIT self->loadSettled();
}

void LineupSuggestionSheet::showBody() {
  using namespace ui;
  refresh_->setEnabled(!loading_);
  // This can run inside the click of the retry button, which is a child of the old body. Deleting
  // the body at once would destroy the button while its signal is still being handled, so it is
  // hidden now and deleted from the event loop.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  // The order of the cases matters: loading comes before error, and error before answer. After a
  // failed re-ask answer_ can still hold the earlier text, and the error is what must show.
  QWidget* body = nullptr;
  if (loading_) {
    body = Column{padding(0, QorSpace::s24), gap(QorSpace::s12), align(new QorSpinner(28), Qt::AlignHCenter),
                  align(qorPlainLabel(QStringLiteral("Asking the Road Captain\u2026"),
                                      QorType::bodyStyle(QorColors::textSecondary())),
                        Qt::AlignHCenter)}
               .widget();
    body->setObjectName(QStringLiteral("lineup-recommend-loading"));
  } else if (error_) {
    const QString text = loadErrorText(
        error_, QStringLiteral("Couldn't get a recommendation. ") + friendlyErrorText(error_));
    auto* line = qorFlowLabel(text, QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("lineup-recommend-error"));
    line->setAlignment(Qt::AlignHCenter);
    auto* retry = new QPushButton(QStringLiteral("Try again"));
    retry->setObjectName(QStringLiteral("lineup-recommend-retry"));
    retry->setMinimumSize(QorSize::tapTarget * 2, QorSize::tapTarget);
    qorSetButtonKind(retry, QorButtonKind::outlined);
    connect(retry, &QPushButton::clicked, this, [this] { reask(); });
    body = Column{padding(0, QorSpace::s16), gap(QorSpace::s12),
                  align(new QorIconGlyph(kError, 36, QorColors::error()), Qt::AlignHCenter), line,
                  align(retry, Qt::AlignHCenter)}
               .widget();
  } else if (answer_) {
    // The caption counts both directions: 900 tokens in and 150 out show as 1050.
    body = Column{gap(QorSpace::s12), aiAnswerLabel(*answer_, QStringLiteral("lineup-recommend-answer")),
                  aiTokenCaption(inputTokens_ + outputTokens_, QStringLiteral("lineup-recommend-caption"))}
               .widget();
  }
  body_ = body;
  if (body) bodyHost_->addWidget(body);
}

QCoro::Task<> LineupSuggestionSheet::show(QWidget* context, QString stageId, QString stageName, QString teamId) {
  // The builder captures its own copies of the texts, so it does not depend on this coroutine's
  // parameters. The sheet is created without a parent and handed to the modal.
  QorModal::Builder builder = [stageId, stageName, teamId](QorModal&) -> QWidget* {
    return new LineupSuggestionSheet(stageId, stageName, teamId);
  };
  co_await showQorSheet(context, std::move(builder));
}

}  // namespace qor
