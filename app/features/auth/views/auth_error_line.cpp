/*
 * Shows a form's messages and passes each non-empty one to screen readers, errors assertively and
 * notices politely. Colours are given as functions, so they can be worked out again later.
 */
#include "app/features/auth/views/auth_error_line.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_icon.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

namespace qor {

AuthErrorLine::AuthErrorLine(const QString& name, QWidget* parent) : QWidget(parent), text_(new QLabel) {
  setObjectName(name);
  text_->setObjectName(name + QStringLiteral("-text"));
  // Plain text keeps any markup in a message from being rendered.
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  authkit::keepStyled(text_, [] { return QorType::bodyStyle(QorColors::legible(QorColors::error())); });
  auto* icon = new AuthIcon(kIconError, 20, [] { return QorColors::legible(QorColors::error()); });
  icon->setFixedWidth(20);
  using namespace ui;
  Row{gap(8), align(icon, Qt::AlignTop), grow(text_)}.into(this);
  hide();
}

void AuthErrorLine::setError(const QString& text) {
  text_->setText(text);
  setVisible(!text.isEmpty());
  setAccessibleName(text);
  if (!text.isEmpty()) announce(this, text, AnnouncePoliteness::assertive);
}

QString AuthErrorLine::error() const {
  // isHidden() is false while only an ancestor is not shown, so the error can be read before the
  // page appears; isVisible() would lose it.
  return isHidden() ? QString() : text_->text();
}

void showNotice(QLabel* label, const QString& text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
  if (!text.isEmpty()) announce(label, text, AnnouncePoliteness::polite);
}

}  // namespace qor
