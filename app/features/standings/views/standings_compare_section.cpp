/*
 * Compares two teams of one division: two pickers, a pair of bars for each stage and a count of
 * stages won. The constructor sorts the rows by position, which resolve() relies on, and gives
 * copies of rows and data to a section whose body is built from them. In the body a pick is
 * stored, and a queued rebuild() then runs resolve() again and makes new pickers and bars. When
 * the section does not apply, the widget stays empty at height 0.
 */
#include "app/features/standings/views/standings_compare_section.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/home/home_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kSwap = 0xe8d4;  // swap_horiz

// stageNumbers and scores run in parallel: the index found in one reads the other. An unknown team
// or stage gives none, which is not the same as a score of 0.
std::optional<qint64> scoreAt(const StandingsHistory& history, const QString& team, qint64 stage) {
  const TeamStageHistory* h = history.team(team);
  if (!h) return std::nullopt;
  const qsizetype i = h->stageNumbers.indexOf(stage);
  if (i < 0) return std::nullopt;
  return h->scores[i];
}

// One stage's two bars, A over B, each with its score (or "–").
class StageBars : public QWidget {
 public:
  // top is the score that fills the bar, held to at least 1 so the division in paintEvent() never
  // meets 0.
  StageBars(qint64 stage, std::optional<qint64> a, std::optional<qint64> b, qint64 top)
      : stage_(stage), a_(a), b_(b), top_(std::max<qint64>(1, top)) {
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Stage %1").arg(stage));
  }
  QSize sizeHint() const override { return {240, 30}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QorType::font(12, 800));
    p.setPen(QorColors::textMuted());
    p.drawText(QRect(0, 0, 40, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("S") + QString::number(stage_));
    // 40 px at the left hold the stage label; 44 at the right hold the 40 px score and a gap. At a
    // width of 240 the bar area is 156, so 30 points with top 60 draw 78 px.
    const int barWidth = std::max(0, width() - 40 - 44);
    const auto bar = [&](int y, std::optional<qint64> value, const QColor& color) {
      const double fraction = value ? std::clamp(double(*value) / double(top_), 0.0, 1.0) : 0.0;
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      // A score of 0 and a missing one both draw no bar; the text tells them apart as "0" and a
      // dash.
      if (fraction > 0) p.drawRoundedRect(QRectF(40, y, barWidth * fraction, 8), 4, 4);
      p.setPen(QorColors::textSecondary());
      p.setFont(QorType::font(11, 600));
      p.drawText(QRect(width() - 40, y - 3, 40, 14), Qt::AlignRight | Qt::AlignVCenter,
                 value ? QString::number(*value) : QStringLiteral("\u2013"));
    };
    bar(4, a_, QorColors::textSecondary());
    bar(18, b_, QorColors::primary());
  }

 private:
  qint64 stage_;
  std::optional<qint64> a_;
  std::optional<qint64> b_;
  qint64 top_;
};

QLabel* plain(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The section's body: the two pickers and the bars; a pick rebuilds it.
class CompareBody : public QWidget {
 public:
  CompareBody(QList<TeamStandingRow> sorted, StandingsV2Data data) : sorted_(std::move(sorted)), data_(std::move(data)) {
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    rebuild();
  }

 private:
  void rebuild() {
    // The old content goes, pickers included; the picks live on in pickedA_ and pickedB_.
    while (QLayoutItem* item = layout()->takeAt(0)) {
      if (QWidget* w = item->widget()) w->deleteLater();
      delete item;
    }
    const auto [a, b] = StandingsCompareSection::resolve(sorted_, data_, pickedA_, pickedB_);
    auto* content = new QWidget;
    using namespace ui;
    std::vector<Item> items;
    items.push_back(picker(QStringLiteral("standings-compare-a"), a, true));
    items.push_back(picker(QStringLiteral("standings-compare-b"), b, false));
    // A history not there yet is told apart from a failed read; an empty stage list is a third
    // case, a season without a scored stage.
    if (!data_.history) {
      items.push_back(new RlStatusLine(data_.historyFailed
                                           ? QStringLiteral("The stage-by-stage scores could not be read just now.")
                                           : QStringLiteral("The stage-by-stage scores are on their way."),
                                       QorColors::textMuted()));
    } else if (data_.history->stageNumbers.isEmpty()) {
      items.push_back(new RlStatusLine(QStringLiteral("The bars appear after the first scored stage."), QorColors::textMuted()));
    } else {
      // One top for both teams and all stages, so bar lengths compare across the whole list; a
      // missing score counts as 0 here.
      qint64 top = 1;
      for (const qint64 stage : data_.history->stageNumbers)
        top = std::max({top, scoreAt(*data_.history, a, stage).value_or(0), scoreAt(*data_.history, b, stage).value_or(0)});
      for (const qint64 stage : data_.history->stageNumbers)
        items.push_back(new StageBars(stage, scoreAt(*data_.history, a, stage), scoreAt(*data_.history, b, stage), top));
      auto* h2h = plain(StandingsCompareSection::headToHead(*data_.history, a, b, gapOf(a, b)));
      h2h->setObjectName(QStringLiteral("standings-compare-h2h"));
      h2h->setFont(QorType::font(13, 700));
      items.push_back(h2h);
    }
    Column{gap(8), items}.into(content);
    layout()->addWidget(content);
  }
  // Uses the season totals of the rows, not the sum of the bars shown.
  qint64 gapOf(const QString& a, const QString& b) const {
    qint64 pa = 0, pb = 0;
    for (const TeamStandingRow& r : sorted_) {
      if (r.teamId == a) pa = r.totalPoints;
      if (r.teamId == b) pb = r.totalPoints;
    }
    return std::abs(pa - pb);
  }
  QWidget* picker(const QString& key, const QString& current, bool isA) {
    auto* box = new QComboBox;
    box->setObjectName(key);
    for (const TeamStandingRow& r : sorted_) box->addItem(QString::number(r.position) + QStringLiteral(". ") + r.teamName, r.teamId);
    // findData() gives -1 for an id not in the list; max() turns that into the first entry.
    box->setCurrentIndex(std::max(0, box->findData(current)));
    QPointer<CompareBody> self(this);
    // activated fires for a user's choice, not for setCurrentIndex() above, so building the picker
    // does not start another rebuild.
    QObject::connect(box, &QComboBox::activated, this, [self, box, isA](int index) {
      if (!self) return;
      (isA ? self->pickedA_ : self->pickedB_) = box->itemData(index).toString();
      // Queued, since rebuild() removes the very box whose signal is being handled; self is
      // checked again because the body may be gone when the call runs.
      QMetaObject::invokeMethod(self, [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
    });
    return box;
  }

  QList<TeamStandingRow> sorted_;
  StandingsV2Data data_;
  std::optional<QString> pickedA_;
  std::optional<QString> pickedB_;
};

}  // namespace

bool StandingsCompareSection::shows(const QList<TeamStandingRow>& rows, const StandingsV2Data& data) {
  return data.isMyDivision && rows.size() >= 2;
}

std::pair<QString, QString> StandingsCompareSection::resolve(const QList<TeamStandingRow>& sorted,
                                                            const StandingsV2Data& data,
                                                            const std::optional<QString>& pickedA,
                                                            const std::optional<QString>& pickedB) {
  // value() gives a default row when the list is short, instead of reading past the end.
  QString defA = sorted.value(0).teamId;
  QString defB = sorted.value(1).teamId;
  for (int i = 0; i < sorted.size(); ++i)
    if (data.myTeamId && sorted[i].teamId == *data.myTeamId) {
      defA = sorted[i].teamId;
      // A team in 4th is set against 3rd; the leader has no one above and meets 2nd.
      defB = i == 0 ? sorted.value(1).teamId : sorted[i - 1].teamId;
      break;
    }
  const auto onBoard = [&](const std::optional<QString>& id) {
    return id && std::any_of(sorted.begin(), sorted.end(), [&](const TeamStandingRow& r) { return r.teamId == *id; });
  };
  const QString a = onBoard(pickedA) ? *pickedA : defA;
  QString b = onBoard(pickedB) ? *pickedB : defB;
  // Both sides can land on one team: with the user's team 3rd, the default B is 2nd, and picking
  // 2nd as A would pair it with itself. B then moves to the first other team, here 1st.
  if (b == a)
    for (const TeamStandingRow& r : sorted)
      if (r.teamId != a) {
        b = r.teamId;
        break;
      }
  return {a, b};
}

QString StandingsCompareSection::headToHead(const StandingsHistory& history, const QString& a, const QString& b,
                                            qint64 gap) {
  int winsA = 0;
  int winsB = 0;
  for (const qint64 stage : history.stageNumbers) {
    const auto sa = scoreAt(history, a, stage);
    const auto sb = scoreAt(history, b, stage);
    if (!sa || !sb) continue;
    // A tie adds to neither side: 30-28, 25-25 and 27-20 give 2–0.
    if (*sa > *sb) ++winsA;
    if (*sb > *sa) ++winsB;
  }
  return QStringLiteral("Head to head: %1\u2013%2 in stages \u00b7 %3 pts apart").arg(winsA).arg(winsB).arg(gap);
}

StandingsCompareSection::StandingsCompareSection(QList<TeamStandingRow> rows, StandingsV2Data data, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("standings-compare"));
  // Stable, so teams sharing a position keep the order they came in.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TeamStandingRow& x, const TeamStandingRow& y) { return x.position < y.position; });
  if (!shows(rows, data)) {
    setFixedHeight(0);
    return;
  }
  const auto [a, b] = resolve(rows, data, std::nullopt, std::nullopt);
  QString nameA, nameB;
  qint64 pa = 0, pb = 0;
  for (const TeamStandingRow& r : rows) {
    if (r.teamId == a) nameA = r.teamName, pa = r.totalPoints;
    if (r.teamId == b) nameB = r.teamName, pb = r.totalPoints;
  }
  auto* section = new RlSection({.title = QStringLiteral("Compare two teams"),
                                 .icon = kSwap,
                                 .subtitle = nameA + QStringLiteral(" v ") + nameB + QStringLiteral(" \u00b7 ") +
                                             QString::number(std::abs(pa - pb)) + QStringLiteral(" pts apart"),
                                 .memoryId = QStringLiteral("standings-v2-compare"),
                                 .body = [rows, data] { return static_cast<QWidget*>(new CompareBody(rows, data)); }});
  using namespace ui;
  Column{section}.into(this);
}

}  // namespace qor
