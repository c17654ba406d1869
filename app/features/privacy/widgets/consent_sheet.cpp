/*
 * Builds and runs a modal sheet that puts the privacy changes before one rider and waits for an
 * answer. show hands a builder to showQorSheet and completes when the sheet closes. Pressing the
 * accept button starts acceptNow, which awaits the caller's accept_ operation, then closes on
 * success or shows the error line on failure. saving_ is the state both buttons share: it blocks a
 * second acceptance and the "Not now" close while one runs. followUser closes the sheet from
 * outside when the signed-in user no longer matches riderId_.
 */
#include "app/features/privacy/widgets/consent_sheet.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/privacy/widgets/legal_links.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Shared by the constructor and refresh, so the button gets the same text back after "Saving…".
const QString kAcceptLabel = QStringLiteral("I accept the privacy policy and terms of service");

// The row takes key as its object name and the text label gets key plus "-text", so
// "consent-bullet-zwift" also gives "consent-bullet-zwift-text". The row has no parent until the
// caller adds it to a layout.
QWidget* bullet(const QString& text, const QString& key) {
  auto* row = new QWidget;
  row->setObjectName(key);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(QorSpace::s8);
  QLabel* dot = qorPlainLabel(QStringLiteral("•"), QorType::bodyStyle(QorColors::textSecondary()));
  dot->setAccessibleName(QString());  // read past: only the text is said
  dot->setAccessibleDescription(QString());
  line->addWidget(dot, 0, Qt::AlignTop);
  line->addWidget(qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), key + QStringLiteral("-text")), 1);
  return row;
}

}  // namespace

QCoro::Task<> ConsentSheet::show(QWidget* context, Accept accept, QString riderId) {
  QorModal::Builder builder = [accept, riderId](QorModal& modal) -> QWidget* {
    return new ConsentSheet(modal, accept, riderId);
  };
  auto shown = showQorSheet(context, std::move(builder), true);
  co_await std::move(shown);
}

ConsentSheet::ConsentSheet(QorModal& modal, Accept accept, QString riderId, QWidget* parent)
    : QWidget(parent), modal_(&modal), accept_(std::move(accept)), riderId_(std::move(riderId)) {
  setObjectName(QStringLiteral("consent-sheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(QorSpace::s24, QorSpace::s24, QorSpace::s24, QorSpace::s24);
  column->setSpacing(QorSpace::s12);
  QorTextStyle titleStyle = QorType::bodyStyle(QorColors::textPrimary(), 800);
  titleStyle.font.setPixelSize(20);
  column->addWidget(qorPlainLabel(QStringLiteral("Privacy & terms"), titleStyle, QStringLiteral("consent-title")));
  column->addWidget(qorFlowLabel(QStringLiteral("We updated our privacy policy on 16 October 2026. What changed:"),
                                 QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("consent-updated")));
  column->addWidget(bullet(QStringLiteral("Once your Zwift ID is checked, we read your public ZwiftPower category and "
                                          "Zwift Racing rating. Your team sees them; everyone else in the league only "
                                          "if you switch that on."),
                           QStringLiteral("consent-bullet-zwift")));
  column->addWidget(bullet(QStringLiteral("Your FTP and weight are read only if you switch \"Power numbers\" on (off "
                                          "unless you do)."),
                           QStringLiteral("consent-bullet-power")));
  column->addWidget(bullet(QStringLiteral("Live race data: only if you switch it on, your heart rate, power and W′ "
                                          "balance during a race go to your team's race staff. Live frames are never "
                                          "stored; a short summary is kept for 12 months."),
                           QStringLiteral("consent-bullet-live")));
  column->addWidget(bullet(QStringLiteral("Your name appears on your team's public page only if you say yes."),
                           QStringLiteral("consent-bullet-listing")));
  column->addWidget(qorFlowLabel(QStringLiteral("Please read and accept the privacy policy and terms of service to keep "
                                                "using Qorvane Dizuro. Every switch above is in Settings."),
                                 QorType::bodyStyle(QorColors::textSecondary())));
  column->addWidget(new LegalLinksRow);
  // Starts empty and hidden; acceptNow fills and shows it only after a failure.
  error_ = qorFlowLabel(QString(), QorType::captionStyle(QorColors::error()), QStringLiteral("consent-error"));
  error_->hide();
  column->addWidget(error_);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(QorSpace::s12);
  notNow_ = qorButton(QStringLiteral("Not now"), QStringLiteral("consent-not-now"), QorButtonKind::text);
  agree_ = qorButton(kAcceptLabel, QStringLiteral("consent-accept"), QorButtonKind::filled);
  // Ignored drops the long label's width hint, so the 1 to 3 stretch below shares out the width
  // and the label cannot force the sheet wider.
  agree_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  agree_->setMinimumHeight(44);
  notNow_->setMinimumSize(44, 44);
  actions->addWidget(notNow_, 1);
  actions->addWidget(agree_, 3);
  column->addLayout(actions);
  connect(notNow_, &QPushButton::clicked, this, [this] {
    if (modal_ && !modal_->isClosing() && !saving_) modal_->close();
  });
  // acceptNow sets saving_ before its first await, so a second click finds the flag set and starts
  // nothing.
  connect(agree_, &QPushButton::clicked, this, [this] {
    if (!saving_) startDetached(acceptNow(this));
  });
  followUser();
}

void ConsentSheet::followUser() {
  SupabaseService::authStateChanges(this, [self = QPointer<ConsentSheet>(this)](backend::AuthChange) {
    if (!self || !self->modal_ || self->modal_->isClosing()) return;
    // Asked of one rider: another one signing in (or signing out) ends the question.
    if (SupabaseService::currentUserId() != std::optional<QString>(self->riderId_)) self->modal_->close();
  });
}

// Takes a QPointer because the sheet can be destroyed while the acceptance runs; self must be
// tested again after the await, before any member is used.
QCoro::Task<> ConsentSheet::acceptNow(QPointer<ConsentSheet> self) {
  self->saving_ = true;
  self->error_->hide();
  self->refresh();
  try {
    auto accepting = self->accept_();
    co_await std::move(accepting);
  } catch (const std::exception& e) {
    // Logged before the check below, so a failure leaves a trace even when the sheet is already
    // gone.
    log("consent", QStringLiteral("record failed: %1").arg(errorText(e)));
    if (!self || !self->modal_ || self->modal_->isClosing()) co_return;
    // Cleared before refresh, which reads it to enable the buttons for another try.
    self->saving_ = false;
    self->error_->setText(QStringLiteral("Could not save that. Please try again."));
    self->error_->show();
    self->refresh();
    co_return;
  }
  // On success saving_ stays true, so the buttons remain disabled while the modal closes.
  if (!self || !self->modal_ || self->modal_->isClosing()) co_return;
  self->modal_->close();
}

// Derives both buttons from saving_ alone; call it after each change of the flag.
void ConsentSheet::refresh() {
  notNow_->setEnabled(!saving_);
  agree_->setEnabled(!saving_);
  agree_->setText(saving_ ? QStringLiteral("Saving…") : kAcceptLabel);
}

}  // namespace qor
