// Stand-ins for the stage page's briefing and favourites until those
// sections are built: a quiet line each, so the page lays out whole.
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/stage_page/views/stage_sections.h"

#include <QLabel>

namespace qor {

QWidget* makeStageBriefingView(const StagePageData&, QWidget* parent) {
  auto* label = qorPlainLabel(QStringLiteral("No briefing yet."), QorType::bodyStyle(), QStringLiteral("stage-briefing"));
  label->setParent(parent);
  return label;
}

QWidget* makeStageFavouritesCard(const Stage&, const std::optional<RouteFacts>&, const std::optional<QString>&,
                                 QWidget* parent) {
  auto* label = qorPlainLabel(QString(), QorType::bodyStyle(), QStringLiteral("stage-favourites"));
  label->setParent(parent);
  label->hide();
  return label;
}

}  // namespace qor
