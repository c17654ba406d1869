#pragma once

#include "app/core/utils/rider_specialty.h"

#include <QWidget>

class QPainter;
class QRectF;

namespace qor {

// A small rounded tag with a specialty's icon and label in its colour, on
// the colour at 16 % with a 45 % border. 20 px high, 16 px when dense.
class SpecialtyBadge : public QWidget {
  Q_OBJECT
 public:
  explicit SpecialtyBadge(RiderSpecialty specialty, bool dense = false, QWidget* parent = nullptr);

  // A badge for a recognised stored word, else an empty element of zero size.
  static QWidget* fromSql(const QString& word, bool dense = false, QWidget* parent = nullptr);

  RiderSpecialty specialty() const { return specialty_; }
  bool isDense() const { return dense_; }
  QString label() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // The badge's size and look painted into `box`, for painted rows that
  // hold no widget per rider.
  static QSize sizeFor(RiderSpecialty specialty, bool dense);
  static void paint(QPainter& painter, const QRectF& box, RiderSpecialty specialty, bool dense);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RiderSpecialty specialty_;
  bool dense_;
};

// An 18 x 18 circle in the specialty colour at 18 % with a 1 px border at
// 50 % and the specialty icon.
class SpecialtyIconChip : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSize = 18;

  explicit SpecialtyIconChip(RiderSpecialty specialty, int iconSize = 12, QWidget* parent = nullptr);

  RiderSpecialty specialty() const { return specialty_; }
  QSize sizeHint() const override { return {kSize, kSize}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RiderSpecialty specialty_;
  int iconSize_;
};

// The chip's look painted into `box` (painted rows draw it without a widget).
void paintSpecialtyChip(QPainter& painter, const QRectF& box, RiderSpecialty specialty, int iconSize);

}  // namespace qor
