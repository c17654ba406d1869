#pragma once

#include "app/core/widgets/qor_state_text.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

namespace qor {

// Plain text of the review views: wrapping, in a palette colour read at paint time.
inline QorStateText* reviewText(const QString& text, const QFont& font, std::function<QColor()> color,
                                const QString& key = {}) {
  auto* t = new QorStateText;
  t->setText(text);
  t->setTextFont(font);
  t->setColor(std::move(color));
  t->setWordWrap(true);
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (!key.isEmpty()) t->setObjectName(key);
  return t;
}

}  // namespace qor
