#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace qor {

enum class EmblemCategory { bike, kit, race, classic, retired };

// "EmblemCategory.bike" and so on.
QString emblemCategoryText(EmblemCategory category);

struct EmblemInfo {
  QString id;
  QString label;
  EmblemCategory category = EmblemCategory::bike;
};

template <typename T>
struct PickerChoices {
  QList<T> choices;
};

// What a picker offers: the active elements, in order, that the server
// accepts and that are not retired. A retired or unknown present element is
// not added; a picker that must show it appends it itself.
template <typename T>
PickerChoices<T> pickerChoicesOf(const QList<T>& active, const QList<T>& retired, const QList<T>& serverAccepts,
                                 const std::optional<T>& current = std::nullopt) {
  (void)current;
  PickerChoices<T> out;
  for (const T& e : active)
    if (serverAccepts.contains(e) && !retired.contains(e)) out.choices.append(e);
  return out;
}

// The app's fixed set of 48 vector emblems, each drawn in a 24 x 24 box:
// crest charges, kit symbols and the designer's emblem grid.
class EmblemLibrary {
 public:
  // The catalogue in picker order.
  static const QList<EmblemInfo>& catalogue();

  // Fills the emblem, centred in the rectangle and scaled from its box to the
  // rectangle's shorter side. False (and the painter untouched) for an id
  // without an emblem: "none", "monogram", unknown ids.
  static bool paint(QPainter& painter, const QString& id, const QRectF& rect, const QColor& colour);
  // A copy fitted into the rectangle as `paint` places it, reflected about
  // the rectangle's vertical centre line when mirrored.
  static std::optional<QPainterPath> pathIn(const QString& id, const QRectF& rect, bool mirror = false);

  static bool contains(const QString& id);
  // The label, or the id itself when unknown.
  static QString label(const QString& id);
  static std::optional<EmblemInfo> info(const QString& id);
  static PickerChoices<QString> pickerChoices(const std::optional<QString>& current = std::nullopt);
  // The 48 ids the backend accepts, retired ones included; a new list each call.
  static QStringList serverIds();
};

}  // namespace qor
