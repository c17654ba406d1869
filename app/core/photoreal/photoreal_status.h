#pragma once

#include <QString>

namespace qor {

// Whether photoreal drawing (shader-coloured plates) is switched on for the app.
class PhotorealStatus {
 public:
  static PhotorealStatus& instance();
  bool isInstalled() const { return installed_; }

 private:
  friend void installPhotoreal();
  bool installed_ = false;
};

// Switches photoreal drawing on; synchronous, loads nothing.
void installPhotoreal();

}  // namespace qor
