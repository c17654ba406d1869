#pragma once

#include "app/core/theme/qor_text_box_style.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// A small label in a tinted, bordered box, painted with a text-box style.
// The base of the app's chips and pills; the subclasses pick the style.
class QorTextBox : public QWidget {
  Q_OBJECT
 public:
  QorTextBox(const QString& label, QorTextBoxStyle style, QWidget* parent = nullptr);
  // A box whose style is read from `source` each time it paints or measures,
  // so a palette switch shows in it without a rebuild.
  QorTextBox(const QString& label, std::function<QorTextBoxStyle()> source, QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  // The text as it is painted (a tag chip's capitals).
  QString shownText() const { return boxStyle().shownText(label_); }
  QorTextBoxStyle boxStyle() const { return source_ ? source_() : style_; }

  QSize sizeHint() const override { return boxStyle().sizeFor(label_); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QorTextBoxStyle style_;
  std::function<QorTextBoxStyle()> source_;
};

// A label as given, 12 px bold in `color` on the colour at 15 %.
class QorChip : public QorTextBox {
  Q_OBJECT
 public:
  QorChip(const QString& label, const QColor& color, QWidget* parent = nullptr);
  // The same in a colour read from the active palette each time it paints
  // (such as &QorColors::success).
  QorChip(const QString& label, std::function<QColor()> color, QWidget* parent = nullptr);
};

// A label in capitals in a 24 px high box; with a tooltip when one is given.
class QorTagChip : public QorTextBox {
  Q_OBJECT
 public:
  QorTagChip(const QString& label, const QColor& color, const QString& tooltip = {}, QWidget* parent = nullptr);
};

}  // namespace qor
