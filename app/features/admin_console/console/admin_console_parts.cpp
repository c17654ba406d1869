#include "app/features/admin_console/console/admin_console_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHash>
#include <QLabel>

namespace qor {

namespace {

QHash<QString, AdminPartBuilder>& parts() {
  static QHash<QString, AdminPartBuilder> installed;
  return installed;
}

QString keyOf(const QString& section, const QString& part) {
  return section + u'/' + part;
}

}  // namespace

void installAdminConsolePart(const QString& section, const QString& part, AdminPartBuilder builder) {
  parts().insert(keyOf(section, part), std::move(builder));
}

const AdminPartBuilder* adminConsolePart(const QString& section, const QString& part) {
  const auto it = parts().constFind(keyOf(section, part));
  return it == parts().constEnd() ? nullptr : &it.value();
}

void clearAdminConsoleParts() {
  parts().clear();
}

QWidget* adminPartComing(const QString& part) {
  QLabel* label = qorFlowLabel(QStringLiteral("This part of the console is coming."),
                               QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("admin-part-coming-") + part);
  return ui::Column{ui::padding(24, 16, 24, 16), label, ui::Stretch{}}.widget();
}

}  // namespace qor
