#pragma once

#include "host/core/module_engine.h"

#include <memory>
#include <string>

namespace qor::host {

// Loads a DLL given relative to the executable's folder, by its full path
// only (never from the current folder or the search path); null when it cannot.
std::unique_ptr<ModuleLibrary> openLibraryBesideExecutable(const std::u16string& path);

}  // namespace qor::host
