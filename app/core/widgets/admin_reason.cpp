/*
 * Asks for a written reason before an action and keeps the confirm button off until there is one.
 * The field grows with its text and signals each edit; the button listens to that signal and
 * checks again when clicked. The dialog puts both into a modal body, where confirming closes the
 * modal with the trimmed text and Cancel closes it without a value. The coroutine at the end opens
 * that modal, waits for it to close and hands back the reason, or nothing.
 */
#include "app/core/widgets/admin_reason.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {
constexpr int kMinLines = 1;
constexpr int kMaxLines = 3;
constexpr int kVerticalPadding = 6;
}  // namespace

AdminReasonField::AdminReasonField(bool focusAtOnce, QWidget* parent)
    : QWidget(parent), editor_(new QPlainTextEdit), focusAtOnce_(focusAtOnce) {
  const QString label = QStringLiteral("Reason (required, logged)");
  auto* caption = new QorTextLine(label);
  caption->setObjectName(QStringLiteral("admin-reason-label"));
  caption->setTextFont(QorType::font(12, 600));
  caption->setColor(&QorColors::textSecondary);
  // Ignored lets the caption be narrower than its text, so it never widens the form.
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  editor_->setObjectName(QStringLiteral("admin-reason-field"));
  editor_->setAccessibleName(label);
  editor_->setPlaceholderText(QStringLiteral("Why? e.g. \"support ticket #42: owner asked\""));
  // Tab moves on to the next control instead of being typed into the reason.
  editor_->setTabChangesFocus(true);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->document()->setDocumentMargin(kVerticalPadding);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(QorSpace::s4);
  layout->addWidget(caption);
  layout->addWidget(editor_);
  setFocusProxy(editor_);
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    // The height is fitted before the signal goes out, so listeners see the field at its new size.
    fitHeight();
    Q_EMIT textChanged();
  });
  fitHeight();
}

void AdminReasonField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show takes the focus; hiding and showing the field again leaves it where the
  // user put it.
  if (!focusAtOnce_ || focused_) return;
  focused_ = true;
  // After the overlay has moved the focus into its panel.
  QPointer<QPlainTextEdit> editor(editor_);
  // The pointer is checked when the timer fires, as the editor may be gone by then.
  focusLater_ = clock().singleShot(Micros(0), [editor] {
    if (editor) editor->setFocus(Qt::OtherFocusReason);
  });
}

void AdminReasonField::fitHeight() {
  // A plain text document's layout gives its height in lines, not pixels, and wrapped lines count.
  const qreal lines = editor_->document()->documentLayout()->documentSize().height();
  // An empty field still shows one line; five lines show three and turn the scroll bar on.
  const int shown = std::clamp(int(lines), kMinLines, kMaxLines);
  editor_->setVerticalScrollBarPolicy(lines > kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Two lines with a spacing of 16 and a frame of 1 give 32 + 12 + 2 + 4 = 50.
  editor_->setFixedHeight(shown * editor_->fontMetrics().lineSpacing() + 2 * kVerticalPadding +
                          2 * editor_->frameWidth() + 4);
}

// The field must not be null, as it is connected to and read without a check. The extra condition
// may be empty, which counts as met, and so may the action, which makes a click do nothing.
AdminReasonButton::AdminReasonButton(AdminReasonField* reason, const QString& label, std::function<void()> action,
                                     std::optional<QorButtonTone> tone, std::function<bool()> extraCondition,
                                     QWidget* parent)
    : QPushButton(label, parent), reason_(reason), extra_(std::move(extraCondition)) {
  setObjectName(QStringLiteral("admin-reason-confirm"));
  qorSetButtonKind(this, QorButtonKind::filled);
  qorSetButtonTone(this, tone.value_or(QorButtonTone::accent));
  setAccessibleName(label);
  setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  // Nothing here announces a change in the extra condition, so it is read again on an edit of the
  // reason and on a click.
  connect(reason_, &AdminReasonField::textChanged, this, &AdminReasonButton::refresh);
  connect(this, &QPushButton::clicked, this, [this, action = std::move(action)] {
    // A click queued before the state changed must not act on a stale enable.
    refresh();
    if (isEnabled() && action) action();
  });
  // Sets the first state: with a blank field the button starts disabled.
  refresh();
}

void AdminReasonButton::refresh() {
  // The extra condition is asked only once the reason is not blank.
  setEnabled(!reason_->isBlank() && (!extra_ || extra_()));
}

namespace {

QorStateText* reasonDialogText(const QString& text, const QFont& font, QColor (*color)(), const QString& key) {
  auto* t = new QorStateText;
  t->setObjectName(key);
  t->setText(text);
  t->setTextFont(font);
  t->setColor(color);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

// Builds the body for one modal. The callbacks hold the modal and the field through QPointer, so a
// click that arrives after either is gone does nothing.
QWidget* buildReasonDialog(QorModal& modal, const QString& confirmLabel, const QString& message, const QString& title,
                           std::optional<QorButtonTone> tone) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("admin-reason-dialog"));
  // As wide as the text reads well; a narrower window takes it narrower.
  body->setMinimumWidth(440);
  body->setMaximumWidth(520);
  auto* reason = new AdminReasonField(/*focusAtOnce=*/true);
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("admin-reason-cancel"), QorButtonKind::text);
  // Closing without a value is what sets Cancel apart from a confirmed reason.
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  QPointer<AdminReasonField> field(reason);
  auto* confirm = new AdminReasonButton(
      reason, confirmLabel,
      [layer, field] {
        // The closing check lets only the first of two quick clicks hand over a result. The text
        // is trimmed here, so "  ticket 42 " arrives as "ticket 42".
        if (layer && field && !layer->isClosing()) layer->close(QVariant(field->trimmed()));
      },
      tone);
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         reasonDialogText(title, QorType::headingStyle().font, &QorColors::textPrimary,
                          QStringLiteral("admin-reason-title")),
         reasonDialogText(message, QorType::font(14), &QorColors::textSecondary,
                          QStringLiteral("admin-reason-message")),
         reason,
         Space{QorSpace::s4},
         new QorDialogActions({cancel, confirm})}
      .into(body);
  return body;
}

}  // namespace

// The strings are taken by value because a coroutine can outlast its caller's arguments; the
// builder then copies them once more for its own use.
QCoro::Task<std::optional<QString>> showAdminReasonDialog(QWidget* context, QString confirmLabel, QString message,
                                                          QString title, std::optional<QorButtonTone> confirmTone) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [confirmLabel, message, title, confirmTone](QorModal& modal) -> QWidget* {
    return buildReasonDialog(modal, confirmLabel, message, title, confirmTone);
  };
  auto shown = showQorDialog<QString>(context, std::move(builder));
  std::optional<QString> reason = co_await std::move(shown);
  // A blank reason becomes no reason, so callers have a single case to test for a dialog that was
  // not confirmed.
  if (reason && reason->trimmed().isEmpty()) reason.reset();
  co_return reason;
}

}  // namespace qor

