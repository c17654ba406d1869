#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One stage type of a team's squad-fit report: how many of the team's riders
// suit it and the best form among them.
struct StageFit {
  QString stageType;      // the procedure's word, "" when missing
  qint64 coveredCount = 0;
  qint64 bestForm = -100;  // -100 when no rider suits it

  // coveredCount × 30 + bestForm: orders the rows, colours them and sets their bars.
  qint64 fitScore() const;
  // The stage type's display name ("Time Trial"), or the word itself.
  QString label() const;

  bool operator==(const StageFit&) const = default;
};

// The specialties that cover a stage type, as a manager reads them
// ("time trialist", "classics rider"); none for a type outside the five known.
QStringList specialtiesFor(const QString& stageType);

// How well a fit is covered, by its score: below 0 poor, up to 59 thin, from 60 good.
enum class FitVerdict { poor, thin, good };
FitVerdict fitVerdict(qint64 fitScore);
// The share of a fit's bar that is filled: (score + 100) / 300 held to 0..1.
double fitBarFraction(qint64 fitScore);

// A team's squad fit for a race, weakest stage type first.
class WeakestPositionReport {
 public:
  WeakestPositionReport() = default;
  // `fits` in the report's order (analyzeWeakestPosition sorts them).
  explicit WeakestPositionReport(QList<StageFit> fits) : fits_(std::move(fits)) {}

  const QList<StageFit>& fits() const { return fits_; }
  std::optional<StageFit> weakest() const;
  // One line for the weakest fit when it is uncovered or out of form.
  std::optional<QString> recommendation() const;

  bool operator==(const WeakestPositionReport&) const = default;

 private:
  QList<StageFit> fits_;
};

}  // namespace qor
