// Painted lists fitted to their rows inside a page's scroll area, as pages
// hold them: the page scrolls, the list does not. A frame is the page's
// viewport drawn after one scroll step (three rows); the list is asked for
// the part of it that shows. Measured: a plain list of 5 000 rows, and the
// standings table at 80 and 800 teams (a scroll frame, and "Show all" with
// its layout and frame). A frame must stay under 8 ms whatever the row count.
#include "app/features/standings/views/standings_table_v2.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/reduce_motion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize kPage(720, 800);

class TextRow : public qor::ui::ListRow {
 public:
  explicit TextRow(QString text) : text_(std::move(text)) {}
  int height(int) const override { return 36; }
  void paint(QPainter& p, const QRect& rect, const qor::ui::ListRowState&) const override {
    p.drawText(rect.adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
  }
  QString accessibleText() const override { return text_; }

 private:
  QString text_;
};

// A page: a heading above the content, in a scroll area.
struct Page {
  explicit Page(QWidget* content) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->addSpacing(120);  // the page's heading and summary
    column->addWidget(content);
    column->addStretch(1);
    area.setWidgetResizable(true);
    area.setWidget(body);
    area.resize(kPage);
    area.show();
    QApplication::processEvents();
  }
  QScrollBar* bar() { return area.verticalScrollBar(); }
  void frame() { area.viewport()->render(&image); }
  // One scroll step of `step` px down the page, from the top again at the end.
  void scrollStep(int step) {
    const int value = bar()->value() + step;
    bar()->setValue(value > bar()->maximum() - step ? 0 : value);
    frame();
    benchmark::DoNotOptimize(image.constBits());
  }

  QScrollArea area;
  QImage image{kPage, QImage::Format_ARGB32_Premultiplied};
};

void BM_ListInPageScrollFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  qor::ui::ListModel model;
  std::vector<qor::ui::ListModel::RowPtr> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back(std::make_unique<TextRow>(QStringLiteral("Rider %1 · Team %2 · %3 pts").arg(i).arg(i % 40).arg(i)));
  model.setRows(std::move(rows));
  auto* list = new qor::ui::PaintedList;
  list->setFitToRows(true);
  list->setModel(&model);
  Page page(list);
  page.bar()->setValue(page.bar()->maximum() / 2);
  page.frame();
  for (auto _ : state) page.scrollStep(3 * 36);
  state.counters["list_height"] = list->height();
}

qor::StandingsV2Data division() {
  qor::StandingsV2Data data;
  data.isMyDivision = true;
  qor::DivisionRules rules;
  rules.divisionId = QStringLiteral("d1");
  rules.promotionSpots = 4;
  rules.relegationSpots = 4;
  rules.upName = QStringLiteral("Elite");
  rules.downName = QStringLiteral("Division 2");
  data.rules = rules;
  data.myTeamId = QStringLiteral("t7");
  return data;
}

QList<qor::TeamStandingRow> board(int teams) {
  QList<qor::TeamStandingRow> rows;
  for (int i = 0; i < teams; ++i)
    rows.append({.teamId = QStringLiteral("t%1").arg(i),
                 .teamName = QStringLiteral("Team %1 Racing").arg(i),
                 .totalPoints = 100000 - 37 * i,
                 .position = i + 1,
                 .divisionId = QStringLiteral("d1")});
  return rows;
}

void BM_StandingsScrollFrame(benchmark::State& state) {
  auto* table = new qor::StandingsTableV2(board(int(state.range(0))), division(), nullptr, true);
  Page page(table);
  page.frame();
  for (auto _ : state) page.scrollStep(3 * 52);
  state.counters["table_height"] = table->height();
}

// "Show all" to the table at its full height (motion reduced: no easing in
// between, whose frames are scroll frames' kin): the rebuild, the layout and
// the frame.
void BM_StandingsShowAll(benchmark::State& state) {
  qor::setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto* table = new qor::StandingsTableV2(board(int(state.range(0))), division(), nullptr, false);
  Page page(table);
  page.frame();
  for (auto _ : state) {
    table->setShowAll(true);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page.frame();
    benchmark::DoNotOptimize(page.image.constBits());
    state.PauseTiming();
    state.counters["table_height"] = table->height();
    table->setShowAll(false);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  qor::setPlatformReduceMotionForTesting(std::nullopt);
}

}  // namespace

BENCHMARK(BM_ListInPageScrollFrame)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandingsScrollFrame)->Arg(80)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandingsShowAll)->Arg(80)->Arg(800)->Unit(benchmark::kMillisecond);
