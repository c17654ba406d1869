#pragma once

#include "lib/ui/list/list_style.h"

namespace qor::gallery {

// The painted list's style in the active palette and the app's type.
ui::ListStyle galleryListStyle();

}  // namespace qor::gallery
