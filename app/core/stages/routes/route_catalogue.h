#pragma once

#include "app/core/stages/routes/route_facts.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// One route of the catalogue's list.
struct RouteCatalogueEntry {
  qint64 id = 0;
  QString world;  // "" when the row has none
  QString name = QStringLiteral("Route");

  bool operator==(const RouteCatalogueEntry&) const = default;
};

// The key a route is matched by: world and name lower-cased with everything
// but a-z and 0-9 removed, joined by "/" ("watopia/roadtosky").
QString routeKey(const QString& world, const QString& name);

// Which Zwift route a race rides and its facts. The list and the facts are
// read on demand and kept for the process; failed reads are not kept.
class RouteCatalogue {
 public:
  virtual ~RouteCatalogue();
  static RouteCatalogue& instance();
  // Tests: another catalogue (nullptr restores the shared one).
  static void setInstanceForTesting(RouteCatalogue* catalogue);

  virtual QCoro::Task<QList<RouteCatalogueEntry>> entries() = 0;
  // The facts of the first route whose key matches; none when none does.
  virtual QCoro::Task<std::optional<RouteFacts>> byName(QString world, QString routeName) = 0;
  // None for a route that does not exist (remembered too).
  virtual QCoro::Task<std::optional<RouteFacts>> facts(qint64 routeId) = 0;
  // Drops the kept facts of one route, so the next read sees a profile an
  // admin stored or cleared meanwhile.
  virtual void forget(qint64 routeId) = 0;
};

class SupabaseRouteCatalogue final : public RouteCatalogue {
 public:
  QCoro::Task<QList<RouteCatalogueEntry>> entries() override;
  QCoro::Task<std::optional<RouteFacts>> byName(QString world, QString routeName) override;
  QCoro::Task<std::optional<RouteFacts>> facts(qint64 routeId) override;
  void forget(qint64 routeId) override;

 private:
  std::optional<QList<RouteCatalogueEntry>> entries_;
  QHash<qint64, std::optional<RouteFacts>> facts_;
};

}  // namespace qor
