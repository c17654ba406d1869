#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

// A status line: the icon (or a dot) in the colour, then the text in body
// style, at most two lines.
class RlStatusLine : public QWidget {
  Q_OBJECT
 public:
  RlStatusLine(const QString& text, QColor color, std::optional<char16_t> icon = std::nullopt,
               std::optional<QColor> textColor = std::nullopt, QWidget* parent = nullptr);
};

// A text link at least 44 by 44: optional icon, bold label, chevron.
class RlLink : public QWidget {
  Q_OBJECT
 public:
  RlLink(const QString& label, std::function<void()> onPress, std::optional<char16_t> icon = std::nullopt,
         QWidget* parent = nullptr);
  QPushButton* button() const { return button_; }

 private:
  QPushButton* button_;
};

}  // namespace qor
