/*
 * Gives RoutedPage's virtual destructor its one out-of-line definition.
 */
#include "lib/routing/routed_page.h"

namespace qor::routing {

RoutedPage::~RoutedPage() = default;

}  // namespace qor::routing
