#pragma once

#include "calc/Calculation.h"

#include <QObject>

// The results of a window: the last calculation it was given and whether its
// results are shown. The main window sets them as Calculate is pressed and
// withdrawn; the diagram window as it opens. Their commands read them here
// and follow Changed, so nothing has to watch a control's state.
class ResultsOwner : public QObject
{
    Q_OBJECT
public:
    explicit ResultsOwner(QObject *parent = nullptr) : QObject(parent) {}

    const Calculation &Last() const { return m_last; }
    bool Shown() const { return m_shown; }

    void SetLast(const Calculation &calculation);
    void SetShown(bool shown);

Q_SIGNALS:
    void Changed();

private:
    Calculation m_last;
    bool m_shown = false;
};
