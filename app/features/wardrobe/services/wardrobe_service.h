#pragma once

#include "app/features/wardrobe/models/wardrobe.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

// A rider's wardrobe on the backend: the whole wardrobe of any rider, and
// the signed-in rider's choice of the kit shown on their profile.
class WardrobeApi {
 public:
  virtual ~WardrobeApi() = default;
  // "fn_rider_wardrobe" of the rider; an answer that is no object is the
  // empty wardrobe. Fails with the call, or when the answer is unreadable.
  virtual QCoro::Task<Wardrobe> forRider(QString riderId) = 0;
  // "fn_set_my_profile_kit": the profile key the backend stored, none when
  // the answer names none or names it in another shape than a text (the
  // write was taken: that is logged, not failed). Fails with the call.
  virtual QCoro::Task<std::optional<QString>> wear(QString key) = 0;

  // The shared service, a SupabaseWardrobeApi made on first use.
  static WardrobeApi& instance();
  // Tests install their own; nullptr restores the default.
  static void setInstanceForTesting(std::shared_ptr<WardrobeApi> api);
};

class SupabaseWardrobeApi : public WardrobeApi {
 public:
  QCoro::Task<Wardrobe> forRider(QString riderId) override;
  QCoro::Task<std::optional<QString>> wear(QString key) override;
};

// The signed-in rider's id; none when nobody is signed in or reading it fails.
std::optional<QString> wardrobeSignedInRider();
// The own team of the signed-in user's published team context; none
// without one, or when reading it fails.
std::optional<QString> wardrobeOwnTeamId();

}  // namespace qor
