#pragma once

#include <stdexcept>

// The only error the calculation raises: an input or a result beyond the
// range of a double. The window shows what() in an error box and carries on.
class FloatingPointOverflow : public std::runtime_error
{
public:
    // completedSteps: how many formula results were stored before the overflow
    // (0 when the overflow was in an input).
    explicit FloatingPointOverflow(int completedSteps = 0)
        : std::runtime_error("Floating point overflow"), m_completedSteps(completedSteps)
    {}
    int CompletedSteps() const noexcept { return m_completedSteps; }

private:
    int m_completedSteps;
};
