#pragma once

#include "app/core/theme/qor_type.h"

#include <QLabel>
#include <QString>

namespace qor {

// A wrapping plain-text label in a text style (outside text is never rich text).
inline QLabel* joinLabel(const QString& text, const QorTextStyle& style, QWidget* parent = nullptr) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(text);
  style.applyTo(label);
  return label;
}

}  // namespace qor
