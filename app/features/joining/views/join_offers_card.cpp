/*
 * Builds two cards on top of the bordered box: one that lists the open offers with a single button
 * for all of them, and one that names the waiting application with a button to withdraw it. Each
 * card is laid out once in its constructor from the records it is given and keeps none of them, so
 * changed data needs a new card. The buttons only call the function handed in; the cards
 * themselves do not change on a press.
 */
#include "app/features/joining/views/join_offers_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/features/joining/views/join_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

QString JoinOffersCard::heading(int offers) {
  // Only exactly one offer takes the singular wording; 3 gives "3 teams want you". An empty list
  // is not treated apart, so the card does not hide itself.
  if (offers == 1) return QStringLiteral("A team wants you");
  return QString::number(offers) + QStringLiteral(" teams want you");
}

QString JoinOffersCard::line(const JoinOffer& offer) {
  return (offer.founding ? QStringLiteral("Founding invitation from ") : QStringLiteral("Offer from ")) +
         offer.clubName;
}

JoinOffersCard::JoinOffersCard(const QList<JoinOffer>& offers, std::function<void()> onOpen, QWidget* parent)
    : JoinBox([] { return QorColors::success(); }, parent) {
  using namespace ui;
  setObjectName(QStringLiteral("join-offers"));
  auto* title = joinLabel(heading(int(offers.size())), QorType::headingStyle(), this);
  title->setObjectName(QStringLiteral("join-offers-heading"));
  std::vector<Item> lines;
  for (const JoinOffer& offer : offers) {
    auto* label = joinLabel(line(offer), QorTextStyle{QorType::font(14), QorColors::textPrimary(), {}}, this);
    // The offer's id keeps the names of the lines apart when one club appears twice.
    label->setObjectName(QStringLiteral("join-offer-") + offer.id);
    lines.push_back(label);
  }
  auto* caption = joinLabel(QStringLiteral("Accepting puts you on that team. No application needed."),
                            QorType::captionStyle(QorColors::textSecondary()), this);
  auto* open = new QPushButton(QStringLiteral("Answer in Transfers"), this);
  open->setObjectName(QStringLiteral("join-open-offers"));
  qorSetButtonKind(open, QorButtonKind::filled);
  // The lambda owns the callback, since the constructor's parameter is gone by the time of a
  // press. An empty callback makes the button do nothing.
  connect(open, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
    if (onOpen) onOpen();
  });
  Column{padding(QorSpace::card),
         gap(QorSpace::s8),
         Row{gap(QorSpace::s12),
             align(new JoinIcon(
                       joinglyph::unreadMail, QorSize::iconLg, [] { return QorColors::success(); }, this),
                   Qt::AlignVCenter),
             grow(title, 1)},
         Column{gap(QorSpace::s4), lines},
         caption,
         Row{Stretch{}, open}}
      .into(this);
}

JoinApplicationCard::JoinApplicationCard(const MyApplication& application, std::function<void()> onWithdraw,
                                         QWidget* parent)
    : JoinBox([] { return QorColors::primary(); }, parent) {
  using namespace ui;
  setObjectName(QStringLiteral("my-application"));
  auto* text = joinLabel(
      QStringLiteral("Your application to ") + application.teamName + QStringLiteral(" is waiting for a decision."),
      QorTextStyle{QorType::font(14), QorColors::textPrimary(), {}}, this);
  text->setObjectName(QStringLiteral("my-application-text"));
  auto* withdraw = new QPushButton(QStringLiteral("Withdraw"), this);
  withdraw->setObjectName(QStringLiteral("withdraw-application"));
  qorSetButtonKind(withdraw, QorButtonKind::text);
  // With the card as context, Qt drops this connection when the card is destroyed.
  connect(withdraw, &QPushButton::clicked, this, [onWithdraw = std::move(onWithdraw)] {
    if (onWithdraw) onWithdraw();
  });
  Row{padding(QorSpace::card), gap(QorSpace::s12),
      align(new JoinIcon(
                joinglyph::hourglass, QorSize::iconLg, [] { return QorColors::warning(); }, this),
            Qt::AlignVCenter),
      grow(text, 1), align(withdraw, Qt::AlignVCenter)}
      .into(this);
}

}  // namespace qor
