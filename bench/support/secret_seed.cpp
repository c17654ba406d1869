// Puts one secret into the credential store the app reads, through the app's
// own store: tools/bench-startup saves a signed-in session with it before it
// measures a signed-in start. The value comes on standard input (a session is
// never an argument, which every process of the user can read).
//
//   qor_secret_seed <key> < value
//
// Exits 1 when no credential store took it (the store fell back to memory).
#include "lib/base/keychain_secret_store.h"
#include "lib/base/unhandled.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QCoro::Task<> seed(QString key, QString value, int* status) {
  qor::KeychainSecretStore store;
  co_await store.write(key, value);
  const std::optional<QString> back = co_await store.read(key);
  *status = !store.inMemory() && back == value ? 0 : 1;
  QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: qor_secret_seed <key> < value\n");
    return 2;
  }
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return 2;
  const QString value = QString::fromUtf8(in.readAll()).trimmed();
  int status = 1;
  qor::startDetached(seed(QString::fromLocal8Bit(argv[1]), value, &status));
  app.exec();
  if (status != 0) std::fprintf(stderr, "no credential store took the secret\n");
  return status;
}
