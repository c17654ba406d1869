/*
 * Collects type, title and details for a new ticket and sends them through the service. The
 * constructor builds the widgets and finishes with chooseType, which keeps the stored type, the
 * chips and the page title in step. Submitting checks the title, locks the button while the
 * request runs, and then either shows an error above the button or closes the page with true. That
 * result tells the page that opened the form to load its tickets again.
 */
#include "app/features/feedback/screens/submit_ticket_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/feedback/models/feedback_ticket.h"
#include "app/features/feedback/services/feedback_service.h"
#include "app/features/feedback/views/ticket_parts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

QLabel* fieldLabel(const QString& text) {
  return qorPlainLabel(text, QorType::captionStyle(QorColors::textSecondary(), 700));
}

}  // namespace

SubmitTicketScreen::SubmitTicketScreen(std::optional<QString> type, std::optional<QString> title,
                                       std::optional<QString> body, QWidget* parent)
    : QWidget(parent), type_(type.value_or(QStringLiteral("feature_request"))) {
  using namespace ui;
  setObjectName(QStringLiteral("submit-ticket-screen"));
  // The bar hands its title label back through the last argument; chooseType needs formTitle_ to
  // be set before it runs.
  QWidget* bar = ticketTitleBar(ticketFormTitle(type_), QStringLiteral("ticket-form-title"), {}, &formTitle_);

  std::vector<Item> chips{gap(QorSpace::s8, QorSpace::s8)};
  for (const QString& t : ticketvocab::kTypes) {
    auto* chip = new QorChoiceChip(ticketTypeChipLabel(t), QStringLiteral("ticket-type-") + t);
    connect(chip, &QAbstractButton::clicked, this, [this, t] { chooseType(t); });
    // Chips are appended in the order of kTypes, and chooseType matches the two lists by index, so
    // they must keep the same order and length.
    chips_.append(chip);
    chips.push_back(chip);
  }

  title_ = new QLineEdit;
  title_->setObjectName(QStringLiteral("ticket-title"));
  title_->setPlaceholderText(QStringLiteral("Short summary"));
  if (title) title_->setText(*title);

  body_ = new QPlainTextEdit;
  body_->setObjectName(QStringLiteral("ticket-body"));
  body_->setPlaceholderText(QStringLiteral("Describe the issue, idea, or question..."));
  if (body) body_->setPlainText(*body);
  const int line = QFontMetrics(body_->font()).lineSpacing();
  // Six text lines plus 16 pixels for the surroundings: a line spacing of 20 gives a height of
  // 136. Longer text scrolls inside the field.
  body_->setFixedHeight(line * 6 + 16);

  error_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("ticket-error"));
  error_->hide();

  submit_ = qorButton(QStringLiteral("Submit"), QStringLiteral("ticket-submit-btn"), QorButtonKind::filled);
  submit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The layout sits inside the button itself, so the dots appear centred in it, where the text is
  // otherwise drawn.
  auto* dotsLayout = new QHBoxLayout(submit_);
  dotsLayout->setContentsMargins(0, 0, 0, 0);
  submitDots_ = new QorSpinner(18, QorColors::onPrimary(), /*dots=*/true);
  submitDots_->setObjectName(QStringLiteral("ticket-submit-busy"));
  dotsLayout->addWidget(submitDots_, 0, Qt::AlignCenter);
  submitDots_->hide();
  QPointer<SubmitTicketScreen> self(this);
  connect(submit_, &QPushButton::clicked, this, [self] { startDetached(submit(self)); });

  QWidget* form = Column{padding(0, QorSpace::s16, 0, QorSpace::s24),
                         gap(QorSpace::s8),
                         fieldLabel(QStringLiteral("Type")),
                         Wrap{std::move(chips)},
                         Space{QorSpace::s8},
                         fieldLabel(QStringLiteral("Title")),
                         title_,
                         Space{QorSpace::s8},
                         fieldLabel(QStringLiteral("Details (optional)")),
                         body_,
                         error_,
                         Space{QorSpace::s8},
                         submit_,
                         Stretch{}}
                      .widget();
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(new QorPage(form));
  Column{gap(0), bar, grow(scroll)}.into(this);
  // Comes last because it touches the title label and the chips built above. It applies the preset
  // type just as a click on a chip would.
  chooseType(type_);
}

void SubmitTicketScreen::chooseType(const QString& type) {
  // The constructor passes type_ itself here; assigning a QString to itself changes nothing, so
  // the reference stays valid for the lines below.
  type_ = type;
  for (qsizetype i = 0; i < chips_.size(); ++i) chips_.at(i)->setSelected(ticketvocab::kTypes.at(i) == type);
  formTitle_->setText(ticketFormTitle(type));
}

// Without an error the label is emptied and hidden, so it takes no room in the form.
void SubmitTicketScreen::showError(const std::optional<QString>& error) {
  error_->setText(error.value_or(QString()));
  error_->setVisible(error.has_value());
}

void SubmitTicketScreen::setBusy(bool busy) {
  busy_ = busy;
  submit_->setEnabled(!busy);
  // The text is blanked while busy, as the dots would otherwise lie over it.
  submit_->setText(busy ? QString() : QStringLiteral("Submit"));
  submitDots_->setVisible(busy);
}

QCoro::Task<> SubmitTicketScreen::submit(QPointer<SubmitTicketScreen> self) {
  // The busy flag stops a second submission while the first is still waiting. Nothing suspends
  // between this check and setBusy(true), so two clicks cannot both get through.
  if (!self || self->busy_) co_return;
  const QString title = self->title_->text().trimmed();
  if (title.isEmpty()) {
    self->showError(QStringLiteral("Title is required"));
    co_return;
  }
  const QString details = self->body_->toPlainText().trimmed();
  // Details of spaces alone count as none, and the service then stores null in place of an empty
  // text.
  const std::optional<QString> body = details.isEmpty() ? std::nullopt : std::optional<QString>(details);
  const QString type = self->type_;
  self->setBusy(true);
  self->showError(std::nullopt);
  // The values sent were copied into locals before the wait, so typing or choosing another type
  // meanwhile does not alter the request.
  const Settled<QString> sent = co_await settle(FeedbackService::instance().submit(type, title, body));
  // The screen may have been closed during the wait. The request is not called back by that; only
  // its outcome goes unshown.
  if (!self) co_return;
  self->setBusy(false);
  if (sent.failure) {
    log(QStringLiteral("Feedback"), QStringLiteral("sending a ticket failed: ") + errorText(sent.failure));
    // The fields keep their content after a failure, so the user can press the button again
    // without retyping.
    self->showError(ticketSubmitErrorText(sent.failure));
    co_return;
  }
  showSnackBar(self, QStringLiteral("Submitted — thank you!"));
  Q_EMIT self->submitted();
  // Popping comes after the message and the signal because it takes this page away.
  if (routing::Router* router = routing::Router::of(self)) startDetached(router->pop(QVariant(true)));
}

}  // namespace qor
