#include "AccessibleRole.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>
#include <QWidget>

namespace zv {

namespace {

constexpr const char* kRoleProperty = "zvAccessibleRole";
constexpr const char* kNamedProperty = "zvAccessibleNamed";

class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (kind == QAccessible::Name)
            return box->accessibleName();
        if (kind == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* roleOfItsOwn(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->property(kNamedProperty).toBool())
        return new NamedComboBox(box);
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

// An interface Qt made already (a label makes one as soon as it has a text) is dropped, so
// that the next question about the widget gets ours.
void useOurs(QWidget& widget, const char* property, const QVariant& value) {
    static const bool installed = [] {
        QAccessible::installFactory(roleOfItsOwn);
        return true;
    }();
    (void)installed;
    widget.setProperty(property, value);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    useOurs(widget, kRoleProperty, int(role));
}

void keepAccessibleName(QComboBox& box) {
    useOurs(box, kNamedProperty, true);
}

} // namespace zv
