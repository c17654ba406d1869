/*
 * Lets a rider pick a contract length and an optional message, and returns them as CounterTerms
 * through the modal that hosts the dialog. The chosen length lives in seasons_; choose() changes
 * it and refresh() repaints the chips from it, so the chips hold no selection of their own. The
 * fee is only described, since the terms carry no price.
 */
#include "app/features/transfers/views/counter_offer_dialog.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/transfers/views/transfer_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace qor {

// Starts from the length in force, clamped to the four chips: 6 seasons would start at 4, and 0 at
// 1. This keeps one chip selected and stays within the range counterOffer accepts.
CounterOfferDialog::CounterOfferDialog(QorModal* modal, const TransferOffer& offer)
    : modal_(modal), seasons_(std::clamp<qint64>(offer.liveSeasons(), 1, 4)) {
  setObjectName(QStringLiteral("counter-offer-dialog"));
  using namespace ui;
  std::vector<Item> chipItems;
  for (int n = 1; n <= 4; ++n) {
    auto* chip = transferButton(QString::number(n), QStringLiteral("counter-seasons-") + QString::number(n),
                                QorButtonKind::outlined);
    // n is captured by value, so each chip keeps its own length after the loop has moved on.
    connect(chip, &QPushButton::clicked, this, [this, n] { choose(n); });
    chips_.append(chip);
    chipItems.push_back(Item(chip));
  }
  QWidget* chips = Row{gap(QorSpace::s8), Item(std::move(chipItems)), Stretch{}}.widget();
  message_ = new QLineEdit;
  message_->setObjectName(QStringLiteral("counter-message-input"));
  message_->setPlaceholderText(QStringLiteral("Message (optional)"));
  message_->setAccessibleName(QStringLiteral("Message (optional)"));
  auto* cancel = transferButton(QStringLiteral("Cancel"), QStringLiteral("counter-cancel-btn"), QorButtonKind::text);
  auto* send = transferButton(QStringLiteral("Send counter"), QStringLiteral("counter-send-btn"),
                              QorButtonKind::filled, QorButtonTone::warning);
  // Cancel closes without a value, while Send closes with the terms as they stand at the click.
  // The QVariant must hold CounterTerms, the type show() asks the modal for.
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (modal_) modal_->close();
  });
  connect(send, &QPushButton::clicked, this, [this] {
    if (modal_) modal_->close(QVariant::fromValue(terms()));
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         transferParagraph(QStringLiteral("Counter offer"), QorType::headingStyle().font, &QorColors::textPrimary),
         transferLine(QStringLiteral("Contract length"), QorType::font(12, 700), &QorColors::textSecondary),
         chips,
         transferParagraph(priceNote(offer), QorType::font(12), &QorColors::textSecondary,
                           QStringLiteral("counter-price-note")),
         message_,
         Row{gap(QorSpace::s8), Stretch{}, cancel, send}}
      .into(this);
  setMinimumWidth(320);
  setMaximumWidth(480);
  // Marks the starting length; it needs the chips to exist, so it runs after they are built.
  refresh();
}

// An offer without a present club is for a free agent, whose cost depends on the length, so no
// amount is shown. Otherwise the note quotes the fee in force.
QString CounterOfferDialog::priceNote(const TransferOffer& offer) {
  if (!offer.toClubId)
    return QStringLiteral("A free agent's fee is the league signing cost — it follows the contract length.");
  return QStringLiteral("The price is fixed by the league: ") + formatCredits(double(offer.liveFee())) +
         QStringLiteral(" (transfer fee + release clause), whatever the length.");
}

void CounterOfferDialog::choose(qint64 seasons) {
  seasons_ = std::clamp<qint64>(seasons, 1, 4);
  refresh();
}

// A message of spaces alone counts as none after trimming, and TransferService then sends it as
// null.
CounterTerms CounterOfferDialog::terms() const {
  const QString text = message_->text().trimmed();
  return CounterTerms{seasons_, text.isEmpty() ? std::nullopt : std::optional<QString>(text)};
}

// Relies on chips_ being in order of length: index 0 stands for 1 season, so with seasons_ at 3
// the chip at index 2 is filled. The accessible description says the same to screen readers, since
// the fill alone would not reach them.
void CounterOfferDialog::refresh() {
  for (int i = 0; i < chips_.size(); ++i) {
    const bool chosen = i + 1 == seasons_;
    qorSetButtonKind(chips_[i], chosen ? QorButtonKind::filled : QorButtonKind::outlined);
    chips_[i]->setProperty("selected", chosen);
    chips_[i]->setAccessibleDescription(chosen ? QStringLiteral("selected") : QString());
  }
}

// The offer is taken by value and copied into the lambda, so building the dialog does not depend
// on the caller's object staying alive.
QCoro::Task<std::optional<CounterTerms>> CounterOfferDialog::show(QWidget* context, TransferOffer offer) {
  return showQorDialog<CounterTerms>(context, [offer](QorModal& modal) { return new CounterOfferDialog(&modal, offer); });
}

}  // namespace qor
