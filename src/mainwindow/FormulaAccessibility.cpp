#include "mainwindow/FormulaAccessibility.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr char kLeftOut[] = "vorniskLeftOutOfAccessibleTree";

// A group box as Qt presents it (a grouping named by its title), whose
// children are those not left out.
class FormulaGroupAccessible : public QAccessibleWidget
{
public:
    explicit FormulaGroupAccessible(QGroupBox *box) : QAccessibleWidget(box, QAccessible::Grouping)
    {}

    QString text(QAccessible::Text t) const override
    {
        QString said = QAccessibleWidget::text(t);
        if (said.isEmpty() && t == QAccessible::Name)
            said = static_cast<QGroupBox *>(widget())->title().remove(QLatin1Char('&')).trimmed();
        return said;
    }

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = Children();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == nullptr || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(Children().indexOf(static_cast<QWidget *>(child->object())));
    }

    // The title labels what the group holds.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && !text(QAccessible::Name).isEmpty()) {
            for (QWidget *child : Children()) {
                if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(child))
                    found.append({iface, QAccessible::Labelled});
            }
        }
        return found;
    }

private:
    QList<QWidget *> Children() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child != nullptr && !child->isWindow() && !IsLeftOutOfAccessibleTree(child))
                children.append(child);
        }
        return children;
    }
};

QAccessibleInterface *FormulaGroupFactory(const QString &className, QObject *object)
{
    // A checkable group box is a check box to assistive technology; Qt's own
    // interface keeps it.
    if (className == QLatin1String("QGroupBox")) {
        auto *box = qobject_cast<QGroupBox *>(object);
        if (box != nullptr && !box->isCheckable())
            return new FormulaGroupAccessible(box);
    }
    return nullptr;
}

} // namespace

void InstallFormulaGroupAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(FormulaGroupFactory);
        return true;
    }();
    (void)installed;
}

void LeaveOutOfAccessibleTree(QWidget *piece)
{
    piece->setProperty(kLeftOut, true);
}

bool IsLeftOutOfAccessibleTree(const QWidget *piece)
{
    return piece->property(kLeftOut).toBool();
}

void LeaveOutFormulaPieces(QWidget *form)
{
    // The rows of both series: each edit's name reads "D'e 3, мм", and the
    // group's name ends in the symbol of its caption picture.
    for (const char *series : {"GroupBox1", "GroupBox2"}) {
        for (QLabel *piece :
             form->findChild<QGroupBox *>(QLatin1String(series))->findChildren<QLabel *>())
            LeaveOutOfAccessibleTree(piece);
    }
    // Subscripts, symbols and units inside formulas with a whole name:
    // "Dнм =" and "Dнб =" (Label64, Label67), "T = Dнб − Dнм" (Label72),
    // "Tе = kTe × T" (Label75), "D'e = 0,5(Dнб + Dнм)" (Label77),
    // "De = D'e − Δпопр" (Label81), "Δпопр = D̄ − Dналаг" (Label85) and the
    // adjustment size (Label88).
    const char *pieces[] = {
        "Label65", "Label66", "Label68", "Label69", "Label73", "Label74", "Label76", "Image2",
        "Label79", "Label80", "Label78", "Image3",  "Image5",  "Label82", "Label83", "Label84",
        "Label86", "Image7",  "Label87", "Label89", "Label90", "Label91",
    };
    for (const char *name : pieces) {
        QWidget *piece = form->findChild<QWidget *>(QLatin1String(name));
        Q_ASSERT(piece != nullptr);
        if (piece != nullptr)
            LeaveOutOfAccessibleTree(piece);
    }
}
