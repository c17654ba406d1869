/*
 * Settles the pill's colour once, in the constructor, by building the badge style from the given
 * colour or the accent; the tooltip wording is a static function, so it can be read without a
 * pill.
 */
#include "app/core/shell/beta_pill.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"

namespace qor {

BetaPill::BetaPill(std::optional<QColor> color, QWidget* parent)
    : QorTextBox(QStringLiteral("BETA"), QorStyles::badge(color.value_or(QorColors::accent())), parent) {
  setObjectName(QStringLiteral("beta-pill"));
  setToolTip(tooltipText());
}

QString BetaPill::tooltipText() {
  return QStringLiteral(
      "Qorvane Dizuro is in beta and free to use. It will become a paid service later. You will be told at least 30 "
      "days before anything costs money, and nothing is ever charged without you choosing it.");
}

}  // namespace qor
