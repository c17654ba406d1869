#include "app/core/widgets/confirm_sheet.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPointer>
#include <QPushButton>

namespace qor {

QCoro::Task<bool> confirmInSheet(QWidget* context, ConfirmSheetTexts texts) {
  auto confirm = showQorSheet<bool>(context, [texts](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* content = new QWidget;
    content->setObjectName(texts.sheetKey);
    QFont headingFont = QorType::headingStyle().font;
    headingFont.setWeight(QFont::Bold);
    QPushButton* yes = qorButton(texts.yes, texts.yesKey, QorButtonKind::filled, QorButtonTone::danger);
    QPushButton* keep = qorButton(QStringLiteral("Keep it"), texts.keepKey, QorButtonKind::text);
    yes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    keep->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPointer<QorModal> layer(&modal);
    QObject::connect(yes, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close(QVariant(true));
    });
    QObject::connect(keep, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close(QVariant(false));
    });
    Column{padding(20),
           gap(QorSpace::s12),
           qorParagraph(texts.heading, headingFont, &QorColors::textPrimary, texts.headingKey),
           qorParagraph(texts.line, QorType::font(14), &QorColors::textSecondary, texts.lineKey),
           yes,
           keep}
        .into(content);
    return content;
  });
  const std::optional<bool> answer = co_await std::move(confirm);
  co_return answer.value_or(false);
}

}  // namespace qor
