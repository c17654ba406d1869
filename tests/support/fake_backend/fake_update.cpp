/*
 * Publishes release manifests and one installer on the fake backend's routes, so that an update
 * check can be driven to different outcomes. A manifest is built anew for each request, around the
 * address the backend has at that moment. The same fixed installer bytes feed the manifest's hash
 * and the download route, so the two agree unless the manifest is a tampered one.
 */
#include "tests/support/fake_backend/fake_update.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace qor::test {

// The text is 16 bytes long, so the installer is 1024 bytes, the same on each call; the hash in
// the manifest depends on that.
QByteArray fakeInstallerBytes() {
  return QByteArray("QOR-SETUP-0.7.0\n").repeated(64);
}

QJsonObject fakeReleaseManifest(const QString& base, const QString& platform, const QString& version,
                                const QString& minimum, bool tampered) {
  // A tampered manifest hashes other bytes, while the served installer stays the same, so the
  // mismatch shows only once the download is hashed.
  const QByteArray hash = QCryptographicHash::hash(tampered ? QByteArray("something else") : fakeInstallerBytes(),
                                                   QCryptographicHash::Sha256)
                              .toHex();
  // The installer address names the manifest's own host over https; the
  // local backend speaks plain http, so tests swap the transport's scheme.
  QString installer = base;
  installer.replace(QStringLiteral("http://"), QStringLiteral("https://"));
  QJsonObject entry;
  entry.insert(QStringLiteral("bundle_url"), QString(installer + QStringLiteral("/updates/qor-setup.bin")));
  entry.insert(QStringLiteral("bundle_sha256"), QString::fromLatin1(hash));
  QJsonObject manifest{{"version", version},
                       {"notes", QStringLiteral("Faster standings and a calmer race desk.")},
                       {"released_at", QStringLiteral("2026-12-20T10:00:00Z")},
                       {"platforms", QJsonObject{{platform, entry}}}};
  // Without a minimum the key is left out altogether rather than sent as an empty string.
  if (!minimum.isEmpty()) manifest.insert(QStringLiteral("min_supported_version"), minimum);
  return manifest;
}

void installFakeUpdateServer(FakeBackend& backend) {
  const auto serve = [&backend](const QString& path, QString version, QString minimum, bool tampered) {
    // The strings are captured by value because the handler runs long after serve has returned;
    // the backend is held by reference and asked for its url() only when a request comes in.
    backend.onRoute("GET", path, [&backend, version, minimum, tampered](const FakeRequest&) -> std::optional<FakeReply> {
      QJsonObject manifest = fakeReleaseManifest(backend.url().toString(), QStringLiteral("windows"), version,
                                                 minimum, tampered);
      // The same entry for the Linux build: each build reads only its own word.
      QJsonObject platforms = manifest.value(QStringLiteral("platforms")).toObject();
      platforms.insert(QStringLiteral("linux"), platforms.value(QStringLiteral("windows")));
      manifest.insert(QStringLiteral("platforms"), platforms);
      return FakeReply::text(QJsonDocument(manifest).toJson(QJsonDocument::Compact), 200,
                             "application/json; charset=utf-8");
    });
  };
  serve(QStringLiteral("/updates/required/manifest.json"), QStringLiteral("0.7.0"), QStringLiteral("0.7.0"), false);
  serve(QStringLiteral("/updates/tampered/manifest.json"), QStringLiteral("0.7.0"), QStringLiteral("0.6.1"), true);
  serve(QStringLiteral("/updates/current/manifest.json"), QStringLiteral("0.6.1"), QStringLiteral("0.6.1"), false);
  serve(QStringLiteral("/updates/manifest.json"), QStringLiteral("0.7.0"), QStringLiteral("0.6.1"), false);
  backend.onRoute("GET", QStringLiteral("/updates/qor-setup.bin"), [](const FakeRequest&) -> std::optional<FakeReply> {
    return FakeReply::text(fakeInstallerBytes(), 200, "application/octet-stream");
  });
}

}  // namespace qor::test
