#include "board/PlayedFileTypes.h"

#include "platform/Dialogs.h"

#include <QStringList>

QString SoundFileType(const QString& path)
{
    return path.right(3).toUpper();
}

bool IsPlayedFileType(const QString& fileType)
{
    static const QStringList played{QStringLiteral("WAV"), QStringLiteral("MP1"), QStringLiteral("MP2"),
                                    QStringLiteral("MP3"), QStringLiteral("OGG"), QStringLiteral("BWF"),
                                    QStringLiteral("WMA"), QStringLiteral("LAC")};
    return played.contains(fileType);
}

QString UnplayedFileTypeText(const QString& fileType)
{
    return QStringLiteral("Error - Rallybox does not play files of type ") + fileType;
}

bool AcceptPlayedFileType(const QString& path, Dialogs& dialogs)
{
    const QString fileType = SoundFileType(path);
    if (IsPlayedFileType(fileType)) {
        return true;
    }
    dialogs.MessageDlg(UnplayedFileTypeText(fileType), mtError, mbOK);
    return false;
}
