#pragma once

#include "app/core/widgets/qor_state_text.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include <optional>

namespace qor {

// How long ago a rider was last seen: the exact time when there is one, else
// the coarse bucket's words; an empty element of zero size when neither
// gives a text. Painted as plain text in the caption size and the muted
// colour of the moment unless a font and colour are given.
class LastSeenLabel : public QorStateText {
  Q_OBJECT
 public:
  explicit LastSeenLabel(std::optional<QDateTime> exact, std::optional<QString> bucket, QWidget* parent = nullptr,
                         std::optional<QFont> font = std::nullopt, std::optional<QColor> color = std::nullopt);

  void setLastSeen(std::optional<QDateTime> exact, std::optional<QString> bucket);
  bool isEmptyElement() const { return text().isEmpty(); }

 private:
  bool themeColour_;
};

}  // namespace qor
