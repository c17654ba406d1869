/*
 * Builds the dialog for asking to be released, with a text field that limits and sizes itself.
 * Each edit runs through the field's own handler, which cuts the text, fits the height and then
 * reports the count that the counter line shows. Nothing is sent to the backend here: Send closes
 * the modal with the text, and acting on it is left to the caller of show.
 */
#include "app/features/economy/views/ask_release_dialog.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/economy/views/economy_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractTextDocumentLayout>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace qor {

namespace {

constexpr int kMinLines = 1;
constexpr int kMaxLines = 3;
constexpr int kVerticalPadding = 8;

// The text cut after `count` characters as a person counts them.
QString firstCharacters(const QString& text, int count) {
  // Cutting at a grapheme boundary keeps an emoji or a letter with its combining accent whole. The
  // count must be at least 1, because seen is already 1 at the first comparison and 0 would return
  // the full text.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int seen = 0;
  while (finder.toNextBoundary() != -1) {
    if (++seen == count) return text.left(finder.position());
  }
  return text;
}

}  // namespace

ReleaseReasonField::ReleaseReasonField(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("ask-release-reason"));
  setAccessibleName(QStringLiteral("Reason (optional)"));
  setPlaceholderText(QStringLiteral("Reason (optional)"));
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(kVerticalPadding);
  // The order matters: limit comes first so that the height and the count are taken from the text
  // after the cut.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    limit();
    fitHeight();
    Q_EMIT countChanged(characterCount(toPlainText()));
  });
  // No textChanged has fired for the new, empty field, so its first height is set here.
  fitHeight();
}

// Counts graphemes, not QChars: "e" followed by a combining accent counts as 1 although its size
// is 2.
int ReleaseReasonField::characterCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

void ReleaseReasonField::limit() {
  const QString text = toPlainText();
  if (characterCount(text) <= kMaxCharacters) return;
  // setPlainText would emit textChanged again and re-enter the handler; the handler already
  // running does the remaining work.
  const QSignalBlocker quiet(this);
  setPlainText(firstCharacters(text, kMaxCharacters));
  // Replacing the text puts the cursor at the start, so it is moved back to the end for further
  // typing.
  moveCursor(QTextCursor::End);
}

void ReleaseReasonField::fitHeight() {
  // The layout of a plain text edit gives its height in lines, not pixels.
  const qreal lines = document()->documentLayout()->documentSize().height();
  const int shown = std::clamp(int(lines), kMinLines, kMaxLines);
  setVerticalScrollBarPolicy(lines > kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // With a line spacing of 16 and a frame width of 1, five lines show as three: 48 + 16 + 2 + 4 =
  // 70 pixels, with scrolling for the rest.
  setFixedHeight(shown * fontMetrics().lineSpacing() + 2 * kVerticalPadding + 2 * frameWidth() + 4);
}

QWidget* AskReleaseDialog::build(QorModal& modal) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("ask-release-dialog"));
  auto* field = new ReleaseReasonField;
  // The count is reported only on an edit, so this first text is a literal and must be kept in
  // step with kMaxCharacters.
  auto* counter = economyLine(QStringLiteral("0/500"), QorType::font(12), &QorColors::textMuted,
                              QStringLiteral("ask-release-counter"));
  counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QObject::connect(field, &ReleaseReasonField::countChanged, counter, [counter](int count) {
    counter->setText(QString::number(count) + QStringLiteral("/") +
                     QString::number(ReleaseReasonField::kMaxCharacters));
  });
  auto* cancel = economyButton(QStringLiteral("Cancel"), QStringLiteral("ask-release-cancel"), QorButtonKind::text);
  auto* send = economyButton(QStringLiteral("Send request"), QStringLiteral("ask-release-send"), QorButtonKind::filled);
  QObject::connect(cancel, &QPushButton::clicked, &modal, [&modal] { modal.close(); });
  // The text is read at the click and passed on even when empty, whereas Cancel closes without a
  // value.
  QObject::connect(send, &QPushButton::clicked, &modal,
                   [&modal, field] { modal.close(QVariant(field->toPlainText())); });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s8),
         economyParagraph(QStringLiteral("Ask to be released"), QorType::headingStyle().font, &QorColors::textPrimary),
         economyParagraph(QStringLiteral("Your team's owner or a manager decides. If they release you, your contract "
                                         "ends at no cost and you become a free agent."),
                          QorType::bodyStyle().font, &QorColors::textSecondary),
         Space{QorSpace::s8},
         economyLine(QStringLiteral("Reason (optional)"), QorType::font(12, 600), &QorColors::textSecondary),
         field,
         counter,
         Space{QorSpace::s8},
         Row{gap(QorSpace::s8), Stretch{}, cancel, send}}
      .into(panel);
  panel->setMinimumWidth(360);
  panel->setMaximumWidth(520);
  // Focus given to the panel lands in the text field.
  panel->setFocusProxy(field);
  return panel;
}

QCoro::Task<std::optional<QString>> AskReleaseDialog::show(QWidget* context) {
  return showQorDialog<QString>(context, [](QorModal& modal) { return build(modal); });
}

}  // namespace qor
