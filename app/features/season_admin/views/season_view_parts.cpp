#include "app/features/season_admin/views/season_view_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"

namespace qor {

QorStateText* seasonParagraph(const QString& text, const QFont& font, std::function<QColor()> color,
                              const QString& key) {
  auto* t = new QorStateText;
  if (!key.isEmpty()) t->setObjectName(key);
  t->setText(text);
  t->setTextFont(font);
  t->setColor(std::move(color));
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

QorStateText* seasonSectionHeader(const QString& text, const QString& key) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return seasonParagraph(text, font, &QorColors::textMuted, key);
}

}  // namespace qor
