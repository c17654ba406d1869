#pragma once

#include "app/core/feature/screen_request.h"

#include <QString>

#include <functional>
#include <optional>

namespace qor {

// Only built places are offered: a button, row, tab, card link or menu entry
// whose location has no screen yet is not shown, so no control leads to a
// placeholder page. One rule for all of them: the routing knows which route a
// location takes and the screen (and gate) that route shows, and the module's
// install hands that reading here (installBuiltPlaces); the screen registry
// says whether that screen is there. When an area registers its screen, every
// link to it shows, with nothing else to change.
class BuiltPlaces {
 public:
  // The route's request for a location (screen and gate filled); nothing when
  // no route of the app takes it.
  using Reader = std::function<std::optional<ScreenRequest>(const QString& location)>;

  // Whether a control may offer `location` ("/my-team/advisor",
  // "/admin?tab=people", "/rider/42/cv"). Without a reader (views tested on
  // their own) every location counts as built.
  static bool offered(const QString& location);
  // The request `location` leads to, when a reader is installed and a route takes it.
  static std::optional<ScreenRequest> requestFor(const QString& location);

  static void setReader(Reader reader);
};

}  // namespace qor
