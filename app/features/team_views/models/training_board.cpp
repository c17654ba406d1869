/*
 * Turns the JSON answer of the team training board into value types and formats their numbers for
 * display. Parsing runs top down: the board reads its squad and riders, a rider its training, the
 * training its power, and each level gives none when its value is not an object. A broken part
 * therefore costs that part, not the whole board. The label helpers at the end share one rounding
 * step.
 */
#include "app/features/team_views/models/training_board.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor {

namespace {

QJsonValue at(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)); }
// A NaN or infinite number counts as missing, so it cannot reach the labels.
std::optional<double> real(const QJsonObject& o, const char* key) {
  const std::optional<double> v = readDouble(at(o, key));
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}
// A missing count reads as 0 and cannot be told apart from a real zero.
qint64 whole(const QJsonObject& o, const char* key) { return readIntTruncating(at(o, key)).value_or(0); }

// Rounded half away from zero, within what a whole number of the board can hold.
std::optional<long long> rounded(std::optional<double> value) {
  // The range check comes before llround, whose result is unspecified for values a long long
  // cannot hold.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 9e15) return std::nullopt;
  return std::llround(*value);
}

}  // namespace

std::optional<RiderPower> RiderPower::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  RiderPower p{real(*o, "w5s"), real(*o, "w1m"), real(*o, "w5m"), real(*o, "w20m")};
  // A power of 0 still counts as a record; the test is for absence, not for zero.
  if (!p.w5s && !p.w1m && !p.w5m && !p.w20m) return std::nullopt;
  return p;
}

std::optional<RiderTraining> RiderTraining::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  RiderTraining t;
  t.ctl = real(*o, "ctl");
  t.atl = real(*o, "atl");
  t.form = real(*o, "form");
  t.rides7d = whole(*o, "rides_7d");
  t.hours7d = real(*o, "hours_7d");
  t.load7d = whole(*o, "load_7d");
  t.power = RiderPower::fromJson(at(*o, "power"));
  return t;
}

std::optional<BoardRider> BoardRider::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> id = readNonBlankString(at(*o, "rider_id"));
  // Without a usable id the row is dropped; a missing name merely gets a default.
  if (!id) return std::nullopt;
  BoardRider r;
  r.riderId = *id;
  r.name = readNonBlankString(at(*o, "name")).value_or(QStringLiteral("Rider"));
  r.specialty = readNonBlankString(at(*o, "specialty"));
  r.isMe = readStrictBool(at(*o, "is_me"));
  r.shared = readStrictBool(at(*o, "shared"));
  r.training = RiderTraining::fromJson(at(*o, "training"));
  return r;
}

std::optional<SquadTraining> SquadTraining::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  SquadTraining s;
  s.riders = whole(*o, "riders");
  s.sharing = whole(*o, "sharing");
  s.avgCtl = real(*o, "avg_ctl");
  s.avgAtl = real(*o, "avg_atl");
  s.avgForm = real(*o, "avg_form");
  s.load7d = whole(*o, "load_7d");
  return s;
}

std::optional<TrainingBoard> TrainingBoard::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  TrainingBoard b;
  b.teamId = readNonBlankString(at(*o, "team_id")).value_or(QString());
  b.teamName = readNonBlankString(at(*o, "team_name"));
  // Without a "caps" object canViewTraining keeps its default, false.
  if (const std::optional<QJsonObject> caps = readStringMap(at(*o, "caps")))
    b.canViewTraining = readStrictBool(caps->value(QStringLiteral("training_view")));
  b.squad = SquadTraining::fromJson(at(*o, "squad"));
  // A value that is not an array gives an empty list, and unreadable rows are skipped, so riders
  // can be shorter than the answer's list.
  for (const QJsonValue& v : at(*o, "riders").toArray())
    if (std::optional<BoardRider> r = BoardRider::fromJson(v)) b.riders.append(*r);
  return b;
}

// The pointer leads into riders, so it must not outlive the board or a change to that list.
const BoardRider* TrainingBoard::me() const {
  for (const BoardRider& r : riders)
    if (r.isMe) return &r;
  return nullptr;
}

QString trainingNumber(std::optional<double> value) {
  const std::optional<long long> n = rounded(value);
  return n ? QString::number(*n) : QStringLiteral("—");
}

QString formLabel(std::optional<double> value) {
  const std::optional<long long> n = rounded(value);
  if (!n) return QStringLiteral("—");
  // The sign is chosen after rounding: 2.5 gives "+3", −3.5 gives "−4", and −0.4 rounds to 0 and
  // shows no sign.
  if (*n > 0) return QLatin1Char('+') + QString::number(*n);
  if (*n < 0) return QChar(0x2212) + QString::number(-*n);
  return QStringLiteral("0");
}

// Compares the unrounded value: −19.6 reads "−20" in formLabel but is not tired.
bool formIsTired(std::optional<double> value) { return value.value_or(0.0) <= -20.0; }

}  // namespace qor
