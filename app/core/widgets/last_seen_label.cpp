/*
 * Shows a last-seen line as plain text, muted and 12 pixels high unless the caller gives a colour
 * or font.
 */
#include "app/core/widgets/last_seen_label.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/utils/last_seen.h"

#include <QPalette>

namespace qor {

LastSeenLabel::LastSeenLabel(std::optional<QDateTime> exact, std::optional<QString> bucket, QWidget* parent,
                             std::optional<QFont> font, std::optional<QColor> color)
    : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  QFont f = font.value_or(QLabel::font());
  if (!font) f.setPixelSize(12);
  setFont(f);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color.value_or(QorColors::textMuted()));
  setPalette(p);
  setLastSeen(std::move(exact), std::move(bucket));
}

void LastSeenLabel::setLastSeen(std::optional<QDateTime> exact, std::optional<QString> bucket) {
  const auto text = formatLastSeen(exact, bucket);
  setText(text.value_or(QString()));
  // Without a line the label collapses by size, not by hiding. The fixed size sets both limits, so
  // both are opened again before a later text can take up room.
  if (text) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    setFixedSize(0, 0);
  }
}

}  // namespace qor
