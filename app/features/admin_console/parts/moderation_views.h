#pragma once

#include "lib/base/notifier.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

namespace qor {

class AdminLoader;

// Whether the signed-in user is a support admin: a league admin, or a
// holder of the league role "support" (no team context: not).
bool adminIsSupportAdmin();

// The open deletion requests, the latest data exports and consent changes.
struct PrivacyQueue {
  QList<QJsonObject> erasures;
  QList<QJsonObject> exports;
  QList<QJsonObject> consents;
  bool filled = false;  // the answer was an object

  static PrivacyQueue fromJson(const QJsonValue& answer);
};

// The consent line's verb: "withdrew" once revoked, else "gave" or "refused".
QString adminConsentVerb(const QJsonObject& consent);

// Who is banned, who several riders blocked, and where reports go. The
// server serves ban reasons to support admins only; others see its refusal.
class AdminBansView : public QWidget {
  Q_OBJECT
 public:
  explicit AdminBansView(ValueNotifier<int>* refresh, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  AdminLoader* loader_ = nullptr;
};

// Open deletion requests (a league admin takes one back), the latest data
// exports and consent changes; support admins only.
class AdminPrivacyView : public QWidget {
  Q_OBJECT
 public:
  AdminPrivacyView(ValueNotifier<int>* refresh, bool supportAdmin, bool leagueAdmin, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  QWidget* build(const PrivacyQueue& queue);
  void takeBack(const QJsonObject& erasure);

  bool leagueAdmin_ = false;
  AdminLoader* loader_ = nullptr;
};

// The live race call keys, as the server serves them (to support admins);
// a support admin switches one off.
class AdminCallKeysView : public QWidget {
  Q_OBJECT
 public:
  explicit AdminCallKeysView(ValueNotifier<int>* refresh, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  QWidget* build(const QList<QJsonObject>& keys);
  void switchOff(const QJsonObject& key);

  AdminLoader* loader_ = nullptr;
};

}  // namespace qor
