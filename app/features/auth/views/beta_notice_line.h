#pragma once

#include <QWidget>

class QDialog;
class QPushButton;

namespace qor {

// "Free during beta · ..." and a "What does this mean?" link that explains it in a dialog.
class BetaNoticeLine : public QWidget {
  Q_OBJECT
 public:
  explicit BetaNoticeLine(QWidget* parent = nullptr);

  // "What does this mean?"
  QPushButton* moreButton() const { return more_; }
  // The explanation dialog, opened without blocking (tests read it).
  QDialog* openExplanation();

 private:
  QPushButton* more_;
};

}  // namespace qor
