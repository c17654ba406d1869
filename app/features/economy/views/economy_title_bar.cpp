/*
 * Draws a bar with a painted title on the left and real button widgets on the right. The title is
 * not a child widget, so the layout knows nothing of it; paintEvent() works out the free room from
 * the buttons' positions and shortens the title to fit. A theme change recolours the buttons and
 * repaints the rest.
 */
#include "app/features/economy/views/economy_title_bar.h"

#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_page.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

namespace qor {

namespace {
constexpr int kBarHeight = 56;
}  // namespace

EconomyTitleBar::EconomyTitleBar(QString title, std::vector<Action> actions, QWidget* parent)
    : QWidget(parent), title_(std::move(title)) {
  setObjectName(QStringLiteral("economy-title-bar"));
  setAccessibleName(title_);
  setFixedHeight(kBarHeight);
  // The ignored width keeps the bar from forcing its page wider.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  using namespace ui;
  std::vector<Item> buttons;
  for (Action& action : actions) {
    auto* button = new QorIconButton(action.icon, QorSize::iconLg, QorColors::textPrimary(), action.tooltip);
    button->setObjectName(action.key);
    button->setToolTip(action.tooltip);
    // The callback is moved out of the constructor's own copy of the actions and lives in the
    // connection. An empty one makes the button do nothing.
    connect(button, &QorIconButton::clicked, this, [run = std::move(action.onPressed)] {
      if (run) run();
    });
    buttons.push_back(Item(button));
  }
  Row{padding(0, 0, QorSpace::s8, 0), gap(QorSpace::s4), Stretch{}, std::move(buttons)}.into(this);
  // The icons take the new palette's text colour; the title reads it as it paints.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    // The buttons hold a colour value given at construction, so they must be handed the new one; a
    // repaint alone would leave them in the old palette.
    for (QorIconButton* button : findChildren<QorIconButton*>(Qt::FindDirectChildrenOnly))
      button->setColor(QorColors::textPrimary());
    update();
  });
}

QSize EconomyTitleBar::sizeHint() const {
  return {QWidget::sizeHint().width(), kBarHeight};
}

void EconomyTitleBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::contentSurface());
  const QorTextStyle style = QorType::headingStyle(QorColors::textPrimary());
  p.setFont(style.font);
  p.setPen(style.color);
  int end = width();
  // Finds the left edge of the leftmost visible button; with none the title may use the whole
  // width. For a bar 400 wide with that button at x = 340, the text ends 60 plus the s8 gap before
  // the right edge.
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) end = std::min(end, child->x());
  const QRect textRect = rect().adjusted(QorPage::gutterOf(this), 0, -(width() - end) - QorSpace::s8, 0);
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(title_, Qt::ElideRight, textRect.width()));
  p.setPen(QPen(QorColors::borderSubtle(), QorSize::hairline));
  p.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace qor
