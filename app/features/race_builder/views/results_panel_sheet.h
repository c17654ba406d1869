#pragma once

#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/models/race_console_models.h"
#include "app/features/race_builder/services/race_builder_service.h"
#include "lib/base/load_ticket.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// What the results panel and its link dialog call; the race builder tab
// passes plain(), tests their own.
struct ResultsPanelApi {
  std::function<QCoro::Task<IngestResult>(QString stageId, std::optional<QString> divisionId, QJsonValue payload)>
      upload;
  // The parsed JSON of a file the admin picks over `context`; none when no
  // file was picked or it is empty. Throws ResultsFileError (too large, not
  // UTF-8 JSON).
  std::function<QCoro::Task<std::optional<QJsonValue>>(QWidget* context)> pickJson;
  std::function<QCoro::Task<FetchRequest>(QString stageId, QString divisionId)> requestFetch;
  std::function<QCoro::Task<>(QString stageId, bool noResults)> markNoResults;
  std::function<QCoro::Task<QList<UnlinkedResult>>(QString stageId)> unlinked;
  std::function<QCoro::Task<RiderLinkOutcome>(QString riderId, qint64 zwiftId)> linkRider;
  std::function<QCoro::Task<QList<LinkCandidate>>(QString query)> searchRiders;

  // Every operation over RaceBuilderService::instance(); files through the
  // app's file dialogs and readResultsFile (size checked before reading).
  static ResultsPanelApi plain();
};

// The text a panel action's failure shows: a format error's own message,
// else friendlyErrorText.
QString resultsPanelFailureText(const std::exception_ptr& failure);

// The sheet in which a league admin brings in one stage's results: uploads a
// division's results file, asks the results fetcher for a division, marks a
// raced stage as having no results, and links result rows that matched no
// rider. One action runs at a time; failures go to its message box.
// `onChanged` tells the host that results or flags changed.
//
// View keys: "results-panel", "results-title", "results-summary",
// "results-cancelled", "results-message", "results-intro",
// "results-fetch-hold", "results-row-<key>", "results-last-<key>",
// "results-pending-<key>", "results-fetch-<key>", "results-upload-<key>"
// (key: the division id, "stage" for the whole-stage row),
// "results-unlinked-loading", "results-all-linked", "results-link-finished",
// "unlinked-<row key>", "link-<row key>" (UnlinkedResult::rowKey; rows
// without a Zwift id have no link button), "results-no-results".
class ResultsPanelSheet : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    BuilderStage stage;
    QList<BuilderDivision> divisions;
    std::optional<StageConsoleInfo> info;
    ResultsPanelApi api;
    bool onHold = false;
    bool seasonFinished = false;
    std::function<void()> onChanged;
  };

  explicit ResultsPanelSheet(Inputs inputs, QWidget* parent = nullptr);
  ~ResultsPanelSheet() override;

  bool isBusy() const { return busy_; }
  const QList<UnlinkedResult>& unlinked() const { return unlinked_; }
  const std::optional<QString>& message() const { return message_; }
  bool messageIsError() const { return messageIsError_; }
  bool noResults() const { return noResults_; }
  // A new console entry (the host reloaded): the waiting fetches are read from it again.
  void setInfo(std::optional<StageConsoleInfo> info);

  // Why "Fetch now" is off for a mapping; none when it may fetch.
  std::optional<QString> fetchOff(const StageMapping& mapping) const;

  static QCoro::Task<> loadUnlinked(QPointer<ResultsPanelSheet> self);
  static QCoro::Task<> upload(QPointer<ResultsPanelSheet> self, std::optional<QString> divisionId);
  static QCoro::Task<> fetch(QPointer<ResultsPanelSheet> self, StageMapping mapping);
  static QCoro::Task<> markNoResults(QPointer<ResultsPanelSheet> self, bool value);
  static QCoro::Task<> link(QPointer<ResultsPanelSheet> self, UnlinkedResult result);

 private:
  // The one gate of actions: false (and nothing starts) while one runs.
  bool begin();
  static void finish(QPointer<ResultsPanelSheet> self, std::exception_ptr failure);
  void say(const QString& text, bool error = false);
  void rebuild();
  QString divisionName(const QString& id) const;
  QWidget* uploadRow(const std::optional<StageMapping>& mapping);
  QWidget* unlinkedSection();

  Inputs in_;
  QList<UnlinkedResult> unlinked_;
  bool unlinkedLoading_ = true;
  bool busy_ = false;
  std::optional<QString> message_;
  bool messageIsError_ = false;
  bool noResults_ = false;
  QHash<QString, std::optional<QDateTime>> pendingFetch_;
  LoadTickets unlinkedLoads_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* body_ = nullptr;
};

}  // namespace qor
