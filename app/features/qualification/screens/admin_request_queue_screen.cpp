/*
 * Shows the pending entry requests as cards and sends an admin's approval or rejection of each.
 * fetch loads the list and returns a step that stores it in requests_, from which showContent
 * builds the cards. A click starts decide, which marks the request busy, awaits the service and
 * hands the outcome to decisionEnded. The set deciding_ holds the ids in flight apart from the
 * cards, so the busy state survives a rebuild of the list.
 */
#include "app/features/qualification/screens/admin_request_queue_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/qualification/services/admin_request_service.h"
#include "app/features/qualification/views/qual_text.h"
#include "app/features/qualification/views/request_card.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

// The page's title bar on the surface colour.
class QueueTitleBar : public QWidget {
 public:
  explicit QueueTitleBar(std::function<void()> refresh) {
    using namespace ui;
    setObjectName(QStringLiteral("admin-requests-title-bar"));
    auto* title = qualLine(QStringLiteral("Registration requests"), QorType::headingStyle().font,
                           QorColors::textPrimary(), QStringLiteral("admin-requests-title"));
    // Ignoring the title's width hint lets it shrink in a narrow window instead of pushing the
    // refresh button out.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* button = new QorIconButton(qualicon::refresh, 22, QorColors::textSecondary(), QStringLiteral("Refresh"));
    button->setObjectName(QStringLiteral("admin-requests-refresh"));
    connect(button, &QorIconButton::clicked, this, [refresh] { refresh(); });
    Row{padding(QorSpace::s16, QorSpace::s4), gap(QorSpace::s8), grow(title), button}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QorColors::surface());
    // The divider is the bottom pixel row, drawn after the surface fill that would otherwise cover
    // it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QorColors::borderSubtle());
  }
};

}  // namespace

AdminRequestQueueScreen::AdminRequestQueueScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("admin-request-queue-screen"));
  auto* bar = new QueueTitleBar([this] { reload(); });
  bar->setParent(this);
  // The cast relies on the base screen having a vertical box layout; index 0 puts the bar above
  // whatever the base shows there.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QWidget* AdminRequestQueueScreen::createLoadingView() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("admin-requests-loading"));
  auto* ring = new QorProgressRing(36, 4, QorColors::primary(), box);
  ring->setObjectName(QStringLiteral("admin-requests-loading-ring"));
  ui::Column{ui::Stretch{}, ui::align(ring, Qt::AlignCenter), ui::Stretch{}}.into(box);
  return box;
}

// The offline flag is left unnamed because the view is the same with or without a connection.
QWidget* AdminRequestQueueScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("admin-requests-error"));
  auto* icon = new QorIconGlyph(qualicon::error, 40, QorColors::error(), box);
  icon->setObjectName(QStringLiteral("admin-requests-error-icon"));
  auto* text = qualParagraph(errorText(error), QorType::bodyStyle().font, QorColors::textPrimary(),
                             QStringLiteral("admin-requests-error-text"));
  text->setAlignment(Qt::AlignCenter);
  auto* again = new QPushButton(QStringLiteral("Retry"), box);
  again->setObjectName(QStringLiteral("admin-requests-retry"));
  qorSetButtonKind(again, QorButtonKind::filled);
  // With `box` as the connection's context, the handler goes away together with this view. The
  // callback may be empty, hence the test before the call.
  connect(again, &QPushButton::clicked, box, [retry = std::move(retry)] {
    if (retry) retry();
  });
  Column{padding(QorSpace::s24), gap(QorSpace::s12), Stretch{}, align(icon, Qt::AlignHCenter), text,
         align(again, Qt::AlignHCenter), Stretch{}}
      .into(box);
  return box;
}

QString AdminRequestQueueScreen::errorText(const std::exception_ptr& error) const {
  return loadErrorText(error, QStringLiteral("Couldn't load the requests. ") + friendlyErrorText(error));
}

QCoro::Task<QorScreen::Keep> AdminRequestQueueScreen::fetch(LoadOptions) {
  // The result waits in shared storage, and requests_ changes only when the returned step runs.
  // That step uses the raw screen pointer, so it must run while the screen exists.
  auto loaded = std::make_shared<QList<PendingRequest>>(co_await AdminRequestService::instance().listPending());
  co_return [self = this, loaded] { self->requests_ = std::move(*loaded); };
}

// Builds the whole view anew from requests_ each time, both after a load and after a saved
// decision.
void AdminRequestQueueScreen::showContent() {
  using namespace ui;
  if (requests_.isEmpty()) {
    // The centred muted line, with 32 px around it and no icon.
    auto* none = qualParagraph(QStringLiteral("No pending registration requests."), QorType::bodyStyle().font,
                               QorColors::textMuted(), QStringLiteral("admin-requests-empty"));
    none->setAlignment(Qt::AlignCenter);
    setContent(Column{padding(QorSpace::s32), Stretch{}, none, Stretch{}}.widget());
    return;
  }
  std::vector<Item> cards;
  for (const PendingRequest& r : requests_) {
    auto* card = new RequestCard(r);
    // Restores the busy state on a new card. If A and B are both in flight and A is saved first,
    // the rebuild must not make B clickable again.
    card->setDeciding(deciding_.contains(r.requestId));
    // The request is captured by value because the loop reference ends with this call and
    // requests_ may be replaced before the click.
    connect(card, &RequestCard::approveClicked, this,
            [this, r] { startDetached(decide(QPointer<AdminRequestQueueScreen>(this), r, true)); });
    connect(card, &RequestCard::rejectClicked, this,
            [this, r] { startDetached(decide(QPointer<AdminRequestQueueScreen>(this), r, false)); });
    cards.push_back(card);
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("admin-requests-list"));
  Column{padding(QorSpace::s16), gap(10), std::move(cards), Stretch{}}.into(list);
  auto* page = new QorPage(list, QorPage::kDefaultMaxWidth, true);
  setScrolledContent(page)->setObjectName(QStringLiteral("admin-requests-scroll"));
}

// Static, with a guarded pointer and a request of its own, because the screen may be destroyed
// while the call is in flight. After the await, `self` must be tested before it is used.
QCoro::Task<> AdminRequestQueueScreen::decide(QPointer<AdminRequestQueueScreen> self, PendingRequest request,
                                              bool approve) {
  // A second click on the same request, approving or rejecting, is dropped while the first is
  // unanswered; other requests can proceed.
  if (!self || self->deciding_.contains(request.requestId)) co_return;
  // The window is noted before the wait, as the place where the outcome will be announced.
  QPointer<QWidget> messenger = self->window();
  self->decisionStarted(request.requestId);
  // settle delivers a failure as a value, so success and failure both continue to decisionEnded
  // and the busy mark is cleared either way.
  Settled<QString> statusRead = co_await settle(AdminRequestService::instance().decide(approve, request.requestId));
  std::optional<QString> status = std::move(statusRead.value);
  std::exception_ptr failure = statusRead.failure;
  // Closing the screen does not take the decision back; there is just nothing left to update.
  if (!self) co_return;
  self->decisionEnded(request, status, failure, messenger);
}

// Changes the set and the cards on display together. The set must be updated too, as showContent
// consults it when it makes new cards.
void AdminRequestQueueScreen::markDeciding(const QString& requestId, bool deciding) {
  if (deciding) {
    deciding_.insert(requestId);
  } else {
    deciding_.remove(requestId);
  }
  for (RequestCard* card : findChildren<RequestCard*>())
    if (card->requestId() == requestId) card->setDeciding(deciding);
}

void AdminRequestQueueScreen::decisionStarted(const QString& requestId) {
  markDeciding(requestId, true);
}

void AdminRequestQueueScreen::decisionEnded(const PendingRequest& request, std::optional<QString> status,
                                            std::exception_ptr failure, QPointer<QWidget> messenger) {
  const QString id = request.requestId;
  // The screen itself stands in if the window noted earlier is gone.
  QWidget* bar = messenger ? messenger.data() : this;
  if (failure) {
    qor::log("Qualification", QStringLiteral("decision failed: ") + friendlyErrorText(failure));
    // The request stays in the list and its card becomes usable again, so the admin can retry.
    markDeciding(id, false);
    showSnackBar(bar, QStringLiteral("The decision was not saved. ") + friendlyErrorText(failure));
  } else {
    // The set alone is enough here, as the rebuild below drops this request's card anyway.
    deciding_.remove(id);
    // Matching by id still works if a refresh replaced the list during the wait. `request` is
    // decide's own copy, so it stays valid for the message below.
    requests_.removeIf([&id](const PendingRequest& r) { return r.requestId == id; });
    showContent();
    // Reading *status relies on settle supplying a value whenever it reports no failure.
    QorMomentLine::show(this, moment::leagueEntryHandled,
                        request.teamName + QStringLiteral(" → ") + request.raceName + QStringLiteral(": ") + *status,
                        bar);
  }
  // Emitted last, so a listener finds the list updated and isDeciding(id) already false.
  Q_EMIT decisionSettled(id);
}

void AdminRequestQueueScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QorColors::background());
}

}  // namespace qor
