/*
 * A function-local static list, built on first use, backs all four methods; its last element is
 * the top, and enter() removes before it appends, so an owner never appears twice.
 */
#include "app/features/race_calls/controllers/deck_press_focus.h"

#include <QList>

namespace qor {

namespace {

QList<const void*>& stack() {
  static QList<const void*> owners;
  return owners;
}

}  // namespace

void DeckPressFocus::enter(const void* owner) {
  stack().removeAll(owner);
  stack().append(owner);
}

void DeckPressFocus::leave(const void* owner) {
  stack().removeAll(owner);
}

bool DeckPressFocus::has(const void* owner) {
  return !stack().isEmpty() && stack().last() == owner;
}

int DeckPressFocus::size() {
  return static_cast<int>(stack().size());
}

}  // namespace qor
