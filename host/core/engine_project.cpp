#include "host/core/engine_project.h"

namespace qor::host {

EngineProject makeEngineProject(std::u16string_view dataFolder, const ProjectLayout& layout,
                                std::vector<std::string> entrypointArguments) {
  const std::u16string base = std::u16string(dataFolder) + layout.separator;
  EngineProject project;
  project.assetsPath = base + u"assets";
  project.icuDataPath = base + u"icudtl.dat";
  project.appModulePath = layout.appModuleFile;
  project.entrypointArguments = std::move(entrypointArguments);
  return project;
}

}  // namespace qor::host
