#pragma once

#include "app/features/qualification/models/qualification_summary.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

struct QorExplainer;

// A team's qualification points: balance, this season and lifetime, and the
// latest changes (3 when compact, else 10). Shows nothing until the first
// answer; a failed read keeps what is shown.
class QualificationCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCompactEvents = 3;
  static constexpr int kFullEvents = 10;

  struct Options {
    QString teamId{};
    bool compact = false;
    QMargins outerPadding{};
    int reloadRevision = 0;
  };

  explicit QualificationCard(Options options, QWidget* parent = nullptr);

  // The owner's new team and reload revision: another team drops the summary
  // (nothing is shown) and reads again; another revision for the same team
  // reads again and keeps showing the old summary meanwhile.
  void setTeam(const QString& teamId, int reloadRevision);

  const std::optional<QualificationSummary>& summary() const { return summary_; }
  const QString& teamId() const { return options_.teamId; }

  // What the info dot explains.
  static QorExplainer explainer();

 Q_SIGNALS:
  // A summary arrived and is shown.
  void summaryShown();

 private:
  void load();
  static QCoro::Task<> fetch(QPointer<QualificationCard> self, QString teamId);
  static void logReadFailure(const std::exception& e);
  void rebuild();

  Options options_;
  std::optional<QualificationSummary> summary_;
  QVBoxLayout* outer_ = nullptr;
  QPointer<QWidget> frame_;
};

}  // namespace qor
