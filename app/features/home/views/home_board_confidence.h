#pragma once

#include <QString>
#include <QWidget>

namespace qor {

class BoardConfidenceMeter;

// The desk's board confidence ("home-desk-board"): the meter, without its
// reason, for the own slate while the slate is the desk's team's; nothing
// otherwise. Asks for the slate once when none of the team's is held.
class HomeBoardConfidence : public QWidget {
  Q_OBJECT
 public:
  explicit HomeBoardConfidence(QString teamId, QWidget* parent = nullptr);

  BoardConfidenceMeter* meter() const { return meter_; }
  QSize sizeHint() const override;

 private:
  void follow();

  QString teamId_;
  BoardConfidenceMeter* meter_ = nullptr;
};

}  // namespace qor
