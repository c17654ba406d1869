/*
 * Builds the whole card in its constructor from one readiness record: a title, an explanation,
 * then an icon and a text for each line. It keeps no reference to the record, so new readiness
 * needs a new card.
 */
#include "app/features/league_entry/views/readiness_lines_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

namespace {}  // namespace

ReadinessLinesCard::ReadinessLinesCard(const LeagueReadiness& readiness, QWidget* parent)
    : EntryCard(QStringLiteral("jl-readiness"), parent) {
  add(title(QStringLiteral("How League-ready is your team?")));
  add(body(QStringLiteral("What the League will ask of you, from your team today. Nothing here stops you asking to "
                          "join.")),
      6);
  // The index ties three things together: the line's text, its lineMet() answer and the row's
  // object name, which counts from 0, so the first row is "jl-readiness-0".
  for (int i = 0; i < readiness.lines.size(); ++i) {
    const bool met = readiness.lineMet(i);
    auto* icon = new QorIconGlyph(met ? materialicon::checkCircle : materialicon::infoOutline, 18,
                                  met ? QorColors::success() : QorColors::textSecondary());
    icon->setObjectName(met ? QStringLiteral("jl-readiness-met") : QStringLiteral("jl-readiness-info"));
    auto* text = new QorStateText;
    text->setText(readiness.lines.at(i));
    text->setTextFont(QorType::font(14));
    text->setColor(QorColors::textPrimary());
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("jl-readiness-") + QString::number(i));
    using namespace ui;
    // The icon is held at the top so that it stays beside the first line when a long text wraps.
    Row{gap(10), padding(0, 4), align(icon, Qt::AlignTop), grow(text)}.into(row);
    add(row, i == 0 ? 8 : 0);
  }
}

}  // namespace qor
