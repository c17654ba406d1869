/*
 * Draws a page's top bar and a variant with a title, a Save button and a spinner. The save bar
 * builds its row inside the base bar's padding, and setState() then switches between button and
 * spinner.
 */
#include "app/core/widgets/qor_app_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace qor {

QorAppBar::QorAppBar(QWidget* content, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  Column{padding(QorSpace::s16, QorSpace::s8), content}.into(this);
}

void QorAppBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::surface());
  p.setPen(QorColors::borderSubtle());
  // The border is drawn on the last pixel row inside the widget, over the fill.
  p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

QorSaveBar::QorSaveBar(const QString& title, const Keys& keys, QWidget* parent)
    : QorSaveBar(new QWidget, title, keys, parent) {}

// The base bar receives the row while it is still empty; its layout is filled afterwards. The
// title's stretch of 1 takes the spare width and keeps the button at the far end.
QorSaveBar::QorSaveBar(QWidget* row, const QString& title, const Keys& keys, QWidget* parent) : QorAppBar(row, parent) {
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(qorParagraph(title, QorType::headingStyle().font, &QorColors::textPrimary, keys.title), 1);
  save_ = qorButton(QStringLiteral("Save"), keys.save, QorButtonKind::filled);
  line->addWidget(save_);
  spinner_ = new QorSpinner(22);
  spinner_->setObjectName(keys.spinner);
  spinner_->hide();
  line->addWidget(spinner_);
}

// Button and spinner are never both shown: offered and saving shows the spinner, offered alone the
// button, and not offered hides both whatever the other flags say.
void QorSaveBar::setState(bool offered, bool saving, bool canSave) {
  save_->setVisible(offered && !saving);
  spinner_->setVisible(offered && saving);
  save_->setEnabled(!saving && canSave);
}

}  // namespace qor
