/*
 * Stores a window's results, then emits Changed; a repeated SetShown value emits nothing.
 */
#include "widgets/ResultsOwner.h"

void ResultsOwner::SetLast(const Calculation &calculation)
{
    m_last = calculation;
    Q_EMIT Changed();
}

void ResultsOwner::SetShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT Changed();
}
