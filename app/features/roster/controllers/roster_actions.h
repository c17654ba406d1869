#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

class RosterManagementApi;
struct QorMomentSpec;

// The roster writes of the rider menu and the staff panel with their whole
// feedback (the release dialog, the moment line or the error bar). Each
// answers whether the backend's state changed, so the caller reloads; once
// `context` has gone nothing is shown, but the answer still comes.
class RosterActions {
 public:
  static QCoro::Task<bool> release(QWidget* context, RosterManagementApi& api, QString riderId, QString riderName,
                                   QString teamId);
  static QCoro::Task<bool> removeRole(QWidget* context, RosterManagementApi& api, QString riderId, QString riderName,
                                      QString role, QString teamId);
  static QCoro::Task<bool> setCaptaincy(QWidget* context, RosterManagementApi& api, QString riderId,
                                        QString riderName, QString role, QString teamId);

  static void moment(QWidget* context, const QorMomentSpec& moment, const QString& line);
  static void snack(QWidget* context, const QString& text);
};

}  // namespace qor
