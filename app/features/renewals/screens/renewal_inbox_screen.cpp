#include "app/features/renewals/screens/renewal_inbox_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/economy/current_user_id.h"
#include "app/features/economy/economy_api.h"
#include "app/features/renewals/services/renewal_actions.h"
#include "app/features/renewals/services/renewal_service.h"
#include "app/features/renewals/views/renewal_moments.h"
#include "app/features/renewals/views/renewal_offer_card.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kErrorIcon = 0xe000;  // error
}  // namespace

RenewalInboxScreen::RenewalInboxScreen(QWidget* parent) : QorDataScreen(parent) {
  setObjectName(QStringLiteral("renewal-inbox-screen"));
  QPointer<RenewalInboxScreen> self(this);
  auto* bar = new EconomyTitleBar(QStringLiteral("Renewal offers"),
                                  {{economyicon::refresh, QStringLiteral("Refresh"), QStringLiteral("renewals-refresh"),
                                    [self] {
                                      if (self) self->reload(LoadOptions{.force = true});
                                    }}},
                                  this);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QString RenewalInboxScreen::emptyText() const {
  return QStringLiteral("No pending renewal offers.");
}

QString RenewalInboxScreen::errorText(const std::exception_ptr& error) const {
  // The failure's own words are not shown, but a refusal is no failure to load.
  return isRefusal(error) ? friendlyErrorText(error) : QStringLiteral("Could not load offers.");
}

QWidget* RenewalInboxScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  // The page's own failure view, also while the backend cannot be reached.
  QorStateView::Content c;
  c.icon = QChar(kErrorIcon);
  c.iconColor = QorColors::error();
  c.message = errorText(error);
  c.messageKey = QStringLiteral("load-error-text");
  c.actionLabel = QStringLiteral("Retry");
  c.actionKey = QStringLiteral("load-error-retry");
  c.actionIcon = economyicon::refresh;
  c.action = std::move(retry);
  auto* view = new QorStateView(std::move(c), this);
  view->setObjectName(QStringLiteral("renewals-error"));
  return view;
}

QCoro::Task<QList<RenewalOffer>> RenewalInboxScreen::fetchData(LoadOptions) {
  const std::optional<QString> rider = currentUserIdProvider();
  if (!rider) co_return QList<RenewalOffer>();
  co_return co_await renewalServiceProvider().pendingForRider(*rider);
}

void RenewalInboxScreen::showContent() {
  using namespace ui;
  std::vector<Item> items;
  QPointer<RenewalInboxScreen> self(this);
  const RenewalOfferCard::Answer answer = [self](const RenewalOffer& offer, const QString& action) {
    if (self) self->respond(offer, action);
  };
  for (const RenewalOffer& offer : *data()) {
    if (signingId_ == offer.id) {
      auto* card = new RenewalOfferCard(offer, answer, true);
      items.push_back(new RenewalSignedCard(offer, [self] {
        if (self) self->signingDone();
      }, card));
      continue;
    }
    auto* card = new RenewalOfferCard(offer, answer, false);
    QWidget* entry = renewalArrival(offer, card);
    entry->setObjectName(QStringLiteral("renewal-") + offer.id);
    items.push_back(entry);
  }
  items.push_back(Stretch{});
  auto* column = Column{padding(0, QorSpace::s16), gap(QorSpace::s12), std::move(items)}.widget();
  setScrolledContent(new QorPage(column, 1200));
}

void RenewalInboxScreen::respond(const RenewalOffer& offer, const QString& action) {
  startDetached(send(QPointer<RenewalInboxScreen>(this), offer, action));
}

QCoro::Task<> RenewalInboxScreen::send(QPointer<RenewalInboxScreen> self, RenewalOffer offer, QString action) {
  auto celebrated = std::make_shared<bool>(false);
  RenewalActions actions(renewalServiceProvider());
  const QString id = offer.id;
  // A named callback: GCC 12 mishandles a lambda temporary inside a co_await.
  std::function<void()> onSigned = [self, celebrated, id] {
    *celebrated = true;
    if (self) self->signingId_ = id;
  };
  const bool took = co_await actions.respond(self, action, id, std::move(onSigned));
  if (!self) co_return;
  Q_EMIT self->answerSettled(id, took);
  if (*celebrated) {
    // The "Renewed" card stands in for the offer; the reload waits for it.
    if (self->state() == State::content) self->showContent();
    co_return;
  }
  if (took) self->reload(LoadOptions{.force = true});
}

void RenewalInboxScreen::signingDone() {
  // Called from the card, which the reload replaces: leave it first.
  QPointer<RenewalInboxScreen> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (!self) return;
        self->signingId_.reset();
        self->reload(LoadOptions{.force = true});
      },
      Qt::QueuedConnection);
}

}  // namespace qor
