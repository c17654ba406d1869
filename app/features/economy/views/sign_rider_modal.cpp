/*
 * Shows the quote for a contract of 1 to 4 seasons and sends the offer made from it. choose()
 * changes the length, and loadQuote() drops the old quote and starts ask(), which stores either an
 * answer or an error text. What the sheet shows is worked out in refresh() from seasons_, quote_,
 * error_, loading_ and sending_, so a change to one of these must be followed by that call.
 * confirm() sends only while the quote matches the chosen length, and closes the sheet on success.
 */
#include "app/features/economy/views/sign_rider_modal.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/economy/views/economy_text.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kClockLock = 0xE897;  // lock: the window is shut

// A rounded box in palette colours read at paint time, so a palette switch
// needs no rebuild.
class TintBox : public QWidget {
 public:
  TintBox(std::function<QColor()> fill, std::function<QColor()> border, qreal radius)
      : fill_(std::move(fill)), border_(std::move(border)), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a border function the box has no outline. The fill has no such test, so a fill
    // function must always be given.
    painter.setPen(border_ ? QPen(border_(), 1) : Qt::NoPen);
    painter.setBrush(fill_());
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole outline inside
    // the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  std::function<QColor()> fill_;
  std::function<QColor()> border_;
  qreal radius_;
};

QColor warningWash() {
  QColor c = QorColors::warning();
  c.setAlphaF(0.15);
  return c;
}

}  // namespace

SignRiderModal::SignRiderModal(QorModal* modal, QString riderId, QString displayName)
    : modal_(modal), riderId_(std::move(riderId)), displayName_(std::move(displayName)) {
  setObjectName(QStringLiteral("sign-rider-modal"));
  using namespace ui;
  seasonsLine_ =
      economyLine(QString(), QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("sign-seasons"));
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setObjectName(QStringLiteral("sign-seasons-slider"));
  slider_->setRange(1, 4);
  slider_->setPageStep(1);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(1);
  // Set before the signal is connected, so the starting length does not pass through choose(); the
  // first quote comes from loadQuote() at the end of the constructor.
  slider_->setValue(int(seasons_));
  connect(slider_, &QSlider::valueChanged, this, [this](int value) { choose(value); });

  cost_ = economyLine(QString(), QorType::font(18, 800), &QorColors::textPrimary, QStringLiteral("sign-cost"));
  cost_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* costBox = new TintBox(&QorColors::surfaceLight, nullptr, 10);
  cost_->setMinimumWidth(96);
  cost_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* costRow = Row{gap(QorSpace::s8),
                      grow(economyLine(QStringLiteral("Your club pays (signing cost)"), QorType::bodyStyle().font,
                                       &QorColors::textSecondary),
                           1),
                      cost_}
                      .widget();
  Column{padding(QorSpace::s12), costRow}.into(costBox);
  // The sheet's column sizes by height for width and would squeeze the box.
  costBox->setFixedHeight(2 * QorSpace::s12 + QFontMetrics(QorType::font(18, 800)).height() + 2);
  balance_ = economyLine(QString(), QorType::font(12), &QorColors::textMuted, QStringLiteral("sign-balance"));
  notice_ = new QWidget;
  new QVBoxLayout(notice_);
  notice_->layout()->setContentsMargins(0, 0, 0, 0);
  send_ = economyButton(QStringLiteral("Send offer"), QStringLiteral("send-offer-btn"), QorButtonKind::filled);
  send_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(send_, &QPushButton::clicked, this, [this] { startDetached(confirm()); });

  Column{padding(20),
         gap(QorSpace::s8),
         economyParagraph(QStringLiteral("Send an offer to ") + displayName_, QorType::font(18, 800),
                          &QorColors::textPrimary),
         economyParagraph(QStringLiteral("The rider joins when they accept"), QorType::font(12),
                          &QorColors::textSecondary, QStringLiteral("offer-consent-note")),
         Space{QorSpace::s4},
         seasonsLine_,
         slider_,
         costBox,
         balance_,
         notice_,
         Space{QorSpace::s4},
         send_}
      .into(this);
  // Has to come last: loadQuote() calls refresh(), which writes to the labels, the slider, the
  // notice and the button made above.
  loadQuote();
}

// No quote means no reason, not permission: canSend() tests for the quote itself. A rider who is
// not a free agent is refused even when the quote names no reason, and then gets the general text
// below.
std::optional<QString> SignRiderModal::blockReason() const {
  if (!quote_) return std::nullopt;
  if (quote_->kind == OfferKind::freeAgent) return quote_->blockReason();
  if (auto reason = quote_->blockReason()) return reason;
  return QStringLiteral("This rider is no longer a free agent");
}

// The quote's own length is compared as well, so a price for 3 seasons cannot enable the button
// once 2 are chosen.
bool SignRiderModal::canSend() const {
  return !sending_ && !loading_ && !error_ && quote_ && quote_->seasons == seasons_ && !blockReason();
}

void SignRiderModal::choose(qint64 seasons) {
  // An out-of-range length is moved to the nearest end, so 7 becomes 4; if 4 was already chosen,
  // the next line returns and no new quote is asked for.
  seasons = std::clamp<qint64>(seasons, 1, 4);
  if (seasons == seasons_) return;
  seasons_ = seasons;
  loadQuote();
}

// The old quote and error go before the request starts, so refresh() shows a dash for the cost and
// disables the button while the answer is on its way. The ticket taken here lets ask() tell
// whether a later request has replaced it.
void SignRiderModal::loadQuote() {
  loading_ = true;
  quote_.reset();
  error_.reset();
  refresh();
  startDetached(ask(QPointer<SignRiderModal>(this), riderId_, seasons_, loads_.take()));
}

QCoro::Task<> SignRiderModal::ask(QPointer<SignRiderModal> self, QString riderId, qint64 seasons, LoadTicket ticket) {
  std::optional<OfferQuote> quote;
  std::exception_ptr failure;
  try {
    // The provider is called inside the try, so an exception thrown before the await is kept in
    // failure like one thrown during it.
    auto asked = offerQuoterProvider(riderId, seasons);
    quote = co_await std::move(asked);
  } catch (...) {
    failure = std::current_exception();
  }
  // Only the newest request for the length still chosen counts.
  if (!self || !ticket.isNewest() || seasons != self->seasons_) co_return;
  if (failure) {
    self->error_ = friendlyErrorText(failure);
  } else {
    self->quote_ = quote;
  }
  // Reached only by the request that still counts; a dropped one leaves loading_ set for the newer
  // request to clear.
  self->loading_ = false;
  self->refresh();
}

QCoro::Task<> SignRiderModal::confirm() {
  // The method is public, so it tests the state itself instead of relying on the disabled button;
  // sending_ stops a second offer while the first is under way.
  if (loading_ || error_ || !quote_ || quote_->seasons != seasons_ || sending_) co_return;
  QPointer<SignRiderModal> self(this);
  sending_ = true;
  refresh();
  // Copied before the await because the slider can still replace quote_ during sending. The fee
  // and length sent are those of the quote held at the click.
  const OfferQuote quote = *quote_;
  const QString name = displayName_;
  std::exception_ptr failure;
  try {
    auto sent = offerSenderProvider(riderId_, quote.fee, quote.seasons);
    co_await std::move(sent);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->sending_ = false;
  if (!failure) {
    // The page behind the sheet carries the message once the sheet is gone.
    QWidget* page = self->window();
    // The window was fetched before closing and the name copied before the await, so the message
    // below needs nothing from the sheet.
    if (self->modal_) self->modal_->close();
    showSnackBar(page, QStringLiteral("Offer sent — ") + name + QStringLiteral(" joins when they accept"));
    co_return;
  }
  showErrorSnackBar(self, QStringLiteral("The offer failed. ") + friendlyErrorText(failure));
  self->refresh();
}

void SignRiderModal::refresh() {
  using namespace ui;
  seasonsLine_->setText(QStringLiteral("Seasons: ") + QString::number(seasons_));
  slider_->setToolTip(QString::number(seasons_));
  // Matters when choose() was called from code and the slider still stands at the old length. Its
  // signal is blocked so that moving it does not call choose() again.
  if (slider_->value() != int(seasons_)) {
    const QSignalBlocker quiet(slider_);
    slider_->setValue(int(seasons_));
  }
  cost_->setText(loading_ || !quote_ || !quote_->fee ? QStringLiteral("—") : formatCredits(double(*quote_->fee)));
  balance_->setVisible(quote_.has_value());
  if (quote_) balance_->setText(QStringLiteral("You have ") + formatCredits(double(quote_->clubBalance)));

  QLayout* box = notice_->layout();
  // takeAt() hands over the layout item but does not delete its widget, so both are deleted here.
  while (QLayoutItem* item = box->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // At most one notice is shown: a failed quote comes first, then the closed window, then another
  // block reason.
  if (error_) {
    box->addWidget(economyParagraph(*error_, QorType::font(12), &QorColors::error, QStringLiteral("sign-quote-error")));
  } else if (quote_ && !quote_->windowOpen) {
    auto* banner = new TintBox(&warningWash, &QorColors::warning, QorRadius::md);
    banner->setObjectName(QStringLiteral("signing-window-closed-banner"));
    Row{padding(QorSpace::s12), gap(QorSpace::s8),
        align(new QorIconGlyph(kClockLock, 18, QorColors::warning()), Qt::AlignTop),
        economyParagraph(QStringLiteral("Free-agent signings are closed for your club. Wait for the next transfer "
                                        "window — renewals are unaffected."),
                         QorType::font(12), &QorColors::textPrimary)}
        .into(banner);
    box->addWidget(banner);
  } else if (const std::optional<QString> reason = blockReason()) {
    box->addWidget(
        economyParagraph(*reason, QorType::font(12), &QorColors::warning, QStringLiteral("sign-block-reason")));
  }
  for (int i = 0; i < box->count(); ++i) box->itemAt(i)->widget()->show();
  notice_->setVisible(box->count() > 0);
  send_->setText(sending_ ? QStringLiteral("Sending…") : QStringLiteral("Send offer"));
  send_->setEnabled(canSend());
}

QCoro::Task<> SignRiderModal::show(QWidget* context, QString riderId, QString displayName) {
  // Named before the await: GCC 12 destroys a lambda written inside an
  // awaiting statement twice, with the texts it holds.
  QorModal::Builder builder = [=](QorModal& modal) { return new SignRiderModal(&modal, riderId, displayName); };
  co_await showQorSheet(context, std::move(builder));
}

}  // namespace qor
