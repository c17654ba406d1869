/*
 * Turns the backend's journey answer into plain records, so that the screen needs no JSON of its
 * own. Journey::fromJson works down from the object to its tracks and from there to chapters and
 * steps. An entry that cannot be identified is left out of its list, while a text or list of the
 * wrong type throws RecordFormatError up through the whole chain, so no half-read journey is
 * returned. Steps are also matched against JourneyContent, which supplies the chapter when the
 * answer gives none.
 */
#include "app/features/journey/models/journey_records.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/journey/models/journey_content.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// Journey counts are small; anything beyond an int is no count at all.
std::optional<int> intOf(const QJsonValue& value) {
  const std::optional<qint64> v = readIntTruncating(value);
  // The range is checked before the cast, since narrowing a larger qint64 would yield an unrelated
  // number. A count of 3000000000 lies above the int maximum of 2147483647, so it becomes no value
  // and the caller's fallback applies.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*v);
}

// A text, or nothing when absent or null; another type fails the answer.
std::optional<QString> optionalText(const QJsonObject& o, const char* field) {
  const QJsonValue v = o.value(QLatin1String(field));
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isString()) throw RecordFormatError(QStringLiteral("fn_my_journey: %1 is no text").arg(QLatin1String(field)));
  return v.toString();
}

// An absent or null list counts as empty, so callers can loop over the result directly. Another
// type throws; the elements themselves are left for the caller to check.
QJsonArray optionalList(const QJsonObject& o, const char* field) {
  const QJsonValue v = o.value(QLatin1String(field));
  if (v.isUndefined() || v.isNull()) return {};
  if (!v.isArray()) throw RecordFormatError(QStringLiteral("fn_my_journey: %1 is no list").arg(QLatin1String(field)));
  return v.toArray();
}

}  // namespace

// The match is exact, so "Done" with a capital reads as open. A status this client does not know
// therefore leaves the step open, and the screen may still offer its action.
JourneyStatus parseJourneyStatus(const QJsonValue& value) {
  const QString t = value.toString();
  if (!value.isString()) return JourneyStatus::open;
  if (t == u"done") return JourneyStatus::done;
  if (t == u"next") return JourneyStatus::next;
  if (t == u"locked") return JourneyStatus::locked;
  if (t == u"soon") return JourneyStatus::soon;
  if (t == u"skipped") return JourneyStatus::skipped;
  return JourneyStatus::open;
}

QString journeyStatusLabel(JourneyStatus status) {
  // The switch has no default, so a compiler that checks enum switches can point out a member
  // without a label. The return after it covers a value outside the enum.
  switch (status) {
    case JourneyStatus::done: return QStringLiteral("Done");
    case JourneyStatus::next: return QStringLiteral("Next");
    case JourneyStatus::open: return QStringLiteral("Open");
    case JourneyStatus::locked: return QStringLiteral("Locked");
    case JourneyStatus::soon: return QStringLiteral("Coming soon");
    case JourneyStatus::skipped: return QStringLiteral("Skipped");
  }
  return QStringLiteral("Open");
}

std::optional<JourneyAction> JourneyAction::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value(QStringLiteral("kind")).isString()) return std::nullopt;
  JourneyAction a;
  a.kind = o.value(QStringLiteral("kind")).toString();
  const QJsonValue route = o.value(QStringLiteral("route"));
  // A route that is no text leaves the action without one but keeps the action, because the Zwift
  // dialog kind works without a route.
  if (route.isString()) a.route = route.toString();
  return a;
}

std::optional<JourneyStep> JourneyStep::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value(QStringLiteral("key")).isString()) return std::nullopt;
  const QString key = o.value(QStringLiteral("key")).toString();
  const JourneyStepContent* content = JourneyContent::step(key);
  // The client shows only the steps it has texts for.
  if (!content) return std::nullopt;
  JourneyStep s;
  s.key = key;
  // The backend's chapter wins over the one in the client's content. stepsOf() groups by this
  // value, so it decides on which chapter card the step appears.
  s.chapter = intOf(o.value(QStringLiteral("chapter"))).value_or(content->chapter);
  s.order = intOf(o.value(QStringLiteral("order"))).value_or(0);
  s.optional = readStrictBool(o.value(QStringLiteral("optional")));
  s.status = parseJourneyStatus(o.value(QStringLiteral("status")));
  s.achievedAt = readDateTime(o.value(QStringLiteral("achieved_at")));
  // Without a progress object both numbers stay empty, which keeps "no progress given" distinct
  // from a progress of 0.
  const QJsonValue progress = o.value(QStringLiteral("progress"));
  if (progress.isObject()) {
    s.progressValue = readIntTruncating(progress.toObject().value(QStringLiteral("value")));
    s.progressTarget = readIntTruncating(progress.toObject().value(QStringLiteral("target")));
  }
  s.reason = optionalText(o, "reason");
  s.hint = optionalText(o, "hint");
  s.action = JourneyAction::fromJson(o.value(QStringLiteral("action")));
  return s;
}

std::optional<JourneyChapter> JourneyChapter::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  // The index is the one field a chapter cannot do without: it sorts the chapters and selects
  // their steps. Missing counts become 0 instead.
  const std::optional<int> index = intOf(o.value(QStringLiteral("index")));
  if (!index) return std::nullopt;
  JourneyChapter c;
  c.index = *index;
  c.done = intOf(o.value(QStringLiteral("done"))).value_or(0);
  c.total = intOf(o.value(QStringLiteral("total"))).value_or(0);
  c.complete = readStrictBool(o.value(QStringLiteral("complete")));
  return c;
}

QList<JourneyStep> JourneyTrack::stepsOf(int chapter) const {
  QList<JourneyStep> out;
  for (const JourneyStep& s : steps)
    if (s.chapter == chapter) out << s;
  // The sort is stable, so steps with orders 2, 1, 1 come out as 1, 1, 2 with the two equal ones
  // still in the order they arrived. It works on copies and leaves the track's own list as it was.
  std::stable_sort(out.begin(), out.end(), [](const JourneyStep& a, const JourneyStep& b) { return a.order < b.order; });
  return out;
}

std::optional<JourneyTrack> JourneyTrack::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  if (!o.value(QStringLiteral("track")).isString()) return std::nullopt;
  JourneyTrack t;
  t.key = o.value(QStringLiteral("track")).toString();
  t.currentChapter = intOf(o.value(QStringLiteral("current_chapter")));
  t.chaptersDone = intOf(o.value(QStringLiteral("chapters_done"))).value_or(0);
  const QJsonValue progress = o.value(QStringLiteral("progress"));
  if (progress.isObject()) {
    t.stepsDone = intOf(progress.toObject().value(QStringLiteral("done"))).value_or(0);
    t.stepsTotal = intOf(progress.toObject().value(QStringLiteral("total"))).value_or(0);
  }
  t.attention = optionalText(o, "attention");
  t.teamId = optionalText(o, "team_id");
  t.teamName = optionalText(o, "team_name");
  optionalText(o, "role");  // read for its type only
  for (const QJsonValue& v : optionalList(o, "chapters"))
    if (auto c = JourneyChapter::fromJson(v)) t.chapters << *c;
  // Sorted here because the screen takes the last chapter as the highest one when it works out
  // which chapters are still to come.
  std::stable_sort(t.chapters.begin(), t.chapters.end(),
                   [](const JourneyChapter& a, const JourneyChapter& b) { return a.index < b.index; });
  for (const QJsonValue& v : optionalList(o, "steps"))
    if (auto s = JourneyStep::fromJson(v)) t.steps << *s;
  return t;
}

QStringList Journey::doneKeys() const {
  QStringList out;
  for (const JourneyTrack& t : tracks)
    for (const JourneyStep& s : t.steps)
      if (s.status == JourneyStatus::done) out << t.key + QLatin1Char(':') + s.key;
  return out;
}

// The pointer leads into the tracks list, so it must not be kept beyond a change to that list or
// the life of this journey. Null means there is no such track.
const JourneyTrack* Journey::track(const QString& key) const {
  for (const JourneyTrack& t : tracks)
    if (t.key == key) return &t;
  return nullptr;
}

Journey Journey::fromJson(const QJsonValue& value) {
  if (!value.isObject()) throw RecordFormatError(QStringLiteral("fn_my_journey: not an object"));
  const QJsonObject o = value.toObject();
  if (!o.value(QStringLiteral("tracks")).isArray()) throw RecordFormatError(QStringLiteral("fn_my_journey: no tracks"));
  Journey j;
  j.milestonesAdded = intOf(o.value(QStringLiteral("milestones_added"))).value_or(0);
  j.primaryTrack = o.value(QStringLiteral("primary_track")) == QJsonValue(QStringLiteral("team")) ? QStringLiteral("team")
                                                                                                 : QStringLiteral("rider");
  // Only an explicit false counts as unseen. A missing, null or mistyped field reads as seen, so
  // the intro does not open by itself on an unclear answer.
  j.introSeen = o.value(QStringLiteral("intro_seen")) != QJsonValue(false);
  j.banned = readStrictBool(o.value(QStringLiteral("banned")));
  for (const QJsonValue& v : o.value(QStringLiteral("tracks")).toArray())
    if (auto t = JourneyTrack::fromJson(v)) j.tracks << *t;
  return j;
}

}  // namespace qor
