/*
 * Runs the kit designer as a modal layer over the window and turns its outcome into one optional
 * identity. open() builds the layer and the view, gives the view two callbacks that close the
 * layer, then waits for the layer's answer. Done stores the identity in a shared slot before
 * closing; cancelling leaves that slot empty. Inside the view, each designer edit passes through
 * change(), which stacks the former identity for undo() and hands the new one back to the
 * designer.
 */
#include "app/features/team_look/widgets/kit_designer/kit_designer_page.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/kit_designer.h"
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kIconUndo = 0xe166;

// The designer page as a layer over the whole window: it comes in from the
// trailing edge like a pushed page. Back and Escape dismiss it with no
// result, like Cancel.
class KitDesignerLayer : public QorModal {
 public:
  explicit KitDesignerLayer(QWidget* window) : QorModal(window, options()) {
    setObjectName(QStringLiteral("kit-designer-page"));
  }
  void presentPage(QWidget* content) { present(content); }

 protected:
  QRect restRect(QSize area) override { return QRect(QPoint(0, 0), area); }

 private:
  // Static because it runs as an argument to the base constructor, before this object is fully
  // built.
  static Options options() {
    Options o;
    o.kind = Kind::drawer;
    o.barrierDismissible = false;
    return o;
  }
};

}  // namespace

// A kit whose source is not Zwift goes through both calls even when no edit was made, so the
// result can differ from the identity that was opened.
TeamIdentity KitDesignerPage::doneIdentity(const TeamIdentity& identity) {
  if (identity.kit().source == KitSource::zwift) return identity;
  return withDesignerLayers(identity, designerLayersOf(identity));
}

QCoro::Task<std::optional<TeamIdentity>> KitDesignerPage::open(QPointer<QWidget> context, KitDesignerOpenArgs args) {
  if (!context || !context->window()) co_return std::nullopt;
  auto result = std::make_shared<std::optional<TeamIdentity>>();
  // Made before the view, since both callbacks copy this pointer. As a QPointer it reads null once
  // the layer is gone, and a late callback then does nothing.
  QPointer<KitDesignerLayer> layer = new KitDesignerLayer(context->window());
  auto* view = new KitDesignerPageView(
      std::move(args),
      [layer, result](const TeamIdentity& identity) {
        if (!layer) return;
        *result = identity;
        // The slot is filled before this call, because closing is what lets the waiting coroutine
        // go on and read it.
        layer->close(QVariant(true));
      },
      [layer] {
        // Cancel pops the page with no result, unsaved edits or not.
        if (layer) layer->close(QVariant());
      });
  layer->presentPage(view);
  QCoro::Task<std::optional<QVariant>> closed = layer->result();
  const std::optional<QVariant> answer = co_await std::move(closed);
  // Whether a cancel arrives as no answer or as an empty QVariant, the slot was not filled, so the
  // caller gets no identity.
  if (!answer || !*result) co_return std::nullopt;
  co_return *result;
}

KitDesignerPageView::KitDesignerPageView(KitDesignerOpenArgs args, std::function<void(const TeamIdentity&)> onDone,
                                         std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), current_(args.identity), onDone_(std::move(onDone)), onCancel_(std::move(onCancel)) {
  setObjectName(QStringLiteral("kit-designer-view"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  QPointer<KitDesignerPageView> self(this);
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(TapTarget::icon(
      0xe5cd,
      [self] {
        if (self) self->cancel();
      },
      QStringLiteral("Cancel"), std::nullopt, QStringLiteral("designer-cancel")));
  row->addWidget(qorPlainLabel(QStringLiteral("Kit designer"), QorType::headingStyle(QorColors::textPrimary())), 1);
  undo_ = TapTarget::icon(
      kIconUndo,
      [self] {
        if (self) self->undo();
      },
      QStringLiteral("Undo"), std::nullopt, QStringLiteral("designer-undo"));
  row->addWidget(undo_);
  done_ = qorButton(QStringLiteral("Done"), QStringLiteral("designer-done"), QorButtonKind::filled);
  done_->setMinimumHeight(44);
  connect(done_, &QPushButton::clicked, this, [self] {
    if (self) self->done();
  });
  row->addWidget(done_);
  root->addWidget(new QorAppBar(bar));

  KitDesigner::Options options;
  options.initialTab = KitDesignerTab::background;
  options.callbacks = args.callbacks;
  options.awayKit = args.awayKit;
  // Both identities are the same here: the one to show and the one the page was opened with. Only
  // the first is replaced by later edits.
  designer_ = new KitDesigner(
      current_, args.identity,
      [self](const TeamIdentity& identity) {
        if (self) self->change(identity);
      },
      std::move(options));
  root->addWidget(designer_, 1);
  showState();
}

KitDesignerPageView::~KitDesignerPageView() = default;

void KitDesignerPageView::change(const TeamIdentity& identity) {
  // Stores the identity being replaced, not the new one. With 50 held, the next edit makes 51 and
  // the loop drops the oldest, so the identity the page opened with can then no longer be reached.
  history_.push_back(current_);
  while (int(history_.size()) > KitDesignerPage::kHistoryLimit) history_.pop_front();
  current_ = identity;
  designer_->setIdentity(current_);
  showState();
}

// Restores the newest stored identity without going through change(), so an undo is not recorded
// as an edit. The identity it leaves is not kept, so there is no redo.
void KitDesignerPageView::undo() {
  if (history_.empty()) return;
  current_ = history_.back();
  history_.pop_back();
  designer_->setIdentity(current_);
  showState();
}

void KitDesignerPageView::done() {
  if (onDone_) onDone_(KitDesignerPage::doneIdentity(current_));
}

void KitDesignerPageView::cancel() {
  if (onCancel_) onCancel_();
}

void KitDesignerPageView::showState() {
  undo_->setEnabled(!history_.empty());
}

}  // namespace qor
