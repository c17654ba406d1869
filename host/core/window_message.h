#pragma once

// A top-level window message in a platform-free form. The platform layer
// decodes what the logic reads (the suggested rectangle, a copy-data
// payload) and keeps the native form so the engine can see the
// message exactly as the system sent it.

#include "host/core/host_types.h"

#include <cstdint>
#include <span>

namespace qor::host {

enum class MessageKind : std::uint32_t {
  Other = 0,
  Destroy,
  Close,
  DpiChanged,
  Size,
  Activate,
  GetMinMaxInfo,
  ColorizationChanged,
  FontChange,
  CopyData,
};

struct NativeMessage {
  std::uint32_t id = 0;  // the platform's message number; 0 when synthesised
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

struct WindowMessage {
  MessageKind kind = MessageKind::Other;
  WindowHandle window = nullptr;
  NativeMessage native;
  Rect suggestedRect;                   // DpiChanged: where the system suggests the window goes
  std::uint32_t copyDataId = 0;         // CopyData: the record's identifier
  std::span<const std::byte> copyData;  // CopyData: the payload (not owned)
};

}  // namespace qor::host
