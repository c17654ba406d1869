#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

// A rider's W' balance over a ride. This system computes none yet, so a
// trace has nothing to hold.
struct WBalanceTrace {};

struct RiderEnergyTrace {
  std::optional<QString> subtitle;
  WBalanceTrace trace;
};

// The panel that holds a rider's W' balance ("energy") trace. No source of
// traces exists yet, so every load ends without one: the panel takes no
// space while loading and afterwards shows the caller's empty view, or
// nothing when none was given. A failed load is only logged and shows like
// a load without a trace.
class RiderEnergyTraceLoader : public QWidget {
  Q_OBJECT

 public:
  using EmptyBuilder = std::function<QWidget*()>;
  using Fetch = std::function<QCoro::Task<std::optional<RiderEnergyTrace>>(QString riderId)>;

  // `padding` surrounds a trace (none is ever shown, so it has no effect yet).
  RiderEnergyTraceLoader(QString riderId, QMargins padding, EmptyBuilder emptyBuilder = {},
                         QWidget* parent = nullptr);
  // With another source of traces (tests).
  RiderEnergyTraceLoader(QString riderId, QMargins padding, EmptyBuilder emptyBuilder, Fetch fetch,
                         QWidget* parent = nullptr);
  ~RiderEnergyTraceLoader() override;

  const QString& riderId() const { return riderId_; }
  // Another rider starts a new load; the earlier one is no longer watched.
  void setRiderId(const QString& riderId);
  bool isLoading() const { return loading_; }

  // The trace source of this system: always none, at once.
  static QCoro::Task<std::optional<RiderEnergyTrace>> fetchNone(QString riderId);

 private:
  void start();
  QCoro::Task<> load(quint64 generation);
  void showDone();
  void clearContent();

  QString riderId_;
  QMargins padding_;
  EmptyBuilder emptyBuilder_;
  Fetch fetch_;
  QVBoxLayout* box_ = nullptr;
  QWidget* content_ = nullptr;
  bool loading_ = false;
  quint64 generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qor
