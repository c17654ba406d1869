/*
 * Builds a page heading with a kicker above it, and an answer button whose look follows a selected
 * flag fixed at construction. Both widgets are put together once in their constructors and offer
 * no setters, so a changed answer needs a new button. The button turns its answer colour into a
 * button tone and reports clicks through the callback it was given.
 */
#include "app/features/home/views/rl_page_title.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/home/views/home_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Matches by exact equality with the palette colours, so a slightly different shade or another
// opacity falls through to accent.
QorButtonTone toneFor(const QColor& color) {
  if (color == QorColors::success()) return QorButtonTone::success;
  if (color == QorColors::error()) return QorButtonTone::danger;
  if (color == QorColors::warning()) return QorButtonTone::warning;
  return QorButtonTone::accent;
}

}  // namespace

RlPageTitle::RlPageTitle(const QString& heading, const QString& kicker, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  QFont kickerFont = QorType::bodyStyle(std::nullopt, 800).font;
  kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  auto* top = homeLabel(kicker.toUpper(), QorTextStyle{kickerFont, QorColors::primary(), {}}, this, false);
  top->setObjectName(QStringLiteral("rl-page-kicker"));
  auto* title = homeLabel(heading, QorType::headingStyle(QorColors::textPrimary(), 800), this);
  title->setObjectName(QStringLiteral("rl-page-heading"));
  auto* column = Column{top, title}.widget(this);
  // The column takes all spare width, which pushes the trailing widget to the right edge.
  if (trailing) {
    Row{gap(QorSpace::s8), grow(column, 1), align(trailing, Qt::AlignBottom)}.into(this);
  } else {
    Row{grow(column, 1)}.into(this);
  }
}

RlAnswerButton::RlAnswerButton(const QString& label, char16_t icon, const QColor& answerColor, bool selected,
                               bool onDark, std::function<void()> onPress, QWidget* parent)
    : QWidget(parent) {
  button_ = new QPushButton(label, this);
  button_->setMinimumHeight(QorSize::tapTarget);
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button_->setCheckable(true);
  button_->setChecked(selected);  // read out as selected
  QColor ink;
  if (selected) {
    qorSetButtonKind(button_, QorButtonKind::filled);
    ink = QorColors::onPrimary();
  } else {
    qorSetButtonKind(button_, QorButtonKind::outlined);
    ink = onDark ? QColor(255, 255, 255, 199) : QorColors::textSecondary();
    // Only the outlined look dims its icon when there is no callback: an alpha of 199 of 255,
    // about 0.78, drops to about 0.39. A selected button keeps its full ink.
    if (!onPress) ink.setAlphaF(ink.alphaF() * 0.5);
  }
  setMaterialButtonIcon(button_, icon, 18, ink);
  // An empty callback is what disables the button. It has to be tested before the connect below
  // moves it away.
  button_->setEnabled(static_cast<bool>(onPress));
  // The chosen answer is filled in its colour, through the button tone of that colour.
  if (selected) qorSetButtonTone(button_, toneFor(answerColor));
  // A checkable button has already flipped its state when clicked arrives, so the handler first
  // puts the fixed state back. The callback runs last, and nothing here touches the button after
  // it.
  connect(button_, &QPushButton::clicked, this, [this, selected, onPress = std::move(onPress)] {
    button_->setChecked(selected);  // the answer decides, not the click
    if (onPress) onPress();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(button_);
}

}  // namespace qor
