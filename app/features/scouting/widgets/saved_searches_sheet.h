#pragma once

#include "app/features/scouting/models/rider_search_spec.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qor {

class QorModal;
class SavedSearchService;

// Shows the saved-searches sheet over `context`'s window with the
// directory's current search; `onApply` gets the search the user picks.
// Completes when the sheet has gone.
QCoro::Task<> showSavedSearchesSheet(QWidget* context, RiderSearchSpec spec,
                                     std::function<void(RiderSearchSpec)> onApply);

// The sheet's content: "SAVED SEARCHES" with "Save current", the current
// search's summary and the saved rows, newest first. A failed read is an
// error line, never "No saved searches yet."; a row that cannot be read is
// left out. "Save current" and each row's delete stay enabled: each tap
// sends its own write, and the list is read again after each that went
// through. `writeEnded` tells when a write (and its re-read) has ended.
class SavedSearchesSheet : public QWidget {
  Q_OBJECT
 public:
  SavedSearchesSheet(QorModal* modal, RiderSearchSpec spec, std::function<void(RiderSearchSpec)> onApply,
                     SavedSearchService& service, QWidget* parent = nullptr);

  enum class ListState { loading, failed, rows };
  ListState listState() const { return state_; }
  const QList<SavedRiderSearch>& rows() const { return rows_; }

  void reload();
  void apply(const SavedRiderSearch& row);
  void saveCurrent();
  void deleteRow(const QString& id);

  // The name dialog: the typed text (untrimmed), none when cancelled or dismissed.
  static QCoro::Task<std::optional<QString>> promptName(QWidget* context);

 Q_SIGNALS:
  void listSettled();
  void writeEnded();

 private:
  static QCoro::Task<> runList(QPointer<SavedSearchesSheet> self, LoadTicket ticket, SavedSearchService* service);
  static QCoro::Task<> runSave(QPointer<SavedSearchesSheet> self, SavedSearchService* service, RiderSearchSpec spec);
  static QCoro::Task<> runDelete(QPointer<SavedSearchesSheet> self, SavedSearchService* service, QString id);
  // Reads the list again, then tells that the write has ended.
  static QCoro::Task<> reloadThenTell(QPointer<SavedSearchesSheet> self);
  void showList();

  QPointer<QorModal> modal_;
  RiderSearchSpec spec_;
  std::function<void(RiderSearchSpec)> onApply_;
  SavedSearchService* service_;
  LoadTickets tickets_;
  ListState state_ = ListState::loading;
  std::exception_ptr error_;
  QList<SavedRiderSearch> rows_;
  QPushButton* save_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QPointer<QWidget> listBody_;
};

}  // namespace qor
