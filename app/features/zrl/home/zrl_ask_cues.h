#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace qor {

class Animation;
class QorPulse;

// The once-keys of the two ask cues of a round ("zrl_ask:<id>" and
// "zrl_ask:card:<id>"), remembered per user by the moment ledger.
QString zrlAskPulseKey(const QString& eventId);
QString zrlAskArrivalKey(const QString& eventId);

// Makes the answer buttons pulse once, with the ask sound, the first time a
// rider is asked about a round; a rider who answered, or who saw the ask
// before, gets a still child.
class ZrlAskPulse : public QWidget {
  Q_OBJECT
 public:
  ZrlAskPulse(QString eventId, bool asked, QWidget* child, QWidget* parent = nullptr);
  bool pulses() const { return pulse_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString eventId_;
  bool pulse_ = false;
  bool fired_ = false;
};

// Lets the home card fade in and slide down from 16 px above its place over
// 400 ms the first time a rider is asked about a round; still with motion
// reduced, and never again for that round and user.
class ZrlAskArrival : public QorEntranceHost {
  Q_OBJECT
 public:
  static constexpr int kDuration = 400;
  ZrlAskArrival(QString eventId, bool asked, QWidget* child, QWidget* parent = nullptr);
  ~ZrlAskArrival() override;
  bool isArriving() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void frame();

  QString eventId_;
  bool asked_;
  bool checked_ = false;
  std::unique_ptr<Animation> animation_;
};

}  // namespace qor
