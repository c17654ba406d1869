/*
 * Shows the vision sections as text fields in a sheet and returns the trimmed texts by section
 * key, or nothing when the sheet is left without saving. show hands the sheet a builder that makes
 * the panel; Save packs the fields into a QVariantMap, closes the sheet with it, and show unpacks
 * that into the map its caller gets. Nothing is stored here.
 */
#include "app/features/team_vision/views/vision_editor.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVariantMap>

namespace qor {

namespace {

// The limit for a single field, counted as QString::size() does, in UTF-16 units.
constexpr int kMaxChars = 1000;

QLabel* plain(const QString& text, const QorTextStyle& style) {
  auto* label = new QLabel;
  // Without this QLabel guesses the format and would render markup found in a text.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  style.applyTo(label);
  return label;
}

QPlainTextEdit* sectionField(const VisionSection& s, const QString& text) {
  auto* edit = new QPlainTextEdit(text);
  edit->setObjectName(QStringLiteral("team-vision-field-") + s.key);
  edit->setPlaceholderText(s.prompt);
  // Room for three lines plus 18 for the frame and margins: a line spacing of 16 gives 16 * 3 + 18
  // = 66.
  edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * 3 + 18);
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
    const QString t = edit->toPlainText();
    if (t.size() <= kMaxChars) return;
    // setPlainText would emit textChanged and enter this handler again, so the field's signals are
    // held back until the handler returns.
    const QSignalBlocker quiet(edit);
    edit->setPlainText(t.left(kMaxChars));
    // setPlainText leaves the cursor at the start; after a cut from 1005 to 1000 characters,
    // typing would otherwise go on in front of the text.
    edit->moveCursor(QTextCursor::End);
  });
  return edit;
}

}  // namespace

QCoro::Task<std::optional<QMap<QString, QString>>> VisionEditor::show(QWidget* context, VisionTexts current) {
  // The builder is a local, not a temporary of the wait: GCC 12 destroys the
  // captures of such temporaries once too often.
  const QorModal::Builder builder = [current](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new VisionEditor;
    panel->setObjectName(QStringLiteral("team-vision-editor"));
    std::vector<Item> fields;
    QList<QPair<QString, QPlainTextEdit*>> edits;
    for (const VisionSection& s : visionSections()) {
      QPlainTextEdit* edit = sectionField(s, current.value(s.key));
      // Each field is stored with its section key, so Save can label the texts without searching
      // the panel.
      edits.append({s.key, edit});
      fields.push_back(Column{gap(QorSpace::s4), plain(s.title, QorType::captionStyle(QorColors::textPrimary(), 700)), edit});
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("team-vision-cancel"));
    qorSetButtonKind(cancel, QorButtonKind::text);
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("team-vision-save"));
    qorSetButtonKind(save, QorButtonKind::filled);
    // The click handlers hold the modal through a guarded pointer and do nothing if it is already
    // gone.
    QPointer<QorModal> owner(&modal);
    QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close();
    });
    QObject::connect(save, &QPushButton::clicked, panel, [owner, edits] {
      QVariantMap texts;
      // An emptied field stays in the map as empty text, which tells the caller to clear that
      // section.
      for (const auto& [key, edit] : edits) texts.insert(key, edit->toPlainText().trimmed());
      if (owner) owner->close(QVariant(texts));
    });
    auto* body = Column{gap(QorSpace::s12), std::move(fields)}.widget();
    QScrollArea* scroll = ui::seeThroughScroll(body);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Column{padding(QorSpace::s16), gap(QorSpace::s12),
           plain(QStringLiteral("EDIT TEAM VISION"), QorType::captionStyle(QorColors::textMuted(), 800)), grow(scroll),
           Row{gap(QorSpace::s8), Stretch{}, cancel, save}}
        .into(panel);
    return panel;
  };
  const std::optional<QVariantMap> answer = co_await showQorSheet<QVariantMap>(context, builder);
  // No answer differs from a map of empty texts: the first leaves the stored vision alone, the
  // second clears it.
  if (!answer) co_return std::nullopt;
  QMap<QString, QString> texts;
  for (auto it = answer->constBegin(); it != answer->constEnd(); ++it) texts.insert(it.key(), it.value().toString());
  co_return texts;
}

}  // namespace qor
