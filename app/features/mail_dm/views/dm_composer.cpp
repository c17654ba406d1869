/*
 * Builds the message input row and the text editing behind it. A click on send and the field's
 * submit both end in sendRequested(), which carries no text; text() supplies it. The busy spinners
 * change only through setSending() and setUploading(). An emoji comes from the hover picker or
 * from the sheet a click opens, and both ways end in insertEmoji(), which takes its caret from
 * dmInsertAt().
 */
#include "app/features/mail_dm/views/dm_composer.h"

#include "app/core/messaging/views/mention_text_field.h"
#include "app/core/messaging/views/qor_emoji_picker.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kAttachIcon = 0xe226;  // attach_file
constexpr char16_t kSendIcon = 0xe163;    // send
constexpr char16_t kEmojiIcon = 0xe7f2;   // mood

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

// Negative positions become the end, larger ones are clamped to it and a reversed pair is swapped,
// so left() and mid() get an ordered range inside the text. "hello" with 1, 3 and "X" gives "hXlo"
// and caret 2.
DmInsertion dmInsertAt(const QString& text, int selectionStart, int selectionEnd, const QString& inserted) {
  const int size = int(text.size());
  int start = selectionStart < 0 ? size : std::min(selectionStart, size);
  int end = selectionEnd < 0 ? size : std::min(selectionEnd, size);
  if (start > end) std::swap(start, end);
  return DmInsertion{text.left(start) + inserted + text.mid(end), start + int(inserted.size())};
}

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
  field_ = new MentionTextField(this);
  field_->setObjectName(QStringLiteral("dm-composer"));
  field_->setPlaceholderText(QStringLiteral("Message…"));
  field_->setAutoFillBackground(false);
  emoji_ =
      iconButton(QStringLiteral("dm-emoji"), QStringLiteral("Emoji"), kEmojiIcon, QorColors::textSecondary(), this);
  // The callback holds a weak pointer, so a choice that comes in after the composer is gone is
  // dropped.
  QPointer<DmComposer> self(this);
  emojiTarget_ = QorEmojiPicker::hoverTarget(emoji_, [self](QString choice) {
    if (self) self->insertEmoji(choice);
  });
  send_ = iconButton(QStringLiteral("dm-send"), QStringLiteral("Send"), kSendIcon, QorColors::primary(), this);
  sendSpinner_ = new QorSpinner(22, std::nullopt, false, this);
  sendSpinner_->setObjectName(QStringLiteral("dm-send-spinner"));
  sendSpinner_->hide();

  // Each spinner sits beside the button it stands in for, and the layout gives a hidden widget no
  // room. The field alone stretches; bottom alignment keeps the buttons down when it grows.
  row->addWidget(attach_, 0, Qt::AlignBottom);
  row->addWidget(attachSpinner_, 0, Qt::AlignBottom);
  row->addWidget(field_, 1, Qt::AlignBottom);
  row->addWidget(emojiTarget_, 0, Qt::AlignBottom);
  row->addWidget(send_, 0, Qt::AlignBottom);
  row->addWidget(sendSpinner_, 0, Qt::AlignBottom);

  connect(attach_, &QPushButton::clicked, this, &DmComposer::attachRequested);
  connect(send_, &QPushButton::clicked, this, &DmComposer::sendRequested);
  connect(field_, &MentionTextField::submitted, this, &DmComposer::sendRequested);
  connect(emoji_, &QPushButton::clicked, this, [this] {
    // The coroutine starts at once and keeps running after the Task object is dropped, so the
    // click handler does not wait for the sheet.
    QCoro::Task<> t = runEmojiSheet(QPointer<DmComposer>(this));
    Q_UNUSED(t);
  });
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textChanged(field_->toPlainText()); });
}

// Static with a weak pointer because the composer can be destroyed while the sheet is open; after
// the await, self must be checked before use. An empty choice leaves the text alone.
QCoro::Task<> DmComposer::runEmojiSheet(QPointer<DmComposer> self) {
  QCoro::Task<std::optional<QString>> picked = QorEmojiPicker::show(self);
  const std::optional<QString> choice = co_await std::move(picked);
  if (self && choice) self->insertEmoji(*choice);
}

QString DmComposer::text() const {
  return field_->toPlainText();
}

void DmComposer::setText(const QString& text) {
  field_->setPlainText(text);
  // setPlainText() leaves the caret at the start, so it is moved behind the text.
  field_->moveCursor(QTextCursor::End);
}

void DmComposer::clear() {
  field_->clear();
}

void DmComposer::focusField() {
  field_->setFocus(Qt::OtherFocusReason);
}

void DmComposer::insertEmoji(const QString& text) {
  QTextCursor cursor = field_->textCursor();
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  const DmInsertion result = dmInsertAt(field_->toPlainText(), start, end, text);
  // Edited in place rather than set anew, so that an undo takes the insertion back.
  const int from = result.caret - int(text.size());
  // Going back from the caret by the inserted length gives the start of the replaced stretch. In
  // "hello" with 1 to 3 selected, a two-unit emoji gives caret 3, so from is 1 and the cursor
  // selects 1 to 3 again.
  cursor.setPosition(from);
  cursor.setPosition(from + (std::max(start, end) - std::min(start, end)), QTextCursor::KeepAnchor);
  cursor.insertText(text);
  cursor.setPosition(result.caret);
  // textCursor() returned a copy, so the field takes the new caret only here.
  field_->setTextCursor(cursor);
}

void DmComposer::setTeamId(std::optional<QString> teamId) {
  field_->setTeamId(std::move(teamId));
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
