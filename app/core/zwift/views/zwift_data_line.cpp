#include "app/core/zwift/views/zwift_data_line.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

namespace qor {

ZwiftDataLine::ZwiftDataLine(const ZwiftDataView& view, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  if (view.loading) {
    Column{padding(0)}.into(this);
    return;
  }
  if (view.failure) {
    auto* error = new LoadErrorView(view.failure, view.what, view.retry, true);
    error->setObjectName(QStringLiteral("zwift-data-error"));
    Column{padding(0), error}.into(this);
    return;
  }
  if (!view.data || !view.data->hasData()) {
    Column{padding(0), qorFlowLabel(view.missingText.value_or(QStringLiteral("No Zwift data")),
                                    QorType::captionStyle(QorColors::textMuted()), QStringLiteral("zwift-missing"))}
        .into(this);
    return;
  }
  setObjectName(QStringLiteral("zwift-data-line"));
  const RiderZwiftData& data = *view.data;
  const std::optional<QString> power = data.powerLine();
  Column{padding(0),
         gap(QorSpace::s2),
         qorFlowLabel(data.summary(), QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("zwift-summary")),
         when(power.has_value(), qorFlowLabel(power.value_or(QString()), QorType::captionStyle(QorColors::textSecondary()),
                                              QStringLiteral("zwift-power"))),
         qorFlowLabel(data.sourceLine(), QorType::captionStyle(QorColors::textMuted()),
                      QStringLiteral("zwift-source-line"))}
      .into(this);
}

}  // namespace qor
