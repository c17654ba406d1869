#pragma once

#include "app/features/briefing_room/scene/bus_palette.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class MagnetBoard;
class SlideDeck;
struct BriefingData;
struct BriefingExtras;

// The live row's countdown: "Start in mm:ss" below an hour, "Start in
// h:mm:ss" from an hour up to 24 hours before, "Dizuro now" from the start
// up to two hours after it; none further away.
std::optional<QString> briefingCountdownLabel(const QDateTime& start, const QDateTime& now);

// The countdown as a pill that rebuilds every second on the app clock; it
// shows nothing while there is no text, and takes the team colour once
// less than 15 minutes are left.
class CountdownChip : public QWidget {
 public:
  CountdownChip(QDateTime start, std::function<QDateTime()> now, BusPalette palette, QWidget* parent = nullptr);

  const std::optional<QString>& text() const { return text_; }
  bool soon() const { return soon_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void refresh();

  QDateTime start_;
  std::function<QDateTime()> now_;
  BusPalette palette_;
  std::optional<QString> text_;
  bool soon_ = false;
  TimerHandle tick_;
};

// The debrief mail's text: the race, the result and the best riders, the
// plan against what happened for the first eight starters, and the DS's
// notes from the deck; at most 1000 characters.
QString debriefMailText(const BriefingData& data, const BriefingExtras& extras, const SlideDeck& deck,
                        const MagnetBoard& board);

}  // namespace qor
