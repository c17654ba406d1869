#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

// A page title: the kicker in capitals in the primary colour over the
// heading, and an optional trailing view at the right, bottom-aligned.
class RlPageTitle : public QWidget {
  Q_OBJECT
 public:
  RlPageTitle(const QString& heading, const QString& kicker, QWidget* trailing = nullptr, QWidget* parent = nullptr);
};

// A full-width outlined answer button ("I can", "I can't"): filled in its
// answer colour while selected, marked selected for assistive technology,
// and keeping its filled look while disabled.
class RlAnswerButton : public QWidget {
  Q_OBJECT
 public:
  RlAnswerButton(const QString& label, char16_t icon, const QColor& answerColor, bool selected, bool onDark,
                 std::function<void()> onPress, QWidget* parent = nullptr);
  QPushButton* button() const { return button_; }

 private:
  QPushButton* button_;
};

}  // namespace qor
