#include "ui/views/view_registry.h"

#include <type_traits>
#include <utility>

#include "ui/views/guide_view.h"
#include "ui/views/home_view.h"
#include "ui/views/licence_view.h"
#include "ui/views/rules_view.h"
#include "ui/views/settings_view.h"
#include "ui/views/spacing_view.h"
#include "ui/views/view_names.h"

namespace tessiva {

namespace {

using ViewFactory = std::unique_ptr<View> (*)(ViewContext&);

// The choice is made at compile time and the other branch is discarded, so a view without a
// ViewContext constructor still compiles.
template <class V>
std::unique_ptr<View> make(ViewContext& context) {
    if constexpr (std::is_constructible_v<V, ViewContext&>)
        return std::make_unique<V>(context);
    else
        return std::make_unique<V>();
}

const std::pair<const char*, ViewFactory> kViews[] = {
    {view_names::home, &make<HomeView>},
    {view_names::spacing, &make<SpacingView>},
    {view_names::settings, &make<SettingsView>},
    {view_names::windows, &make<RulesView>},
    {view_names::guide, &make<GuideView>},
    {view_names::licence, &make<LicenceView>},
};

}  // namespace

std::unique_ptr<View> make_view(const std::string& name, ViewContext& context) {
    // Comparison is exact: "Home" misses "home" and falls through to EmptyView.
    for (const auto& [view_name, factory] : kViews)
        if (name == view_name) return factory(context);
    return std::make_unique<EmptyView>();
}

}  // namespace tessiva
