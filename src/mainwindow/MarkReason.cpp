#include "mainwindow/MarkReason.h"

#include "calc/Inputs.h"

#include <QEvent>
#include <QString>
#include <QToolTip>
#include <QWidget>

namespace {

// The hint a control shows without a reason, kept beside it.
constexpr char kHint[] = "vorniskHint";

QString HintOf(const QWidget *control)
{
    return control->property(kHint).toString();
}

// Hovering would put the control's tooltip in place of whatever tooltip is
// up at it; a notice the program put there stays until it goes by itself.
class KeepShownTooltip : public QObject
{
public:
    static KeepShownTooltip &Instance()
    {
        static KeepShownTooltip instance;
        return instance;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !QToolTip::isVisible())
            return false;
        const auto *control = static_cast<QWidget *>(watched);
        if (QToolTip::text() == control->toolTip())
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void NameCoefficientHints(QWidget *window)
{
    for (const InputDefinition &input : InputsOf(InputRole::Coefficient)) {
        auto *edit = window->findChild<QWidget *>(
            QString::fromLatin1(input.Control.data(), qsizetype(input.Control.size())));
        const QString hint = QString::fromUtf8(input.Name.data(), qsizetype(input.Name.size())) +
                             QStringLiteral(": ") + edit->toolTip();
        edit->setProperty(kHint, hint);
        edit->setToolTip(hint);
    }
}

void ShowReasonAsTooltip(QWidget *control, const QString &reason)
{
    const QString hint = HintOf(control);
    QString shown = reason;
    if (!hint.isEmpty())
        shown = reason.isEmpty() ? hint : reason + u'\n' + hint;
    if (control->toolTip() == shown)
        return;
    control->setToolTip(shown);
    control->installEventFilter(&KeepShownTooltip::Instance());
}
