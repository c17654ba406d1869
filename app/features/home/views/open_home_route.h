#pragma once

#include <QString>

class QWidget;

namespace qor {

// Whether a home card pushes `route` (back returns to the home) rather than
// going to it in place: nested paths and a few top-level pages are pushed.
bool homeRoutePushes(const QString& route);
// Opens `route` from a home card through the window's router.
void openHomeRoute(const QWidget* context, const QString& route);

}  // namespace qor
