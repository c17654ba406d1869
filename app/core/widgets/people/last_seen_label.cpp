/*
 * Turns a last-seen time or bucket into label text and collapses the widget when there is none.
 * The constructor sets font and colour and then goes through setLastSeen(), the same path later
 * updates take.
 */
#include "app/core/widgets/people/last_seen_label.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/last_seen.h"
#include "lib/base/notifier.h"

namespace qor {

namespace {

QorTextStyle defaultStyle() {
  return QorType::captionStyle(QorColors::textMuted(), 400);
}

}  // namespace

LastSeenLabel::LastSeenLabel(std::optional<QDateTime> exact, std::optional<QString> bucket, QWidget* parent,
                             std::optional<QFont> font, std::optional<QColor> color)
    : QorStateText(parent), themeColour_(!color) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setWordWrap(false);
  setTextFont(font.value_or(defaultStyle().font));
  setColor(color.value_or(defaultStyle().color));
  // A colour given by the caller is kept across theme changes; only the default one is read again.
  if (themeColour_) {
    connect(&qorThemeChanges(), &Notifier::changed, this, [this] { setColor(defaultStyle().color); });
  }
  setLastSeen(std::move(exact), std::move(bucket));
}

void LastSeenLabel::setLastSeen(std::optional<QDateTime> exact, std::optional<QString> bucket) {
  const auto text = formatLastSeen(exact, bucket);
  setText(text.value_or(QString()));
  if (text) {
    // Undoes an earlier setFixedSize(0, 0), which pins both minimum and maximum; otherwise a label
    // that was once empty would stay invisible.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    setFixedSize(0, 0);
  }
}

}  // namespace qor
