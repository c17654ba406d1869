/*
 * Builds a code entry field that cleans its text on every edit and remembers a valid code on the
 * device. An edit passes through InviteCodeFormatter first, then textChanged leads to changed(),
 * which stores a valid code or sets the error line. The button and Enter lead to submit(), which
 * checks again and hands the normalised code to the callback. The stored code is read back
 * asynchronously when the field is built.
 */
#include "app/core/invites/views/join_with_code_field.h"

#include "app/core/invites/pending_invite_store.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace qor {

namespace {

constexpr char16_t kLinkIcon = 0xe157;  // link

QCoro::Task<> prefill(QPointer<QLineEdit> input) {
  const std::optional<QString> code = co_await SharedPrefsPendingInviteStore::read();
  // The read may finish after the field is gone, which makes the QPointer null, or after the user
  // has begun typing, whose text must not be overwritten.
  if (input && code && input->text().isEmpty()) input->setText(*code);
}

}  // namespace

QString InviteCodeFormatter::format(const QString& text) {
  static const QRegularExpression other(QStringLiteral("[^0-9A-Z]"));
  QString out = text.toUpper();
  // Stripping comes before the cut, so separators do not use up the eight places: "abcd-2345"
  // gives "ABCD2345", where cutting first would leave "ABCD234".
  out.remove(other);
  return out.left(8);
}

QValidator::State InviteCodeFormatter::validate(QString& input, int& pos) const {
  input = format(input);
  pos = int(input.size());
  // Acceptable even for a short or empty text, because QLineEdit emits returnPressed only for
  // acceptable input, and submit() has to run to show the error.
  return Acceptable;
}

JoinWithCodeField::JoinWithCodeField(OnCode onCode, const QString& label, const QString& buttonLabel, QWidget* parent)
    : QWidget(parent), onCode_(std::move(onCode)) {
  using namespace ui;
  setObjectName(QStringLiteral("join-code-field"));
  auto* caption = new QLabel(label, this);
  caption->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::textSecondary()).applyTo(caption);
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("join-code-input"));
  input_->setAccessibleName(label);
  input_->setValidator(new InviteCodeFormatter(input_));
  QFont spaced = input_->font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  input_->setFont(spaced);
  input_->setPlaceholderText(QStringLiteral("ABCD2345"));
  error_ = new QLabel(QStringLiteral("Codes have 8 characters: letters and digits"), this);
  error_->setObjectName(QStringLiteral("join-code-error"));
  error_->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::error()).applyTo(error_);
  error_->hide();
  addLeadingMaterialIcon(input_, kLinkIcon, 18, QorColors::textMuted());
  // Tests the member, since the parameter has been moved from. Without a callback button_ stays
  // null, so later code must check it before use.
  if (onCode_) {
    button_ = new QPushButton(buttonLabel, this);
    button_->setObjectName(QStringLiteral("join-code-submit"));
    qorSetButtonKind(button_, QorButtonKind::filled);
    button_->setMinimumHeight(QorSize::tapTarget);
    connect(button_, &QPushButton::clicked, this, [this] { submit(); });
    connect(input_, &QLineEdit::returnPressed, this, [this] { submit(); });
  }
  // Connected before the prefill starts, so a prefilled code goes through changed() like a typed
  // one.
  connect(input_, &QLineEdit::textChanged, this, [this](const QString& text) { changed(text); });
  Column{gap(QorSpace::s8), caption, Row{gap(QorSpace::s8), grow(input_, 1), button_}, error_}.into(this);
  startDetached(prefill(input_));
}

void JoinWithCodeField::setViewKey(const QString& key) {
  // The button is not renamed and keeps "join-code-submit".
  setObjectName(key);
  input_->setObjectName(key + QStringLiteral("-input"));
  error_->setObjectName(key + QStringLiteral("-error"));
}

void JoinWithCodeField::changed(const QString& text) {
  if (const std::optional<QString> code = normalizeInviteCode(text)) {
    startDetached(SharedPrefsPendingInviteStore::write(*code));
    error_->hide();
  } else if (text.size() >= 8) {
    error_->show();
  } else {
    error_->hide();
  }
}

void JoinWithCodeField::submit() {
  const std::optional<QString> code = normalizeInviteCode(input_->text());
  if (!code) {
    error_->show();
    return;
  }
  error_->hide();
  startDetached(SharedPrefsPendingInviteStore::write(*code));
  // The callback gets the normalised code, while the input still shows what was typed: "ABCDO234"
  // is handed on as "ABCD0234".
  if (onCode_) onCode_(*code);
}

}  // namespace qor
