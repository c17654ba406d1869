#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace qor {

// A Material icon standing on its own line of a sign-in page (the opened
// mail, the failure mark), in a colour of the active palette.
class AuthIcon : public QWidget {
  Q_OBJECT
 public:
  AuthIcon(char16_t codepoint, int size, std::function<QColor()> color, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char16_t codepoint_;
  int size_;
  std::function<QColor()> color_;
};

// The Material code points the pages use.
inline constexpr char16_t kIconOpenedMail = 0xe151;  // "drafts"
inline constexpr char16_t kIconError = 0xe000;       // "error"

}  // namespace qor
