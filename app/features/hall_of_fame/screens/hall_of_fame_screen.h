#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/hall_of_fame/models/hof_records.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

// "/hall-of-fame": the champions of one awarded season (the newest, or the
// one chosen in the season picker ["hof-picker"]), the all-time records
// block, that season's jersey winners and every season with its state. It
// counts from launch: pre-launch test seasons are listed, never counted.
// The seasons load once (a failure shows the page's error with "Retry"); a
// season's final standings load the first time it is shown and are kept
// until a retry. A failed final is a failure in both blocks that wait on it,
// never "no standings were recorded". Only the newest read of a season's
// final applies its answer.
// View keys: "hall-of-fame-screen", "hof-champions", "hof-champions-error",
// "hof-champion-<division>", "hof-launch-card", "hof-jerseys",
// "hof-jerseys-error", "hof-jersey-<n>", "hof-seasons", "hof-season-<id>".
class HallOfFameScreen : public QorDataScreen<HofData> {
  Q_OBJECT
 public:
  explicit HallOfFameScreen(QWidget* parent = nullptr);

  // The awarded season on show: the chosen one, else the newest; none when
  // nothing is awarded yet.
  std::optional<HofSeason> shownSeason() const;
  // Chooses a season of the picker (an id that is not awarded is ignored).
  void chooseSeason(const QString& seasonId);
  // Loads the shown season's final again (the champions block's "Retry").
  void retryFinal();

 protected:
  QCoro::Task<HofData> fetchData(LoadOptions options) override;
  void showContent() override;
  QWidget* createLoadingView() override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct FinalEntry {
    std::optional<HofFinal> final;
    std::exception_ptr failure;
    quint64 generation = 0;
  };

  void ensureFinal(const QString& seasonId);
  static QCoro::Task<> runFinal(QPointer<HallOfFameScreen> self, QString seasonId, quint64 generation);
  void fillFinalBlocks();
  QWidget* championsBlock(const HofSeason& season);
  QWidget* jerseysBlock(const std::optional<HofSeason>& season);
  QWidget* launchCard(const HofData& data);
  QWidget* seasonList(const HofData& data);

  std::optional<QString> selectedSeasonId_;
  QHash<QString, FinalEntry> finals_;
  quint64 nextGeneration_ = 0;
  std::optional<bool> builtCompact_;
  QPointer<QVBoxLayout> championsSlot_;
  QPointer<QVBoxLayout> jerseysSlot_;
};

}  // namespace qor
