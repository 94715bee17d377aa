// The layout check of a dialog as the user sees it at its own font: every text fits its control,
// no control covers another, every label that names a value has its control beside or below it,
// and a drop-down list is one line high. Each page of a tab control is checked as its own area.
#pragma once

#include <string>
#include <vector>

class QWidget;

// What is wrong with the layout of the window and the pages inside it, one line per fault naming
// the control by its object name (or its text), its class and its rectangle; empty when nothing is.
std::vector<std::string> LayoutFaults(QWidget& window);
