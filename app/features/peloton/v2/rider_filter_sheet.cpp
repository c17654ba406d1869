#include "app/features/peloton/v2/rider_filter_sheet.h"

#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/features/peloton/v2/rider_filter_facts.h"
#include "app/features/peloton/v2/rider_filter_notifier.h"
#include "app/features/peloton/v2/rider_filter_panel.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// A frameless, see-through scroll area that asks for the whole height of
// its content, so the sheet opens as tall as the groups need (at most the
// window allows) and scrolls only beyond that.
class FilterSheetScroll : public QScrollArea {
 public:
  FilterSheetScroll() {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
  }
  QSize sizeHint() const override {
    const QSize inner = widget() ? widget()->sizeHint() : QSize(0, 0);
    return {inner.width(), inner.height() + 2 * frameWidth()};
  }
};

// The sheet's content: the panel over the captured riders and the button
// that counts what the current filter keeps. It keeps its own copy of the
// rider type, since the screen's changes do not reach an open sheet.
class RiderFilterSheetContent : public QWidget {
 public:
  RiderFilterSheetContent(AdaptiveSheet* sheet, RiderFilterNotifier& filter,
                          std::function<void(std::optional<QString>)> onSpecialty, QList<PelotonRiderView> views,
                          std::optional<QString> specialty, QHash<QString, QString> teamNames)
      : filter_(&filter), facts_(riderFilterFacts(views)) {
    setObjectName(QStringLiteral("peloton-filter-sheet"));
    RiderFilterPanelConfig config;
    config.filter = filter.value();
    config.views = std::move(views);
    QPointer<RiderFilterNotifier> notifier(&filter);
    config.onChanged = [notifier](RiderFilter next) {
      if (notifier) notifier->setValue(std::move(next));
    };
    config.specialty = specialty;
    QPointer<RiderFilterSheetContent> self(this);
    config.onSpecialty = [self, onSpecialty](std::optional<QString> next) {
      if (onSpecialty) onSpecialty(next);
      if (self) self->panel_->setSpecialty(std::move(next));
    };
    config.teamNames = std::move(teamNames);
    config.compact = true;
    panel_ = new RiderFilterPanel(std::move(config));

    show_ = qorButton(QString(), QStringLiteral("peloton-filters-show"), QorButtonKind::filled);
    QPointer<AdaptiveSheet> layer(sheet);
    connect(show_, &QPushButton::clicked, this, [layer] {
      if (layer) layer->close();
    });
    // The groups scroll; "Show N riders" stays in reach below them.
    auto* groups = new QWidget;
    auto* groupsColumn = new QVBoxLayout(groups);
    groupsColumn->setContentsMargins(QorSpace::s16, 0, QorSpace::s16, 0);
    groupsColumn->addWidget(panel_);
    groupsColumn->addStretch(1);
    auto* scroll = new FilterSheetScroll;
    scroll->setObjectName(QStringLiteral("peloton-filter-sheet-scroll"));
    scroll->setWidget(groups);
    groups->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, QorSpace::s16);
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    column->addSpacing(QorSpace::s16);
    auto* showRow = new QHBoxLayout;
    showRow->setContentsMargins(QorSpace::s16, 0, QorSpace::s16, 0);
    showRow->addWidget(show_);
    column->addLayout(showRow);
    showCount();
    connect(&filter, &RiderFilterNotifier::changed, this, [this] {
      if (!filter_) return;
      panel_->setFilter(filter_->value());
      showCount();
    });
  }

 private:
  void showCount() {
    const RiderFilter current = filter_ ? filter_->value() : panel_->filter();
    show_->setText(riderFilterShowText(current.apply(facts_).size()));
  }

  QPointer<RiderFilterNotifier> filter_;
  QList<RiderFilterFacts> facts_;
  RiderFilterPanel* panel_ = nullptr;
  QPushButton* show_ = nullptr;
};

}  // namespace

QString riderFilterShowText(qsizetype riders) {
  return QStringLiteral("Show %1 ").arg(riders) + (riders == 1 ? QStringLiteral("rider") : QStringLiteral("riders"));
}

QCoro::Task<> showRiderFilterSheet(QWidget* context, RiderFilterNotifier& filter,
                                   std::function<void(std::optional<QString>)> onSpecialty,
                                   QList<PelotonRiderView> views, std::optional<QString> specialty,
                                   QHash<QString, QString> teamNames) {
  if (!context) co_return;
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Filters");
  options.maxWidth = 480;
  options.scrollable = false;  // the content scrolls its groups itself
  QPointer<RiderFilterNotifier> notifier(&filter);
  AdaptiveSheet::Builder builder = [notifier, onSpecialty, views, specialty,
                                    teamNames](AdaptiveSheet* sheet) -> QWidget* {
    if (!notifier) return new QWidget;
    return new RiderFilterSheetContent(sheet, *notifier, onSpecialty, views, specialty, teamNames);
  };
  // The layer's own answer: it comes even when the window goes first.
  AdaptiveSheet* sheet = AdaptiveSheet::show(context, std::move(builder), options);
  co_await sheet->result();
}

}  // namespace qor
