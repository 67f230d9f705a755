#pragma once

// The kind of surface the engineer chose in ComboBox1. Made once from the
// list's item index and carried beside the record to everyone who needs it.
enum class SurfaceKind
{
    None, // nothing chosen yet: the reading step marks the list
    External,
    Internal,
};

// ComboBox1's item index: 0 external, 1 internal, anything else None.
SurfaceKind SurfaceKindFromIndex(int itemIndex);

// The one rule for a reader that needs a side: only Internal is internal.
// None never reaches the formulas (the reading step stops first); the
// window's formula and the diagram show the external form for it, as the
// window does before anything is chosen.
constexpr bool IsInternal(SurfaceKind kind)
{
    return kind == SurfaceKind::Internal;
}
