#pragma once

#include <QString>

// What the setup sheet's footer and the "Про програму" box say of the program.
inline QString ProgramName()
{
    return QStringLiteral("Vornisk");
}
inline QString ProgramVersion()
{
    return QStringLiteral(VORNISK_VERSION);
}
inline QString ProgramLicence()
{
    return QStringLiteral("Вільна програма: GNU General Public License, версія 3 або (на ваш "
                          "вибір) будь-яка пізніша.");
}
inline QString ProgramPurpose()
{
    return QStringLiteral("Розрахунок налагодження токарного верстата за еталоном "
                          "і діаграма розмірів у масштабі.");
}
