/*
 * Each factory returns a new widget and passes no separate parent argument, so putting it into a
 * layout or under a parent, and with that its lifetime, is up to the caller.
 */
#include "app/core/feedback/qor_micro.h"

#include "app/core/feedback/qor_morph.h"
#include "app/core/feedback/qor_pop.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/feedback/qor_tick.h"

namespace qor {

QorTick* QorMicro::tick(QColor color, int size) {
  return new QorTick(std::move(color), size);
}

QorSaved* QorMicro::saved(QWidget* child, int counter, QString label) {
  return new QorSaved(child, counter, std::move(label));
}

QorPop* QorMicro::pop(QWidget* child, QVariant value, bool popOnMount) {
  return new QorPop(child, std::move(value), popOnMount);
}

QorMorph* QorMicro::morph(bool flag, QWidget* whenFalse, QWidget* whenTrue) {
  return new QorMorph(flag, whenFalse, whenTrue);
}

}  // namespace qor
