/*
 * Creates the shared badge on first use and returns it thereafter.
 */
#include "app/core/mail/official_mail_badge.h"

namespace qor {

OfficialMailBadge& OfficialMailBadge::instance() {
  static OfficialMailBadge badge;
  return badge;
}

}  // namespace qor
