#include "app/features/auth/views/glass_field.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace qor {

GlassField::GlassField(const QString& label, const QString& name, Options options, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label)), edit_(new QLineEdit) {
  setObjectName(name);
  label_->setTextFormat(Qt::PlainText);
  authkit::keepStyled(label_, [] { return QorType::captionStyle(QorColors::textMuted()); });
  label_->setBuddy(edit_);
  edit_->setObjectName(name + QStringLiteral("-input"));
  edit_->setAccessibleName(label);
  authkit::keepStyled(edit_, [] { return QorType::bodyStyle(); });
  Qt::InputMethodHints hints = Qt::ImhNoAutoUppercase;
  if (options.email) hints |= Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText;
  if (options.digitsOnly) {
    hints |= Qt::ImhDigitsOnly;
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
  }
  if (options.maxLength > 0) edit_->setMaxLength(options.maxLength);
  if (options.password) {
    // Obscured text takes no smart punctuation or predictions.
    hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    edit_->setEchoMode(QLineEdit::Password);
    toggle_ = new QPushButton(QStringLiteral("Show"));
    toggle_->setObjectName(name + QStringLiteral("-toggle"));
    toggle_->setAccessibleName(QStringLiteral("Show password"));
    qorSetButtonKind(toggle_, QorButtonKind::text);
    connect(toggle_, &QPushButton::clicked, this, [this] { Q_EMIT toggleRequested(); });
  }
  edit_->setInputMethodHints(hints);
  connect(edit_, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(); });
  setFocusProxy(edit_);

  using namespace ui;
  Column{gap(4), label_, Row{gap(4), grow(edit_), toggle_ ? Item(toggle_) : Item()}}.into(this);
}

void GlassField::setObscured(bool obscured) {
  edit_->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
  if (!toggle_) return;
  toggle_->setText(obscured ? QStringLiteral("Show") : QStringLiteral("Hide"));
  toggle_->setAccessibleName(obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
}

}  // namespace qor
