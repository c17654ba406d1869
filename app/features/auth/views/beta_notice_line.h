#pragma once

#include <QWidget>

class QDialog;

namespace qor {

// "Free during beta · ..." and a "What does this mean?" link that explains it in a dialog.
class BetaNoticeLine : public QWidget {
  Q_OBJECT
 public:
  explicit BetaNoticeLine(QWidget* parent = nullptr);

  // The explanation dialog, opened without blocking (tests read it).
  QDialog* openExplanation();
};

}  // namespace qor
