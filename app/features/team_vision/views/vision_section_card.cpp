/*
 * Composes the icon, the title and the text of one section into a row, and paints the card
 * background behind those children in paintEvent.
 */
#include "app/features/team_vision/views/vision_section_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor {

VisionSectionCard::VisionSectionCard(const VisionSection& section, const QString& text, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("team-vision-") + section.key);
  auto* icon = new QorIconGlyph(section.icon, 24, QorColors::accent());
  // An empty text turns the second label into the prompt. The same isEmpty() test picks the muted
  // colour, the italics and the prompt itself below, so the three have to change together.
  QorTextStyle body = QorType::bodyStyle(text.isEmpty() ? QorColors::textMuted() : QorColors::textSecondary());
  body.font.setItalic(text.isEmpty());
  Row{padding(QorSpace::s16), gap(QorSpace::s12), align(icon, Qt::AlignTop),
      grow(Column{gap(QorSpace::s4), qorFlowLabel(section.title, QorType::bodyStyle(QorColors::textPrimary(), 700)),
                  qorFlowLabel(text.isEmpty() ? section.prompt : text, body, QStringLiteral("team-vision-text-") + section.key)})}
      .into(this);
}

void VisionSectionCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QorStyles::card().paint(painter, rect());
}

}  // namespace qor
