#include "tests/support/fake_backend/fake_gallery.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

void installFakeGallery(FakeBackend& backend) {
  // The bytes are the seed's, never the app's to read.
  backend.rest().closeToClients(QStringLiteral("team_gallery_demo_files"));
  for (const QJsonValue& v : backend.table(QStringLiteral("team_gallery_demo_files"))) {
    const QJsonObject row = v.toObject();
    const QString bucket = row.value(QStringLiteral("bucket")).toString(QStringLiteral("team-gallery"));
    const QString path = row.value(QStringLiteral("path")).toString();
    if (path.isEmpty()) continue;
    if (!backend.storage().hasBucket(bucket)) backend.storage().addBucket(bucket, false);
    if (backend.storage().object(bucket, path)) continue;
    backend.storage().putObject(bucket, path,
                                QByteArray::fromBase64(row.value(QStringLiteral("png_base64")).toString().toLatin1()),
                                row.value(QStringLiteral("content_type")).toString().toLatin1());
  }
}

}  // namespace qor::test
