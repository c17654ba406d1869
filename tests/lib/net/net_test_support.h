/*
 * Runs network coroutines to their end from an ordinary test body and turns their failures into
 * values a test can compare.
 */
#pragma once

#include "lib/base/error.h"
#include "lib/net/http_types.h"
#include "tests/support/harness/test_helpers.h"

#include <exception>
#include <optional>

namespace qor::net::test {

// Every wait on real loopback sockets stays short.
inline constexpr int kWaitMs = 5000;

template <class T>
T await(QCoro::Task<T> task) {
  return qor::test::run(std::move(task), nullptr, kWaitMs);
}

// The error a task ends with (null when it succeeds).
template <class T>
std::exception_ptr errorOf(QCoro::Task<T> task) {
  try {
    await(std::move(task));
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// Rethrowing is how the typed object is reached. A type derived from E matches too and comes back
// as a plain E copy; another type, or a null pointer, gives nullopt.
template <class E>
std::optional<E> errorAs(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const E& e) {
    return e;
  } catch (...) {
  }
  return std::nullopt;
}

inline QString describe(const std::exception_ptr& error) {
  return error ? errorText(error) : QStringLiteral("no error");
}

struct Fetched {
  HttpResponse response;
  QByteArray body;
};

// Sends and reads the whole body.
inline QCoro::Task<Fetched> fetch(HttpClient* client, HttpRequest request) {
  // The client is held as a raw pointer across both waits, so it must outlive the task.
  Fetched f;
  f.response = co_await client->send(std::move(request));
  f.body = co_await f.response.readAll();
  co_return f;
}

// The by-value pointer sits in the coroutine frame and keeps the stream alive while suspended.
inline QCoro::Task<std::optional<QByteArray>> nextChunk(std::shared_ptr<BodyStream> body) {
  co_return co_await body->next();
}

inline QCoro::Task<QByteArray> readRest(std::shared_ptr<BodyStream> body) {
  co_return co_await body->readAll();
}

}  // namespace qor::net::test
