#pragma once

#include <QSet>
#include <QString>

namespace qor {

// What the update runs of one process share.
struct UpdateSession {
  bool checking = false;             // a run is under way
  bool gateShown = false;            // a blocking gate is on screen
  bool patchNoteShown = false;
  bool patchNotePending = false;     // a note waits for the screen to be free
  QSet<QString> offeredVersions;     // versions whose sheet was shown
  bool restartMarkerRead = false;
  bool restartFailed = false;        // the last self-restart left the old patch running

  static UpdateSession& instance();
  static void resetForTesting();
};

}  // namespace qor
