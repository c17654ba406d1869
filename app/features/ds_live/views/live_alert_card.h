#pragma once

#include "app/features/ds_live/models/live_alert.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/motion/animation.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

class LiveEntryAnimation;
class LiveOverpaint;
class LiveRaceController;
class QorTextLine;

// The line an alert card shows once its suggested call went out: "Called "
// and the call's text, then the latest answer ("ROGER Mira" in the success
// colour, "NEGATIVE Jon" in the error colour) or "waiting" in the warning
// colour while nobody answered.
class CalledLine : public QWidget {
 public:
  // `answers`: oldest first.
  CalledLine(const QString& text, const QList<RaceCallAck>& answers, QWidget* parent = nullptr);
  QString calledText() const;
  const QString& statusText() const { return status_; }
  const QColor& statusColor() const { return color_; }

 private:
  QString status_;
  QColor color_;
  QorTextLine* called_;
};

// The outlined button of an alert's suggested call: a call symbol and the
// call's line in the alert's colour at 70 % around the primary text.
class LiveSuggestButton : public QAbstractButton {
 public:
  LiveSuggestButton(const QString& label, const QColor& tone, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {44, 36}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

 private:
  QColor tone_;
};

struct LiveAlertCardOptions {
  bool fresh = false;      // arrived live: may slide in and flash
  bool enterHint = false;  // the suggestion mentions Enter
  bool compact = false;    // tighter padding
  std::function<void(const LiveAlert&)> onSuggest;
};

// One alert of the live engine in its severity's colour: its symbol, text,
// time and detail, and its suggested call as a button until that call went
// out, then the call with its answers. A fresh alert slides in over 300 ms
// and, when critical, flashes twice; a backfilled one, or any while motion
// is reduced, shows in place at once.
class LiveAlertCard : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kCrossFade{250};

  LiveAlertCard(LiveAlert alert, LiveRaceController& controller, LiveAlertCardOptions options = {},
                QWidget* parent = nullptr);
  ~LiveAlertCard() override;

  const LiveAlert& alert() const { return alert_; }
  // The call sent for the alert's suggestion while the feed still holds it.
  std::optional<RaceCallEvent> calledCall() const;

  // The entry: its linear value (0..1 over 1200 ms) and what it draws.
  double entryValue() const;
  double shownOpacity() const;
  double shownShift() const;
  double shownGlow() const;

  // hh:mm:ss of the alert's local time.
  static QString timeText(const QDateTime& at);

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void onController();
  void showCallState(bool fade);
  void onEntryFrame();
  QWidget* suggestRow();

  LiveAlert alert_;
  QPointer<LiveRaceController> controller_;
  LiveAlertCardOptions options_;
  QColor tone_;
  std::unique_ptr<LiveEntryAnimation> entry_;
  LiveOverpaint* effect_ = nullptr;
  QWidget* callHost_ = nullptr;
  QWidget* callForm_ = nullptr;
  LiveSuggestButton* suggest_ = nullptr;
  std::optional<QString> shownCallId_;
  QList<RaceCallAck> shownAnswers_;
  bool callStateShown_ = false;
  Animation fade_;
  LiveOverpaint* fadeEffect_ = nullptr;
};

// The symbol of an alert kind (a Material icon code point).
char16_t liveAlertSymbol(LiveAlertKind kind);

}  // namespace qor
