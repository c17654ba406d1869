#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace qor {

// A push button of the house kinds in a tone of its own (approve on the
// success colour, a spending action on the accent or the warning colour, a
// reject text button in the error colour), with an optional leading icon
// glyph. While busy it shows a small progress ring instead of its label.
class ToneButton : public QAbstractButton {
  Q_OBJECT
 public:
  struct Look {
    QorButtonKind kind = QorButtonKind::filled;
    QColor tone{};                   // the fill (filled) or the label (text, outlined)
    std::optional<QColor> onTone{};  // the label on a fill; the palette's on-primary colour when none
    char16_t icon = 0;
    int iconSize = 18;
  };

  ToneButton(const QString& label, Look look, QWidget* parent = nullptr);

  void setBusy(bool busy);
  bool isBusy() const { return busy_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QorButtonStyle buttonStyle() const;

  Look look_;
  QWidget* ring_ = nullptr;
  bool busy_ = false;
  bool hovered_ = false;
};

}  // namespace qor
