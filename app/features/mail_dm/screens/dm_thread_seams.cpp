/*
 * Builds the one shared set of seams on first use.
 */
#include "app/features/mail_dm/screens/dm_thread_seams.h"

namespace qor {

DmThreadSeams& DmThreadSeams::instance() {
  static DmThreadSeams seams;
  return seams;
}

}  // namespace qor
