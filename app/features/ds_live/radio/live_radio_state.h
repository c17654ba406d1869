#pragma once

#include "app/core/lineups/race_role.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qor {

// One person's place on the team radio.
enum class RadioState { notLinked, offRadio, onRadio, muted, deafened };
// Whose voice a sender is.
enum class RadioSenderRole { ds, roadCaptain };

struct RadioMemberState {
  RadioState state = RadioState::offRadio;
  bool onAir = false;
  bool oneToOne = false;  // in the "Radio 1:1" room

  static RadioMemberState offRadioState() { return {}; }
  bool operator==(const RadioMemberState&) const = default;
};

// Someone whose voice counts for the on-air band: the directeur sportif or the road captain.
struct RadioSender {
  QString name;
  RadioSenderRole role = RadioSenderRole::ds;
  bool me = false;

  // "ds:<name>" or "roadCaptain:<name>".
  QString key() const;
  // "You are on air", "DS on air", "Road captain on air".
  QString onAirLine() const;
  bool operator==(const RadioSender& o) const { return key() == o.key() && me == o.me; }
};
size_t qHash(const RadioSender& sender, size_t seed = 0);

// Who is on air, since when on the controller's tick clock.
struct OnAirState {
  std::optional<RadioSender> sender;
  Micros since{0};

  static OnAirState none() { return {}; }
  bool operator==(const OnAirState&) const = default;
};

// The cockpit's radio: each roster rider's radio state, the senders now
// speaking, the directeur sportif's own state.
struct LiveRadioState {
  QHash<QString, RadioMemberState> members;  // by rider key, one a roster rider
  QList<RadioSender> senders;
  std::optional<RadioMemberState> ds;
  bool dsIsMe = false;
  bool speakingLive = false;  // the radio is live and tracks speaking
  bool live = false;          // from the bot, live
  std::optional<QDateTime> updatedAt;
  bool available = false;  // there is radio data at all

  static LiveRadioState empty() { return {}; }

  std::optional<RadioMemberState> of(const QString& rk) const;
  // Riders in a voice room, whatever their on-air flag.
  int onAirCount() const;
  // "Live", "No radio data", "updated just now", "updated 12 min ago".
  QString freshness(const QDateTime& now) const;
  // The directeur sportif among the members who ride for nobody: the user
  // when one is, else the best placed (on radio, muted, deafened, then the
  // rest; the 1:1 room after all of them), the earliest on a tie.
  static std::pair<RadioMemberState, bool> pickDs(const QList<std::pair<RadioMemberState, bool>>& pairs);

  bool operator==(const LiveRadioState&) const = default;
};

}  // namespace qor
