/*
 * Shows a list of routes in a sheet and hands the picked one back to the coroutine that opened it.
 * pickCalendarRoute builds the picker inside the sheet and waits; the picker's constructor draws a
 * progress bar, then starts loadRoutes, which stores either the routes or an error text and has
 * showRoutes draw again. A click on a row closes the sheet with a small map of route id and laps,
 * which pickCalendarRoute turns back into a RouteOption. The load can outlast the widget, so it
 * holds the picker through a QPointer.
 */
#include "app/features/season_admin/views/calendar_route_picker.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariantMap>

#include <cmath>

namespace qor {

namespace {

QorStateText* line(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  return qorParagraph(text, font, std::move(color), key);
}

QString kmText(double km) {
  return QString::number(std::round(km * 10) / 10, 'f', std::fmod(std::round(km * 10), 10) == 0 ? 0 : 1);
}

// One route as a list row: title and subtitle, the check mark on the row's
// own route; disabled rows are greyed.
class RouteRow : public QAbstractButton {
 public:
  RouteRow(const RouteOption& route, bool current) : current_(current) {
    setObjectName(QStringLiteral("route-option-%1").arg(route.routeId));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    title_ = CalendarRoutePicker::routeTitle(route);
    subtitle_ = CalendarRoutePicker::routeSubtitle(route);
    setText(title_);
    setAccessibleDescription(subtitle_);
  }
  const QString& subtitle() const { return subtitle_; }
  QSize sizeHint() const override { return {320, 56}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (underMouse() || hasFocus())) {
      QColor layer = QorColors::textPrimary();
      layer.setAlphaF(0.06);
      p.fillRect(rect(), layer);
    }
    // The text ends 40 px before the right edge on the current row, because the check mark's box
    // begins 36 px before it; other rows keep a 12 px margin.
    const int right = current_ ? 40 : 12;
    const QRectF titleRect(16, 8, width() - 16 - right, 22);
    const QRectF subRect(16, 30, width() - 16 - right, 18);
    p.setFont(QorType::font(14, 600));
    p.setPen(isEnabled() ? QorColors::textPrimary() : QorColors::textMuted());
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(title_, Qt::ElideRight, int(titleRect.width())));
    p.setFont(QorType::font(12));
    p.setPen(isEnabled() ? QorColors::textSecondary() : QorColors::textMuted());
    p.drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(subtitle_, Qt::ElideRight, int(subRect.width())));
    if (current_)
      drawMaterialIcon(p, QRectF(width() - 36, 0, 24, height()), materialicon::check, 20, QorColors::success());
  }
  // The hover tint depends on underMouse() at paint time, so entering and leaving both have to ask
  // for a repaint.
  void enterEvent(QEnterEvent* e) override {
    update();
    QAbstractButton::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    update();
    QAbstractButton::leaveEvent(e);
  }

 private:
  bool current_;
  QString title_;
  QString subtitle_;
};

}  // namespace

QString CalendarRoutePicker::routeTitle(const RouteOption& route) {
  return route.world + QStringLiteral(" \u00b7 ") + route.name;
}

QString CalendarRoutePicker::routeSubtitle(const RouteOption& route) {
  QString text;
  if (route.lap && route.laps >= 2) text += QStringLiteral("%1 laps \u00b7 ").arg(route.laps);
  // The climb is counted per lap, with 0 laps taken as one: 150 m over 3 laps shows 450 m. Both
  // factors are widened first so that the product is not computed in int. totalKm is printed as it
  // is, without multiplying by laps.
  const qint64 climb = qint64(route.elevationM) * qint64(std::max(route.laps, 1));
  text += kmText(route.totalKm) + QStringLiteral(" km \u00b7 ") + QString::number(climb) + QStringLiteral(" m");
  if (!route.inRange) text += QStringLiteral(" \u00b7 off target");
  if (route.eventOnly) text += QStringLiteral(" \u00b7 event only");
  return text;
}

// The row's own route is tested first because `used` may hold it too: swapRow fills the set from
// every preview row. With own route 5 and used {5, 9}, routes 5 and 12 can be picked and 9 cannot.
bool CalendarRoutePicker::routeEnabled(const RouteOption& route, const CalendarRow& row, const QSet<int>& used) {
  return route.routeId == row.routeId || !used.contains(route.routeId);
}

CalendarRoutePicker::CalendarRoutePicker(QorModal& modal, CalendarRow row, Load load, QSet<int> usedRouteIds)
    : modal_(&modal), row_(std::move(row)), load_(std::move(load)), used_(std::move(usedRouteIds)) {
  using namespace ui;
  setObjectName(QStringLiteral("calendar-route-picker"));
  body_ = new QWidget;
  new QVBoxLayout(body_);
  body_->layout()->setContentsMargins(0, 0, 0, 0);
  body_->layout()->setSpacing(0);
  Column{padding(QorSpace::s16),
         gap(QorSpace::s12),
         line(QStringLiteral("Stage %1: %2 routes").arg(row_.stageNumber).arg(calendarTypeLabel(row_.stageType)),
              QorType::font(16, 700), &QorColors::textPrimary, QStringLiteral("route-picker-title")),
         body_}
      .into(this);
  // With neither routes nor error set yet, this draws the progress bar; it comes before the load
  // so that an answer is drawn over it and not the other way round.
  showRoutes();
  startDetached(loadRoutes(QPointer<CalendarRoutePicker>(this)));
}

CalendarRoutePicker::~CalendarRoutePicker() = default;

QCoro::Task<> CalendarRoutePicker::loadRoutes(QPointer<CalendarRoutePicker> self) {
  if (!self || !self->load_) co_return;
  // The copy lives in the coroutine frame, so the callable stays valid if the picker is destroyed
  // while the load is awaited.
  const Load load = self->load_;
  Settled<QList<RouteOption>> got = co_await settle(load());
  if (!self) co_return;
  if (got.failure)
    self->error_ = friendlyErrorText(got.failure);
  else
    self->routes_ = std::move(*got.value);
  self->showRoutes();
}

void CalendarRoutePicker::showRoutes() {
  QLayout* list = body_->layout();
  // takeAt only detaches an item, and deleting the item does not delete its widget, so both are
  // disposed of here. Hiding the widget first keeps it from showing until its deferred deletion.
  while (QLayoutItem* item = list->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  if (error_) {
    list->addWidget(line(*error_, QorType::font(13), &QorColors::error, QStringLiteral("route-picker-error")));
    return;
  }
  if (!routes_) {
    auto* progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("route-picker-progress"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    list->addWidget(progress);
    return;
  }
  QPointer<QorModal> modal = modal_;
  for (const RouteOption& route : *routes_) {
    auto* row = new RouteRow(route, route.routeId == row_.routeId);
    row->setEnabled(routeEnabled(route, row_, used_));
    const QVariantMap picked{{QStringLiteral("route_id"), route.routeId}, {QStringLiteral("laps"), route.laps}};
    connect(row, &QAbstractButton::clicked, this, [modal, picked] {
      // A second click while the sheet is closing is ignored, so the first choice stands.
      if (modal && !modal->isClosing()) modal->close(QVariant(picked));
    });
    list->addWidget(row);
  }
}

QCoro::Task<std::optional<RouteOption>> pickCalendarRoute(QWidget* context, CalendarRow row,
                                                          CalendarRoutePicker::Load load, QSet<int> usedRouteIds) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [row, load, usedRouteIds](QorModal& modal) -> QWidget* {
    return new CalendarRoutePicker(modal, row, load, usedRouteIds);
  };
  auto shown = showQorSheet<QVariantMap>(context, std::move(builder));
  const std::optional<QVariantMap> picked = co_await std::move(shown);
  if (!picked || !picked->contains(QStringLiteral("route_id"))) co_return std::nullopt;
  // Only the id and the laps travel through the sheet's result; the other fields of the returned
  // route keep their defaults, so callers should read just these two.
  RouteOption route;
  route.routeId = picked->value(QStringLiteral("route_id")).toInt();
  route.laps = picked->value(QStringLiteral("laps")).toInt();
  co_return route;
}

}  // namespace qor
