#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

namespace qor {

// A page's content surface over a moving backdrop: its content on an opaque
// rounded box (QorStyles::surface, the content surface colour with the card's
// border), inset by the card padding unless given another. Text on it keeps the palette's
// contrast whatever moves behind it, and the living background does not
// repaint under it.
class QorSurface : public QWidget {
  Q_OBJECT
 public:
  explicit QorSurface(QWidget* content, std::optional<QMargins> padding = std::nullopt, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_;
};

}  // namespace qor
