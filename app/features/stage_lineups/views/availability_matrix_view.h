#pragma once

#include "app/core/lineups/availability_matrix.h"

#include <QWidget>

#include <functional>

namespace qor {

// The team's availability as a card ("availability-matrix"): a row per
// rider ("matrix-rider-<id>", with the staff's condition under the name), a
// 44-pixel column per coming stage and a legend. Stateless: a new matrix is
// a new view. With `onRiderTap` every row is tappable and the line under the
// heading says so.
class AvailabilityMatrixView : public QWidget {
  Q_OBJECT
 public:
  using RiderTap = std::function<void(const MatrixRider&)>;
  explicit AvailabilityMatrixView(AvailabilityMatrix matrix, RiderTap onRiderTap = {}, QWidget* parent = nullptr);

  // The line under the heading for a matrix and whether rows are tappable.
  static QString leadLine(const AvailabilityMatrix& matrix, bool tappable);
  // A cell's tooltip: the status label, with the rider's note in quotes.
  static QString cellTooltip(const std::optional<MatrixCell>& cell);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AvailabilityMatrix matrix_;
};

// One 44 x 44 cell: the status icon centred, an accent dot at its top right
// when the rider left a note, the tooltip of cellTooltip.
class MatrixCellView : public QWidget {
  Q_OBJECT
 public:
  explicit MatrixCellView(std::optional<MatrixCell> cell, QWidget* parent = nullptr);
  StageAvailability status() const { return cell_ ? cell_->status : StageAvailability::unknown; }
  bool hasNoteDot() const { return cell_ && cell_->note.has_value(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<MatrixCell> cell_;
};

}  // namespace qor
