#pragma once

#include "calc/Calculation.h"
#include "calc/ReadInputs.h"
#include "calc/TAdjustmentData.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// What a screen reader hears of a press of Calculate, beside the colours.
//
// Qt 6.4 sends a changed name or description over AT-SPI as the object, not as
// its text, and Orca 43 reads neither; what a screen reader hears at once is
// what gets the focus. So while assistive technology listens, and only then,
// the focus goes where the news is: to the first bad control after a failed
// press, to the results after a successful one.

// Whether assistive technology listens: what the platform says, or what Qt
// last told its activation observers (an offscreen test turns it on with
// QAccessible::setActive).
bool ScreenReaderListening();
// The accessible interfaces of our own for edits and lists, and the watch on
// Qt's activation. Runs before the first control is created.
void InstallScreenReaderSupport();

// After the reading step: each control it marked bad gets the reason as its
// accessible description, each control marked good loses it, and one it did
// not check keeps what it had, as it keeps its colour. When the press failed,
// Calculate's description names the bad controls with their reasons, and while
// a screen reader listens the first bad control in the Tab order takes the
// focus, so that its name and reason are read; if it has the focus already,
// Calculate's description is said as a notice.
void ShowReadingFeedback(QWidget *calculate, const std::array<QLineEdit *, 31> &edits,
                         QComboBox *comboBox, const TAdjustmentData &data,
                         const ReadingResult &reading);
// Takes the reason from a control whose colour was set anew (an optional row switched).
void ClearInputProblem(QWidget *control);

// While the results are shown, their group's accessible description says that
// the press went through and reads all nine. While a screen reader listens the
// group joins the Tab order right after `after` and takes the focus (called before
// Calculate disables itself, so that the focus does not fall to the first
// edit first), and the labels, once shown, are announced anew to the screen
// reader's cache.
void ShowResultsSummary(QWidget *group, QWidget *after, const std::array<QLabel *, 9> &labels,
                        const std::array<ResultEntry, 9> &results);
// An input changed: nothing is said any more of the last press, on Calculate or
// the results, and the results' group leaves the Tab order.
void ClearPressFeedback(QWidget *calculate, QWidget *resultsGroup);

// A surface kind picked by the user: the reason "вид поверхні не вибрано" no
// longer holds and goes; picked in the closed list (arrow keys, wheel), the
// kind is said at once while a screen reader listens.
void WatchSurfaceKind(QComboBox *comboBox);
