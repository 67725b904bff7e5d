#pragma once
// Plot sizes in acres: the standard plot, the smallest plot, how a stored
// size is taken back into that range, and the run's plot expansion. Every
// reader of plot sizes and the run use these, so none can disagree.

#include "platform/TextUtil.h"

#include <QString>

#include <cmath>

// The standard plot, 1/100 acre: knowledgebase counts are per standard plot.
inline constexpr double kStandardPlotSize = 0.01;
// The smallest plot, 1/300 acre.
inline constexpr double kSmallestPlotSize = 1.0 / 300.0;

// A stored size up to this is set to the standard plot without a warning.
inline constexpr double kStoredPlotSizeTolerance = 0.011;
// A stored size from this up is set to the smallest plot without a warning
// (so 0.003333, the six decimals of 1/300, reads back as 1/300).
inline constexpr double kStoredPlotSizeFloor = 0.003;

// What taking a stored plot size into range did.
enum class PlotSizeFit {
    Kept,        // within range, or set to a limit without a warning
    TooLarge,    // above the tolerance: set to the standard plot, warn
    TooSmall,    // below the floor: set to the smallest plot, warn
};

struct FittedPlotSize
{
    double size;
    PlotSizeFit fit;
};

// A plot size read from a file: 0, negative or not a number (missing) gives
// the standard plot; above it, the standard plot; below the smallest, the
// smallest. Outside the tolerance bands the caller warns.
inline FittedPlotSize FitStoredPlotSize(double stored)
{
    if (!(stored > 0.0))
        return {kStandardPlotSize, PlotSizeFit::Kept};
    if (stored > kStoredPlotSizeTolerance)
        return {kStandardPlotSize, PlotSizeFit::TooLarge};
    if (stored > kStandardPlotSize)
        return {kStandardPlotSize, PlotSizeFit::Kept};
    if (stored < kStoredPlotSizeFloor)
        return {kSmallestPlotSize, PlotSizeFit::TooSmall};
    if (stored < kSmallestPlotSize)
        return {kSmallestPlotSize, PlotSizeFit::Kept};
    return {stored, PlotSizeFit::Kept};
}

// A plot size in acres for a message: six decimals ("0.050000"), or a short
// form where six decimals would run long or show nothing ("1e+308", "1e-11").
inline QString PlotSizeText(double acres)
{
    const double size = std::fabs(acres);
    if (size == 0.0 || (size >= 1e-6 && size < 1e9))
        return FormatDouble(QStringLiteral("%f"), acres);
    return FormatDouble(QStringLiteral("%g"), acres);
}

// The warning of a plot size that FitStoredPlotSize took into range (fit
// TooLarge or TooSmall); size is the size as given, in acres.
inline QString PlotSizeFitWarning(const QString& standName, double size, PlotSizeFit fit)
{
    const QString head = QStringLiteral("The plot size for stand: '") + standName + QStringLiteral("' (")
                         + PlotSizeText(size) + QStringLiteral(") is ");
    if (fit == PlotSizeFit::TooLarge)
        return head + QStringLiteral("greater than the TAVRO standard plot size of 1/100.  "
                                     "The plot size will be set to 1/100 acres.");
    return head + QStringLiteral("less than the TAVRO minimum plot size of 1/300.  "
                                 "The plot size will be set to 1/300 acres.");
}

// The run takes a plot above the standard as a standard plot and one below
// the smallest as the smallest (the reports note both).
inline bool PlotSizeAboveStandard(double size) { return size > kStandardPlotSize; }
inline bool PlotSizeBelowSmallest(double size) { return size < kSmallestPlotSize; }

// The plot expansion factor of the run: standard plots per plot.
inline double PlotExpansionFactor(double size)
{
    double factor = kStandardPlotSize / size;
    if (PlotSizeAboveStandard(size))
        factor = 1.0;
    if (PlotSizeBelowSmallest(size))
        factor = kStandardPlotSize / kSmallestPlotSize;
    return factor;
}
