#pragma once

#include "app/core/rider/squad_rules.h"

#include <QWidget>

#include <functional>

namespace qor {

// One gap of the AI scout's analysis: its icon in a tinted 34 px circle
// (the specialty's colour, muted for a gap without one), its title and
// detail and, only for a gap that names a specialty, "Find candidates"
// ("ai-scout-find-" + the specialty's stored word), which hands the
// specialty to `onFind`. The card is "ai-scout-gap".
class AiScoutGapCard : public QWidget {
  Q_OBJECT
 public:
  AiScoutGapCard(SquadGap gap, std::function<void(RiderSpecialty)> onFind, QWidget* parent = nullptr);

  const SquadGap& gap() const { return gap_; }
  char16_t icon() const;
  QColor color() const;

 private:
  SquadGap gap_;
};

}  // namespace qor
