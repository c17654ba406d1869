#pragma once

#include <QWidget>

class QVBoxLayout;

namespace qor {

// The three mail pop-up switches (contracts, results, team) of this device
// ("mail-popups-card"), for the settings screen's "Mail & Discord" section.
// It follows MailPopupPrefs: asks it to load once, and rebuilds on every change.
class MailPopupsCard : public QWidget {
  Q_OBJECT
 public:
  explicit MailPopupsCard(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void build();
  QVBoxLayout* rows_ = nullptr;
};

}  // namespace qor
