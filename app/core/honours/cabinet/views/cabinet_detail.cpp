/*
 * Builds the content of the cabinet's detail card, choosing by the number of trophies between a
 * single trophy's sheet and a headed stack sheet. The widget is returned without a parent, so the
 * caller has to take ownership.
 */
#include "app/core/honours/cabinet/views/cabinet_detail.h"

#include "app/core/honours/trophy_api.h"
#include "app/core/honours/views/trophy_detail_sheet.h"
#include "app/core/honours/views/trophy_stack_sheet.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

QWidget* cabinetDetailContent(const TrophyStack& stack, const std::function<QColor(const Trophy&)>& plinthOf,
                              const QHash<QString, QStringList>& winners) {
  // Must precede the calls of first() below; the caller gets an empty widget, not null.
  if (stack.trophies.isEmpty()) return new QWidget;
  // An empty function gives an invalid colour, which the single sheet receives as no colour and
  // the stack sheet as it is.
  const QColor plinth = plinthOf ? plinthOf(stack.first()) : QColor();
  if (stack.size() == 1)
    return new TrophyDetailSheet(stack.first(), plinth.isValid() ? std::optional<QColor>(plinth) : std::nullopt,
                                 TrophyApi::instance(), /*showArt=*/false);
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("cabinet-detail-stack"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* heading = qorFlowLabel(stack.label(), QorType::headingStyle(QorColors::textPrimary()),
                               QStringLiteral("cabinet-detail-title"));
  heading->setContentsMargins(0, 0, 44, 8);  // clear of the card's close button
  column->addWidget(heading);
  // The layout belongs to box, so the heading and the sheet become its children and are deleted
  // with it.
  column->addWidget(new TrophyStackSheet(stack, plinth, winners, TrophyApi::instance()));
  return box;
}

}  // namespace qor
