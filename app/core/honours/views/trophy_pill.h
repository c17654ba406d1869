#pragma once

#include "app/core/honours/trophy.h"

#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace qor {

// A small pill of the honours views: a leading mark (an icon, a metal disc)
// and a label cut with "…", on the light surface with a subtle border.
class TrophyPill : public QWidget {
  Q_OBJECT
 public:
  // Paints the mark into its square; returns the square's side.
  struct Mark {
    int side = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
  };
  TrophyPill(Mark leading, QString label, const QString& key, QWidget* parent = nullptr);

  // A 14 px Material icon in the secondary text colour.
  static Mark icon(char16_t codepoint, int size = 14);
  // A 12 px disc in the metal's light, dark and darkest tones.
  static Mark metalDisc(TrophyMetal metal);
  // Paints that disc into `rect` (the tally uses it too).
  static void paintMetalDisc(QPainter& p, const QRectF& rect, TrophyMetal metal);

  const QString& label() const { return label_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Mark leading_;
  QString label_;
};

}  // namespace qor
