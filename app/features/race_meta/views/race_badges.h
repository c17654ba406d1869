#pragma once

#include <QWidget>

namespace qor {

// "CAT" and the category as a Roman numeral (I to IV, else decimal digits),
// in the category's colour: 1 error, 2 warning, 3 accent, any other the
// secondary text colour; a tinted fill and border ("category-badge").
class CategoryBadge : public QWidget {
  Q_OBJECT
 public:
  explicit CategoryBadge(qint64 category, QWidget* parent = nullptr);
  static QString text(qint64 category);
  static QColor color(qint64 category);
  qint64 category() const { return category_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qint64 category_;
};

// A race every team must ride: a shield and "OBLIGATORY" in the accent
// colour on an accent tint ("obligatory-badge").
class ObligatoryBadge : public QWidget {
  Q_OBJECT
 public:
  explicit ObligatoryBadge(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
