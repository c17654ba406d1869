#pragma once

#include "app/core/rider/intervals_records.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace qor {

class SupabaseIntervalsService;

// Opens an address of the training service's site in the browser: only
// https addresses on the service's own host; false for anything else.
bool openIntervalsUrl(const QString& address);

// The one place where a rider links, re-links, syncs, shares and unlinks the
// training service. The API key lives only in the card's password field
// until it is sent; the field is cleared once the link is made, and a
// failed connect leaves the typed key in it.
class IntervalsConnectCard : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    SupabaseIntervalsService* api = nullptr;  // none: the shared instance
    bool compact = false;
    std::function<void()> onConnected;
    std::function<void()> onSkip;
    std::function<bool(const QString&)> openUrl = &openIntervalsUrl;
    bool showTitle = false;
  };

  enum class Phase { loading, loadError, notConnected, connected };

  explicit IntervalsConnectCard(Options options, QWidget* parent = nullptr);
  ~IntervalsConnectCard() override;

  Phase phase() const { return phase_; }
  bool busy() const { return busy_; }
  const std::optional<IntervalsStatus>& status() const { return status_; }
  const std::optional<QString>& notice() const { return notice_; }
  const std::optional<QString>& errorLine() const { return error_; }

 Q_SIGNALS:
  // A status read ended (answered or failed) or the link went: phase() and
  // status() say what the card shows now.
  void statusChanged();

 private:
  static QCoro::Task<> runLoad(QPointer<IntervalsConnectCard> self);
  static QCoro::Task<> runConnect(QPointer<IntervalsConnectCard> self, QString key);
  static QCoro::Task<> runSync(QPointer<IntervalsConnectCard> self);
  static QCoro::Task<> runDisconnect(QPointer<IntervalsConnectCard> self);
  static QCoro::Task<> runToggleShare(QPointer<IntervalsConnectCard> self, bool on);
  // Reads the status into the card (no rebuild); false when the card went.
  static QCoro::Task<bool> reload(QPointer<IntervalsConnectCard> self);

  void connectPressed();
  void whereIsMyKey();
  void setBusy(bool busy);
  void rebuild();

  QWidget* body();
  QWidget* connectForm(bool reconnect);
  QWidget* keyFieldAndHelp();
  QWidget* connectedView();
  QWidget* checkRow(const QString& key, const QString& title, const QString& collapsed, const QString& expanded,
                    const QString& readMoreKey, const QString& textKey, bool* ticked, bool* expandedFlag);

  Options options_;
  SupabaseIntervalsService* api_;
  Phase phase_ = Phase::loading;
  std::optional<IntervalsStatus> status_;
  bool busy_ = false;
  bool consent_ = false;
  bool share_ = false;
  bool consentExpanded_ = false;
  bool shareExpanded_ = false;
  std::optional<QString> error_;
  std::optional<QString> notice_;

  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  QLineEdit* keyField_ = nullptr;  // kept across rebuilds: it holds what the rider typed
};

}  // namespace qor
