/*
 * Shows a candidate's feasibility total and, below it, one row for each reason in the score's own
 * order. The widget is filled once in its constructor and has no fields for the candidate or the
 * score, so a changed score needs a new sheet. showFeasibilitySheet() wraps that construction in a
 * modal builder and waits for the sheet to close.
 */
#include "app/features/scouting/widgets/feasibility_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/scouting/widgets/scout_card_parts.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

namespace {

QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  l->setObjectName(key);
  // Ignored makes the layout disregard the text's own width, so a long rider name cannot force the
  // sheet wider.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

}  // namespace

FeasibilitySheet::FeasibilitySheet(const ScoutCandidate& candidate, const FeasibilityScore& score, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("feasibility-sheet"));
  std::vector<Item> rows;
  for (const FeasibilityReason& reason : score.reasons) rows.push_back(makeFactorRow(reason));
  Column{padding(20, 16),
         gap(10),
         textLine(QStringLiteral("Feasibility — ") + candidate.displayName, QorType::font(17, 800), &QorColors::textPrimary,
                  QStringLiteral("feasibility-title")),
         textLine(QStringLiteral("Score ") + QString::number(score.score) + QStringLiteral("/100"), QorType::font(13, 600),
                  &QorColors::textSecondary, QStringLiteral("feasibility-score")),
         Space{4},
         std::move(rows),
         Space{8}}
      .into(this);
}

QCoro::Task<> showFeasibilitySheet(QWidget* context, ScoutCandidate candidate, FeasibilityScore score) {
  // Both records are captured by copy, so the builder does not depend on the caller's objects; the
  // constructor needs its references only while it runs.
  QorModal::Builder builder = [candidate, score](QorModal&) -> QWidget* { return new FeasibilitySheet(candidate, score); };
  co_await showQorSheet(context, std::move(builder));
}

}  // namespace qor
