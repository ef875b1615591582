#pragma once

class QWidget;

// Sizes the window to its contents and puts it in the middle of the screen
// its parent is on (the primary screen without a parent).
void centerOnScreen(QWidget* window);
