#pragma once

#include "app/core/zwift/zwift_data_records.h"
#include "app/core/zwift/zwift_data_service.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

// The signed-in rider's own Zwift data rows of the settings ("zwift-data-rows"):
// the consent text, and with a Zwift ID or reading on either the switch-on
// line or the rows of the category and rating (with "Refresh" while the
// backend reads by itself), of the league's view, of the power numbers, and
// "Withdraw". Each action holds the rows busy until its reload is in; a
// failed action says so in a snack bar and the rows keep the stored values.
// A failed load shows its error with Retry in place of the whole block.
// The settings card raises `revision` when the Zwift ID changes.
class ZwiftDataSettingsRows : public QWidget {
  Q_OBJECT
 public:
  explicit ZwiftDataSettingsRows(int revision = 0, QWidget* parent = nullptr);

  // Loads again when the revision changes; the shown rows stay meanwhile.
  void setRevision(int revision);
  void reload();

  const std::optional<MyZwiftData>& page() const { return page_; }
  bool failed() const { return failure_ != nullptr; }
  bool busy() const { return busy_; }

 private:
  struct Action {
    bool refresh = false;  // else a change of the preferences
    ZwiftDataPrefsChange change;
  };
  static QCoro::Task<> readPage(QPointer<ZwiftDataSettingsRows> self, LoadTicket ticket);
  static QCoro::Task<> perform(Action action);
  static QCoro::Task<> run(QPointer<ZwiftDataSettingsRows> self, Action action, QString doneText);
  static QCoro::Task<> withdraw(QPointer<ZwiftDataSettingsRows> self);
  void rebuild();
  QWidget* block();
  QWidget* rows();

  int revision_;
  LoadTickets tickets_;
  std::optional<MyZwiftData> page_;
  std::exception_ptr failure_;
  bool busy_ = false;
  QVBoxLayout* layout_ = nullptr;
  QWidget* shown_ = nullptr;
};

}  // namespace qor
