/*
 * Reads the environment when called and, only for the exact value "1", queues an application quit
 * on the root.
 */
#include "app/main/first_frame_quit.h"

#include "app/main/app_root.h"

#include <QCoreApplication>

namespace qor {

void quitAfterFirstFrameIfAsked(AppRoot* root) {
  if (!root || qEnvironmentVariable("QOR_QUIT_AFTER_FIRST_FRAME") != QStringLiteral("1")) return;
  root->afterFirstFrame([] { QCoreApplication::quit(); });
}

}  // namespace qor
