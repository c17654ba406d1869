#include "app/features/renewals/views/make_renewal_offer_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/economy/economy_api.h"
#include "app/features/renewals/services/renewal_service.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

constexpr char16_t kMinusIcon = 0xE15D;  // remove_circle_outline
constexpr char16_t kPlusIcon = 0xE148;   // add_circle_outline

QorStateText* caption(const QString& text) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  return economyParagraph(text, font, &QorColors::textMuted);
}

QPushButton* stepper(char16_t icon, const QString& key, const QString& name) {
  auto* b = economyButton(QString(), key, QorButtonKind::text, QorButtonTone::accent, icon);
  b->setAccessibleName(name);
  b->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  return b;
}

}  // namespace

QCoro::Task<std::optional<bool>> MakeRenewalOfferSheet::show(QWidget* context, QString contractId, QString riderName,
                                                             RenewalService& service) {
  RenewalService* svc = &service;
  QorModal::Builder builder = [contractId, riderName, svc](QorModal& modal) -> QWidget* {
    auto* sheet = new MakeRenewalOfferSheet(&modal, contractId, riderName, *svc);
    QScrollArea* scroll = ui::seeThroughScroll(sheet);
    scroll->setObjectName(QStringLiteral("renewal-sheet-scroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
  };
  co_return co_await showQorSheet<bool>(context, std::move(builder));
}

MakeRenewalOfferSheet::MakeRenewalOfferSheet(QorModal* modal, QString contractId, QString riderName,
                                             RenewalService& service, QWidget* parent)
    : QWidget(parent), modal_(modal), contractId_(std::move(contractId)), service_(service) {
  using namespace ui;
  setObjectName(QStringLiteral("renewal-offer-sheet"));
  minus_ = stepper(kMinusIcon, QStringLiteral("renewal-seasons-minus"), QStringLiteral("Fewer seasons"));
  plus_ = stepper(kPlusIcon, QStringLiteral("renewal-seasons-plus"), QStringLiteral("More seasons"));
  seasonsText_ = new QLabel(QString::number(seasons_));
  seasonsText_->setObjectName(QStringLiteral("renewal-seasons"));
  seasonsText_->setTextFormat(Qt::PlainText);
  seasonsText_->setAlignment(Qt::AlignCenter);
  seasonsText_->setFixedWidth(QorSize::control);
  QorType::headingStyle(QorColors::textPrimary()).applyTo(seasonsText_);
  costText_ =
      economyLine(QStringLiteral("—"), QorType::font(20, 800), &QorColors::textPrimary, QStringLiteral("renewal-cost"));
  message_ = new QPlainTextEdit;
  message_->setObjectName(QStringLiteral("renewal-message"));
  message_->setPlaceholderText(QStringLiteral("Why this rider should re-up…"));
  message_->setFixedHeight(QFontMetrics(message_->font()).lineSpacing() * 3 + QorSpace::s16);
  error_ = economyParagraph(QString(), QorType::font(13, 600), &QorColors::error, QStringLiteral("renewal-error"));
  error_->hide();
  cancel_ = economyButton(QStringLiteral("Cancel"), QStringLiteral("renewal-cancel"), QorButtonKind::outlined);
  send_ = economyButton(QStringLiteral("Send offer"), QStringLiteral("send-renewal-offer-btn"), QorButtonKind::filled);
  for (QPushButton* b : {cancel_, send_}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  connect(minus_, &QPushButton::clicked, this, [this] { setSeasons(seasons_ - 1); });
  connect(plus_, &QPushButton::clicked, this, [this] { setSeasons(seasons_ + 1); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (modal_ && !sending_) modal_->close(QVariant(false));
  });
  connect(send_, &QPushButton::clicked, this, [this] { startDetached(send(QPointer<MakeRenewalOfferSheet>(this))); });

  Column{padding(QorSpace::s24, QorSpace::s8),
         gap(QorSpace::s12),
         makeSheetHandle(),
         economyParagraph(QStringLiteral("Offer ") + riderName + QStringLiteral(" a renewal"), QorType::font(18, 800),
                          &QorColors::textPrimary, QStringLiteral("renewal-title")),
         economyParagraph(QStringLiteral("A renewal costs the league signing cost with a ") + renewalDiscountText() +
                              QStringLiteral(" loyalty discount. The rider accepts or declines from their inbox."),
                          QorType::font(13, 400), &QorColors::textMuted),
         caption(QStringLiteral("SEASONS")),
         Row{gap(QorSpace::s8), minus_, seasonsText_, plus_, Stretch{}},
         caption(QStringLiteral("YOUR CLUB PAYS")),
         costText_,
         caption(QStringLiteral("MESSAGE (OPTIONAL)")),
         message_,
         error_,
         Row{gap(QorSpace::s12), grow(cancel_), grow(send_)},
         Space{QorSpace::s16}}
      .into(this);
  apply();
  startDetached(loadCost(QPointer<MakeRenewalOfferSheet>(this)));
}

void MakeRenewalOfferSheet::setSeasons(int seasons) {
  if (seasons < kMinSeasons || seasons > kMaxSeasons || seasons == seasons_) return;
  seasons_ = seasons;
  seasonsText_->setText(QString::number(seasons_));
  startDetached(loadCost(QPointer<MakeRenewalOfferSheet>(this)));
}

void MakeRenewalOfferSheet::apply() {
  // While the offer is sent only its two buttons are off: the seasons and
  // the message stay as they are, to be used again after a failure.
  minus_->setEnabled(seasons_ > kMinSeasons);
  plus_->setEnabled(seasons_ < kMaxSeasons);
  cancel_->setEnabled(!sending_);
  send_->setEnabled(!sending_ && cost_.has_value());
  send_->setText(sending_ ? QStringLiteral("Sending…") : QStringLiteral("Send offer"));
  costText_->setText(cost_ ? formatCredits(double(*cost_)) : QStringLiteral("—"));
}

void MakeRenewalOfferSheet::setError(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

QCoro::Task<> MakeRenewalOfferSheet::loadCost(QPointer<MakeRenewalOfferSheet> self) {
  if (!self) co_return;
  const int asked = self->seasons_;
  const LoadTicket ticket = self->quoteLoads_.take();
  self->cost_.reset();
  self->apply();
  RenewalService& service = self->service_;
  const QString contract = self->contractId_;
  Settled<qint64> costRead = co_await settle(service.renewalCost(contract, asked));
  std::optional<qint64> cost = std::move(costRead.value);
  std::exception_ptr failure = costRead.failure;
  if (!self) co_return;
  // A failure sets the error text whichever quote it ends; the text stays
  // until the next send starts, through later quotes that succeed.
  if (failure) {
    self->setError(friendlyErrorText(failure));
    Q_EMIT self->quoteSettled();
    co_return;
  }
  // Only the newest quote's price applies: an answer for seasons the owner
  // has since changed says nothing about the offer now.
  if (!ticket.isNewest() || self->seasons_ != asked) co_return;
  self->cost_ = cost;
  self->apply();
  Q_EMIT self->quoteSettled();
}

QCoro::Task<> MakeRenewalOfferSheet::send(QPointer<MakeRenewalOfferSheet> self) {
  if (!self || self->sending_ || !self->cost_) co_return;
  WriteInFlight write(self, &self->sending_);
  self->setError(QString());
  self->apply();
  const QString trimmed = self->message_->toPlainText().trimmed();
  const std::optional<QString> message = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  RenewalService& service = self->service_;
  const QString contract = self->contractId_;
  const int seasons = self->seasons_;
  std::exception_ptr failure = (co_await settle(service.makeOffer(contract, message, seasons))).failure;
  if (!self) co_return;
  if (!failure) {
    write.succeeded();
    if (self->modal_) self->modal_->close(QVariant(true));
    Q_EMIT self->sendSettled();
    co_return;
  }
  write.end();
  self->setError(friendlyErrorText(failure));
  self->apply();
  Q_EMIT self->sendSettled();
}

}  // namespace qor
