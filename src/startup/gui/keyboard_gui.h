#pragma once

class QCoreApplication;

// Keyboard habits of the Windows screens the pupils know: Enter on a focused push button clicks it
// on every screen (Qt does so only inside dialogs). Keys a form handles itself still reach it first.
// Call once, before the forms are built; later calls do nothing.
void InstallKeyboardConventions(QCoreApplication& app);
