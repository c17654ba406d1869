#pragma once

#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/views/results_panel_sheet.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorModal;
class QorStateText;

// The dialog that picks the rider an unlinked result row belongs to: a
// search by name (only the newest search shows its answer), the candidates
// with what linking does to their own Zwift id, and "Close". It closes with
// the picked candidate. View keys "link-rider-dialog", "link-search",
// "link-search-go", "link-search-error", "link-pick-<rider id>", "link-close".
class LinkRiderDialog : public QWidget {
  Q_OBJECT
 public:
  // `picked` receives the candidate a row tap closes the dialog with.
  LinkRiderDialog(QorModal& modal, UnlinkedResult result, ResultsPanelApi api,
                  std::shared_ptr<std::optional<LinkCandidate>> picked = {});
  ~LinkRiderDialog() override;

  const QList<LinkCandidate>& candidates() const { return candidates_; }
  bool isSearching() const { return searching_; }

  static QCoro::Task<> search(QPointer<LinkRiderDialog> self);
  // Shows the dialog over `context`; none when it was closed without a pick.
  static QCoro::Task<std::optional<LinkCandidate>> pick(QWidget* context, UnlinkedResult result, ResultsPanelApi api);

 private:
  void refresh();

  QorModal& modal_;
  UnlinkedResult result_;
  ResultsPanelApi api_;
  QList<LinkCandidate> candidates_;
  bool searching_ = false;
  std::optional<QString> error_;
  std::shared_ptr<std::optional<LinkCandidate>> picked_;
  LoadTickets searches_;
  QLineEdit* query_ = nullptr;
  QPushButton* go_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QVBoxLayout* list_ = nullptr;
};

// "No Zwift id yet", "Already has this Zwift id" or "Replaces Zwift id 7
// (their results for it are unlinked)".
QString linkCandidateNote(const LinkCandidate& candidate, qint64 resultZwiftId);

}  // namespace qor
