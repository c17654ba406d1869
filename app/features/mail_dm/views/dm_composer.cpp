#include "app/features/mail_dm/views/dm_composer.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_spinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kAttachIcon = 0xe226;  // attach_file
constexpr char16_t kSendIcon = 0xe163;    // send

QPushButton* iconButton(const QString& key, const QString& tip, char16_t icon, const QColor& color, QWidget* parent) {
  auto* b = new QPushButton(parent);
  b->setObjectName(key);
  b->setFlat(true);
  qorSetButtonKind(b, QorButtonKind::text);
  setPlainToolTip(b, tip);
  b->setAccessibleName(tip);
  b->setFixedSize(40, 40);
  setMaterialButtonIcon(b, icon, 22, color);
  return b;
}

}  // namespace

DmComposer::DmComposer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dm-composer-box"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 4, 6, 4);
  row->setSpacing(4);

  attach_ = iconButton(QStringLiteral("dm-attach"), QStringLiteral("Attach files"), kAttachIcon,
                       QorColors::textSecondary(), this);
  attachSpinner_ = new QorSpinner(22, std::nullopt, false, this);
  attachSpinner_->setObjectName(QStringLiteral("dm-attach-spinner"));
  attachSpinner_->hide();
  field_ = new QPlainTextEdit(this);
  field_->setObjectName(QStringLiteral("dm-composer"));
  field_->setPlaceholderText(QStringLiteral("Message…"));
  field_->setFrameShape(QFrame::NoFrame);
  field_->setFont(QorType::font(14));
  field_->setTabChangesFocus(true);
  field_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  field_->viewport()->setAutoFillBackground(false);
  field_->setAutoFillBackground(false);
  field_->installEventFilter(this);
  send_ = iconButton(QStringLiteral("dm-send"), QStringLiteral("Send"), kSendIcon, QorColors::primary(), this);
  sendSpinner_ = new QorSpinner(22, std::nullopt, false, this);
  sendSpinner_->setObjectName(QStringLiteral("dm-send-spinner"));
  sendSpinner_->hide();

  row->addWidget(attach_, 0, Qt::AlignBottom);
  row->addWidget(attachSpinner_, 0, Qt::AlignBottom);
  row->addWidget(field_, 1);
  row->addWidget(send_, 0, Qt::AlignBottom);
  row->addWidget(sendSpinner_, 0, Qt::AlignBottom);

  connect(attach_, &QPushButton::clicked, this, &DmComposer::attachRequested);
  connect(send_, &QPushButton::clicked, this, &DmComposer::sendRequested);
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    fitHeight();
    Q_EMIT textChanged(field_->toPlainText());
  });
  fitHeight();
}

QString DmComposer::text() const {
  return field_->toPlainText();
}

void DmComposer::setText(const QString& text) {
  field_->setPlainText(text);
  field_->moveCursor(QTextCursor::End);
}

void DmComposer::clear() {
  field_->clear();
}

void DmComposer::focusField() {
  field_->setFocus(Qt::OtherFocusReason);
}

void DmComposer::insertAtCaret(const QString& text) {
  QTextCursor cursor = field_->textCursor();
  cursor.insertText(text);
  field_->setTextCursor(cursor);
}

void DmComposer::setSending(bool sending) {
  send_->setVisible(!sending);
  send_->setEnabled(!sending);
  sendSpinner_->setVisible(sending);
}

void DmComposer::setUploading(bool uploading) {
  attach_->setVisible(!uploading);
  attach_->setEnabled(!uploading);
  attachSpinner_->setVisible(uploading);
}

void DmComposer::fitHeight() {
  const QFontMetrics fm(field_->font());
  int lines = 0;
  for (QTextBlock b = field_->document()->begin(); b.isValid(); b = b.next())
    lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
  lines = std::clamp(lines, 1, 5);
  field_->setFixedHeight(lines * fm.lineSpacing() + 16);
}

bool DmComposer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
      Q_EMIT sendRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DmComposer::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = QorColors::surfaceLight();
  fill.setAlphaF(0.6);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace qor
