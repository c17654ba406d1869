#include "app/features/rider/views/clause_offer_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/economy/economy_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

ClauseOfferDialog::ClauseOfferDialog(QorModal& modal, QString riderId, QString name, qint64 initialSeasons,
                                     Quoter quoter)
    : modal_(modal),
      riderId_(std::move(riderId)),
      name_(std::move(name)),
      seasons_(initialSeasons),
      quoter_(std::move(quoter)) {
  setObjectName(QStringLiteral("clause-offer-dialog"));
  setMinimumWidth(360);
  setMaximumWidth(520);
  using namespace ui;
  content_ = new QWidget;
  new QVBoxLayout(content_);
  content_->layout()->setContentsMargins(0, 0, 0, 0);
  auto* cancel = economyButton(QStringLiteral("Cancel"), QStringLiteral("clause-offer-cancel"), QorButtonKind::text);
  send_ = economyButton(QStringLiteral("Send offer"), QStringLiteral("clause-offer-send"), QorButtonKind::filled,
                        QorButtonTone::danger);
  connect(cancel, &QPushButton::clicked, this, [this] { modal_.close(); });
  connect(send_, &QPushButton::clicked, this, [this] {
    if (!canSend()) return;
    modal_.close(QVariant::fromValue(Result{*quote_->fee, seasons_}));
  });
  Column{padding(QorSpace::s24), gap(QorSpace::s12),
         economyParagraph(QStringLiteral("Offer the release clause?"), QorType::headingStyle().font,
                          &QorColors::textPrimary),
         content_, Row{gap(QorSpace::s8), Stretch{}, cancel, send_.data()}}
      .into(this);
  loadQuote();
}

bool ClauseOfferDialog::canSend() const {
  return quote_ && quote_->fee && !quote_->blockReason() && !error_;
}

void ClauseOfferDialog::choose(qint64 seasons) {
  if (seasons == seasons_) return;
  seasons_ = seasons;
  loadQuote();
}

void ClauseOfferDialog::loadQuote() {
  quote_.reset();
  error_.reset();
  rebuild();
  startDetached(ask(QPointer<ClauseOfferDialog>(this), quoter_, riderId_, seasons_, loads_.take()));
}

QCoro::Task<> ClauseOfferDialog::ask(QPointer<ClauseOfferDialog> self, Quoter quoter, QString riderId, qint64 seasons,
                                     LoadTicket ticket) {
  auto asked = quoter(riderId, seasons);
  auto quote = co_await settle(std::move(asked));
  // Only the quote for the length still chosen counts, its failure included.
  if (!self || !ticket.isNewest() || seasons != self->seasons_) co_return;
  if (quote.failure) {
    self->error_ = friendlyErrorText(quote.failure);
  } else {
    self->quote_ = std::move(*quote.value);
    self->error_.reset();
  }
  self->rebuild();
}

void ClauseOfferDialog::rebuild() {
  using namespace ui;
  QLayout* box = content_->layout();
  while (QLayoutItem* item = box->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  std::vector<Item> items;
  if (error_) {
    items.push_back(
        Item(economyParagraph(*error_, QorType::font(12), &QorColors::error, QStringLiteral("clause-offer-error"))));
  } else if (!quote_) {
    items.push_back(Item(align(new QorSpinner(24), Qt::AlignHCenter)));
  } else if (quote_->fee) {
    const QString text = QStringLiteral("Your club pays ") + formatCredits(double(*quote_->fee)) +
                         QStringLiteral(" to ") + name_ + QStringLiteral("'s club — the transfer fee ") +
                         formatCredits(double(quote_->transferFee.value_or(0))) +
                         QStringLiteral(" plus their release clause ") +
                         formatCredits(double(quote_->releaseClause.value_or(0))) + QStringLiteral(". ") + name_ +
                         QStringLiteral(" joins your club only if they accept (during a transfer window).");
    items.push_back(Item(economyParagraph(text, QorType::bodyStyle().font, &QorColors::textSecondary,
                                          QStringLiteral("clause-offer-text"))));
  }
  if (quote_ && !error_) {
    if (const std::optional<QString> reason = quote_->blockReason()) {
      items.push_back(Item(Space{QorSpace::s8}));
      items.push_back(Item(economyParagraph(*reason, QorType::font(12), &QorColors::warning,
                                            QStringLiteral("clause-offer-block-reason"))));
    }
  }
  std::vector<Item> chips;
  for (qint64 n = 1; n <= 4; ++n) {
    const QString label = QString::number(n) + QStringLiteral(" season") + (n == 1 ? QString() : QStringLiteral("s"));
    auto* chip = economyButton(label, QStringLiteral("clause-seasons-") + QString::number(n),
                               n == seasons_ ? QorButtonKind::filled : QorButtonKind::outlined);
    chip->setCheckable(true);
    chip->setChecked(n == seasons_);
    // After the click: choosing rebuilds the chips, this one with them.
    connect(chip, &QPushButton::clicked, this, [this, n] {
      QMetaObject::invokeMethod(
          this, [this, n] { choose(n); }, Qt::QueuedConnection);
    });
    chips.push_back(Item(chip));
  }
  auto* rest = Column{gap(QorSpace::s6), Space{QorSpace::s12 - QorSpace::s6},
                      economyLine(QStringLiteral("New contract length"), QorType::font(12), &QorColors::textMuted),
                      Wrap{gap(QorSpace::s8), std::move(chips)}}
                   .widget();
  items.push_back(Item(rest));
  auto* holder = Column{std::move(items)}.widget();
  box->addWidget(holder);
  if (send_) send_->setEnabled(canSend());
}

QCoro::Task<std::optional<ClauseOfferDialog::Result>> ClauseOfferDialog::show(QWidget* context, QString riderId,
                                                                              QString name, qint64 initialSeasons,
                                                                              Quoter quoter) {
  return showQorDialog<Result>(
      context, [=](QorModal& modal) { return new ClauseOfferDialog(modal, riderId, name, initialSeasons, quoter); });
}

}  // namespace qor
