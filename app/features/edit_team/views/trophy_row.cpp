/*
 * Turns one trophy record into a painted row: a symbol, a column of texts and one trailing widget.
 * Whether the record counts as awarded decides both the symbol and the trailing widget, so the
 * delete button appears only on rows that are not awarded. The constructor reads the record and
 * builds the children from it without keeping it, so a changed trophy needs a new row. Deleting
 * itself is left to the caller's callback.
 */
#include "app/features/edit_team/views/trophy_row.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/base/checked_number.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kDeleteIcon = 0xe872;

// An absent key reads as undefined and a null stays null; both mean the team's own item. Any other
// value, even an empty text, counts as awarded.
bool awarded(const QJsonObject& row) {
  const QJsonValue key = row.value(u"award_key");
  return !key.isNull() && !key.isUndefined();
}

// Gives the suffix for the object names of the row and its children. Text ids are used as they are
// and numeric ones become digits, so 17 leads to "trophy-row-17"; an id that yields no integer
// becomes "0".
QString idOf(const QJsonObject& row) {
  const QJsonValue id = row.value(u"id");
  return id.isString() ? id.toString() : QString::number(jsonInteger<qint64>(id, OutOfRange::saturate).value_or(0));
}

}  // namespace

QString trophySymbol(const QJsonObject& row) {
  if (!awarded(row)) return QStringLiteral("\u2b50");
  // A missing or unusable placement becomes 0 and takes the default branch, as 4 or 5 do, so it
  // ends with the cup.
  switch (jsonInteger<int>(row.value(u"placement"), OutOfRange::refuse).value_or(0)) {
    case 1:
      return QStringLiteral("\U0001F947");
    case 2:
      return QStringLiteral("\U0001F948");
    case 3:
      return QStringLiteral("\U0001F949");
    default:
      break;
  }
  return QStringLiteral("\U0001F3C6");
}

QString trophyDetailLine(const QJsonObject& row) {
  QStringList parts;
  for (const char16_t* key : {u"season", u"achieved_at"}) {
    const QJsonValue v = row.value(QStringView(key));
    // Numbers are accepted beside text: season 2026 as a number and achieved_at "May 3" give "2026
    // · May 3". Null, missing and other kinds become empty and leave no stray separator.
    const QString text = v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
    if (!text.isEmpty()) parts.append(text);
  }
  return parts.join(QStringLiteral(" \u00b7 "));
}

TrophyRowView::TrophyRowView(const QJsonObject& row, std::function<void()> onDelete, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  const QString id = idOf(row);
  setObjectName(QStringLiteral("trophy-row-") + id);
  auto* symbol = qorFlowLabel(trophySymbol(row), QorTextStyle{QorType::font(18), QorColors::textPrimary()},
                       QStringLiteral("trophy-symbol-") + id);
  symbol->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  symbol->setFont(QorType::font(18));
  const QJsonValue title = row.value(u"title");
  std::vector<Item> text;
  text.push_back(qorFlowLabel(title.isString() ? title.toString() : QStringLiteral("Trophy"),
                       QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("trophy-title-") + id));
  const QString detail = trophyDetailLine(row);
  if (!detail.isEmpty())
    text.push_back(qorFlowLabel(detail, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("trophy-detail-") + id));
  QWidget* trailing = nullptr;
  if (awarded(row)) {
    text.push_back(qorFlowLabel(QStringLiteral("Awarded by the league \u2014 can't be removed"),
                         QorType::captionStyle(QorColors::textMuted()), QStringLiteral("trophy-awarded-note-") + id));
    auto* league = qorFlowLabel(QStringLiteral("League"), QorType::captionStyle(QorColors::textMuted(), 700),
                         QStringLiteral("trophy-awarded-") + id);
    league->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    league->setWordWrap(false);
    league->setToolTip(QStringLiteral("Awarded by the league. Only a league admin can change it."));
    trailing = league;
  } else {
    auto* remove = new QPushButton;
    remove->setObjectName(QStringLiteral("trophy-delete-") + id);
    remove->setToolTip(QStringLiteral("Delete trophy"));
    remove->setAccessibleName(QStringLiteral("Delete trophy"));
    qorSetButtonKind(remove, QorButtonKind::text);
    setMaterialButtonIcon(remove, kDeleteIcon, 18, QorColors::error());
    remove->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
    // The row is the connection's context, so the handler goes when the row does. Calling an empty
    // std::function would throw, hence the check.
    connect(remove, &QPushButton::clicked, this, [onDelete] {
      if (onDelete) onDelete();
    });
    trailing = remove;
  }
  Row{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s12), symbol, grow(Column{gap(QorSpace::s2), std::move(text)}),
      trailing}
      .into(this);
}

void TrophyRowView::setBusy(bool busy) {
  // An awarded row holds a label in place of the button, so nothing changes there.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(!busy);
}

void TrophyRowView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // A pen one pixel wide is centred on the path, so the half-pixel inset keeps the border inside
  // the widget: at a width of 200 the edges lie at 0.5 and 199.5.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  painter.fillPath(path, QorColors::surface());
  painter.setPen(QPen(QorColors::border(), 1));
  painter.drawPath(path);
}

}  // namespace qor
