/*
 * Keeps the colours in a dynamic property on the hero widget, so any widget can carry them and Qt
 * itself sends the change event that isHeroHeaderGroundChange recognises.
 */
#include "app/core/feedback/hero_header_ground.h"

#include <QDynamicPropertyChangeEvent>
#include <QVariant>
#include <QWidget>

namespace qor {

namespace {
constexpr char kProperty[] = "qorHeroHeaderGround";
}  // namespace

void setHeroHeaderGround(QWidget* hero, const QList<QColor>& colors) {
  // Naming the same colours again sends no event.
  if (!hero || heroHeaderGround(hero) == colors) return;
  hero->setProperty(kProperty, QVariant::fromValue(colors));
}

QList<QColor> heroHeaderGround(const QWidget* hero) {
  return hero ? hero->property(kProperty).value<QList<QColor>>() : QList<QColor>();
}

bool isHeroHeaderGroundChange(const QEvent* event) {
  return event && event->type() == QEvent::DynamicPropertyChange &&
         static_cast<const QDynamicPropertyChangeEvent*>(event)->propertyName() == kProperty;
}

}  // namespace qor
