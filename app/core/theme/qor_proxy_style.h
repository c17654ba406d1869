#pragma once

#include "app/core/theme/qor_theme.h"

#include <QProxyStyle>

namespace qor {

// The app's look for the standard controls, over Fusion (which follows the
// application palette on every platform), drawn with the style structs of
// its settings: push buttons of the three kinds (qorSetButtonKind; a flat
// button is a text button), each at least the tap target high; filled,
// rounded text fields with an accent outline when focused, and drop-down
// fields (combo boxes that are not editable) in the same panel with a chevron; thin rounded
// scroll bars without arrow buttons; a rounded accent focus ring; thin
// dividers; tooltips on the palette's raised surface. Everything else is
// Fusion's.
//
// Two behaviours belong to every control it draws, so they live here too:
// Return and Enter press a focused push button (as Space does), in dialogs
// or not; and a tooltip is always plain text, so that a name or message
// from outside never renders as mark-up or loads an image.
class QorProxyStyle : public QProxyStyle {
  Q_OBJECT
 public:
  explicit QorProxyStyle(QorStyleSettings settings);

  const QorStyleSettings& settings() const { return settings_; }
  // Takes new settings and repaints every widget.
  void setSettings(QorStyleSettings settings);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  // The button style a push button is drawn with.
  QorButtonStyle buttonStyle(const QStyleOption* option, const QWidget* widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QorButtonStyle& kindStyle(const QStyleOption* option, const QWidget* widget) const;
  void drawScrollBar(const QStyleOptionComplex* option, QPainter* painter) const;
  void drawDropDown(const QStyleOptionComplex* option, QPainter* painter) const;
  void polishToolTip(QWidget* tip) const;

  QorStyleSettings settings_;
};

}  // namespace qor
