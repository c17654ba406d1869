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

#include <QEvent>
#include <QLocale>

#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

namespace qor::builderview {

QorStateText* text(const QString& content, int size, int weight, std::function<QColor()> colour, const QString& key) {
  auto* t = new QorStateText;
  if (!key.isEmpty()) t->setObjectName(key);
  t->setText(content);
  t->setTextFont(QorType::font(size, weight));
  t->setColor(std::move(colour));
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

QorStateText* sectionLabel(const QString& content, int size) {
  auto* t = text(content, size, 800, &QorColors::textMuted);
  QFont font = t->textFont();
  font.setLetterSpacing(QFont::AbsoluteSpacing, size >= 12 ? 1.2 : 1);
  t->setTextFont(font);
  return t;
}

QString localTime(const QDateTime& time) {
  return QLocale::c().toString(time.toLocalTime(), QStringLiteral("ddd d MMM HH:mm"));
}

QString shortDecimal(double value) {
  QString out = QString::number(value, 'g', QLocale::FloatingPointShortest);
  if (!out.contains(QLatin1Char('.')) && !out.contains(QLatin1Char('e'))) out += QStringLiteral(".0");
  return out;
}

void snack(QWidget* page, const QString& content, bool error) {
  Q_UNUSED(error);
  if (page) showSnackBar(page, content);
}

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
      const bool value = a.value;
      QObject::connect(b, &QPushButton::clicked, panel, [layer, value] {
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

Chip::Chip(QString content, std::function<QColor()> tint, QWidget* parent)
    : QWidget(parent), text_(std::move(content)), tint_(std::move(tint)) {
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize Chip::sizeHint() const {
  const QFontMetricsF fm(QorType::font(12, 700));
  return {int(std::ceil(fm.horizontalAdvance(text_))) + 18, int(std::ceil(fm.height())) + 8};
}

bool Chip::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PolishRequest:
      updateGeometry();
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = tint_ ? QorColors::legible(tint_()) : QorColors::textSecondary();
  QColor fill = tint_ ? tint_() : QorColors::textMuted();
  fill.setAlphaF(0.14);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 8, 8);
  p.fillPath(path, fill);
  p.setFont(QorType::font(12, 700));
  p.setPen(ink);
  const QString shown = QFontMetrics(p.font()).elidedText(text_, Qt::ElideRight, width() - 14);
  p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace qor::builderview
