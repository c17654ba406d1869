/*
 * Builds a fixed "Estimated" badge with its explanation as a tooltip, and a row that puts such a
 * badge before a note. Style and texts are set once, in the constructors.
 */
#include "app/core/widgets/estimated_label.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"

#include <QHBoxLayout>

namespace qor {

namespace {
// Called for each new label, so the font and colours are those current at its construction.
QorTextBoxStyle estimatedStyle() {
  QorTextBoxStyle s;
  s.font = QorType::font(12, 600);
  s.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
  s.text = QorColors::textMuted();
  s.fill = Qt::transparent;
  s.border = QorColors::border();
  s.radius = QorRadius::xs;
  s.padding = QMargins(QorSpace::s6, 1, QorSpace::s6, 1);
  return s;
}
}  // namespace

EstimatedLabel::EstimatedLabel(const QString& explanation, QWidget* parent)
    : QorTextBox(QStringLiteral("Estimated"), estimatedStyle(), parent) {
  setObjectName(QStringLiteral("estimated-label"));
  setToolTip(explanation);
}

EstimatedNote::EstimatedNote(const QString& note, const QString& explanation, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s8);
  // Top alignment keeps the badge at its own height beside the start of the note when the note is
  // taller.
  row->addWidget(new EstimatedLabel(explanation, this), 0, Qt::AlignTop);
  auto* text = new QorStateText(this);
  text->setObjectName(QStringLiteral("estimated-note"));
  text->setTextFont(QorType::font(12));
  text->setColor(QorColors::textMuted());
  text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  text->setText(note);
  row->addWidget(text, 1);
}

}  // namespace qor
