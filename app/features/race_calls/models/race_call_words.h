#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// Whom a call goes to. The order is the wire order of the members' indexes.
enum class RaceCallTargetKind { rider, role, all, none };

// "RaceCallTargetKind.rider", ... (for log lines).
QString raceCallTargetKindText(RaceCallTargetKind kind);

// One word of the closed call vocabulary.
struct RaceCallWord {
  QString key;    // what the backend stores and broadcasts
  QString label;  // upper-case display label
  QList<RaceCallTargetKind> targets;
  QString hint;
  std::optional<QString> letter;  // the call pads' shortcut, lower case
  bool shift = false;             // the shortcut is typed with Shift

  bool allows(RaceCallTargetKind kind) const { return targets.contains(kind); }
};

// The 23 words, in the order the pads show them.
const QList<RaceCallWord>& raceCallWords();
// The word whose key is exactly `key`.
std::optional<RaceCallWord> raceCallWord(const QString& key);
// The words a pad offers for one target kind (never "handover").
QList<RaceCallWord> raceCallWordsFor(RaceCallTargetKind kind);
// The word a typed (already lower-cased) letter picks for a target kind.
std::optional<RaceCallWord> raceCallWordForKey(const QString& letter, RaceCallTargetKind kind, bool shift);
// The plural word of a role key ("climber" -> "CLIMBERS").
QString raceCallRoleWord(const QString& roleKey);
// The one-line text riders read for a call.
QString raceCallText(const QString& callKey, const std::optional<QString>& riderName,
                     const std::optional<QString>& roleKey, RaceCallTargetKind kind, const QStringList& names = {});

// Unicode code points of `text` (a surrogate pair counts once).
qsizetype raceCallCodePoints(const QString& text);
// `text` within `budget` code points, cut only between characters a reader
// sees, so an emoji, a flag or an accented letter is kept or dropped whole.
QString raceCallCut(const QString& text, qsizetype budget);

}  // namespace qor
