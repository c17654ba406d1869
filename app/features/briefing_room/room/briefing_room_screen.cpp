/*
 * Shows one briefing room as a widget with one visible page at a time, swapped when the room's
 * state or the window's size calls for another. State changes and resizes both end in sync(),
 * which asks wanted() for the view and rebuilds the page only if the view or its message differs.
 * The constructor connects the state's signals, then starts it; the destructor takes the page down
 * first. Keys are offered to the state before Qt's own handling.
 */
#include "app/features/briefing_room/room/briefing_room_screen.h"

#include "app/core/theme/qor_palette_scope.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/briefing_room/room/briefing_room_layouts.h"
#include "app/features/briefing_room/room/briefing_room_views.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

BriefingRoomScreen::BriefingRoomScreen(RaceDayKind kind, QString id, BriefingRoomScreenState::Services services,
                                       QWidget* parent)
    : QWidget(parent), state_(new BriefingRoomScreenState(kind, std::move(id), this, std::move(services), this)) {
  setObjectName(QStringLiteral("briefing-room-screen"));
  // The room is the team bus in either palette: its light texts on dark glass
  // are the bus's colours, not the palette's, and stay so on a switch.
  QorPaletteScope::keepOwnColours(this);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(state_, &Notifier::changed, this, [this] { sync(); });
  connect(state_, &BriefingRoomScreenState::focusWanted, this, [this] {
    if (isVisible()) setFocus(Qt::OtherFocusReason);
  });
  // load() notifies before its first wait, so sync() can already run inside this call; the
  // connections above must therefore exist by now.
  state_->initState();
  sync();
}

BriefingRoomScreen::~BriefingRoomScreen() {
  // The views go before the state they read.
  delete page_;
  state_->dispose();
}

bool BriefingRoomScreen::wideFits(QSizeF size) { return size.width() >= kWideWidth && size.height() >= kWideHeight; }

BriefingRoomScreen::View BriefingRoomScreen::wanted() const {
  // Data is tested before loading, so a reload over a shown briefing keeps its layout, and so does
  // one that fails.
  if (!state_->data()) {
    if (state_->loading()) return View::loading;
    return View::message;
  }
  return wideFits(size()) ? View::wide : View::stacked;
}

void BriefingRoomScreen::sync() {
  const View next = wanted();
  QString text;
  if (next == View::message) {
    text = state_->hasLoadError() ? QStringLiteral("The briefing room could not be loaded.")
                                  : QStringLiteral("This race is not there for you.");
  }
  // view_ starts as loading with an empty text, so without built_ the first call would return here
  // and leave no page.
  if (built_ && next == view_ && text == messageText_) return;
  built_ = true;
  view_ = next;
  messageText_ = text;
  // The change may come from a button on this very page, such as Retry, so the page is only hidden
  // now and deleted once control is back in the event loop.
  if (page_) {
    page_->hide();
    page_->deleteLater();
  }
  switch (view_) {
    case View::loading: {
      auto* box = new QWidget;
      ui::Column{ui::Stretch{}, ui::Row{ui::Stretch{}, new QorSpinner(32), ui::Stretch{}}, ui::Stretch{}}.into(box);
      page_ = box;
      break;
    }
    case View::message: page_ = briefingroom::message(*state_, text, state_->hasLoadError()); break;
    case View::wide: page_ = new BriefingRoomWide(state_); break;
    case View::stacked: page_ = new BriefingRoomStacked(state_); break;
  }
  layout()->addWidget(page_);
  page_->show();
  // Hiding the old page can take the focus away with it; without this, keys would no longer reach
  // keyPressEvent().
  if (isVisible()) setFocus(Qt::OtherFocusReason);
}

void BriefingRoomScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sync();
}

void BriefingRoomScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  setFocus(Qt::OtherFocusReason);
}

void BriefingRoomScreen::keyPressEvent(QKeyEvent* event) {
  if (state_->onKey(*event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void BriefingRoomScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), BusPalette::voidColor());
}

}  // namespace qor
