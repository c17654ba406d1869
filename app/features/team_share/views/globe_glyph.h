#pragma once

#include <QColor>
#include <QWidget>

namespace qor {

// The globe of a public page, struck through while the page is off.
class GlobeGlyph : public QWidget {
  Q_OBJECT
 public:
  GlobeGlyph(bool on, int size, const QColor& color, QWidget* parent = nullptr);
  bool isOn() const { return on_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool on_;
  int size_;
  QColor color_;
};

}  // namespace qor
