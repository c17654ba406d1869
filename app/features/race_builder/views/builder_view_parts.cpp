/*
 * These helpers give the builder's views one look for text, times, numbers, snack bars and answer
 * dialogs. The label and the dialog take their text from text(), so font and colour handling stay
 * in one place. ask() is the one asynchronous piece: it suspends until its modal closes and
 * resumes with the chosen answer's value.
 */
#include "app/features/race_builder/views/builder_view_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/layout_builder.h"
#include "app/core/widgets/snack_bar.h"

#include <QLocale>

#include <QPointer>
#include <QPushButton>

namespace qor::builderview {

QorStateText* text(const QString& content, int size, int weight, std::function<QColor()> colour, const QString& key) {
  return qorParagraph(content, QorType::font(size, weight), std::move(colour), key);
}

QorStateText* sectionLabel(const QString& content, int size) {
  auto* t = text(content, size, 800, &QorColors::textMuted);
  QFont font = t->textFont();
  // Sizes from 12 up get 1.2 pixels between letters, smaller ones 1.
  font.setLetterSpacing(QFont::AbsoluteSpacing, size >= 12 ? 1.2 : 1);
  t->setTextFont(font);
  return t;
}

// The time is converted first, so 18:30 UTC reads 19:30 on a machine one hour ahead; the C locale
// keeps day and month names English whatever the system language.
QString localTime(const QDateTime& time) {
  return QLocale::c().toString(time.toLocalTime(), QStringLiteral("ddd d MMM HH:mm"));
}

QString shortDecimal(double value) {
  QString out = QString::number(value, 'g', QLocale::FloatingPointShortest);
  // Only a plain whole number gets the suffix: 25 prints as "25" and becomes "25.0", 0.1 stays
  // "0.1", and 1e+20 is left alone because ".0" after an exponent would not be a number.
  if (!out.contains(QLatin1Char('.')) && !out.contains(QLatin1Char('e'))) out += QStringLiteral(".0");
  return out;
}

void snack(QWidget* page, const QString& content, bool error) {
  if (!page) return;
  if (error)
    showErrorSnackBar(page, content);
  else
    showSnackBar(page, content);
}

// An answer whose value is false differs from none: callers must test the optional before the
// bool, or a dismissal and a "no" look the same.
QCoro::Task<std::optional<bool>> ask(QWidget* context, QString key, QString title, QString body,
                                     QList<DialogAnswer> answers) {
  QorModal::Builder builder = [key, title, body, answers](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    panel->setObjectName(key);
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(480);
    QList<QAbstractButton*> buttons;
    QPointer<QorModal> layer(&modal);
    for (const DialogAnswer& a : answers) {
      QPushButton* b = qorButton(a.label, a.key, a.primary ? QorButtonKind::filled : QorButtonKind::text,
                                 a.danger ? QorButtonTone::danger : QorButtonTone::accent);
      // Copied out of the loop's reference, so each handler keeps its own answer's value after the
      // loop has moved on.
      const bool value = a.value;
      QObject::connect(b, &QPushButton::clicked, panel, [layer, value] {
        // The first answer wins: a second click while the dialog is closing is ignored.
        if (layer && !layer->isClosing()) layer->close(QVariant(value));
      });
      buttons << b;
    }
    Column{padding(QorSpace::s24),
           gap(QorSpace::s12),
           text(title, 18, 800, &QorColors::textPrimary, key + QStringLiteral("-title")),
           text(body, 14, 400, &QorColors::textSecondary, key + QStringLiteral("-text")),
           Space{QorSpace::s4},
           new QorDialogActions(buttons)}
        .into(panel);
    return panel;
  };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  co_return co_await std::move(shown);
}

}  // namespace qor::builderview
