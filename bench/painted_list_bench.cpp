// A list of 10 000 rows two ways: the painted list (light row objects, only
// the rows in view measured and painted) and a widget per row (a QLabel each
// in a QVBoxLayout inside a QScrollArea). Each is timed building, painting
// one frame of a 400 x 800 viewport, and one scroll step (three rows) with
// its frame. The painted frame must stay far inside 16 ms. Memory per row
// comes from the heap in use (mallinfo2) before and after building.
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

namespace {

// Both lists get the same row count and row height, so their rows add up to 10 000 x 36 = 360 000
// px, of which an 800 px viewport shows 22 whole rows and part of one more.
constexpr int kRows = 10000;
constexpr int kRowHeight = 36;
const QSize kViewport(400, 800);

QString rowText(int i) {
  return QStringLiteral("Rider %1 · Team %2 · %3 pts").arg(i).arg(i % 40).arg(10000 - i);
}

class TextRow : public qor::ui::ListRow {
 public:
  explicit TextRow(QString text) : text_(std::move(text)) {}
  // Ignores its argument, since the text is never wrapped. The constant matches the fixed height
  // of the labels in PerRow, which keeps the two lists comparable.
  int height(int) const override { return kRowHeight; }
  void paint(QPainter& p, const QRect& rect, const qor::ui::ListRowState&) const override {
    // The 16 px inset on each side mirrors the label's contents margins in PerRow.
    p.drawText(rect.adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
  }
  QString accessibleText() const override { return text_; }

 private:
  QString text_;
};

// Counts bytes handed out by malloc and not yet freed. Free memory that the allocator keeps for
// later is left out, so the difference of two readings is what stayed allocated in between.
size_t heapInUse() {
  return mallinfo2().uordblks;
}

struct Painted {
  Painted() {
    std::vector<qor::ui::ListModel::RowPtr> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) rows.push_back(std::make_unique<TextRow>(rowText(i)));
    model.setRows(std::move(rows));
    list.setModel(&model);
    list.resize(kViewport);
    list.show();
  }
  QWidget* viewport() { return list.viewport(); }
  QScrollBar* bar() { return list.verticalScrollBar(); }
  // Declared before the list because members are destroyed in reverse order: the list holds a
  // pointer to the model and must go first.
  qor::ui::ListModel model;
  qor::ui::PaintedList list;
};

struct PerRow {
  PerRow() {
    area.setWidgetResizable(true);
    // Has no parent until setWidget hands it to the scroll area. The labels become children of
    // this widget through its layout, so destroying the area frees all of them.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < kRows; ++i) {
      auto* label = new QLabel(rowText(i));
      label->setTextFormat(Qt::PlainText);
      label->setFixedHeight(kRowHeight);
      label->setContentsMargins(16, 0, 16, 0);
      column->addWidget(label);
    }
    area.setWidget(content);
    area.resize(kViewport);
    area.show();
    // Delivers the posted layout requests, so the labels have their places and the scroll bar has
    // its range before a caller sets a value, which Qt clamps to that range.
    QApplication::processEvents();
  }
  QWidget* viewport() { return area.viewport(); }
  QScrollBar* bar() { return area.verticalScrollBar(); }
  QScrollArea area;
};

// Renders the viewport and its children into the image at once, without waiting for a paint event,
// so the caller's timing covers the whole frame.
template <class List>
void frame(List& list, QImage& image) {
  list.viewport()->render(&image);
}

template <class List>
void BM_Build(benchmark::State& state) {
  size_t bytes = 0;
  QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // The image is allocated before the loop, so it stays out of the difference.
    const size_t before = heapInUse();
    auto list = std::make_unique<List>();
    frame(*list, image);
    bytes = heapInUse() - before;
    // Tearing down is kept out of the build time, but it must be finished before the next
    // iteration takes its first heap reading.
    state.PauseTiming();
    list.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["bytes_per_row"] = double(bytes) / kRows;
}

template <class List>
void BM_Frame(benchmark::State& state) {
  List list;
  QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
  // Halfway is 180 000, where row 5 000 begins if the bar counts pixels. The untimed frame that
  // follows leaves first-time work out of the loop.
  list.bar()->setValue(kRows * kRowHeight / 2);
  frame(list, image);
  for (auto _ : state) {
    frame(list, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

template <class List>
void BM_ScrollStep(benchmark::State& state) {
  List list;
  QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
  frame(list, image);
  int value = 0;
  for (auto _ : state) {
    // Steps by 108 and wraps before the end, so the bar is never asked to go past its maximum,
    // which has to be above 108. With a maximum of 359 200, 358 992 is followed by 359 100 % 359
    // 092 = 8.
    value = (value + 3 * kRowHeight) % (list.bar()->maximum() - 3 * kRowHeight);
    list.bar()->setValue(value);
    frame(list, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK_TEMPLATE(BM_Build, Painted)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_Build, PerRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_Frame, Painted)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Frame, PerRow)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ScrollStep, Painted)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ScrollStep, PerRow)->Unit(benchmark::kMicrosecond);

}  // namespace
