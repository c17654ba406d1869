#pragma once

#include "app/features/scouting/models/rider_transfer_prefs.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QAbstractButton;

namespace qor {

class QorPill;
class ScoutingService;

// One rider's transfer preferences, read when made and edited here until the
// rider saves: status, ambition, preferred team style and the shortest
// contract (1 to 5 seasons; a stored value outside stays as it is and can be
// moved back toward the range). A failed read shows the error with "Retry"
// and no form, so Save never writes the defaults over a status clubs scout
// by; Save exists only after a read succeeded. From the tap until the write
// returns the button reads "Saving…" and is disabled.
class TransferStatusEditor : public QWidget {
  Q_OBJECT
 public:
  TransferStatusEditor(QString riderId, ScoutingService& service, QWidget* parent = nullptr);

  bool isLoading() const { return loading_; }
  bool isSaving() const { return saving_; }
  bool hasLoadError() const { return static_cast<bool>(loadError_); }
  const RiderTransferPrefs& prefs() const { return prefs_; }

  // Reads the preferences again (the error view's "Retry").
  void reload();
  void setStatus(RiderTransferStatus status);
  void setAmbition(Ambition ambition);
  void setPreferredCommitment(std::optional<QString> commitment);
  void stepMinSeasons(int delta);
  void save();

  static constexpr int kMinSeasonsLow = 1;
  static constexpr int kMinSeasonsHigh = 5;

 Q_SIGNALS:
  void loaded();
  void saveEnded(bool ok);

 private:
  static QCoro::Task<> runLoad(QPointer<TransferStatusEditor> self, LoadTicket ticket, ScoutingService* service,
                               QString riderId);
  static QCoro::Task<> runSave(QPointer<TransferStatusEditor> self, ScoutingService* service, QString riderId,
                               RiderTransferPrefs prefs);
  void present();
  QWidget* buildForm();
  void sync();

  QString riderId_;
  ScoutingService* service_;
  LoadTickets tickets_;
  bool loading_ = true;
  bool saving_ = false;
  std::exception_ptr loadError_;
  RiderTransferPrefs prefs_;

  QPointer<QWidget> body_;
  QList<QorPill*> statusPills_;
  QList<QorPill*> ambitionPills_;
  QComboBox* commitment_ = nullptr;
  QLabel* minSeasons_ = nullptr;
  QAbstractButton* minus_ = nullptr;
  QAbstractButton* plus_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace qor
