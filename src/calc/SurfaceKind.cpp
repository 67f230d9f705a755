/*
 * Maps a list position to a surface kind; -1 or 2 gives None.
 */
#include "calc/SurfaceKind.h"

SurfaceKind SurfaceKindFromIndex(int itemIndex)
{
    switch (itemIndex) {
    case 0:
        return SurfaceKind::External;
    case 1:
        return SurfaceKind::Internal;
    default:
        return SurfaceKind::None;
    }
}
