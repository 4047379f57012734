#pragma once

class QWidget;

// A box the program fills with a value the clerk did not type (a quantity of
// 1, an opening balance of 0.00) selects that value when it takes the focus,
// by a click or by Tab, or when the window gives it the focus and the first
// click comes, so that what the clerk types replaces it instead of being
// added to it. Once the clerk has typed into it, a click places the cursor
// as in any box, until the program fills it again.
// box: a line edit or a spin box.
void SelectsDefault(QWidget* box);
// The same for a box while it holds a figure: a count, a quantity, an
// amount the program gave is replaced by what is typed, where a name or a
// code it shows is edited where a click puts the cursor.
void SelectsDefaultFigure(QWidget* box);
// Every box of window the clerk types into (its line edits and spin boxes,
// not a date box, nor the editor of a combo box or of a grid's cell) given
// SelectsDefaultFigure, once; a box given SelectsDefault keeps that. Every
// window of the program does this when it shows.
void SelectDefaultFigures(QWidget* window);
