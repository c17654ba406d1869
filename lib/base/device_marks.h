#pragma once

#include <QString>

namespace qor {

// Marks that hold for this device as a whole, for a fact that must come
// once a device however many windows run on it: every local profile and
// every instance running beside this one see the same marks, each an empty
// file in deviceFolder(). A mark is looked up afresh on every read, so what
// one window marked, another one whose settings were read before knows at
// once. Names are 1 to 32 letters, digits, '-' or '_' (others are refused
// and read as not set). A failure to read or write is logged and reads as
// not set; nothing is ever thrown.
bool deviceMarkIsSet(const QString& name);
void setDeviceMark(const QString& name);

// Sets a mark by creating it, one step no other window can come between:
// of windows claiming one mark together, exactly one is told `claimed`;
// every other, and every later claim, is told `taken`. `unavailable` when
// the mark can be neither made nor found (no usable device folder, a
// refused name): the device cannot tell, so the caller decides alone.
enum class DeviceMarkClaim { claimed, taken, unavailable };
DeviceMarkClaim claimDeviceMark(const QString& name);
// Removes a mark (tests putting a device back as new).
void clearDeviceMark(const QString& name);

}  // namespace qor
