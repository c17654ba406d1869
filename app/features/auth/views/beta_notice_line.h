#pragma once

#include <QWidget>

class QPushButton;

namespace qor {

class QorModal;

// "Free during beta · ..." and a "What does this mean?" link that explains
// it in the app's dialog, inside the window.
class BetaNoticeLine : public QWidget {
  Q_OBJECT
 public:
  explicit BetaNoticeLine(QWidget* parent = nullptr);

  // "What does this mean?"
  QPushButton* moreButton() const { return more_; }
  // Opens the explanation dialog over the window without blocking; returns its layer.
  QorModal* openExplanation();

 private:
  QPushButton* more_;
};

}  // namespace qor
