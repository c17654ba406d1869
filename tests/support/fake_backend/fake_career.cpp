/*
 * Fills the "rider-gallery" bucket from a seed table closed to clients, then points matching
 * gallery rows at this backend's address. The address rewrite runs once at installation and again
 * ahead of each GET of the gallery table, so a port chosen later still ends up in the rows.
 */
#include "tests/support/fake_backend/fake_career.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

const QString kBucket = QStringLiteral("rider-gallery");
const QString kPublic = QStringLiteral("/storage/v1/object/public/rider-gallery/");

// Points every gallery picture kept in the bucket at this backend's address
// as it stands: the server may start listening (on a port of its choosing)
// after the procedures are installed.
void resolveGalleryUrls(FakeBackend& backend) {
  QJsonArray gallery = backend.table(QStringLiteral("rider_gallery"));
  bool changed = false;
  for (qsizetype i = 0; i < gallery.size(); ++i) {
    QJsonObject row = gallery.at(i).toObject();
    const QString url = row.value(QStringLiteral("image_url")).toString();
    // Whatever stands before the marker is dropped, so a row written under an earlier address or
    // port still gives the same bucket path.
    const qsizetype at = url.indexOf(kPublic);
    if (at < 0) continue;
    const QString path = url.mid(at + kPublic.size());
    if (!backend.storage().object(kBucket, path)) continue;
    const QString address = backend.url().toString() + kPublic + path;
    // Rows already right are left alone, so the table is written back only after a real change.
    if (address == url) continue;
    row.insert(QStringLiteral("image_url"), address);
    gallery.replace(i, row);
    changed = true;
  }
  if (changed) backend.setTable(QStringLiteral("rider_gallery"), gallery);
}

}  // namespace

void installFakeCareer(FakeBackend& backend) {
  backend.rest().closeToClients(QStringLiteral("rider_gallery_demo_files"));
  if (!backend.storage().hasBucket(kBucket)) backend.storage().addBucket(kBucket, true);
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_gallery_demo_files"))) {
    const QJsonObject row = v.toObject();
    const QString path = row.value(QStringLiteral("path")).toString();
    // An object already stored under the path wins, so installing twice does not overwrite it.
    if (path.isEmpty() || backend.storage().object(kBucket, path)) continue;
    backend.storage().putObject(kBucket, path,
                                QByteArray::fromBase64(row.value(QStringLiteral("png_base64")).toString().toLatin1()),
                                row.value(QStringLiteral("content_type")).toString(QStringLiteral("image/png")).toLatin1());
  }
  resolveGalleryUrls(backend);
  // The route handler keeps this pointer and uses it on later requests, not just during
  // installation.
  FakeBackend* b = &backend;
  backend.onRoute("GET", QStringLiteral("/rest/v1/rider_gallery"), [b](const FakeRequest&) -> std::optional<FakeReply> {
    resolveGalleryUrls(*b);
    return std::nullopt;  // the table answers as usual
  });
}

}  // namespace qor::test
