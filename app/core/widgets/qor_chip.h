#pragma once

#include "app/core/theme/qor_text_box_style.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace qor {

// A small label in a tinted, bordered box, painted with a text-box style.
// The base of the app's chips and pills; the subclasses pick the style.
class QorTextBox : public QWidget {
  Q_OBJECT
 public:
  QorTextBox(const QString& label, QorTextBoxStyle style, QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  // The text as it is painted (a tag chip's capitals).
  QString shownText() const { return style_.shownText(label_); }
  const QorTextBoxStyle& boxStyle() const { return style_; }

  QSize sizeHint() const override { return style_.sizeFor(label_); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QorTextBoxStyle style_;
};

// A label as given, 12 px bold in `color` on the colour at 15 %.
class QorChip : public QorTextBox {
  Q_OBJECT
 public:
  QorChip(const QString& label, const QColor& color, QWidget* parent = nullptr);
};

// A label in capitals in a 24 px high box; with a tooltip when one is given.
class QorTagChip : public QorTextBox {
  Q_OBJECT
 public:
  QorTagChip(const QString& label, const QColor& color, const QString& tooltip = {}, QWidget* parent = nullptr);
};

}  // namespace qor
