/*
 * Reads the backend's answer for one viewer, with its line-up, from JSON and finds riders by key
 * or slot. DsLiveContext::fromJson insists only on an object with a text topic; it passes each
 * entry to LiveRosterRider::fromJson and drops those that do not qualify. The lookups scan the
 * list and return copies, so changing a result does not change the roster.
 */
#include "app/features/ds_live/models/live_roster.h"

#include "app/core/utils/json_readers.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

std::optional<QString> text(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

std::optional<int> truncatedInt(const QJsonValue& value) {
  return jsonInteger<int>(value, OutOfRange::saturate);
}

}  // namespace

std::optional<LiveRosterRider> LiveRosterRider::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const auto rk = text(o.value(u"rk"));
  const auto name = text(o.value(u"name"));
  if (!rk || rk->isEmpty() || !name) return std::nullopt;
  LiveRosterRider rider;
  rider.rk = *rk;
  rider.name = *name;
  rider.riderId = text(o.value(u"rider_id"));
  rider.slot = truncatedInt(o.value(u"slot"));
  rider.role = raceRoleTryParse(o.value(u"role"));
  rider.sharesLive = readStrictBool(o.value(u"shares_live"));
  rider.hrMax = truncatedInt(o.value(u"hr_max"));
  // An avatar without this exact lower-case prefix is dropped, but the rider stays.
  if (const auto avatar = text(o.value(u"avatar")); avatar && avatar->startsWith(u"https://")) rider.avatar = avatar;
  return rider;
}

LiveRosterRider LiveRosterRider::copyWith(const LiveRosterEnrichment& e) const {
  LiveRosterRider r = *this;
  // Only filled fields overwrite, so an enrichment can replace a value but never clear one.
  if (e.atl) r.atl = e.atl;
  if (e.ctl) r.ctl = e.ctl;
  if (e.ftpW) r.ftpW = e.ftpW;
  if (e.instructions) r.instructions = e.instructions;
  if (e.onRadio) r.onRadio = e.onRadio;
  if (e.velo) r.velo = e.velo;
  if (e.weightKg) r.weightKg = e.weightKg;
  if (e.zpCategory) r.zpCategory = e.zpCategory;
  return r;
}

std::optional<LiveRosterRider> LiveRoster::byRk(const QString& rk) const {
  // With a duplicate key the first rider in the list wins.
  for (const LiveRosterRider& rider : riders)
    if (rider.rk == rk) return rider;
  return std::nullopt;
}

std::optional<LiveRosterRider> LiveRoster::bySlot(int slot) const {
  // A rider without a slot never matches, as an empty optional is unequal to every int.
  for (const LiveRosterRider& rider : riders)
    if (rider.slot == slot) return rider;
  return std::nullopt;
}

std::optional<DsLiveContext> DsLiveContext::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const auto topic = text(o.value(u"topic"));
  if (!topic) return std::nullopt;
  DsLiveContext context;
  context.topic = *topic;
  context.watch = readStrictBool(o.value(u"watch"));
  context.reason = text(o.value(u"reason"));
  const qint64 ms = jsonInteger<qint64>(o.value(u"frame_ms"), OutOfRange::saturate).value_or(2000);
  // Whole seconds, rounded up, without overflowing near the 64-bit ends.
  const qint64 seconds = ms <= 0 ? 0 : ms / 1000 + (ms % 1000 != 0 ? 1 : 0);
  // 2500 ms becomes 3 s, 0 or a negative value becomes 1 s and 60,000 ms becomes 10 s. A missing
  // value was read as 2000 ms above.
  context.frameEvery = std::chrono::seconds(std::clamp<qint64>(seconds, 1, 10));
  if (const QJsonValue me = o.value(u"me"); me.isObject()) {
    context.meRk = text(me.toObject().value(u"rk"));
    context.meTopic = text(me.toObject().value(u"topic"));
  }
  // Riders without a slot count as slot 99 in the sort below, which places them behind the lower
  // slots.
  if (const QJsonValue riders = o.value(u"riders"); riders.isArray()) {
    for (const QJsonValue& entry : riders.toArray())
      if (auto rider = LiveRosterRider::fromJson(entry)) context.riders.append(std::move(*rider));
  }
  // Riders sharing a slot keep the answer's order.
  std::stable_sort(
      context.riders.begin(), context.riders.end(),
      [](const LiveRosterRider& a, const LiveRosterRider& b) { return a.slot.value_or(99) < b.slot.value_or(99); });
  return context;
}

}  // namespace qor
