#include "app/features/race_calls/models/race_call_words.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace qor {

namespace {

using K = RaceCallTargetKind;

const QString kDash = QStringLiteral(" \u2014 ");
constexpr qsizetype kLine = 60;

RaceCallWord word(const char* key, const char* label, QList<K> targets, const char* hint, const char* letter = nullptr,
                  bool shift = false) {
  RaceCallWord w{QString::fromUtf8(key), QString::fromUtf8(label),
                 std::move(targets),     QString::fromUtf8(hint),
                 std::nullopt,           shift};
  if (letter) w.letter = QString::fromLatin1(letter);
  return w;
}

QString keyLabel(const QString& key) {
  QString out = key.toUpper();
  out.replace(QLatin1Char('_'), QLatin1Char(' '));
  return out;
}

}  // namespace

QString raceCallTargetKindText(RaceCallTargetKind kind) {
  static const char* names[] = {"rider", "role", "all", "none"};
  return QStringLiteral("RaceCallTargetKind.") + QString::fromLatin1(names[static_cast<int>(kind)]);
}

const QList<RaceCallWord>& raceCallWords() {
  static const QList<RaceCallWord> words{
      word("follow", "FOLLOW", {K::rider, K::role}, "Get on that wheel / go with the move", "f"),
      word("cover", "COVER", {K::rider, K::role}, "Close the gap / mark the attacker", "c"),
      word("go", "GO", {K::rider, K::role}, "Attack now", "g"),
      word("sit_in", "SIT IN", {K::rider, K::role}, "Stop working, stay in the wheels", "s"),
      word("lead_out", "LEAD OUT", {K::rider}, "Start the lead-out for the sprinter", "l"),
      word("pull", "PULL", {K::rider}, "Take a turn on the front", "p"),
      word("move_up", "MOVE UP", {K::rider}, "Get to the front of the group", "m"),
      word("bottle", "BOTTLE", {K::rider}, "Eat / drink now", "b"),
      word("power_up", "POWER-UP", {K::rider}, "Use your power-up now", "u"),
      word("easy", "EASY", {K::rider, K::all}, "Ease off, save it", "e"),
      word("get_ready", "GET READY", {K::role}, "Your effort is coming \u2014 get ready"),
      word("pace", "PACE", {K::role}, "Set the pace on the front"),
      word("attack", "ATTACK", {K::all}, "Attack now, everyone", "a", true),
      word("regroup", "REGROUP", {K::all}, "Come back together", "r", true),
      word("crash", "CRASH", {K::all}, "Crash \u2014 safety first", "x", true),
      word("hold", "HOLD", {K::all}, "Hold your position"),
      word("sprint", "SPRINT", {K::all}, "Sprint now"),
      word("chase", "CHASE", {K::all}, "Chase the move down"),
      word("tempo", "TEMPO", {K::all}, "Ride a steady tempo"),
      word("protect", "PROTECT", {K::all}, "Keep the leader safe and out of the wind"),
      word("status", "STATUS", {K::all}, "Check in \u2014 answer ROGER"),
      word("cancel", "CANCEL", {K::all}, "Take back your last call"),
      word("handover", "HAS THE CALL", {K::none, K::rider}, "I have the call"),
  };
  return words;
}

std::optional<RaceCallWord> raceCallWord(const QString& key) {
  for (const RaceCallWord& w : raceCallWords())
    if (w.key == key) return w;
  return std::nullopt;
}

QList<RaceCallWord> raceCallWordsFor(RaceCallTargetKind kind) {
  QList<RaceCallWord> out;
  for (const RaceCallWord& w : raceCallWords())
    if (w.key != u"handover" && w.allows(kind)) out.append(w);
  return out;
}

std::optional<RaceCallWord> raceCallWordForKey(const QString& letter, RaceCallTargetKind kind, bool shift) {
  for (const RaceCallWord& w : raceCallWordsFor(kind))
    if (w.letter && *w.letter == letter && w.shift == shift) return w;
  return std::nullopt;
}

QString raceCallRoleWord(const QString& roleKey) {
  static const QHash<QString, QString> words{
      {QStringLiteral("sprinter"), QStringLiteral("SPRINTERS")},
      {QStringLiteral("climber"), QStringLiteral("CLIMBERS")},
      {QStringLiteral("rouleur"), QStringLiteral("ROULEURS")},
      {QStringLiteral("domestique"), QStringLiteral("DOMESTIQUES")},
      {QStringLiteral("breakaway"), QStringLiteral("BREAKAWAY")},
      {QStringLiteral("leader"), QStringLiteral("LEADER")},
      {QStringLiteral("road_captain"), QStringLiteral("ROAD CAPTAIN")},
      {QStringLiteral("free"), QStringLiteral("FREE")},
  };
  return words.value(roleKey, keyLabel(roleKey));
}

QString raceCallText(const QString& callKey, const std::optional<QString>& riderName,
                     const std::optional<QString>& roleKey, RaceCallTargetKind kind, const QStringList& names) {
  const std::optional<RaceCallWord> w = raceCallWord(callKey);
  const QString label = w ? w->label : keyLabel(callKey);
  if (callKey == u"handover") return raceCallCut(QStringLiteral("\U0001F4FB Someone (rider) has the call"), kLine);
  if (callKey == u"cancel") return QStringLiteral("CANCEL") + kDash + QStringLiteral("last call");
  if (kind == K::all || kind == K::none) {
    if (callKey == u"protect")
      return raceCallCut(QStringLiteral("ALL") + kDash + QStringLiteral("PROTECT THE LEADER"), kLine);
    return QStringLiteral("ALL") + kDash + label;
  }
  if (kind == K::role) {
    const QString roleWord = raceCallRoleWord(roleKey.value_or(QString()));
    QString longForm = roleWord;
    if (!names.isEmpty()) longForm += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    longForm += kDash + label;
    if (raceCallCodePoints(longForm) <= kLine) return longForm;
    return roleWord + kDash + label;
  }
  const qsizetype budget = std::clamp<qsizetype>(57 - raceCallCodePoints(label), 1, kLine);
  return raceCallCut(riderName.value_or(QStringLiteral("Rider")), budget).toUpper() + kDash + label;
}

qsizetype raceCallCodePoints(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

QString raceCallCut(const QString& text, qsizetype budget) {
  if (raceCallCodePoints(text) <= budget) return text;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  qsizetype kept = 0;
  qsizetype used = 0;
  for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
    used += raceCallCodePoints(text.mid(kept, end - kept));
    if (used > budget) break;
    kept = end;
  }
  return text.left(kept);
}

}  // namespace qor
