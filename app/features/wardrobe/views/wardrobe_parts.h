#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace qor {

// The wardrobe's cards (the info panel and the strip): padding 16, the
// surface colour, a subtle border, corner radius 16.
class WardrobeCard : public QWidget {
 public:
  explicit WardrobeCard(QWidget* content, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The rounded box the rack hangs in: a vertical gradient from the light
// surface through the surface (at 0.8) to the background, a subtle border.
class WardrobeRackBox : public QWidget {
 public:
  explicit WardrobeRackBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A small label pill: the text in the caption style and the pill's colour
// on a tint of it (alpha 0.14) with a border of it (alpha 0.5).
class WardrobePill : public QWidget {
 public:
  WardrobePill(QString label, QColor color, const QString& key, QWidget* parent = nullptr);
  const QString& label() const { return label_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QColor color_;
};

}  // namespace qor
