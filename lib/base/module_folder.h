#pragma once

#include <QFileInfo>
#include <QLibrary>
#include <QString>

namespace qor {

// The path of a library that sits beside the app module (the folder of the
// module this code is linked into, which is not the host program's in every
// layout; the program's folder where that cannot be told): `name` without
// its platform suffix, as QLibrary takes it.
QString besideAppModule(const QString& name);

// Opens a library of our own that hands out a table of calls from one entry
// point, and checks the table's version. The library stays loaded for the
// rest of the run (work it started may outlive whoever asked). Null with
// `error` set when it cannot be opened or is of another version.
template <class Calls>
const Calls* loadCallTable(const QString& path, const char* entryPoint, int version, QString* error) {
  using EntryPoint = const Calls* (*)();
  QLibrary library(path);
  library.setLoadHints(QLibrary::PreventUnloadHint);
  auto entry = reinterpret_cast<EntryPoint>(library.resolve(entryPoint));
  if (!entry) {
    if (error) *error = library.errorString();
    return nullptr;
  }
  const Calls* calls = entry();
  if (!calls || calls->version != version) {
    if (error) *error = QStringLiteral("%1 is of another version").arg(QFileInfo(path).fileName());
    return nullptr;
  }
  return calls;
}

}  // namespace qor
