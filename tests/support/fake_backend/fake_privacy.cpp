#include "tests/support/fake_backend/fake_privacy.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_realtime.h"
#include "tests/support/fake_backend/fake_rest.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <vector>

namespace qor::test {

namespace {

const QString kJobs = QStringLiteral("data_export_jobs");
const QString kConsents = QStringLiteral("consent_log");
const QString kErasures = QStringLiteral("gdpr_erasure_requests");

QString s(const char* text) {
  return QString::fromUtf8(text);
}

QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

QString stamp(const QDateTime& at) {
  return at.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime nowUtc() {
  return clock().nowDateTime().toUTC();
}

bool isOpen(const QJsonObject& row) {
  const QJsonValue cancelled = row.value(u"cancelled_at");
  return cancelled.isNull() || cancelled.isUndefined();
}

FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

std::optional<FakeReply> signedIn(const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(s("42501"), s("sign in first"));
  return std::nullopt;
}

QList<QJsonObject> rowsOf(const FakeBackend& b, const QString& table, const char* column, const QString& id) {
  QList<QJsonObject> rows;
  for (const QJsonValue& v : b.table(table))
    if (text(v.toObject(), column) == id) rows.append(v.toObject());
  return rows;
}

// Where a ready export lies: a signed storage address of this backend, as
// the hosted one hands out, so a browser on this machine can fetch it.
const QString kExportFiles = QStringLiteral("/storage/v1/object/sign/data-exports/");
// The host the demo seed writes for an export's link; its files lie here.
const QString kSeedExportHost = QStringLiteral("exports.demo.qorvane.test");

QString exportToken(const QString& id) {
  return QString::fromLatin1(
      QCryptographicHash::hash(QByteArray(QByteArray("data-export:") + id.toUtf8()), QCryptographicHash::Sha256)
          .toHex()
          .left(32));
}

QString exportAddress(const FakeBackend& b, const QString& id) {
  return b.url().toString() + kExportFiles + id + s(".zip?token=") + exportToken(id);
}

quint32 crc32(const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : data) {
    crc ^= quint8(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put16(QByteArray& out, quint32 v) {
  out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& out, quint32 v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A zip archive of one stored (uncompressed) file.
QByteArray zipOf(const QString& fileName, const QByteArray& data) {
  const QByteArray name = fileName.toUtf8();
  const quint32 crc = crc32(data);
  QByteArray header;
  put32(header, 0x04034b50);  // local file header
  put16(header, 20);          // version needed
  put16(header, 0x0800);      // names in UTF-8
  put16(header, 0);           // stored
  put16(header, 0);           // time
  put16(header, 0x21);        // date: 1980-01-01
  put32(header, crc);
  put32(header, quint32(data.size()));
  put32(header, quint32(data.size()));
  put16(header, quint32(name.size()));
  put16(header, 0);
  QByteArray zip = header + name + data;
  QByteArray central;
  put32(central, 0x02014b50);
  put16(central, 20);
  put16(central, 20);
  put16(central, 0x0800);
  put16(central, 0);
  put16(central, 0);
  put16(central, 0x21);
  put32(central, crc);
  put32(central, quint32(data.size()));
  put32(central, quint32(data.size()));
  put16(central, quint32(name.size()));
  put16(central, 0);  // extra
  put16(central, 0);  // comment
  put16(central, 0);  // disk
  put16(central, 0);  // internal attributes
  put32(central, 0);  // external attributes
  put32(central, 0);  // offset of the local header
  central += name;
  QByteArray end;
  put32(end, 0x06054b50);
  put16(end, 0);
  put16(end, 0);
  put16(end, 1);
  put16(end, 1);
  put32(end, quint32(central.size()));
  put32(end, quint32(zip.size()));
  put16(end, 0);
  return zip + central + end;
}

// The export file: the rider's own rows of the privacy tables, as JSON.
QByteArray exportFile(const FakeBackend& b, const QJsonObject& job) {
  const QString rider = text(job, "rider_id");
  QJsonArray jobs, consents;
  for (const QJsonObject& row : rowsOf(b, kJobs, "rider_id", rider)) jobs.append(row);
  for (const QJsonObject& row : rowsOf(b, kConsents, "user_id", rider)) consents.append(row);
  const QJsonObject body{{s("export_id"), text(job, "id")},
                         {s("rider_id"), rider},
                         {s("data_export_jobs"), jobs},
                         {s("consent_log"), consents}};
  return zipOf(s("qorvane-data-export.json"), QJsonDocument(body).toJson());
}

// The export's steps on the clock, each sent as a row change.
struct ExportRunner {
  FakeBackend* backend = nullptr;
  std::vector<TimerHandle> timers;
  QSet<QString> running;
  // Each finished export's file, made once when it finished (the hosted
  // backend writes it to storage then), so a later change to the rider's
  // rows does not change a file already listed with its size.
  QHash<QString, QByteArray> files;

  // Makes a finished job's file and writes its size into the job's row. The
  // file lists the rider's jobs, this one with its size, so the size is
  // written until the file it makes is as long as it says.
  QJsonObject measure(const QString& id) {
    QJsonArray rows = backend->table(kJobs);
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (text(row, "id") != id) continue;
      QByteArray file;
      for (int round = 0; round < 8; ++round) {
        file = exportFile(*backend, row);
        if (row.value(u"byte_size") == QJsonValue(double(file.size()))) break;
        row.insert(s("byte_size"), double(file.size()));
        rows[i] = row;
        backend->setTable(kJobs, rows);
      }
      files.insert(id, file);
      return row;
    }
    return {};
  }
  // The file of a finished job, made now when it was never made.
  QByteArray fileOf(const QString& id) {
    if (!files.contains(id)) measure(id);
    return files.value(id);
  }

  void change(const QString& id, const std::function<void(QJsonObject&)>& edit) {
    QJsonArray rows = backend->table(kJobs);
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (text(row, "id") != id) continue;
      const QJsonObject old = row;
      edit(row);
      rows[i] = row;
      backend->setTable(kJobs, rows);
      backend->realtime().emitRowChange(s("public"), kJobs, s("UPDATE"), row, old);
      return;
    }
  }

  // The last step: the job is ready, with its link and the size of its file,
  // in one row change.
  void finish(const QString& id) {
    QJsonArray rows = backend->table(kJobs);
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (text(row, "id") != id) continue;
      const QString status = text(row, "status");
      if (status != u"pending" && status != u"processing") return;
      const QJsonObject old = row;
      const QDateTime at = nowUtc();
      row.insert(s("status"), s("ready"));
      row.insert(s("completed_at"), stamp(at));
      row.insert(s("download_url"), exportAddress(*backend, id));
      row.insert(s("expires_at"), stamp(at.addDays(7)));
      rows[i] = row;
      backend->setTable(kJobs, rows);
      backend->realtime().emitRowChange(s("public"), kJobs, s("UPDATE"), measure(id), old);
      return;
    }
  }

  void run(const QString& id) {
    if (running.contains(id)) return;
    running.insert(id);
    timers.push_back(clock().singleShot(std::chrono::seconds(2), [this, id] {
      change(id, [](QJsonObject& row) {
        if (text(row, "status") == u"pending") row.insert(s("status"), s("processing"));
      });
    }));
    timers.push_back(clock().singleShot(std::chrono::seconds(5), [this, id] {
      finish(id);
      running.remove(id);
    }));
  }
};

// A handler a test installed first stays.
void onceRpc(FakeBackend& backend, const QString& name, FakeRpcHandler handler) {
  if (!backend.rpc().has(name)) backend.onRpc(name, std::move(handler));
}

}  // namespace

void installFakePrivacy(FakeBackend& backend) {
  for (const QString& table : {kJobs, kConsents, kErasures})
    if (!backend.rest().hasTable(table)) backend.setTable(table, QJsonArray{});
  // Clients write none of these rows: only the procedures below do.
  backend.rest().closeToClients(kJobs);
  backend.rest().closeToClients(kConsents);
  backend.rest().closeToClients(kErasures);
  auto runner = std::make_shared<ExportRunner>();
  runner->backend = &backend;
  auto* owner = new QObject(&backend);
  QObject::connect(owner, &QObject::destroyed, [runner] { runner->timers.clear(); });

  FakeBackend* b = &backend;
  backend.onRoute("GET", QStringLiteral("/rest/v1/") + kJobs,
                  [b, runner](const FakeRequest& request) -> std::optional<FakeReply> {
                    // A ready job of the demo seed lies where this backend serves it.
                    QJsonArray rows = b->table(kJobs);
                    bool moved = false;
                    for (qsizetype i = 0; i < rows.size(); ++i) {
                      QJsonObject row = rows[i].toObject();
                      if (text(row, "status") != u"ready" || QUrl(text(row, "download_url")).host() != kSeedExportHost)
                        continue;
                      const QString address = exportAddress(*b, text(row, "id"));
                      row.insert(s("download_url"), address);
                      rows[i] = row;
                      moved = true;
                    }
                    if (moved) b->setTable(kJobs, rows);
                    // A finished job of the seed states no size: its file is made, and measured, here.
                    for (const QJsonValue& v : b->table(kJobs)) {
                      const QJsonObject row = v.toObject();
                      const QString status = text(row, "status");
                      if ((status == u"ready" || status == u"expired") && !runner->files.contains(text(row, "id")))
                        runner->measure(text(row, "id"));
                    }
                    const QList<QJsonObject> own = rowsOf(*b, kJobs, "rider_id", request.userId);
                    // A seeded job still running finishes once its rider looks.
                    for (const QJsonObject& row : own)
                      if (text(row, "status") == u"pending" || text(row, "status") == u"processing")
                        runner->run(text(row, "id"));
                    // Served by the table's one read rule, which realtime keeps too.
                    QList<QJsonObject> served;
                    for (const QJsonObject& row : own)
                      if (!request.userId.isEmpty() && b->rest().rowVisible(kJobs, row, request.userId))
                        served.append(row);
                    return b->rest().read(request, kJobs, served);
                  });
  // The export file at its signed address: the token is the credential (a
  // browser sends no session), and only a ready, unexpired job has a file.
  backend.onRoute("GET", kExportFiles, [b, runner](const FakeRequest& request) -> std::optional<FakeReply> {
    QString name = request.path.mid(kExportFiles.size());
    if (!name.endsWith(u".zip")) return FakeReply::storageError(s("404"), s("not_found"), s("not_found"), s("Object not found"), 404);
    name.chop(4);
    const QJsonObject job = b->rowById(kJobs, name);
    if (job.isEmpty() || request.queryValue(u"token") != exportToken(name))
      return FakeReply::storageError(s("400"), s("InvalidSignature"), s("Invalid Signature"), s("invalid signature"));
    const QDateTime expires = QDateTime::fromString(text(job, "expires_at"), Qt::ISODateWithMs);
    if (text(job, "status") != u"ready" || (expires.isValid() && expires <= nowUtc()))
      return FakeReply::storageError(s("400"), s("InvalidJWT"), s("Unauthorized"), s("\"exp\" claim timestamp check failed"));
    FakeReply reply = FakeReply::text(runner->fileOf(name), 200, "application/zip");
    reply.setHeader("Content-Disposition",
                    QByteArray(QByteArray("attachment; filename=\"qorvane-data-export-") + name.toUtf8() + ".zip\""));
    return reply;
  });
  backend.onRoute("GET", QStringLiteral("/rest/v1/") + kConsents, [b](const FakeRequest& request) -> std::optional<FakeReply> {
    return b->rest().read(request, kConsents,
                          request.userId.isEmpty() ? QList<QJsonObject>{} : rowsOf(*b, kConsents, "user_id", request.userId));
  });

  onceRpc(backend, s("request_data_export"), [b, runner](const QJsonObject&, const FakeRequest& request) {
    if (auto refused = signedIn(request)) return *refused;
    const QDateTime now = nowUtc();
    for (const QJsonObject& row : rowsOf(*b, kJobs, "rider_id", request.userId)) {
      const QDateTime at = QDateTime::fromString(text(row, "requested_at"), Qt::ISODateWithMs);
      if (at.isValid() && at.msecsTo(now) < 24LL * 3600 * 1000)
        return refuse(s("P0001"), s("Data export rate-limited: one export per 24 hours"));
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QJsonObject row{{s("id"), id},
                          {s("rider_id"), request.userId},
                          {s("status"), s("pending")},
                          {s("requested_at"), stamp(now)},
                          {s("completed_at"), QJsonValue::Null},
                          {s("download_url"), QJsonValue::Null},
                          {s("expires_at"), QJsonValue::Null},
                          {s("byte_size"), QJsonValue::Null},
                          {s("error_message"), QJsonValue::Null}};
    QJsonArray rows = b->table(kJobs);
    rows.append(row);
    b->setTable(kJobs, rows);
    b->realtime().emitRowChange(s("public"), kJobs, s("INSERT"), row);
    runner->run(id);
    return FakeReply::json(QJsonValue(id));
  });

  onceRpc(backend, s("fn_consent_required"), [b](const QJsonObject& args, const FakeRequest& request) {
    if (auto refused = signedIn(request)) return *refused;
    const auto active = [&](const char* type, const QString& version) {
      for (const QJsonObject& row : rowsOf(*b, kConsents, "user_id", request.userId)) {
        const QJsonValue revoked = row.value(u"revoked_at");
        if (text(row, "consent_type") == QLatin1StringView(type) && text(row, "version") == version &&
            row.value(u"granted") != QJsonValue(false) && (revoked.isNull() || revoked.isUndefined()))
          return true;
      }
      return false;
    };
    const bool required = !active("terms", text(args, "p_terms_version")) ||
                          !active("privacy", text(args, "p_privacy_version"));
    return FakeReply::json(QJsonValue(required));
  });
  onceRpc(backend, s("fn_record_consent"), [b](const QJsonObject& args, const FakeRequest& request) {
    if (auto refused = signedIn(request)) return *refused;
    const QString terms = text(args, "p_terms_version").trimmed();
    const QString privacy = text(args, "p_privacy_version").trimmed();
    if (terms.isEmpty() || privacy.isEmpty()) return refuse(s("22023"), s("both document versions are required"));
    QJsonArray rows = b->table(kConsents);
    const QString at = stamp(nowUtc());
    for (const auto& [type, version] : {std::pair{s("terms"), terms}, std::pair{s("privacy"), privacy}})
      rows.append(QJsonObject{{s("user_id"), request.userId},
                              {s("consent_type"), type},
                              {s("version"), version},
                              {s("granted"), true},
                              {s("granted_at"), at},
                              {s("revoked_at"), QJsonValue::Null}});
    b->setTable(kConsents, rows);
    return FakeReply::json(QJsonValue::Null);
  });

  const auto setPrivateRequested = [b](const QString& rider, const QJsonValue& value) {
    QJsonArray rows = b->table(s("riders_private"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (text(row, "id") != rider) continue;
      row.insert(s("gdpr_deletion_requested_at"), value);
      rows[i] = row;
    }
    b->setTable(s("riders_private"), rows);
  };
  onceRpc(backend, s("fn_request_erasure"), [b, setPrivateRequested](const QJsonObject&, const FakeRequest& request) {
    if (auto refused = signedIn(request)) return *refused;
    for (const QJsonValue& v : b->table(s("teams"))) {
      const QJsonObject team = v.toObject();
      const QJsonValue dissolved = team.value(u"dissolved_at");
      if (text(team, "owner_id") == request.userId && (dissolved.isNull() || dissolved.isUndefined()))
        return refuse(s("P0001"), s("You own ") + text(team, "name") +
                                      s(". Hand the team to another manager or dissolve it before you ask for erasure."));
    }
    for (const QJsonObject& row : rowsOf(*b, kErasures, "rider_id", request.userId))
      if (isOpen(row)) return refuse(s("P0001"), s("A deletion request is already open"));
    const QDateTime now = nowUtc();
    QJsonArray rows = b->table(kErasures);
    rows.append(QJsonObject{{s("rider_id"), request.userId},
                            {s("requested_at"), stamp(now)},
                            {s("due_at"), stamp(now.addSecs(30LL * 24 * 3600))},
                            {s("cancelled_at"), QJsonValue::Null}});
    b->setTable(kErasures, rows);
    setPrivateRequested(request.userId, stamp(now));
    return FakeReply::json(QJsonValue::Null);
  });
  onceRpc(backend, s("fn_cancel_my_erasure"), [b, setPrivateRequested](const QJsonObject&, const FakeRequest& request) {
    if (auto refused = signedIn(request)) return *refused;
    QJsonArray rows = b->table(kErasures);
    bool closed = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (text(row, "rider_id") != request.userId || !isOpen(row)) continue;
      row.insert(s("cancelled_at"), stamp(nowUtc()));
      rows[i] = row;
      closed = true;
    }
    if (!closed) return refuse(s("P0002"), s("no open deletion request"));
    b->setTable(kErasures, rows);
    setPrivateRequested(request.userId, QJsonValue::Null);
    return FakeReply::json(QJsonValue::Null);
  });
}

}  // namespace qor::test
