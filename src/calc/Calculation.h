#pragma once

#include "calc/ReadInputs.h"
#include "calc/SurfaceKind.h"
#include "calc/TAdjustmentData.h"

#include <array>
#include <string>

struct ResultEntry
{
    std::string Name;
    std::string Symbol;
    int Decimals;
    std::string Text;
};

struct Calculation
{
    InputSnapshot Inputs;
    std::string Separator;
    TAdjustmentData Data;
    SurfaceKind Kind;
    ReadingResult Reading;
    bool Overflow;
    int CompletedSteps;
    std::array<ResultEntry, 9> Results;
    bool Succeeded() const { return Reading.Passed && !Overflow && CompletedSteps == 9; }
};
