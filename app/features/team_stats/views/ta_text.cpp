/*
 * Builds the text widgets, the name with its person menu, the zone pill and the card box that the
 * team stats views share. Colours are passed as functions, and an empty one is replaced by a
 * default before use. The builders take no parent, so the caller has to place the result in a
 * layout or under a widget.
 */
#include "app/features/team_stats/views/ta_text.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "lib/base/notifier.h"

#include <QLabel>

#include <algorithm>

namespace qor {

namespace {

constexpr qreal kCaptionSpacing = 0.8;

// Calling an empty std::function throws, so both text builders pass their colour through here
// first.
TaColor orDefault(TaColor color, TaColor fallback) {
  return color ? std::move(color) : std::move(fallback);
}

}  // namespace

QWidget* taSmall(const QString& text, TaColor color, std::optional<int> maxLines, const QString& key) {
  color = orDefault(std::move(color), &QorColors::textSecondary);
  const QFont font = QorType::captionStyle(std::nullopt, 500).font;
  QWidget* view = nullptr;
  if (maxLines) {
    QorTextStyle style = QorType::captionStyle(color(), 500);
    // A limit of 0 or less is raised to one line.
    auto* elided = new QorElidedText(text, style, std::max(1, *maxLines));
    // The cut text holds its colour: it takes the new palette's ink itself,
    // so a view that is not rebuilt on a palette change never keeps the old.
    QObject::connect(&qorThemeChanges(), &Notifier::changed, elided, [elided, color] { elided->setColor(color()); });
    view = elided;
  } else {
    view = qorParagraph(text, font, std::move(color));
  }
  if (!key.isEmpty()) view->setObjectName(key);
  return view;
}

QWidget* taCaption(const QString& text, TaColor color, const QString& key) {
  color = orDefault(std::move(color), &QorColors::textMuted);
  const QFont font = QorType::captionStyle(std::nullopt, 700, kCaptionSpacing).font;
  // The capitals are put into the text itself, so whatever reads the text back gets them too.
  return qorParagraph(text.toUpper(), font, std::move(color), key);
}

CardDecoration taCardDecoration(bool highlight) {
  // Starts from the app's card decoration and overrides these three fields; the rest, including
  // what `highlight` changes, stays as it comes.
  CardDecoration decoration = qorCardDecoration(highlight);
  decoration.radius = 12;
  decoration.borderWidth = 1;
  decoration.shadowColor = Qt::transparent;
  return decoration;
}

QWidget* taPersonName(const QString& riderId, const QString& name, const QorTextStyle& style) {
  QLabel* label = qorPlainLabel(name, style);
  PersonRef person;
  person.riderId = riderId;
  person.name = name;
  auto* tap = new PersonTap(person, label, /*openOnTap=*/true, /*showProfile=*/true);
  // The name identifies the rider, not the widget: a rider shown twice gives two widgets with the
  // same object name.
  tap->setObjectName(QStringLiteral("person-") + riderId);
  return tap;
}

QWidget* zoneChip(std::optional<StandingsZone> zone, const std::optional<QString>& label) {
  // Returns a widget of no size instead of null, so a caller can add the result to a layout
  // without checking it.
  if (!zone || !label) {
    auto* none = new QWidget;
    none->setFixedSize(0, 0);
    return none;
  }
  // Every zone other than drop takes the success colour.
  const TaColor color = *zone == StandingsZone::drop ? TaColor(&QorColors::warning) : TaColor(&QorColors::success);
  return new TaPill(*label, color);
}

}  // namespace qor
