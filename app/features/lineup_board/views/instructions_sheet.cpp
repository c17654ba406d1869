/*
 * Asks for a rider's instructions in a modal sheet and hands the text back through the task of
 * showQorSheet(). The Done button closes the modal with the field's text as it stands, so an
 * emptied field still gives a value, which differs from no value at all.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/lineup_board/views/lineup_board_view.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qor {

namespace {

// Counted in QString units (UTF-16), so a character such as an emoji can use up two of them.
constexpr int kMaxInstructions = 500;

QorStateText* plainLabel(const QString& text, const QFont& font, QColor (*color)()) {
  auto* label = new QorStateText;
  label->setText(text);
  label->setTextFont(font);
  label->setColor(color);
  label->setWordWrap(true);
  return label;
}

}  // namespace

QCoro::Task<std::optional<QString>> showInstructionsSheet(QWidget* context, std::optional<QString> current,
                                                          QString riderName) {
  return showQorSheet<QString>(context, [current, riderName](QorModal& modal) -> QWidget* {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("instructions-sheet"));
    auto* field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("instructions-field"));
    field->setPlaceholderText(QStringLiteral("e.g. \"Stay with the leader until the last climb\""));
    // Filled before the limit is connected, so a longer stored text stays whole until its first
    // edit.
    field->setPlainText(current.value_or(QString()));
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(2 * line + 16);
    field->setMaximumHeight(5 * line + 16);
    // QPlainTextEdit has no length limit of its own, so text is cut after each change. A paste
    // that makes 503 units keeps the first 500, and the cursor goes to the end because
    // setPlainText() resets it.
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
      const QString text = field->toPlainText();
      if (text.size() <= kMaxInstructions) return;
      // setPlainText() emits textChanged again; the block keeps this handler from running nested
      // inside itself.
      QSignalBlocker block(field);
      field->setPlainText(text.left(kMaxInstructions));
      field->moveCursor(QTextCursor::End);
    });
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("instructions-done"));
    // The handler holds the modal by reference, so the modal has to outlive the button. With the
    // sheet as context, the connection ends with the sheet.
    QObject::connect(done, &QPushButton::clicked, sheet,
                     [&modal, field] { modal.close(QVariant(field->toPlainText())); });
    using namespace ui;
    Column{padding(QorSpace::s24), gap(QorSpace::s12),
           plainLabel(QStringLiteral("Instructions for ") + riderName, QorType::headingStyle().font,
                      &QorColors::textPrimary),
           plainLabel(QStringLiteral("Only your team sees them — never the other teams."), QorType::font(13),
                      &QorColors::textSecondary),
           field, Row{Stretch{}, done}}
        .into(sheet);
    sheet->setFocusProxy(field);
    return sheet;
  });
}

}  // namespace qor
