#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace qor {

// The lock of the WTRL texts.
inline constexpr char16_t taLockIcon = 0xe897;

// A Material icon (the outlined form where one is installed) in a square of
// its size, in a colour read from the palette as it paints (the muted text
// colour unless told); not read by screen readers.
class TaGlyph : public QWidget {
  Q_OBJECT
 public:
  TaGlyph(char16_t icon, int size, std::function<QColor()> color = {}, QWidget* parent = nullptr);
  char16_t icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char16_t icon_;
  int size_;
  std::function<QColor()> color_;
};

}  // namespace qor
