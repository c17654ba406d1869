#pragma once

#include "app/core/zwift/zwift_data_records.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QHBoxLayout;

namespace qor {

// The vELO text of the admin's set dialog: empty for none, else the stored
// rating exactly (the shortest text that reads back as the same number).
QString adminVeloText(const std::optional<double>& velo);
// The typed vELO: none for an empty text; a text that is no finite number
// is refused (nothing is saved).
struct AdminVeloInput {
  std::optional<double> value;
  bool valid = true;
};
AdminVeloInput readAdminVelo(const QString& text);

// A rider's Zwift data in the admin's user sheet ("admin-zwift-data"): the
// label, the data in one line ("admin-zwift-data-line": "…" until loaded,
// "No Zwift data" without any), "Refresh" while the backend reads by itself
// and "Set…", the dialog in which the admin types the category and vELO
// with a reason. A failed read shows its error with Retry (and offers no
// "Set…": what it would start from is unknown). Each action holds the row
// busy until its snack bar and reload are over.
class AdminZwiftDataRow : public QWidget {
  Q_OBJECT
 public:
  explicit AdminZwiftDataRow(QString riderId, QWidget* parent = nullptr);

  const std::optional<RiderZwiftData>& data() const { return data_; }
  bool loaded() const { return loaded_; }
  bool busy() const { return busy_; }
  void reload();

 private:
  static QCoro::Task<> readData(QPointer<AdminZwiftDataRow> self, LoadTicket ticket);
  static QCoro::Task<> refreshRider(QPointer<AdminZwiftDataRow> self);
  static QCoro::Task<> set(QPointer<AdminZwiftDataRow> self);
  void rebuild();
  QString line() const;

  QString riderId_;
  LoadTickets tickets_;
  std::optional<RiderZwiftData> data_;
  std::exception_ptr failure_;
  bool loaded_ = false;
  bool busy_ = false;
  QHBoxLayout* layout_ = nullptr;
  QWidget* shown_ = nullptr;
};

}  // namespace qor
