/*
 * Computes a demo race from keyframes instead of receiving one. The first call that needs the
 * script builds it in a fixed order: course, roster, the distance of the race head for each half
 * second, the finishing second, then the riders' keyframes moved to fit that finish. After that
 * frameAt() is a pure function of the scenario second: a rider's place is the head's place at that
 * second plus the rider's gap in seconds. start() stores the handler and resets the count, and
 * tick() then hands out the frames that have become due.
 */
#include "app/features/ds_live/services/simulated_race_source.h"

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"

#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace qor {

namespace {

constexpr double kRaceOffsetS = 2460;
// The table starts before the earliest second read. The first backfill frame is second -584 and
// its last field position is read 70.6 s earlier, at -654.6.
constexpr double kHeadFromS = -660;
constexpr double kHeadToS = 1400;
constexpr double kHeadStepS = 0.5;
constexpr int kHeadSize = 4121;  // (1400 + 660) / 0.5 + 1
constexpr int kHeadZero = 1320;  // the index of second 0
// Finish time the keyframes are written against; buildScript() moves the keys near it to the real
// finish.
constexpr double kScriptFinishS = 606;
// Keys from this second on move with the finish, earlier ones stay where they are.
constexpr double kLateFromS = 540;

struct Key {
  double t;
  double v;
};
using Keys = std::vector<Key>;

// A keyframe list read at x: held before the first key and after the last,
// eased between neighbours.
double at(const Keys& keys, double x) {
  // The list must hold at least one key and be sorted by rising time. Once both end checks are
  // passed there are two neighbours around x, so the search below stays in range.
  if (x <= keys.front().t) return keys.front().v;
  if (x > keys.back().t) return keys.back().v;
  size_t k = 1;
  while (k < keys.size() && keys[k].t < x) ++k;
  const Key& a = keys[k - 1];
  const Key& b = keys[k];
  const double u = (x - a.t) / (b.t - a.t);
  // Smoothstep easing: the slope is zero at both keys, so values do not kink there. Between {60,
  // 10.5} and {120, 18.5} at x = 75, u is 0.25, the weight is 0.0625 * 2.5 = 0.15625 and the
  // result is 11.75.
  return a.v + (b.v - a.v) * u * u * (3 - 2 * u);
}

// Repeatable scatter from 0 up to 1: the fractional part of a strongly scaled sine. It keeps no
// state, so the same k gives the same value and a frame can be computed again in any order.
double noise(double k) {
  const double v = std::sin(k) * 43758.5453;
  return v - std::floor(v);
}

double round2(double v) {
  return std::round(v * 100) / 100;
}

struct SimRider {
  LiveRosterRider rider;
  int weightKg;
  // `gaps` are seconds ahead of the head track (negative is behind), `wkg` is watts per kilogram,
  // and `draft` is the share of the needed power that is saved.
  Keys gaps, wkg, draft;
};

LiveRosterRider demoRider(int slot, const char* name, const char* rk, RaceRole role, const char* instructions,
                          const char* category, double velo, std::optional<int> ftp, std::optional<double> weight,
                          std::optional<double> ctl, std::optional<double> atl, std::optional<int> hrMax) {
  LiveRosterRider r;
  r.rk = QString::fromLatin1(rk);
  // UTF-8 here and for the instructions, since those texts may hold characters such as a
  // typographic apostrophe; the plain keys are Latin-1.
  r.name = QString::fromUtf8(name);
  r.slot = slot;
  r.role = role;
  r.sharesLive = true;
  r.hrMax = hrMax;
  r.instructions = QString::fromUtf8(instructions);
  r.zpCategory = QString::fromLatin1(category);
  r.velo = velo;
  r.ftpW = ftp;
  r.weightKg = weight;
  r.ctl = ctl;
  r.atl = atl;
  r.onRadio = true;
  return r;
}

LiveCourse buildDemoCourse() {
  RouteFacts facts;
  facts.id = 2737483381;
  facts.slug = QStringLiteral("hilly-route");
  facts.name = QStringLiteral("Watopia Hilly Route");
  facts.world = QStringLiteral("watopia");
  facts.distanceKm = 9.193;
  facts.elevationM = 109;
  facts.leadInKm = 0.502;
  facts.leadInM = 0;
  facts.lap = false;
  facts.finishType = QStringLiteral("uphill");
  facts.profileSource = QStringLiteral("none");
  facts.profileMeta = QJsonObject{{QStringLiteral("origin"), QStringLiteral("event")}};
  RouteSegment loop;
  loop.ord = 1;
  loop.slug = QStringLiteral("hilly-loop");
  loop.name = QStringLiteral("Hilly Loop");
  loop.fromKm = 0.0;
  loop.toKm = 9.081;
  RouteSegment kom;
  kom.ord = 2;
  kom.slug = QStringLiteral("zwift-kom");
  kom.name = QStringLiteral("Zwift KOM");
  kom.type = QStringLiteral("climb");
  kom.fromKm = 0.941;
  kom.toKm = 1.825;
  kom.avgIncline = 5.0;
  RouteSegment sprint;
  sprint.ord = 3;
  sprint.slug = QStringLiteral("watopia-sprint");
  sprint.name = QStringLiteral("Watopia Sprint");
  sprint.type = QStringLiteral("sprint");
  sprint.fromKm = 6.148;
  sprint.toKm = 6.49;
  facts.segments = {loop, kom, sprint};
  // Three laps, so the KOM comes up once per lap and buildScript() has to pick the last one.
  return LiveCourse::fromProfile(buildStageProfile(facts, 3), QStringLiteral("Hilly Route"), QStringLiteral("Watopia"));
}

// What is computed once and shared by every demo source.
struct Script {
  LiveCourse course;
  LiveRoster roster;
  // Distance of the race head in metres, one entry per half second from second -660.
  std::vector<double> head;
  double head0 = 0;
  double end = 0;
  std::vector<SimRider> cast;
  Keys xGap;

  double headAt(double x) const {
    // The limit stays just under the last index: q is at most 4119.999, so i is at most 4119 and
    // head[i + 1] still exists. Seconds outside the table read as its ends.
    const double q = std::clamp((x - kHeadFromS) / kHeadStepS, 0.0, double(head.size()) - 1.001);
    const size_t i = size_t(std::floor(q));
    return head[i] + (head[i + 1] - head[i]) * (q - std::floor(q));
  }
};

Script buildScript() {
  Script s;
  s.course = buildDemoCourse();

  s.roster.kind = QStringLiteral("zrl");
  s.roster.raceId = QStringLiteral("00000000-0000-4000-8000-00000000d5a1");
  s.roster.title = QStringLiteral("ZRL Round 4 · Race 1 (demo)");
  s.roster.subtitle = QStringLiteral("ZRL 2026/27 · Division C2");
  s.roster.startsAt = SimulatedRaceSource::raceStart();
  s.roster.teamName = QStringLiteral("Demo Velo Club");
  s.roster.frameEvery = std::chrono::seconds(2);
  s.roster.riders = {
      demoRider(1, "Tove Marsh", "a1f0c3d29b10", RaceRole::leader, "Sit in. Go with Kai only on the last KOM.", "A",
                1688, 262, 61, 78, 84, 192),
      demoRider(2, "Kai Dunmore", "b27e55c0d4a8", RaceRole::climber, "Attack at the foot of the last KOM.", "A", 1744,
                282, 64, 85, 80, 189),
      demoRider(3, "Pavel Okafor", "c90d1e7f3b22", RaceRole::domestique, "Keep the pace high on laps 2 and 3.", "B",
                1498, 300, 78, 70, 88, 194),
      demoRider(4, "Ruben Tasaki", "e4c2a9b81f07", RaceRole::sprinter,
                "Save it for the sprint. Stay on Hanne\u2019s wheel.", "B", 1571, 320, 82, 72, 70, 186),
      demoRider(5, "Hanne Vold", "f6b3d0e2a915", RaceRole::roadCaptain,
                "Keep the bunch calm. Lead Ruben out from 400 m.", "B", 1602, std::nullopt, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt),
  };

  // The head of the race: walked four times from a start that the walk
  // before put right, so that it passes head0 at second 0.
  double lastKom = 0;
  // The highest start distance wins, which makes it the KOM of the last lap whatever order the
  // segments come in.
  for (const LiveCourseSegment& seg : s.course.segments)
    if (seg.seg.kind == LiveSegmentKind::kom) lastKom = std::max(lastKom, seg.startM);
  s.head0 = lastKom - 140;
  s.head.assign(kHeadSize, 0);
  // First guess: 660 s before second 0 at the flat speed of 11.2 m/s is 7392 m.
  double start = s.head0 - 7392;
  // Speed depends on the gradient under the head, so moving the start also changes the walk. Each
  // pass therefore moves the start by the distance missed at second 0 and walks again; the table
  // keeps the last pass.
  for (int walk = 0; walk < 4; ++walk) {
    double d = start;
    for (int i = 0; i < kHeadSize; ++i) {
      s.head[i] = d;
      // The rise over the 100 m around d, in percent: 5 m higher gives 5.
      const double gradient = (s.course.elevationAt(d + 50) - s.course.elevationAt(d - 50)) / 100 * 100;
      // 11.2 m/s on the flat, 7.3 m/s at 5 % (11.2 - 3.9), held between 6.8 and 15.5 m/s so steep
      // metres neither stall nor launch the head.
      d += std::clamp(11.2 - 0.78 * gradient, 6.8, 15.5) * kHeadStepS;
    }
    start += s.head0 - s.head[kHeadZero];
  }
  // Stands when the head does not reach the line within 1300 s.
  s.end = 1300;
  for (double d = 0; d < 1300; d += 0.5) {
    if (s.headAt(d) >= s.course.lengthM) {
      s.end = d;
      break;
    }
  }
  // Leaves room for the sprinter's final gap of 1.6 s: at the last second he is read 0.4 s before
  // the step at which the head reached the line.
  s.end -= 2;

  // The script's finish at second 606 falls on the real finish.
  const double shift = s.end - kScriptFinishS;
  // Takes its list by value and returns the moved copy. The times must still rise afterwards, as
  // at() relies on it. With a shift of 40, a key at 560 goes to 600 while one at 500 stays.
  const auto late = [shift](Keys keys) {
    for (Key& k : keys)
      if (k.t >= kLateFromS) k.t += shift;
    return keys;
  };
  // One entry per rider in roster order: the weight in kilograms, then the gap, power and draft
  // lists. A gap of 24 puts a rider 24 s up the road, one of -60 a minute behind.
  const std::vector<std::pair<int, std::array<Keys, 3>>> script = {
      {61,
       {Keys{{-600, -1.4},
             {18.5, -1.4},
             {19.5, -1.2},
             {22, 2.0},
             {24, 3.9},
             {30, 6.0},
             {60, 10.5},
             {120, 18.5},
             {200, 23.4},
             {300, 15.5},
             {400, 8.6},
             {470, 0.2},
             {500, -0.6},
             {580, -0.5},
             {606, -1.0}},
        Keys{{-600, 3.4},
             {18.5, 3.5},
             {19.5, 6.8},
             {22, 7.2},
             {25, 6.1},
             {30, 5.5},
             {120, 5.0},
             {200, 4.4},
             {470, 4.2},
             {490, 3.2},
             {580, 3.6},
             {592, 5.5},
             {606, 5.0}},
        Keys{{-600, 0.38}, {18.5, 0.36}, {20, 0.12}, {24, 0.3}, {60, 0.28}, {470, 0.3}, {500, 0.42}}}},
      {64,
       {Keys{{-600, -0.6},
             {16, -0.5},
             {17, -0.3},
             {19, 0.6},
             {22, 2.6},
             {26, 4.6},
             {30, 6.4},
             {60, 11.0},
             {120, 19.0},
             {200, 24.0},
             {300, 16.0},
             {400, 9.0},
             {470, 0.6},
             {500, -1.5},
             {720, -2.0}},
        Keys{{-600, 3.6},
             {15, 3.7},
             {17, 4.0},
             {18, 7.9},
             {21, 7.6},
             {24, 7.0},
             {28, 6.3},
             {60, 5.9},
             {120, 5.6},
             {200, 4.9},
             {300, 4.6},
             {460, 4.4},
             {480, 3.2},
             {720, 3.4}},
        Keys{{-600, 0.34}, {17, 0.3}, {18, 0.02}, {24, 0.06}, {60, 0.2}, {470, 0.22}, {500, 0.4}}}},
      {78,
       {Keys{{-600, -2.0},
             {16, -2.4},
             {20, -2.8},
             {22, -3.4},
             {24, -5.6},
             {26, -7.4},
             {30, -10.0},
             {60, -22.0},
             {120, -40.0},
             {200, -52.0},
             {300, -60.0},
             {720, -75.0}},
        Keys{{-600, 3.6},
             {-300, 4.1},
             {-120, 4.5},
             {16, 4.6},
             {18, 4.4},
             {20, 3.8},
             {24, 3.0},
             {30, 2.9},
             {60, 3.0},
             {200, 3.1},
             {720, 3.0}},
        Keys{{-600, 0.1}, {-300, 0.05}, {16, 0.08}, {22, 0.18}, {24, 0.04}, {26, 0.0}}}},
      {82,
       {Keys{{-600, -1.8}, {560, -1.8}, {580, -0.9}, {590, -0.3}, {596, 0.5}, {606, 1.6}},
        Keys{{-600, 3.1},
             {18, 3.3},
             {22, 3.8},
             {26, 4.0},
             {60, 3.7},
             {200, 3.2},
             {400, 3.6},
             {560, 3.4},
             {585, 4.6},
             {592, 12.5},
             {600, 11.2},
             {606, 9.5}},
        Keys{{-600, 0.44}, {22, 0.4}, {60, 0.42}, {585, 0.46}, {592, 0.1}, {606, 0.05}}}},
      {66,
       {Keys{{-600, -0.9}, {555, -0.9}, {575, -0.4}, {588, 0.2}, {596, -0.6}, {606, -2.0}},
        Keys{{-600, 3.4},
             {18, 3.5},
             {22, 4.3},
             {28, 4.1},
             {60, 3.9},
             {300, 4.2},
             {555, 3.8},
             {575, 6.5},
             {588, 7.5},
             {596, 3.0},
             {606, 2.6}},
        Keys{{-600, 0.3}, {22, 0.24}, {60, 0.3}, {575, 0.12}, {588, 0.0}, {596, 0.3}}}},
  };
  for (size_t i = 0; i < script.size(); ++i) {
    const auto& [weight, lists] = script[i];
    // The index ties an entry to its roster rider, so both lists must keep the same order. The
    // weight comes from the script because the roster may have none, as for the fifth rider.
    s.cast.push_back(SimRider{s.roster.riders[qsizetype(i)], weight, late(lists[0]), late(lists[1]), late(lists[2])});
  }
  // The gap of the one rider from outside the team who goes with the attack; frameAt() puts that
  // rider first in the field list.
  s.xGap = late(Keys{{-600, -1.0},
                     {17.5, -1.0},
                     {18.5, -0.2},
                     {22, 2.25},
                     {26, 4.25},
                     {30, 6.05},
                     {60, 10.65},
                     {120, 18.65},
                     {200, 23.65},
                     {300, 15.65},
                     {400, 8.65},
                     {470, 0.3},
                     {500, -2.5},
                     {720, -3.0}});
  return s;
}

const Script& script() {
  // Built on the first call and kept until the program ends, so the references handed out by
  // roster() and course() stay valid.
  static const Script s = buildScript();
  return s;
}

}  // namespace

SimulatedRaceSource::SimulatedRaceSource() = default;

QDateTime SimulatedRaceSource::raceStart() {
  return QDateTime(QDate(2026, 10, 20), QTime(18, 0), QTimeZone::utc());
}

const LiveRoster& SimulatedRaceSource::roster() {
  return script().roster;
}

const LiveCourse& SimulatedRaceSource::demoCourse() {
  return script().course;
}

const LiveCourse& SimulatedRaceSource::course() const {
  return script().course;
}

double SimulatedRaceSource::headM(double x) {
  return script().headAt(x);
}

double SimulatedRaceSource::head0M() {
  return script().head0;
}

double SimulatedRaceSource::endS() {
  return script().end;
}

LiveFrame SimulatedRaceSource::frameAt(double x) {
  const Script& s = script();
  LiveFrame frame;
  // One number per two-second frame, lifted by 1000 so that the backfill stays above zero too:
  // second -584 gives 708, second 16 gives 1008.
  frame.seq = std::llround(x / 2) + 1000;
  frame.at = raceStart().addMSecs(std::llround((kRaceOffsetS + x) * 1000));
  const double n = double(frame.seq);
  for (size_t idx = 0; idx < s.cast.size(); ++idx) {
    const SimRider& c = s.cast[idx];
    const double i = double(idx);
    LiveRiderSample sample;
    sample.rk = c.rider.rk;
    // The gap is time, not distance: at second 200 a gap of 24 reads the head's place at second
    // 224, so the metres between riders shrink on climbs.
    sample.d = s.headAt(x + at(c.gaps, x));
    const double d1 = s.headAt(x - 1 + at(c.gaps, x - 1));
    // Metres covered in the last second, times 3.6. It includes the change of the gap, so an
    // attacking rider really shows a higher speed.
    sample.kph = (sample.d - d1) * 3.6;
    // Scatter of up to 3.5 % either way, with a floor of 0.4 W/kg. The different offsets on i here
    // and below keep the scatter of power, heart rate, cadence and age apart.
    const double m = std::max(0.4, at(c.wkg, x) * (1 + 0.035 * (2 * noise((i + 1) * 12.9898 + n * 78.233) - 1)));
    const int w = int(std::lround(c.weightKg * m));
    sample.w = w;
    sample.wkg = round2(m);
    const double f = std::clamp(at(c.draft, x), 0.0, 0.6);
    // f is the saved share of the full power, and w is what remains to be ridden. With w = 200 and
    // f = 0.2 the full power is 250, so 50 W are saved. The limit of 0.6 keeps the divisor well
    // away from zero.
    sample.dw = int(std::lround(w * f / (1 - f)));
    double sum = 0;
    // Mean power over ten points reaching 27 s back, so the heart rate follows an effort with a
    // delay.
    for (int j = 0; j < 10; ++j) sum += at(c.wkg, x - 3 * j);
    // 3.5 W/kg gives 0.3325 + 0.52 = 0.8525 of the maximum, about 162 for a maximum of 190.
    const double a = std::clamp(sum / 10 * 0.095 + 0.52, 0.55, 0.985);
    const double maxHr = c.rider.hrMax.value_or(190);
    sample.hr = int(std::lround(maxHr * a + 1.5 * (2 * noise((i + 11) * 78.233 + n * 12.9898) - 1)));
    // 90 at 3.5 W/kg on the flat; one more W/kg adds 3 and a gradient of 5 takes 4 away.
    const double cadence = (m - 3.5) * 3 + 90 - 0.8 * s.course.gradientAt(sample.d) +
                           2.5 * (2 * noise((i + 21) * 12.9898 + n * 78.233) - 1);
    sample.cad = int(std::lround(std::clamp(cadence, 62.0, 118.0)));
    sample.lap = s.course.lapAt(sample.d);
    sample.age = int(std::lround(400 * noise((i + 31) * 78.233 + n * 12.9898))) + 300;
    frame.riders.append(sample);
  }
  // The five team riders plus the 25 field positions appended below: 1 + 22 + 2.
  frame.fieldSize = 30;
  frame.fieldM.append(s.headAt(x + at(s.xGap, x)));
  // The bunch: 22 places from 0.2 to 3 s behind the head, each swaying by up to 0.12 s so that it
  // does not look frozen.
  for (int j = 0; j <= 21; ++j) frame.fieldM.append(s.headAt(x - 0.2 - j * 2.8 / 21 + 0.12 * std::sin(j + x / 7)));
  frame.fieldM.append(s.headAt(x - 70));
  frame.fieldM.append(s.headAt(x - 70.6));
  return frame;
}

QList<LiveFrame> SimulatedRaceSource::backfill() const {
  QList<LiveFrame> out;
  out.reserve(300);
  // Stops short of the opening second, because start() delivers that frame itself; including it
  // would hand it out twice.
  for (double x = kStartS - kBackfillSpanS; x < kStartS; x += kFrameEveryS) out.append(frameAt(x));
  return out;
}

void SimulatedRaceSource::start(FrameHandler onFrame) {
  // Stored before tick(), which does nothing without a handler. Resetting the count makes a second
  // start() replay from the opening second.
  onFrame_ = std::move(onFrame);
  elapsed_ = std::chrono::microseconds(0);
  emitted_ = 0;
  if (status_.value() != LiveSourceStatus::live) status_.setValue(LiveSourceStatus::live);
  // Delivers the frame of second 16 before start() returns.
  tick(std::chrono::microseconds(0));
}

void SimulatedRaceSource::tick(std::chrono::microseconds elapsed) {
  if (!onFrame_) return;
  // `elapsed` is the total since the start, not the step since the last tick. A first tick at 5 s
  // after start() has given second 16 delivers seconds 18 and 20.
  elapsed_ = elapsed;
  // The extra microsecond keeps a frame due exactly now from being missed through rounding.
  const double until = kStartS + double(elapsed.count()) / 1e6 + 1e-6;
  for (;;) {
    const double t = kStartS + kFrameEveryS * emitted_;
    // Tested before the due time, so the source turns finished in the same tick that delivers the
    // last frame.
    if (t > endS()) {
      if (status_.value() != LiveSourceStatus::finished) status_.setValue(LiveSourceStatus::finished);
      return;
    }
    if (t > until) return;
    // Counted before the handler runs, so a tick made from inside the handler goes on with the
    // next frame.
    ++emitted_;
    // The handler may stop the source; the frame is made before it runs.
    const LiveFrame frame = frameAt(t);
    onFrame_(frame);
    if (!onFrame_) return;
  }
}

double SimulatedRaceSource::scenarioS() const {
  return kStartS + double(elapsed_.count()) / 1e6;
}

QDateTime SimulatedRaceSource::now() const {
  // Uses the same offset as the frame times, so their difference is the age of the data: 3 s after
  // the start the clock is at second 19, the newest frame at 18.
  const qint64 us = std::llround((kRaceOffsetS + scenarioS()) * 1e6);
  return raceStart().addMSecs(us / 1000);
}

QCoro::Task<> SimulatedRaceSource::stop() {
  // Later ticks return at once and leave elapsed_ alone, so the clock stands still. The status
  // keeps its last value.
  onFrame_ = nullptr;
  co_return;
}

}  // namespace qor
