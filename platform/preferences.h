#pragma once

// What the program remembers from one session to the next: where its windows were, the display
// choices, the last folder of each kind of file, the last exercise settings. They live in the
// user's settings file (INI, organisation "Halvora", program "halvora"), read once, and written
// whole at each choice. A value that is missing, of another kind or out of its range reads as its
// default, so that a corrupt or foreign file changes nothing but is overwritten as choices are
// made. Only the program's own keys are read and written back; a file larger than 1 MB, or one
// that is not a regular file (a pipe, a device, a folder), is never read, and what is not a regular
// file is never replaced. When the file's lock cannot be had within a moment, the session goes on
// without remembering.

#include <QString>

class QWidget;

namespace halvora::prefs {

// Whether anything is read or written; tests turn it off, but for the tests of remembering.
bool Enabled();
void SetEnabled(bool enabled);

// The settings file: Halvora/halvora.ini in the user's configuration folder, or in `folder`
// once set (the tests' own), read again from there as at a start.
QString FilePath();
void SetFolder(const QString& folder);

// A yes/no choice: "true" or "false" in the file, anything else the fallback.
bool Flag(const QString& key, bool fallback);
void SetFlag(const QString& key, bool value);

// A whole number within low..high, else the fallback.
int Choice(const QString& key, int fallback, int low, int high);
void SetChoice(const QString& key, int value);

// A finite number within low..high, else the fallback.
double Number(const QString& key, double fallback, double low, double high);
void SetNumber(const QString& key, double value);

// A text (a path of any length a path can have, 4 096 characters at most), else the fallback.
QString Text(const QString& key, const QString& fallback);
void SetText(const QString& key, const QString& value);

// The folder a file dialog of `kind` ("tableaux", "figures", "pdf") opens in: the last one used
// when it still exists, else the user's documents.
QString LastFolder(const QString& kind);
// Remembers the folder of `path`, a file chosen in a dialog of `kind`.
void SetLastFolder(const QString& kind, const QString& path);

// The window's place and size, kept under its object name: restored when it is first shown, made
// to fit the screen it opens on, written when it is hidden and when the program quits.
void KeepGeometry(QWidget* window);

// Forgets everything remembered: the next reads give the defaults.
void RestoreDefaults();

}  // namespace halvora::prefs
