#pragma once

#include "app/core/models/season_division.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// A row of division chips that scrolls sideways: an optional all chip
// ("division-all", standing for no division), then one chip per division
// ("division-<id>"). Tapping a chip that is not selected reports its id;
// the selected one does nothing. No divisions: nothing.
class DivisionSelector : public QWidget {
  Q_OBJECT
 public:
  using OnSelected = std::function<void(std::optional<QString>)>;
  DivisionSelector(QList<SeasonDivision> divisions, std::optional<QString> selected, OnSelected onSelected,
                   std::optional<QString> allLabel = std::nullopt, QWidget* parent = nullptr);

  const std::optional<QString>& selected() const { return selected_; }

 private:
  std::optional<QString> selected_;
};

// Three chips' worth of placeholder bars ("Loading divisions").
QWidget* divisionSelectorSkeleton();

}  // namespace qor
