#pragma once

#include "app/features/briefing_room/live/briefing_ink.h"
#include "app/features/briefing_room/live/briefing_lights.h"
#include "app/features/briefing_room/live/briefing_live_models.h"
#include "app/features/briefing_room/models/briefing_slides.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What this client knows of the live briefing: who presents, the shared
// board, who has the word and, for a follower, the presenter's deck,
// line-up, ink, lights, laser trail and shown rider. An immutable value: the
// controller replaces it with apply() for every event of the server feed and
// of the briefing channel, one at a time in arrival order.
//
// The channel is open to everyone on it, so apply() only takes the
// presenter's events ("state", "word", "ink", "lights", "laser") while
// somebody presents, and only takes a "state" whose sequence number is
// plausible: a stray or hostile sender cannot paint a deck nobody shows, nor
// freeze followers with a huge number that every later state falls below.
class BriefingLive {
 public:
  // The laser segments kept at most.
  static constexpr int kMaxStrokes = 48;
  // A "state" is taken only with a number below this...
  static constexpr qint64 kSeqLimit = qint64(1) << 31;
  // ...and at most this far ahead of the last one taken.
  static constexpr qint64 kMaxSeqJump = 1000000;

  // The fields copyWith() replaces; none keeps the old value.
  struct Changes {
    std::optional<bool> presenting;
    std::optional<QString> presenterName;
    std::optional<QString> presenterLabel;
    std::optional<QString> presenterRk;
    std::optional<LiveBoard> board;
    std::optional<LiveWord> word;
    std::optional<QList<PenStroke>> strokes;
    std::optional<SlideDeck> deck;
    std::optional<QList<LiveLineupRider>> lineup;
    std::optional<bool> lineupSaved;
    std::optional<qint64> seq;
    std::optional<QDateTime> savedAt;
    std::optional<DeckInk> ink;
    std::optional<LightState> lights;
    std::optional<QString> focusName;
    bool clearWord = false;   // wins over word
    bool clearFocus = false;  // wins over focusName
  };

  // The state before any event: nobody presents, the empty board, no deck.
  static const BriefingLive& initial();

  // The state the briefing's context describes: whether and who presents,
  // the board and when a snapshot was last saved.
  static BriefingLive fromContext(const BriefingContext& context);

  // True for the events after which a presenter sends its full state again
  // at once ("live": another client (re)started, its followers start from a
  // clean slate and would see nothing until the presenter's next change).
  static bool asksForState(const QString& event);

  BriefingLive copyWith(const Changes& changes) const;

  // The state after one event; `now` stamps laser segments (this client's
  // monotonic time) and `wallNow` is the time a "saved" without a time records.
  // An unknown event, or one whose strict fields have the wrong kind, leaves
  // the state as it is.
  BriefingLive apply(const QString& event, const QJsonObject& payload, Micros now, const QDateTime& wallNow) const;

  // The laser segments still visible at `now`, in their order.
  QList<PenStroke> visibleStrokes(Micros now) const;

  bool presenting() const { return presenting_; }
  const std::optional<QString>& presenterName() const { return presenterName_; }
  const std::optional<QString>& presenterLabel() const { return presenterLabel_; }
  const std::optional<QString>& presenterRk() const { return presenterRk_; }
  const LiveBoard& board() const { return board_; }
  const std::optional<LiveWord>& word() const { return word_; }
  const QList<PenStroke>& strokes() const { return strokes_; }
  const std::optional<SlideDeck>& deck() const { return deck_; }
  const std::optional<QList<LiveLineupRider>>& lineup() const { return lineup_; }
  bool lineupSaved() const { return lineupSaved_; }
  qint64 seq() const { return seq_; }
  const std::optional<QDateTime>& savedAt() const { return savedAt_; }
  const DeckInk& ink() const { return ink_; }
  const std::optional<LightState>& lights() const { return lights_; }
  const std::optional<QString>& focusName() const { return focusName_; }

 private:
  BriefingLive applyOrThrow(const QString& event, const QJsonObject& payload, Micros now,
                            const QDateTime& wallNow) const;
  bool takesSeq(qint64 seq) const;

  bool presenting_ = false;
  std::optional<QString> presenterName_;
  std::optional<QString> presenterLabel_;
  std::optional<QString> presenterRk_;
  LiveBoard board_;
  std::optional<LiveWord> word_;
  QList<PenStroke> strokes_;
  std::optional<SlideDeck> deck_;
  std::optional<QList<LiveLineupRider>> lineup_;
  bool lineupSaved_ = true;
  qint64 seq_ = 0;
  std::optional<QDateTime> savedAt_;
  DeckInk ink_;
  std::optional<LightState> lights_;
  std::optional<QString> focusName_;
};

}  // namespace qor
