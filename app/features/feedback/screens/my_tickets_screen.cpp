/*
 * Shows the user's tickets as a column of cards, or an empty state with a button to the form. The
 * service supplies the list through fetchData, and showContent builds the widgets from the loaded
 * data. Opening the form and escalating a ticket are coroutines that end in another load when they
 * succeed, so the cards are rebuilt from stored data and not patched in place. Both hold the
 * screen through a QPointer and check it again after waiting, as the screen can be closed
 * meanwhile.
 */
#include "app/features/feedback/screens/my_tickets_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/feedback/services/feedback_service.h"
#include "app/features/feedback/views/ticket_parts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kAddIcon = 0xe145;      // add
constexpr char16_t kRefreshIcon = 0xe5d5;  // refresh
constexpr char16_t kInboxIcon = 0xe156;    // inbox
constexpr char16_t kWarningIcon = 0xe002;  // warning
constexpr char16_t kReplyIcon = 0xe15e;    // reply

}  // namespace

MyTicketsScreen::MyTicketsScreen(QWidget* parent) : QorDataScreen(parent) {
  setObjectName(QStringLiteral("my-tickets-screen"));
  // A QPointer turns null when its object is destroyed, so a callback that runs late finds no
  // screen and does nothing.
  QPointer<MyTicketsScreen> self(this);
  QWidget* bar = ticketTitleBar(
      QStringLiteral("My Tickets"), QStringLiteral("my-tickets-title"),
      {{kRefreshIcon, QStringLiteral("Refresh"), QStringLiteral("my-tickets-refresh"),
        [self] {
          if (self) self->reload(LoadOptions{.force = true, .silent = true});
        }},
       {kAddIcon, QStringLiteral("New ticket"), QStringLiteral("my-tickets-new"),
        [self] { startDetached(openForm(self)); }}});
  // The cast is unchecked: it relies on the base class having set a QVBoxLayout. Index 0 puts the
  // bar above whatever that layout already holds.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

// The load options are not used, so each call asks the service. That returns an empty list when
// nobody is signed in, which leads to the empty state and not to an error.
QCoro::Task<QList<FeedbackTicket>> MyTicketsScreen::fetchData(LoadOptions) {
  co_return co_await FeedbackService::instance().myTickets();
}

QString MyTicketsScreen::errorText(const std::exception_ptr& error) const {
  return loadErrorText(error, QStringLiteral("Could not load your tickets. ") + friendlyErrorText(error));
}

// Static, with the screen as a guarded pointer: a member coroutine would resume on a dangling
// "this" if the screen were destroyed while the form is open.
QCoro::Task<> MyTicketsScreen::openForm(QPointer<MyTicketsScreen> self) {
  if (!self) co_return;
  QPointer<routing::Router> router = routing::Router::of(self);
  if (!router) co_return;
  QString form = QStringLiteral("/feedback/submit");
  const QVariant sent = co_await router->push(std::move(form));
  // The form pops with true once its ticket is sent. Leaving it without a result gives an invalid
  // QVariant, which reads as false, so the list is not loaded again.
  if (self && sent.toBool()) self->reload(LoadOptions{.force = true, .silent = true});
}

QCoro::Task<> MyTicketsScreen::escalate(QPointer<MyTicketsScreen> self, QString ticketId) {
  if (!self) co_return;
  // settle hands a failure back as a value, so the screen can be checked first, before either
  // outcome is handled.
  const Settled<void> done = co_await settle(FeedbackService::instance().escalate(ticketId));
  if (!self) co_return;
  if (done.failure) {
    // Not shown on the screen: the list stays and the failure goes to the
    // app's error hooks.
    reportUnhandledError(done.failure);
    co_return;
  }
  // The service decides the new priority, so the list is loaded again to show it, for example to
  // disable the button of a ticket that has become urgent.
  const LoadOptions quiet{.force = true, .silent = true};
  co_await self->load(quiet);
}

QWidget* MyTicketsScreen::ticketCard(const FeedbackTicket& ticket) {
  using namespace ui;
  const QString id = ticket.id;
  auto* date = qorPlainLabel(ticketDay(ticket.createdAt), QorType::captionStyle(QorColors::textMuted()),
                             QStringLiteral("ticket-date"));
  date->setWordWrap(false);
  auto* type = new QorChip(ticketTypeBadge(ticket.type), ticketTypeBadgeColor(ticket.type));
  type->setObjectName(QStringLiteral("ticket-type-badge"));
  auto* status = new QorChip(ticketStatusBadge(ticket.status), ticketStatusColor(ticket.status));
  status->setObjectName(QStringLiteral("ticket-status-badge"));
  // The stretch takes the spare width, which keeps the badges at the left and the date at the
  // right edge.
  std::vector<Item> rows{gap(QorSpace::s8), Row{gap(QorSpace::s8), type, status, Stretch{}, date}};
  rows.push_back(qorFlowLabel(ticket.title, QorType::bodyStyle(std::nullopt, 600), QStringLiteral("ticket-title-text")));
  if (ticket.isOverdue()) {
    rows.push_back(Row{gap(QorSpace::s4), new QorIconGlyph(kWarningIcon, 16, QorColors::error()),
                       qorPlainLabel(QStringLiteral("Overdue — SLA exceeded"), QorType::captionStyle(QorColors::error()),
                                     QStringLiteral("ticket-overdue")),
                       Stretch{}});
  }
  // Escalating is offered for the two unfinished states only. An urgent ticket keeps the button,
  // disabled and with another text, since there is no higher priority to move to.
  if (ticket.status == u"open" || ticket.status == u"in_progress") {
    const bool urgent = ticket.priority == u"urgent";
    QPushButton* escalate = qorButton(urgent ? QStringLiteral("Already urgent") : QStringLiteral("Escalate"),
                                      QStringLiteral("ticket-escalate-") + id, QorButtonKind::outlined,
                                      QorButtonTone::warning);
    escalate->setEnabled(!urgent);
    QPointer<MyTicketsScreen> self(this);
    // The handler keeps its own copy of the id and so does not depend on the ticket reference
    // after this method returns. The class name is needed in the call because the local button
    // "escalate" hides the method.
    connect(escalate, &QPushButton::clicked, this, [self, id] { startDetached(MyTicketsScreen::escalate(self, id)); });
    rows.push_back(align(escalate, Qt::AlignLeft));
  }
  if (ticket.adminNote) {
    QLabel* note = qorFlowLabel(*ticket.adminNote, QorType::bodyStyle(QorColors::textSecondary()),
                                QStringLiteral("ticket-note"));
    QWidget* inner = Row{gap(QorSpace::s8), align(new QorIconGlyph(kReplyIcon, 16, QorColors::primary()), Qt::AlignTop),
                         grow(note)}
                         .widget();
    rows.push_back(new QorTintedBox(inner, {.fill = QorTintedBox::tint(&QorColors::primary, 0.08), .border = {}}));
  }
  QWidget* content = Column{std::move(rows)}.widget();
  auto* card = new QorTintedBox(content, {.fill = &QorColors::surface, .border = &QorColors::border,
                                          .radius = 12, .padding = QMargins(16, 14, 16, 14)});
  card->setObjectName(QStringLiteral("ticket-card-") + id);
  return card;
}

void MyTicketsScreen::showContent() {
  using namespace ui;
  // Dereferences the loaded data, so this must run only when a load has delivered a list.
  const QList<FeedbackTicket>& tickets = *data();
  if (tickets.isEmpty()) {
    QPushButton* submit = qorButton(QStringLiteral("Submit a request"), QStringLiteral("my-tickets-submit"),
                                    QorButtonKind::filled);
    QPointer<MyTicketsScreen> self(this);
    connect(submit, &QPushButton::clicked, this, [self] { startDetached(openForm(self)); });
    auto* empty = new QorEmptyState({.icon = kInboxIcon, .title = QStringLiteral("No tickets yet"), .actions = {submit}});
    empty->setObjectName(QStringLiteral("my-tickets-empty"));
    setContent(empty);
    return;
  }
  std::vector<Item> items{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s12)};
  for (const FeedbackTicket& ticket : tickets) items.push_back(ticketCard(ticket));
  // Takes the height left over, so that a few cards stay at the top and are not spread over the
  // page.
  items.push_back(Stretch{});
  QWidget* list = Column{std::move(items)}.widget();
  list->setObjectName(QStringLiteral("my-tickets-list"));
  setScrolledContent(new QorPage(list));
}

}  // namespace qor
