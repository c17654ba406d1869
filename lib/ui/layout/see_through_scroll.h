#pragma once

class QScrollArea;
class QWidget;

namespace qor::ui {

// A frameless scroll area around `content` that paints nothing of its own, so
// that what is drawn behind it (a page backdrop, a sheet's surface, a scrim)
// shows through. QScrollArea::setWidget switches the content's background
// fill on, which would cover all of that with the palette's window colour;
// this turns it off again, after setWidget. The content follows the width.
QScrollArea* seeThroughScroll(QWidget* content, QWidget* parent = nullptr);

}  // namespace qor::ui
