#pragma once

#include "app/core/widgets/qor_state_text.h"

#include <QFont>
#include <QString>

namespace qor {

// A plain-text line of the line-up views in a colour read from the palette.
inline QorStateText* lineupText(const QString& text, const QFont& font, QColor (*color)(), const QString& key = {},
                                bool wrap = true) {
  auto* label = new QorStateText;
  label->setText(text);
  label->setTextFont(font);
  label->setColor(color);
  label->setWordWrap(wrap);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

}  // namespace qor
