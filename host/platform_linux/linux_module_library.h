#pragma once

#include "host/core/module_engine.h"

#include <memory>
#include <string>

namespace qor::host {

// Opens a shared library given relative to the executable's folder (or
// absolute); null, after saying why on standard error, when it cannot.
std::unique_ptr<ModuleLibrary> openLibraryBesideExecutable(const std::u16string& path);

}  // namespace qor::host
