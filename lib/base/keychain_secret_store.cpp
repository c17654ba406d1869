#include "lib/base/keychain_secret_store.h"

#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <qt6keychain/keychain.h>

namespace qor {

KeychainBackend::~KeychainBackend() = default;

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

// Starts `job` and waits for its finished signal. Touches nothing but the
// job, which deletes itself once finished.
QCoro::Task<KeychainReply> runJob(QKeychain::Job* job) {
  Completer<KeychainReply> done;
  QObject::connect(job, &QKeychain::Job::finished, job,
                   [done](QKeychain::Job* finished) mutable { done.complete(replyOf(finished)); });
  job->setAutoDelete(true);
  job->setInsecureFallback(false);  // QtKeychain's fallback is a plain-text settings file
  job->start();
  co_return co_await done;
}

class QtKeychainBackend final : public KeychainBackend {
 public:
  explicit QtKeychainBackend(QString service) : service_(std::move(service)) {}

  QCoro::Task<KeychainReply> read(QString key) override {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    return runJob(job);
  }

  QCoro::Task<KeychainReply> write(QString key, QString value) override {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(value);
    return runJob(job);
  }

  QCoro::Task<KeychainReply> remove(QString key) override {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    return runJob(job);
  }

 private:
  QString service_;
};

// Awaits `operation` and hands its reply on; runs on by itself when the
// store stopped waiting.
QCoro::Task<> forward(QCoro::Task<KeychainReply> operation, Completer<KeychainReply> done) {
  try {
    done.complete(co_await std::move(operation));
  } catch (...) {
    done.complete(KeychainReply{KeychainReply::Status::unavailable, {}});
  }
}

}  // namespace

std::unique_ptr<KeychainBackend> makeQtKeychainBackend(QString service) {
  return std::make_unique<QtKeychainBackend>(std::move(service));
}

KeychainSecretStore::KeychainSecretStore() : KeychainSecretStore(makeQtKeychainBackend(kServiceName)) {}

KeychainSecretStore::KeychainSecretStore(std::unique_ptr<KeychainBackend> backend, Millis timeout)
    : backend_(std::move(backend)), timeout_(timeout) {}

KeychainSecretStore::~KeychainSecretStore() = default;

QCoro::Task<KeychainReply> KeychainSecretStore::bounded(QCoro::Task<KeychainReply> operation) {
  Completer<KeychainReply> done;
  // A store that blocks (a D-Bus call nobody answers) must not hold the app.
  TimerHandle timeout = clock().singleShot(timeout_, [done]() mutable {
    done.complete(KeychainReply{KeychainReply::Status::unavailable, {}});
  });
  startDetached(forward(std::move(operation), done));
  co_return co_await done;
}

void KeychainSecretStore::fallBack() {
  if (inMemory_) return;
  inMemory_ = true;
  log(u"SecretStore", u"no credential store, keeping secrets in memory for this run");
}

// While the OS store answers it is the source of truth; memory mirrors what
// it confirmed, so a store that stops answering mid-run still serves the
// secrets this run already saw.
QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
  if (!inMemory_) {
    const KeychainReply reply = co_await bounded(backend_->read(key));
    if (reply.status == KeychainReply::Status::ok) {
      co_await memory_.write(key, reply.text);
      co_return reply.text;
    }
    if (reply.status == KeychainReply::Status::notFound) {
      co_await memory_.remove(key);
      co_return std::nullopt;
    }
    fallBack();
  }
  co_return co_await memory_.read(key);
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value) {
  if (!inMemory_) {
    const KeychainReply reply = co_await bounded(backend_->write(key, value));
    if (reply.status != KeychainReply::Status::ok) fallBack();
  }
  co_await memory_.write(key, value);
}

QCoro::Task<> KeychainSecretStore::remove(QString key) {
  if (!inMemory_) {
    const KeychainReply reply = co_await bounded(backend_->remove(key));
    if (reply.status == KeychainReply::Status::unavailable) fallBack();
  }
  co_await memory_.remove(key);
}

}  // namespace qor
