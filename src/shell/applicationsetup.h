#pragma once

class QApplication;

// Everything the program sets on the application before its first window:
// names and version, the window icon, Qt's own dialogs and buttons in
// Japanese, and the stored default faces mapped to the gothic faces this
// system has. The program and its start-up benchmark both call it.
void prepareApplication(QApplication& app);
