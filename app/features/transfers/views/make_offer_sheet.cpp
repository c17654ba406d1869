/*
 * Runs the offer form as a small state machine: the owner check leads to a quote, and a quote that
 * nothing blocks leads to a send. Each step changes member flags and then calls refresh(), which
 * rebuilds the body from those flags alone, so no other code edits the controls in place. The
 * network steps are coroutines that may outlive the widget, so they test a QPointer after each
 * wait before touching members. Quote replies are matched to the latest request by a ticket and by
 * the chosen length.
 */
#include "app/features/transfers/views/make_offer_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/feedback/qor_button_busy.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/transfers/services/transfer_service.h"
#include "app/features/transfers/views/transfer_text.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// Empties the box; `keep` (the message field, whose text must survive) stays
// a hidden child of the box's widget.
void clear(QLayout* box, QWidget* keep) {
  // takeAt() hands over the layout item but not its widget, so both are released here. The widgets
  // go through deleteLater() because a rebuild can start inside the clicked signal of a chip that
  // is being removed; hiding them first keeps them from showing until the event loop deletes them.
  while (QLayoutItem* item = box->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      if (w != keep) w->deleteLater();
    }
    delete item;
  }
}

QWidget* spinner() {
  return ui::Row{ui::Stretch{}, new QorSpinner(24), ui::Stretch{}}.widget();
}

}  // namespace

QString MakeOfferSheet::riderFacts(const Rider& rider) {
  QStringList parts;
  if (rider.specialtyLabel) parts << *rider.specialtyLabel;
  if (rider.zrs) parts << QStringLiteral("ZRS ") + QString::number(std::lround(*rider.zrs));
  if (rider.currentTeamName) parts << *rider.currentTeamName;
  return parts.join(QStringLiteral(" · "));
}

MakeOfferSheet::MakeOfferSheet(QorModal* modal, Rider rider) : modal_(modal), rider_(std::move(rider)) {
  setObjectName(QStringLiteral("make-offer-sheet"));
  using namespace ui;
  // The message field is made once and reused by every refresh(), so typed text survives a change
  // of length or a failed send.
  message_ = new QPlainTextEdit;
  message_->setObjectName(QStringLiteral("offer-message-input"));
  message_->setPlaceholderText(QStringLiteral("Tell them why they should join..."));
  message_->setAccessibleName(QStringLiteral("Message (optional)"));
  message_->setFixedHeight(QFontMetrics(message_->font()).lineSpacing() * 3 + 2 * QorSpace::s8 + 4);
  message_->setTabChangesFocus(true);
  submit_ = transferButton(QStringLiteral("Send offer"), QStringLiteral("offer-submit-btn"), QorButtonKind::filled);
  submit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(submit_, &QPushButton::clicked, this, [this] { startDetached(send()); });
  body_ = new QWidget;
  // The field needs a parent from the start, because it enters the layout only once a quote is
  // shown. Until then body_ owns it and it stays hidden.
  message_->setParent(body_);
  message_->hide();
  new QVBoxLayout(body_);
  body_->layout()->setContentsMargins(0, 0, 0, 0);
  body_->layout()->setSpacing(QorSpace::s8);

  auto* card = Row{gap(QorSpace::s12),
                   new AvatarCircle(rider_.avatarUrl.value_or(QString()), rider_.displayName, rider_.riderId, 44),
                   grow(Column{gap(QorSpace::s2),
                               transferLine(rider_.displayName, QorType::font(16, 800), &QorColors::textPrimary,
                                            QStringLiteral("offer-rider-name")),
                               transferLine(riderFacts(rider_), QorType::font(12), &QorColors::textMuted,
                                            QStringLiteral("offer-rider-facts"))},
                        1)}
                   .widget();
  Column{padding(20),
         gap(QorSpace::s12),
         transferParagraph(QStringLiteral("Make an offer"), QorType::font(18, 800), &QorColors::textPrimary),
         card,
         body_,
         submit_}
      .into(this);
  refresh();
  // This comes last because a QCoro task starts running when it is called, and its continuation
  // uses body_, message_ and submit_.
  startDetached(checkOwner(QPointer<MakeOfferSheet>(this)));
}

// Static, with the sheet held by a QPointer in the coroutine's own frame: the sheet can be closed
// during the wait, and the test after it then ends the task without reading a member.
QCoro::Task<> MakeOfferSheet::checkOwner(QPointer<MakeOfferSheet> self) {
  QCoro::Task<std::optional<QString>> asked = TransferService::instance().ownedClubId();
  const Settled<std::optional<QString>> club = co_await settle(std::move(asked));
  if (!self) co_return;
  self->checkingOwner_ = false;
  // A failed lookup is treated like owning no club. The failure is tested first, so the value is
  // read only after a success.
  self->isOwner_ = !club.failure && club.value->has_value();
  if (self->isOwner_) {
    // loadQuote() refreshes by itself, so just the other branch has to.
    self->loadQuote();
  } else {
    self->refresh();
  }
}

bool MakeOfferSheet::canSend() const {
  // The single rule for sending, used both to enable the button and to guard send(). Comparing the
  // quote's length with seasons_ ties the fee that is sent to the chip that is selected.
  return isOwner_ && !sending_ && !quoteLoading_ && !quoteError_ && quote_ && quote_->seasons == seasons_ &&
         !quote_->blockReason();
}

void MakeOfferSheet::choose(qint64 seasons) {
  // Out-of-range lengths are pulled to the nearest end: 0 becomes 1 and 9 becomes 4. Choosing the
  // current length asks for nothing, and the length cannot change during a send.
  seasons = std::clamp<qint64>(seasons, 1, 4);
  if (seasons == seasons_ || sending_) return;
  seasons_ = seasons;
  loadQuote();
}

void MakeOfferSheet::loadQuote() {
  // The old quote and error are dropped before the redraw, so the price of the former length is
  // never shown beside the new chip. Taking a ticket makes this request the newest.
  quoteLoading_ = true;
  quote_.reset();
  quoteError_.reset();
  refresh();
  startDetached(ask(QPointer<MakeOfferSheet>(this), rider_.riderId, seasons_, loads_.take()));
}

QCoro::Task<> MakeOfferSheet::ask(QPointer<MakeOfferSheet> self, QString riderId, qint64 seasons, LoadTicket ticket) {
  QCoro::Task<OfferQuote> asked = TransferService::instance().quoteOffer(riderId, seasons);
  Settled<OfferQuote> quote = co_await settle(std::move(asked));
  // Only the newest quote for the length still chosen counts.
  if (!self || !ticket.isNewest() || seasons != self->seasons_) co_return;
  // A stale reply has already returned above and leaves the loading flag set. If 2 and then 3
  // seasons are chosen quickly, a late reply for 2 is dropped and the spinner stays until the one
  // for 3 arrives.
  self->quoteLoading_ = false;
  if (quote.failure) {
    self->quoteError_ = friendlyErrorText(quote.failure);
  } else {
    self->quote_ = std::move(quote.value);
  }
  self->refresh();
}

QCoro::Task<> MakeOfferSheet::send() {
  if (!canSend()) co_return;
  QPointer<MakeOfferSheet> self(this);
  // The offer spends the club's credits: the sheet stays until it knows.
  WriteInFlight write(this, &sending_);
  // Clears the last failure and redraws with sending_ handled by the guard above, which locks the
  // chips and the message while the request runs.
  sendError_.reset();
  refresh();
  // The terms are copied into the coroutine frame, so the request uses one consistent quote and
  // the name is still at hand after the sheet closes.
  const OfferQuote quote = *quote_;
  const QString text = message_->toPlainText().trimmed();
  const QString name = rider_.displayName;
  QCoro::Task<QString> sent = TransferService::instance().makeOffer(
      rider_.riderId, quote.fee, quote.seasons, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
  // settle() delivers a failure as a value, so success and failure both continue below instead of
  // an exception leaving the coroutine.
  const std::exception_ptr failure = (co_await settle(std::move(sent))).failure;
  if (!self || !self->modal_ || self->modal_->isClosing()) co_return;
  // The write ends before the sheet closes or redraws, since the sheet is held while it is in
  // flight and refresh() reads sending_.
  write.end();
  if (!failure) {
    // The window is looked up before close(), while the sheet is still inside it; the outcome line
    // needs a host other than the closing sheet.
    QWidget* messenger = self->window();
    self->modal_->close(QVariant(true));
    QorMomentLine::show(messenger, moment::offerSent,
                        QStringLiteral("Offer sent · ") + name + QStringLiteral(" joins when they accept"), messenger);
    co_return;
  }
  self->sendError_ = friendlyErrorText(failure);
  self->refresh();
}

void MakeOfferSheet::refresh() {
  using namespace ui;
  QLayout* box = body_->layout();
  // From here the body is empty and message_ is hidden; only the branch with a usable quote puts
  // it back.
  clear(box, message_);
  // These buttons are already queued for deletion, so their pointers must not be kept.
  chips_.clear();
  if (checkingOwner_) {
    box->addWidget(spinner());
  } else if (!isOwner_) {
    box->addWidget(transferParagraph(
        QStringLiteral("Only a team owner can make transfer offers — an offer spends the club's credits."),
        QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("offer-not-owner")));
  } else {
    box->addWidget(
        transferLine(QStringLiteral("Contract duration"), QorType::font(12, 700), &QorColors::textSecondary));
    std::vector<Item> chipItems;
    // The range must match the clamp in choose(), or a chip would select a different length from
    // the one it names.
    for (int n = 1; n <= 4; ++n) {
      auto* chip = transferButton(seasonsText(n), QStringLiteral("offer-seasons-") + QString::number(n),
                                  n == seasons_ ? QorButtonKind::filled : QorButtonKind::outlined);
      chip->setProperty("selected", n == seasons_);
      chip->setEnabled(!sending_);
      connect(chip, &QPushButton::clicked, this, [this, n] { choose(n); });
      chips_.append(chip);
      chipItems.push_back(Item(chip));
    }
    box->addWidget(Wrap{gap(QorSpace::s8, QorSpace::s8), Item(std::move(chipItems))}.widget());
    // The error is tested before the spinner because a failed request also leaves quote_ empty and
    // would otherwise look like loading.
    if (quoteError_) {
      box->addWidget(
          transferParagraph(*quoteError_, QorType::font(12), &QorColors::error, QStringLiteral("offer-quote-error")));
    } else if (!quote_ || quoteLoading_) {
      box->addWidget(spinner());
    } else {
      // A quote may come without a fee. The price lines are then left out, while the message and
      // any block reason still appear.
      if (quote_->fee) {
        box->addWidget(transferLine(QStringLiteral("Price"), QorType::font(12, 700), &QorColors::textSecondary));
        box->addWidget(transferLine(formatCredits(double(*quote_->fee)), QorType::font(20, 800),
                                    &QorColors::textPrimary, QStringLiteral("offer-price")));
        if (const auto breakdown = quote_->priceBreakdown())
          box->addWidget(transferParagraph(*breakdown, QorType::font(12), &QorColors::textMuted,
                                           QStringLiteral("offer-price-breakdown")));
        box->addWidget(transferParagraph(QStringLiteral("Your club pays ") + QString::number(*quote_->fee) +
                                             QStringLiteral(" · you have ") + QString::number(quote_->clubBalance),
                                         QorType::font(12), &QorColors::textSecondary,
                                         QStringLiteral("offer-pays-line")));
      }
      box->addWidget(
          transferLine(QStringLiteral("Message (optional)"), QorType::font(12, 700), &QorColors::textSecondary));
      box->addWidget(message_);
      message_->setReadOnly(sending_);
      message_->show();
      // This is the same test that canSend() makes, so a button disabled by it has its reason on
      // screen.
      if (const auto reason = quote_->blockReason())
        box->addWidget(
            transferParagraph(*reason, QorType::font(12), &QorColors::warning, QStringLiteral("offer-block-reason")));
    }
  }
  if (sendError_)
    box->addWidget(
        transferParagraph(*sendError_, QorType::font(12), &QorColors::error, QStringLiteral("offer-send-error")));
  // Every item here must hold a widget: a spacer or nested layout in this box would make widget()
  // null and crash this loop.
  for (int i = 0; i < box->count(); ++i) box->itemAt(i)->widget()->show();
  submit_->setVisible(!checkingOwner_ && isOwner_);
  qorSetButtonBusy(submit_, sending_, QStringLiteral("Send offer"));
  // This runs after the busy state is applied, so canSend() has the last word on whether the
  // button is enabled.
  submit_->setEnabled(canSend());
}

QCoro::Task<std::optional<bool>> MakeOfferSheet::show(QWidget* context, Rider rider) {
  // The rider is captured by value so the builder does not depend on the caller's copy. The
  // QVariant(true) passed to close() in send() becomes the result.
  return showQorSheet<bool>(context, [rider](QorModal& modal) { return new MakeOfferSheet(&modal, rider); });
}

}  // namespace qor
