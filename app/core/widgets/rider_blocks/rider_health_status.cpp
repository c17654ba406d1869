/*
 * Loads a rider's availability and shows it as a coloured dot, a label and an optional note.
 * fetchData() turns the answer into a RiderCondition or nothing, condition() hides it until a load
 * has ended well, and buildContent() wraps it in a RiderHealthStatusBlock. What the condition
 * means, its tone, label and note, is decided by healthStatusFor(); this code only lays it out.
 */
#include "app/core/widgets/rider_blocks/rider_health_status.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

namespace qor {

namespace {

// An empty string counts as text and is kept; null, a missing key and other JSON types give
// nullopt.
std::optional<QString> textOrNone(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

}  // namespace

QColor healthToneColor(HealthTone tone) {
  switch (tone) {
    case HealthTone::fit: return QorColors::success();
    case HealthTone::doubtful: return QorColors::warning();
    case HealthTone::out: return QorColors::error();
  }
  return QorColors::success();
}

RiderHealthStatusBlock::RiderHealthStatusBlock(const std::optional<RiderCondition>& condition, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("rider-health-block"));
  const HealthStatus status = healthStatusFor(condition);
  // The colour is read once, at construction. The loader gets the new one after a palette change
  // because its frame then builds a fresh block.
  const QColor color = healthToneColor(status.tone);
  auto* label = qorPlainLabel(status.label, QorType::bodyStyle(color, 600), QStringLiteral("health-label"));
  label->setWordWrap(false);
  std::vector<Item> row{new QorDot(color, 8), Space{8}, label};
  if (status.note) {
    auto* detail = new QorTextLine(*status.note);
    detail->setObjectName(QStringLiteral("health-detail"));
    detail->setTextFont(QorType::captionStyle().font);
    detail->setColor(&QorColors::textMuted);
    detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The note takes only the width left beside the dot and the label, so a long one cannot push
    // the row wider.
    detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row.push_back(Space{8});
    row.push_back(grow(detail));
  } else {
    // Without a note the stretch fills the rest of the row and holds the dot and the label at its
    // start.
    row.push_back(Stretch{});
  }
  Column{qorPlainLabel(QStringLiteral("CONDITION"), QorType::captionStyle(QorColors::textMuted()),
                       QStringLiteral("health-caption")),
         Space{8}, Row{row}}
      .into(this);
  setAccessibleName(status.note ? status.label + QStringLiteral(": ") + *status.note : status.label);
}

RiderHealthStatusLoader::RiderHealthStatusLoader(QString riderId, QMargins padding, QWidget* placeholder,
                                                 QWidget* parent)
    : SelfLoadingBlock(std::move(riderId), padding, placeholder, parent) {
  setObjectName(QStringLiteral("rider-health-status"));
  start();
}

std::optional<RiderCondition> RiderHealthStatusLoader::condition() const {
  // data() is tested only for being there; the value inside may itself be empty when the rider has
  // no row, and it is passed on as it is.
  if (!isLoaded() || failure() || !data()) return std::nullopt;
  return *data();
}

QCoro::Task<std::optional<RiderCondition>> RiderHealthStatusLoader::fetchData() {
  // The id is copied into the arguments before the wait, so a later setRiderId() cannot alter a
  // request already made.
  QJsonObject args{{QStringLiteral("p_rider_id"), itemId()}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_availability"), std::move(args));
  // No answer is an empty list; the first row is the rider's.
  const QJsonArray rows = answer.toArray();
  // toArray() gives an empty list for anything that is not an array, so a null or an odd answer
  // ends here as "no row" rather than as a failure.
  if (rows.isEmpty() || !rows.first().isObject()) co_return std::nullopt;
  const QJsonObject row = rows.first().toObject();
  RiderCondition condition;
  condition.availability = textOrNone(row.value(QStringLiteral("availability")));
  condition.notes = textOrNone(row.value(QStringLiteral("notes")));
  co_return condition;
}

QWidget* RiderHealthStatusLoader::buildContent() {
  const std::optional<RiderCondition> shown = condition();
  // Also the path taken while loading, since start() and changeId() call rebuild() before the
  // answer is there.
  if (!shown) return nullptr;
  return new RiderHealthStatusBlock(shown);
}

}  // namespace qor
