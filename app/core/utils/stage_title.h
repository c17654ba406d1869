#pragma once

#include <QString>

#include <optional>

namespace qor {

// How a stage is named on screen: its label "Stage <number>" and its own
// name, joined by a separator ("Stage 4 — Royal Pump Room 8"). A name that
// already begins with the label (an older stage saved as "Stage 4 · Royal
// Pump Room 8") loses that part, so no title says the number twice.

// "Stage <number>".
QString stageLabel(qint64 number);
// The name without a leading "Stage <number>" and the separator after it
// (" · ", " — ", " – ", " - ", ": ", ", "), trimmed; the name itself otherwise.
QString stageOwnName(qint64 number, const QString& name);
// The label, the separator and the own name; only the label when the own
// name is empty, only the name without a number.
QString stageTitle(std::optional<qint64> number, const QString& name, const QString& separator);
// The title with " — ", the stage page's and the next stage's form.
QString stageTitle(qint64 number, const QString& name);

}  // namespace qor
