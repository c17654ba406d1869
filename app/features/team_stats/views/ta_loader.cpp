/*
 * Holds the parts of TaLoader that do not depend on the loaded type, so they are compiled once
 * here and not with each use of the template.
 */
#include "app/features/team_stats/views/ta_loader.h"

#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_skeleton.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor::ta_loader_detail {

QWidget* loadingView(QWidget* parent) {
  QorSkeletonListSpec spec;
  spec.count = 2;
  QorSkeleton* skeleton = qorSkeletonList(spec, parent);
  skeleton->setObjectName(QStringLiteral("ta-loader-loading"));
  return skeleton;
}

QWidget* failedView(const std::exception_ptr& error, const QString& what, std::function<void()> retry,
                    QWidget* parent) {
  return new LoadErrorView(error, what, std::move(retry), false, parent);
}

void reportFailure(QWidget* view, const QString& what, const std::exception_ptr& error, bool dataKept) {
  // For "the roster" with a value kept, the line reads "could not load the roster (the last answer
  // stays): " and then the error text.
  log(u"TeamStats", QStringLiteral("could not load %1%2: %3")
                        .arg(what, dataKept ? QStringLiteral(" (the last answer stays)") : QString(),
                             errorText(error)));
}

}  // namespace qor::ta_loader_detail
