#pragma once

#include "app/core/theme/qor_theme.h"

#include <QProxyStyle>

namespace qor {

// The app's look for the standard controls, over Fusion (which follows the
// application palette on every platform): filled, rounded text fields with
// an accent outline when focused; accent-filled rounded push buttons with
// roomy padding; thin dividers. Everything else is Fusion's.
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
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
  void polish(QWidget* widget) override;
  using QProxyStyle::polish;

 private:
  void drawButtonBevel(const QStyleOption* option, QPainter* painter) const;
  void drawInputPanel(const QStyleOption* option, QPainter* painter) const;

  QorStyleSettings settings_;
};

}  // namespace qor
