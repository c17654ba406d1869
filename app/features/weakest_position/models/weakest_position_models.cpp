/*
 * Maps a stage type's word to its display name and specialties through one fixed table, and turns
 * a fit's numbers into a verdict, a bar length and a line of advice. The score feeds the verdict
 * and the bar, while the advice looks at the count and the form themselves. The report does no
 * sorting: it takes its first fit as the weakest, so it has to be built from a sorted list.
 */
#include "app/features/weakest_position/models/weakest_position_models.h"

#include "lib/base/checked_number.h"

#include <algorithm>

namespace qor {

namespace {

// The word must match exactly, case included. The label is read back as Latin-1, so it cannot hold
// characters outside that set.
struct StageTypeRow {
  const char* word;
  const char* label;
  QStringList specialties;
};

const QList<StageTypeRow>& stageTypes() {
  static const QList<StageTypeRow> rows = {
      {"flat", "Flat", {QStringLiteral("sprinter"), QStringLiteral("time trialist")}},
      {"hilly", "Hilly", {QStringLiteral("puncher"), QStringLiteral("classics rider"), QStringLiteral("baroudeur")}},
      {"mountainous", "Mountainous", {QStringLiteral("climber"), QStringLiteral("stage racer")}},
      {"time_trial", "Time Trial", {QStringLiteral("time trialist"), QStringLiteral("stage racer")}},
      {"team_time_trial", "Team Time Trial", {QStringLiteral("time trialist"), QStringLiteral("stage racer")}},
  };
  return rows;
}

// The pointer leads into the static table, which is never changed after its first use, so callers
// may keep it.
const StageTypeRow* rowOf(const QString& word) {
  for (const StageTypeRow& r : stageTypes())
    if (word == QLatin1StringView(r.word)) return &r;
  return nullptr;
}

}  // namespace

qint64 StageFit::fitScore() const {
  // Both come from the backend: a huge count must not overflow the score.
  return saturatingAdd(saturatingMul(coveredCount, qint64(30)), bestForm);
}

QString StageFit::label() const {
  const StageTypeRow* row = rowOf(stageType);
  return row ? QString::fromLatin1(row->label) : stageType;
}

QStringList specialtiesFor(const QString& stageType) {
  const StageTypeRow* row = rowOf(stageType);
  return row ? row->specialties : QStringList();
}

FitVerdict fitVerdict(qint64 fitScore) {
  if (fitScore < 0) return FitVerdict::poor;
  if (fitScore < 60) return FitVerdict::thin;
  return FitVerdict::good;
}

// A score of 75 fills 175 / 300, about 0.58 of the bar; -100 empties it and 200 fills it. Adding
// in double keeps a saturated score from overflowing.
double fitBarFraction(qint64 fitScore) {
  return std::clamp((double(fitScore) + 100.0) / 300.0, 0.0, 1.0);
}

std::optional<StageFit> WeakestPositionReport::weakest() const {
  if (fits_.isEmpty()) return std::nullopt;
  return fits_.first();
}

std::optional<QString> WeakestPositionReport::recommendation() const {
  const std::optional<StageFit> weak = weakest();
  if (!weak) return std::nullopt;
  const QString label = weak->label().toLower();
  if (weak->coveredCount == 0) {
    const QStringList specialties = specialtiesFor(weak->stageType);
    // A stage type the app does not know has no specialty to name.
    if (specialties.isEmpty())
      return QStringLiteral("Your roster has no rider suited to ") + label + QStringLiteral(" stages.");
    // For "mountainous" this reads "Sign a climber or stage racer — your roster has none for
    // mountainous stages."
    return QStringLiteral("Sign a ") + specialties.join(QStringLiteral(" or ")) +
           QStringLiteral(" \u2014 your roster has none for ") + label + QStringLiteral(" stages.");
  }
  // This tests form, not the verdict: one rider at -20 scores 10 and gets the line, one at -19
  // scores 11 and gets none, though both are thin.
  if (weak->bestForm <= -20)
    return QStringLiteral("Your ") + label + QStringLiteral("-stage specialists are out of form (best: ") +
           QString::number(weak->bestForm) + QStringLiteral(").");
  return std::nullopt;
}

}  // namespace qor
