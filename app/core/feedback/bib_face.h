#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace qor {

// A white race bib (72 × 56) with four pin holes and its number, split by a
// faint line across the middle.
class BibFace : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 72;
  static constexpr int kHeight = 56;

  explicit BibFace(QString text, QWidget* parent = nullptr);

  QString text() const { return text_; }
  QSize sizeHint() const override { return {kWidth + 12, kHeight + 12}; }

  // Paints a bib with `text` into the 72 × 56 box at `origin`, shadow included.
  static void paint(QPainter& painter, const QPointF& origin, const QString& text, bool shadow = true);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace qor
