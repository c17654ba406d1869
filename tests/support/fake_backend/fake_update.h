#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace qor::test {

class FakeBackend;

// The release manifests the local backend publishes, each under its own
// path, for the update check to be seen in every state:
//   /updates/manifest.json           0.7.0, minimum 0.6.1: offered, can be put off
//   /updates/required/manifest.json  0.7.0, minimum 0.7.0: the running release is blocked
//   /updates/tampered/manifest.json  0.7.0 whose installer does not match its hash
//   /updates/current/manifest.json   0.6.1: nothing new
// The installer itself is served at /updates/qor-setup.bin.
QByteArray fakeInstallerBytes();
// A manifest of `version` and `minimum` (none: no minimum) whose installer
// for `platform` is served by `base` (the backend's own address).
QJsonObject fakeReleaseManifest(const QString& base, const QString& platform, const QString& version,
                                const QString& minimum, bool tampered = false);
void installFakeUpdateServer(FakeBackend& backend);

}  // namespace qor::test
