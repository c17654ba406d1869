#pragma once

#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

// What the economy service's operations share (its own source files only).
namespace qor::economy {

inline constexpr char16_t kServiceArea[] = u"SupabaseEconomyService";

// The operation's result; on failure the line "[SupabaseEconomyService]
// <operation> failed: <error>" and the same error again.
template <class T>
QCoro::Task<T> logged(QString operation, QCoro::Task<T> work) {
  try {
    co_return co_await std::move(work);
  } catch (const std::exception& e) {
    log(kServiceArea, operation + QStringLiteral(" failed: ") + errorText(e));
    throw;
  }
}

inline QCoro::Task<> logged(QString operation, QCoro::Task<> work) {
  try {
    co_await std::move(work);
  } catch (const std::exception& e) {
    log(kServiceArea, operation + QStringLiteral(" failed: ") + errorText(e));
    throw;
  }
}

// A procedure call; the client is taken inside, so a call before start-up fails the task.
inline QCoro::Task<QJsonValue> rpc(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

}  // namespace qor::economy
