#pragma once

#include "app/core/theme/qor_theme.h"

#include <QProxyStyle>

namespace qor {

// The app's look for the standard controls, over Fusion (which follows the
// application palette on every platform), drawn with the style structs of
// its settings: push buttons of the three kinds (qorSetButtonKind; a flat
// button is a text button), each at least the tap target high; filled,
// rounded text fields with an accent outline when focused; thin rounded
// scroll bars without arrow buttons; a rounded accent focus ring; thin
// dividers. Everything else is Fusion's.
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
  using QProxyStyle::polish;

  // The button style a push button is drawn with.
  QorButtonStyle buttonStyle(const QStyleOption* option, const QWidget* widget) const;

 private:
  void drawScrollBar(const QStyleOptionComplex* option, QPainter* painter) const;

  QorStyleSettings settings_;
};

}  // namespace qor
