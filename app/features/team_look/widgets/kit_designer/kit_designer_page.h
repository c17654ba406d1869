#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What the kit designer is opened with. The page edits the identity's kit
// with undo and gives back the whole designed identity; it saves nothing.
struct KitDesignerOpenArgs {
  TeamIdentity identity;
  // Handed unchanged to the kit's sponsors tab; each may be empty.
  KitSponsorCallbacks callbacks;
  // The away kit: own presets cannot be saved or deleted there.
  bool awayKit = false;
};

class KitDesignerPage {
 public:
  KitDesignerPage() = delete;
  // Whether the designer can be opened in this build; callers hide their
  // design buttons while it cannot.
  static bool isAvailable();
  // Opens the designer full-screen over the context's page; the designed
  // identity, or none when it was cancelled.
  static QCoro::Task<std::optional<TeamIdentity>> open(QPointer<QWidget> context, KitDesignerOpenArgs args);
};

}  // namespace qor
