#pragma once

#include "host/core/engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace qor::host {

// Where a platform keeps the engine's files.
struct ProjectLayout {
  char16_t separator = u'\\';
  // The app module's file name; the module lives beside the host executable.
  std::u16string appModuleFile = u"app.dll";
};

// The engine project: the asset folder and the ICU data file under `dataFolder`,
// the app module, the default entry point and the entry-point arguments.
EngineProject makeEngineProject(std::u16string_view dataFolder, const ProjectLayout& layout,
                                std::vector<std::string> entrypointArguments);

}  // namespace qor::host
