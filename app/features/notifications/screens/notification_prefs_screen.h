#pragma once

#include "app/core/account/notification_prefs_service.h"
#include "app/features/notifications/services/notification_devices_service.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class QorSwitch;

// The backend switches of the page, each one column of the preferences row.
enum class NotificationSwitch { inApp, push, muteDm, muteRace, muteTeam };


// The page of "/settings/notifications": delivery channels, mutes, the
// pop-ups this device shows and the devices that receive push alerts.
//
// Switches show the new state at once and save in the order they were
// changed, one save at a time, each writing the preferences as stored plus
// its own change: the last change made is the last one written, so the
// stored row ends as the page shows it. A failed save takes back only its
// own change; a later change of the same switch stands.
class NotificationPrefsScreen : public QWidget {
  Q_OBJECT
 public:
  // Asks for the system's notification permission (turning push on), without waiting.
  static std::function<void()>& permissionAsker();

  explicit NotificationPrefsScreen(QWidget* parent = nullptr);
  ~NotificationPrefsScreen() override;

  const std::optional<NotificationPrefs>& shownPrefs() const { return shown_; }
  bool loading() const { return loading_; }
  bool saving() const { return saving_; }
  int devicesGeneration() const { return devicesGeneration_; }

 private:
  struct Change {
    NotificationSwitch which;
    bool value;
  };

  static QCoro::Task<> runLoad(QPointer<NotificationPrefsScreen> self);
  static QCoro::Task<> runSaves(QPointer<NotificationPrefsScreen> self);
  static QCoro::Task<> readDevices(QPointer<NotificationPrefsScreen> self, int generation);
  static QCoro::Task<> removeDevice(QPointer<NotificationPrefsScreen> self, QString id);

  void load();
  void update(NotificationSwitch which, bool value);
  void applyShown();
  void buildBody();
  void buildPopUps();
  void buildDevices();
  void showDevices(int generation, std::optional<QList<NotificationDevice>> devices, std::exception_ptr error);
  void setSaving(bool on);
  QWidget* takeBody();

  QVBoxLayout* column_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* popUps_ = nullptr;
  QVBoxLayout* devices_ = nullptr;
  QWidget* savingSpinner_ = nullptr;
  QList<QPair<NotificationSwitch, QorSwitch*>> switches_;

  std::optional<NotificationPrefs> stored_;  // as last written or read
  std::optional<NotificationPrefs> shown_;   // stored_ with the changes still to save
  QList<Change> pending_;
  bool loading_ = true;
  bool saving_ = false;
  std::exception_ptr loadError_;
  int devicesGeneration_ = 0;
  int loadGeneration_ = 0;
};

}  // namespace qor
