/*
 * Splits the profile option off the command line, checks its name and keeps the choice for the
 * run. The split changes no state: its result takes effect once passed to useLocalProfile, which
 * stores the plain application name and the profile and sets Qt's application name from both.
 * localProfile and deviceFolder then read what was stored.
 */
#include "lib/base/local_profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qor {

namespace {

const QString kOption = QStringLiteral("--profile");

QString& currentProfile() {
  static QString profile;
  return profile;
}

// The application name before the profile scoped it.
QString& baseApplicationName() {
  static QString name;
  return name;
}

QString nameRule() {
  return QStringLiteral("1 to %1 letters, digits, '-' or '_'").arg(kMaxLocalProfileNameLength);
}

}  // namespace

bool isValidLocalProfileName(QStringView name) {
  if (name.isEmpty() || name.size() > kMaxLocalProfileNameLength) return false;
  // Compares with ASCII ranges because QChar's own letter and digit tests would also accept
  // accented letters and other scripts' digits.
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    const bool ok =
        (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
    if (!ok) return false;
  }
  return true;
}

LocalProfileArgument takeLocalProfileArgument(const QStringList& arguments) {
  LocalProfileArgument out;
  bool seen = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    QString name;
    if (a == kOption) {
      if (i + 1 >= arguments.size()) {
        out.error = QStringLiteral("--profile needs a name: ") + nameRule();
        break;
      }
      name = arguments[++i];
    } else if (a.startsWith(kOption + u'=')) {
      // "--profile=work" gives the text from index 10, "work"; "--profile=" gives an empty name,
      // which the check below refuses.
      name = a.mid(kOption.size() + 1);
    } else {
      out.arguments.append(a);
      continue;
    }
    if (seen) {
      out.error = QStringLiteral("--profile is given more than once");
      break;
    }
    seen = true;
    if (!isValidLocalProfileName(name)) {
      out.error = QStringLiteral("--profile needs a name of ") + nameRule();
      break;
    }
    out.profile = name;
  }
  // Drops a valid first name when a second option follows. The loop stopped at the error, so
  // `arguments` lacks what came after it.
  if (!out.error.isEmpty()) out.profile.clear();
  return out;
}

QString profileScopedName(const QString& base, const QString& profile) {
  return profile.isEmpty() ? base : base + u'-' + profile;
}

void useLocalProfile(const QString& applicationName, const QString& profile) {
  baseApplicationName() = applicationName;
  currentProfile() = isValidLocalProfileName(profile) ? profile : QString();
  QCoreApplication::setApplicationName(profileScopedName(applicationName, currentProfile()));
}

const QString& localProfile() {
  return currentProfile();
}

QString deviceFolder() {
  const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (root.isEmpty()) return {};
  // Qt's application name may carry the profile's suffix, so the stored one goes first; it is
  // empty until useLocalProfile has run.
  const QString app = baseApplicationName().isEmpty() ? QCoreApplication::applicationName() : baseApplicationName();
  const QString organization = QCoreApplication::organizationName();
  QDir dir(root);
  if (!organization.isEmpty()) dir.setPath(dir.filePath(organization));
  // A name no profile's folder can have: profile names hold no spaces.
  return QDir::cleanPath(dir.filePath(app + QStringLiteral(" (device)")));
}

}  // namespace qor
