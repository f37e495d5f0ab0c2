#include "AccessibleRole.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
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

// A link that a screen reader can follow: its press action is the Space key a keyboard user
// presses on it, so that the widget alone decides what following it does.
class PressableLink : public QAccessibleWidget {
public:
    explicit PressableLink(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction())
            return QAccessibleWidget::doAction(action);
        // Posted: the screen reader's call returns before the link opens anything.
        QCoreApplication::postEvent(
            widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        QCoreApplication::postEvent(
            widget(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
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
    const auto asked = static_cast<QAccessible::Role>(role.toInt());
    if (asked == QAccessible::Link)
        return new PressableLink(widget);
    return new QAccessibleWidget(widget, asked);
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
