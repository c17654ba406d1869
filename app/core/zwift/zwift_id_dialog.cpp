/*
 * Holds the app-wide slot for the Zwift ID dialog, empty until assigned.
 */
#include "app/core/zwift/zwift_id_dialog.h"

namespace qor {

ZwiftIdDialog& zwiftIdDialog() {
  static ZwiftIdDialog dialog;
  return dialog;
}

}  // namespace qor
