#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace qor {

enum class QorGlanceTone { neutral, good, attention, problem };

// The colour of a tone: primary text, success, warning, error.
QColor toneColor(QorGlanceTone tone);

struct QorGlanceItem {
  char16_t icon = 0;  // a Material icon code point
  QString label;
  QString value;
  QorGlanceTone tone = QorGlanceTone::neutral;
  std::function<void()> onTap;  // none: the tile is not a tap target
  QString key;
};

// One glance tile: icon, value over label, tinted by its tone; a tap target
// with a chevron when the item has a tap action.
class GlanceTile : public QWidget {
  Q_OBJECT
 public:
  explicit GlanceTile(QorGlanceItem item, QWidget* parent = nullptr);

  const QorGlanceItem& item() const { return item_; }
  QColor iconColor() const;
  QColor valueColor() const;
  QColor borderColor() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QorGlanceItem item_;
};

// A strip of glance tiles with an optional title: as many columns as items
// (up to six) from 900 px, three from 560 px, two below that.
class QorGlanceStrip : public QWidget {
  Q_OBJECT
 public:
  explicit QorGlanceStrip(std::vector<QorGlanceItem> items, const QString& title = {}, QWidget* parent = nullptr);

  static int columnsFor(int width, int itemCount);
  static int tileWidthFor(int width, int columns);
  const std::vector<GlanceTile*>& tiles() const { return tiles_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int titleHeight() const;
  int layoutTiles(int width, bool apply) const;

  QString title_;
  std::vector<GlanceTile*> tiles_;
};

}  // namespace qor
