#pragma once

#include <QList>
#include <QWidget>

// Sets the application title and creates the program's windows, hidden, in the order of
// start-up: the main window first. The caller shows the main window.
QList<QWidget*> CreateForms();
