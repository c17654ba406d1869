#pragma once

#include <cstdint>

namespace qor {

// The effective DPI of an HMONITOR; 96 for a null or unknown one.
std::uint32_t monitorDpi(void* monitor);

}  // namespace qor
