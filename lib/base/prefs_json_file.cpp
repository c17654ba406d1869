#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace qor {

JsonFilePrefs::JsonFilePrefs(QString path, QObject* parent) : Prefs(parent), path_(std::move(path)) {
  load();
}

JsonFilePrefs::~JsonFilePrefs() {
  if (unsaved_) save();
}

void JsonFilePrefs::load() {
  QFile file(path_);
  if (!file.exists()) return;  // first run: nothing stored yet
  if (!file.open(QIODevice::ReadOnly)) {
    moveAside(QStringLiteral("unreadable"));
    return;
  }
  const QByteArray bytes = file.readAll();
  const bool readFailed = file.error() != QFileDevice::NoError;
  file.close();
  if (readFailed) {
    moveAside(QStringLiteral("unreadable"));
    return;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    moveAside(QStringLiteral("corrupt"));
    return;
  }
  values_ = doc.object();
}

void JsonFilePrefs::moveAside(const QString& reason) {
  // Earlier copies are kept: each one may hold what a user wants back.
  QString target;
  for (int n = 1;; ++n) {
    target = path_ + QStringLiteral(".corrupt-") + QString::number(n);
    if (!QFileInfo::exists(target)) break;
  }
  const QString name = QFileInfo(path_).fileName();
  if (QFile::rename(path_, target)) {
    log(u"Prefs", QStringLiteral("%1 preferences file %2 moved to %3, starting with empty preferences")
                      .arg(reason, name, QFileInfo(target).fileName()));
  } else {
    log(u"Prefs", QStringLiteral("%1 preferences file %2 could not be moved aside, starting with empty preferences")
                      .arg(reason, name));
  }
}

void JsonFilePrefs::replaceValues(QJsonObject values) {
  values_ = std::move(values);
  if (savesHeld()) {
    unsaved_ = true;
    return;
  }
  unsaved_ = false;
  save();
}

void JsonFilePrefs::savesReleased() {
  if (!unsaved_) return;
  unsaved_ = false;
  save();
}

bool JsonFilePrefs::save() const {
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    log(u"Prefs", QString(QStringLiteral("could not create the folder for ") + info.fileName()));
    return false;
  }
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    log(u"Prefs", QString(QStringLiteral("could not save preferences: ") + file.errorString()));
    return false;
  }
  file.write(QJsonDocument(values_).toJson(QJsonDocument::Indented));
  if (!file.commit()) {
    log(u"Prefs", QString(QStringLiteral("could not save preferences: ") + file.errorString()));
    return false;
  }
  return true;
}

}  // namespace qor
