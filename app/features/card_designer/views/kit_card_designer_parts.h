#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class QorStateText;

// The pieces the card designer is made of. Every colour is read from the
// active palette as it paints, so a palette switch needs no rebuild.

// A choice tile: a card preview in a 96 px box over the label and a short
// description, 132 wide on the surface, bordered in the accent when selected.
class DesignerTile : public QAbstractButton {
  Q_OBJECT
 public:
  DesignerTile(QWidget* preview, const QString& label, const QString& description, bool selected, const QString& key,
               QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One segment of a segmented control or of the variant switch: its label
// centred, filled with the accent when selected.
class DesignerSegment : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Look { segment, variant, tab, wideTab };
  DesignerSegment(const QString& label, bool selected, Look look, const QString& key, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

// The rounded box around segments: fully rounded, bordered; `fill` paints
// the background colour inside (the variant switch), else nothing.
class DesignerSegmentFrame : public QWidget {
  Q_OBJECT
 public:
  DesignerSegmentFrame(bool fill, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool fill_;
};

// A panel on the surface colour with a subtle border and a corner radius;
// with `tint` set, filled with that colour at 8 % and bordered at 40 %.
class DesignerPanel : public QWidget {
  Q_OBJECT
 public:
  DesignerPanel(int radius, std::function<QColor()> tint = {}, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int radius_;
  std::function<QColor()> tint_;
};

// A 28 x 28 square of a colour, rounded 6 with a border.
class DesignerSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit DesignerSwatch(QColor color, QWidget* parent = nullptr);
  const QColor& color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

// A horizontal rule of 1 px in the subtle border colour, centred in `height`.
class DesignerRule : public QWidget {
  Q_OBJECT
 public:
  DesignerRule(int height, bool vertical = false, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool vertical_;
};

// A Material glyph in a colour read as it paints.
class DesignerGlyph : public QWidget {
  Q_OBJECT
 public:
  DesignerGlyph(char16_t codepoint, int size, std::function<QColor()> color, bool outlined = false,
                QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char16_t codepoint_;
  int size_;
  std::function<QColor()> color_;
  bool outlined_;
};

// Plain text in a font and a palette colour; wraps unless `oneLine`.
QorStateText* designerText(const QString& text, const QFont& font, std::function<QColor()> color,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, const QString& key = {});

}  // namespace qor
