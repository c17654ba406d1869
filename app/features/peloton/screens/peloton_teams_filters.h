#pragma once

#include "app/core/league/records/peloton_division.h"
#include "app/features/peloton/v2/peloton_teams_directory.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// A chip of a directory filter: primary tint when selected, else the
// surface at 40 % with the subtle border; 12 px bold label.
class DirFilterChip : public QAbstractButton {
  Q_OBJECT
 public:
  DirFilterChip(QString label, bool selected, QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool selected_;
};

// The teams directory's filter panel: chip groups "DIVISION", "STATUS",
// "COMMITMENT" and "SIZE" and a "Clear filters" button
// ("peloton-clear-filters"). A chip shows as selected when its value is the
// filter's value ("All" while none) and sets its value on every tap.
// Chips carry the key "peloton-team-filter-<group>-<value>" ("all" for All).
class TeamsDirectoryFilters : public QWidget {
  Q_OBJECT
 public:
  using Set = std::function<void(std::optional<QString>)>;
  struct Actions {
    Set division, status, commitment, size;
    std::function<void()> clear;
  };

  TeamsDirectoryFilters(const PelotonTeamsSettings& values, const QList<PelotonDivision>& divisions, Actions actions,
                        QWidget* parent = nullptr);
};

}  // namespace qor
