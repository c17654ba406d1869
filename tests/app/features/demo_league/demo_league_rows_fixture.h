#pragma once

// The demo league's rows as its accounts meet them through the REST tables:
// the ids the row-rule tests name, and every row of a table the signed-in
// account is served.
#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace qor::test {

inline const QString kDemoMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
inline const QString kDemoTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
inline const QString kDemoInes = QStringLiteral("60000000-0000-4000-8000-000000000003");
inline const QString kDemoViggo = QStringLiteral("60000000-0000-4000-8000-000000000009");
inline const QString kDemoHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
inline const QString kDemoRidgeRunners = QStringLiteral("30000000-0000-4000-8000-000000000002");
inline const QString kDemoStonebridge = QStringLiteral("30000000-0000-4000-8000-000000000007");

class DemoLeagueRowsTest : public DemoLeagueServiceTest {
 protected:
  // Every row of `table` the signed-in account is served.
  QList<QJsonObject> readAll(const QString& table, const QString& select = QStringLiteral("*")) {
    const backend::RestResult result = drive(SupabaseService::client().from(table).select(select).execute());
    QList<QJsonObject> rows;
    for (const QJsonValue& v : result.rows()) rows.append(v.toObject());
    return rows;
  }
  struct Outcome {
    QString code;  // the refusal's code; empty when the write went through
    qsizetype rows = 0;
  };
  // How a write ended: refused with a code, or the rows it returned.
  Outcome settleWrite(QCoro::Task<backend::RestResult> task) {
    Settled<backend::RestResult> s = run(qor::settle(std::move(task)), &clock);
    if (s.failure)
      return {withException<Error>(s.failure, [](const Error& e) { return e.code(); }, QStringLiteral("?")), 0};
    return {{}, s.value->rows().size()};
  }
  // The stored rows of `table` whose `column` is `value`.
  int count(const QString& table, const QString& column, const QString& value) const {
    int n = 0;
    for (const QJsonValue& v : backend.table(table)) n += v.toObject().value(column).toString() == value;
    return n;
  }
  // Links a Zwift ID to the rider's row, as his claim would have.
  void giveZwiftId(const QString& riderId, double zwiftId) {
    QJsonArray riders = backend.table(QStringLiteral("riders"));
    for (qsizetype i = 0; i < riders.size(); ++i) {
      QJsonObject r = riders[i].toObject();
      if (r.value(u"id").toString() == riderId) r.insert("zwift_id", zwiftId);
      riders[i] = r;
    }
    backend.setTable(QStringLiteral("riders"), riders);
  }
};

}  // namespace qor::test
