// Reading a standings answer of about 1 MB ("fn_standings_latest") into the
// league records, next to a bare QJsonDocument parse of the same bytes. The
// app reads the answer straight from its bytes (StandingsLatest::fromJsonBytes);
// that should cost at most 1.3 times the bare parse. BM_RecordsOverBareParse
// gives the comparison in one run: rounds that time each in turn, and the
// median ratio with the middle half of the rounds (ratio_p25, ratio_p75).
// BM_DocumentRecordsOverBareParse does the same for the document path
// (QJsonDocument, then fromJson), which answers the straight read cannot
// take fall back to; BM_ParseIntoRecords, BM_RecordsFromBytes and
// BM_BareParse time each alone (BM_RecordsFromDocument is fromJson alone,
// from an already parsed document).
#include "app/core/league/records/standings_latest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

QString uuid(int kind, int i) {
  return QUuid(static_cast<uint>(kind), 0x1234, 0x5678, 1, 2, 3, 4, 5, 6, static_cast<uchar>(i >> 8),
               static_cast<uchar>(i))
      .toString(QUuid::WithoutBraces);
}

QJsonArray jerseyRows(const char* jersey, int count, int kind) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(
        QJsonObject{{"rider_id", uuid(kind, i)},
                    {"display_name", QStringLiteral("Rider %1 of the peloton").arg(i)},
                    {"avatar_url", QStringLiteral("https://cdn.example.org/avatars/%1.webp").arg(uuid(kind, i))},
                    {"jersey", jersey},
                    {"total_value", 1000.0 / (i + 1)},
                    {"position", i + 1},
                    {"complete", i % 7 != 0},
                    {"division_id", uuid(2, i % 4)}});
  return rows;
}

// A standings answer as large as the busiest league would send, about 1 MB.
QByteArray standingsAnswer() {
  const int teams = 900;
  const int riders = 950;
  QJsonArray teamRows;
  for (int i = 0; i < teams; ++i)
    teamRows.append(QJsonObject{{"team_id", uuid(1, i)},
                                {"team_name", QStringLiteral("Team %1 Racing Collective").arg(i)},
                                {"total_points", 5000 - i * 3},
                                {"position", i + 1},
                                {"division_id", uuid(2, i % 4)}});
  QJsonArray divisions;
  for (int i = 0; i < 4; ++i)
    divisions.append(
        QJsonObject{{"id", uuid(2, i)}, {"name", QStringLiteral("Division %1").arg(i + 1)}, {"tier", i + 1}});
  const QJsonObject answer{{"season", QJsonObject{{"season_id", uuid(3, 1)},
                                                  {"name", "Spring 2026"},
                                                  {"status", "active"},
                                                  {"phase", "in_play"},
                                                  {"start_date", "2026-01-05T18:00:00.000000+00:00"},
                                                  {"end_date", "2026-04-30 18:00:00+00"},
                                                  {"next_stage_at", "2026-03-01T19:00:00.123456Z"},
                                                  {"timezone", "Europe/London"}}},
                           {"divisions", divisions},
                           {"my_division_id", uuid(2, 1)},
                           {"division_id", uuid(2, 0)},
                           {"teams", teamRows},
                           {"yellow", jerseyRows("yellow", riders, 4)},
                           {"green", jerseyRows("green", riders, 5)},
                           {"red", jerseyRows("red", riders, 6)},
                           {"team_count", teams},
                           {"rider_count", riders}};
  return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

const QByteArray& answerBytes() {
  static const QByteArray bytes = standingsAnswer();
  return bytes;
}

void BM_BareParse(benchmark::State& state) {
  const QByteArray& bytes = answerBytes();
  for (auto _ : state) {
    QJsonDocument doc = QJsonDocument::fromJson(bytes);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_ParseIntoRecords(benchmark::State& state) {
  const QByteArray& bytes = answerBytes();
  for (auto _ : state) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    qor::StandingsLatest records = qor::StandingsLatest::fromJson(doc.object());
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseIntoRecords)->Unit(benchmark::kMillisecond);

void BM_RecordsFromDocument(benchmark::State& state) {
  const QJsonObject answer = QJsonDocument::fromJson(answerBytes()).object();
  for (auto _ : state) {
    qor::StandingsLatest records = qor::StandingsLatest::fromJson(answer);
    benchmark::DoNotOptimize(records);
  }
}
BENCHMARK(BM_RecordsFromDocument)->Unit(benchmark::kMillisecond);

void BM_RecordsFromBytes(benchmark::State& state) {
  const QByteArray& bytes = answerBytes();
  if (!qor::StandingsLatest::fromJsonBytesDirect(bytes)) state.SkipWithError("the straight read gave up");
  for (auto _ : state) {
    qor::StandingsLatest records = qor::StandingsLatest::fromJsonBytes(bytes);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RecordsFromBytes)->Unit(benchmark::kMillisecond);

// Rounds of `read` and of the bare parse in turn; the counters are the
// median ratio of their times and the middle half of the rounds.
template <class Read>
void overBareParse(benchmark::State& state, Read read) {
  constexpr int kPerRound = 5;
  constexpr int kRounds = 25;
  const QByteArray& bytes = answerBytes();
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  for (auto _ : state) {
    ratios.clear();
    for (int r = 0; r < kRounds; ++r) {
      const auto t0 = Clock::now();
      for (int i = 0; i < kPerRound; ++i) {
        qor::StandingsLatest records = read(bytes);
        benchmark::DoNotOptimize(records);
      }
      const auto t1 = Clock::now();
      for (int i = 0; i < kPerRound; ++i) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
      }
      const auto t2 = Clock::now();
      ratios.push_back(std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count());
    }
  }
  std::sort(ratios.begin(), ratios.end());
  auto at = [&ratios](double q) {
    return ratios[static_cast<size_t>(q * static_cast<double>(ratios.size() - 1) + 0.5)];
  };
  state.counters["ratio"] = at(0.5);
  state.counters["ratio_p25"] = at(0.25);
  state.counters["ratio_p75"] = at(0.75);
}

// The app's path: the records straight from the bytes.
void BM_RecordsOverBareParse(benchmark::State& state) {
  if (!qor::StandingsLatest::fromJsonBytesDirect(answerBytes())) state.SkipWithError("the straight read gave up");
  overBareParse(state, [](const QByteArray& bytes) { return qor::StandingsLatest::fromJsonBytes(bytes); });
}
BENCHMARK(BM_RecordsOverBareParse)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The document path.
void BM_DocumentRecordsOverBareParse(benchmark::State& state) {
  overBareParse(state, [](const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    return qor::StandingsLatest::fromJson(doc.object());
  });
}
BENCHMARK(BM_DocumentRecordsOverBareParse)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
