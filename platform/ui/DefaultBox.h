#pragma once

class QWidget;

// A box the program fills with a value the clerk did not type (a quantity of
// 1, an opening balance of 0.00) selects that value when it takes the focus,
// by a click or by Tab, so that what the clerk types replaces it instead of
// being added to it. Once the clerk has typed into it, a click places the
// cursor as in any box, until the program fills it again.
// box: a line edit or a spin box.
void SelectsDefault(QWidget* box);
