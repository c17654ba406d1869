/*
 * Sums an account's ledger rows after a given moment. ledgerNetSince builds the query and
 * sumWindow reads all its pages and adds up the amounts; a window without rows gives 0.
 */
#include "app/features/finances/services/ledger_window.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/backend/paged_reads.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

using backend::Nulls;
using backend::Order;

QCoro::Task<qint64> sumWindow(backend::RestQuery query) {
  const QJsonArray rows = co_await readAllPages(std::move(query));
  qint64 net = 0;
  for (const QJsonValue& row : rows) {
    const QJsonObject o = row.toObject();
    QJsonValue amount = o.value(QStringLiteral("amount_credits"));
    if (amount.isNull() || amount.isUndefined()) amount = o.value(QStringLiteral("amount"));
    // A row whose amount gives no number fails the whole sum, since skipping it would pass off a
    // wrong net as a known one.
    const std::optional<qint64> value = jsonInteger<qint64>(amount, OutOfRange::saturate);
    if (!value)
      throw Error(QStringLiteral("RecordFormatError"), QStringLiteral("credit_ledger: amount is not a number"));
    net = saturatingAdd(net, *value);
  }
  co_return net;
}

}  // namespace

// The time goes out in UTC with its "Z", so the server need not guess a zone: 14:00 at UTC+2 is
// sent as 12:00:00.000Z. Ordering by id after ts gives rows with equal times a fixed place, so
// that none is repeated or missed between pages.
QCoro::Task<qint64> ledgerNetSince(QString accountId, QString accountKind, QDateTime since) {
  return sumWindow(SupabaseService::client()
                       .from(QStringLiteral("credit_ledger"))
                       .select(QStringLiteral("id,ts,amount_credits"))
                       .eq(QStringLiteral("account_kind"), accountKind)
                       .eq(QStringLiteral("account_id"), accountId)
                       .gt(QStringLiteral("ts"), since.toUTC().toString(Qt::ISODateWithMs))
                       .order(QStringLiteral("ts"), Order::Desc, Nulls::Last)
                       .order(QStringLiteral("id"), Order::Desc));
}

}  // namespace qor
