/*
 * Frames the review panel as a card with a caption and the team's name, and wires the panel's
 * staff actions to the base class. Constructing the section starts the load; the base then calls
 * build() for a fresh card whenever a review is put on screen.
 */
#include "app/features/race_review/views/stage_review_section.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_surface.h"
#include "app/features/race_review/views/race_review_panel.h"
#include "app/features/race_review/views/review_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLayout>

namespace qor {

namespace {
constexpr char16_t kChecklist = 0xe6b1;
}

StageReviewSection::StageReviewSection(const QString& stageId, QWidget* parent)
    : ReviewHost(QStringLiteral("StageReviewSection"), false, parent) {
  layout()->setContentsMargins(0, QorSpace::s16, 0, 0);
  // Called here and not in the base constructor, so that build() already resolves to this class
  // whenever the review arrives.
  setKey(stageId);
}

QWidget* StageReviewSection::build(const RaceReview& review) {
  using namespace ui;
  RaceReviewPanel::Actions actions;
  actions.editDebrief = [this] { editDebrief(); };
  // An unset action means no button in the panel. openResults stays unset here, and sendDebrief is
  // set only while a mail sheet exists.
  if (canSend()) actions.sendDebrief = [this] { sendDebrief(); };
  QFont caption = QorType::font(11, 700);
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* content = Column{gap(QorSpace::s4),
                         Row{gap(QorSpace::s6), new QorIconGlyph(kChecklist, 16, QorColors::textMuted()),
                             grow(reviewText(QStringLiteral("YOUR TEAM'S REVIEW"), caption, &QorColors::textSecondary))},
                         reviewText(review.teamName, QorType::headingStyle().font, &QorColors::textPrimary,
                                    QStringLiteral("stage-review-team")),
                         Space{QorSpace::s8 - QorSpace::s4},
                         new RaceReviewPanel(review, actions, false)}
                      .widget();
  auto* card = new QorSurface(content);
  card->setObjectName(QStringLiteral("stage-review-section"));
  return card;
}

}  // namespace qor
