#include "app/core/photoreal/photoreal_status.h"

namespace qor {

PhotorealStatus& PhotorealStatus::instance() {
  static PhotorealStatus status;
  return status;
}

void installPhotoreal() {
  PhotorealStatus::instance().installed_ = true;
}

}  // namespace qor
