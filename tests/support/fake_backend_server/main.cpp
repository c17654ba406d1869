// The fake backend as a program, to run the app against by hand (tools/run starts it
// with the demo league when no backend is configured):
//   fake_backend_server --port 0 --seed demo_league.json --port-file /tmp/port
//   QOR_BACKEND_URL=http://127.0.0.1:<port> QOR_PUBLISHABLE_KEY=sb_publishable_local ./qor_app
#include "tests/support/fake_backend/fake_update.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_dm.h"
#include "tests/support/fake_backend/fake_ds_live.h"
#include "tests/support/fake_backend/fake_mail.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_briefing_live.h"
#include "tests/support/fake_backend/fake_race_calls.h"
#include "tests/support/fake_backend/fake_radio.h"
#include "tests/support/fake_backend/fake_seed.h"
#include "tests/support/fake_backend/fake_served.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <cerrno>

#include <signal.h>
#include <unistd.h>

namespace {

// Whether the process `pid` still runs (or exists under another user).
bool processAlive(qint64 pid) {
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool writePortFile(const QString& path, quint16 port) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QByteArray::number(port) + '\n');
  return file.commit();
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
  const QCommandLineOption seedOption(QStringLiteral("seed"),
                                      QStringLiteral("JSON file with tables, procedures, users (see fake_seed.h)."),
                                      QStringLiteral("file"));
  const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                          QStringLiteral("Write the port to this file once listening."),
                                          QStringLiteral("file"));
  const QCommandLineOption watchOption(QStringLiteral("watch-pid"),
                                       QStringLiteral("Exit when this process is gone (the script that started us)."),
                                       QStringLiteral("pid"));
  const QCommandLineOption listOption(
      QStringLiteral("list-served"),
      QStringLiteral("Print what this backend serves (procedures, tables with their columns, buckets, functions) "
                     "as JSON, and exit."));
  parser.addOption(portOption);
  parser.addOption(listOption);
  parser.addOption(seedOption);
  parser.addOption(portFileOption);
  parser.addOption(watchOption);
  parser.process(app);

  QTextStream out(stdout);
  QTextStream err(stderr);
  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  if (!ok || port > 65535) {
    err << "invalid --port " << parser.value(portOption) << Qt::endl;
    return 2;
  }
  qint64 watched = 0;
  if (parser.isSet(watchOption)) {
    watched = parser.value(watchOption).toLongLong(&ok);
    if (!ok || watched <= 0) {
      err << "invalid --watch-pid " << parser.value(watchOption) << Qt::endl;
      return 2;
    }
  }

  qor::test::FakeBackend backend;
  backend.useStandaloneDefaults();
  if (parser.isSet(seedOption)) {
    const qor::test::FakeSeedResult seeded = qor::test::loadFakeSeedFile(parser.value(seedOption), backend);
    if (!seeded.ok) {
      err << seeded.error << Qt::endl;
      return 2;
    }
    for (const QString& warning : seeded.warnings) err << "seed: skipped " << warning << Qt::endl;
    // A listing's output is the JSON alone.
    (parser.isSet(listOption) ? err : out) << "seed: " << seeded.tables << " tables, " << seeded.procedures << " procedures, " << seeded.users
        << " accounts" << Qt::endl;
  }
  // Procedures that write to the tables, which a seed's fixed answers cannot do.
  qor::test::installFakeProcedures(backend);
  // The release manifests of the update check: newer, required, tampered and current.
  qor::test::installFakeUpdateServer(backend);
  if (parser.isSet(listOption)) {
    // The local procedures alone, to tell where a seed's fixed answer stands in for one.
    qor::test::FakeBackend rules;
    rules.useStandaloneDefaults();
    qor::test::installFakeProcedures(rules);
    out << QJsonDocument(qor::test::fakeServedCalls(backend, &rules)).toJson(QJsonDocument::Indented);
    return 0;
  }
  // A new offer arrives over realtime while the app runs.
  qor::test::scheduleFakeDemoMailArrival(backend, 45000);
  // A direct conversation that is opened gets an answer a few seconds later.
  qor::test::scheduleFakeDmDemoReplies(backend, 4000);
  // Race day's calls come and are answered by the other demo account while a race's calls are open.
  qor::test::scheduleFakeRaceCallDemo(backend, 20000);
  // Someone on the demo team's radio starts or stops speaking every few seconds.
  qor::test::scheduleFakeRadioDemo(backend, 6000);
  // A rider who opens his team's briefing finds a staff member presenting it with a quick poll open.
  qor::test::scheduleFakeBriefingPollDemo(backend);
  // The live race of every stage with a line-up runs for whoever opens it.
  qor::test::scheduleFakeDsLiveDemo(backend, 2000);
  // Nothing is e-mailed: the one-time codes a real backend would send appear here instead.
  backend.auth().setEmailObserver([&out](const qor::test::FakeEmail& email) {
    out << "mail to " << email.email << ": " << email.type << " code " << email.token << Qt::endl;
  });
  if (!backend.listen(quint16(port))) {
    err << "cannot listen on 127.0.0.1:" << port << Qt::endl;
    return 1;
  }
  if (parser.isSet(portFileOption) && !writePortFile(parser.value(portFileOption), backend.port())) {
    err << "cannot write " << parser.value(portFileOption) << Qt::endl;
    return 1;
  }
  // One line a request, with the status and the error code of a refusal: what the seed lacks shows here.
  backend.setAnswerObserver([&out](const qor::test::FakeRequest& request, const qor::test::FakeReply& reply) {
    out << request.method << ' ' << request.path << ' ' << reply.status;
    if (reply.status >= 400) {
      const QJsonValue body = qor::test::fakeParseJson(reply.body);
      const QJsonValue code = body.toObject().value(QStringLiteral("code"));
      if (code.isString()) out << ' ' << code.toString();
      if (code.isDouble()) out << ' ' << code.toInt();
    }
    out << Qt::endl;
  });
  QObject::connect(&backend, &qor::test::FakeBackend::requestReceived, &backend, [&backend, &out] {
    const qor::test::FakeRequest request = backend.lastRequest();
    if (request.path == u"/realtime/v1/websocket" && request.hasHeader("Upgrade"))
      out << request.method << ' ' << request.path << " (realtime)" << Qt::endl;
  });

  // A parent that died without stopping us (kill -9, a crash of the script) leaves no server behind.
  QTimer watch;
  if (watched > 0) {
    QObject::connect(&watch, &QTimer::timeout, &app, [watched] {
      if (!processAlive(watched)) QCoreApplication::exit(0);
    });
    watch.start(500);
  }
  out << "fake backend listening on " << backend.url().toString() << Qt::endl;
  return app.exec();
}
