/*
 * Builds a dialog with three buttons and turns the way it was closed into a choice. The buttons
 * close the modal with the choice as an int, or with no value, and the coroutine that showed the
 * dialog maps that result back to the enum. Nothing is applied or skipped here; acting on the
 * answer is up to the caller.
 */
#include "app/features/season_admin/views/movement_first_dialog.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/theme/qor_tokens.h"
#include "app/features/season_admin/models/season_status_lines.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kGavel = 0xe90e;


QWidget* buildMovementFirst(QorModal& modal, const SeasonMovement& movement, const QString& seasonName) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("movement-first-dialog"));
  // As wide as the text reads well; a narrower window takes it narrower.
  body->setMinimumWidth(440);
  body->setMaximumWidth(520);
  QPointer<QorModal> layer(&modal);
  // The one way out for the three buttons. The guarded pointer and the isClosing test make a
  // second click during closing do nothing, so the first answer stands. A choice crosses the modal
  // as an int inside a QVariant, which must match the type given to showQorDialog below.
  const auto closeWith = [layer](std::optional<MovementChoice> choice) {
    if (!layer || layer->isClosing()) return;
    if (choice)
      layer->close(QVariant(int(*choice)));
    else
      layer->close();
  };
  auto* close = qorButton(QStringLiteral("Close"), QStringLiteral("movement-first-close"), QorButtonKind::text);
  // The body is the connection's context, so the handlers are dropped when it is destroyed.
  QObject::connect(close, &QPushButton::clicked, body, [closeWith] { closeWith(std::nullopt); });
  auto* skip = qorButton(QStringLiteral("Skip\u2026"), QStringLiteral("movement-first-skip"), QorButtonKind::outlined);
  QObject::connect(skip, &QPushButton::clicked, body, [closeWith] { closeWith(MovementChoice::skip); });
  auto* apply = qorButton(QStringLiteral("Promo / Rel"), QStringLiteral("movement-first-apply"), QorButtonKind::filled,
                          QorButtonTone::accent, kGavel, 16);
  QObject::connect(apply, &QPushButton::clicked, body, [closeWith] { closeWith(MovementChoice::apply); });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         seasonParagraph(QStringLiteral("Decide promotion / relegation first"), QorType::headingStyle().font,
                         &QorColors::textPrimary, QStringLiteral("movement-first-title")),
         seasonParagraph(movementFirstText(movement, seasonName), QorType::font(14), &QorColors::textSecondary,
                         QStringLiteral("movement-first-text")),
         Space{QorSpace::s4},
         new QorDialogActions({close, skip, apply})}
      .into(body);
  return body;
}

}  // namespace

QCoro::Task<std::optional<MovementChoice>> showMovementFirstDialog(QWidget* context, SeasonMovement movement,
                                                                  QString seasonName) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [movement, seasonName](QorModal& modal) -> QWidget* {
    return buildMovementFirst(modal, movement, seasonName);
  };
  auto shown = showQorDialog<int>(context, std::move(builder));
  const std::optional<int> answer = co_await std::move(shown);
  // No value means "Close" or a dismissal, and it must stay distinct from skip: the caller gets no
  // decision at all.
  if (!answer) co_return std::nullopt;
  // Any int other than skip counts as apply; the buttons above send just these two.
  co_return *answer == int(MovementChoice::skip) ? MovementChoice::skip : MovementChoice::apply;
}

}  // namespace qor
