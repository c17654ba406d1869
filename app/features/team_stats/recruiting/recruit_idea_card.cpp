/*
 * Gathers the rows of one idea in a list and sets them in a single column: the match line, then
 * either the candidates or a sentence that nobody fits. The hero form adds a caption and title
 * above, a note below, and a TaCard around the whole. The body is only passed through to the
 * candidate rows, which call it on clicks.
 */
#include "app/features/team_stats/recruiting/recruit_idea_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/recruiting/recruiting_texts.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kHeroIcon = 20;

}  // namespace

RecruitIdeaCard::RecruitIdeaCard(RecruitingBody* body, RecruitIdea idea, int index, bool hero,
                                 const RecruitIdeaContext& context, QWidget* parent)
    : QWidget(parent), idea_(std::move(idea)), hero_(hero) {
  using namespace ui;
  // The hero's name does not contain its role, so a lookup by role key finds only the other cards.
  setObjectName(hero ? QStringLiteral("recruiting-hero") : QStringLiteral("recruit-idea-") + squadRoleKey(idea_.role));

  std::vector<Item> rows;
  if (hero) {
    auto* icon = new TaGlyph(squadRoleIcon(idea_.role).codePoint, kHeroIcon, &QorColors::warning);
    // The index is printed as given, so it has to count from 1: index 1 with a count of 3 reads
    // "Idea 1 of 3 · biggest gap".
    const QString caption = QStringLiteral("Idea %1 of %2 · biggest gap").arg(index).arg(context.count);
    rows.push_back(Row{gap(QorSpace::s8), icon,
                       grow(taCaption(caption, &QorColors::warning, QStringLiteral("recruit-idea-caption")))}
                       .widget(nullptr));
    rows.push_back(qorFlowLabel(recruitIdeaTitle(idea_.role), QorType::headingStyle(),
                                QStringLiteral("recruit-idea-title")));
  }
  // Uses the idea's own match count, which is separate from the number of candidate rows below.
  rows.push_back(taSmall(recruitMatchLine(idea_.matches, context.squad, context.leagueTime), {}, std::nullopt,
                         QStringLiteral("recruit-idea-matches")));
  if (idea_.candidates.isEmpty()) {
    rows.push_back(taSmall(QStringLiteral("Nobody on the market fits yet. Your watchlist is checked first."), {},
                           std::nullopt, QStringLiteral("recruit-idea-nobody")));
  } else {
    std::vector<Item> candidates;
    // Each row takes its candidate by value and so does not depend on this card's list.
    for (const RecruitCandidate& c : idea_.candidates) candidates.push_back(new RecruitCandidateRow(body, c, context.rules));
    rows.push_back(Column{candidates}.widget(nullptr));
  }
  if (hero)
    rows.push_back(taSmall(QStringLiteral("Only the rider can accept an offer or a move."), &QorColors::textMuted,
                           std::nullopt, QStringLiteral("recruit-idea-note")));

  QWidget* content = Column{gap(QorSpace::s12), rows}.widget(nullptr);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(hero ? static_cast<QWidget*>(new TaCard(content, true)) : content);
}

}  // namespace qor
