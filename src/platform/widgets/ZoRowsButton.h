// A button that acts on whole rows of a grid ("Delete dredger"): enabled only while one run of
// whole rows is selected by their headings, and telling how otherwise, so that a click never
// does nothing without a word.
#pragma once

#include <QString>

class CZoGridWnd;
class QAbstractButton;

// The tooltip of a disabled row button.
extern const char* const kZoSelectRowsToDelete;

// Follows grid's selection (and its redraws) from now on; actionTip is the tooltip while the
// button can act.
void ZoFollowRowSelection(QAbstractButton* button, CZoGridWnd* grid, const QString& actionTip);
// Enables the button as grid's selection allows; called again after the grid was redrawn.
void ZoUpdateRowButton(QAbstractButton* button, CZoGridWnd* grid, const QString& actionTip);
