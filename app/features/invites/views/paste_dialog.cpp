/*
 * Builds the paste dialog and hands its raw text back to whoever awaits it. The constructor wires
 * the field so that a text change runs reread(), which parses the text and redraws the summary and
 * the Invite button from that one result. Invite closes the modal with the text as typed, not with
 * the parsed IDs, so a caller of show() has to parse it again. Cancel closes it without a value,
 * which show() passes on as none.
 */
#include "app/features/invites/views/paste_dialog.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr int kWidth = 420;

}  // namespace

PasteDialog::PasteDialog(QorModal& modal, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("expected-paste-dialog"));
  auto* title = qorFlowLabel(QStringLiteral("Invite by Zwift ID"), QorType::headingStyle(QorColors::textPrimary()),
                             QStringLiteral("expected-paste-title"));
  auto* explainer = qorFlowLabel(
      QStringLiteral("One Zwift ID per line (a name after it is fine \u2014 only the number is kept). People who have "
                     "Qorvane Dizuro are asked at once; the rest the day they sign up. Used only to invite them; the "
                     "list clears itself after 30 days. At most 50 lines at a time."),
      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("expected-paste-explainer"));
  field_ = new QPlainTextEdit;
  field_->setObjectName(QStringLiteral("expected-paste-field"));
  field_->setPlaceholderText(QStringLiteral("1234567 Tove Marsh\n2345678\n\u2026"));
  field_->setTabChangesFocus(true);
  const int line = QFontMetrics(field_->font()).lineSpacing();
  // The height is reckoned in text lines plus the frame and document margin on both sides and 4
  // spare pixels. With a line of 17, a frame of 1 and a margin of 4, this is 2 * 5 + 4 = 14, so
  // the field lies between 4 * 17 + 14 = 82 and 10 * 17 + 14 = 184 pixels.
  const int frame = 2 * (field_->frameWidth() + int(field_->document()->documentMargin())) + 4;
  field_->setMinimumHeight(4 * line + frame);
  field_->setMaximumHeight(10 * line + frame);
  summary_ = qorFlowLabel(QString(), QorType::captionStyle(QorColors::textSecondary()),
                          QStringLiteral("expected-paste-summary"));
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("expected-paste-cancel"), QorButtonKind::text);
  send_ = qorButton(QStringLiteral("Invite"), QStringLiteral("expected-paste-send"), QorButtonKind::filled);
  QPointer<QorModal> owner(&modal);
  connect(cancel, &QPushButton::clicked, this, [owner] {
    if (owner) owner->close();
  });
  connect(send_, &QPushButton::clicked, this, [this, owner] {
    // The enabled state set by reread() is checked again here, so even a directly emitted click
    // can't close the dialog with a text that reread() turned down.
    if (!owner || !send_->isEnabled()) return;
    owner->close(QVariant(field_->toPlainText()));
  });
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { reread(); });
  Column{padding(QorSpace::s24), gap(QorSpace::s12), title, explainer, field_, summary_,
         new QorDialogActions({cancel, send_})}
      .into(this);
  setFixedWidth(kWidth);
  // Sets the first state from the still empty field. It has to come after summary_ and send_
  // exist, because reread() uses both without a null check.
  reread();
  setFocusProxy(field_);
}

void PasteDialog::reread() {
  reading_ = parseZwiftIdLines(field_->toPlainText());
  const QString summary = zwiftIdLinesSummary(reading_);
  summary_->setText(summary);
  // An empty summary is hidden, so it takes no room in the column.
  summary_->setVisible(!summary.isEmpty());
  (reading_.tooMany() ? QorType::captionStyle(QorColors::error()) : QorType::captionStyle(QorColors::textSecondary()))
      .applyTo(summary_);
  summary_->setProperty("qorTooMany", reading_.tooMany());
  const qsizetype n = reading_.ids.size();
  // Three IDs give "Invite 3" and none gives plain "Invite". A paste over the limit keeps its
  // count in the label while the button is off.
  send_->setText(n > 0 ? QStringLiteral("Invite %1").arg(n) : QStringLiteral("Invite"));
  send_->setEnabled(n > 0 && !reading_.tooMany());
}

QCoro::Task<std::optional<QString>> PasteDialog::show(QWidget* context) {
  // The text field goes with the dialog's content when the layer is gone.
  QorModal::Builder builder = [](QorModal& modal) { return new PasteDialog(modal); };
  co_return co_await showQorDialog<QString>(context, std::move(builder));
}

}  // namespace qor
