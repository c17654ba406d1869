#include "app/features/auth/views/auth_form_kit.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/notifier.h"
#include "lib/routing/router.h"

#include <QLabel>
#include <QPushButton>

namespace qor::authkit {

void keepStyled(QWidget* widget, StyleFn style) {
  style().applyTo(widget);
  QObject::connect(&qorThemeChanges(), &Notifier::changed, widget, [widget, style] { style().applyTo(widget); });
}

QLabel* label(const QString& text, StyleFn style, Qt::Alignment alignment, const QString& name) {
  auto* l = new QLabel(text);
  if (!name.isEmpty()) l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setAlignment(alignment);
  keepStyled(l, std::move(style));
  return l;
}

QLabel* title(const QString& text, Qt::Alignment alignment) {
  return label(
      text, [] { return QorType::headingStyle(std::nullopt, 800); }, alignment, QStringLiteral("auth-title"));
}

QLabel* subtitle(const QString& text, Qt::Alignment alignment) {
  return label(
      text, [] { return QorType::bodyStyle(QorColors::textSecondary()); }, alignment, QStringLiteral("auth-subtitle"));
}

QPushButton* button(const QString& text, const QString& name, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  qorSetButtonKind(b, kind);
  return b;
}

QPushButton* mainButton(const QString& text, const QString& name) {
  QPushButton* b = button(text, name, QorButtonKind::filled);
  b->setMinimumHeight(48);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

void setBusy(QPushButton* button, bool busy, const QString& label, const QString& busyText) {
  button->setEnabled(!busy);
  button->setText(busy ? busyText : label);
  button->setAccessibleName(label);
}

void go(QWidget* from, const QString& location, std::any extra) {
  if (routing::Router* router = routing::Router::of(from)) router->go(location, std::move(extra));
}

void focusOnArrival(QWidget* field) {
  QMetaObject::invokeMethod(
      field,
      [field] {
        if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

void chainTabOrder(const QList<QWidget*>& widgets) {
  for (qsizetype i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

}  // namespace qor::authkit
