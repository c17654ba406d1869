/*
 * Folds race frames into snapshots, with ingest driving everything. A frame first refreshes the
 * riders' memories, then riders and field are sorted by distance and cut into groups where the
 * time gap is wide enough, and last come rider states and alerts. What has to survive between
 * frames sits in memories_, splits_, the previous group ids and fronts, cooldowns_ and alerts_, so
 * frames must arrive with rising seq. The order inside ingest matters: the alert rules compare the
 * new groups with those of the last frame, which are overwritten only after the rules have run.
 */
#include "app/features/ds_live/logic/live_engine.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Works at two points: a sample older than this is not folded into the memory, and a rider whose
// last folded reading is at least this old counts as stale.
constexpr qint64 staleMs = 6000;
// Counted per key, so an attack by one rider does not silence an attack by another.
constexpr qint64 coolDownMs = 60'000;
// Holds only for the kinds that resolveAged closes by age.
constexpr qint64 alertAgeMs = 45'000;
// Past this silence the balance model says nothing about what happened in
// between: the rider may have stopped, or the broadcaster may have been down.
constexpr double wPrimeMaxDt = 10;

double seconds(const QDateTime& from, const QDateTime& to) {
  return static_cast<double>(from.msecsTo(to)) / 1000.0;
}

// With two names the joined part is just the first, giving "A and B"; three give "A, B and C".
QString names(const QStringList& list) {
  if (list.isEmpty()) return {};
  if (list.size() == 1) return list.first();
  return list.mid(0, list.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + list.last();
}

// Takes a share of 1, not of 100: 0.146 gives "15".
QString percent(double share) {
  return QString::number(static_cast<int>(std::round(share * 100)));
}

// Compares prefixes because labelGroups puts a number after these ids, as in DROPPED1. Groups
// behind the peloton open no gap alert and no merge alert.
bool behindTheBunch(const QString& id) {
  return id.startsWith(u"DROPPED") || id.startsWith(u"GRUPPETTO");
}

}  // namespace

// A name without a space comes back whole.
QString liveFirstName(const QString& name) {
  const qsizetype space = name.indexOf(QLatin1Char(' '));
  return space < 0 ? name : name.left(space);
}

// Starts with an empty snapshot rather than a null pointer, as ingest reads snapshot_ before it
// has built one.
LiveEngine::LiveEngine(LiveCourse course, LiveRoster roster)
    : course_(std::move(course)), roster_(std::move(roster)), snapshot_(std::make_shared<LiveSnapshot>()) {}

// Asking is also taking: a true answer starts a new cooldown for the key, so call this last, once
// all other conditions for the alert hold. A refusal does not lengthen the wait: taken at 0 s, a
// key is refused at 59 s and free again at 60 s.
bool LiveEngine::cool(const QString& key) {
  const auto it = cooldowns_.constFind(key);
  if (it != cooldowns_.constEnd() && it->msecsTo(now_) < coolDownMs) return false;
  cooldowns_.insert(key, now_);
  return true;
}

void LiveEngine::raise(LiveAlertKind kind, LiveSeverity severity, QString text, std::optional<QString> detail,
                       QStringList rks, std::optional<LiveSuggestion> suggestion) {
  LiveAlert alert;
  alert.id = QStringLiteral("a") + QString::number(++alertCount_);
  alert.kind = kind;
  alert.severity = severity;
  alert.text = std::move(text);
  alert.detail = std::move(detail);
  alert.at = now_;
  alert.rks = std::move(rks);
  alert.suggestion = std::move(suggestion);
  // Alerts are only ever added at the end, and resolved ones stay in the list, so its order is the
  // order of raising.
  alerts_.append(std::move(alert));
}

// Alerts already closed are passed over and so keep their first resolvedAt.
void LiveEngine::resolveRider(LiveAlertKind kind, const QString& rk) {
  for (LiveAlert& a : alerts_)
    if (a.isOpen() && a.kind == kind && a.rks.contains(rk)) a = a.resolved(now_);
}

// Roster order decides when several riders share the role.
std::optional<LiveRosterRider> LiveEngine::firstWithRole(RaceRole role) const {
  for (const LiveRosterRider& r : roster_.riders)
    if (r.role == role) return r;
  return std::nullopt;
}

// Folds one fresh reading into the rider's memory. Readings are stamped with now_, the frame's
// time. lastAt and lastD still describe the previous reading until the last two lines, and dt and
// the derived speed depend on that.
void LiveEngine::updateMemory(const LiveRosterRider& rider, Memory& m, const LiveRiderSample& sample) {
  // On the first reading dt is 0, which switches off the derived speed, the balance step and the
  // zone time below.
  const double dt = m.lastAt ? seconds(*m.lastAt, now_) : 0;

  // A reported speed wins over one derived from distance: 36 km/h becomes 10 m/s. With neither at
  // hand the former speed stays.
  if (sample.kph) {
    m.speed = *sample.kph / 3.6;
  } else if (m.lastD && dt > 0) {
    // A distance that jumps back would give a negative speed, so it is held at 0.
    m.speed = std::max(0.0, (sample.d - *m.lastD) / dt);
  }

  std::optional<double> wkg = sample.wkg;
  // 300 W at 60 kg gives 5 W/kg; a missing or zero weight leaves the value unset instead of
  // dividing by it.
  if (!wkg && sample.w && rider.weightKg && *rider.weightKg > 0) wkg = *sample.w / *rider.weightKg;
  const std::optional<double> watts = sample.w ? std::optional<double>(*sample.w) : std::nullopt;

  // Appended even when both values are missing; the averages skip such entries.
  m.power.append({now_, watts, wkg});
  m.power.removeIf([&](const PowerReading& p) { return p.at.msecsTo(now_) > 30'000; });
  if (wkg) m.wkgs.append({now_, *wkg});
  m.wkgs.removeIf([&](const WkgReading& p) { return p.at.msecsTo(now_) > 90'000; });

  if (watts) {
    const double p = *watts;
    // Without a weight in the roster it is worked back from the sample: 280 W at 4 W/kg means 70
    // kg.
    std::optional<double> weight;
    if (rider.weightKg && *rider.weightKg > 0) {
      weight = rider.weightKg;
    } else if (sample.wkg && *sample.wkg > 0) {
      weight = p / *sample.wkg;
    }
    // The power above which the balance drains. Without an FTP it is taken as 3.6 W per kg, so 70
    // kg gives 252 W; with neither FTP nor weight the balance is left alone.
    std::optional<double> cp;
    if (rider.ftpW && *rider.ftpW > 0) {
      cp = *rider.ftpW;
    } else if (weight) {
      cp = *weight * 3.6;
    }
    if (cp) {
      // A rider's first usable reading starts him with a full balance.
      double balance = m.wBal.value_or(liveWPrimeJ);
      // Only a short step between readings is integrated; after a silence the
      // balance is kept as it was and the model restarts from this reading.
      if (dt > 0 && dt < wPrimeMaxDt) {
        if (*cp < p) {
          // Joules are watts above cp times seconds: 100 W over for 5 s costs 500 J.
          balance -= (p - *cp) * dt;
        } else {
          // The missing part shrinks exponentially, faster the further the power lies below cp:
          // tau is 862 s at cp itself and about 517 s at 100 W below. With 10,000 J missing, 5 s
          // at that lower power give back some 96 J.
          const double tau = 546 * std::exp(-0.01 * (*cp - p)) + 316;
          balance = std::min(liveWPrimeJ, liveWPrimeJ - (liveWPrimeJ - balance) * std::exp(-dt / tau));
        }
      }
      m.wBal = balance;
    }
  }

  // Heart rate goes before power when both are known, and zoneBasis tells which one the latest
  // zone came from.
  std::optional<int> zone;
  if (sample.hr && rider.hrMax && *rider.hrMax > 0) {
    zone = liveHeartRateZone(double(*sample.hr) / *rider.hrMax);
    m.zoneBasis = LiveZoneBasis::heartRate;
  } else if (watts && rider.ftpW && *rider.ftpW > 0) {
    zone = livePowerZone(*watts / *rider.ftpW);
    m.zoneBasis = LiveZoneBasis::power;
  }
  // The whole step since the last reading goes to the zone of the new one. Zones count from 1, the
  // array from 0; a silence of 10 s or more is credited to no zone.
  if (zone && dt > 0 && dt < 10) m.zoneSeconds[*zone - 1] += dt;

  // The attack watch compares this reading with the rest of the last 30 s.
  double sum = 0;
  // The reading just appended carries now_ and is left out, or a surge would lift the very average
  // it is measured against.
  int count = 0;
  for (const PowerReading& r : m.power) {
    if (r.at != now_ && r.wkg) {
      sum += *r.wkg;
      ++count;
    }
  }
  const std::optional<double> u = count > 0 ? std::optional<double>(sum / count) : std::nullopt;
  // Both limits must be met: against an average of 3 W/kg the floor of 5.5 decides, against 4 W/kg
  // it takes 6.0.
  const bool surge = wkg && u && *wkg >= 5.5 && *wkg >= 1.5 * *u;
  // An attack under way needs only 4.675 W/kg to go on, so a rider wavering just below 5.5 does
  // not end it and start another. A reading without W/kg ends it.
  const bool hold = wkg && m.attackSince && *wkg >= 4.675;
  // Read before attackSince changes, so that only the first reading of an attack can raise the
  // alert.
  const bool wasQuiet = !m.attackSince;
  if (surge) {
    if (!m.attackSince) m.attackSince = now_;
  } else if (!hold) {
    m.attackSince.reset();
  }
  // Past the line a sprint is no attack.
  if (surge && wasQuiet && !m.finish && !pastTheLine(sample.d)) raiseAttack(rider, *wkg, *u);

  m.lastAt = now_;
  m.lastD = sample.d;
}

// A second attack within the cooldown raises nothing, though attackSince has been set by then.
void LiveEngine::raiseAttack(const LiveRosterRider& rider, double x, double u) {
  if (!cool(QStringLiteral("attack:") + rider.rk)) return;
  std::optional<LiveSuggestion> suggestion;
  // No call to follow is offered when the roster has no leader or when the leader is the one
  // attacking.
  if (const auto leader = firstWithRole(RaceRole::leader); leader && leader->rk != rider.rk)
    suggestion = LiveSuggestion{QStringLiteral("follow"), leader->rk, std::nullopt, liveFirstName(leader->name)};
  raise(LiveAlertKind::attack, LiveSeverity::info, liveFirstName(rider.name) + QStringLiteral(" attacks"),
        QString::number(x, 'f', 1) + QStringLiteral(" W/kg · 30 s ") + QString::number(u, 'f', 1), {rider.rk},
        suggestion);
}

std::shared_ptr<const LiveSnapshot> LiveEngine::ingest(const LiveFrame& frame) {
  // lastSeq_ starts at 0, so the first frame needs a seq of at least 1 to be taken.
  if (frame.seq <= lastSeq_) return snapshot_;
  lastSeq_ = frame.seq;
  // Set before any step runs, since cooldowns, alert times, memory windows and staleness all
  // measure from now_.
  now_ = frame.at;

  // Step 1: the memories of the riders with a fresh reading.
  for (const LiveRosterRider& rider : roster_.riders) {
    Memory& memory = memories_[rider.rk];
    const auto it = std::find_if(frame.riders.begin(), frame.riders.end(),
                                 [&](const LiveRiderSample& s) { return s.rk == rider.rk; });
    // A sample that is too old stays out of the memory but still puts the rider on the road in
    // step 2.
    if (it == frame.riders.end() || it->age > staleMs) continue;
    updateMemory(rider, memory, *it);
  }

  // Step 2: every entry on the road, front first.
  QList<Entry> entries;
  QHash<QString, LiveRiderSample> samples;
  for (const LiveRosterRider& rider : roster_.riders) {
    // A rider listed twice in the roster enters the road once; a second entry would inflate the
    // group sizes and shift the places.
    if (samples.contains(rider.rk)) continue;
    const auto it = std::find_if(frame.riders.begin(), frame.riders.end(),
                                 [&](const LiveRiderSample& s) { return s.rk == rider.rk; });
    if (it == frame.riders.end()) continue;
    samples.insert(rider.rk, *it);
    entries.append({it->d, rider.rk});
  }
  const bool hasField = !frame.fieldM.isEmpty();
  // Field entries have no rk: they count for sizes and places but never put a name in a group.
  for (double d : frame.fieldM) entries.append({d, std::nullopt});
  // Being stable, the sort keeps roster riders ahead of field entries at an equal distance, so the
  // same frame gives the same places.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.d > b.d; });

  // Step 3: the field's speed, the median of the riders that are moving.
  QList<double> speeds;
  for (const LiveRosterRider& rider : roster_.riders) {
    const double s = memories_.value(rider.rk).speed;
    if (s > 1) speeds.append(s);
  }
  std::sort(speeds.begin(), speeds.end());
  // For an even count this is the upper of the two middle values: 9, 10, 11, 12 gives 11. As
  // slower speeds were left out and an empty list falls back to 10 m/s, v is above 1 and can be
  // divided by.
  const double v = speeds.isEmpty() ? 10.0 : speeds[speeds.size() / 2];

  // Step 4: the splits of the last frame move on with the race, so a gap of
  // 1 to 2 s that was open stays open.
  const double t = snapshot_->isEmpty() ? 0 : seconds(snapshot_->at, now_);
  // Splits are kept in metres on the course: one at 5000 m stands at 5024 m after 2 s at 12 m/s.
  QList<double> carried;
  for (double split : splits_) carried.append(split + v * t);

  QList<QList<Entry>> groupEntries;
  QList<double> newSplits;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (i == 0) {
      groupEntries.append({entries[i]});
      continue;
    }
    // Metres turned into seconds at the field's speed, so the limits below hold uphill and
    // downhill alike.
    const double gap = (entries[i - 1].d - entries[i].d) / v;
    const double mid = (entries[i - 1].d + entries[i].d) / 2;
    const bool nearCarried =
        std::any_of(carried.begin(), carried.end(), [&](double split) { return std::abs(split - mid) < 40; });
    // At 10 m/s a hole of 25 m always splits, one of 15 m only if a carried split lies within 40 m
    // of its middle, and one of 8 m never. Without the second limit a gap hovering around 2 s
    // would open and close from frame to frame.
    if (gap > 2 || (gap >= 1 && nearCarried)) {
      groupEntries.append({entries[i]});
      newSplits.append(mid);
    } else {
      groupEntries.last().append(entries[i]);
    }
  }
  // A split not found again in this frame is forgotten, and its gap must pass 2 s to open anew.
  splits_ = newSplits;

  const double leadM = entries.isEmpty() ? 0 : entries.first().d;
  const QList<LiveGroup> groups = labelGroups(groupEntries, hasField, leadM, v);

  // Step 5: the rider states and their own alerts.
  QList<LiveRiderState> states;
  for (const LiveRosterRider& rider : roster_.riders) {
    Memory& m = memories_[rider.rk];
    LiveRiderState state;
    state.rider = rider;
    const auto fresh = samples.constFind(rider.rk);
    const bool inFrame = fresh != samples.constEnd();
    // A rider missing from the frame keeps showing his last sample, but place, gap and next
    // landmark stay unset because they need a current distance.
    if (inFrame) {
      state.sample = *fresh;
    } else if (const auto before = snapshot_->rider(rider.rk)) {
      state.sample = before->sample;
    }
    state.lastAt = m.lastAt;
    state.speed = m.speed;
    double sum = 0;
    int count = 0;
    // Unlike the average in the attack watch, this one includes the newest reading.
    for (const PowerReading& r : m.power) {
      if (r.wkg) {
        sum += *r.wkg;
        ++count;
      }
    }
    if (count > 0) state.avgWkg30 = sum / count;
    state.wBal = m.wBal;
    state.wEstimated = !rider.ftpW;
    state.zoneSeconds = m.zoneSeconds;
    state.zoneBasis = m.zoneBasis;
    // Stays -1 when the rider is in no group, as when the frame does not hold him.
    int groupIndex = -1;
    for (qsizetype g = 0; g < groups.size(); ++g) {
      if (groups[g].rks.contains(rider.rk)) {
        groupIndex = static_cast<int>(g);
        break;
      }
    }
    const bool finished = m.finish.has_value();
    if (inFrame && !finished) {
      state.gapS = (leadM - fresh->d) / v;
      // Without the field a place would only rank the roster's own riders, so none is given.
      if (hasField) {
        for (qsizetype e = 0; e < entries.size(); ++e) {
          if (entries[e].rk == rider.rk) {
            state.place = static_cast<int>(e + 1);
            break;
          }
        }
      }
    }
    if (inFrame) state.next = course_.nextLandmark(fresh->d);
    if (groupIndex >= 0) state.groupId = groups[groupIndex].id;
    state.attackSince = m.attackSince;
    // Also true for a rider never heard from; riderAlerts needs lastAt as well before it raises an
    // alert.
    state.stale = !m.lastAt || m.lastAt->msecsTo(now_) >= staleMs;
    for (const WkgReading& r : m.wkgs) state.wkgTrail.append(r.wkg);

    if (finished) {
      // Across the line the rider keeps the place, the gap and the group he
      // finished with, and nothing more is said of him.
      state.place = m.finish->place;
      state.gapS = m.finish->gapS;
      state.groupId = m.finish->groupId;
    } else if (inFrame && pastTheLine(fresh->d)) {
      // Taken once, in the first frame past the line. A copy of the whole group goes along, so
      // that keepFinishers can put the group back after it has gone from the road.
      m.finish = Finish{state.place, state.gapS, state.groupId,
                        groupIndex >= 0 ? std::optional<LiveGroup>(groups[groupIndex]) : std::nullopt};
    } else {
      // The alerts must run before the two assignments below, as they compare the current group
      // with the one remembered from the last frame.
      riderAlerts(rider, m, state, groups, groupIndex);
      m.prevGroupId = groupIndex >= 0 ? std::optional<QString>(groups[groupIndex].id) : std::nullopt;
      m.prevGroupIndex = groupIndex;
    }
    states.append(std::move(state));
  }

  // Reads prevGroupIds_ and prevGroupFronts_ as the last frame left them, so both are rewritten
  // only afterwards.
  groupAlerts(groups, states);
  landmarkAlert(states);
  resolveAged();
  prevGroupIds_.clear();
  prevGroupFronts_.clear();
  for (const LiveGroup& g : groups) {
    prevGroupIds_.append(g.id);
    prevGroupFronts_.insert(g.id, g.frontM);
  }
  // A copy, so that placing the finishers changes what is shown but not the groups remembered for
  // the next comparison.
  QList<LiveGroup> shown = groups;
  keepFinishers(shown);

  auto next = std::make_shared<LiveSnapshot>();
  next->at = now_;
  next->seq = frame.seq;
  next->riders = std::move(states);
  next->groups = std::move(shown);
  next->alerts.reserve(alerts_.size());
  // alerts_ runs from oldest to newest, the snapshot the other way round.
  for (auto it = alerts_.crbegin(); it != alerts_.crend(); ++it) next->alerts.append(*it);
  next->leadM = leadM;
  next->hasField = hasField;
  // A reported size wins; otherwise the entries are counted, roster riders and field together.
  if (frame.fieldSize) {
    next->fieldSize = frame.fieldSize;
  } else if (hasField) {
    next->fieldSize = static_cast<int>(entries.size());
  }
  // Replaced only here, since the steps above still read the previous snapshot's time and samples.
  // Snapshots handed out before are not altered.
  snapshot_ = std::move(next);
  return snapshot_;
}

void LiveEngine::keepFinishers(QList<LiveGroup>& groups) const {
  // A finisher stands in the group he crossed the line with, whatever the
  // road past the line makes of the riders around him.
  for (const LiveRosterRider& rider : roster_.riders) {
    const Memory& m = memories_.value(rider.rk);
    if (!m.finish || !m.finish->groupId) continue;
    // Taken out of all groups first, so that the finisher ends up in one only.
    for (LiveGroup& g : groups) g.rks.removeAll(rider.rk);
    auto kept = std::find_if(groups.begin(), groups.end(), [&](const LiveGroup& g) { return g.id == *m.finish->groupId; });
    if (kept == groups.end() && m.finish->group) {
      // Emptied before it returns: riders of the old group may still be on the road in another
      // one, and finishers are added back one by one.
      LiveGroup group = *m.finish->group;
      group.rks.clear();
      // Goes in before the first group with a larger gap, which keeps the list running from front
      // to back.
      const auto after =
          std::find_if(groups.begin(), groups.end(), [&](const LiveGroup& g) { return g.gapS > group.gapS; });
      kept = groups.insert(after, std::move(group));
    }
    if (kept != groups.end()) kept->rks.append(rider.rk);
  }
}

// Names the groups by position, not by who is in them, so an id can pass to other riders between
// frames. The alert rules work on these ids.
QList<LiveGroup> LiveEngine::labelGroups(const QList<QList<Entry>>& groups, bool hasField, double leadM,
                                         double v) const {
  QList<LiveGroup> out;
  if (groups.isEmpty()) return out;
  // The peloton is the largest group; among equals the foremost wins, as only a strictly larger
  // one takes over.
  qsizetype peloton = 0;
  if (hasField) {
    for (qsizetype i = 1; i < groups.size(); ++i)
      if (groups[i].size() > groups[peloton].size()) peloton = i;
  }
  // With the field, sizes 2, 5, 60, 3, 8 become FRONT, CHASE1, PELOTON, DROPPED1, GRUPPETTO2.
  // Without it there is no telling which group is the peloton, and the ids run FRONT, GROUP2,
  // GROUP3.
  for (qsizetype i = 0; i < groups.size(); ++i) {
    LiveGroup g;
    const QString n = QString::number(i);
    if (!hasField) {
      g.id = i == 0 ? QStringLiteral("FRONT") : QStringLiteral("GROUP") + QString::number(i + 1);
      g.label = i == 0 ? QStringLiteral("Front") : QStringLiteral("Group ") + QString::number(i + 1);
    } else if (i == peloton) {
      g.id = QStringLiteral("PELOTON");
      g.label = QStringLiteral("Peloton");
    } else if (i < peloton) {
      g.id = i == 0 ? QStringLiteral("FRONT") : QStringLiteral("CHASE") + n;
      g.label = i == 0 ? QStringLiteral("Front") : QStringLiteral("Chase");
    } else {
      const QString k = QString::number(i - peloton);
      const bool gruppetto = groups[i].size() > 4;
      g.id = (gruppetto ? QStringLiteral("GRUPPETTO") : QStringLiteral("DROPPED")) + k;
      g.label = gruppetto ? QStringLiteral("Gruppetto") : QStringLiteral("Dropped");
    }
    g.size = static_cast<int>(groups[i].size());
    g.frontM = groups[i].first().d;
    g.backM = groups[i].last().d;
    // Measured between the first riders of the groups, so the length of a group does not count.
    g.gapS = (leadM - g.frontM) / v;
    for (const Entry& e : groups[i])
      if (e.rk) g.rks.append(*e.rk);
    out.append(std::move(g));
  }
  return out;
}

void LiveEngine::riderAlerts(const LiveRosterRider& rider, Memory& m, const LiveRiderState& state,
                             const QList<LiveGroup>& groups, int groupIndex) {
  const QString first = liveFirstName(rider.name);
  const std::optional<double> pct = state.wBalPct();

  // Dropped from the group the rider was in.
  if (m.prevGroupId && !behindTheBunch(*m.prevGroupId) && m.prevGroupIndex && groupIndex > 0) {
    // Looks up where the old group rides now. If its id is gone there is nothing to be dropped
    // from, and no alert is raised.
    qsizetype before = -1;
    for (qsizetype i = 0; i < groups.size(); ++i)
      if (groups[i].id == *m.prevGroupId) before = i;
    if (before >= 0 && before < groupIndex) {
      const double g = groups[groupIndex].gapS - groups[before].gapS;
      if (g >= 2 && cool(QStringLiteral("dropped:") + rider.rk)) {
        // Below 25 % the call is to ease off instead of chasing; an unknown balance counts as not
        // low.
        const bool low = pct && *pct < 0.25;
        QStringList detail{liveGapLabel(g) + QStringLiteral(" off")};
        if (pct) detail << QStringLiteral("W′ ") + percent(*pct) + QStringLiteral(" %");
        std::optional<double> wkg;
        if (state.sample && state.sample->wkg) {
          wkg = state.sample->wkg;
        } else if (state.sample && state.sample->w && rider.weightKg && *rider.weightKg > 0) {
          wkg = *state.sample->w / *rider.weightKg;
        }
        if (wkg) detail << QString::number(*wkg, 'f', 1) + QStringLiteral(" W/kg");
        raise(LiveAlertKind::dropped, LiveSeverity::critical,
              first + QStringLiteral(" dropped from the ") + groups[before].label.toLower(),
              detail.join(QStringLiteral(" · ")), {rider.rk},
              LiveSuggestion{low ? QStringLiteral("easy") : QStringLiteral("follow"), rider.rk, std::nullopt, first});
        // The dropped alert already gives the balance, so the flags keep the W′ rules below from
        // raising a second alert in the same frame.
        if (low) {
          m.wWarned = true;
          m.wCritical = true;
          resolveRider(LiveAlertKind::wPrime, rider.rk);
        }
      }
    }
  }

  // Back up to a group further ahead.
  if (m.prevGroupIndex && groupIndex >= 0 && groupIndex < *m.prevGroupIndex)
    resolveRider(LiveAlertKind::dropped, rider.rk);

  if (pct) {
    const QString detail = QStringLiteral("W′ ") + percent(*pct) + QStringLiteral(" % (estimate)");
    // The flags give one alert per descent: 28 % warns, a swing to 33 % and back to 29 % stays
    // silent, and only above 40 % are both levels armed again.
    if (*pct < 0.15 && !m.wCritical) {
      m.wCritical = true;
      // Marks the warning as given too, or a rise from 14 % to 20 % would raise the milder alert
      // after the critical one.
      m.wWarned = true;
      resolveRider(LiveAlertKind::wPrime, rider.rk);
      if (cool(QStringLiteral("wcrit:") + rider.rk))
        raise(LiveAlertKind::wPrime, LiveSeverity::critical, first + QStringLiteral(" is nearly empty"), detail,
              {rider.rk}, LiveSuggestion{QStringLiteral("sit_in"), rider.rk, std::nullopt, first});
    } else if (*pct < 0.3 && !m.wWarned) {
      m.wWarned = true;
      if (cool(QStringLiteral("wwarn:") + rider.rk))
        raise(LiveAlertKind::wPrime, LiveSeverity::warning, first + QStringLiteral(" is running low"), detail,
              {rider.rk}, LiveSuggestion{QStringLiteral("easy"), rider.rk, std::nullopt, first});
    } else if (*pct > 0.4) {
      m.wWarned = false;
      m.wCritical = false;
      resolveRider(LiveAlertKind::wPrime, rider.rk);
    }
  }

  if (state.stale && state.lastAt) {
    // The cooldown is asked before the old alert is resolved, so that alert stays open between
    // renewals instead of closing on the next frame.
    if (cool(QStringLiteral("stale:") + rider.rk)) {
      // One open stale alert per rider: the newer one, with the longer
      // silence, takes the place of the last.
      resolveRider(LiveAlertKind::stale, rider.rk);
      const qint64 silentS = state.lastAt->msecsTo(now_) / 1000;
      raise(LiveAlertKind::stale, LiveSeverity::data, QStringLiteral("No live data from ") + first,
            QStringLiteral("Last reading ") + QString::number(silentS) +
                QStringLiteral(" s ago — check the broadcaster or the radio"),
            {rider.rk}, std::nullopt);
    }
  } else if (!state.stale) {
    resolveRider(LiveAlertKind::stale, rider.rk);
  }
}

void LiveEngine::groupAlerts(const QList<LiveGroup>& groups, const QList<LiveRiderState>& states) {
  // With no groups to compare against, as in the first frame, all of them would look new.
  if (prevGroupIds_.isEmpty()) return;
  QStringList ids;
  for (const LiveGroup& g : groups) ids.append(g.id);

  // Stops before the last group, which has none behind it to open a gap to.
  for (qsizetype i = 0; i + 1 < groups.size(); ++i) {
    const LiveGroup& group = groups[i];
    if (prevGroupIds_.contains(group.id) || behindTheBunch(group.id)) continue;
    // Across the line the race is over: no gap opens there.
    if (pastTheLine(group.frontM)) continue;
    const LiveGroup& next = groups[i + 1];
    const double g = next.gapS - group.gapS;
    QStringList ours;
    for (const QString& rk : group.rks)
      if (const auto r = roster_.byRk(rk)) ours.append(liveFirstName(r->name));
    // Holds roster riders in all groups further back, not just the next one.
    QSet<QString> behind;
    for (qsizetype j = i + 1; j < groups.size(); ++j)
      for (const QString& rk : groups[j].rks) behind.insert(rk);
    if (!cool(QStringLiteral("gap:") + group.id)) continue;

    // With a teammate in the move, a road captain left behind is told to sit in. With none there,
    // the rider behind with the most W′ left is to cover; an unknown balance counts as 0.
    std::optional<LiveSuggestion> suggestion;
    if (!ours.isEmpty()) {
      if (const auto captain = firstWithRole(RaceRole::roadCaptain); captain && behind.contains(captain->rk))
        suggestion = LiveSuggestion{QStringLiteral("sit_in"), captain->rk, std::nullopt, liveFirstName(captain->name)};
    } else if (!behind.isEmpty()) {
      const LiveRiderState* best = nullptr;
      for (const LiveRiderState& s : states) {
        if (!behind.contains(s.rider.rk)) continue;
        if (!best || s.wBalPct().value_or(0) > best->wBalPct().value_or(0)) best = &s;
      }
      if (best)
        suggestion =
            LiveSuggestion{QStringLiteral("cover"), best->rider.rk, std::nullopt, liveFirstName(best->rider.name)};
    }
    const QString text =
        !ours.isEmpty() ? QString(QStringLiteral("Gap opening: ") + names(ours) + QLatin1Char(' ') + liveGapLabel(g))
                        : QString(QStringLiteral("Gap opening: ") + QString::number(group.size) +
                                  (group.size == 1 ? QStringLiteral(" rider") : QStringLiteral(" riders")) +
                                  QStringLiteral(" away ") + liveGapLabel(g));
    const QString detail = group.label + QStringLiteral(" of ") + QString::number(group.size) + QStringLiteral(" · ") +
                           next.label.toLower() + QStringLiteral(" of ") + QString::number(next.size);
    raise(LiveAlertKind::gapOpening, LiveSeverity::warning, text, detail, group.rks, suggestion);
  }

  // An id that has gone from the road is read as a catch. The group no longer exists, so its last
  // known front tells whether it had already crossed the line.
  for (const QString& id : prevGroupIds_) {
    if (ids.contains(id) || behindTheBunch(id)) continue;
    if (pastTheLine(prevGroupFronts_.value(id))) continue;
    if (!cool(QStringLiteral("merge:") + id)) continue;
    // An alert does not record its group's id, so a merge closes all open gap alerts.
    for (LiveAlert& a : alerts_)
      if (a.isOpen() && a.kind == LiveAlertKind::gapOpening) a = a.resolved(now_);
    raise(LiveAlertKind::merged, LiveSeverity::info,
          id == u"FRONT" ? QStringLiteral("The front group is caught") : QStringLiteral("Groups back together"),
          std::nullopt, {}, std::nullopt);
  }
}

void LiveEngine::landmarkAlert(const QList<LiveRiderState>& states) {
  // The foremost roster rider counts, not the head of the race.
  std::optional<double> lead;
  for (const LiveRiderState& s : states)
    if (s.sample && (!lead || s.sample->d > *lead)) lead = s.sample->d;
  if (!lead) return;
  for (const LiveCourseSegment& segment : course_.segments) {
    const double ahead = segment.startM - *lead;
    // Written as a negation so that a NaN distance is skipped as well.
    if (!(ahead > 0 && ahead <= 600)) continue;
    const bool kom = segment.seg.kind == LiveSegmentKind::kom;
    // Keyed by where the segment starts, so the same climb on the next lap is announced again. 17
    // digits keep two different starts from sharing a key.
    const QString key =
        (kom ? QStringLiteral("kom:") : QStringLiteral("sprint:")) + QString::number(segment.startM, 'g', 17);
    if (announced_.contains(key)) continue;
    announced_.insert(key);
    std::optional<LiveSuggestion> suggestion;
    const RaceRole role = kom ? RaceRole::climber : RaceRole::sprinter;
    // The call goes to the role, not to one rider, and is offered only if someone in the roster
    // holds it.
    if (firstWithRole(role))
      suggestion = LiveSuggestion{QStringLiteral("get_ready"), std::nullopt, raceRoleKey(role), std::nullopt};
    raise(LiveAlertKind::landmark, LiveSeverity::info,
          (kom ? QStringLiteral("KOM") : QStringLiteral("Sprint")) + QStringLiteral(" in ") + liveDistanceLabel(ahead),
          segment.seg.name + QStringLiteral(" · lap ") + QString::number(segment.lap) + QStringLiteral(" · ") +
              liveDistanceLabel(std::max(0.0, segment.endM - segment.startM)),
          {}, suggestion);
  }
}

void LiveEngine::resolveAged() {
  for (LiveAlert& a : alerts_) {
    if (!a.isOpen()) continue;
    // These describe a state that lasts, so riderAlerts closes them when the state ends.
    if (a.kind == LiveAlertKind::dropped || a.kind == LiveAlertKind::wPrime || a.kind == LiveAlertKind::stale) continue;
    if (a.at.msecsTo(now_) > alertAgeMs) a = a.resolved(now_);
  }
}

}  // namespace qor
