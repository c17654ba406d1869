#pragma once

#include <QPainterPath>
#include <QString>

#include <memory>

namespace qor {

// The shared outline of an emblem in its 24-unit box, built the first time
// the id is asked for and kept for the life of the process; null for an id
// without a builder. Callers draw or copy it and never change it.
std::shared_ptr<const QPainterPath> emblemPath(const QString& id);

// Whether an id has a builder (exactly the catalogue's ids).
bool hasEmblemBuilder(const QString& id);

}  // namespace qor
