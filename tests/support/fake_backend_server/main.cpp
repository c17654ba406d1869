// The fake backend as a program, to run the app against by hand:
//   fake_backend_server --port 54321 --seed seed.json
//   QOR_BACKEND_URL=http://127.0.0.1:54321 ./qor_app
#include "tests/support/fake_backend/fake_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Loads {"tables": {name: [rows]}, "rpc": {name: value}, "users": [{email, password, user_metadata, id?}],
// "buckets": [{name, public}]}; false with `error` when the file cannot be used.
bool loadSeed(const QString& path, qor::test::FakeBackend& backend, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return false;
  }
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
    error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
    return false;
  }
  const QJsonObject seed = doc.object();
  const QJsonObject tables = seed.value("tables").toObject();
  for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) backend.setTable(it.key(), it.value().toArray());
  const QJsonObject rpc = seed.value("rpc").toObject();
  for (auto it = rpc.constBegin(); it != rpc.constEnd(); ++it) backend.setRpcResult(it.key(), it.value());
  for (const QJsonValue& value : seed.value("users").toArray()) {
    const QJsonObject user = value.toObject();
    backend.auth().addUser(user.value("email").toString(), user.value("password").toString(),
                           user.value("user_metadata").toObject(), user.value("id").toString());
  }
  for (const QJsonValue& value : seed.value("buckets").toArray()) {
    const QJsonObject bucket = value.toObject();
    backend.storage().addBucket(bucket.value("name").toString(), bucket.value("public").toBool(true));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("fake_backend_server"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A loopback stand-in for the hosted backend."));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                      QStringLiteral("port"), QStringLiteral("54321"));
  const QCommandLineOption seedOption(
      QStringLiteral("seed"), QStringLiteral("JSON file with tables, rpc results, users."), QStringLiteral("file"));
  parser.addOption(portOption);
  parser.addOption(seedOption);
  parser.process(app);

  QTextStream out(stdout);
  QTextStream err(stderr);
  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  if (!ok || port > 65535) {
    err << "invalid --port " << parser.value(portOption) << Qt::endl;
    return 2;
  }

  qor::test::FakeBackend backend;
  if (parser.isSet(seedOption)) {
    QString error;
    if (!loadSeed(parser.value(seedOption), backend, error)) {
      err << error << Qt::endl;
      return 2;
    }
  }
  if (!backend.listen(quint16(port))) {
    err << "cannot listen on 127.0.0.1:" << port << Qt::endl;
    return 1;
  }
  QObject::connect(&backend, &qor::test::FakeBackend::requestReceived, &backend, [&backend, &out] {
    const qor::test::FakeRequest request = backend.lastRequest();
    out << request.method << ' ' << request.path << Qt::endl;
  });
  out << "fake backend listening on " << backend.url().toString() << Qt::endl;
  return app.exec();
}
