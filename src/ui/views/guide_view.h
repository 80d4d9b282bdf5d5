#pragma once
// The guide: three first steps and thirteen cards that explain the whole
// utility, with the keys the user chose filled in when it is built.

#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

class GuideView final : public View {
public:
    explicit GuideView(ViewContext& context);
    void build(Container& body) override;

private:
    ViewContext& context_;
};

}  // namespace tessiva
