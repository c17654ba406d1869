#pragma once

#include "app/core/theme/material_icon.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace qor {

// The boxes of the join screen: the surface colour with 12 px corners and a
// 1 px border in a colour read from the palette at each paint (so a palette
// change needs no rebuild).
class JoinBox : public QWidget {
  Q_OBJECT
 public:
  using Tone = std::function<QColor()>;
  explicit JoinBox(Tone border, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Tone border_;
};

// A material icon glyph of one size in a colour read at paint time.
class JoinIcon : public QWidget {
  Q_OBJECT
 public:
  JoinIcon(char16_t codepoint, int size, JoinBox::Tone color, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char16_t codepoint_;
  int size_;
  JoinBox::Tone color_;
};

namespace joinglyph {
inline constexpr char16_t cloudOff = materialicon::cloudOff;
inline constexpr char16_t groupAdd = 0xe7f0;
inline constexpr char16_t unreadMail = 0xe159;
inline constexpr char16_t hourglass = materialicon::hourglass;
}  // namespace joinglyph

}  // namespace qor
