/*
 * Builds stage titles from a number and a saved name without repeating the number. stageTitle()
 * asks stageOwnName() for the name without its label and then puts a fresh label in front.
 */
#include "app/core/utils/stage_title.h"

namespace qor {

QString stageLabel(qint64 number) {
  return QStringLiteral("Stage ") + QString::number(number);
}

QString stageOwnName(qint64 number, const QString& name) {
  const QString trimmed = name.trimmed();
  const QString label = stageLabel(number);
  // Case is ignored, so "stage 4: Prologue" also loses its label and becomes "Stage 4 — Prologue"
  // in the title.
  if (!trimmed.startsWith(label, Qt::CaseInsensitive)) return trimmed;
  const QString rest = trimmed.mid(label.size());
  // "Stage 12" is not "Stage 1" followed by "2".
  if (rest.isEmpty()) return {};
  static const QString separators[] = {QStringLiteral(" \u00b7 "), QStringLiteral(" \u2014 "),
                                       QStringLiteral(" \u2013 "), QStringLiteral(" - "),
                                       QStringLiteral(": "),       QStringLiteral(", ")};
  for (const QString& separator : separators)
    if (rest.startsWith(separator)) return rest.mid(separator.size()).trimmed();
  // The label was followed by something other than a known separator. For number 1, "Stage 12"
  // leaves "2" and is kept whole.
  return trimmed;
}

QString stageTitle(std::optional<qint64> number, const QString& name, const QString& separator) {
  if (!number) return name.trimmed();
  const QString own = stageOwnName(*number, name);
  return own.isEmpty() ? stageLabel(*number) : stageLabel(*number) + separator + own;
}

QString stageTitle(qint64 number, const QString& name) {
  return stageTitle(number, name, QStringLiteral(" \u2014 "));
}

}  // namespace qor
