/*
 * Turns seeded logo rows into stored images once at install time, then rewrites the sponsors'
 * placeholder addresses on each GET of the sponsor table. The route hook changes the table and
 * declines to answer, so the normal table handling sees the resolved rows.
 */
#include "tests/support/fake_backend/fake_sponsor_logos.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

const QString kLogos = QStringLiteral("team_sponsor_demo_logos");
const QString kSponsors = QStringLiteral("team_sponsors");
const QString kBucket = QStringLiteral("team-assets");
const QString kToken = QStringLiteral("@team-assets/");

// Writes the public address of every seeded logo into its sponsor row.
void resolveLogoUrls(FakeBackend& backend) {
  const QString prefix = backend.url().toString() + QStringLiteral("/storage/v1/object/public/") + kBucket + u'/';
  QJsonArray rows = backend.table(kSponsors);
  bool changed = false;
  for (QJsonValueRef v : rows) {
    QJsonObject row = v.toObject();
    const QString url = row.value(u"logo_url").toString();
    // Rows already resolved, or holding another address, are left alone, so repeated reads are
    // harmless. "@team-assets/a.png" keeps "a.png" after the prefix.
    if (!url.startsWith(kToken)) continue;
    row.insert(QStringLiteral("logo_url"), QString(prefix + url.mid(kToken.size())));
    // `row` is a copy; this assignment puts it back into the array.
    v = row;
    changed = true;
  }
  if (changed) backend.setTable(kSponsors, rows);
}

}  // namespace

void installFakeSponsorLogos(FakeBackend& backend) {
  // The bytes are the seed's, never the app's to read.
  backend.rest().closeToClients(kLogos);
  for (const QJsonValue& v : backend.table(kLogos)) {
    const QJsonObject row = v.toObject();
    const QString path = row.value(u"path").toString();
    if (path.isEmpty()) continue;
    // An existing bucket keeps its own public flag.
    if (!backend.storage().hasBucket(kBucket)) backend.storage().addBucket(kBucket, true);
    backend.storage().putObject(kBucket, path, QByteArray::fromBase64(row.value(u"png_base64").toString().toLatin1()),
                                QByteArrayLiteral("image/png"));
  }
  FakeBackend* b = &backend;
  backend.onRoute("GET", QStringLiteral("/rest/v1/") + kSponsors, [b](const FakeRequest&) -> std::optional<FakeReply> {
    resolveLogoUrls(*b);
    return std::nullopt;  // the table answers as usual
  });
}

}  // namespace qor::test
