#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/features/stage_page/views/profile/route_profile_admin_api.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

// The league admin's card for a stage's route: store a recorded ride as the
// route's profile, or clear it. Both are confirmed first, since every stage
// on the route shows the change. `onSaved` runs after each stored or cleared
// profile (the stage page reloads the route).
class RouteProfileAdminCard : public QWidget {
  Q_OBJECT
 public:
  RouteProfileAdminCard(RouteFacts facts, RouteProfileAdminApi& api, std::function<void()> onSaved,
                        QWidget* parent = nullptr);

  bool busy() const { return busy_; }
  std::optional<QString> message() const { return message_; }
  bool error() const { return error_; }

 Q_SIGNALS:
  // An upload or clear ran to its end (whatever the outcome); tests wait on it.
  void settled();

 private:
  static QCoro::Task<> upload(QPointer<RouteProfileAdminCard> self);
  static QCoro::Task<> clear(QPointer<RouteProfileAdminCard> self);
  static QCoro::Task<bool> confirm(QPointer<RouteProfileAdminCard> self, QString title, QString body, QString label);
  static QCoro::Task<> run(QPointer<RouteProfileAdminCard> self, std::optional<RouteProfileUpload> upload,
                           QString success);
  void say(const QString& text, bool error = false);
  void rebuild();

  RouteFacts facts_;
  RouteProfileAdminApi& api_;
  std::function<void()> onSaved_;
  bool busy_ = false;
  std::optional<QString> message_;
  bool error_ = false;
  QWidget* body_ = nullptr;
};

}  // namespace qor
