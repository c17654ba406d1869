#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/team_identity/team_identity.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QSlider;

namespace qor {

// A label row of the designer: a semi-bold title and an optional value at
// its right in the muted text colour.
class DesignerLabel : public QWidget {
  Q_OBJECT

 public:
  explicit DesignerLabel(const QString& title, const std::optional<QString>& value = std::nullopt,
                         QWidget* parent = nullptr);

  QString title() const;
  // Empty when the row has no value.
  QString value() const;
  void setValue(const QString& value);

 private:
  QLabel* title_ = nullptr;
  QLabel* value_ = nullptr;
};

// A pill of the designer: a choice, input or action chip with an optional
// leading drawing (a colour avatar, a palette strip). The widget keeps the
// 44 px tap height; the pill is drawn centred in it. The label is drawn as
// given; the button text (what assistive technology reads) has "&" doubled
// so that outside text never turns into a mnemonic.
class DesignerChip : public QAbstractButton {
  Q_OBJECT

 public:
  using LeadingPaint = std::function<void(QPainter&, const QRectF&)>;

  DesignerChip(const QString& label, bool selected, QWidget* parent = nullptr);
  // A drawing of `leadingSize` before the label.
  void setLeading(QSize leadingSize, LeadingPaint paint);

  const QString& label() const { return label_; }
  bool isSelected() const { return isChecked(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  QString label_;
  QSize leadingSize_;
  LeadingPaint leading_;
};

// Round swatches of the identity's palette slots (tertiary and quaternary
// only when set), after an optional none pill; calls back with the pick.
class PaletteRow : public QWidget {
  Q_OBJECT

 public:
  PaletteRow(const QString& keyPrefix, const TeamIdentity& identity, std::optional<PaletteSlot> selected,
             std::function<void(std::optional<PaletteSlot>)> onPick,
             const std::optional<QString>& noneLabel = std::nullopt, QWidget* parent = nullptr);
};

// A labelled slider over [min, max] in `divisions` steps with optional snap
// chips; the slider and the chips call back with raw values.
class SnapSlider : public QWidget {
  Q_OBJECT

 public:
  using Snap = QPair<double, QString>;
  SnapSlider(const QString& keyPrefix, const QString& label, double value, double min, double max, int divisions,
             std::function<QString(double)> format, QList<Snap> snaps, std::function<void(double)> onChanged,
             QWidget* parent = nullptr);

  // Shows another value without calling back: the owner uses it while the
  // user drags, so that the slider under the pointer is not rebuilt.
  void setValue(double value);
  double value() const { return value_; }
  // Whether the user holds the slider's handle.
  bool isDragging() const;
  QSlider* slider() const { return slider_; }

 private:
  int positionOf(double value) const;

  QString keyPrefix_;
  double value_;
  double min_;
  double max_;
  int divisions_;
  std::function<QString(double)> format_;
  QList<Snap> snaps_;
  std::function<void(double)> onChanged_;
  DesignerLabel* label_ = nullptr;
  QSlider* slider_ = nullptr;
  QList<DesignerChip*> chips_;
  bool showing_ = false;
};

// A 32 x 16 box of equal hard-edged bands, one per colour.
class PaletteStrip : public QWidget {
  Q_OBJECT

 public:
  explicit PaletteStrip(QList<QColor> colors, QWidget* parent = nullptr);

  const QList<QColor>& colors() const { return colors_; }
  // The strip drawn into any box (chips draw it in their leading place).
  static void paint(QPainter& p, const QRectF& box, const QList<QColor>& colors);

  QSize sizeHint() const override { return {32, 16}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QColor> colors_;
};

// The identity's kit as three front swatches (l, m, s) over "Card · row · swatch".
class KitV3SmallSizes : public QWidget {
  Q_OBJECT

 public:
  explicit KitV3SmallSizes(const TeamIdentity& identity, QWidget* parent = nullptr);
};

}  // namespace qor
