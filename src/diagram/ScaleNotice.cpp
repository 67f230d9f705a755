/*
 * Maps each scale fault to one fixed Ukrainian line that names the cause and says that no diagram
 * was built.
 */
#include "diagram/ScaleNotice.h"

QString ScaleNotice(ScaleFault fault)
{
    switch (fault) {
    case ScaleFault::None:
        break;
    case ScaleFault::SizesCoincide:
        return QStringLiteral("Найбільший і найменший розміри збігаються: масштаб не визначено, "
                              "діаграму не побудовано");
    case ScaleFault::NoPositiveSize:
        return QStringLiteral("Немає жодного додатного розміру: масштаб не визначено, "
                              "діаграму не побудовано");
    case ScaleFault::SpreadTooSmall:
        return QStringLiteral("Найбільший і найменший розміри майже збігаються: масштаб "
                              "завеликий, діаграму не побудовано");
    case ScaleFault::SpreadTooLarge:
        return QStringLiteral("Найбільший і найменший розміри надто далекі один від одного: "
                              "масштаб замалий, діаграму не побудовано");
    }
    // Reached for None and for a value without a case. With no default label, compilers can warn
    // when a new ScaleFault is not handled above.
    return {};
}
