#include "app/features/admin/views/admin_sheet_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {
constexpr int kLabelWidth = 120;
constexpr int kLedgerShown = 10;

QWidget* buildAmountDialog(QorModal& modal, const QString& title, const QString& hint, const QString& key) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(key);
  body->setMinimumWidth(320);
  body->setMaximumWidth(480);
  auto* field = new QLineEdit;
  field->setObjectName(key + QStringLiteral("-amount"));
  field->setPlaceholderText(hint);
  field->setAccessibleName(QStringLiteral("Amount"));
  auto* label = adminLine(QStringLiteral("Amount"), QorType::font(12, 600), &QorColors::textSecondary);
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), key + QStringLiteral("-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  auto* grant = qorButton(QStringLiteral("Grant"), key + QStringLiteral("-confirm"), QorButtonKind::filled);
  QObject::connect(grant, &QPushButton::clicked, body, [layer, field] {
    if (layer && !layer->isClosing()) layer->close(QVariant(field->text()));
  });
  QObject::connect(field, &QLineEdit::returnPressed, grant, &QPushButton::click);
  Column{padding(QorSpace::s24), gap(QorSpace::s12),
         adminLine(title, QorType::headingStyle().font, &QorColors::textPrimary, key + QStringLiteral("-title")),
         label, field, new QorDialogActions({cancel, grant})}
      .into(body);
  return body;
}

}  // namespace

QorTextLine* adminLine(const QString& text, const QFont& font, ColorSource color, const QString& key) {
  auto* line = new QorTextLine(text);
  if (!key.isEmpty()) line->setObjectName(key);
  line->setTextFont(font);
  line->setColor(color ? std::move(color) : ColorSource(&QorColors::textPrimary));
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return line;
}

AdminSection::AdminSection(const QString& title, const QList<QWidget*>& rows, const QString& key, ColorSource border)
    : border_(border ? std::move(border) : ColorSource(&QorColors::border)) {
  using namespace ui;
  if (!key.isEmpty()) setObjectName(key);
  QFont font = QorType::font(11, 700);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  auto* caption = adminLine(title, font, &QorColors::textSecondary, key.isEmpty() ? QString() : key + "-title");
  std::vector<Item> items;
  items.push_back(caption);
  for (QWidget* row : rows) items.push_back(row);
  Column{padding(QorSpace::s12), gap(QorSpace::s8), std::move(items)}.into(this);
}

void AdminSection::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  p.fillPath(path, QorColors::surfaceLight());
  p.setPen(QPen(border_(), 1));
  p.drawPath(path);
}

QWidget* adminKv(const QString& label, const QString& value, const QString& valueKey, ColorSource valueColor,
                 bool bold) {
  using namespace ui;
  auto* row = new QWidget;
  auto* name = adminLine(label, QorType::font(13), &QorColors::textMuted);
  name->setFixedWidth(kLabelWidth);
  name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* shown = adminLine(value, QorType::font(13, bold ? 600 : 400),
                          valueColor ? std::move(valueColor) : ColorSource(&QorColors::textPrimary), valueKey);
  Row{gap(QorSpace::s8), name, grow(shown)}.into(row);
  return row;
}

qint64 adminLedgerAmount(const QJsonObject& row) {
  const QJsonValue v = row.value(u"amount_credits");
  const double d = v.isDouble() ? v.toDouble() : 0;
  if (!std::isfinite(d) || std::abs(d) > 9e15) return 0;
  return std::llround(d);
}

QWidget* adminLedgerLines(const QList<QJsonObject>& ledger, const QString& keyPrefix) {
  using namespace ui;
  auto* box = new QWidget;
  QFont font = QorType::font(11, 700);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  std::vector<Item> items;
  items.push_back(adminLine(QStringLiteral("RECENT LEDGER"), font, &QorColors::textSecondary, keyPrefix + "ledger-title"));
  for (int i = 0; i < ledger.size() && i < kLedgerShown; ++i) {
    const QJsonObject& row = ledger[i];
    const qint64 amount = adminLedgerAmount(row);
    const QJsonValue reason = row.value(u"reason");
    const QString reasonText = reason.isString() ? reason.toString() : reason.toVariant().toString();
    auto* line = new QWidget;
    line->setObjectName(keyPrefix + "ledger-" + QString::number(i));
    auto* left = adminLine(reasonText, QorType::font(13), &QorColors::textPrimary);
    auto* right = adminLine(formatCredits(double(amount), true), QorType::font(13, 700),
                            amount > 0 ? ColorSource(&QorColors::success) : ColorSource(&QorColors::error),
                            keyPrefix + "ledger-amount-" + QString::number(i));
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Row{gap(QorSpace::s8), grow(left), right}.into(line);
    items.push_back(line);
  }
  Column{gap(QorSpace::s4), std::move(items)}.into(box);
  return box;
}

QorTextLine* adminStatusLine(const QString& text, ColorSource color, const QString& key) {
  return adminLine(text, QorType::font(12), std::move(color), key);
}

QString adminValueText(const QJsonValue& value) {
  if (value.isUndefined() || value.isNull()) return QStringLiteral("—");
  if (value.isString()) return value.toString().isEmpty() ? QStringLiteral("—") : value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
  return QStringLiteral("—");
}

QString adminDateText(const QJsonValue& value) {
  if (!value.isString()) return QStringLiteral("—");
  QDateTime t = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(value.toString(), Qt::ISODate);
  QDate d = t.isValid() ? t.date() : QDate::fromString(value.toString().left(10), Qt::ISODate);
  if (!d.isValid()) return QStringLiteral("—");
  // Fixed English, never the system locale.
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(d, QStringLiteral("MMM d, yyyy"));
}

// The amount a grant dialog's text asks for: a whole number above 0, else none.
std::optional<qint64> adminGrantAmount(const QString& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok || n <= 0) return std::nullopt;
  return n;
}

QCoro::Task<std::optional<QString>> showAdminAmountDialog(QWidget* context, QString title, QString hint, QString key) {
  QorModal::Builder builder = [title, hint, key](QorModal& modal) -> QWidget* {
    return buildAmountDialog(modal, title, hint, key);
  };
  co_return co_await showQorDialog<QString>(context, std::move(builder));
}

bool AdminDetailSheet::begin() {
  if (busy_) return false;
  busy_ = true;
  refreshEnabled();
  return true;
}

void AdminDetailSheet::end() {
  busy_ = false;
  refreshEnabled();
  Q_EMIT settled();
}

void AdminDetailSheet::setStatus(const QString& text, bool failure) {
  status_ = text;
  statusFailure_ = failure;
}

void AdminDetailSheet::refreshEnabled() {
  for (const QPointer<QPushButton>& b : actions_)
    if (b) b->setEnabled(!busy_);
}

QPushButton* AdminDetailSheet::action(QPushButton* button) {
  actions_.append(button);
  button->setEnabled(!busy_);
  return button;
}

QWidget* AdminDetailSheet::statusLine(const QString& key) const {
  if (!status_) return nullptr;
  return adminStatusLine(*status_, statusFailure_ ? ColorSource(&QorColors::error) : ColorSource(&QorColors::success),
                         key);
}

}  // namespace qor
