// The credential-store library (libqor_keychain): QtKeychain behind the
// plain calls of lib/base/keychain_library.h, loaded with the first secret.
//
// Every operation runs on a thread of the library's own: QtKeychain and the
// stores below it (libsecret over GIO, KWallet over Qt D-Bus) hold a
// conversation of several round trips with the store's daemon, which then
// goes on while the main thread is busy with the window rather than waiting
// for its event loop at every step.
#include "lib/base/keychain_library.h"
#include "lib/base/keychain_secret_store.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <qt6keychain/keychain.h>

namespace qor::keychain_library {

namespace {

KeychainReply replyOf(QKeychain::Job* job) {
  switch (job->error()) {
    case QKeychain::NoError: {
      KeychainReply reply;
      if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job)) reply.text = read->textData();
      return reply;
    }
    case QKeychain::EntryNotFound:
      return {KeychainReply::Status::notFound, {}};
    default:
      // No backend, no D-Bus, access denied, ...: the store cannot keep it.
      return {KeychainReply::Status::unavailable, {}};
  }
}

// The library's thread, running for the rest of the process: an operation
// may still be under way at exit.
QObject* worker() {
  static QObject* const context = [] {
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("Keychain"));
    auto* object = new QObject;
    object->moveToThread(thread);
    thread->start();
    return object;
  }();
  return context;
}

// Hands `reply` to `done` on the thread the operation came from.
void answer(QPointer<QObject> caller, Done done, KeychainReply reply) {
  if (!caller) return;  // the application is gone
  QMetaObject::invokeMethod(
      caller.data(), [done = std::move(done), reply = std::move(reply)] { done(reply); }, Qt::QueuedConnection);
}

// Makes the job on the library's thread, starts it there and reports its reply.
void run(std::function<QKeychain::Job*()> make, Done done) {
  // Operations come from the main thread (the store is used there only).
  QPointer<QObject> caller = QCoreApplication::instance();
  QMetaObject::invokeMethod(
      worker(),
      [make = std::move(make), done = std::move(done), caller]() mutable {
        QKeychain::Job* job = make();
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [done = std::move(done), caller](QKeychain::Job* finished) mutable {
                           answer(caller, std::move(done), replyOf(finished));
                         });
        job->setAutoDelete(true);
        job->setInsecureFallback(false);  // QtKeychain's fallback is a plain-text settings file
        job->start();
      },
      Qt::QueuedConnection);
}

void read(const QString& service, const QString& key, Done done) {
  run(
      [service, key] {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        return job;
      },
      std::move(done));
}

void write(const QString& service, const QString& key, const QString& value, Done done) {
  run(
      [service, key, value] {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(value);
        return job;
      },
      std::move(done));
}

void remove(const QString& service, const QString& key, Done done) {
  run(
      [service, key] {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        return job;
      },
      std::move(done));
}

const Calls kCalls{kVersion, &read, &write, &remove};

}  // namespace

}  // namespace qor::keychain_library

extern "C" Q_DECL_EXPORT const qor::keychain_library::Calls* qor_keychain_calls() {
  return &qor::keychain_library::kCalls;
}
