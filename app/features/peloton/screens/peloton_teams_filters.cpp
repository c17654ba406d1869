/*
 * Builds the filter panel as a column of titled chip groups that mirror the settings passed in.
 * The panel keeps no filter state of its own: each chip is told at construction whether it is
 * selected, and a tap only calls the matching callback in Actions. To show a new selection the
 * owner therefore has to build a new panel from the changed settings. Callbacks may be left empty,
 * in which case a tap on a status, commitment or size chip, or on the clear button, does nothing.
 */
#include "app/features/peloton/screens/peloton_teams_filters.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/utils/divisions.h"
#include "app/features/peloton/v2/division_filter_group.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

// The chip is not checkable; selected_ is fixed here, so a tap alone never changes how it looks.
DirFilterChip::DirFilterChip(QString label, bool selected, QWidget* parent)
    : QAbstractButton(parent), selected_(selected) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setFont(QorType::font(12, 700));
  setAccessibleName(label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Room for the label plus 8 px on the left and right, 4 px above and below, and the 1 px border on
// each side. The fixed size policy makes this the chip's real size, and filterGroup wraps its rows
// by it.
QSize DirFilterChip::sizeHint() const {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(text()) + 16 + 2, fm.height() + 8 + 2};
}

void DirFilterChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side, so the 1 px border lies on whole pixels and is not cut off at
  // the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill, border, ink = QorColors::textPrimary();
  if (selected_) {
    fill = QorColors::primary();
    fill.setAlphaF(0.2);
    border = QorColors::primary();
    border.setAlphaF(0.6);
    ink = QorColors::primary();
  } else {
    fill = QorColors::surface();
    fill.setAlphaF(0.4);
    border = QorColors::borderSubtle();
  }
  // Keyboard focus overrides either border colour, which leaves the fill and the ink to tell
  // whether the chip is selected.
  if (hasFocus()) border = QorColors::primary();
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, 6, 6);
  p.setPen(ink);
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter, text());
}

namespace {

// One chip's choice; no value stands for "All", that is, no filter.
struct Option {
  std::optional<QString> value;
  QString label;
};

// A title over a wrap of chips; the wrap is rows of the chips that fit 176 px.
QWidget* filterGroup(const QString& key, const QString& title, const QList<Option>& options,
                     const std::optional<QString>& current, const TeamsDirectoryFilters::Set& set, QWidget* parent) {
  auto* group = new QWidget(parent);
  group->setObjectName(QStringLiteral("peloton-team-filter-") + key);
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QorTextStyle head{QorType::font(12, 800), QorColors::textMuted(), std::nullopt};
  head.font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  column->addWidget(qorPlainLabel(title, head));
  QHBoxLayout* row = nullptr;
  int used = 0;
  constexpr int kWidth = 176;
  for (const Option& option : options) {
    // Two empty optionals compare equal, so "All" is selected exactly when the filter is unset.
    auto* chip = new DirFilterChip(option.label, option.value == current, group);
    // Only the object name is lowercased: "Casual" gives "peloton-team-filter-commitment-casual",
    // while the callback still receives "Casual".
    chip->setObjectName(QStringLiteral("peloton-team-filter-") + key + u'-' +
                        (option.value ? option.value->toLower() : QStringLiteral("all")));
    const int w = chip->sizeHint().width();
    // A new row starts for the first chip and when the next one would pass the limit. After a 60
    // px chip used is 66, so a 100 px chip still fits (66 + 6 + 100 = 172) and a 110 px one wraps
    // (182).
    if (!row || used + 6 + w > kWidth) {
      row = new QHBoxLayout;
      row->setSpacing(6);
      row->addStretch();
      column->addLayout(row);
      used = 0;
    }
    // Inserted before the trailing stretch, so the chips stay in option order and packed to the
    // left.
    row->insertWidget(row->count() - 1, chip);
    used += w + 6;
    // The callback and the value are captured by copy, because the options and the reference to
    // the callback are gone by the time a chip is tapped.
    QObject::connect(chip, &QAbstractButton::clicked, group, [set, value = option.value] {
      if (set) set(value);
    });
  }
  return group;
}

}  // namespace

TeamsDirectoryFilters::TeamsDirectoryFilters(const PelotonTeamsSettings& values, const QList<PelotonDivision>& divisions,
                                             Actions actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("peloton-teams-filters"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(14);

  // The league's seven divisions by tier, stepped through or picked from a list.
  Q_UNUSED(divisions);
  column->addWidget(new DivisionFilterGroup(values.divisionFilter, actions.division, this));
  column->addWidget(filterGroup(QStringLiteral("status"), QStringLiteral("STATUS"),
                                {{std::nullopt, QStringLiteral("All")},
                                 {QStringLiteral("recruiting"), QStringLiteral("Recruiting")},
                                 {QStringLiteral("full"), QStringLiteral("Not recruiting")}},
                                values.statusFilter, actions.status, this));
  column->addWidget(filterGroup(QStringLiteral("commitment"), QStringLiteral("COMMITMENT"),
                                {{std::nullopt, QStringLiteral("All")},
                                 {QStringLiteral("Casual"), QStringLiteral("Casual")},
                                 {QStringLiteral("Regular"), QStringLiteral("Regular")},
                                 {QStringLiteral("Hardcore"), QStringLiteral("Hardcore")}},
                                values.commitmentFilter, actions.commitment, this));
  column->addWidget(filterGroup(QStringLiteral("size"), QStringLiteral("SIZE"),
                                {{std::nullopt, QStringLiteral("All")},
                                 {QStringLiteral("small"), QStringLiteral("Small (<6)")},
                                 {QStringLiteral("medium"), QStringLiteral("Medium (6-12)")},
                                 {QStringLiteral("large"), QStringLiteral("Large (12+)")}},
                                values.sizeFilter, actions.size, this));
  column->addSpacing(4);
  auto* clear = new QPushButton(QStringLiteral("Clear filters"), this);
  clear->setObjectName(QStringLiteral("peloton-clear-filters"));
  clear->setFlat(true);
  clear->setCursor(Qt::PointingHandCursor);
  clear->setFont(QorType::font(12, 700));
  QPalette pal = clear->palette();
  pal.setColor(QPalette::ButtonText, QorColors::primary());
  clear->setPalette(pal);
  connect(clear, &QPushButton::clicked, this, [run = actions.clear] {
    if (run) run();
  });
  column->addWidget(clear, 0, Qt::AlignLeft);
  // Takes up the spare height, so the groups stay together at the top of a tall panel.
  column->addStretch();
}

}  // namespace qor
