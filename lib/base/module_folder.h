#pragma once

#include <QString>

namespace qor {

// The path of a library that sits beside the app module (the folder of the
// module this code is linked into, which is not the host program's in every
// layout; the program's folder where that cannot be told): `name` without
// its platform suffix, as QLibrary takes it.
QString besideAppModule(const QString& name);

}  // namespace qor
