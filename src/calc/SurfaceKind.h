#pragma once

enum class SurfaceKind
{
    None,
    External,
    Internal
};
