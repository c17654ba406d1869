#pragma once

#include "app/features/season_admin/models/calendar_template.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class QorModal;
class QorStateText;

// The routes one preview row may take instead of its own, in the sheet the
// calendar step opens from "Swap route". It asks `load` once on opening; a
// route another row of the preview already uses cannot be picked, the row's
// own route can and carries a check mark. A failed load shows its error in
// place of the list. View keys "calendar-route-picker", "route-picker-title",
// "route-picker-error", "route-picker-progress", "route-option-{route id}".
class CalendarRoutePicker : public QWidget {
  Q_OBJECT
 public:
  using Load = std::function<QCoro::Task<QList<RouteOption>>()>;
  CalendarRoutePicker(QorModal& modal, CalendarRow row, Load load, QSet<int> usedRouteIds);
  ~CalendarRoutePicker() override;

  const std::optional<QList<RouteOption>>& routes() const { return routes_; }
  const std::optional<QString>& error() const { return error_; }

  // The title, subtitle and whether a route can be picked for `row`.
  static QString routeTitle(const RouteOption& route);
  static QString routeSubtitle(const RouteOption& route);
  static bool routeEnabled(const RouteOption& route, const CalendarRow& row, const QSet<int>& used);

 private:
  static QCoro::Task<> loadRoutes(QPointer<CalendarRoutePicker> self);
  void showRoutes();

  QPointer<QorModal> modal_;
  CalendarRow row_;
  Load load_;
  QSet<int> used_;
  std::optional<QList<RouteOption>> routes_;
  std::optional<QString> error_;
  QWidget* body_ = nullptr;
};

// Opens the picker for `row` in a sheet over `context`'s window; the route
// picked, or none when the sheet was closed without a choice.
QCoro::Task<std::optional<RouteOption>> pickCalendarRoute(QWidget* context, CalendarRow row,
                                                          CalendarRoutePicker::Load load, QSet<int> usedRouteIds);

}  // namespace qor
