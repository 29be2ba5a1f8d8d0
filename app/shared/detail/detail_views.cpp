#include "app/shared/detail/detail_views.h"

#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/elided_text.h"
#include "app/shared/ui/themed.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace tessarin::detail {

namespace {

    QHash<int, DetailTabViewBuilder>& builders()
    {
        static QHash<int, DetailTabViewBuilder> map;
        return map;
    }

    QWidget* placeholderFor(DetailTab const& tab)
    {
        auto* view = new QWidget;
        view->setObjectName(QStringLiteral("detailPlaceholder"));
        auto* column = new QVBoxLayout(view);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(8);
        column->addStretch(1);
        auto* title = new ui::ElidedText(tabTitle(tab), theme::subtitleMediumTextStyle(), 2, view);
        title->setAlignment(Qt::AlignHCenter);
        auto* note
            = new ui::ElidedText(QString::fromLatin1(kViewNotAvailableText), theme::bodyMediumTextStyle(), 2, view);
        note->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        column->addWidget(note);
        column->addStretch(1);
        ui::followTheme(view, [title, note] {
            title->setColor(theme::currentTheme().scheme.onSurface);
            note->setColor(theme::currentTheme().mutedText());
        });
        return view;
    }

} // namespace

void registerDetailTabView(DetailTabKind kind, DetailTabViewBuilder builder)
{
    if (builder)
        builders().insert(int(kind), std::move(builder));
    else
        builders().remove(int(kind));
}

bool hasDetailTabView(DetailTabKind kind) { return builders().contains(int(kind)); }

QWidget* buildDetailTabView(DetailTab const& tab, bool active)
{
    auto const it = builders().constFind(int(tabKind(tab)));
    if (it != builders().constEnd())
        if (QWidget* view = (*it)(tab, active))
            return view;
    return placeholderFor(tab);
}

} // namespace tessarin::detail
