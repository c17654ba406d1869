#pragma once

#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_identity.h"

#include <QWidget>

#include <functional>

namespace qor {

// One kit of the picker at full size: its large preview with its name, its
// category, its colours, "Use this kit" and, only when given a request
// callback (for a kit without a drawing), "Request this kit".
class ZwiftKitDetail : public QWidget {
  Q_OBJECT
 public:
  ZwiftKitDetail(const TeamIdentity& identity, const ZwiftKit& kit, std::function<void()> onUse,
                 std::function<void()> onRequest = {}, QWidget* parent = nullptr);

  const ZwiftKit& kit() const { return kit_; }

 private:
  ZwiftKit kit_;
};

}  // namespace qor
