#pragma once
// The file types the play path plays, told by the last three letters of the file's name (a
// ".flac" file counts as "LAC"). The play path checks them at the press; the paths that put a
// file on a button (a drop, Add, the sound-button editor's Browse) check them there, so that the
// operator learns of a refused file before the show. GUI thread.
#include <QString>

class Dialogs;

// The last three letters of the name, in upper case.
QString SoundFileType(const QString& path);

bool IsPlayedFileType(const QString& fileType);

// "Error - Rallybox does not play files of type " and the type.
QString UnplayedFileTypeText(const QString& fileType);

// For the paths that put a file on a button: true for a type the play path plays, else false
// after an error box with the play path's text.
bool AcceptPlayedFileType(const QString& path, Dialogs& dialogs);
