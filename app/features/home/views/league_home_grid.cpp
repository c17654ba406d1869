/*
 * Holds one body in a column layout and swaps it between a wide and a narrow build: the first
 * resize builds it, later ones only when the width crosses the switch, so 899 to 900 rebuilds and
 * 900 to 1200 does not.
 */
#include "app/features/home/views/league_home_grid.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace qor {

LeagueHomeGrid::LeagueHomeGrid(Build build, QWidget* parent) : QWidget(parent), build_(std::move(build)) {
  setObjectName(QStringLiteral("league-home-grid"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void LeagueHomeGrid::rebuild() {
  if (QWidget* old = body_) {
    old->hide();
    old->setParent(nullptr);
    // Deferred deletion keeps the old body alive until control is back in the event loop, so a
    // handler inside it may call rebuild().
    old->deleteLater();
  }
  built_ = true;
  QWidget* body = build_ ? build_(wide_) : new QWidget;
  body_ = body;
  layout()->addWidget(body);
  body->show();
}

void LeagueHomeGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = wideFor(event->size().width());
  // wide_ starts false, so without built_ a first width of 600 would match it and nothing would be
  // built.
  if (built_ && wide == wide_) return;
  wide_ = wide;
  rebuild();
}

}  // namespace qor
