#pragma once

#include "lib/base/clock.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The app location for a "qor" link, or none when the link is refused. Only
// the auth callback, the password reset and "open" links are followed.
std::optional<QString> deepLinkTarget(const QUrl& link);
// allowedRoute of the link's "route" query parameter.
QString openLinkRoute(const QUrl& link);
// A location that is safe to open: a strict allow-list of paths and query
// keys and values; "/" for anything else.
QString allowedRoute(const std::optional<QString>& route);

// Drops a link that repeats the previous one within 2 seconds.
class DeepLinkDeduper {
 public:
  bool accept(const QUrl& link);

 private:
  std::optional<QString> lastText_;
  std::optional<Micros> lastAt_;
};

// Where links come from: the start-up link, the latest link and links
// received later (forwarded by the host program from a second instance).
class DeepLinkSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual QCoro::Task<std::optional<QString>> initialLink() = 0;
  virtual QCoro::Task<std::optional<QString>> latestLink() = 0;

 Q_SIGNALS:
  void linkReceived(const QString& link);
  void streamError(const QString& message);
};

// The source of this process: the start-up argument and the host's forwarded links.
class ProcessDeepLinkSource : public DeepLinkSource {
  Q_OBJECT
 public:
  static ProcessDeepLinkSource& instance();
  void setStartupLink(std::optional<QString> link);
  // A link that arrived while the app runs.
  void deliver(const QString& link);
  QCoro::Task<std::optional<QString>> initialLink() override;
  QCoro::Task<std::optional<QString>> latestLink() override;

 private:
  std::optional<QString> startup_;
  std::optional<QString> latest_;
};

// Receives links, turns each into an app location and moves the router there.
class DeepLinkService : public QObject {
  Q_OBJECT
 public:
  using Navigate = std::function<void(const QString& location)>;

  static DeepLinkService& instance();

  // Starts listening once; completes after the start-up and latest links were handled.
  QCoro::Task<> init();
  void setSource(DeepLinkSource* source) { source_ = source; }
  // The router's go (set when the router exists; links before that are kept for it).
  void setNavigator(Navigate navigate);
  void route(const QString& linkText);
  bool isStarted() const { return started_; }

  void resetForTesting();

 private:
  DeepLinkSource* source_ = nullptr;
  Navigate navigate_;
  std::optional<QString> pendingLocation_;
  DeepLinkDeduper deduper_;
  bool started_ = false;
};

}  // namespace qor
