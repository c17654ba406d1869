#pragma once

#include "app/features/briefing_room/live/briefing_live_models.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// How the answers to one quick poll stand. Answers are not messages: every
// client puts its answer into its own presence state on the briefing
// channel, so the tally is a count over everybody present.
struct PollTally {
  QList<int> counts;  // one per option, in option order
  int present = 0;    // presence states on the channel, the presenter included

  // A state counts for an option when its "poll" is the poll's id and its
  // "a" an integer index of an option; any other state only counts as present.
  static PollTally of(const BriefingPoll& poll, const QList<QJsonObject>& presence);
  // What the presenter sees without a channel: nothing answered, only itself present.
  static PollTally empty(const BriefingPoll& poll);

  int answered() const;
  // present less the presenter, held to 0..99.
  int answerers() const;
  // An option's count over the largest count (taken as at least 1): 0..1.
  double share(int index) const;

  bool operator==(const PollTally&) const = default;
};

// The caption of the results: "1 of 2 answered".
QString pollAnsweredCaption(const PollTally& tally);

// A rider's card for answering a poll (key "poll-card"): the question and
// one button per option (keys "poll-answer-0", ...); my answer is filled in
// the team colour with a check. Pressing any option, my answer included,
// calls onAnswer with its index. The poll's texts come from another client
// and are shown as plain text.
class PollCard : public QWidget {
 public:
  PollCard(BriefingPoll poll, std::optional<int> myAnswer, std::function<void(int)> onAnswer, BusPalette palette,
           QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BusPalette palette_;
};

// The presenter's view of the answers (key "poll-results"): how many of the
// riders present answered, a "Close poll" button (key "poll-close") and a
// bar per option (keys "poll-bar-0", ...) filled to its share of the largest count.
class PollResults : public QWidget {
 public:
  PollResults(BriefingPoll poll, PollTally tally, std::function<void()> onClose, BusPalette palette,
              QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BusPalette palette_;
};

// One result bar: 12 px high, corners of 4, the team colour over a white track.
class PollBar : public QWidget {
 public:
  PollBar(double fraction, QColor colour, QWidget* parent = nullptr);
  double fraction() const { return fraction_; }
  QSize sizeHint() const override { return {120, 12}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_;
  QColor colour_;
};

}  // namespace qor
