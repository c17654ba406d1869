#include "app/features/race_calls/models/race_call_records.h"

#include "app/core/utils/json_readers.h"

#include <QHash>
#include <QJsonArray>

namespace qor {

namespace {

std::optional<QString> textAt(const QJsonObject& o, const char* key) {
  return readNonBlankString(o.value(QLatin1String(key)));
}

bool flag(const QJsonObject& o, const char* key) {
  return readStrictBool(o.value(QLatin1String(key)));
}

QJsonObject map(const QJsonValue& v) {
  return v.isObject() ? v.toObject() : QJsonObject();
}

std::optional<qint64> integer(const QJsonValue& v) {
  return readIntTruncating(v);
}

std::optional<QDateTime> date(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  const std::optional<QDateTime> at = readDateTime(v);
  if (!at || !at->isValid()) return std::nullopt;
  return at->toUTC();
}

RaceCallTargetKind kindOf(const QJsonValue& v) {
  const QString k = v.toString();
  if (k == u"rider") return RaceCallTargetKind::rider;
  if (k == u"role") return RaceCallTargetKind::role;
  if (k == u"none") return RaceCallTargetKind::none;
  return RaceCallTargetKind::all;
}

}  // namespace

QString raceCallAnswerKey(RaceCallAnswer answer) {
  return answer == RaceCallAnswer::roger ? QStringLiteral("roger") : QStringLiteral("negative");
}

QString raceCallAnswerLabel(RaceCallAnswer answer) {
  return answer == RaceCallAnswer::roger ? QStringLiteral("ROGER") : QStringLiteral("NEGATIVE");
}

QString raceCallAnswerEmoji(RaceCallAnswer answer) {
  return answer == RaceCallAnswer::roger ? QStringLiteral("\u2705") : QStringLiteral("\u274C");
}

std::optional<RaceCallAnswer> raceCallAnswerFromKey(const QString& key) {
  if (key == u"roger") return RaceCallAnswer::roger;
  if (key == u"negative") return RaceCallAnswer::negative;
  return std::nullopt;
}

QString raceCallFailureText() {
  return QStringLiteral("The call did not go out. Check your connection and try again.");
}

QString raceCallSenderLabel(const std::optional<QString>& roleKey) {
  if (!roleKey) return QStringLiteral("Staff");
  static const QHash<QString, QString> labels{
      {QStringLiteral("ds"), QStringLiteral("DS")},
      {QStringLiteral("manager"), QStringLiteral("Manager")},
      {QStringLiteral("deputy_manager"), QStringLiteral("Deputy manager")},
      {QStringLiteral("captain"), QStringLiteral("Captain")},
      {QStringLiteral("vice-captain"), QStringLiteral("Vice-captain")},
      {QStringLiteral("vice_captain"), QStringLiteral("Vice-captain")},
      {QStringLiteral("coach"), QStringLiteral("Coach")},
      {QStringLiteral("owner"), QStringLiteral("Owner")},
      {QStringLiteral("road_captain"), QStringLiteral("Road captain")},
  };
  if (const auto it = labels.constFind(*roleKey); it != labels.constEnd()) return *it;
  if (roleKey->isEmpty()) return QString();
  QString rest = roleKey->mid(1);
  rest.replace(QLatin1Char('_'), QLatin1Char(' '));
  return roleKey->left(1).toUpper() + rest;
}

// --- events ---------------------------------------------------------------------

std::optional<RaceCallEvent> RaceCallEvent::fromPayload(const QJsonValue& payload) {
  if (!payload.isObject()) return std::nullopt;
  const QJsonObject o = payload.toObject();
  const std::optional<QString> id = textAt(o, "id");
  const std::optional<qint64> seq = integer(o.value(QLatin1String("seq")));
  const std::optional<QString> call = textAt(o, "call");
  if (!id || !seq || !call) return std::nullopt;
  RaceCallEvent e;
  e.id = *id;
  e.seq = *seq;
  e.call = *call;
  if (const auto t = textAt(o, "text")) {
    e.text = *t;
  } else if (const auto w = raceCallWord(*call)) {
    e.text = w->label;
  } else {
    e.text = call->toUpper();
  }
  const QJsonObject target = map(o.value(QLatin1String("target")));
  e.targetKind = kindOf(target.value(QLatin1String("kind")));
  e.targetRk = textAt(target, "rk");
  e.targetName = textAt(target, "name");
  const QJsonValue riders = target.value(QLatin1String("riders"));
  if (riders.isArray()) {
    for (const QJsonValue& r : riders.toArray()) {
      if (!r.isObject()) continue;
      const std::optional<QString> rk = textAt(r.toObject(), "rk");
      if (!rk) continue;
      e.riders.append({textAt(r.toObject(), "name").value_or(QStringLiteral("Rider")), *rk});
    }
  }
  const QJsonObject by = map(o.value(QLatin1String("by")));
  e.byName = textAt(by, "name");
  e.byRole = textAt(by, "role");
  e.byRk = textAt(by, "rk");
  e.at = date(o.value(QLatin1String("at")));
  return e;
}

bool RaceCallEvent::isForMe(const std::optional<QString>& meRk, bool meInLineup) const {
  if (handover() || call == u"cancel") return false;
  if (!meRk) return false;
  // Whoever sent a call does not get it, also when the call goes to everyone he rides with.
  if (byRk && *byRk == *meRk) return false;
  switch (targetKind) {
    case RaceCallTargetKind::rider:
      return targetRk == meRk;
    case RaceCallTargetKind::role:
      return std::any_of(riders.begin(), riders.end(), [&](const auto& r) { return r.second == *meRk; });
    case RaceCallTargetKind::all:
      return meInLineup;
    case RaceCallTargetKind::none:
      return false;
  }
  return false;
}

QStringList RaceCallEvent::recipients(const QList<RaceCallRider>& all) const {
  QStringList out;
  // The sender is not among those his call reaches: nobody answers his own call.
  const auto add = [this, &out](const QString& rk) {
    if (!out.contains(rk) && rk != byRk) out.append(rk);
  };
  if (targetKind == RaceCallTargetKind::rider && !handover()) {
    if (targetRk) add(*targetRk);
  } else if (targetKind == RaceCallTargetKind::role) {
    for (const auto& r : riders) add(r.second);
  } else if (targetKind == RaceCallTargetKind::all && call != u"cancel") {
    for (const RaceCallRider& r : all) add(r.rk);
  }
  return out;
}

RaceCallHolder RaceCallEvent::holderFor(const std::optional<QString>& meRk,
                                        const std::optional<QString>& handoverLabel) const {
  if (handover() && targetKind == RaceCallTargetKind::rider && targetRk)
    return {targetName.value_or(QStringLiteral("Rider")), handoverLabel.value_or(QStringLiteral("Staff")),
            meRk && *targetRk == *meRk};
  return {byName.value_or(QStringLiteral("Someone")), senderLabel(), byRk && meRk && *byRk == *meRk};
}

QString RaceCallEvent::footer() const {
  QString out = senderLabel();
  if (byName) out += QLatin1Char(' ') + *byName;
  if (at) out += QStringLiteral(" \u00B7 ") + at->toLocalTime().toString(QStringLiteral("HH:mm:ss"));
  return out;
}

std::optional<RaceCallAck> RaceCallAck::fromPayload(const QJsonValue& payload) {
  if (!payload.isObject()) return std::nullopt;
  const QJsonObject o = payload.toObject();
  const std::optional<QString> id = textAt(o, "id");
  const std::optional<QString> rk = textAt(o, "rk");
  const QJsonValue answerValue = o.value(QLatin1String("answer"));
  const std::optional<RaceCallAnswer> answer =
      answerValue.isString() ? raceCallAnswerFromKey(answerValue.toString()) : std::nullopt;
  if (!id || !rk || !answer) return std::nullopt;
  RaceCallAck a;
  a.callId = *id;
  a.rk = *rk;
  a.name = textAt(o, "name").value_or(QStringLiteral("Rider"));
  a.answer = *answer;
  a.at = date(o.value(QLatin1String("at")));
  return a;
}

// --- context ----------------------------------------------------------------------

RaceCallRider RaceCallRider::fromJson(const QJsonObject& json) {
  RaceCallRider r;
  r.name = textAt(json, "name").value_or(QStringLiteral("Rider"));
  r.rk = textAt(json, "rk").value_or(QString());
  if (!flag(json, "reserve")) r.slot = integer(json.value(QLatin1String("slot")));
  r.rank = integer(json.value(QLatin1String("rank")));
  r.role = raceRoleTryParse(json.value(QLatin1String("role")));
  r.me = flag(json, "me");
  return r;
}

QString RaceCallRider::chipLabel() const {
  if (slot) return QString::number(*slot) + QLatin1Char(' ') + name;
  return QStringLiteral("R") + (rank ? QString::number(*rank) : QString()) + QLatin1Char(' ') + name;
}

QString RaceCallHolder::line() const {
  if (me) return QStringLiteral("You have the call");
  return name + QStringLiteral(" (") + (label == u"DS" ? label : label.toLower()) + QStringLiteral(") has the call");
}

std::optional<RaceCallContext> RaceCallContext::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const std::optional<QString> raceId = textAt(o, "race_id");
  const std::optional<QString> topic = textAt(o, "topic");
  if (!raceId || !topic) return std::nullopt;
  RaceCallContext c;
  c.kind = textAt(o, "kind").value_or(QStringLiteral("zrl"));
  c.raceId = *raceId;
  c.topic = *topic;
  c.startsAt = date(o.value(QLatin1String("starts_at")));
  c.open = flag(o, "open");
  c.published = flag(o, "published");
  c.sender = flag(o, "sender");
  c.senderReason = textAt(o, "sender_reason");
  c.senderLabel = textAt(o, "sender_label");
  const QJsonObject me = map(o.value(QLatin1String("me")));
  c.meRk = textAt(me, "rk");
  c.meName = textAt(me, "name");
  c.meInLineup = flag(me, "in_lineup");
  const QJsonValue targets = o.value(QLatin1String("targets"));
  if (targets.isArray())
    for (const QJsonValue& t : targets.toArray())
      if (t.isObject()) c.targets.append(RaceCallRider::fromJson(t.toObject()));
  const QJsonValue roles = o.value(QLatin1String("roles"));
  if (roles.isArray()) {
    for (const QJsonValue& r : roles.toArray())
      if (const auto role = raceRoleTryParse(r)) c.roles.append(*role);
    std::stable_sort(c.roles.begin(), c.roles.end(),
                     [](RaceRole a, RaceRole b) { return static_cast<int>(a) < static_cast<int>(b); });
  }
  const QJsonObject holder = map(o.value(QLatin1String("holder")));
  if (const auto name = textAt(holder, "name"))
    c.holder = RaceCallHolder{*name, textAt(holder, "label").value_or(QStringLiteral("Staff")), flag(holder, "me")};
  const QJsonObject captain = map(o.value(QLatin1String("road_captain")));
  if (const auto rk = textAt(captain, "rk")) {
    RaceCallRider r;
    r.name = textAt(captain, "name").value_or(QStringLiteral("Road captain"));
    r.rk = *rk;
    r.role = RaceRole::roadCaptain;
    r.me = flag(captain, "me");
    c.roadCaptain = r;
  }
  c.discord = flag(o, "discord");
  return c;
}

RaceCallContext RaceCallContext::copyWith(std::optional<RaceCallHolder> newHolder) const {
  RaceCallContext c = *this;
  c.holder = std::move(newHolder);
  return c;
}

std::optional<RaceCallRider> RaceCallContext::riderByRk(const QString& rk) const {
  for (const RaceCallRider& r : targets)
    if (r.rk == rk) return r;
  return std::nullopt;
}

std::optional<RaceCallRider> RaceCallContext::leader() const {
  for (const RaceCallRider& r : targets)
    if (r.role == RaceRole::leader) return r;
  return std::nullopt;
}

QList<RaceCallRider> RaceCallContext::starters() const {
  QList<RaceCallRider> out;
  for (const RaceCallRider& r : targets)
    if (r.slot) out.append(r);
  return out;
}

QList<RaceCallRider> RaceCallContext::reserves() const {
  QList<RaceCallRider> out;
  for (const RaceCallRider& r : targets)
    if (!r.slot) out.append(r);
  return out;
}

// --- selection and result -------------------------------------------------------------

std::optional<QJsonObject> RaceCallSelection::json() const {
  switch (kind) {
    case RaceCallTargetKind::rider:
      if (!rider) return std::nullopt;
      if (!rider->rk.trimmed().isEmpty()) return QJsonObject{{QStringLiteral("rk"), rider->rk}};
      if (rider->slot) return QJsonObject{{QStringLiteral("slot"), *rider->slot}};
      return std::nullopt;
    case RaceCallTargetKind::role:
      if (!role) return std::nullopt;
      return QJsonObject{{QStringLiteral("role"), raceRoleKey(*role)}};
    default:
      return QJsonObject{{QStringLiteral("all"), true}};
  }
}

bool RaceCallSelection::operator==(const RaceCallSelection& other) const {
  const auto rk = [](const RaceCallSelection& s) {
    return s.rider ? std::optional<QString>(s.rider->rk) : std::nullopt;
  };
  return kind == other.kind && rk(*this) == rk(other) && role == other.role;
}

size_t qHash(const RaceCallSelection& selection, size_t seed) {
  return qHashMulti(seed, static_cast<int>(selection.kind), selection.rider ? selection.rider->rk : QString(),
                    selection.role ? static_cast<int>(*selection.role) : -1);
}

RaceCallResult RaceCallResult::failure() {
  RaceCallResult r;
  r.code = QStringLiteral("error");
  r.reason = raceCallFailureText();
  return r;
}

RaceCallResult RaceCallResult::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return failure();
  const QJsonObject o = json.toObject();
  RaceCallResult r;
  r.ok = readStrictBool(o.value(QLatin1String("ok")));
  if (o.value(QLatin1String("code")).isString()) r.code = o.value(QLatin1String("code")).toString();
  if (o.value(QLatin1String("reason")).isString())
    r.reason = o.value(QLatin1String("reason")).toString();
  else if (!r.ok)
    r.reason = raceCallFailureText();
  for (auto [key, field] : {std::pair{"call", &RaceCallResult::call}, std::pair{"handover", &RaceCallResult::handover},
                            std::pair{"ack", &RaceCallResult::ack}}) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isObject()) r.*field = v.toObject();
  }
  if (o.value(QLatin1String("discord")).isString()) r.discord = o.value(QLatin1String("discord")).toString();
  return r;
}

}  // namespace qor
