#include "app/shared/ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace tessarin::ui {

namespace {

    class ControlAccessible final : public QAccessibleWidget {
    public:
        explicit ControlAccessible(QWidget* widget)
            : QAccessibleWidget(widget, roleOf(widget))
        {
        }

        // Read on every query: the properties may be set after the interface was made.
        QAccessible::Role role() const override { return roleOf(widget()); }

        static QAccessible::Role roleOf(QWidget* widget)
        {
            if (widget->property(kSemanticButtonProperty).toBool())
                return QAccessible::Button;
            return widget->property(kSelectedProperty).isValid() ? QAccessible::ListItem : QAccessible::Client;
        }

        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            QVariant const selected = widget()->property(kSelectedProperty);
            if (selected.isValid()) {
                state.selectable = true;
                state.selected = selected.toBool();
            }
            return state;
        }

        // A semantic button hides what is inside it.
        int childCount() const override
        {
            return widget()->property(kSemanticButtonProperty).toBool() ? 0 : QAccessibleWidget::childCount();
        }
        QAccessibleInterface* child(int index) const override
        {
            return widget()->property(kSemanticButtonProperty).toBool() ? nullptr : QAccessibleWidget::child(index);
        }
    };

    QAccessibleInterface* factory(QString const&, QObject* object)
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget
            && (widget->property(kSemanticButtonProperty).isValid() || widget->property(kSelectedProperty).isValid()))
            return new ControlAccessible(widget);
        return nullptr;
    }

} // namespace

void installAccessibility()
{
    static bool const installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

void notifySelectionChanged(QWidget* widget)
{
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace tessarin::ui
