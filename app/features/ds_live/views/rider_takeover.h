#pragma once

#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/motion/animation.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QKeyEvent;
class QPushButton;

namespace qor {

// The answer a key of the rider's live view gives: R roger, N negative,
// typed without Meta, Control or Alt. A held key's repeats answer nothing,
// so one press is one answer.
std::optional<RaceCallAnswer> riderAnswerForKey(const QKeyEvent& event);

class LiveOverpaint;
class LiveRaceController;

// Answers the viewer's open call (nothing without one); a failure shows its
// text in a snack bar on `page` while the page is there, and the call stays
// open to be answered again. A second answer to a call whose answer is on
// its way sends nothing.
QCoro::Task<> answerOpenCall(QPointer<LiveRaceController> controller, RaceCallAnswer answer, QPointer<QWidget> page);

// A call's headline: its text after the last " — ", all of it without one.
QString takeoverHeadline(const QString& callText);

// The large card that comes up in the rider's live view when a call meant
// for him arrives, answered with one tap (or R / N in the view). It slides
// in and glows twice for every new call, grows and shrinks as calls come
// and go; its buttons stay as they are while an answer is on its way.
class Takeover : public QWidget {
 public:
  using AnswerAction = std::function<void(RaceCallAnswer)>;
  static constexpr std::chrono::milliseconds kEntry{1200};
  static constexpr std::chrono::milliseconds kResize{250};

  Takeover(AnswerAction onAnswer, bool compact, QWidget* parent = nullptr);

  // On every rebuild of the view: the open call for the viewer, or none.
  void setCall(const std::optional<RaceCallEvent>& call);
  const std::optional<RaceCallEvent>& call() const { return call_; }

  // The entry's linear value, 0..1 (1 once it ended or never ran).
  double entryValue() const { return entry_.linearProgress(); }
  // The share of its full height the card shows now.
  double heightShare() const;
  // Opacity (and the slide's remaining share) and the glow at entry value v.
  static double appearAt(double v);
  static double glowAt(double v);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Card;

  void onEntryFrame();
  void placeCard();
  int fullHeight() const;
  void sendAnswer(RaceCallAnswer answer);

  AnswerAction onAnswer_;
  bool compact_;
  std::optional<RaceCallEvent> call_;
  std::optional<QString> shownId_;
  Card* card_;
  LiveOverpaint* effect_ = nullptr;
  Animation entry_;
  Animation resize_;
  double heightFrom_ = 0;
  double heightTo_ = 0;
};

}  // namespace qor
