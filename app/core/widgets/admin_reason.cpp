#include "app/core/widgets/admin_reason.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"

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
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  editor_->setObjectName(QStringLiteral("admin-reason-field"));
  editor_->setAccessibleName(label);
  editor_->setPlaceholderText(QStringLiteral("Why? e.g. \"support ticket #42: owner asked\""));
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
    fitHeight();
    Q_EMIT textChanged();
  });
  fitHeight();
}

void AdminReasonField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!focusAtOnce_ || focused_) return;
  focused_ = true;
  // After the overlay has moved the focus into its panel.
  QPointer<QPlainTextEdit> editor(editor_);
  focusLater_ = clock().singleShot(Micros(0), [editor] {
    if (editor) editor->setFocus(Qt::OtherFocusReason);
  });
}

void AdminReasonField::fitHeight() {
  const qreal lines = editor_->document()->documentLayout()->documentSize().height();
  const int shown = std::clamp(int(lines), kMinLines, kMaxLines);
  editor_->setVerticalScrollBarPolicy(lines > kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  editor_->setFixedHeight(shown * editor_->fontMetrics().lineSpacing() + 2 * kVerticalPadding +
                          2 * editor_->frameWidth() + 4);
}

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
  connect(reason_, &AdminReasonField::textChanged, this, &AdminReasonButton::refresh);
  connect(this, &QPushButton::clicked, this, [this, action = std::move(action)] {
    // A click queued before the state changed must not act on a stale enable.
    refresh();
    if (isEnabled() && action) action();
  });
  refresh();
}

void AdminReasonButton::refresh() {
  setEnabled(!reason_->isBlank() && (!extra_ || extra_()));
}

}  // namespace qor
