/*
 * Builds themed push buttons and swaps their content for a spinner and back. The swap keeps its
 * state on the button itself: label and icon wait in dynamic properties, and the named ring child
 * is what marks the button as busy. Callers therefore need nothing but the button pointer to
 * toggle it.
 */
#include "app/features/qualification/views/qual_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_spinner.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVariant>

namespace qor {

namespace {

constexpr int kRingSize = 16;
const char* const kLabelProperty = "qualButtonLabel";
const char* const kIconProperty = "qualButtonIcon";

// The colour the kit draws the label in: the on-fill colour of a filled
// button, the tone itself on the others.
QColor labelColor(QorButtonKind kind, QorButtonTone tone) {
  return QorStyles::button(kind).toned(qorButtonToneColor(tone)).foreground;
}

}  // namespace

QPushButton* qualButton(const QString& label, QorButtonKind kind, QorButtonTone tone, char16_t icon, int iconSize) {
  auto* button = new QPushButton(label);
  qorSetButtonKind(button, kind);
  qorSetButtonTone(button, tone);
  // Set explicitly because setQualButtonBusy empties the text, which would otherwise be the name a
  // screen reader gets.
  button->setAccessibleName(label);
  button->setCursor(Qt::PointingHandCursor);
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  if (icon) setMaterialButtonIcon(button, icon, iconSize, labelColor(kind, tone));
  return button;
}

void setQualButtonBusy(QPushButton* button, bool busy) {
  if (!button) return;
  auto* ring = button->findChild<QorProgressRing*>(QStringLiteral("tone-button-ring"), Qt::FindDirectChildrenOnly);
  // Repeated calls with the same state stop here; a second busy call would otherwise save the
  // emptied text over the real label.
  if (busy == (ring != nullptr)) return;
  if (busy) {
    // Hold the button at its labelled size so the row does not jump.
    button->setFixedSize(button->size().expandedTo(button->sizeHint()));
    button->setProperty(kLabelProperty, button->text());
    button->setProperty(kIconProperty, button->icon());
    button->setText(QString());
    button->setIcon(QIcon());
    ring = new QorProgressRing(kRingSize, 2, labelColor(qorButtonKind(button), qorButtonTone(button)), button);
    ring->setObjectName(QStringLiteral("tone-button-ring"));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ring, 0, Qt::AlignCenter);
    ring->show();
  } else {
    // Deleting a layout leaves its widgets alive, so the ring goes separately; a layout left
    // behind would keep the next busy call from installing its own.
    delete button->layout();
    delete ring;
    button->setText(button->property(kLabelProperty).toString());
    button->setIcon(button->property(kIconProperty).value<QIcon>());
    // Lifts both limits that setFixedSize had set, so the size follows the label again.
    button->setMinimumSize(0, 0);
    button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

}  // namespace qor
